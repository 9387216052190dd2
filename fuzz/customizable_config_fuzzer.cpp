// One design file of "WidgetConfigs": decoding never crashes, and what decodes survives encoding
// and decoding again (dates and the cadence are numbers).
#include "customizable/widget_config.hpp"
#include "customizable/widget_entry.hpp"
#include "fuzz/record_round_trip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  fuzzing::checkRoundTrip<customizable::CustomizableWidgetConfig>(data, size,
                                                                  {customizable::kWidgetFileDates});
  return 0;
}
