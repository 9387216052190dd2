// A held name stands for exactly one name: UUID names of one letter case are packed, and every
// name comes back as it was.
#include "store/held_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvane::store {
namespace {

// The name is both input and expected output, since each must come back unchanged whatever form it
// takes.
struct NameCase {
  const char* name;
  NameForm form;
};

TEST(HeldNames, EveryNameComesBackAsItWas) {
  const NameCase cases[] = {
      {"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11.json", NameForm::uuidCapital},
      {"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11.json", NameForm::uuidSmall},
      {"00000000-0000-0000-0000-000000000000.json", NameForm::uuidSmall},  // no letters at all
      {"3F2B8C1A-9D4E-4F6A-8B2C-1e5d7a9c0b11.json", NameForm::plain},      // both cases
      {"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B1G.json", NameForm::plain},      // no hex digit
      {"3F2B8C1A-9D4E-4F6A-8B2C1-E5D7A9C0B11.json", NameForm::plain},      // a dash misplaced
      {"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11.JSON", NameForm::plain},
      {"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11.json.json", NameForm::plain},
      {"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B1.json", NameForm::plain},
      {"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11.png", NameForm::uuidCapitalPng},
      {"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11.png", NameForm::uuidSmallPng},
      {"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11.PNG", NameForm::plain},
      {"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11.jpg", NameForm::plain},
      {"a.json", NameForm::plain},
      {"", NameForm::plain},
  };
  for (const NameCase& c : cases) {
    const HeldName held(c.name);
    // The form is checked apart from the round trip: a packable name held as plain would still
    // come back right, so only this line notices that it was not packed.
    EXPECT_EQ(held.view().form, c.form) << c.name;
    EXPECT_EQ(nameOf(held), c.name);
    if (c.form != NameForm::plain) {
      // A UUID's 128 bits fill these 16 bytes, leaving no room for letter case or extension; the
      // form alone tells those. Plain names are left out of this check.
      EXPECT_EQ(held.view().bytes.size(), 16u) << c.name;
    }
  }
}

// The first two names spell the same UUID, so their views differ only if the comparison takes in
// the form as well as the bytes.
TEST(HeldNames, NamesDifferingOnlyInCaseAreHeldApart) {
  const HeldName capital("3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11.json");
  const HeldName small("3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11.json");
  const HeldName mixed("3F2B8C1A-9D4E-4F6A-8B2C-1e5d7a9c0b11.json");
  EXPECT_NE(capital.view(), small.view());
  EXPECT_NE(capital.view(), mixed.view());
  EXPECT_NE(small.view(), mixed.view());
  // A second object built from equal text must compare equal, so the views are compared by what
  // they hold and not by which object they came from.
  EXPECT_EQ(capital.view(), HeldName("3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11.json").view());
  EXPECT_NE(capital.view(), HeldName("3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11.png").view())
      << "a record and a picture of the same UUID";
}

}  // namespace
}  // namespace orvane::store
