#include "records/case_mapping.hpp"

#include <dlfcn.h>
#include <unicode/ucasemap.h>
#include <unicode/uvernum.h>

#include <cstdint>

namespace orvane::records {
namespace {

// ICU is opened on the first text that is not ASCII: a request whose texts are all ASCII never
// loads it. Its C entry points carry the library's version in their names (ucasemap_open_72).
#define ORVANE_ICU_TEXT(x) #x
#define ORVANE_ICU_NAME(x) ORVANE_ICU_TEXT(x)

using Mapping = decltype(&ucasemap_utf8ToLower);

struct Icu {
  const UCaseMap* root = nullptr;  // the language-independent mapping
  Mapping toLower = nullptr;
  Mapping toUpper = nullptr;
};

Icu openIcu() {
  Icu icu;
  void* library =
      ::dlopen("libicuuc.so." ORVANE_ICU_NAME(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
  if (!library) return icu;
  auto open =
      reinterpret_cast<decltype(&ucasemap_open)>(::dlsym(library, ORVANE_ICU_NAME(ucasemap_open)));
  icu.toLower = reinterpret_cast<Mapping>(::dlsym(library, ORVANE_ICU_NAME(ucasemap_utf8ToLower)));
  icu.toUpper = reinterpret_cast<Mapping>(::dlsym(library, ORVANE_ICU_NAME(ucasemap_utf8ToUpper)));
  if (!open || !icu.toLower || !icu.toUpper) return Icu{};
  UErrorCode status = U_ZERO_ERROR;
  // The root locale ("") gives the language-independent mapping. Mapping through a const
  // UCaseMap is safe from several threads at once.
  icu.root = open("", 0, &status);
  if (U_FAILURE(status)) return Icu{};
  return icu;
}

const Icu& icu() {
  static const Icu instance = openIcu();
  return instance;
}

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Without ICU, or when it fails, the text comes back unchanged.
std::string mapCase(std::string_view utf8, Mapping Icu::*which) {
  const Icu& library = icu();
  const Mapping mapping = library.*which;
  if (!library.root || !mapping) return std::string(utf8);
  const auto length = static_cast<int32_t>(utf8.size());
  std::string out(utf8.size() + 8, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t written = mapping(library.root, out.data(), static_cast<int32_t>(out.size()), utf8.data(),
                            length, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<std::size_t>(written), '\0');
    status = U_ZERO_ERROR;
    written = mapping(library.root, out.data(), written, utf8.data(), length, &status);
  }
  if (U_FAILURE(status)) return std::string(utf8);
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace

// On ASCII text the root locale's full mapping changes the letters A to Z (a to z) and nothing
// else.
std::string lowercased(std::string_view utf8) {
  if (!isAscii(utf8)) return mapCase(utf8, &Icu::toLower);
  std::string out(utf8);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string uppercased(std::string_view utf8) {
  if (!isAscii(utf8)) return mapCase(utf8, &Icu::toUpper);
  std::string out(utf8);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace orvane::records
