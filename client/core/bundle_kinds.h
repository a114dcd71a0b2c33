#pragma once
// Bundle categories. A bundle's name is its member's name in lower case ("CutScene" is the bundle
// cutscene), and assets inside it are named "<member>/<file path>" under the bundle folder prefix.

#include <string>
#include <string_view>

#include "client/core/enum_names.h"

namespace Vantor {

VT_ENUM(kBUNDLE, Ads, Atlas, BG, BGM, Costume, CutScene, Effect, Evidence, Illust, ImageChoice, Object,
        Record, Scripts, Share, Torso, Voice)

// The bundle's name: the member's (or a given category's) name in lower case.
std::string BundleName(kBUNDLE bundle);
std::string BundleName(std::string_view category);

}  // namespace Vantor
