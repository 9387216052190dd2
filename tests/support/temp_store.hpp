#pragma once
// A throw-away app-group store in a fresh temporary directory, removed again at the end of the
// test. Never touches the user's home.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "store/app_group.hpp"

namespace orvane::testing {

// A value to put in a property list: data (bytes), or a string.
struct PlistString {
  std::string text;
};
using PlistValue = std::variant<std::string /* data */, PlistString>;

enum class PlistFormat { binary, xml };

// The bytes of a property list with a dictionary at the top.
std::string propertyList(const std::map<std::string, PlistValue>& values,
                         PlistFormat format = PlistFormat::binary);

class TempStore {
 public:
  explicit TempStore(std::string appGroupID = "group.test.orvane");
  ~TempStore();
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path container() const { return root_ / group_.id; }
  const store::AppGroup& group() const { return group_; }

  // Makes the container directory (a store without it has no container).
  TempStore& makeContainer();
  // Writes a file below the container (folders made as needed); returns its path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes);
  // Writes the group's preferences suite.
  TempStore& writeSuite(const std::map<std::string, PlistValue>& values,
                        PlistFormat format = PlistFormat::binary);
  // Writes the standard preferences file.
  TempStore& writeStandardDefaults(const std::map<std::string, PlistValue>& values);

 private:
  std::filesystem::path root_;
  store::AppGroup group_;
};

}  // namespace orvane::testing
