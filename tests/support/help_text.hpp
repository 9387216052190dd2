#pragma once
// A help's text as one line: descriptions wrapped onto further lines read as the sentences they
// are, every run of spaces and line breaks made one space (none where a long path was broken
// after a slash).
#include <string>
#include <string_view>

namespace orvane::testing {

inline std::string unwrapped(std::string_view text) {
  std::string out;
  bool space = false, broken = false;
  for (const char c : text) {
    if (c == ' ' || c == '\n') {
      space = true;
      broken = broken || c == '\n';
      continue;
    }
    if (space && !out.empty() && !(broken && out.back() == '/')) out += ' ';
    space = broken = false;
    out += c;
  }
  return out;
}

}  // namespace orvane::testing
