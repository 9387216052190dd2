/*
 * Builds the JSON text of a design and of a data snapshot by pasting the arguments in unescaped,
 * so callers pass ready JSON fragments and can also produce invalid documents.
 */
#pragma once
// Small design and snapshot documents for the customizable widget's tests.
#include <string>

namespace orvane::customizable::fixtures {

// Sections are array elements separated by commas; cadence is any JSON value, such as "null" or
// "1e308".
inline std::string designJSON(const std::string& id, const std::string& sections = "",
                              const std::string& cadence = "900") {
  return R"({"id":")" + id + R"(","name":"Test design","family":"systemMedium","sections":[)" +
         sections +
         R"(],"colorScheme":{"background":"#102030","primary":"FFFFFF","secondary":"8E8E93",)"
         R"("accent":"0A84FF","style":"solid"},"refreshCadence":)" +
         cadence + "}";
}

// Here sections are object members, keyed by the dataSourceId that a design's section names.
inline std::string snapshotJSON(const std::string& configId, const std::string& sections = "") {
  return R"({"configId":")" + configId + R"(","sections":{)" + sections +
         R"(},"lastRefreshed":1000})";
}

}  // namespace orvane::customizable::fixtures
