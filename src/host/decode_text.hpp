#pragma once
// Why a record did not decode, as one line in the person's language; the English line of
// records::describe is the one reports for programs give.
#include <string>

#include "records/decode_error.hpp"

namespace orvane::host {

std::string decodeText(const records::DecodeError& error);

}  // namespace orvane::host
