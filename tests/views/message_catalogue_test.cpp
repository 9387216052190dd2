// Compiled catalogues read from their bytes: msgfmt's own output, either byte order, and files
// that are not catalogues.
#include "views/message_catalogue.hpp"

#include <gtest/gtest.h>

#include "support/message_catalogue_file.hpp"
#include "support/shipped_catalogues.hpp"

namespace orvane::views {
namespace {

using orvane::testing::catalogueHeader;
using orvane::testing::CatalogueLayout;
using orvane::testing::CatalogueMessage;
using orvane::testing::messageCatalogueBytes;
using orvane::testing::pluralMessage;

// Three entries: the header, a plain message and one with two plural forms. The tests that count
// messages or compute table offsets depend on this number.
std::vector<CatalogueMessage> someMessages() {
  return {catalogueHeader("nplurals=2; plural=(n != 1);"),
          {"No recent updates", "Keine neuen Meldungen"},
          pluralMessage("%lld source%@", {"%lld Quelle", "%lld Quellen"})};
}

// Uses the catalogue the build compiled from po/de.po, so the reader is held to real msgfmt output
// and not just to what the test's own writer produces.
TEST(MessageCatalogue, ReadsWhatMsgfmtWrote) {
  const std::string bytes = orvane::testing::shippedCatalogue("de");
  ASSERT_FALSE(bytes.empty()) << "the build compiles po/de.po";
  const auto catalogue = readMessageCatalogue(bytes);
  ASSERT_TRUE(catalogue.has_value());
  EXPECT_NE(catalogue->header.find("Plural-Forms: nplurals=2; plural=(n != 1);"),
            std::string::npos);
  ASSERT_EQ(catalogue->messages.count("No recent updates"), 1u);
  EXPECT_EQ(catalogue->messages.at("No recent updates"),
            std::vector<std::string>{"Keine neuen Meldungen"});
  EXPECT_EQ(catalogue->messages.at("%lld source%@"),
            (std::vector<std::string>{"%lld Quelle", "%lld Quellen"}))
      << "a message with plurals is kept under its singular, with its forms in order";
}

// The high 16 bits of the revision are the major number and the low 16 the minor one, so 0x10001
// is major 1, minor 1. Three entries are written but two are expected, since the header is kept in
// its own field and not among the messages.
TEST(MessageCatalogue, ReadsEitherByteOrderAndBothMajorRevisions) {
  for (const CatalogueLayout layout :
       {CatalogueLayout{false, 0}, CatalogueLayout{true, 0}, CatalogueLayout{false, 0x10001}}) {
    const auto catalogue = readMessageCatalogue(messageCatalogueBytes(someMessages(), layout));
    ASSERT_TRUE(catalogue.has_value()) << layout.bigEndian << " " << layout.revision;
    EXPECT_EQ(catalogue->messages.size(), 2u);
    EXPECT_EQ(catalogue->messages.at("%lld source%@").size(), 2u);
  }
}

// Little-endian 32-bit word `value` written over the word at `offset`.
std::string withWord(std::string bytes, std::size_t offset, uint32_t value) {
  // The lowest byte goes first: 0x20000 is written as 00 00 02 00. The word must lie wholly inside
  // the string, as operator[] does not check the range.
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
  return bytes;
}

struct Broken {
  std::string what;
  std::string bytes;
};

// gtest prints a parameter with this operator, so a failing case is reported by its description
// and not by its raw bytes.
std::ostream& operator<<(std::ostream& os, const Broken& b) {
  return os << b.what;
}

// Each case but the last damages one thing in a good catalogue or cuts it short, so that a refusal
// can be put down to that one cause.
std::vector<Broken> brokenCatalogues() {
  const std::string good = messageCatalogueBytes(someMessages());
  // The file begins with seven 32-bit words, 28 bytes: magic at 0, revision at 4, message count at
  // 8, originals table at 12. A table entry is a length word and then an offset word, 8 bytes, so
  // with three entries the translations start at 28 + 24 = 52. Adding 4 reaches the first entry's
  // offset, adding 8 the second entry's length. Adding a message to someMessages() changes the 3.
  const std::size_t firstOriginal = 28, firstTranslation = 28 + 8 * 3;
  return {
      {"empty", ""},
      {"cut inside the header", good.substr(0, 20)},
      {"wrong magic", withWord(good, 0, 0x12345678)},
      {"major revision 2", withWord(good, 4, 0x20000)},
      {"more messages than the tables hold", withWord(good, 8, 0x10000000)},
      {"a table past the end", withWord(good, 12, static_cast<uint32_t>(good.size()))},
      {"an original's offset past the end",
       withWord(good, firstOriginal + 4, static_cast<uint32_t>(good.size() + 1))},
      {"a translation's length past the end",
       withWord(good, firstTranslation + 8, static_cast<uint32_t>(good.size()))},
      {"a translation running off the end", good.substr(0, good.size() - 8)},
      {"a header in another character set",
       messageCatalogueBytes({catalogueHeader("", "ISO-8859-1"), {"a", "b"}})},
  };
}

class NotACatalogue : public ::testing::TestWithParam<Broken> {};

TEST_P(NotACatalogue, GivesNone) {
  EXPECT_FALSE(readMessageCatalogue(GetParam().bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(Broken, NotACatalogue, ::testing::ValuesIn(brokenCatalogues()));

// A bad entry is dropped on its own and the rest of the catalogue still loads. "\xC3" opens a
// two-byte UTF-8 sequence that never ends. Byte 4 is gettext's separator between context and
// message, and it stays in the key.
TEST(MessageCatalogue, LeavesOutEmptyAndNonUTF8TranslationsAndKeepsContextsApart) {
  const auto catalogue = readMessageCatalogue(messageCatalogueBytes({
      catalogueHeader(""),
      {"Empty", ""},
      {"Broken", "Kaputt \xC3"},
      {std::string("menu\x04Open"), "Öffnen"},
      {"Kept", "Behalten"},
  }));
  ASSERT_TRUE(catalogue.has_value());
  EXPECT_EQ(catalogue->messages.count("Empty"), 0u);
  EXPECT_EQ(catalogue->messages.count("Broken"), 0u);
  EXPECT_EQ(catalogue->messages.count("Open"), 0u) << "a message in a context is not the bare key";
  EXPECT_EQ(catalogue->messages.count(std::string("menu\x04Open")), 1u);
  EXPECT_EQ(catalogue->messages.at("Kept").front(), "Behalten");
}

// CHARSET is the placeholder that gettext's tools leave in a new template, so it must not be
// refused as a foreign character set. The second catalogue has no header entry at all.
TEST(MessageCatalogue, ATemplateThatNamesNoCharacterSetIsRead) {
  EXPECT_TRUE(
      readMessageCatalogue(messageCatalogueBytes({catalogueHeader("", "CHARSET"), {"a", "b"}})));
  EXPECT_TRUE(readMessageCatalogue(messageCatalogueBytes({{"a", "b"}})));
}

}  // namespace
}  // namespace orvane::views
