#include "host/decode_text.hpp"

#include "host/host_text.hpp"

namespace orvane::host {

std::string decodeText(const records::DecodeError& e) {
  using records::DecodeProblem;
  using records::inQuotes;
  std::string what;
  switch (e.problem) {
    case DecodeProblem::notJSON:
      what = e.line > 0 ? tr("not JSON at line %@, column %@",
                             {std::to_string(e.line), std::to_string(e.column)})
                        : tr("not JSON");
      // The parser's own words stay as it says them.
      if (!e.detail.empty()) what += " (" + e.detail + ")";
      return what;
    case DecodeProblem::missing:
      what = tr("missing");
      break;
    case DecodeProblem::null:
      what = tr("null");
      break;
    case DecodeProblem::wrongType:
      // TRANSLATORS: JSON type names, such as "boolean" and "string", as JSON spells them.
      what = tr("expected %@, found %@", {e.expected, e.found});
      if (!e.value.empty()) what += " " + (e.found == "string" ? inQuotes(e.value) : e.value);
      break;
    case DecodeProblem::notUUID:
      what = tr("%@ is not a UUID", {inQuotes(e.value)});
      break;
    case DecodeProblem::notDate:
      what = tr("%@ is not an RFC 3339 date-time", {inQuotes(e.value)});
      break;
    case DecodeProblem::notListed: {
      std::string allowed;
      for (std::size_t i = 0; i < e.allowed.size(); ++i) {
        allowed += (i > 0 ? ", " : "") + inQuotes(e.allowed[i]);
      }
      // TRANSLATORS: the value refused, then the values allowed.
      what = tr("%@ is not one of %@", {inQuotes(e.value), allowed});
      break;
    }
  }
  const std::string path = records::keyPath(e.path);
  return (path.empty() ? tr("the top level") : path) + ": " + what;
}

}  // namespace orvane::host
