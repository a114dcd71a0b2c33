#pragma once
// The texts of a side story, keyed by its scene number in two digits: the title "6310nn", the
// description "6320nn" and the number label (a format of bundle text 623102).

#include <string>

namespace Vantor::SideStoryTexts {

static constexpr int kTEXT_NUMBER = 623102;

[[nodiscard]] std::string TwoDigits(int sceneNumber);
[[nodiscard]] int TitleCode(int sceneNumber);
[[nodiscard]] int DescriptionCode(int sceneNumber);
[[nodiscard]] std::string Title(int sceneNumber);
[[nodiscard]] std::string Description(int sceneNumber);
[[nodiscard]] std::string Number(int sceneNumber);

}  // namespace Vantor::SideStoryTexts
