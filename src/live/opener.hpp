#pragma once
// Starting the program that opens deep links: `program URL`, two arguments, never through a
// shell, its output sent to standard error, and never waited for. The children it started are
// reaped on the loop when they end.
#include <sys/types.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <set>
#include <string>

namespace orvane::live {

class Opener {
 public:
  Opener(boost::asio::io_context& loop, std::string program);
  ~Opener();
  Opener(const Opener&) = delete;
  Opener& operator=(const Opener&) = delete;

  // Whether the program could be started.
  bool open(const std::string& url);
  void stop();

 private:
  void awaitChildren();
  void reap();

  std::string program_;
  boost::asio::signal_set childEnded_;
  std::set<pid_t> children_;
};

}  // namespace orvane::live
