/*
 * Checks where preference data is read from and which values count. The group's container decides
 * the source: if its folder exists the suite's property list is read, otherwise the standard
 * preferences. Only data values are returned; other cases read as absent.
 */
#include <gtest/gtest.h>

#include "store/store.hpp"
#include "support/temp_store.hpp"

namespace orvane::store {
namespace {

using testing::PlistFormat;
using testing::PlistString;
using testing::TempStore;

TEST(SharedContainer, IsTheGroupFolderWhenItExists) {
  TempStore s;
  EXPECT_FALSE(sharedContainerURL(s.group()));
  s.makeContainer();
  EXPECT_EQ(sharedContainerURL(s.group()), s.container());
}

TEST(SharedContainer, AnIdentifierThatIsNotOnePathComponentNamesNoContainer) {
  TempStore s;
  s.makeContainer();
  std::filesystem::create_directories(s.root() / "a" / "b");
  using namespace std::string_literals;
  // The s suffix keeps the zero byte inside the last identifier. The folder a/b was made above, so
  // "a/b" is refused for its form and not because nothing is there.
  for (const std::string& id : {""s, "."s, ".."s, "a/b"s, "../containers"s, "a\0b"s}) {
    AppGroup g = s.group();
    g.id = id;
    EXPECT_FALSE(sharedContainerURL(g)) << id.c_str();
  }
}

TEST(Preferences, DataValuesOfTheSuiteInBinaryAndXml) {
  for (PlistFormat format : {PlistFormat::binary, PlistFormat::xml}) {
    TempStore s;
    s.makeContainer().writeSuite({{"k", std::string("[1,2]")}, {"text", PlistString{"[1]"}}},
                                 format);
    EXPECT_EQ(readDefaultsData(s.group(), "k"), "[1,2]");
    EXPECT_FALSE(readDefaultsData(s.group(), "text"));  // a string value reads as absent
    EXPECT_FALSE(readDefaultsData(s.group(), "missing"));
  }
}

TEST(Preferences, WithoutAContainerTheStandardPreferencesAreRead) {
  TempStore s;
  s.writeStandardDefaults({{"k", std::string("standard")}});
  EXPECT_EQ(readDefaultsData(s.group(), "k"), "standard");
  // With a container the suite is read, and a suite without a file holds no keys.
  s.makeContainer();
  // The standard file still holds "k", but an existing container rules it out even when the suite
  // has no file.
  EXPECT_FALSE(readDefaultsData(s.group(), "k"));
}

TEST(Preferences, FilesThatAreNotDictionaryPropertyListsHoldNoKeys) {
  // Each of these must read as a file without keys, including a list cut off after 20 bytes.
  for (const std::string& bytes :
       {std::string("not a plist"), std::string(""), std::string("bplist00"),
        std::string("<plist><array/></plist>"), testing::propertyList({}).substr(0, 20)}) {
    TempStore s;
    s.makeContainer().write("Library/Preferences/group.test.orvane.plist", bytes);
    EXPECT_FALSE(readDefaultsData(s.group(), "k"));
  }
}

}  // namespace
}  // namespace orvane::store
