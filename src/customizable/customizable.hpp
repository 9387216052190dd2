#pragma once
// The public face of customizable/: the Shapewright design and snapshot records, the provider
// and its entry, and the view with its section renderers.
#include "customizable/color_scheme.hpp"
#include "customizable/load_config_and_snapshot.hpp"
#include "customizable/section_renderers.hpp"
#include "customizable/widget_config.hpp"
#include "customizable/widget_entry.hpp"
#include "customizable/widget_provider.hpp"
#include "customizable/widget_snapshot.hpp"
#include "customizable/widget_view.hpp"
