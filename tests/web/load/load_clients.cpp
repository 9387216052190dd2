/*
 * Puts load on the server with two kinds of asynchronous client and checks what comes back. A
 * StreamReader connects, asks for the event stream and then loops between reading a chunk and
 * taking the whole blocks out of it. A Poller goes round from ask() to answered() to a check and
 * back to ask() on one connection. Each handler starts the next step and holds a shared pointer to
 * its client, so a client must be owned by a shared_ptr before start() and lives while an
 * operation is pending. Both kinds report into one Findings, which the caller must keep alive.
 */
#include "load/load_clients.hpp"

#include <simdjson.h>

#include <boost/asio/connect.hpp>
#include <charconv>

#include "concurrency/generation_checks.hpp"
#include "http_client.hpp"

namespace orvane::testing::load {
namespace {

constexpr std::size_t kProblemsKeptOfAKind = 5;
constexpr auto kAnswerTimeout = std::chrono::seconds(30);

tcp::endpoint serverAt(std::uint16_t port) {
  return {asio::ip::address_v4::loopback(), port};
}

// Version 11 means HTTP/1.1, where a connection stays open by default; the Poller relies on that
// for its next request.
http::request<http::empty_body> getRequest(const std::string& target, std::uint16_t port) {
  http::request<http::empty_body> request{http::verb::get, target, 11};
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  return request;
}

// The version an entity tag `"N"` names, or none.
std::optional<std::uint64_t> taggedVersion(std::string_view tag) {
  // Three characters are the two quotes and at least one digit: `"12"` gives 12, while `""` and
  // `W/"12"` give none.
  if (tag.size() < 3 || tag.front() != '"' || tag.back() != '"') return std::nullopt;
  std::uint64_t version = 0;
  const auto digits = tag.substr(1, tag.size() - 2);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
  // from_chars stops at the first character that is no digit, so `"12a"` is turned down by the end
  // check and a number too big for 64 bits by the error code.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return version;
}

}  // namespace

void Findings::problem(const std::string& kind, const std::string& detail) {
  if (++problemCounts[kind] <= kProblemsKeptOfAKind) problems.push_back(kind + ": " + detail);
}

// --- the event streams ---------------------------------------------------------------------------

StreamReader::StreamReader(asio::io_context& io, std::uint16_t port, Findings& findings)
    : socket_(io), port_(port), findings_(findings), request_(getRequest("/events", port)) {
  // An event stream has no end to wait for.
  parser_.body_limit(std::numeric_limits<std::uint64_t>::max());
}

void StreamReader::start() {
  socket_.async_connect(serverAt(port_), [self = shared_from_this()](beast::error_code ec) {
    if (ec) return self->ended("cannot connect: " + ec.message());
    http::async_write(self->socket_, self->request_, [self](beast::error_code e, std::size_t) {
      if (e) return self->ended("cannot ask: " + e.message());
      http::async_read_header(
          self->socket_, self->buffer_, self->parser_, [self](beast::error_code er, std::size_t) {
            if (er) return self->ended("no head: " + er.message());
            const auto& head = self->parser_.get();
            if (head.result_int() != 200 ||
                head[http::field::content_type] != "text/event-stream") {
              self->findings_.problem("stream refused",
                                      "status " + std::to_string(head.result_int()));
            }
            // Says that a head has come, whatever its status; a caller waiting for connected() or
            // closed() can go on.
            self->connected_ = true;
            self->readMore();
          });
    });
  });
}

void StreamReader::readMore() {
  // The parser moves this pointer and size on as it fills the chunk, so both are set afresh before
  // each read.
  parser_.get().body().data = chunk_;
  parser_.get().body().size = sizeof chunk_;
  http::async_read_some(
      socket_, buffer_, parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        // The size now tells the room left over: 3996 left of 4096 means 100 bytes came. They are
        // taken before the error is looked at, so events that arrive with the end of the stream
        // still count.
        const std::size_t got = sizeof self->chunk_ - self->parser_.get().body().size;
        self->text_.append(self->chunk_, got);
        // A read can bring several blocks or a part of one. With "a\n\nb\n\nc" the blocks a and b
        // are taken, and c stays in text_ until its empty line comes.
        for (auto at = self->text_.find("\n\n"); at != std::string::npos;
             at = self->text_.find("\n\n")) {
          self->take(self->text_.substr(0, at));
          self->text_.erase(0, at + 2);
        }
        // need_buffer only says that the chunk is full, so reading goes on.
        if (ec == http::error::need_buffer) ec = {};
        if (ec) return self->ended(ec.message());
        if (self->parser_.is_done()) return self->ended("the stream ended");
        self->readMore();
      });
}

void StreamReader::take(const std::string& block) {
  const auto event = parseEventBlock(block);
  if (!event) return;  // a comment
  if (event->name != "widget") {
    findings_.problem("unexpected event", event->name + " " + event->data);
    return;
  }
  simdjson::dom::parser parser;
  std::string_view id;
  std::uint64_t version = 0;
  simdjson::dom::element data;
  // Each get() gives an error code that is zero on success, so past this line the id and the
  // version are both set.
  if (parser.parse(event->data).get(data) || data["id"].get(id) || data["version"].get(version)) {
    findings_.problem("malformed event", event->data);
    return;
  }
  ++findings_.events;
  const std::string key(id);
  // An equal version is a problem too, as each event must bring a newer one; the first event of a
  // placement has nothing to be held against.
  if (const auto last = versions_.find(key); last != versions_.end() && last->second >= version) {
    findings_.problem("stream versions not increasing", key + ": " + std::to_string(last->second) +
                                                            " then " + std::to_string(version));
  }
  // Kept even after a step back, so versions 5, 3, 4 give one problem, not two. The load run
  // compares this map with the final `/api/widgets`.
  versions_[key] = version;
}

void StreamReader::close() {
  // Set before the socket closes, because the pending read then fails and calls ended(), which
  // must not report it. closed() turns true only in that handler, so the loop has to run on after
  // this call.
  closing_ = true;
  beast::error_code ignored;
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

void StreamReader::ended(const std::string& why) {
  closed_ = true;
  if (!closing_) findings_.problem("stream ended", why);
}

// --- the pollers -------------------------------------------------------------------------------

Poller::Poller(asio::io_context& io, std::uint16_t port, Findings& findings, std::size_t first)
    : stream_(io), port_(port), findings_(findings), next_(first) {}

void Poller::start() {
  stream_.expires_after(kAnswerTimeout);
  stream_.async_connect(serverAt(port_), [self = shared_from_this()](beast::error_code ec) {
    if (ec) {
      self->findings_.problem("cannot connect", ec.message());
      return self->close();
    }
    // The widgets come first because their answer fills ids_, which the picture requests choose
    // from.
    self->ask(Asked::widgets);
  });
}

void Poller::ask(Asked what) {
  std::string target = "/api/widgets";
  if (what != Asked::widgets) {
    // ids_ must not be empty here, which answered() sees to. The remainder keeps the index in
    // range as next_ grows or the list shrinks: with 3 ids, a next_ of 7 picks ids_[1].
    pictureId_ = ids_[next_ % ids_.size()];
    target = "/widgets/" + pictureId_ + (what == Asked::png ? ".png" : ".svg");
  }
  request_ = getRequest(target, port_);
  // One limit covers both the write and the read of the answer.
  stream_.expires_after(kAnswerTimeout);
  http::async_write(
      stream_, request_, [self = shared_from_this(), what](beast::error_code ec, std::size_t) {
        if (ec) {
          self->findings_.problem("cannot ask",
                                  std::string(self->request_.target()) + ": " + ec.message());
          return self->close();
        }
        // A parser serves a single message, so each answer gets a new one; buffer_ stays, since it
        // belongs to the connection.
        self->parser_ = std::make_unique<http::response_parser<http::string_body>>();
        // 64 shifted by 20 bits is 64 MiB, or 67108864 bytes; a longer body ends in a read error.
        self->parser_->body_limit(std::uint64_t{64} << 20);
        http::async_read(
            self->stream_, self->buffer_, *self->parser_,
            [self, what](beast::error_code e, std::size_t) { self->answered(what, e); });
      });
}

void Poller::answered(Asked what, beast::error_code ec) {
  const std::string target(request_.target());
  if (ec) {
    findings_.problem("no answer", target + ": " + ec.message());
    return close();
  }
  ++findings_.requests;
  const auto& response = parser_->get();
  if (response.result_int() != 200) {
    findings_.problem(
        "not 200", target + ": " + std::to_string(response.result_int()) + " " + response.body());
  } else if (what == Asked::widgets) {
    checkWidgets(response.body());
  } else {
    checkPicture(what);
  }
  if (!response.keep_alive()) {
    findings_.problem("connection not kept", target);
    return close();
  }
  // A stop takes effect here, after the answer has been checked. With no ids there is no picture
  // to ask for, so the poller closes as well.
  if (stopping_ || ids_.empty()) return close();
  switch (what) {
    case Asked::widgets:
      return ask(Asked::png);
    case Asked::png:
      return ask(Asked::svg);
    case Asked::svg:
      // Moves on only after the SVG, so both pictures of a round are of the same placement.
      ++next_;
      return ask(Asked::widgets);
  }
}

void Poller::checkWidgets(const std::string& body) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  simdjson::dom::array widgets;
  if (parser.parse(body).get(root) || root["widgets"].get(widgets)) {
    findings_.problem("malformed widgets", body.substr(0, 200));
    return;
  }
  // Cleared only once the answer has parsed; after a malformed one the poller goes on with the ids
  // it had.
  ids_.clear();
  for (simdjson::dom::element widget : widgets) {
    std::string_view id, kind;
    std::uint64_t version = 0;
    simdjson::dom::element entry;
    if (widget["id"].get(id) || widget["kind"].get(kind) || widget["version"].get(version) ||
        widget["entry"].get(entry)) {
      findings_.problem("malformed widget", simdjson::minify(widget));
      continue;
    }
    const std::string key(id);
    ids_.push_back(key);
    seen(key, version, "/api/widgets");
    std::string text = simdjson::minify(entry);
    // The pollers share this map, so a text one of them has checked is skipped by the others until
    // the entry changes.
    std::string& checked = findings_.checkedEntries[key];
    if (checked == text) continue;
    ++findings_.entriesChecked;
    if (const std::string wrong = inconsistency(kind, text); !wrong.empty()) {
      findings_.problem("entry not of whole records", key + ": " + wrong);
    }
    // Stored even when the entry was wrong, so the same bad text is not reported by every poller
    // that sees it.
    checked = std::move(text);
  }
}

void Poller::checkPicture(Asked what) {
  ++findings_.pictures;
  const auto& response = parser_->get();
  const bool png = what == Asked::png;
  const std::string target(request_.target());
  if (response[http::field::content_type] != (png ? "image/png" : "image/svg+xml")) {
    findings_.problem("picture of another type", target);
  }
  const auto version = taggedVersion(response[http::field::etag]);
  if (!version) {
    findings_.problem("picture without its version", target);
  } else {
    // Pictures and the widget list share one record of versions, so a picture older than the list
    // already seen counts as going back.
    seen(pictureId_, *version, "picture");
  }
  const std::string& body = response.body();
  // A PNG is judged by the eight signature bytes it starts with, an SVG by having both its opening
  // and its closing tag.
  const bool whole =
      png ? body.starts_with("\x89PNG\r\n\x1a\n")
          : body.find("<svg") != std::string::npos && body.find("</svg>") != std::string::npos;
  if (!whole) findings_.problem("picture not whole", target);
}

void Poller::seen(const std::string& id, std::uint64_t version, const char* where) {
  // A new id starts at 0, so its first version passes. The same version again is fine here, since
  // polling may find nothing changed.
  std::uint64_t& last = versions_[id];
  if (version < last) {
    findings_.problem("version went back", id + " at " + where + ": " + std::to_string(last) +
                                               " then " + std::to_string(version));
  }
  // Keeps the highest version, unlike the StreamReader: 5, 3, 4 gives two problems, as both 3 and
  // 4 are below 5.
  last = std::max(last, version);
}

void Poller::close() {
  // Set at once, since close() is called only from handlers, when no operation of this poller is
  // pending.
  closed_ = true;
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
  stream_.close();
}

}  // namespace orvane::testing::load
