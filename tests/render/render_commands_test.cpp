// The drawing commands as scripts see them: files written, URLs printed, exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalogue/orvane_widgets.hpp"
#include "support/run_host.hpp"
#include "support/temp_store.hpp"

namespace orvane::host {
namespace {

using orvane::testing::runHostProgram;
using orvane::testing::TempStore;
namespace fs = std::filesystem;

// Runs the host program through runHostProgram with the arguments a script would give, then checks
// the exit status, both output streams and the files left behind. The DrawingCommands fixture
// prepares a temporary store holding these pipelines and supplies the common arguments and output
// paths; the parameterised classes derive from it. Status 0 is success, including a tap that opens
// nothing, 2 is a mistake in the command line and 1 a file that could not be written.
constexpr const char* kPipelines = R"([
  {"id": "F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366", "name": "Daily Summarizer"},
  {"id": "04C0E283-BFD1-43F4-9C90-4B6D8FA20477", "name": "Inbox Zero"},
  {"id": "15D1F394-C0E2-4405-8DA1-5C7E90B31588", "name": "Research & Report"}
])";

// The store is filled in the constructor, so every test starts with the three pipelines in place,
// in a store of its own.
class DrawingCommands : public ::testing::Test {
 protected:
  DrawingCommands() {
    store_.makeContainer().writeSuite({{"favoritePipelines", std::string(kPipelines)}});
  }

  // The instant is fixed, so two runs of the same command within a test work from the same store
  // and the same time.
  std::vector<std::string> with(const std::vector<std::string>& command) const {
    return hostArguments(store_, "2026-03-01T08:15:00Z", command);
  }
  // A path in the store's temporary folder (removed with it).
  std::string output(const std::string& name) const {
    // The path lies beside the store's root and not inside it, so pictures do not mix with the
    // files the program reads.
    return (store_.root().parent_path() / name).string();
  }

  TempStore store_;
};

// Binary mode keeps the bytes of a PNG as they are. A file that does not exist gives an empty
// string, so a picture that was not written shows up as a failed comparison of its first bytes.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The magic holds the first bytes the written file must have, whatever its name suggests.
struct FormatCase {
  std::vector<std::string> options;
  std::string file;
  std::string magic;
};

class RenderFormats : public DrawingCommands, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(RenderFormats, WritesTheFormatAskedForOrNamedByTheExtension) {
  const auto& c = GetParam();
  std::vector<std::string> command{"render", "PipelineTriggerWidget", "--family", "systemMedium",
                                   "-o",     output(c.file)};
  // The options go after the output path, so the format is also recognised when it follows -o.
  command.insert(command.end(), c.options.begin(), c.options.end());
  const auto run = runHostProgram(with(command));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(slurp(output(c.file)).substr(0, c.magic.size()), c.magic);
}

// The cases fix the order of choice: --format wins over the extension, so widget.png holds a PDF
// when pdf is asked for; otherwise the extension decides, in either letter case; a name without
// one gives a PNG.
INSTANTIATE_TEST_SUITE_P(
    Formats, RenderFormats,
    ::testing::Values(FormatCase{{}, "widget.png", std::string("\x89PNG", 4)},
                      FormatCase{{}, "widget.svg", "<?xml"}, FormatCase{{}, "widget.PDF", "%PDF-"},
                      FormatCase{{}, "widget", std::string("\x89PNG", 4)},
                      FormatCase{{"--format", "pdf"}, "widget.png", "%PDF-"},
                      FormatCase{{"--format", "svg", "--entry", "placeholder"}, "w", "<?xml"}));

TEST_F(DrawingCommands, AnOutputOfDashWritesThePictureToStandardOutput) {
  // A file of that name may already be in the working directory, so the last check compares with
  // this state and does not demand that there is none.
  const bool dashBefore = fs::exists("-");
  for (const auto& [options, magic] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{}, std::string("\x89PNG\r\n\x1a\n", 8)},
           {{"--format", "svg"}, "<?xml"},
           {{"--format", "pdf"}, "%PDF-"}}) {
    std::vector<std::string> command{
        "render", "PipelineTriggerWidget", "--family", "systemMedium", "-o", "-"};
    // The options are appended, which leaves the output path at index 5 for the second run below.
    command.insert(command.end(), options.begin(), options.end());
    const auto run = runHostProgram(with(command));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Only the start is compared here; the size check further down would notice output that is cut
    // short or has anything added to it.
    EXPECT_EQ(run.out.substr(0, magic.size()), magic);
    // The same picture as the one written to a file.
    command[5] = output("widget." + (options.empty() ? std::string("png") : options[1]));
    ASSERT_EQ(runHostProgram(with(command)).exitStatus, 0);
    // For the file run, the word after -o is replaced by a path whose extension agrees with the
    // format: options[1] is "svg" or "pdf", and without options it is png. Sizes are compared, not
    // contents.
    EXPECT_EQ(run.out.size(), fs::file_size(command[5]));
  }
  EXPECT_EQ(fs::exists("-"), dashBefore) << "no file named -";
}

TEST_F(DrawingCommands, ThePngIsTheWidgetTimesTheScale) {
  const auto run = runHostProgram(with({"render", "AgentStatusWidget", "--family", "systemMedium",
                                        "--scale", "3", "-o", output("w.png")}));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string png = slurp(output("w.png"));
  ASSERT_GT(png.size(), 24u);
  // Reads a big-endian number from the PNG header. The casts keep bytes of 0x80 or more from
  // turning negative before the shift. 364 * 3 = 1092 is stored as 00 00 04 44.
  const auto be32 = [&](std::size_t at) {
    return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
           (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 364 * 3);
  EXPECT_EQ(be32(20), 170 * 3);
}

// The name becomes the end of the test's name, so it must be unique and made of letters and digits
// only.
struct MistakeCase {
  std::string name;
  std::vector<std::string> command;
  std::string named;  // what the message must name
};

class DrawingMistakes : public DrawingCommands,
                        public ::testing::WithParamInterface<MistakeCase> {};

TEST_P(DrawingMistakes, AreUsageErrorsThatWriteNothing) {
  const auto& c = GetParam();
  std::vector<std::string> command = c.command;
  std::string written = output("out.png");
  // The word in the command and the path checked at the end are set together, so both mean the
  // same file. OUT.png.txt becomes out.png.txt in the temporary folder, and a plain OUT gets no
  // extension.
  for (auto& word : command) {
    // OUT names the output file, OUT.jpg one with that extension.
    if (word.starts_with("OUT")) word = written = output("out" + word.substr(3));
  }
  const auto run = runHostProgram(with(command));
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  // Exactly one line break means that the message and the pointer to the help share a single line,
  // so a script can show it as it is.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // The first word of the command is its name, so a wrong tap refers to the help of tap and not to
  // a general one.
  EXPECT_NE(run.err.find("(see orvane-widgets " + command.front() + " --help)"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(written));
}

// The tap cases lie just beyond an edge, such as 170.5 in a tile 170 points wide, and a coordinate
// with a minus sign has to be taken as a value and not as an option. For files the last extension
// counts: OUT.png.txt is refused for .txt although .png comes before it.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, DrawingMistakes,
    ::testing::Values(
        MistakeCase{"familyNotSupported",
                    {"render", "AgentStatusWidget", "--family", "systemLarge", "-o", "OUT"},
                    "systemLarge"},
        MistakeCase{"unknownKind",
                    {"render", "NoSuchWidget", "--family", "systemSmall", "-o", "OUT"},
                    "NoSuchWidget"},
        MistakeCase{"scaleTooLarge",
                    {"render", "AgentStatusWidget", "--family", "systemSmall", "--scale", "100",
                     "-o", "OUT"},
                    "--scale"},
        MistakeCase{"unknownFormat",
                    {"render", "AgentStatusWidget", "--family", "systemSmall", "--format", "gif",
                     "-o", "OUT"},
                    "--format"},
        MistakeCase{
            "noOutput", {"render", "AgentStatusWidget", "--family", "systemSmall"}, "--output"},
        MistakeCase{"pointWithoutY",
                    {"tap", "AgentStatusWidget", "--family", "systemSmall", "--at", "12"},
                    "--at"},
        MistakeCase{"pointNotNumbers",
                    {"tap", "AgentStatusWidget", "--family", "systemSmall", "--at", "x,y"},
                    "--at"},
        MistakeCase{"noPoint", {"tap", "AgentStatusWidget", "--family", "systemSmall"}, "--at"},
        MistakeCase{"galleryWithoutFolder", {"gallery"}, "--out"},
        MistakeCase{"anotherPictureFormat",
                    {"render", "AgentStatusWidget", "--family", "systemSmall", "-o", "OUT.jpg"},
                    ".jpg is not a format render writes"},
        MistakeCase{"anotherLastExtension",
                    {"render", "AgentStatusWidget", "--family", "systemSmall", "-o", "OUT.png.txt"},
                    ".txt is not a format"},
        MistakeCase{"tapLeftOfTheWidget",
                    {"tap", "PipelineTriggerWidget", "--family", "systemMedium", "--at", "-5,92"},
                    "lies outside the systemMedium widget, which is 364 by 170 points"},
        MistakeCase{"tapRightOfTheWidget",
                    {"tap", "AgentStatusWidget", "--family", "systemSmall", "--at", "170.5,10"},
                    "lies outside the systemSmall widget, which is 170 by 170 points"},
        MistakeCase{"tapBelowTheWidget",
                    {"tap", "NewsDigestWidget", "--family", "systemLarge", "--at", "10,382.5"},
                    "lies outside the systemLarge widget, which is 364 by 382 points"}),
    [](const ::testing::TestParamInfo<MistakeCase>& tested) { return tested.param.name; });

TEST_F(DrawingCommands, AFileThatCannotBeWrittenFailsWithItsName) {
  // The folder is not there and render does not create it. The command line itself is correct, so
  // the status is 1 and not the 2 of a usage error.
  const std::string path = output("missing-folder/out.png");
  const auto run =
      runHostProgram(with({"render", "AgentStatusWidget", "--family", "systemSmall", "-o", path}));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
}

// The printed text includes the line break after the URL, and is empty where a tap opens nothing.
struct TapCommandCase {
  std::string kind, family, at, printed;
};

class TapCommand : public DrawingCommands, public ::testing::WithParamInterface<TapCommandCase> {};

TEST_P(TapCommand, PrintsTheURLOpenedOrNothingAndSucceeds) {
  const auto& c = GetParam();
  const auto run = runHostProgram(with({"tap", c.kind, "--family", c.family, "--at", c.at}));
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, c.printed);
  EXPECT_EQ(run.err, "");
}

// A point inside the tile that hits no link is no mistake: 100,75 prints nothing and still
// succeeds. The far edges belong to the widget, so 170,170 is accepted in a small tile, where
// 170.5 is a usage error. The pipeline's name is percent-encoded in the URL, so the space in Inbox
// Zero becomes %20.
INSTANTIATE_TEST_SUITE_P(
    Points, TapCommand,
    ::testing::Values(
        TapCommandCase{"PipelineTriggerWidget", "systemMedium", "100,92",
                       "orvane://run-pipeline?name=Inbox%20Zero\n"},
        TapCommandCase{"PipelineTriggerWidget", "systemMedium", "100,75", ""},
        TapCommandCase{"PipelineTriggerWidget", "systemMedium", "0,0", ""},
        TapCommandCase{"AgentStatusWidget", "systemSmall", "170,170", "orvane://agents\n"},
        TapCommandCase{"AgentStatusWidget", "systemSmall", "1.5,168.5", "orvane://agents\n"},
        TapCommandCase{"ToDoFocusWidget", "systemMedium", "182,85", "orvane://todo\n"}));

TEST_F(DrawingCommands, GalleryDrawsEveryWidgetInEveryFamilyAndAPageOfThem) {
  // Neither folder exists yet, so the command has to create both levels, unlike render, which
  // fails when the folder of its output is missing.
  const fs::path folder = output("gallery/nested");
  const auto run = runHostProgram(with({"gallery", "--out", folder.string()}));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string page = slurp(folder / "index.html");
  ASSERT_FALSE(page.empty());
  int pictures = 0;
  for (const auto& widget : catalogue::OrvaneWidgets()) {
    // A widget without a snapshot has nothing to draw, so no file is expected for it and it is not
    // counted.
    if (!widget.snapshot) continue;
    for (auto family : widget.supportedFamilies) {
      const std::string file =
          widget.kind + "-" + std::string(catalogue::familyName(family)) + ".png";
      EXPECT_EQ(slurp(folder / file).substr(0, 4), "\x89PNG") << file;
      EXPECT_NE(page.find("src=\"" + file + "\""), std::string::npos) << file;
      ++pictures;
    }
  }
  // Guards against a catalogue that is empty or nearly so, with which the loop above would check
  // next to nothing and pass.
  EXPECT_GE(pictures, 10);
  // One file more than the pictures, the page itself, and nothing else may be in the folder.
  EXPECT_EQ(
      static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator())),
      pictures + 1);
  // Each pipeline row's link is an area of the medium widget's map.
  const auto medium = page.find("<map name=\"PipelineTriggerWidget-systemMedium\">");
  ASSERT_NE(medium, std::string::npos);
  // The end of this widget's map limits the search below, because other maps on the page may
  // follow it.
  const auto end = page.find("</map>", medium);
  for (const char* name : {"Daily%20Summarizer", "Inbox%20Zero", "Research%20%26%20Report"}) {
    // The search starts at the medium widget's map. A link that is missing gives npos, the largest
    // value, and one in a later map a position after the end, so a single comparison catches both.
    // The ampersand in Research & Report must appear as %26, or it would read as the start of
    // another query parameter.
    EXPECT_LT(page.find(std::string("href=\"orvane://run-pipeline?name=") + name + "\"", medium),
              end)
        << name;
  }
}

}  // namespace
}  // namespace orvane::host
