// Taps open what the tap command says, through the opener, and answer whether it opened (and why
// not), ten a second at most; without an application for orvane:// links the host says so;
// layouts sent are saved and put in force, or refused with nothing changed.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "http_client.hpp"
#include "live/layout.hpp"
#include "live_server.hpp"
#include "serve_process.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"
#include "support/shipped_translations.hpp"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

// Bounds the wait for an opener's file and for raw replies. The waits end as soon as the awaited
// thing is there, so a passing run does not spend this time.
constexpr auto kPatience = 20s;

// An opener that writes how many arguments it got and each of them, one a line.
std::filesystem::path writeOpener(const std::filesystem::path& folder) {
  const auto script = folder / "opener.sh";
  // The script writes to opened.part and then moves it to opened. Both lie in one folder, so the
  // move is a rename and a test polling for opened finds either no file or the whole text. The
  // first line is "$#", the argument count, which shows whether anything was passed beside the
  // URL. The temporary stream closes at the end of this statement, so the script is complete
  // before it is made executable.
  std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \""
                        << (folder / "opened.part").string() << "\"\nmv \""
                        << (folder / "opened.part").string() << "\" \""
                        << (folder / "opened").string() << "\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

// Polls every 20 ms and gives nullopt once kPatience has passed, so a file that never comes fails
// the comparison in the caller instead of hanging the test.
std::optional<std::string> awaitFile(const std::filesystem::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto text = fileText(file)) return text;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

// The id goes into the JSON unescaped, so it must hold no quotes or backslashes. std::to_string
// gives six decimals: 100 is sent as 100.000000.
HttpReply tap(const LiveServer& server, const std::string& id, double x, double y) {
  return httpRequest(server.port(), "POST", "/api/tap", {{"X-Orvane-Token", server.token()}},
                     R"({"id": ")" + id + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
                         std::to_string(y) + "}");
}

// Serves a layout of one widget, PipelineTriggerWidget in systemMedium, with an opener that
// records its call. The constructor fills the store and writes the opener before the server starts
// with them. tapCommand asks the running server for the widget, so it works only for kinds and
// families in that layout.
class Taps : public ::testing::Test {
 protected:
  Taps() {
    fillServeStore(store_);
    folder_ = store_.root() / "opener";
    std::filesystem::create_directories(folder_);
    LiveServerOptions o;
    o.opener = writeOpener(folder_).string();
    o.layoutJson = R"({"widgets": [{"kind": "PipelineTriggerWidget", "family": "systemMedium"}]})";
    server_.emplace(store_, o);
  }
  // What `tap --entry timeline` prints at the widget's refreshedAt.
  std::string tapCommand(const std::string& kind, const std::string& family, const char* at) {
    const auto widget = httpRequest(server_->port(), "GET", "/api/widgets/" + kind + "-" + family);
    // jsonAt returns compact JSON, so a string comes with its quotes; the substr below takes off
    // the first and last character. That time is then handed to the command in the place other
    // runs give kServeStart, so that the command and the server speak of the same moment.
    std::string refreshedAt = jsonAt(widget.body, "/refreshedAt");
    refreshedAt = refreshedAt.substr(1, refreshedAt.size() - 2);
    const auto run = runHostProgram(hostArguments(
        store_, refreshedAt, {"tap", kind, "--family", family, "--at", at, "--entry", "timeline"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::string url = run.out;
    // Only the line's end is removed. An empty result is meaningful: the command exited with 0 and
    // named no URL for that point.
    if (!url.empty() && url.back() == '\n') url.pop_back();
    return url;
  }

  TempStore store_;
  std::filesystem::path folder_;
  // Optional because it can start only after the constructor's body has filled the store and
  // written the opener. Declared last, it is destroyed first, while the store it serves still
  // exists.
  std::optional<LiveServer> server_;
};

TEST_F(Taps, OpenTheURLTheTapCommandGivesWithTheOpenerGivenItAlone) {
  const std::string url = tapCommand("PipelineTriggerWidget", "systemMedium", "100,58");
  EXPECT_EQ(url, "orvane://run-pipeline?name=Daily%20Summarizer");
  const auto reply = tap(*server_, "PipelineTriggerWidget-systemMedium", 100, 58);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.header("content-type"), "application/json");
  EXPECT_EQ(jsonAt(reply.body), R"({"url":")" + url + R"(","opened":true})");
  // The leading 1 is the opener's argument count: the URL came as a single argument with nothing
  // before or after it.
  EXPECT_EQ(awaitFile(folder_ / "opened"), "1\n" + url + "\n");
}

TEST_F(Taps, AgreeWithTheTapCommandAcrossTheWidget) {
  // The coordinates are whole numbers, so the int conversion below loses nothing and both sides
  // get the same point: 345.0 and 126.0 become "345,126" for the command.
  for (const auto& [x, y] : {std::pair{100.0, 92.0}, std::pair{100.0, 75.0},
                             std::pair{345.0, 126.0}, std::pair{40.0, 22.0}}) {
    const std::string at = std::to_string(int(x)) + "," + std::to_string(int(y));
    const std::string url = tapCommand("PipelineTriggerWidget", "systemMedium", at.c_str());
    const auto reply = tap(*server_, "PipelineTriggerWidget-systemMedium", x, y);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Where the command prints nothing, the server must answer a JSON null, not an empty string.
    // Otherwise the URL is compared with its quotes, as jsonAt leaves them on.
    EXPECT_EQ(jsonAt(reply.body, "/url"), url.empty() ? "null" : "\"" + url + "\"") << at;
  }
}

// An opener's script, and what the tap answers with it.
struct OpenerCase {
  // Becomes the end of the test's name, where GoogleTest allows only letters, digits and
  // underscores.
  const char* name;
  const char* script;  // none: a program that does not exist
  const char* answer;  // @ stands for the opener's path
};
class TapAnswers : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(TapAnswers, SayWhetherTheOpenerOpenedAndWhyNot) {
  const OpenerCase& c = GetParam();
  TempStore store;
  fillServeStore(store);
  const auto opener = store.root() / "opener.sh";
  // With a null script no file is written, yet the server is still given the path, so starting the
  // opener fails because nothing is there.
  if (c.script) {
    std::ofstream(opener) << "#!/bin/sh\n" << c.script << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  }
  LiveServerOptions o;
  o.opener = opener.string();
  LiveServer server(store, o);
  const auto reply = tap(server, "AgentStatusWidget-systemSmall", 10, 10);
  ASSERT_EQ(reply.status, 200) << reply.body;
  // The path serves as the replacement format, in which "$" has a special meaning, and it is
  // compared with JSON text. It must therefore hold no "$" and nothing that JSON escapes.
  const std::string expected = std::regex_replace(c.answer, std::regex("@"), opener.string());
  EXPECT_EQ(jsonAt(reply.body), expected);
}

// The cases cover an opener that ends well, one that ends with a failure, one that outlives the
// wait for it and one that never starts. The third sleeps four seconds, longer than the two the
// server waits, and counts as opened because it has not failed by then.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapAnswers,
    ::testing::Values(
        OpenerCase{"exits_0", "exit 0", R"({"url":"orvane://agents","opened":true})"},
        // What xdg-open does when nothing opens orvane:// links.
        OpenerCase{
            "exits_3", "exit 3",
            R"({"url":"orvane://agents","opened":false,"reason":"@ exited with status 3."})"},
        OpenerCase{"still_running", "exec sleep 4", R"({"url":"orvane://agents","opened":true})"},
        OpenerCase{
            "cannot_start", nullptr,
            R"({"url":"orvane://agents","opened":false,)"
            R"("reason":"The program @ could not be started: No such file or directory."})"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// `serve` run with a folder of programs of the test's ahead on its PATH.
struct ServeWithPrograms {
  // Only prepares the arguments and the program folder. Programs must be written and options
  // appended to args before start(), which passes args on as they are at that moment.
  explicit ServeWithPrograms(std::vector<std::string> extra = {}) {
    fillServeStore(store);
    bin = store.root() / "bin";
    std::filesystem::create_directories(bin);
    std::vector<std::string> command{"serve", "--port", "0", "--layout",
                                     (store.root() / "layout.json").string()};
    command.insert(command.end(), extra.begin(), extra.end());
    args = hostArguments(store, kServeStart, command);
  }
  void program(const std::string& name, const std::string& body) {
    std::ofstream(bin / name) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(bin / name, std::filesystem::perms::owner_all);
  }
  // Starts it, with these environment entries too; its port.
  std::uint16_t start(const std::vector<std::string>& environment = {}) {
    // The test's folder comes first, so its programs hide installed ones of the same name, while
    // the system folders still supply what the scripts call, such as sleep.
    std::vector<std::string> entries{"PATH=" + bin.string() + ":/usr/bin:/bin"};
    entries.insert(entries.end(), environment.begin(), environment.end());
    process.emplace(args, entries);
    const auto line = process->firstLine();
    // GoogleTest's ASSERT macros return without a value and cannot be used in a function that
    // returns one. The failure is recorded here and 0 returned, so each caller checks for 0 before
    // going on.
    if (!line) {
      ADD_FAILURE() << process->errors();
      return 0;
    }
    // The port is what follows the last colon. std::stoi stops at the first character that is no
    // digit, so a line ending in ":40123/" would give 40123.
    return static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1)));
  }
  // Cuts the token out of the served page: at is the first character after the opening quote, and
  // the text runs to the next quote. The page must contain the mark.
  std::string token(std::uint16_t port) const {
    const auto page = httpRequest(port, "GET", "/");
    const std::string mark = "name=\"orvane-token\" content=\"";
    const auto at = page.body.find(mark) + mark.size();
    return page.body.substr(at, page.body.find('"', at) - at);
  }

  TempStore store;
  std::filesystem::path bin;
  std::vector<std::string> args;
  // Declared last so that it is destroyed first, before the store whose files the process uses.
  std::optional<ServeProcess> process;
};

TEST(TapLimit, AnEleventhTapWithinASecondIs429AndStartsNothing) {
  ServeWithPrograms serve;
  const auto started = serve.store.root() / "started";
  // Appending with >> leaves one line for each opener started, so the file counts the starts. The
  // sleep of three seconds outlasts the server's wait, so these taps are answered as opened.
  serve.program("opener", "echo \"$1\" >> '" + started.string() + "'\nexec sleep 3");
  serve.args.push_back("--open-with");
  serve.args.push_back("opener");
  const auto port = serve.start();
  ASSERT_NE(port, 0);
  const std::string token = serve.token(port);
  // All at once: each answer waits the opener's two seconds, the limit does not.
  std::vector<HttpReply> replies(11);
  // Sent one after another, each tap would wait out its opener and eleven would never fall within
  // one second, so each gets a thread. Each thread writes only its own element of a vector that
  // does not grow, which needs no lock; the replies are read after all the joins.
  std::vector<std::thread> tappers;
  for (auto& reply : replies) {
    tappers.emplace_back([&] {
      reply = httpRequest(port, "POST", "/api/tap", {{"X-Orvane-Token", token}},
                          R"({"id": "AgentStatusWidget-systemSmall", "x": 20, "y": 20})");
    });
  }
  for (auto& t : tappers) t.join();
  int opened = 0, refused = 0;
  for (const auto& reply : replies) {
    if (reply.status == 429) {
      ++refused;
      EXPECT_EQ(reply.header("content-type"), "application/json");
      EXPECT_NE(reply.body.find("\"error\""), std::string::npos) << reply.body;
    } else {
      EXPECT_EQ(reply.status, 200) << reply.body;
      opened += jsonAt(reply.body) == R"({"url":"orvane://agents","opened":true})";
    }
  }
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(opened, 10);
  // Every opener that started is still running, and had written its line before it counted
  // as opened: ten lines, no eleventh.
  EXPECT_EQ(fileText(started), [] {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "orvane://agents\n";
    return ten;
  }());
  EXPECT_EQ(serve.process->end(SIGTERM), 0);
}

// Instantiated cases run under the suite name Taps/TapAnswers, so this plain test does not clash
// with them.
TEST(TapAnswers, SayWhyNotInTheHostsLanguage) {
  ServeWithPrograms serve;
  serve.program("opener", "exit 3");
  serve.args.push_back("--open-with");
  serve.args.push_back("opener");
  const auto port = serve.start({"LANGUAGE=de"});
  ASSERT_NE(port, 0);
  const auto reply = httpRequest(port, "POST", "/api/tap", {{"X-Orvane-Token", serve.token(port)}},
                                 R"({"id": "AgentStatusWidget-systemSmall", "x": 20, "y": 20})");
  ASSERT_EQ(reply.status, 200) << reply.body;
  const std::string english = "%@ exited with status %@.";
  const std::string german(orvane::testing::shippedTranslations("de").format(english));
  // If the catalogue gave back the English text, the comparison below could not tell a translated
  // reason from an untranslated one.
  ASSERT_NE(german, english) << "the catalogue translates it";
  // The reason names the program as --open-with gave it, "opener", not the path where it was found
  // on PATH.
  const std::string reason =
      orvane::testing::filled(orvane::testing::shippedTranslations("de"), english, {"opener", "3"});
  EXPECT_EQ(jsonAt(reply.body),
            R"({"url":"orvane://agents","opened":false,"reason":")" + reason + R"("})");
  EXPECT_EQ(serve.process->end(SIGTERM), 0);
}

// The default opener, xdg-open, with xdg-mime telling what opens orvane:// links.
struct HandlerCase {
  const char* name;
  const char* xdgMime;  // the fake xdg-mime's script
  bool told;
  // Left empty, the host starts with an empty LANGUAGE and the English text is expected.
  const char* language = "";  // the host's, when not English: the notice is in it
};
class NoLinkHandler : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(NoLinkHandler, IsToldOnceOnStandardErrorAndAsANotice) {
  const HandlerCase& c = GetParam();
  ServeWithPrograms serve;
  const auto asked = serve.store.root() / "asked";
  // The fake records its arguments before running the case's script, so the test can check the
  // exact question and, where no notice is due, see that the question has been asked.
  serve.program("xdg-mime", "echo \"$@\" > '" + asked.string() + "'\n" + c.xdgMime);
  serve.program("xdg-open", "exit 3");
  const std::string language = c.language;
  const auto port = serve.start({"LANGUAGE=" + language});
  ASSERT_NE(port, 0);
  const std::string english = "No application opens orvane:// links here; taps are shown only";
  const std::string text =
      language.empty()
          ? english
          : std::string(orvane::testing::shippedTranslations(language).format(english));
  if (!language.empty()) {
    EXPECT_NE(text, english) << "the catalogue translates it";
  }
  const std::string told = R"({"notices":[{"key":"opener","text":")" + text + R"("}]})";
  // The question is asked while the widgets are first drawn, long before the first line.
  std::string notices;
  for (int i = 0; i < 500; ++i) {
    notices = jsonAt(httpRequest(port, "GET", "/api/notices").body);
    // A case that expects the notice waits for it to appear. One that expects none has nothing to
    // wait for there, so it stops once xdg-mime has been called.
    if (notices == told || (!c.told && fileText(asked))) break;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(fileText(asked), "query default x-scheme-handler/orvane\n");
  EXPECT_EQ(notices, c.told ? told : R"({"notices":[]})");
  EXPECT_EQ(serve.process->end(SIGTERM), 0);
  // Read after the process has ended, so the count below covers its whole run and a second telling
  // at any time would show.
  const std::string err = serve.process->errors();
  const std::string line = "orvane-widgets: " + text + "\n";
  std::size_t times = 0;
  for (auto at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++times;
  EXPECT_EQ(times, c.told ? 1u : 0u) << err;
}

// A fake that prints nothing stands for no registered application, even though it exits with 0;
// one that prints a desktop file's name stands for a registered one.
INSTANTIATE_TEST_SUITE_P(Taps, NoLinkHandler,
                         ::testing::Values(HandlerCase{"nothing_registered", "exit 0", true},
                                           HandlerCase{"registered", "echo orvane.desktop", false},
                                           HandlerCase{"nothing_registered_told_in_german",
                                                       "exit 0", true, "de"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(Layouts, AValidLayoutIsSavedPutInForceAndAnswered) {
  ServedStore served;
  auto& [store, server] = served;
  const std::string sent =
      R"({"widgets": [{"kind": "ToDoFocusWidget", "family": "systemMedium", "x": 40, "y": -2,
                       "output": "HDMI-A-1"},
                      {"kind": "CustomizableWidget", "family": "systemLarge"}]})";
  const auto reply =
      httpRequest(server.port(), "PUT", "/api/layout", {{"X-Orvane-Token", server.token()}}, sent);
  ASSERT_EQ(reply.status, 200) << reply.body;
  // Layouts are compared as parsed values, so the answer, the saved file and the later GET may
  // differ from the sent text in spacing or member order.
  const auto expected = live::parseLayout(sent);
  EXPECT_EQ(live::parseLayout(reply.body), expected);
  EXPECT_EQ(live::parseLayout(fileText(server.layoutFile()).value_or("")), expected);
  EXPECT_EQ(live::parseLayout(httpRequest(server.port(), "GET", "/api/layout").body), expected);

  const auto widgets = httpRequest(server.port(), "GET", "/api/widgets");
  EXPECT_EQ(jsonAt(widgets.body, "/widgets/0/id"), "\"ToDoFocusWidget-systemMedium\"");
  EXPECT_EQ(jsonAt(widgets.body, "/widgets/1/id"), "\"CustomizableWidget-systemLarge\"");
  // A missing index makes jsonAt throw, which proves that the new layout holds exactly the two
  // widgets sent and that nothing was merged with the earlier one.
  EXPECT_THROW(jsonAt(widgets.body, "/widgets/2"), simdjson::simdjson_error);
  EXPECT_EQ(httpRequest(server.port(), "GET", "/api/widgets/AgentStatusWidget-systemSmall").status,
            404);
}

TEST(Layouts, AClientThatWaitsToBeAskedForTheBodyIsAsked) {
  ServedStore served;
  auto& [store, server] = served;
  const std::string body =
      R"({"widgets": [{"kind": "NewsDigestWidget", "family": "systemLarge"}]})";
  RawConnection connection(server.port());
  // Sends the headers alone. With Expect: 100-continue a client may hold back the body until the
  // interim answer comes, so a server that waited silently for the body would leave both sides
  // waiting.
  connection.send("PUT /api/layout HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                  "\r\nX-Orvane-Token: " + server.token() +
                  "\r\nExpect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\n\r\n");
  EXPECT_NE(connection.readUntil("\r\n\r\n", kPatience).find("HTTP/1.1 100 Continue"),
            std::string::npos);
  connection.send(body);
  // The answer carries the layout back, so reading up to the widget's kind takes in the status
  // line and enough of the body to show that the layout was accepted.
  EXPECT_NE(connection.readUntil("NewsDigestWidget", kPatience).find("HTTP/1.1 200 OK"),
            std::string::npos);
  EXPECT_EQ(live::parseLayout(fileText(server.layoutFile()).value_or("")), live::parseLayout(body));
}

TEST(Layouts, AnInvalidLayoutChangesNothing) {
  // The extra "note" member shows whether the file was touched. GET /api/layout leaves it out, so
  // a server that wrote its own layout back after a refusal would lose the note, and the byte
  // comparison below would fail.
  const std::string before =
      R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"}], "note": "kept"})";
  LiveServerOptions o;
  o.layoutJson = before;
  ServedStore served(o);
  auto& [store, server] = served;
  // Tried in turn on one server: a family refused for this kind, widgets that are not an array, an
  // empty body, an x of 100001 and an output name of 257 characters. Each is checked against the
  // same starting layout, so a change let through by one case would also show in the next.
  for (const std::string& bad :
       {std::string(R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemLarge"}]})"),
        std::string(R"({"widgets": {}})"), std::string(""),
        std::string(R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall",
                                     "x": 100001, "y": 0}]})"),
        std::string(R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall",
                                     "output": ")" +
                    std::string(257, 'x') + R"("}]})")}) {
    const auto reply =
        httpRequest(server.port(), "PUT", "/api/layout", {{"X-Orvane-Token", server.token()}}, bad);
    EXPECT_EQ(reply.status, 400) << bad;
    EXPECT_EQ(fileText(server.layoutFile()), before);
    EXPECT_EQ(jsonAt(httpRequest(server.port(), "GET", "/api/layout").body),
              R"({"widgets":[{"kind":"AgentStatusWidget","family":"systemSmall"}]})");
  }
}

TEST(Layouts, AChangeThatCannotBeSavedIs500AndTheOldLayoutStays) {
  LiveServerOptions o;
  o.layoutJson = R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"}]})";
  ServedStore served(o);
  auto& [store, server] = served;
  // The layout's folder is now a plain file: nothing can be written below it, not even by root.
  const auto folder = server.layoutFile().parent_path();
  // Replacing the folder with a file makes the save fail for any user, where taking away write
  // permission would not stop root.
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "in the way";
  const auto reply =
      httpRequest(server.port(), "PUT", "/api/layout", {{"X-Orvane-Token", server.token()}},
                  R"({"widgets": [{"kind": "NewsDigestWidget", "family": "systemLarge"}]})");
  EXPECT_EQ(reply.status, 500) << reply.body;
  EXPECT_NE(reply.body.find("\"error\""), std::string::npos);
  // The layout in force must still be the old one: a failed save may not leave the server showing
  // a layout that its file does not hold.
  EXPECT_EQ(jsonAt(httpRequest(server.port(), "GET", "/api/layout").body),
            R"({"widgets":[{"kind":"AgentStatusWidget","family":"systemSmall"}]})");
}

}  // namespace
}  // namespace orvane::testing
