// UUID text: exactly the 36-character 8-4-4-4-12 form of hexadecimal digits (either case) parses;
// what parses is written in upper case as the same text, and parses back to the same bytes.
#include <string>
#include <string_view>

#include "fuzz/property_check.hpp"
#include "records/uuid.hpp"

namespace {

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool hasUuidShape(std::string_view s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? s[i] != '-' : !isHex(s[i])) return false;
  }
  return true;
}

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = records::Uuid::parse(text);
  if (parsed.has_value() != hasUuidShape(text)) {
    fuzzing::fail(parsed ? "text without the UUID shape parsed" : "a UUID text did not parse",
                  text);
  }
  if (!parsed) return 0;
  const std::string written = parsed->text();
  if (written != upper(text)) fuzzing::fail("a UUID is not written as read, in upper case", text);
  const auto reread = records::Uuid::parse(written);
  if (!reread || *reread != *parsed) fuzzing::fail("a written UUID parses to other bytes", written);
  return 0;
}
