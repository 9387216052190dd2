#pragma once
// One description of a record's fields serves both directions. A record type R declares
//
//   template <> struct RecordFields<R> {
//     static constexpr auto fields = std::make_tuple(field("id", &R::id), field("title",
//     &R::title));
//   };
//
// A member of type std::optional<T> is optional (missing or null gives absent; left out when
// encoding); every other member is required (missing, null or the wrong JSON type fails the
// record). Keys that no field names are ignored. decode<R> and encode<R> walk that one table.
#include <simdjson.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "records/date.hpp"
#include "records/json_writer.hpp"
#include "records/uuid.hpp"

namespace orvane::records {

using JsonValue = simdjson::dom::element;

// How dates are written in JSON: the platform decoder's default (a number of seconds since
// 2001-01-01 00:00:00 UTC) or RFC 3339 text.
enum class DateStrategy { deferredToDate, iso8601 };

struct CodingOptions {
  DateStrategy dates = DateStrategy::deferredToDate;
};

template <class T>
struct JsonCodec;  // static bool decode(JsonValue, const CodingOptions&, T&);
                   // static void encode(JsonWriter&, const T&, const CodingOptions&);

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

// --- scalar codecs -------------------------------------------------------------------------

template <>
struct JsonCodec<std::string> {
  static bool decode(JsonValue v, const CodingOptions&, std::string& out) {
    std::string_view s;
    if (v.get_string().get(s)) return false;
    out.assign(s);
    return true;
  }
  static void encode(JsonWriter& w, const std::string& v, const CodingOptions&) { w.string(v); }
};

template <>
struct JsonCodec<bool> {
  static bool decode(JsonValue v, const CodingOptions&, bool& out) {
    return !v.get_bool().get(out);
  }
  static void encode(JsonWriter& w, bool v, const CodingOptions&) { w.boolean(v); }
};

// A signed 64-bit integer: an integer literal in range, or a number with no fraction that fits.
template <>
struct JsonCodec<int64_t> {
  static bool decode(JsonValue v, const CodingOptions&, int64_t& out) {
    switch (v.type()) {
      case simdjson::dom::element_type::INT64:
        out = v.get_int64().value_unsafe();
        return true;
      case simdjson::dom::element_type::DOUBLE: {
        const double d = v.get_double().value_unsafe();
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d) {
          return false;
        }
        out = static_cast<int64_t>(d);
        return true;
      }
      default:
        return false;  // UINT64 is beyond the signed range; anything else is not a number
    }
  }
  static void encode(JsonWriter& w, int64_t v, const CodingOptions&) { w.integer(v); }
};

template <>
struct JsonCodec<double> {
  static bool decode(JsonValue v, const CodingOptions&, double& out) {
    switch (v.type()) {
      case simdjson::dom::element_type::INT64:
        out = static_cast<double>(v.get_int64().value_unsafe());
        return true;
      case simdjson::dom::element_type::UINT64:
        out = static_cast<double>(v.get_uint64().value_unsafe());
        return true;
      case simdjson::dom::element_type::DOUBLE:
        out = v.get_double().value_unsafe();
        return true;
      default:
        return false;
    }
  }
  static void encode(JsonWriter& w, double v, const CodingOptions&) { w.number(v); }
};

template <>
struct JsonCodec<Uuid> {
  static bool decode(JsonValue v, const CodingOptions&, Uuid& out) {
    std::string_view s;
    if (v.get_string().get(s)) return false;
    return Uuid::parse(s, out);
  }
  static void encode(JsonWriter& w, const Uuid& v, const CodingOptions&) { w.string(v.text()); }
};

template <>
struct JsonCodec<Date> {
  static bool decode(JsonValue v, const CodingOptions& o, Date& out) {
    if (o.dates == DateStrategy::iso8601) {
      std::string_view s;
      if (v.get_string().get(s)) return false;
      auto parsed = parseRFC3339(s);
      if (!parsed) return false;
      out = *parsed;
      return true;
    }
    double seconds;
    if (!JsonCodec<double>::decode(v, o, seconds)) return false;
    out = Date{seconds};
    return true;
  }
  static void encode(JsonWriter& w, const Date& v, const CodingOptions& o) {
    if (o.dates == DateStrategy::iso8601) {
      w.string(formatRFC3339(v));
    } else {
      w.number(v.sinceReference);
    }
  }
};

namespace detail {

// Text of at most 16 bytes as two words, the bytes past its end zero.
struct ShortText {
  uint64_t low = 0, high = 0;
  std::size_t size = 0;
  friend constexpr bool operator==(const ShortText&, const ShortText&) = default;
};

constexpr ShortText shortText(std::string_view text) {
  ShortText t{0, 0, text.size()};
  for (std::size_t i = 0; i < text.size(); ++i) {
    (i < 8 ? t.low : t.high) |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * (i % 8));
  }
  return t;
}

// The same for a string of a parsed document, read as 16 bytes whatever its length: simdjson's
// string buffer holds SIMDJSON_PADDING bytes after its last string.
inline ShortText shortTextOfDocument(std::string_view text) {
  static_assert(simdjson::SIMDJSON_PADDING >= 16);
  uint64_t words[2];
  std::memcpy(words, text.data(), 16);
  if constexpr (std::endian::native == std::endian::big) {
    words[0] = __builtin_bswap64(words[0]);
    words[1] = __builtin_bswap64(words[1]);
  }
  // Masks without a jump on the length (at most 16 here).
  const std::size_t n = text.size();
  const uint64_t lowMask = n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
  const uint64_t highMask = n >= 16  ? ~uint64_t{0}
                            : n <= 8 ? 0
                                     : (uint64_t{1} << (8 * (n - 8))) - 1;
  return ShortText{words[0] & lowMask, words[1] & highMask, n};
}

}  // namespace detail

template <TextEnum E>
struct JsonCodec<E> {
  static constexpr auto& kTexts = EnumTexts<E>::cases;
  static constexpr bool kShortTexts = [] {
    for (const auto& c : kTexts) {
      if (c.second.size() > 16) return false;
    }
    return true;
  }();
  static constexpr auto kCases = [] {
    std::array<detail::ShortText, std::size(kTexts)> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i] = detail::shortText(kTexts[i].second);
    return cases;
  }();

  static bool decode(JsonValue v, const CodingOptions&, E& out) {
    std::string_view s;
    if (v.get_string().get(s)) return false;
    if constexpr (kShortTexts) {
      // Every case is compared and the match taken without a jump per case: a record's texts
      // come in no order that branch prediction could learn.
      if (s.size() > 16) return false;
      const detail::ShortText text = detail::shortTextOfDocument(s);
      std::size_t found = kCases.size();
      for (std::size_t i = 0; i < kCases.size(); ++i) found = text == kCases[i] ? i : found;
      if (found == kCases.size()) return false;
      out = kTexts[found].first;
      return true;
    } else {
      auto parsed = enumFromText<E>(s);
      if (!parsed) return false;
      out = *parsed;
      return true;
    }
  }
  static void encode(JsonWriter& w, E v, const CodingOptions&) { w.string(enumText(v)); }
};

// --- containers ----------------------------------------------------------------------------

template <class T>
struct JsonCodec<std::vector<T>> {
  static bool decode(JsonValue v, const CodingOptions& o, std::vector<T>& out) {
    simdjson::dom::array array;
    if (v.get_array().get(array)) return false;
    // Elements are decoded where they lie, so that a vector decoded again keeps their storage.
    out.resize(array.size());
    auto item = out.begin();
    for (JsonValue element : array) {
      if (element.is_null() || !JsonCodec<T>::decode(element, o, *item++)) return false;
    }
    return true;
  }
  static void encode(JsonWriter& w, const std::vector<T>& v, const CodingOptions& o) {
    w.beginArray();
    for (const T& item : v) JsonCodec<T>::encode(w, item, o);
    w.endArray();
  }
};

template <class T>
struct JsonCodec<std::map<std::string, T>> {
  static bool decode(JsonValue v, const CodingOptions& o, std::map<std::string, T>& out) {
    simdjson::dom::object object;
    if (v.get_object().get(object)) return false;
    out.clear();
    for (auto [key, value] : object) {
      T item{};
      if (value.is_null() || !JsonCodec<T>::decode(value, o, item)) return false;
      out.insert_or_assign(std::string(key), std::move(item));
    }
    return true;
  }
  static void encode(JsonWriter& w, const std::map<std::string, T>& v, const CodingOptions& o) {
    w.beginObject();
    for (const auto& [key, item] : v) {
      w.key(key);
      JsonCodec<T>::encode(w, item, o);
    }
    w.endObject();
  }
};

// --- records -------------------------------------------------------------------------------

namespace detail {

// Finds an object's members for the fields of its record, asked in the order of the fields, as
// at_key finds them (of equal keys the first). The keys before `settled_` are the keys of fields
// asked for already, and the keys of a record's fields all differ, so a later field's key is not
// among them: its search starts there. Where the keys come in the order of the fields, each
// field is found at the first key looked at.
class FieldFinder {
 public:
  explicit FieldFinder(simdjson::dom::object object)
      : settled_(object.begin()), end_(object.end()) {}

  // The value of `key`; false when the object has no member of that key.
  bool find(std::string_view key, JsonValue& value) {
    for (auto member = settled_; member != end_; ++member) {
      if (member.key_equals(key)) {
        value = member.value();
        if (member == settled_) ++settled_;
        return true;
      }
    }
    return false;
  }

 private:
  simdjson::dom::object::iterator settled_, end_;
};

// Whether no two of the fields share a key.
template <class... F>
constexpr bool keysDiffer([[maybe_unused]] const F&... f) {
  if constexpr (sizeof...(F) > 1) {
    const std::string_view keys[] = {f.key...};
    for (std::size_t i = 0; i < sizeof...(F); ++i) {
      for (std::size_t j = i + 1; j < sizeof...(F); ++j) {
        if (keys[i] == keys[j]) return false;
      }
    }
  }
  return true;
}

template <class R, class M>
bool decodeField(FieldFinder& members, const Field<R, M>& f, const CodingOptions& outer, R& out) {
  CodingOptions o = outer;
  if (f.dates) o.dates = *f.dates;
  JsonValue value;
  const bool missing = !members.find(f.key, value) || value.is_null();
  if constexpr (IsOptional<M>::value) {
    if (missing) {
      (out.*f.member).reset();
      return true;
    }
    // Decoded where it lies, so that a record decoded again keeps its storage.
    M& member = out.*f.member;
    if (!member) member.emplace();
    return JsonCodec<typename M::value_type>::decode(value, o, *member);
  } else {
    if (missing) return false;
    return JsonCodec<M>::decode(value, o, out.*f.member);
  }
}

template <class R, class M>
void encodeField(JsonWriter& w, const Field<R, M>& f, const CodingOptions& outer, const R& in) {
  CodingOptions o = outer;
  if (f.dates) o.dates = *f.dates;
  if constexpr (IsOptional<M>::value) {
    if (!(in.*f.member)) return;
    w.key(f.key);
    JsonCodec<typename M::value_type>::encode(w, *(in.*f.member), o);
  } else {
    w.key(f.key);
    JsonCodec<M>::encode(w, in.*f.member, o);
  }
}

}  // namespace detail

template <Record R>
struct JsonCodec<R> {
  static bool decode(JsonValue v, const CodingOptions& o, R& out) {
    static_assert(std::apply([](const auto&... f) { return detail::keysDiffer(f...); },
                             RecordFields<R>::fields),
                  "two fields of a record share a key");
    simdjson::dom::object object;
    if (v.get_object().get(object)) return false;
    detail::FieldFinder members(object);
    return std::apply(
        [&](const auto&... f) { return (detail::decodeField(members, f, o, out) && ...); },
        RecordFields<R>::fields);
  }
  static void encode(JsonWriter& w, const R& in, const CodingOptions& o) {
    w.beginObject();
    std::apply([&](const auto&... f) { (detail::encodeField(w, f, o, in), ...); },
               RecordFields<R>::fields);
    w.endObject();
  }
};

// Decodes one JSON value into `out`, reusing the storage of what it held: on true, `out` is the
// record exactly as decodeValue gives it; on false, what it holds is unspecified.
template <class T>
bool decodeValueInto(JsonValue v, const CodingOptions& o, T& out) {
  return !v.is_null() && JsonCodec<T>::decode(v, o, out);
}

// Decodes one JSON value as a T; nothing of a failed value is kept.
template <class T>
std::optional<T> decodeValue(JsonValue v, const CodingOptions& o) {
  T out{};
  if (v.is_null() || !JsonCodec<T>::decode(v, o, out)) return std::nullopt;
  return out;
}

template <class T>
void encodeValue(JsonWriter& w, const T& v, const CodingOptions& o) {
  JsonCodec<T>::encode(w, v, o);
}

}  // namespace orvane::records
