#pragma once
// A laid-out widget as the bytes of a PNG, SVG or PDF file. Vector formats are sized in points;
// a PNG has `scale` pixels per point.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "render/layout.hpp"

namespace orvane::render {

enum class ImageFormat { png, svg, pdf };

std::optional<ImageFormat> imageFormatNamed(std::string_view name);
std::string_view imageFormatName(ImageFormat format);

// The pixel size of a PNG of the widget at `scale`.
int pixelLength(double points, double scale);

// Throws std::runtime_error when cairo cannot make or finish the surface (out of memory).
std::string encodeWidget(const WidgetLayout& layout, ImageFormat format, double scale = 2);

}  // namespace orvane::render
