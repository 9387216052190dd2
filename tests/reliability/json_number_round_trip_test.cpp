// Numbers the writer puts into entries and records come back from the reader as the same number,
// also where their shortest form would be an integer beyond the 64-bit range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "customizable/widget_config.hpp"
#include "customizable/widget_entry.hpp"
#include "records/parse.hpp"

namespace orvane::records {
namespace {

// Formats doubles with JsonWriter, reads the text back with decodeJSON and compares the values.
// The first two tests get their text from written(); the last goes through a whole widget design,
// with the same CodingOptions for decoding and encoding.
std::string written(double v) {
  JsonWriter w;
  w.number(v);
  return w.take();
}

TEST(JsonNumberRoundTrip, EveryFiniteNumberReadsBackAsItself) {
  // 0x1p63 is 9223372036854775808, one more than the largest signed 64-bit integer, while -0x1p63
  // is exactly the smallest. 5e-324 is the smallest positive double.
  const double cases[] = {0.5,
                          42,
                          -7.25,
                          1e16,
                          0x1p63,
                          -0x1p63,
                          18446744073709551615.0,  // 2^64 once a double
                          -9223372036854777856.0,  // the double below -2^63
                          12345678901234567890123.0,
                          1e300,
                          -1.7976931348623157e308,
                          5e-324};
  for (double v : cases) {
    const std::string text = written(v);
    SCOPED_TRACE(text);
    const auto back = decodeJSON<double>(text);
    // The check must stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, v);
  }
}

TEST(JsonNumberRoundTrip, OrdinaryNumbersKeepTheirShortestForm) {
  EXPECT_EQ(written(42), "42");
  EXPECT_EQ(written(0.5), "0.5");
  EXPECT_EQ(written(900), "900");
  EXPECT_EQ(written(1e16), "1e+16");
  // The sign of a negative zero is dropped, and 0 still compares equal to it.
  EXPECT_EQ(written(-0.0), "0");
}

TEST(JsonNumberRoundTrip, ADesignWithAHugeCadenceEncodesToADesignThatDecodes) {
  const std::string design =
      R"({"id":"x","name":"n","family":"f","sections":[],"colorScheme":{"background":"1C1C1E",)"
      R"("primary":"FFFFFF","secondary":"8E8E93","accent":"0A84FF","style":"solid"},)"
      R"("refreshCadence":18446744073709551615})";
  const CodingOptions options{customizable::kWidgetFileDates};
  const auto decoded = decodeJSON<customizable::CustomizableWidgetConfig>(design, options);
  ASSERT_TRUE(decoded.has_value());
  const auto again =
      decodeJSON<customizable::CustomizableWidgetConfig>(encodeJSON(*decoded, options), options);
  ASSERT_TRUE(again.has_value());
  // The two decoded designs are compared, not the texts, so any rounding in the first decoding
  // does not count as a difference.
  EXPECT_EQ(*again, *decoded);
}

}  // namespace
}  // namespace orvane::records
