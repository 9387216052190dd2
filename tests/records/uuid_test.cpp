/*
 * Checks that Uuid::parse takes the hyphenated 36-character form and nothing else, that text()
 * writes it back in upper case, and that random() yields values which survive the round trip. The
 * tests share no state. The digit test sets the expected bytes directly, so parse() is not judged
 * by text().
 */
#include "records/uuid.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvane::records {
namespace {

TEST(Uuid, ReadsEitherCaseAndWritesUpperCase) {
  const auto lower = Uuid::parse("3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11");
  const auto upper = Uuid::parse("3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11");
  ASSERT_TRUE(lower && upper);
  EXPECT_EQ(*lower, *upper);
  EXPECT_EQ(lower->text(), "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11");
}

TEST(Uuid, RejectsTextNotInTheEightFourFourFourTwelveForm) {
  // The last two texts are also 36 characters long, so a length check alone would let them
  // through.
  for (const char* text :
       {"", "3f2b8c1a9d4e4f6a8b2c1e5d7a9c0b11", "3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b1",
        "3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b111", "3f2b8c1a-9d4e-4f6a-8b2c_1e5d7a9c0b11",
        "3g2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11", "{3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b}",
        " 3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b1"}) {
    EXPECT_FALSE(Uuid::parse(text)) << text;
  }
}

// The digits are read eight at a time: every position must take every digit, in either case,
// at its own place, and refuse each byte next to the digits' ranges.
TEST(Uuid, EveryDigitPositionReadsEachDigitAndRefusesItsNeighbours) {
  const std::string zero = "00000000-0000-0000-0000-000000000000";
  const std::string digits = "0123456789abcdefABCDEF";
  // The explicit length keeps the NUL in the middle from ending the string early.
  const std::string refused = std::string("/:@G`g-x \0\x7f\x80\xff", 13);
  std::size_t position = 0;  // which digit, 0 to 31
  for (std::size_t i = 0; i < zero.size(); ++i) {
    if (zero[i] == '-') continue;
    for (const char d : digits) {
      std::string text = zero;
      text[i] = d;
      const auto parsed = Uuid::parse(text);
      ASSERT_TRUE(parsed) << text;
      // Setting bit 0x20 folds upper case to lower: 'F' becomes 'f', giving 15.
      const int value = d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10;
      Uuid expected;
      // Two digits share a byte, high half first: 'a' at position 0 gives 0xA0, at position 1
      // 0x0A.
      expected.bytes[position / 2] = static_cast<uint8_t>(position % 2 ? value : value << 4);
      EXPECT_EQ(*parsed, expected) << text;
    }
    for (const char c : refused) {
      std::string text = zero;
      text[i] = c;
      EXPECT_FALSE(Uuid::parse(text))
          << "byte " << int(static_cast<unsigned char>(c)) << " at " << i;
    }
    ++position;
  }
  EXPECT_EQ(position, 32u);
}

TEST(Uuid, RandomOnesAreVersionFourAndReadBack) {
  const Uuid a = Uuid::random(), b = Uuid::random();
  EXPECT_NE(a, b);
  // Index 14 is the first digit of the third group, after 8 + 1 + 4 + 1 characters.
  EXPECT_EQ(a.text()[14], '4');
  EXPECT_EQ(Uuid::parse(a.text()), a);
}

}  // namespace
}  // namespace orvane::records
