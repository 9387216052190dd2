#pragma once
// Colours from hexadecimal RGB text, read the way the platform's hexadecimal scanner reads it.
#include <cstdint>
#include <string_view>

#include "views/color.hpp"

namespace orvane::views {

// Scans an unsigned 64-bit hexadecimal number: leading white space and line breaks skipped, an
// optional 0x or 0X, then hexadecimal digits of either case up to the first other character.
// No digit gives 0; a number too large for 64 bits gives the largest 64-bit value.
uint64_t scanHexLongLong(std::string_view text);

// "#" characters are removed from both ends, the rest is scanned, and the last six hexadecimal
// digits give red, green and blue. Always opaque; never fails (no digit gives black).
Color colorFromHex(std::string_view text);

}  // namespace orvane::views
