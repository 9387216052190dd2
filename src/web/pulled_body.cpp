#include "web/pulled_body.hpp"

#include "web/responses.hpp"

namespace orvane::web {

PulledResponse pulledAnswer(const Request& request, http::status status,
                            std::string_view contentType,
                            std::shared_ptr<PulledBody::Source> source) {
  PulledResponse response{status, request.version()};
  addCommonHeaders(response.base());
  response.set(http::field::content_type, contentType);
  response.set(http::field::cache_control, "no-store");
  response.body() = std::move(source);
  // Its length is known only at its end: chunked where HTTP/1.1 allows it, else the close ends it.
  if (request.version() >= 11) {
    response.keep_alive(request.keep_alive());
    response.chunked(true);
  } else {
    response.keep_alive(false);
  }
  return response;
}

}  // namespace orvane::web
