#include "records/case_mapping.hpp"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>

namespace orvane::records {
namespace {

using Mapping = void (*)(const char*, uint32_t, icu::StringPiece, icu::ByteSink&, icu::Edits*,
                         UErrorCode&);

std::string mapCase(std::string_view utf8, Mapping mapping) {
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(utf8.size()));
  UErrorCode status = U_ZERO_ERROR;
  // The root locale ("") gives the language-independent mapping.
  mapping("", 0, icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())), sink, nullptr,
          status);
  if (U_FAILURE(status)) return std::string(utf8);
  return out;
}

}  // namespace

std::string lowercased(std::string_view utf8) {
  return mapCase(utf8, &icu::CaseMap::utf8ToLower);
}

std::string uppercased(std::string_view utf8) {
  return mapCase(utf8, &icu::CaseMap::utf8ToUpper);
}

}  // namespace orvane::records
