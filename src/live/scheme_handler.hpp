#pragma once
// Whether the desktop has an application for orvane:// links: `xdg-mime query default
// x-scheme-handler/orvane`, asked without waiting for it on the loop. xdg-mime knows where each
// desktop keeps its choices (mimeapps.list in its several folders, the desktop files' caches), so
// the host asks it rather than reading them itself. Nothing is said when xdg-mime cannot be run
// or takes too long: then the host cannot tell.
#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>

namespace orvane::live {

class SchemeHandlerQuery {
 public:
  explicit SchemeHandlerQuery(boost::asio::io_context& loop);
  ~SchemeHandlerQuery();
  SchemeHandlerQuery(const SchemeHandlerQuery&) = delete;
  SchemeHandlerQuery& operator=(const SchemeHandlerQuery&) = delete;

  // `done` is called on the loop with whether an application is registered, unless the answer
  // cannot be had.
  void start(std::function<void(bool registered)> done);
  void stop();

 private:
  struct Run;
  std::shared_ptr<Run> run_;
  boost::asio::io_context& loop_;
};

}  // namespace orvane::live
