/*
 * Turns the facts kept in a DecodeError into text for reports, and fills one in when the parser
 * refuses a whole text. A message joins the path to the failing value with the reason, and refused
 * strings pass through one quoting helper that keeps them short and on one line.
 */
#include "records/decode_error.hpp"

#include "records/json_syntax.hpp"
#include "records/parse.hpp"

namespace orvane::records {
namespace {

// A refused value as it is quoted in a message: at most this many bytes of it.
constexpr std::size_t kQuotedBytes = 60;

}  // namespace

std::string inQuotes(std::string_view text) {
  std::string out = "\"";
  for (char c : text.substr(0, kQuotedBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      // A line break or other control byte becomes one "?", so the message stays on one line.
      out += '?';
    } else {
      out += c;
    }
  }
  // Tests the input's size, not the escaped output's: exactly 60 bytes get no dots, 61 do.
  if (text.size() > kQuotedBytes) out += "...";
  return out + "\"";
}

std::string_view problemName(DecodeProblem problem) {
  // Indexed by the enumerator's value, so the order here must match DecodeProblem's.
  static constexpr std::string_view kNames[] = {"notJSON", "missing", "null",     "wrongType",
                                                "notUUID", "notDate", "notListed"};
  return kNames[static_cast<std::size_t>(problem)];
}

std::string keyPath(const std::vector<PathStep>& path) {
  std::string out;
  for (const PathStep& step : path) {
    if (const auto* key = std::get_if<std::string>(&step)) {
      // Only keys take a dot, and never at the start: "items", 2, "priority" gives
      // items[2].priority.
      if (!out.empty()) out += '.';
      out += *key;
    } else {
      out += '[' + std::to_string(std::get<std::size_t>(step)) + ']';
    }
  }
  return out;
}

std::string describe(const DecodeError& e) {
  std::string what;
  switch (e.problem) {
    case DecodeProblem::notJSON:
      what = "not JSON";
      if (e.line > 0) {
        what += " at line " + std::to_string(e.line) + ", column " + std::to_string(e.column);
      }
      if (!e.detail.empty()) what += " (" + e.detail + ")";
      // Returns early because a syntax error has a line and column, not a path.
      return what;
    case DecodeProblem::missing:
      what = "missing";
      break;
    case DecodeProblem::null:
      what = "null";
      break;
    case DecodeProblem::wrongType:
      what = "expected " + e.expected + ", found " + e.found;
      if (!e.value.empty()) what += " " + (e.found == "string" ? inQuotes(e.value) : e.value);
      break;
    case DecodeProblem::notUUID:
      what = inQuotes(e.value) + " is not a UUID";
      break;
    case DecodeProblem::notDate:
      what = inQuotes(e.value) + " is not an RFC 3339 date-time";
      break;
    case DecodeProblem::notListed: {
      what = inQuotes(e.value) + " is not one of ";
      for (std::size_t i = 0; i < e.allowed.size(); ++i) {
        if (i > 0) what += ", ";
        what += inQuotes(e.allowed[i]);
      }
      break;
    }
  }
  const std::string path = keyPath(e.path);
  return (path.empty() ? "the top level" : path) + ": " + what;
}

void refusedText(std::string_view text, simdjson::error_code error, DecodeError& why) {
  // Clears whatever an earlier failure left, such as its path.
  why = DecodeError{};
  why.problem = DecodeProblem::notJSON;
  why.detail = simdjson::error_message(error);
  // Reads the text again from the start; when no position is found, line stays 0 and describe
  // leaves the place out.
  if (const auto at = firstSyntaxError(text)) {
    why.line = at->line;
    why.column = at->column;
  }
}

}  // namespace orvane::records
