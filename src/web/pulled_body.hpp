#pragma once
// An answer whose body is made while it is sent, a part at a time, so that a large document is
// never held whole: each part is asked for once the one before has gone to the socket. Sent
// chunked to HTTP/1.1, and to HTTP/1.0 until the connection closes.
#include <boost/optional.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "web/http.hpp"

namespace orvane::web {

struct PulledBody {
  // What makes the parts.
  class Source {
   public:
    virtual ~Source() = default;
    // Appends the next part to `out`; false once the last one has been appended.
    virtual bool next(std::string& out) = 0;
  };
  using value_type = std::shared_ptr<Source>;

  class writer {
   public:
    using const_buffers_type = asio::const_buffer;

    template <bool isRequest, class Fields>
    writer(const http::header<isRequest, Fields>&, const value_type& source) : source_(source) {}

    void init(beast::error_code& ec) { ec = {}; }

    boost::optional<std::pair<const_buffers_type, bool>> get(beast::error_code& ec) {
      ec = {};
      part_.clear();
      while (part_.empty() && more_ && source_) more_ = source_->next(part_);
      if (part_.empty()) return boost::none;
      return std::make_pair(asio::const_buffer(part_.data(), part_.size()), more_);
    }

   private:
    std::shared_ptr<Source> source_;
    std::string part_;  // the part being sent
    bool more_ = true;
  };
};

using PulledResponse = http::response<PulledBody>;

// A `status` answer to `request` with the common headers and `contentType`, its body made by
// `source` as it is sent.
PulledResponse pulledAnswer(const Request& request, http::status status,
                            std::string_view contentType,
                            std::shared_ptr<PulledBody::Source> source);

}  // namespace orvane::web
