// A compiled message catalogue, and the same bytes read as a plural rule. A catalogue that reads
// gives every message either its original or one of its own forms, whatever the count; a rule
// that reads always names a form below its number of forms.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/property_check.hpp"
#include "views/localization.hpp"

namespace {

constexpr uint64_t kCounts[] = {0, 1, 2, 3, 5, 11, 21, 101, 1000000, UINT64_MAX};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (const auto catalogue = views::readMessageCatalogue(bytes)) {
    views::Translations translations;
    if (!translations.addMessageCatalogue(bytes)) fuzzing::fail("read once, refused once", "");
    const auto rule = views::PluralForms::fromHeader(catalogue->header);
    for (const auto& [key, forms] : catalogue->messages) {
      if (forms.empty()) fuzzing::fail("a message without a translation", key);
      if (translations.format(key) != forms.front()) fuzzing::fail("not the first form", key);
      for (const uint64_t n : kCounts) {
        const std::string_view shown = translations.format(key, static_cast<int64_t>(n));
        bool own = false;
        for (const std::string& form : forms) own = own || shown == form;
        if (!own) fuzzing::fail("a form the message does not have", key);
        if (rule.formFor(n) >= rule.forms() && rule.formFor(n) != 0) {
          fuzzing::fail("a form past the rule's forms", catalogue->header);
        }
      }
    }
  }

  if (const auto rule = views::PluralForms::parse(bytes, 6)) {
    for (const uint64_t n : kCounts) {
      if (rule->formFor(n) >= 6) fuzzing::fail("a form past the rule's forms", std::string(bytes));
    }
  }
  return 0;
}
