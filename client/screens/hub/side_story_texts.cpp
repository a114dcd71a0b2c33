/*
 * Builds the text codes of a side story from its scene number and looks the texts up, giving an
 * empty string when no text manager exists or the code is 0.
 */
#include "client/screens/hub/side_story_texts.h"

#include <charconv>

#include "client/core/text_format.h"
#include "client/core/text_manager.h"

namespace Vantor::SideStoryTexts {
namespace {

// The prefix and the two-digit number read as one decimal; 0 when that is no number.
int Compose(std::string_view prefix, int sceneNumber) {
  // Scene 7 with prefix "6310" becomes "631007" and so the code 631007.
  const std::string digits = std::string(prefix) + TwoDigits(sceneNumber);
  int code = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // The whole string has to be used up: scene -1 gives "6310-1", where parsing stops at the dash,
  // so the result is 0 and not 6310.
  return error == std::errc{} && end == digits.data() + digits.size() ? code : 0;
}

std::string Bundle(int code) {
  const TextManager* texts = TextManager::Existing();
  return texts != nullptr && code != 0 ? texts->GetBundleText(code) : std::string();
}

}  // namespace

std::string TwoDigits(int sceneNumber) {
  if (sceneNumber >= 0 && sceneNumber < 10) return "0" + std::to_string(sceneNumber);
  return std::to_string(sceneNumber);
}

int TitleCode(int sceneNumber) { return Compose("6310", sceneNumber); }
int DescriptionCode(int sceneNumber) { return Compose("6320", sceneNumber); }
std::string Title(int sceneNumber) { return Bundle(TitleCode(sceneNumber)); }
std::string Description(int sceneNumber) { return Bundle(DescriptionCode(sceneNumber)); }

std::string Number(int sceneNumber) { return FormatText(Bundle(kTEXT_NUMBER), {TwoDigits(sceneNumber)}); }

}  // namespace Vantor::SideStoryTexts
