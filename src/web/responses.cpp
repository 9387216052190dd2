#include "web/responses.hpp"

#include "records/json_writer.hpp"

namespace orvane::web {

void addCommonHeaders(http::response_header<>& head) {
  head.set(http::field::server, "orvane-widgets");
  // The page is the host's own: it is never framed by another (a framed page could be clicked
  // through), and nothing it loads comes from anywhere else.
  head.set("Content-Security-Policy",
           "default-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'");
  head.set(http::field::x_frame_options, "DENY");
  head.set("X-Content-Type-Options", "nosniff");
  head.set("Referrer-Policy", "no-referrer");
  // No page of another origin may load what the host serves, not even as an image or a script
  // it cannot read: the pictures and the errors are the user's alone.
  head.set("Cross-Origin-Resource-Policy", "same-origin");
}

Response answer(unsigned version, bool keepAlive, http::status status, std::string_view contentType,
                std::string body) {
  Response response{status, version};
  addCommonHeaders(response.base());
  response.set(http::field::content_type, contentType);
  response.set(http::field::cache_control, "no-store");
  // How this is written depends on the version set above: 1.1 needs a header only to close, 1.0
  // only to stay open.
  response.keep_alive(keepAlive);
  response.body() = std::move(body);
  // Derives Content-Length from the body, so it comes after the move: a body of 20 bytes announces
  // 20, while an earlier call would announce 0.
  response.prepare_payload();
  return response;
}

Response answer(const Request& request, http::status status, std::string_view contentType,
                std::string body) {
  return answer(request.version(), request.keep_alive(), status, contentType, std::move(body));
}

Response jsonAnswer(const Request& request, std::string body) {
  return answer(request, http::status::ok, kJson, std::move(body));
}

Response errorAnswer(unsigned version, bool keepAlive, http::status status, std::string_view text) {
  records::JsonWriter w;
  w.beginObject().key("error").string(text).endObject();
  return answer(version, keepAlive, status, kJson, w.take());
}

Response errorAnswer(const Request& request, http::status status, std::string_view text) {
  return errorAnswer(request.version(), request.keep_alive(), status, text);
}

}  // namespace orvane::web
