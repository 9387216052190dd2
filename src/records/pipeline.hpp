#pragma once
// One of the user's favourite pipelines; the preferences hold a JSON array of these.
#include <optional>
#include <string>

#include "records/fields.hpp"
#include "records/uuid.hpp"

namespace orvane::records {

struct PipelineMock {
  Uuid id;
  std::string name;
  std::optional<std::string> description;
  std::optional<bool> isFavorite;

  friend bool operator==(const PipelineMock&, const PipelineMock&) = default;
};

template <>
struct RecordFields<PipelineMock> {
  using R = PipelineMock;
  static constexpr auto fields =
      std::make_tuple(field("id", &R::id), field("name", &R::name),
                      field("description", &R::description), field("isFavorite", &R::isFavorite));
};

}  // namespace orvane::records
