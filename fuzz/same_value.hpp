#pragma once
// Whether two decoded values hold the same thing, field by field through their field tables:
// exactly, except dates, which may differ by the half millisecond that writing them as RFC 3339
// text rounds away (and by what a double can tell apart in the years 0 and 9999), and which that
// text holds only within the years 0000 to 9999 (a date outside is written as the nearest end).
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "records/codec.hpp"

namespace orvane::fuzzing {

template <class T>
bool sameValue(const T& a, const T& b);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class T>
struct IsMap<std::map<std::string, T>> : std::true_type {};

}  // namespace detail

template <class T>
bool sameValue(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, records::Date>) {
    static constexpr double kFirst = -62167219200.0 - records::kReferenceDateUnixSeconds;
    static constexpr double kLast = 253402300799.999 - records::kReferenceDateUnixSeconds;
    const auto writable = [](double v) { return v < kFirst ? kFirst : v > kLast ? kLast : v; };
    return std::fabs(writable(a.sinceReference) - writable(b.sinceReference)) <= 0.0005 + 1e-4;
  } else if constexpr (records::IsOptional<T>::value) {
    return a.has_value() == b.has_value() && (!a || sameValue(*a, *b));
  } else if constexpr (detail::IsVector<T>::value) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!sameValue(a[i], b[i])) return false;
    }
    return true;
  } else if constexpr (detail::IsMap<T>::value) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
      if (i->first != j->first || !sameValue(i->second, j->second)) return false;
    }
    return true;
  } else if constexpr (records::Record<T>) {
    return std::apply(
        [&](const auto&... f) { return (sameValue(a.*(f.member), b.*(f.member)) && ...); },
        records::RecordFields<T>::fields);
  } else {
    return a == b;
  }
}

}  // namespace orvane::fuzzing
