// Preferences values read piece by piece: the pieces make the value readDefaultsData gives, the
// binary suite's value is read from the file and not held, and every file, well formed or not,
// gets the verdict the whole-file parse gives.
#include "store/defaults_data.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/files.hpp"
#include "store/preferences.hpp"
#include "support/temp_store.hpp"

namespace orvane::store {
namespace {

namespace fs = std::filesystem;
using testing::PlistFormat;
using testing::PlistString;
using testing::TempStore;

// Writes preferences suites into a temporary container, opens this key's value, joins its pieces
// and compares the result with the expected bytes. The first tests cover piece sizes, stopping
// early, and files that shrink, are replaced or are not regular files. The later ones build
// byte-exact binary lists with RawPlist and give them to two readers, the whole-file parse and the
// piecewise one, which must agree on both value and absence. A suite has to be on disk before it
// is opened, because the piecewise reader works from the file.
constexpr std::string_view kKey = "favoritePipelines";

// Has to name the same file that writeSuite creates, since tests truncate, replace or pre-create
// the suite through this path.
fs::path suitePath(const TempStore& s) {
  return s.container() / "Library" / "Preferences" / (s.group().id + ".plist");
}

// The pieces, each checked to be followed by the spare bytes a JSON parser may read (a read past
// them would be reported by AddressSanitizer).
std::vector<std::string> piecesOf(const DefaultsData& value, bool* complete = nullptr) {
  std::vector<std::string> pieces;
  const bool ok = value.forEachPiece([&](std::string_view piece) {
    // The volatile local keeps this read from being optimized away, as nothing uses its result.
    volatile char last = piece.data()[piece.size() + kReadSlack - 1];
    (void)last;
    pieces.emplace_back(piece);
    // Returning true asks for the next piece; false would end the visit and make forEachPiece
    // return false.
    return true;
  });
  if (complete) *complete = ok;
  return pieces;
}

// Keeps three outcomes apart: nullopt for an absent value, an empty string for a value of no
// bytes, and a marker text for one that broke off. A partial read therefore cannot pass for a
// shorter value, and a complete one must also match the size the object reports.
std::optional<std::string> wholeValue(const std::optional<DefaultsData>& value) {
  if (!value) return std::nullopt;
  bool complete = false;
  std::string out;
  for (const auto& piece : piecesOf(*value, &complete)) out += piece;
  if (!complete) return "(incomplete)";
  EXPECT_EQ(out.size(), value->size());
  return out;
}

// Bytes of every value 0-255 in a pattern that does not repeat at piece boundaries.
std::string patterned(std::size_t size) {
  std::string s(size, '\0');
  // i * 7 alone repeats every 256 bytes; adding i / 251 shifts it. Byte 0 is 0, while byte 256 is
  // (1792 + 1) & 0xFF = 1, so swapped or repeated pieces change the joined result.
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

TEST(DefaultsData, PiecesMakeTheValueOfBinaryAndXmlSuites) {
  // Longer than one piece, so the binary reading has to join at least two.
  const std::string large = patterned(kDefaultsPieceBytes + 12345);
  for (PlistFormat format : {PlistFormat::binary, PlistFormat::xml}) {
    for (const std::string& value : {std::string(R"([{"id":1}])"), std::string(), large}) {
      SCOPED_TRACE(::testing::Message() << (format == PlistFormat::binary ? "binary " : "xml ")
                                        << value.size() << " bytes");
      TempStore s;
      s.makeContainer().writeSuite(
          {{std::string(kKey), value}, {"text", PlistString{"[1]"}}, {"other", std::string("x")}},
          format);
      // An optional without a value does not equal any string, so the empty value has to come back
      // as present and empty rather than absent.
      EXPECT_EQ(wholeValue(openDefaultsData(s.group(), kKey)), value);
      EXPECT_EQ(readDefaultsData(s.group(), kKey), value);
      EXPECT_FALSE(openDefaultsData(s.group(), "text"));  // a string value reads as absent
      EXPECT_FALSE(openDefaultsData(s.group(), "missing"));
    }
  }
}

TEST(DefaultsData, ABinaryValueComesInPiecesOfAtMostThePieceSize) {
  // Two full pieces and a remainder of 999 bytes. The joined comparison at the end fixes the last
  // piece's size as well as its content.
  const std::string value = patterned(2 * kDefaultsPieceBytes + 999);
  TempStore s;
  s.makeContainer().writeSuite({{std::string(kKey), value}});
  const auto data = openDefaultsData(s.group(), kKey);
  ASSERT_TRUE(data);
  const auto pieces = piecesOf(*data);
  // Asserted rather than expected, because the lines below index the pieces.
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].size(), kDefaultsPieceBytes);
  EXPECT_EQ(pieces[1].size(), kDefaultsPieceBytes);
  EXPECT_EQ(pieces[0] + pieces[1] + pieces[2], value);
}

TEST(DefaultsData, EveryCallReadsTheSameBytesAndAVisitCanStopIt) {
  // One byte more than a piece makes two pieces, so a visit stopped at the first really leaves
  // something unread.
  const std::string value = patterned(kDefaultsPieceBytes + 1);
  TempStore s;
  s.makeContainer().writeSuite({{std::string(kKey), value}});
  const auto data = openDefaultsData(s.group(), kKey);
  ASSERT_TRUE(data);
  EXPECT_EQ(piecesOf(*data), piecesOf(*data));
  int visits = 0;
  // The comma expression counts the visit and then returns false. forEachPiece gives false for a
  // stopped visit just as it does for a failed read, so a caller that stops early has to remember
  // that itself.
  EXPECT_FALSE(data->forEachPiece([&](std::string_view) { return ++visits, false; }));
  EXPECT_EQ(visits, 1);
  // A stopped visit leaves no position behind: the next one starts at the beginning again.
  EXPECT_EQ(wholeValue(data), value);
}

TEST(DefaultsData, AFileThatShrinksAfterOpeningCannotBeReadToTheEnd) {
  const std::string value = patterned(2 * kDefaultsPieceBytes);
  for (const std::uintmax_t keep :
       {std::uintmax_t{100}, std::uintmax_t{kDefaultsPieceBytes + 50}}) {
    TempStore s;
    s.makeContainer().writeSuite({{std::string(kKey), value}});
    const auto data = openDefaultsData(s.group(), kKey);
    ASSERT_TRUE(data);
    // The file is cut in place after opening, so the open value still expects its full length but
    // the bytes are gone.
    fs::resize_file(suitePath(s), keep);
    bool complete = true;
    const auto pieces = piecesOf(*data, &complete);
    EXPECT_FALSE(complete) << keep;
    // A piece is handed over whole or not at all. With 100 bytes left even the first is
    // incomplete, so there are none; with a piece plus 50 bytes, the extra covers what precedes
    // the value, so the first arrives and the second does not.
    EXPECT_EQ(pieces.size(), keep > kDefaultsPieceBytes ? 1u : 0u);
  }
}

TEST(DefaultsData, ASuiteReplacedAfterOpeningStillGivesTheValueThatWasOpened) {
  TempStore s;
  s.makeContainer().writeSuite({{std::string(kKey), std::string("[1]")}});
  const auto data = openDefaultsData(s.group(), kKey);
  // Writers replace the suite by renaming a new file over it.
  const fs::path next = s.write("next.plist", testing::propertyList({{std::string(kKey), "[22]"}}));
  // The rename gives the name to another file, while the old one lives on for whoever has it open.
  // That is why the earlier value still reads "[1]" and a fresh open gives "[22]", unlike the
  // truncation above, which changes the opened file itself.
  fs::rename(next, suitePath(s));
  EXPECT_EQ(wholeValue(data), "[1]");
  EXPECT_EQ(wholeValue(openDefaultsData(s.group(), kKey)), "[22]");
}

TEST(DefaultsData, ASuiteThatIsNoRegularFileHoldsNoKeysAndNeverBlocks) {
  {
    TempStore s;  // no file at all
    s.makeContainer();
    EXPECT_FALSE(openDefaultsData(s.group(), kKey));
  }
  {
    TempStore s;  // a FIFO without a writer: an open for a blocking read would wait for good
    s.makeContainer();
    // No suite is written in this block, so the directory that is to hold the FIFO must be made
    // first.
    fs::create_directories(suitePath(s).parent_path());
    ASSERT_EQ(::mkfifo(suitePath(s).c_str(), 0600), 0);
    EXPECT_FALSE(openDefaultsData(s.group(), kKey));
  }
  {
    TempStore s;
    s.makeContainer();
    // The suite's own path becomes a directory. POSIX lets a directory be opened for reading, so a
    // successful open does not yet prove that there is a file to read.
    fs::create_directories(suitePath(s));
    EXPECT_FALSE(openDefaultsData(s.group(), kKey));
  }
}

// A binary property list written object by object, so that it can hold what no writer writes.
// References are 2 bytes wide, offsets 8 bytes; objects are numbered in the order they are added.
class RawPlist {
 public:
  // The returned number is the object's reference in arrays and dictionaries and its row in the
  // offset table. It stays valid because objects are appended and not removed.
  int add(std::string object) {
    objects_.push_back(std::move(object));
    return static_cast<int>(objects_.size()) - 1;
  }
  // The high four bits hold the type and the low four the length. A length of 15 or more is
  // written as 0xF followed by an integer object, here of 8 bytes: 12 bytes of data start with
  // 0x4C, while a 17-character ASCII key starts with 0x5F 0x13 and then the number 17.
  static std::string marker(unsigned type, std::size_t length) {
    if (length < 15) return std::string(1, static_cast<char>(type << 4 | length));
    return std::string(1, static_cast<char>(type << 4 | 0xF)) + "\x13" + bigEndian(length, 8);
  }
  int data(std::string_view bytes) { return add(marker(0x4, bytes.size()) + std::string(bytes)); }
  int ascii(std::string_view text) { return add(marker(0x5, text.size()) + std::string(text)); }
  // The length counts 16-bit units, not bytes: "other" is marked 0x65 and takes 10 bytes. Units
  // are written as given, so lone surrogates can be stored.
  int utf16(std::u16string_view text) {
    std::string units;
    for (char16_t c : text) units += bigEndian(c, 2);
    return add(marker(0x6, text.size()) + units);
  }
  int array(const std::vector<int>& elements) {
    return add(marker(0xA, elements.size()) + refs(elements));
  }
  // The length counts pairs and is taken from the keys, whose references come first, followed by
  // the values'. Both lists should therefore be equally long.
  int dict(const std::vector<int>& keys, const std::vector<int>& values) {
    return add(marker(0xD, keys.size()) + refs(keys) + refs(values));
  }
  // Replaces an object under a number already handed out, which lets an array refer to itself.
  void set(int at, std::string object) {
    objects_[static_cast<std::size_t>(at)] = std::move(object);
  }

  std::map<int, std::uint64_t> offsetOverrides;  // offsets written in place of the real ones
  // Changes the width stated in the trailer alone; references are still written in 2 bytes, so
  // another value makes the file contradict itself.
  unsigned refWidth = 2;

  // Writes the magic, the objects, the offset table and the trailer, noting each object's position
  // as it goes. Overrides replace entries in the table without moving the objects.
  std::string bytes(int top) const {
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& o : objects_) {
      offsets.push_back(out.size());
      out += o;
    }
    const std::uint64_t table = out.size();
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      const auto found = offsetOverrides.find(static_cast<int>(i));
      out += bigEndian(found == offsetOverrides.end() ? offsets[i] : found->second, 8);
    }
    // The trailer is 32 bytes: six zeros, the offset width, the reference width, and then the
    // object count, the top object and the table's position in 8 bytes each. Readers find it by
    // counting back from the end of the file.
    out += std::string(6, '\0');
    out += '\x08';
    out += static_cast<char>(refWidth);
    out += bigEndian(objects_.size(), 8) + bigEndian(static_cast<std::uint64_t>(top), 8) +
           bigEndian(table, 8);
    return out;
  }

  // Fills from the last byte backwards, so bigEndian(258, 2) is 01 02. Higher bytes that do not
  // fit the width are dropped without notice.
  static std::string bigEndian(std::uint64_t v, int width) {
    std::string s(static_cast<std::size_t>(width), '\0');
    for (int i = width - 1; i >= 0; --i, v >>= 8) {
      s[static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
    }
    return s;
  }

 private:
  std::string refs(const std::vector<int>& list) const {
    std::string s;
    for (int r : list) s += bigEndian(static_cast<std::uint64_t>(r), 2);
    return s;
  }
  std::vector<std::string> objects_;
};

constexpr std::string_view kValue = R"([{"id":"A"}])";

// The suite {kKey: data kValue, "other": `other`}, with `other` made by `make`.
template <class Make>
std::string withOther(Make make) {
  RawPlist p;
  const int key = p.ascii(kKey), value = p.data(kValue), otherKey = p.ascii("other");
  // Made before the dictionary, which is added last and becomes the top object. The number
  // returned need not belong to an object, and that is how a dangling reference is built.
  const int other = make(p);
  return p.bytes(p.dict({key, otherKey}, {value, other}));
}

// The suite {`key`: data kValue}, with `key` made by `makeKey`.
std::string withKey(const std::function<int(RawPlist&)>& makeKey) {
  RawPlist p;
  const int key = makeKey(p);
  return p.bytes(p.dict({key}, {p.data(kValue)}));
}

// The suite {kKey: data kValue, `other`: data "[]"}, with `other` made by `makeKey`.
std::string withOtherKey(const std::function<int(RawPlist&)>& makeKey) {
  RawPlist p;
  const int key = p.ascii(kKey), value = p.data(kValue);
  const int other = makeKey(p);
  return p.bytes(p.dict({key, other}, {value, p.data("[]")}));
}

struct Case {
  const char* what;
  std::string bytes;
  std::optional<std::string> value;  // what both readings give
};

std::vector<Case> binaryCases() {
  const std::string good = withOther([](RawPlist& p) { return p.ascii("x"); });
  const std::string found(kValue);
  std::vector<Case> cases = {
      {"well formed", good, found},
      {"trailer cut short", good.substr(0, good.size() - 5), std::nullopt},
      {"only the magic and a trailer's worth of bytes", good.substr(0, 39), std::nullopt},
      {"an offset into the offset table",
       [] {
         RawPlist p;
         const int key = p.ascii(kKey), value = p.data(kValue);
         p.offsetOverrides[value] = 1000;
         return p.bytes(p.dict({key}, {value}));
       }(),
       std::nullopt},
      {"an offset into the magic",
       [] {
         RawPlist p;
         const int key = p.ascii(kKey), value = p.data(kValue);
         // Offset 2 is the "l" of the magic, 0x6C, which taken as a marker would pass for a UTF-16
         // string of 12 units. Offsets therefore need a lower bound as well as an upper one.
         p.offsetOverrides[value] = 2;
         return p.bytes(p.dict({key}, {value}));
       }(),
       std::nullopt},
      {"a reference past the last object", withOther([](RawPlist&) { return 77; }), std::nullopt},
      {"a reference width of 9 bytes",
       [] {
         RawPlist p;
         p.refWidth = 9;
         return p.bytes(p.dict({p.ascii(kKey)}, {p.data(kValue)}));
       }(),
       std::nullopt},
      {"an array that holds itself", withOther([](RawPlist& p) {
         // The empty object reserves a number, which the array of one element put in its place
         // then uses as its own reference.
         const int a = p.add("");
         p.set(a, RawPlist::marker(0xA, 1) + RawPlist::bigEndian(static_cast<unsigned>(a), 2));
         return a;
       }),
       std::nullopt},
      {"a dictionary that holds itself",
       [] {
         RawPlist p;
         // These three take numbers 0 to 2, so adding another object here would make the reference
         // below point elsewhere and end the cycle.
         const int key = p.ascii(kKey), value = p.data(kValue), self = p.ascii("self");
         return p.bytes(p.dict({key, self}, {value, 3}));  // the dictionary is object 3
       }(),
       std::nullopt},
      {"an integer key beside the key", withOtherKey([](RawPlist& p) { return p.add("\x10\x01"); }),
       std::nullopt},
      {"a data key beside the key", withOtherKey([](RawPlist& p) { return p.data("other"); }),
       std::nullopt},
      {"an array key beside the key", withOtherKey([](RawPlist& p) { return p.array({}); }),
       std::nullopt},
      {"an integer key met before as an array's element",
       [] {
         RawPlist p;
         const int key = p.ascii(kKey), value = p.data(kValue), a = p.ascii("a"), b = p.ascii("b");
         // The same integer is fine as an array element and wrong as a dictionary key. Having
         // already accepted an object in one place does not settle whether it may stand in the
         // other.
         const int number = p.add("\x10\x05");
         const int elements = p.array({number}), inner = p.dict({number}, {p.ascii("y")});
         return p.bytes(p.dict({key, a, b}, {value, elements, inner}));
       }(),
       std::nullopt},
      {"a UTF-16 key beside the key", withOtherKey([](RawPlist& p) { return p.utf16(u"other"); }),
       found},
      {"a UTF-16 key", withKey([](RawPlist& p) { return p.utf16(u"favoritePipelines"); }), found},
      {"a UTF-16 key with a lone lead surrogate, which is dropped",
       withKey([](RawPlist& p) { return p.utf16(u"favorite\xD800Pipelines"); }), found},
      {"a UTF-16 key with a lead surrogate then a trail surrogate later",
       withKey([](RawPlist& p) { return p.utf16(u"favorite\xD800P\xDC00ipelines"); }),
       std::nullopt},
      {"a UTF-16 key with two lead surrogates and a trail surrogate, all dropped",
       withKey([](RawPlist& p) { return p.utf16(u"favorite\xD800\xD800\xDC00Pipelines"); }), found},
      {"a UTF-16 key with a lone trail surrogate, which is dropped",
       withKey([](RawPlist& p) { return p.utf16(u"favorite\xDC00Pipelines"); }), found},
      {"a key that goes on after a NUL, which ends it",
       withKey([](RawPlist& p) { return p.ascii(std::string(kKey) + '\0' + "more"); }), found},
      {"a key that is the name's beginning",
       withKey([](RawPlist& p) { return p.ascii("favorite"); }), std::nullopt},
      {"the key twice, the first with data",
       [] {
         RawPlist p;
         const int key = p.ascii(kKey);
         // With a repeated key the first pair counts, so "[2]" is not seen.
         return p.bytes(p.dict({key, key}, {p.data(kValue), p.data("[2]")}));
       }(),
       found},
      {"the key twice, the first with a string",
       [] {
         RawPlist p;
         const int key = p.ascii(kKey);
         // The first pair counts here too: its string makes the value absent, although the second
         // pair holds data.
         return p.bytes(p.dict({key, key}, {p.ascii("[1]"), p.data(kValue)}));
       }(),
       std::nullopt},
      {"a string value",
       [] {
         RawPlist p;
         return p.bytes(p.dict({p.ascii(kKey)}, {p.ascii(kValue)}));
       }(),
       std::nullopt},
      {"a missing key",
       [] {
         RawPlist p;
         return p.bytes(p.dict({p.ascii("favoritePipeline")}, {p.data(kValue)}));
       }(),
       std::nullopt},
      {"an array at the top",
       [] {
         RawPlist p;
         return p.bytes(p.array({p.ascii(kKey), p.data(kValue)}));
       }(),
       std::nullopt},
      {"a data length past the offset table",
       [] {
         RawPlist p;
         const int key = p.ascii(kKey);
         return p.bytes(p.dict({key}, {p.add(RawPlist::marker(0x4, 400) + std::string(kValue))}));
       }(),
       std::nullopt},
      {"a dictionary length past the offset table",
       [] {
         RawPlist p;
         const int key = p.ascii(kKey), value = p.data(kValue);
         // Claims 90 pairs, 360 bytes of references, but brings one valid pair. Finding the key in
         // that pair must not be enough to accept the file.
         return p.bytes(p.add(RawPlist::marker(0xD, 90) + RawPlist::bigEndian(key, 2) +
                              RawPlist::bigEndian(value, 2)));
       }(),
       std::nullopt},
      {"a data length written in 16 bytes",
       [] {
         RawPlist p;
         const int key = p.ascii(kKey);
         // The length is a 16-byte integer with a zero upper half and 12 in the lower. Such a wide
         // length is accepted as long as its value fits the file.
         const int data = p.add("\x4F\x14" + RawPlist::bigEndian(0, 8) +
                                RawPlist::bigEndian(kValue.size(), 8) + std::string(kValue));
         return p.bytes(p.dict({key}, {data}));
       }(),
       found},
      {"an array length written in 16 bytes",
       withOther([](RawPlist& p) { return p.add("\xAF\x14" + std::string(16, '\0')); }),
       std::nullopt},
      {"a null elsewhere", withOther([](RawPlist& p) { return p.add(std::string(1, '\0')); }),
       std::nullopt},
      {"a fill byte elsewhere", withOther([](RawPlist& p) { return p.add("\x0F"); }), std::nullopt},
      {"true elsewhere", withOther([](RawPlist& p) { return p.add("\x09"); }), found},
      {"an empty UTF-16 string elsewhere", withOther([](RawPlist& p) { return p.utf16(u""); }),
       std::nullopt},
      {"a 16-byte integer elsewhere",
       withOther([](RawPlist& p) { return p.add("\x14" + std::string(16, '\x01')); }), found},
      {"a 32-byte integer elsewhere",
       withOther([](RawPlist& p) { return p.add("\x15" + std::string(32, '\0')); }), std::nullopt},
      {"a 2-byte real elsewhere", withOther([](RawPlist& p) { return p.add("\x21\0\0"); }),
       std::nullopt},
      {"a 4-byte date elsewhere",
       withOther([](RawPlist& p) { return p.add("\x32" + std::string(4, '\0')); }), std::nullopt},
      {"a 3-byte UID elsewhere",
       withOther([](RawPlist& p) { return p.add("\x82" + std::string(3, '\xFF')); }), found},
      {"a UID past 32 bits elsewhere",
       withOther([](RawPlist& p) { return p.add("\x84\x01" + std::string(4, '\0')); }),
       std::nullopt},
      {"an object of type 7 elsewhere", withOther([](RawPlist& p) { return p.add("\x70"); }),
       std::nullopt},
      {"a string elsewhere longer than the bytes before the offset table",
       withOther([](RawPlist& p) { return p.add(RawPlist::marker(0x5, 200) + "x"); }),
       std::nullopt},
      {"arrays nested 600 deep", withOther([](RawPlist& p) {
         int inner = p.array({});
         // The innermost empty array is the first level and the loop adds 599 more. Together with
         // the accepted case of 400 below, this places the nesting limit between the two.
         for (int i = 1; i < 600; ++i) inner = p.array({inner});
         return inner;
       }),
       std::nullopt},
      {"arrays nested 400 deep", withOther([](RawPlist& p) {
         int inner = p.array({});
         for (int i = 1; i < 400; ++i) inner = p.array({inner});
         return inner;
       }),
       found},
      {"arrays sharing their elements, 2^40 nodes expanded", withOther([](RawPlist& p) {
         int inner = p.ascii("x");
         // Each level refers twice to the one below, so 41 objects stand for 2^40 strings once
         // expanded; three levels would already give 8. The verdict has to come without walking
         // them. Sharing alone is no reason to refuse, as the 5000 references in the next case
         // show.
         for (int i = 0; i < 40; ++i) inner = p.array({inner, inner});
         return inner;
       }),
       std::nullopt},
      {"5000 references to one string",
       withOther([](RawPlist& p) { return p.array(std::vector<int>(5000, p.ascii("same"))); }),
       found},
  };
  return cases;
}

TEST(DefaultsData, EveryBinarySuiteGetsTheVerdictOfTheWholeFileParse) {
  for (const Case& c : binaryCases()) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty());
    // The whole-file parse is checked against the table first and the piecewise reading after it,
    // so a failure shows which of the two departs from the expected verdict.
    EXPECT_EQ(dataValueInPropertyList(c.bytes, kKey), c.value);
    TempStore s;
    // The path is made relative to the container before it is written, so that the raw bytes land
    // exactly where openDefaultsData looks for the suite.
    s.makeContainer().write(suitePath(s).lexically_relative(s.container()), c.bytes);
    EXPECT_EQ(wholeValue(openDefaultsData(s.group(), kKey)), c.value);
  }
}

TEST(DefaultsData, FilesThatAreNotBinaryAreParsedWhole) {
  const std::string xml =
      testing::propertyList({{std::string(kKey), std::string(kValue)}}, PlistFormat::xml);
  const Case cases[] = {
      {"XML", xml, std::string(kValue)},
      {"XML cut short", xml.substr(0, xml.size() / 2), std::nullopt},
      {"not a property list", "not a plist", std::nullopt},
      {"empty", "", std::nullopt},
      {"the binary magic alone", "bplist00", std::nullopt},
      {"shorter than the magic", "bplist0", std::nullopt},
  };
  // The same two checks as for the binary table, without its guard against empty bytes, since a
  // file of zero length is one of the cases here. Unlike a missing suite, that file exists and can
  // be opened, yet it still holds no value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dataValueInPropertyList(c.bytes, kKey), c.value);
    TempStore s;
    s.makeContainer().write(suitePath(s).lexically_relative(s.container()), c.bytes);
    EXPECT_EQ(wholeValue(openDefaultsData(s.group(), kKey)), c.value);
  }
}

}  // namespace
}  // namespace orvane::store
