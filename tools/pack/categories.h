#pragma once
// The bundle categories of the content: each has one bundle, named by the category in lower case.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pack {

inline constexpr std::array<std::string_view, 18> kBundleCategories = {
    "Ads",    "Atlas",  "BG",          "BGM",     "Costume", "CutScene", "Effect", "Evidence", "Illust",
    "ImageChoice", "MESSAGE", "Object", "Record", "Scripts", "Share",    "TITLE",  "Torso",    "Voice"};

std::string LowerCase(std::string_view text);
// The category whose bundle has this name ("cutscene" -> "CutScene"), or nothing.
std::optional<std::string_view> CategoryOfBundle(std::string_view bundle);

}  // namespace pack
