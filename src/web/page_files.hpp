#pragma once
// The bytes of src/web/page/, compiled in (page_files.cpp is written by CMake).
#include <string_view>

namespace orvane::web::page_files {

extern const std::string_view kIndexHtml;
extern const std::string_view kPageCss;
extern const std::string_view kPageJs;

}  // namespace orvane::web::page_files
