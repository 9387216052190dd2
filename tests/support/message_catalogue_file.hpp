#pragma once
// Compiled message catalogues made in a line, laid out as msgfmt lays them out: the header
// words, the originals' table, the translations' table, then the strings, each followed by a
// zero byte. Messages are sorted by their originals, as msgfmt sorts them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::testing {

struct CatalogueMessage {
  std::string original;     // "singular" or, with plurals, "singular\0plural"
  std::string translation;  // the text, or the forms separated by zero bytes
};

// A message with plural forms (the key as both singular and plural, as the views write them).
inline CatalogueMessage pluralMessage(std::string_view key, const std::vector<std::string>& forms) {
  CatalogueMessage m{std::string(key) + '\0' + std::string(key), {}};
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (i > 0) m.translation.push_back('\0');
    m.translation += forms[i];
  }
  return m;
}

// The header message that msgfmt writes first: the catalogue's "Name: value" lines.
inline CatalogueMessage catalogueHeader(std::string_view pluralForms,
                                        std::string_view charset = "UTF-8") {
  std::string text = "Content-Type: text/plain; charset=" + std::string(charset) + "\n";
  if (!pluralForms.empty()) text += "Plural-Forms: " + std::string(pluralForms) + "\n";
  return {"", text};
}

struct CatalogueLayout {
  bool bigEndian = false;
  uint32_t revision = 0;
};

inline std::string messageCatalogueBytes(std::vector<CatalogueMessage> messages,
                                         CatalogueLayout layout = {}) {
  std::sort(messages.begin(), messages.end(),
            [](const auto& a, const auto& b) { return a.original < b.original; });
  const auto count = static_cast<uint32_t>(messages.size());
  std::string out;
  const auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      const int shift = layout.bigEndian ? 24 - 8 * i : 8 * i;
      out.push_back(static_cast<char>((v >> shift) & 0xff));
    }
  };
  const uint32_t originals = 28, translations = originals + 8 * count;
  uint32_t next = translations + 8 * count;
  word(0x950412de);
  word(layout.revision);
  word(count);
  word(originals);
  word(translations);
  word(0);  // no hash table
  word(next);
  std::string strings;
  for (const bool translated : {false, true}) {
    for (const auto& m : messages) {
      const std::string& s = translated ? m.translation : m.original;
      word(static_cast<uint32_t>(s.size()));
      word(next);
      strings += s;
      strings.push_back('\0');
      next += static_cast<uint32_t>(s.size() + 1);
    }
  }
  return out + strings;
}

}  // namespace orvane::testing
