#pragma once
// The host's own texts (help, usage errors, notes) in the person's language: written in English
// where they are used and looked up in the same catalogues as the widgets' texts.
#include "views/translated_text.hpp"

namespace orvane::host {

using views::tr;
using views::trCount;

}  // namespace orvane::host
