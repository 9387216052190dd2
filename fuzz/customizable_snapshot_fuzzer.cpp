// One snapshot file of "WidgetSnapshots": decoding never crashes, and what decodes survives
// encoding and decoding again (dates and values are numbers).
#include "customizable/widget_entry.hpp"
#include "customizable/widget_snapshot.hpp"
#include "fuzz/record_round_trip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  fuzzing::checkRoundTrip<customizable::CustomizableWidgetSnapshot>(
      data, size, {customizable::kWidgetFileDates});
  return 0;
}
