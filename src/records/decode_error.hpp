#pragma once
// Why a JSON text did not decode: where (the keys and positions from the top down to the value)
// and what was wrong there. The widgets never ask: they decode without one, and a refused record
// is simply skipped. A reader that reports to people passes a DecodeError to the decoder, which
// fills it in on the way back from the value that failed. The valid path does no work for it.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvane::records {

enum class DecodeProblem {
  notJSON,    // the text is not one JSON document
  missing,    // a required key is not there
  null,       // a required value, an array's element or a map's value is null
  wrongType,  // a value of another JSON type (or a number that is not a 64-bit integer)
  notUUID,    // a string that is not the 36-character text of a UUID
  notDate,    // a string that is not an RFC 3339 date-time
  notListed,  // a string that is none of the allowed texts
};

// A key of an object, or a position in an array.
using PathStep = std::variant<std::string, std::size_t>;

struct DecodeError {
  DecodeProblem problem = DecodeProblem::notJSON;
  std::vector<PathStep> path;        // outermost first; empty for the top level
  std::string expected;              // wrongType: what the value must be ("boolean", ...)
  std::string found;                 // wrongType: the JSON type there ("string", "null", ...)
  std::string value;                 // the text or number that was refused, where there is one
  std::vector<std::string> allowed;  // notListed: the texts that are allowed
  std::size_t line = 0;              // notJSON: where the text stops being JSON, from 1;
  std::size_t column = 0;            // 0 when the parser refused a text that reads as JSON
  std::string detail;                // notJSON: the parser's own words
};

// The name a problem has in machine-read reports: "notJSON", "missing", ...
std::string_view problemName(DecodeProblem problem);

// The path as it is written in reports: `items[2].priority`; empty for the top level.
std::string keyPath(const std::vector<PathStep>& path);

// A refused value as a message quotes it: in double quotes, cut after 60 bytes.
std::string inQuotes(std::string_view text);

// One line for people: `items[2].priority: "Critical" is not one of "Low", "Medium", ...`.
std::string describe(const DecodeError& error);

}  // namespace orvane::records
