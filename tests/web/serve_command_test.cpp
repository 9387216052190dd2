// The `serve` command as a process: usage mistakes, a port already taken, the one line it prints
// once it answers, its options reaching the host, and its end on SIGINT and SIGTERM.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "http_client.hpp"
#include "live_server.hpp"
#include "serve_process.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"
#include "verbose_serve.hpp"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

// Counts line ends, so a last line without one is not counted. The tests that expect 1 and also
// check that the text ends in a newline therefore demand exactly one complete line.
std::size_t lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Mistake {
  const char* name;
  std::vector<std::string> args;  // after the store's global options (without --now)
  // False removes --now from the global options, for the case that needs it absent and for the one
  // that brings its own.
  bool withNow;
};

// GoogleTest prints the parameter of a failing case through this, so the report shows the case's
// name.
std::ostream& operator<<(std::ostream& os, const Mistake& m) {
  return os << m.name;
}

class ServeMistakes : public ::testing::TestWithParam<Mistake> {};

TEST_P(ServeMistakes, AreUsageErrorsOfOneLineWithNothingOnStandardOutput) {
  TempStore store;
  fillServeStore(store);
  auto args = hostArguments(store, kServeStart);
  // The option and its value are two words, so two are dropped from the end. This relies on
  // hostArguments putting --now last.
  if (!GetParam().withNow) args.resize(args.size() - 2);  // --now is the last global option
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  ServeProcess serve(args);
  // No signal is given here: the process has to end by itself, with 2, the status for usage
  // mistakes.
  EXPECT_EQ(serve.end(std::nullopt), 2);
  EXPECT_EQ(serve.laterOutput(), "");
  const std::string err = serve.errors();
  EXPECT_EQ(lines(err), 1u) << err;
  EXPECT_TRUE(err.starts_with("orvane-widgets: ")) << err;
  EXPECT_TRUE(err.ends_with(" (see orvane-widgets serve --help)\n")) << err;
}

// 65536 is one more than the largest port, 65535. The standard conversions read nan and inf as
// numbers, and every ordering comparison with nan is false, so a plain test for a rate of zero or
// less would let nan through.
INSTANTIATE_TEST_SUITE_P(
    Serve, ServeMistakes,
    ::testing::Values(Mistake{"port_not_a_number", {"serve", "--port", "web"}, true},
                      Mistake{"port_too_big", {"serve", "--port", "65536"}, true},
                      Mistake{"port_negative", {"serve", "--port", "-1"}, true},
                      Mistake{"unknown_option", {"serve", "--colour", "red"}, true},
                      Mistake{"stray_word", {"serve", "now"}, true},
                      Mistake{"rate_zero", {"serve", "--clock-rate", "0"}, true},
                      Mistake{"rate_negative", {"serve", "--clock-rate", "-2"}, true},
                      Mistake{"rate_too_fast", {"serve", "--clock-rate", "100001"}, true},
                      Mistake{"rate_not_a_number", {"serve", "--clock-rate", "fast"}, true},
                      Mistake{"rate_nan", {"serve", "--clock-rate", "nan"}, true},
                      Mistake{"rate_infinite", {"serve", "--clock-rate", "inf"}, true},
                      Mistake{"rate_without_now", {"serve", "--clock-rate", "2"}, false},
                      Mistake{"bad_now", {"--now", "yesterday", "serve"}, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(Serve, AnInvalidLayoutFileIsAUsageErrorNamingItAndIsLeftAsItIs) {
  TempStore store;
  fillServeStore(store);
  const auto file = store.root() / "layout.json";
  // An unknown kind, a text that is not JSON, and a known widget in a family it does not have. The
  // last text ends in two newlines, which a rewrite in the usual form would be likely to lose.
  for (const std::string& text :
       {std::string("{\"widgets\": [{\"kind\": \"Clock\", \"family\": \"systemSmall\"}]}"),
        std::string("not json"),
        std::string("{\"widgets\": [{\"kind\": \"AgentStatusWidget\","
                    " \"family\": \"systemLarge\"}]}\n\n")}) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its time is read on the next line.
    std::ofstream(file, std::ios::binary) << text;
    const auto written = std::filesystem::last_write_time(file);
    ServeProcess serve(hostArguments(store, kServeStart, {"serve", "--layout", file.string()}));
    EXPECT_EQ(serve.end(std::nullopt), 2) << text;
    EXPECT_EQ(serve.laterOutput(), "");
    EXPECT_EQ(lines(serve.errors()), 1u) << serve.errors();
    EXPECT_NE(serve.errors().find("layout.json"), std::string::npos) << serve.errors();
    EXPECT_EQ(fileText(file), text);
    // The same bytes written again would pass the comparison of the text, but would move the
    // file's time.
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
  }
}

TEST(Serve, APortThatCannotBeBoundIsExitStatusOne) {
  TempStore store;
  fillServeStore(store);
  // The address asks for port 0, so the system picks a free one and getsockname reads it back.
  // That avoids a fixed port that something else on the machine may hold.
  const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening, and not merely binding, keeps the port taken even for a server that sets
  // SO_REUSEADDR. The socket stays open until serve has ended.
  ASSERT_EQ(::listen(taken, 1), 0);
  socklen_t length = sizeof address;
  ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));

  ServeProcess serve(hostArguments(store, kServeStart, {"serve", "--port", port}));
  // Status 1 sets a failure of the surroundings apart from a usage mistake, which ends with 2.
  EXPECT_EQ(serve.end(std::nullopt), 1);
  ::close(taken);
  EXPECT_EQ(serve.laterOutput(), "");
  EXPECT_EQ(lines(serve.errors()), 1u) << serve.errors();
  EXPECT_NE(serve.errors().find(port), std::string::npos) << serve.errors();
}

TEST(Serve, WithTooFewWatchesItScansTheStoreAndSaysSo) {
  TempStore store;
  fillServeStore(store);
  // The variable allows no watches at all, so the write below can only be noticed by scanning.
  ServeProcess serve(hostArguments(store, kServeStart, {"serve", "--port", "0"}),
                     {"ORVANE_TEST_MAX_WATCHES=0"});
  const auto line = serve.firstLine();
  ASSERT_TRUE(line) << serve.errors();
  const auto port = static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1)));
  const std::string feed = "/api/widgets/FeedHighlightsWidget-systemMedium";
  const std::string before = jsonAt(httpRequest(port, "GET", feed).body, "/version");
  store.write("AIFeedWidgetSummaries/three.json", feedItemJson(3, "Found by scanning"));
  std::string after = before;
  // Scans come once a second, so the version is asked for every 20 ms for up to about 20 seconds,
  // which leaves room for many scans on a slow machine.
  for (int i = 0; i < 1000 && after == before; ++i) {
    std::this_thread::sleep_for(20ms);
    after = jsonAt(httpRequest(port, "GET", feed).body, "/version");
  }
  EXPECT_NE(after, before) << "the write was not seen";
  EXPECT_NE(serve.errors().find("once a second"), std::string::npos) << serve.errors();
  EXPECT_EQ(serve.end(SIGTERM), 0);
}

TEST(Serve, TakesTheGlobalOptionsAfterTheCommandAndTellsWhatItSkipsWhenVerbose) {
  TempStore store;
  ServeProcess serve(verboseServeOnABadFeed(store));
  const auto line = serve.firstLine();
  ASSERT_TRUE(line) << serve.errors();
  EXPECT_TRUE(line->starts_with("serving http://127.0.0.1:")) << *line;
  EXPECT_EQ(serve.end(SIGTERM), 0);
  // The errors are read after the process has ended, so nothing it wrote can still be missing. The
  // skipped file did not keep it from serving.
  const std::string err = serve.errors();
  EXPECT_TRUE(err.starts_with("orvane-widgets: app group " + store.group().id + ", store root " +
                              store.root().string() + " (found)"))
      << err;
  EXPECT_NE(err.find("orvane-widgets: skipped AIFeedWidgetSummaries/bad.json: id: \"x\" is not "
                     "a UUID\n"),
            std::string::npos)
      << err;
}

// Without a container serve still serves, and says once which folder it looked at.
TEST(Serve, AMissingContainerIsToldInOneLineNamingTheFolder) {
  // The store is deliberately not filled, and the layout is given a path of its own in the root.
  TempStore store;  // no container
  ServeProcess serve(
      hostArguments(store, kServeStart,
                    {"serve", "--port", "0", "--layout", (store.root() / "layout.json").string(),
                     "--open-with", "/bin/true"}));
  const auto line = serve.firstLine();
  ASSERT_TRUE(line) << serve.errors();
  EXPECT_TRUE(line->starts_with("serving http://127.0.0.1:")) << *line;
  EXPECT_EQ(serve.end(SIGTERM), 0);
  const std::string err = serve.errors();
  EXPECT_TRUE(err.starts_with("orvane-widgets: no container for app group " + store.group().id +
                              ": " + (store.root() / store.group().id).string() +
                              " is not a folder"))
      << err;
  EXPECT_EQ(lines(err), 1u) << err;
  EXPECT_TRUE(err.ends_with(" (see orvane-widgets check)\n")) << err;
}

class ServeSignals : public ::testing::TestWithParam<int> {};

// One run does it all, since each start draws every widget: the line, the options reaching the
// host, and the end on the signal with a stream open.
TEST_P(ServeSignals, ServesAfterOneLineAndEndsWithStatusZeroOnTheSignal) {
  TempStore store;
  fillServeStore(store);
  const auto pictures = store.root() / "pictures";
  const auto opened = store.root() / "opened";
  const auto opener = store.root() / "opener.sh";
  // The script writes to a .part file and then renames it. A rename within a folder happens in one
  // step, so once the loop below sees the file it holds the whole URL.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > \"" << opened.string() << ".part\"\nmv \""
                        << opened.string() << ".part\" \"" << opened.string() << "\"\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  // The config folder is not created here. Serving must not need the file to exist, and must not
  // write it either, as the last check shows.
  const auto layout = store.root() / "config" / "layout.json";

  ServeProcess serve(
      hostArguments(store, "2026-03-01T09:00:00Z",
                    {"serve", "--port", "0", "--layout", layout.string(), "--png-dir",
                     pictures.string(), "--open-with", opener.string(), "--clock-rate", "1"}));
  const auto line = serve.firstLine();
  ASSERT_TRUE(line) << serve.errors();
  std::smatch match;
  // The whole line has to match, so nothing may follow the slash. The match points into line,
  // which therefore must outlive it.
  ASSERT_TRUE(std::regex_match(*line, match, std::regex(R"(serving http://127\.0\.0\.1:(\d+)/)")))
      << *line;
  const auto port = static_cast<std::uint16_t>(std::stoi(match[1]));
  EXPECT_NE(port, 0);

  // It answers, on the clock --now started.
  const auto widgets = httpRequest(port, "GET", "/api/widgets");
  EXPECT_EQ(widgets.status, 200);
  // The clock runs on from 09:00:00, so the prefix stops inside the minutes and accepts any time
  // from 09:00 to 09:09.
  EXPECT_TRUE(jsonAt(widgets.body, "/widgets/0/refreshedAt").starts_with("\"2026-03-01T09:0"))
      << jsonAt(widgets.body, "/widgets/0/refreshedAt");
  // The opener named is the one a tap starts, with the URL.
  const auto page = httpRequest(port, "GET", "/");
  const std::string mark = "name=\"orvane-token\" content=\"";
  // The token is the text between the mark and the next quote. The tap below has to send it in its
  // header.
  const auto at = page.body.find(mark) + mark.size();
  const std::string token = page.body.substr(at, page.body.find('"', at) - at);
  const auto tapped = httpRequest(port, "POST", "/api/tap", {{"X-Orvane-Token", token}},
                                  R"({"id": "AgentStatusWidget-systemSmall", "x": 20, "y": 20})");
  EXPECT_EQ(tapped.status, 200) << tapped.body;
  // The opener is a separate process and may finish after the tap has been answered, so its file
  // is waited for, up to about 20 seconds.
  for (int i = 0; i < 1000 && !std::filesystem::exists(opened); ++i) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(fileText(opened), "orvane://agents\n");
  // The picture folder is kept.
  const auto picture = pictures / "AgentStatusWidget-systemSmall.png";
  for (int i = 0; i < 1000 && !std::filesystem::exists(picture); ++i) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(std::filesystem::exists(picture));

  // Reading one event first makes sure the stream is really open when the signal arrives. The
  // process must then end it and still exit with 0, not wait for the client to leave.
  EventReader events(port);
  ASSERT_TRUE(events.next());
  EXPECT_EQ(serve.end(GetParam()), 0) << serve.errors();
  EXPECT_TRUE(events.endsWithin(5s));
  EXPECT_EQ(serve.laterOutput(), "") << "more than one line on standard output";
  EXPECT_FALSE(std::filesystem::exists(layout)) << "a layout file written without a change";
}

INSTANTIATE_TEST_SUITE_P(Serve, ServeSignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& tested) {
                           // Any value other than SIGTERM is named SIGINT, so a third signal in
                           // the list needs a name here too: GoogleTest does not accept two cases
                           // with the same name.
                           return std::string(tested.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
}  // namespace orvane::testing
