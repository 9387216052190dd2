#pragma once
// What a record type says of itself: the table of its fields (RecordFields) and the texts of its
// enumerations (EnumTexts). Reading and writing JSON by these tables is records/codec.hpp; a header
// that only declares records needs this one alone, and stays clear of the JSON parser.
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace orvane::records {

// How dates are written in JSON: the platform decoder's default (a number of seconds since
// 2001-01-01 00:00:00 UTC) or RFC 3339 text.
enum class DateStrategy { deferredToDate, iso8601 };

struct CodingOptions {
  DateStrategy dates = DateStrategy::deferredToDate;
};

// template <class Why> static bool decode(JsonValue, const CodingOptions&, T&, Why&);
// static void encode(JsonWriter&, const T&, const CodingOptions&);
// `Why` is told why a value is refused (the reasons in records/codec.hpp); the widgets pass one
// that keeps nothing.
template <class T>
struct JsonCodec;

template <class R>
struct RecordFields;

template <class R, class M>
struct Field {
  std::string_view key;
  M R::*member;
  std::optional<DateStrategy> dates{};  // a field may fix the date form of everything below it
};

template <class R, class M>
constexpr Field<R, M> field(std::string_view key, M R::*member) {
  return Field<R, M>{key, member, std::nullopt};
}
template <class R, class M>
constexpr Field<R, M> field(std::string_view key, M R::*member, DateStrategy dates) {
  return Field<R, M>{key, member, dates};
}

template <class R>
concept Record = requires {
  RecordFields<R>::fields;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// An enumeration written as one of a fixed set of texts, matched exactly.
template <class E>
struct EnumTexts;  // static constexpr std::pair<E, std::string_view> cases[] = {...};

template <class E>
concept TextEnum = std::is_enum_v<E> && requires {
  EnumTexts<E>::cases;
};

template <TextEnum E>
constexpr std::optional<E> enumFromText(std::string_view text) {
  for (const auto& [value, name] : EnumTexts<E>::cases) {
    if (name == text) return value;
  }
  return std::nullopt;
}

template <TextEnum E>
constexpr std::string_view enumText(E value) {
  for (const auto& [v, name] : EnumTexts<E>::cases) {
    if (v == value) return name;
  }
  return {};
}

}  // namespace orvane::records
