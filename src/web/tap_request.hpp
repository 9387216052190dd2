#pragma once
// The body of `POST /api/tap`: {"id": ID, "x": X, "y": Y}, the point in points from the widget's
// top-left corner. Read with the records' strict rules: all three present, of their types; other
// keys are ignored. And its answer: {"url": URL or null, "opened": BOOL}, with "reason" when the
// opener failed.
#include <optional>
#include <string>
#include <string_view>

#include "live/live_host.hpp"
#include "records/fields.hpp"

namespace orvane::web {

struct TapRequest {
  std::string id;
  double x = 0;
  double y = 0;
};

// None when the text is not one JSON object of that shape.
std::optional<TapRequest> parseTapRequest(std::string_view body);

std::string tapResultJson(const live::TapResult& result);

}  // namespace orvane::web

namespace orvane::records {
template <>
struct RecordFields<web::TapRequest> {
  static constexpr auto fields =
      std::make_tuple(field("id", &web::TapRequest::id), field("x", &web::TapRequest::x),
                      field("y", &web::TapRequest::y));
};
}  // namespace orvane::records
