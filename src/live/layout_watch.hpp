#pragma once
// The layout file's watch: inotify on the file's folder, told when an entry of that name is
// written, made, removed or renamed; while the folder does not exist (or the system refuses a
// watch), the file's stamp is looked at once a second instead. A burst of events is handed on
// once, a short moment after the last of it, so that an editor's save is read whole.
//
// Runs on the loop; `onChange` is called there.
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvane::live {

// The layout file's text as the host reads it (readLayoutFileText), none when there is no file;
// a file that cannot be read reads as an empty text, which is no layout.
std::optional<std::string> readLayoutText(const std::filesystem::path& file);

class LayoutWatch {
 public:
  LayoutWatch(boost::asio::io_context& loop, std::filesystem::path file,
              std::function<void()> onChange,
              std::chrono::milliseconds settle = std::chrono::milliseconds(100));
  ~LayoutWatch();
  LayoutWatch(const LayoutWatch&) = delete;
  LayoutWatch& operator=(const LayoutWatch&) = delete;

  void start();
  void stop();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace orvane::live
