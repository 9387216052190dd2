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
// A key that an object holds more than once counts once, at its first occurrence (ObjectMembers).
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
#include "records/decode_error.hpp"
#include "records/fields.hpp"
#include "records/json_writer.hpp"
#include "records/record_list.hpp"
#include "records/uuid.hpp"

namespace orvane::records {

using JsonValue = simdjson::dom::element;

// --- objects -------------------------------------------------------------------------------

// The members of a JSON object as every reader here sees them. A key that the object holds more
// than once counts at its first occurrence; its later occurrences are ignored unread, whatever
// their values. Records (their fields, found by key) and maps (their entries, walked in order)
// both read objects through this, so the rule is the same for every object the store holds.
class ObjectMembers {
 public:
  explicit ObjectMembers(simdjson::dom::object object)
      : object_(object), settled_(object.begin()), end_(object.end()) {}

  // The value of the key's first occurrence; false when the object does not hold the key. The
  // keys asked of one ObjectMembers must all differ (a record's fields do). Then the keys before
  // `settled_`, each the key of one asked for already, are none of the keys still to come, and
  // a search starts there: where the object's keys come in the order they are asked for, each
  // is found at the first key looked at.
  bool find(std::string_view key, JsonValue& value) {
    for (auto member = settled_; member != end_; ++member) {
      if (member.key_equals(key)) {  // the first occurrence: no earlier key is this one
        value = member.value();
        if (member == settled_) ++settled_;
        return true;
      }
    }
    return false;
  }

  // Fills `map` (keyed by text) with one entry for each key, in the object's order, the map
  // itself telling which keys came before: `fill(entry, value)` is called only for a key's first
  // occurrence, with the entry just made for it, until it returns false. True when every call
  // returned true.
  template <class Map, class Fill>
  bool intoMap(Map& map, Fill&& fill) const {
    for (auto [key, value] : object_) {
      const auto [entry, first] = map.try_emplace(std::string(key));
      if (!first) continue;
      if (!fill(*entry, value)) return false;
    }
    return true;
  }

 private:
  simdjson::dom::object object_;
  simdjson::dom::object::iterator settled_, end_;
};

// --- reasons -------------------------------------------------------------------------------

namespace detail {

// The reasons nobody asked for: every call does nothing, so a decoding that is handed this
// compiles to the one it would be without reasons.
struct NoReason {
  void missing() {}
  void null() {}
  void wrongType(const char*, JsonValue) {}
  void notUUID(std::string_view) {}
  void notDate(std::string_view) {}
  template <class E>
  void notListed(std::string_view) {}
  template <class Step>
  void at(Step) {}
};

// Fills a DecodeError. The value that fails says what was wrong; each level it is inside then
// adds its key or position on the way out, so the path is gathered innermost first and turned
// round once at the top (finish).
class Reason {
 public:
  explicit Reason(DecodeError& error) : error_(error) {}

  void missing() { error_.problem = DecodeProblem::missing; }
  void null() { error_.problem = DecodeProblem::null; }
  void wrongType(const char* expected, JsonValue found) {
    error_.problem = DecodeProblem::wrongType;
    error_.expected = expected;
    error_.found = typeName(found);
    error_.value = numberText(found);
  }
  void notUUID(std::string_view text) { refuse(DecodeProblem::notUUID, text); }
  void notDate(std::string_view text) { refuse(DecodeProblem::notDate, text); }
  template <class E>
  void notListed(std::string_view text) {
    refuse(DecodeProblem::notListed, text);
    for (const auto& [value, name] : EnumTexts<E>::cases) error_.allowed.emplace_back(name);
  }
  void at(std::string_view key) { error_.path.emplace_back(std::string(key)); }
  void at(std::size_t index) { error_.path.emplace_back(index); }

  void finish() { std::reverse(error_.path.begin(), error_.path.end()); }

 private:
  void refuse(DecodeProblem problem, std::string_view text) {
    error_.problem = problem;
    error_.value.assign(text);
  }
  static const char* typeName(JsonValue v) {
    switch (v.type()) {
      case simdjson::dom::element_type::ARRAY:
        return "array";
      case simdjson::dom::element_type::OBJECT:
        return "object";
      case simdjson::dom::element_type::INT64:
      case simdjson::dom::element_type::UINT64:
      case simdjson::dom::element_type::DOUBLE:
        return "number";
      case simdjson::dom::element_type::STRING:
        return "string";
      case simdjson::dom::element_type::BOOL:
        return "boolean";
      case simdjson::dom::element_type::NULL_VALUE:
        return "null";
    }
    return "value";
  }
  // A number is shown with what it holds (it may be of the right type but out of range).
  static std::string numberText(JsonValue v) {
    switch (v.type()) {
      case simdjson::dom::element_type::INT64:
        return std::to_string(v.get_int64().value_unsafe());
      case simdjson::dom::element_type::UINT64:
        return std::to_string(v.get_uint64().value_unsafe());
      case simdjson::dom::element_type::DOUBLE: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", v.get_double().value_unsafe());
        return buffer;
      }
      default:
        return {};
    }
  }

  DecodeError& error_;
};

}  // namespace detail

// --- scalar codecs -------------------------------------------------------------------------

template <>
struct JsonCodec<std::string> {
  template <class Why>
  static bool decode(JsonValue v, const CodingOptions&, std::string& out, Why& why) {
    std::string_view s;
    if (v.get_string().get(s)) {
      why.wrongType("string", v);
      return false;
    }
    out.assign(s);
    return true;
  }
  static void encode(JsonWriter& w, const std::string& v, const CodingOptions&) { w.string(v); }
};

template <>
struct JsonCodec<bool> {
  template <class Why>
  static bool decode(JsonValue v, const CodingOptions&, bool& out, Why& why) {
    if (v.get_bool().get(out)) {
      why.wrongType("boolean", v);
      return false;
    }
    return true;
  }
  static void encode(JsonWriter& w, bool v, const CodingOptions&) { w.boolean(v); }
};

// A signed 64-bit integer: an integer literal in range, or a number with no fraction that fits.
template <>
struct JsonCodec<int64_t> {
  template <class Why>
  static bool decode(JsonValue v, const CodingOptions&, int64_t& out, Why& why) {
    switch (v.type()) {
      case simdjson::dom::element_type::INT64:
        out = v.get_int64().value_unsafe();
        return true;
      case simdjson::dom::element_type::DOUBLE: {
        const double d = v.get_double().value_unsafe();
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d) {
          break;
        }
        out = static_cast<int64_t>(d);
        return true;
      }
      default:
        break;  // UINT64 is beyond the signed range; anything else is not a number
    }
    why.wrongType("integer (64-bit)", v);
    return false;
  }
  static void encode(JsonWriter& w, int64_t v, const CodingOptions&) { w.integer(v); }
};

template <>
struct JsonCodec<double> {
  template <class Why>
  static bool decode(JsonValue v, const CodingOptions&, double& out, Why& why) {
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
        why.wrongType("number", v);
        return false;
    }
  }
  static void encode(JsonWriter& w, double v, const CodingOptions&) { w.number(v); }
};

template <>
struct JsonCodec<Uuid> {
  template <class Why>
  static bool decode(JsonValue v, const CodingOptions&, Uuid& out, Why& why) {
    std::string_view s;
    if (v.get_string().get(s)) {
      why.wrongType("string (a UUID)", v);
      return false;
    }
    if (!Uuid::parse(s, out)) {
      why.notUUID(s);
      return false;
    }
    return true;
  }
  static void encode(JsonWriter& w, const Uuid& v, const CodingOptions&) { w.string(v.text()); }
};

template <>
struct JsonCodec<Date> {
  template <class Why>
  static bool decode(JsonValue v, const CodingOptions& o, Date& out, Why& why) {
    if (o.dates == DateStrategy::iso8601) {
      std::string_view s;
      if (v.get_string().get(s)) {
        why.wrongType("string (an RFC 3339 date-time)", v);
        return false;
      }
      auto parsed = parseRFC3339(s);
      if (!parsed) {
        why.notDate(s);
        return false;
      }
      out = *parsed;
      return true;
    }
    double seconds;
    detail::NoReason none;
    if (!JsonCodec<double>::decode(v, o, seconds, none)) {
      why.wrongType("number (seconds since 2001-01-01)", v);
      return false;
    }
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

  template <class Why>
  static bool decode(JsonValue v, const CodingOptions&, E& out, Why& why) {
    std::string_view s;
    if (v.get_string().get(s)) {
      why.wrongType("string", v);
      return false;
    }
    if (!match(s, out)) {
      why.template notListed<E>(s);
      return false;
    }
    return true;
  }
  static void encode(JsonWriter& w, E v, const CodingOptions&) { w.string(enumText(v)); }

 private:
  // The case whose text `s` (a string of a parsed document) is, exactly.
  static bool match(std::string_view s, E& out) {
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
      if (parsed) out = *parsed;
      return parsed.has_value();
    }
  }
};

// --- containers ----------------------------------------------------------------------------

namespace detail {

// Decodes an element of an array or a value of a map, which may not be null.
template <class T, class Why>
bool decodeInside(JsonValue v, const CodingOptions& o, T& out, Why& why) {
  if (v.is_null()) {
    why.null();
    return false;
  }
  return JsonCodec<T>::decode(v, o, out, why);
}

}  // namespace detail

template <class T>
struct JsonCodec<std::vector<T>> {
  template <class Why>
  static bool decode(JsonValue v, const CodingOptions& o, std::vector<T>& out, Why& why) {
    simdjson::dom::array array;
    if (v.get_array().get(array)) {
      why.wrongType("array", v);
      return false;
    }
    // Elements are decoded where they lie, so that a vector decoded again keeps their storage.
    out.resize(array.size());
    std::size_t index = 0;
    for (JsonValue element : array) {
      if (!detail::decodeInside(element, o, out[index], why)) {
        why.at(index);
        return false;
      }
      ++index;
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
  template <class Why>
  static bool decode(JsonValue v, const CodingOptions& o, std::map<std::string, T>& out, Why& why) {
    simdjson::dom::object object;
    if (v.get_object().get(object)) {
      why.wrongType("object", v);
      return false;
    }
    out.clear();
    return ObjectMembers(object).intoMap(out, [&](auto& entry, JsonValue value) {
      if (detail::decodeInside(value, o, entry.second, why)) return true;
      why.at(std::string_view(entry.first));
      return false;
    });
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

// A list held by its first records reads as a whole list and writes every record it stands for.
template <class T>
struct JsonCodec<RecordList<T>> {
  template <class Why>
  static bool decode(JsonValue v, const CodingOptions& o, RecordList<T>& out, Why& why) {
    std::vector<T> items;
    if (!JsonCodec<std::vector<T>>::decode(v, o, items, why)) return false;
    out = RecordList<T>(std::move(items));
    return true;
  }
  static void encode(JsonWriter& w, const RecordList<T>& list, const CodingOptions& o) {
    w.beginArray();
    list.forEach([&](const T& item) {
      JsonCodec<T>::encode(w, item, o);
      return true;
    });
    w.endArray();
  }
};

// --- records -------------------------------------------------------------------------------

namespace detail {

template <class R, class M, class Why>
bool decodeField(ObjectMembers& object, const Field<R, M>& f, const CodingOptions& outer, R& out,
                 Why& why) {
  CodingOptions o = outer;
  if (f.dates) o.dates = *f.dates;
  JsonValue value;
  const bool present = object.find(f.key, value);
  const bool missing = !present || value.is_null();
  if constexpr (IsOptional<M>::value) {
    if (missing) {
      (out.*f.member).reset();
      return true;
    }
    // Decoded where it lies, so that a record decoded again keeps its storage.
    M& member = out.*f.member;
    if (!member) member.emplace();
    if (!JsonCodec<typename M::value_type>::decode(value, o, *member, why)) {
      why.at(f.key);
      return false;
    }
    return true;
  } else {
    if (missing) {
      if (present) {
        why.null();
      } else {
        why.missing();
      }
      why.at(f.key);
      return false;
    }
    if (!JsonCodec<M>::decode(value, o, out.*f.member, why)) {
      why.at(f.key);
      return false;
    }
    return true;
  }
}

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
  // Each field asks ObjectMembers for its own key once.
  static_assert(std::apply([](const auto&... f) { return detail::keysDiffer(f...); },
                           RecordFields<R>::fields),
                "two fields of a record share a key");

  template <class Why>
  static bool decode(JsonValue v, const CodingOptions& o, R& out, Why& why) {
    simdjson::dom::object object;
    if (v.get_object().get(object)) {
      why.wrongType("object", v);
      return false;
    }
    ObjectMembers members(object);
    return std::apply(
        [&](const auto&... f) { return (detail::decodeField(members, f, o, out, why) && ...); },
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
  detail::NoReason none;
  return detail::decodeInside(v, o, out, none);
}

// Decodes one JSON value as a T; nothing of a failed value is kept.
template <class T>
std::optional<T> decodeValue(JsonValue v, const CodingOptions& o) {
  T out{};
  detail::NoReason none;
  if (!detail::decodeInside(v, o, out, none)) return std::nullopt;
  return out;
}

// The same, saying in `why` why a value is refused (`why` is left alone when it decodes).
template <class T>
std::optional<T> decodeValue(JsonValue v, const CodingOptions& o, DecodeError& why) {
  T out{};
  detail::Reason reason(why);
  if (!detail::decodeInside(v, o, out, reason)) {
    reason.finish();
    return std::nullopt;
  }
  return out;
}

template <class T>
void encodeValue(JsonWriter& w, const T& v, const CodingOptions& o) {
  JsonCodec<T>::encode(w, v, o);
}

}  // namespace orvane::records
