// The widgets' own verdict on files written in the store's record formats, for the check that
// holds the published JSON Schemas to the decoder (schemas_agree.py).
//
//   record-verdict FORMAT FILE...   prints "valid" or "invalid", a tab and the file, per file
//   record-verdict --hostile DIR    writes what a hostile writer can leave, per format, into
//                                   DIR/FORMAT/
//
// A record file is read and decoded exactly as the widgets read their record folders (the whole
// file as readFileData gives it, then one record of the format). A list file holds the JSON text
// of a preferences value: it is stored as that data value in the suite of a throw-away store and
// read back through the preferences reader the widgets use, element by element.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "customizable/widget_config.hpp"
#include "customizable/widget_entry.hpp"
#include "customizable/widget_snapshot.hpp"
#include "records/agent_session.hpp"
#include "records/feed_item.hpp"
#include "records/news_digest_item.hpp"
#include "records/parse.hpp"
#include "records/pipeline.hpp"
#include "records/todo.hpp"
#include "reliability/hostile_files.hpp"
#include "store/files.hpp"
#include "support/temp_store.hpp"
#include "timelines/record_readers.hpp"

namespace orvane::testing {
namespace {

namespace fs = std::filesystem;

template <class T>
bool recordFileIsValid(const fs::path& file, const records::CodingOptions& options) {
  const auto bytes = store::readFileData(file);
  records::JsonReader reader;
  return bytes && reader.decode<T>(*bytes, options).has_value();
}

template <class T>
bool listFileIsValid(const fs::path& file) {
  const auto bytes = store::readFileData(file);
  if (!bytes) return false;
  TempStore store;
  store.makeContainer();
  store.writeSuite({{"list", *bytes}});
  return timelines::forEachDefaultsRecord<T>(store.group(), "list", [](T&&) {});
}

// One record of the format with `text` written raw into a text field and `extra` added to the
// record object ("" or ",\"key\":value...").
using RecordText = std::function<std::string(std::string_view text, std::string_view extra)>;

struct Format {
  std::string_view name;
  std::function<bool(const fs::path&)> isValid;
  RecordText record;
};

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

const std::vector<Format>& formats() {
  using namespace records;
  using namespace customizable;
  static const CodingOptions kDirectories = timelines::kRecordDirectoryDates;
  static const CodingOptions kWidgetFiles{kWidgetFileDates};
  static const std::vector<Format> all = {
      {"feed-item",
       [](const fs::path& f) { return recordFileIsValid<FeedItemMock>(f, kDirectories); },
       [](std::string_view text, std::string_view extra) {
         return joined({R"({"id":"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11","title":")", text,
                        R"(","isFavorite":false,"createdAt":"2026-02-28T12:00:00Z")", extra, "}"});
       }},
      {"news-digest",
       [](const fs::path& f) { return recordFileIsValid<NewsDigestItemMock>(f, kDirectories); },
       [](std::string_view text, std::string_view extra) {
         return joined({R"({"id":"5F1B3D7E-0A2C-4E4F-8D8B-3C5E7A9DBFCC","headline":")", text,
                        R"(","sourceCount":3,"createdAt":"2026-02-28T12:00:00Z")", extra, "}"});
       }},
      {"todo-project",
       [](const fs::path& f) { return recordFileIsValid<ToDoProjectMock>(f, kDirectories); },
       [](std::string_view text, std::string_view extra) {
         return joined({R"({"items":[{"id":"8C4E6A0B-3D5F-4B7C-9A1E-6F8B0D2AECFF","title":")", text,
                        R"(","priority":"Urgent","status":"Active"}])", extra, "}"});
       }},
      {"pipeline-list", [](const fs::path& f) { return listFileIsValid<PipelineMock>(f); },
       [](std::string_view text, std::string_view extra) {
         return joined({R"([{"id":"F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366","name":")", text, "\"",
                        extra, "}]"});
       }},
      {"agent-session-list", [](const fs::path& f) { return listFileIsValid<AgentSessionMock>(f); },
       [](std::string_view text, std::string_view extra) {
         return joined(
             {R"([{"id":"session-1","phase":"running","goal":")", text, "\"", extra, "}]"});
       }},
      {"widget-config",
       [](const fs::path& f) {
         return recordFileIsValid<CustomizableWidgetConfig>(f, kWidgetFiles);
       },
       [](std::string_view text, std::string_view extra) {
         return joined({R"({"id":"design","name":")", text,
                        R"(","family":"systemMedium","sections":[],"colorScheme":{"background":)"
                        R"("1C1C1E","primary":"FFFFFF","secondary":"8E8E93","accent":"0A84FF",)"
                        R"("style":"solid"},"refreshCadence":600)",
                        extra, "}"});
       }},
      {"widget-snapshot",
       [](const fs::path& f) {
         return recordFileIsValid<CustomizableWidgetSnapshot>(f, kWidgetFiles);
       },
       [](std::string_view text, std::string_view extra) {
         return joined(
             {R"({"configId":")", text, R"(","sections":{},"lastRefreshed":1000)", extra, "}"});
       }},
  };
  return all;
}

const Format* formatNamed(std::string_view name) {
  for (const Format& f : formats()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

int usage() {
  std::cerr << "usage: record-verdict FORMAT FILE... | record-verdict --hostile DIR\nformats:";
  for (const Format& f : formats()) std::cerr << " " << f.name;
  std::cerr << "\n";
  return 2;
}

}  // namespace
}  // namespace orvane::testing

int main(int argc, char** argv) {
  using namespace orvane::testing;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--hostile") {
    for (const Format& f : formats()) writeHostileEntries(fs::path(args[1]) / f.name, f.record);
    return 0;
  }
  if (args.size() < 2) return usage();
  const Format* format = formatNamed(args[0]);
  if (!format) return usage();
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::cout << (format->isValid(args[i]) ? "valid" : "invalid") << '\t' << args[i] << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
