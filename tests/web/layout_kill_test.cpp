// A layout change and then SIGKILL at a random moment, round after round: the layout file is
// always the old layout or the new one, never a part of either; a change that was answered is the
// one on disk; and `serve` starts on whatever is left. ORVANE_KILL_ROUNDS sets how many rounds
// (20 unless set; scripts/layout-kills runs 200), ORVANE_KILL_SEED the moments' seed (one is
// drawn unless set, and printed either way, so that a run can be repeated). The temporary files
// the kills left in the middle of saves are gone once `serve` has started again.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "http_client.hpp"
#include "live/layout.hpp"
#include "live_server.hpp"
#include "serve_run.hpp"
#include "serve_store.hpp"

namespace orvane::testing {
namespace {

namespace fs = std::filesystem;

unsigned setting(const char* name, unsigned otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? static_cast<unsigned>(std::stoul(value)) : otherwise;
}

// Layouts of one to three placements (quick to start on), each unlike the one before it.
const std::vector<std::string> kLayouts{
    R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"}]})",
    R"({"widgets": [{"kind": "PipelineTriggerWidget", "family": "systemMedium"},)"
    R"( {"kind": "AgentStatusWidget", "family": "systemMedium"}]})",
    R"({"widgets": [{"kind": "CustomizableWidget", "family": "systemLarge"},)"
    R"( {"kind": "ToDoFocusWidget", "family": "systemSmall"},)"
    R"( {"kind": "NewsDigestWidget", "family": "systemMedium"}]})",
    R"({"widgets": [{"kind": "FeedHighlightsWidget", "family": "systemLarge"}]})",
};

TEST(LayoutKills, TheFileIsTheOldOrTheNewLayoutAndServeStartsOnIt) {
  const unsigned rounds = setting("ORVANE_KILL_ROUNDS", 20);
  const unsigned seed = setting("ORVANE_KILL_SEED", std::random_device{}());
  std::cout << "ORVANE_KILL_SEED=" << seed << std::endl;
  RecordProperty("seed", std::to_string(seed));
  SCOPED_TRACE("ORVANE_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  // Half the rounds are killed within 3 ms of the request, where the save (written, flushed,
  // renamed) falls; the others later, up to well after the answer.
  std::bernoulli_distribution early(0.5);
  std::uniform_int_distribution<int> soon(0, 3000), later(3000, 300000);  // microseconds

  TempStore store;
  fillServeStore(store);
  const fs::path file = store.root().parent_path() / "config" / "layout.json";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << kLayouts[0];
  std::size_t kept = 0, replaced = 0, answered = 0;
  for (unsigned round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const live::Layout old = live::parseLayout(fileText(file).value_or(""));
    const std::string sent = kLayouts[(round + 1) % kLayouts.size()];
    ServeRun run(store, {"--layout", file.string()});
    ASSERT_EQ(live::parseLayout(httpRequest(run.port(), "GET", "/api/layout").body), old);

    RawConnection change(run.port());
    change.send("PUT /api/layout HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(run.port()) +
                "\r\nX-Orvane-Token: " + run.token() +
                "\r\nContent-Length: " + std::to_string(sent.size()) + "\r\n\r\n" + sent);
    std::this_thread::sleep_for(
        std::chrono::microseconds(early(random) ? soon(random) : later(random)));
    ASSERT_EQ(run.process().end(SIGKILL), 128 + SIGKILL);

    const std::string text = fileText(file).value_or("");
    live::Layout now;
    ASSERT_NO_THROW(now = live::parseLayout(text)) << "a part of a layout: " << text;
    const bool isNew = now == live::parseLayout(sent);
    EXPECT_TRUE(isNew || now == old) << text;
    if (change.readUntil("\r\n\r\n", std::chrono::seconds(1)).starts_with("HTTP/1.1 200 ")) {
      ++answered;
      EXPECT_TRUE(isNew) << "a change answered is not on disk";
    }
    ++(isNew ? replaced : kept);
  }
  // And it starts on what the last round left.
  ServeRun last(store, {"--layout", file.string()});
  EXPECT_EQ(live::parseLayout(httpRequest(last.port(), "GET", "/api/layout").body),
            live::parseLayout(fileText(file).value_or("")));
  RecordProperty("kept_the_old_layout", static_cast<int>(kept));
  RecordProperty("held_the_new_layout", static_cast<int>(replaced));
  RecordProperty("answered_before_the_kill", static_cast<int>(answered));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(file.parent_path())) {
    names.push_back(e.path().filename());
  }
  EXPECT_EQ(names, std::vector<std::string>{"layout.json"}) << "left by saves cut short";
}

}  // namespace
}  // namespace orvane::testing
