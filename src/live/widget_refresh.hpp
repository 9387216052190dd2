#pragma once
// One timeline request of a placed widget, as the host makes it: the provider's timeline and the
// view of its first entry, with the clock fixed at the moment of the request, so that they are
// what `timeline` and `view --entry timeline` give with `--now` at that moment. Runs on the
// workers, one request at a time: the store the host holds is read through by every request.
#include <memory>
#include <string>
#include <vector>

#include "live/entry_text.hpp"
#include "live/layout.hpp"
#include "records/date.hpp"
#include "store/app_group.hpp"
#include "store/held_store.hpp"
#include "views/node.hpp"

namespace orvane::live {

// What a picture is drawn from: the tree as `view` prints it and the pixels of its images (a
// thumbnail's pixels may change under the same tree). Two equal looks give the same picture.
struct WidgetLook {
  std::string viewJson;
  std::vector<std::shared_ptr<const views::DecodedImage>> images;  // in tree order
  friend bool operator==(const WidgetLook& a, const WidgetLook& b);
};

struct RefreshedWidget {
  records::Date refreshedAt;
  records::Date reloadAt;
  EntryText entryJson;
  WidgetLook look;
  std::shared_ptr<const views::Node> tree;
};

// The moment a request is made at: the clock's time to the millisecond, the precision the
// host's times are written with, so that `--now` with the written time names this very moment.
records::Date requestMoment(records::Date clockTime);

// `held`: the store as the host holds it, told every change so far (none: read afresh).
RefreshedWidget refreshWidget(const Placement& placement, records::Date at,
                              const store::AppGroup& group, store::HeldStore* held);

// The widget's placeholder entry and its view, at `at`, for a placement whose timeline cannot be
// had yet: `reloadAt` is `retryAt`, when its timeline is asked again.
RefreshedWidget placeholderWidget(const Placement& placement, records::Date at,
                                  records::Date retryAt, const store::AppGroup& group,
                                  store::HeldStore* held);

// The view of the widget's snapshot asked with the preview context, at `at`.
views::Node previewTree(const Placement& placement, records::Date at, const store::AppGroup& group,
                        store::HeldStore* held);

}  // namespace orvane::live
