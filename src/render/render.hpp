#pragma once
// The public face of render/: lay a widget's view tree out, draw it as PNG, SVG or PDF, and
// find where a tap on it leads.
#include "render/image_formats.hpp"
#include "render/layout.hpp"
#include "render/tap_regions.hpp"
#include "render/typesetter.hpp"
#include "render/widget_geometry.hpp"
