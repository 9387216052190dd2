#pragma once
// The public face of store/: the app group, its preferences suite and its container's files.
#include "store/app_group.hpp"
#include "store/defaults_data.hpp"
#include "store/files.hpp"
#include "store/path_component.hpp"
#include "store/preferences.hpp"
