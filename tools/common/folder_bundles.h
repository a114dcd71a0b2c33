#pragma once
// FolderBundles: the build's built-in bundles as the game's assets, for tools and benchmarks that
// draw game screens without running client validation.

#include "client/content/builtin_bundles.h"

namespace vt_tools {

using FolderBundles = Vantor::BuiltinBundles;

}  // namespace vt_tools
