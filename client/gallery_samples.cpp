/*
 * Registers sample content for the screen gallery, so that prefabs can be shown filled in without
 * game data. Each sample pairs a prefab path with a function that receives the prefab's root
 * object and fills it. Most go through the small helpers Node, Text and Active, which look up
 * children by path; the script slot also runs its own component. AddGallerySamples is the one
 * entry point and calls the groups in turn.
 */
#include "client/gallery_samples.h"

#include <string>

#include "client/screen_gallery.h"
#include "client/screens/hub/ui_episode_script_slot.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/label.h"

namespace veridane {
namespace {

// Paths are relative to the root passed in, with a slash between levels, as in
// "Window/Buy/Price/QTY". A missing child gives null, which Text and Active take as nothing to do,
// so a renamed node leaves its sample unfilled without an error.
engine::SceneObject* Node(engine::SceneObject& root, const char* path) {
  engine::Transform* t = root.transform().Find(path);
  return t != nullptr ? &t->gameObject() : nullptr;
}

void Text(engine::SceneObject& root, const char* path, const std::string& text) {
  if (engine::SceneObject* n = Node(root, path)) {
    if (auto* label = n->GetComponent<engine::UILabel>()) label->SetText(text);
  }
}

void Active(engine::SceneObject& root, const char* path, bool active) {
  if (engine::SceneObject* n = Node(root, path)) n->SetActive(active);
}

void AddSideStorySamples() {
  ScreenGallery::AddSample("Prefabs/UI/SideStory/UISideStorySlot", [](engine::SceneObject& s) {
    Text(s, "No", "No.03");
    Text(s, "Name", "Nets and Knots");
    // Lock and Unlock are separate nodes, so both are set to show the open state whatever the
    // prefab's defaults are.
    Active(s, "Lock", false);
    Active(s, "Unlock", true);
  });
  ScreenGallery::AddSample("Prefabs/UI/SideStory/UISideStoryPopup", [](engine::SceneObject& s) {
    Text(s, "Window/No", "No.03");
    Text(s, "Window/Title", "Nets and Knots");
    Text(s, "Window/Desc", "The boatman teaches you to tie knots while the tide goes out.");
    Text(s, "Window/Buy/Price/QTY", "3");
  });
}

void AddEndingSamples() {
  ScreenGallery::AddSample("Prefabs/UI/Credit/UICredit", [](engine::SceneObject& s) {
    Text(s, "Text", "VERIDANE\n\nA mystery on Gull Island\n\n\nSTORY\nThe Veridane writers' room\n\nCHARACTERS\n"
                    "Sehui - you\nMyeong-hwi\nLee Geon-uk\n");
    // Only y changes; x and z keep the prefab's values.
    if (engine::SceneObject* text = Node(s, "Text")) text->transform().localPosition.y = -200;
  });
  ScreenGallery::AddSample("Prefabs/UI/Credit/UIFirstCollectEnding", [](engine::SceneObject& s) {
    Text(s, "Card/Label", "New ending: Ebb\nEndings collected: 1");
  });
}

void AddTutorialSamples() {
  ScreenGallery::AddSample("Prefabs/UI/Common/UITutorialInput", [](engine::SceneObject& s) {
    Text(s, "Talk/Label", "Press the play button to continue the story.");
    if (engine::SceneObject* arrow = Node(s, "Arrow")) {
      arrow->transform().localPosition = {0, -230, 0};
      // A half turn about z, so the arrow points opposite to its direction in the prefab.
      arrow->transform().localEulerAngles = {0, 0, -180};
    }
  });
}

void AddEpisodeSamples() {
  ScreenGallery::AddSample("Prefabs/UI/Episode/UIEpisodeSlot", [](engine::SceneObject& s) {
    Text(s, "Title", "Heart Episode 2");
    Text(s, "Desc", "The old uniform");
    Text(s, "Buy/QTY", "50");
  });
  ScreenGallery::AddSample("Prefabs/UI/Episode/UIEpisodeScript", [](engine::SceneObject& s) {
    Text(s, "Header/Title", "Episode 1 Office hours");
    Active(s, "Finish", true);
  });
  ScreenGallery::AddSample("Prefabs/UI/Episode/UIEpisodeScriptSlot", [](engine::SceneObject& s) {
    auto* bubble = s.GetComponent<Vantor::UIEpisodeScriptSlot>();
    if (bubble == nullptr) return;
    Vantor::VN_CHARACTER_DATA speaker;
    speaker.CHAR_CODE = 3;
    Vantor::VN_TALKBOX_DATA talk;
    talk.SCRIPT = "Are you awake? There's a client downstairs who says her goldfish was murdered.";
    // The real component lays out the bubble from hand-made records; only the speaker's code and
    // the script are filled in.
    bubble->UpdateUI(speaker, talk, {});
    bubble->FinishDirection();  // the whole line, as once it has been typed
    // Set last, so the sample name replaces whatever UpdateUI put there.
    Text(s, "Name", "Myeong-hwi");
  });
}

// The badge as the lobby shows it once its delay has run out.
void AddRewardAdSamples() {
  ScreenGallery::AddSample("Prefabs/UI/Ads/UIRandomRewardAd", [](engine::SceneObject& s) { Active(s, "Root", true); });
}

}  // namespace

void AddGallerySamples() {
  AddSideStorySamples();
  AddEndingSamples();
  AddTutorialSamples();
  AddEpisodeSamples();
  AddRewardAdSamples();
}

}  // namespace veridane
