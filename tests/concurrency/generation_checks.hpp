#pragma once
// What an entry read while the store was being replaced may hold: records that are each whole and
// of one generation (tests/concurrency/generation_store.hpp), a list from the preferences all of
// one generation, ordered and cut as the provider orders and cuts, or nothing at all (a file read
// half-written is skipped, preferences read half-written hold no keys).
#include <string>
#include <string_view>

#include "catalogue/orvane_widgets.hpp"

namespace orvane::testing {

// Empty when the entry is one that some mix of whole generations gives; else what is wrong.
std::string inconsistency(const catalogue::AnyEntry& entry);

// The same for a timeline of one such entry, and its reload date `now` plus the widget's interval.
std::string inconsistency(const catalogue::Timeline<catalogue::AnyEntry>& timeline,
                          records::Date now);

// The same for an entry of the widget `kind` as the host writes it (`timeline`, the live host's
// widgets); also wrong when the text is not an entry of that widget.
std::string inconsistency(std::string_view kind, const std::string& entryJson);

}  // namespace orvane::testing
