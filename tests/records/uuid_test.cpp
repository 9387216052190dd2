#include "records/uuid.hpp"

#include <gtest/gtest.h>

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
  for (const char* text :
       {"", "3f2b8c1a9d4e4f6a8b2c1e5d7a9c0b11", "3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b1",
        "3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b111", "3f2b8c1a-9d4e-4f6a-8b2c_1e5d7a9c0b11",
        "3g2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11", "{3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b}",
        " 3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b1"}) {
    EXPECT_FALSE(Uuid::parse(text)) << text;
  }
}

TEST(Uuid, RandomOnesAreVersionFourAndReadBack) {
  const Uuid a = Uuid::random(), b = Uuid::random();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.text()[14], '4');
  EXPECT_EQ(Uuid::parse(a.text()), a);
}

}  // namespace
}  // namespace orvane::records
