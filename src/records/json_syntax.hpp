#pragma once
// Where a text stops being JSON, for telling a person where to look once the parser has refused
// it: the line and column of the first byte that a strict reader cannot take, reading from the
// start. "Strict" is what simdjson accepts: RFC 8259 in UTF-8 with no byte-order mark, numbers
// that fit a 64-bit integer (or, with a fraction or exponent, a finite double), \u escapes whose
// surrogates are paired, at most `maxDepth` arrays and objects inside one another, nothing but
// whitespace after the value. The verdict on a text is always the parser's; this only points.
#include <simdjson.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvane::records {

struct TextPosition {
  std::size_t line = 1;    // from 1; lines end at "\n"
  std::size_t column = 1;  // from 1, in characters (UTF-8 sequences) from the line's start
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// The position of the first byte that keeps `text` from being one JSON document (the end of the
// text when it ends too soon); none when it is one.
std::optional<TextPosition> firstSyntaxError(std::string_view text,
                                             std::size_t maxDepth = simdjson::DEFAULT_MAX_DEPTH);

}  // namespace orvane::records
