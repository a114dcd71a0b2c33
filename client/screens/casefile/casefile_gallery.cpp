/*
 * Fills the case-file templates with fixed sample content so that the gallery can draw them
 * without live game data. AddCaseFileGallerySamples pairs template paths with filler functions and
 * hands the pairs to the caller, which decides when a filler runs. A filler gets the root of a
 * fresh screen, reaches its children by path through At, Label, Sprite and Shown, and adds list
 * rows through Slot. The fillers share no state, so they can run in any order.
 */
#include "client/screens/casefile/casefile_gallery.h"

#include <string>

#include "client/data/constants.h"
#include "client/screens/casefile/casefile_text.h"
#include "platform/scene/scene_object.h"
#include "platform/templates/templates.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace Vantor {
namespace {

// Null when the path matches no child, so callers must test the result before using it.
engine::SceneObject* At(engine::SceneObject& root, const std::string& path) {
  engine::Transform* t = root.transform().Find(path);
  return t != nullptr ? &t->gameObject() : nullptr;
}
// A missing child or a child without a label is passed over silently. A node renamed in the
// template therefore shows up as unchanged text in the picture, not as an error.
void Label(engine::SceneObject& root, const std::string& path, const std::string& text) {
  if (auto* o = At(root, path)) {
    if (auto* l = o->GetComponent<engine::UILabel>()) l->SetText(text);
  }
}
void Sprite(engine::SceneObject& root, const std::string& path, const std::string& name) {
  if (auto* o = At(root, path)) {
    if (auto* s = o->GetComponent<engine::UISprite>()) s->SetSpriteName(name);
  }
}
void Shown(engine::SceneObject& root, const std::string& path, bool on) {
  if (auto* o = At(root, path)) o->SetActive(on);
}
// A copy of a pooled template under `parent`, named as the screen names it.
engine::SceneObject* Slot(std::string_view path, engine::SceneObject& root, const std::string& parent,
                          const std::string& name) {
  // An unknown parent path becomes a null parent for Instantiate, and the result can be null too,
  // which is why the callers test it before filling the slot.
  engine::SceneObject* under = At(root, parent);
  engine::SceneObject* slot =
      engine::Templates::Instantiate(path, under != nullptr ? &under->transform() : nullptr);
  if (slot != nullptr) slot->SetName(name);
  return slot;
}

void Evidence(engine::SceneObject& s) {
  Label(s, "Board/Progress/Text", "Evidence: 2");
  const struct {
    float x, y;
    // Four cards stand 170 units apart in the first row at y 380; the fifth starts a second row
    // 220 units lower, at y 160.
    bool mark;
  } cards[] = {{-255, 380, false}, {-85, 380, true}, {85, 380, false}, {255, 380, true}, {-255, 160, true}};
  int i = 0;
  for (const auto& c : cards) {
    // The number goes up before the null test, so the names run Card1 to Card5 and a card that
    // fails to appear does not shift the names after it.
    engine::SceneObject* card =
        Slot(Constants::kPREFAB_UI_EVIDENCE_SLOT, s, "Board/Cards", "Card" + std::to_string(++i));
    if (card == nullptr) continue;
    card->transform().localPosition = {c.x, c.y, 0};
    Shown(*card, "New", c.mark);
  }
}

void Investigation(engine::SceneObject& s) {
  // The three arrays run in parallel with the loop below, whose bound is a fixed 5. A step added
  // or removed must change all three and the bound, or the loop reads past an array's end.
  const char* desc[] = {"Interview the hotel kitchen staff.", "Check the harbour master's tide log.",
                        "Search the old staff quarters.", "Trace the mainland lawyer's calls.",
                        "Read twenty years of guest books."};
  const char* reward[] = {"10 clovers", "15 clovers, 1 key", "2 keys", "20 clovers, 1 heart",
                          "30 clovers, 3 keys"};
  const char* icon[] = {"ITEM_2000", "ITEM_2000", "ITEM_1000", "ITEM_2000", "ITEM_1001"};
  for (int i = 0; i < 5; ++i) {
    const std::string step = "Steps/Step" + std::to_string(i + 1) + "/";
    Label(s, step + "No", "Report " + std::to_string(i + 1));
    Label(s, step + "Desc", desc[i]);
    Label(s, step + "Items/Reward", reward[i]);
    Sprite(s, step + "Items/Icon", icon[i]);
    // Steps 1 and 2 are complete, step 3 holds the cursor, and steps 4 and 5 have neither. This
    // has to agree with the "Reports 2/5" text below.
    Shown(s, step + "Complete", i < 2);
    Shown(s, step + "Cursor", i == 2);
  }
  Label(s, "Qty", "Reports 2/5");
  Label(s, "Button/Label", "41:17");
}

void Film(engine::SceneObject& s) {
  // Codes are padded to two digits for both the slot name and the sprite name: 1 gives slot "01"
  // and sprite "incident file_z_01_Disable".
  const int cast[] = {1, 3, 4, 5, 6, 7, 9, 13};
  for (const int code : cast) {
    engine::SceneObject* slot =
        Slot(Constants::kPREFAB_UI_CASE_FILE_FILM_SLOT, s, "Strip/Grid", CaseFileText::Digits(code, 2));
    if (slot == nullptr) continue;
    // Code 3 is the selected character. The same test picks the enabled sprite here and the
    // selector below, so the two must change together.
    Sprite(*slot, "Sprite",
           "incident file_z_" + CaseFileText::Digits(code, 2) + (code == 3 ? "_Enable" : "_Disable"));
    Shown(*slot, "Selector", code == 3);
  }
}

void Profile(engine::SceneObject& s) {
  Label(s, "Facts/Name", "Myeong-hwi");
  Label(s, "Facts/Age", "41");
  Label(s, "Facts/Sex", "Male");
  Label(s, "Facts/Job", "Head of the agency");
  Label(s, "Facts/Intimacy/Level", "Lv.3");
  // The gauge needs fillAmount, which none of the helpers sets, so the sprite is fetched by hand;
  // 0.5 draws it half full.
  if (auto* o = At(s, "Facts/Intimacy/Gauge")) {
    if (auto* g = o->GetComponent<engine::UISprite>()) g->fillAmount = 0.5F;
  }
  const struct {
    int who;
    const char* text;
  } comments[] = {{1, "My boss. He pretends not to care and then stays up all night on a case."},
                  {7, "A policeman's walk, even without the uniform."}};
  // The first row sits at y 100 and the second at 300. The offset moves on after a row was made,
  // so a row that fails leaves no gap.
  float y = 100;
  for (const auto& c : comments) {
    engine::SceneObject* row =
        Slot(Constants::kPREFAB_UI_CASE_FILE_PROFILE_COMMENT, s, "Comments", "Comment");
    if (row == nullptr) continue;
    row->transform().localPosition = {0, y, 0};
    y += 200;
    Sprite(*row, "Icon", "incident file_z_" + CaseFileText::Digits(c.who, 2) + "_Enable");
    Label(*row, "Comment", c.text);
  }
}

void Photo(engine::SceneObject& s) {
  Label(s, "Name", "Photo No.1");
  Label(s, "Comment", "The clock room, a quarter past midnight. The door was locked from the inside.");
}

void EndingCard(engine::SceneObject& card, int scene, const char* name, bool collected) {
  Label(card, "Num", "No." + std::to_string(scene));
  Label(card, "Name", collected ? name : "???");
  Shown(card, "Lock", !collected);
  Shown(card, "Collected", collected);
}

void Record(engine::SceneObject& s) {
  Label(s, "Count", "Endings 2/4");
  // Two of the four rows are collected, to match the "Endings 2/4" text above. The name given for
  // an uncollected row is never drawn, since EndingCard replaces it.
  const struct {
    int scene;
    const char* name;
    bool collected;
  } endings[] = {{1, "Ebb", true}, {2, "Salt and Ink", false}, {3, "Veridane at Dawn", true}, {4, "", false}};
  for (const auto& e : endings) {
    engine::SceneObject* card = Slot(Constants::kPREFAB_UI_CASE_FILE_ENDING_SLOT, s, "Scroll/Endings",
                                     CaseFileText::Digits(e.scene, 2));
    if (card != nullptr) EndingCard(*card, e.scene, e.name, e.collected);
  }
}

// Sets the unlocked look alone; other parts of the card stay as the template has them.
void BadEndingCard(engine::SceneObject& s) {
  Label(s, "Num", "No.7");
  Label(s, "Name", "Under the Chandelier");
  Shown(s, "Unlock", true);
}

void BadEndingPopup(engine::SceneObject& s) {
  Label(s, "Window/Name", "Under the Chandelier");
  Label(s, "Window/Desc", "You stood where the light was brightest. The chain had been cut an hour before.");
  Sprite(s, "Window/Char", "bad_char_13");
}

void Illust(engine::SceneObject& s) {
  for (const char* service : {"Facebook", "Twitter", "Instagram"}) {
    Label(s, std::string("Buttons/Share/") + service + "/Reward/Label", "x10");
  }
  Shown(s, "Buttons/Share/Twitter/Reward", false);  // already shared there
}

}  // namespace

// Two entries use lambdas because their fillers need more than the screen root: EndingCard takes a
// scene, name and state, and the share sheet needs one label.
void AddCaseFileGallerySamples(const std::function<void(std::string path, GallerySample fill)>& add) {
  const std::pair<std::string_view, GallerySample> samples[] = {
      {Constants::kPREFAB_UI_EVIDENCE, Evidence},
      {Constants::kPREFAB_UI_INVESTIGATION, Investigation},
      {Constants::kPREFAB_UI_CASE_FILE_FILM, Film},
      {Constants::kPREFAB_UI_CASE_FILE_PROFILE, Profile},
      {Constants::kPREFAB_UI_CASE_FILE_PHOTO, Photo},
      {Constants::kPREFAB_UI_CASE_FILE_RECORD, Record},
      {Constants::kPREFAB_UI_CASE_FILE_ENDING_SLOT,
       [](engine::SceneObject& s) { EndingCard(s, 3, "Veridane at Dawn", true); }},
      {Constants::kPREFAB_UI_CASE_FILE_BAD_ENDING_SLOT, BadEndingCard},
      {Constants::kPREFAB_UI_CASE_FILE_BAD_ENDING_POPUP, BadEndingPopup},
      {Constants::kPREFAB_UI_CASE_FILE_ILLUST, Illust},
      // The desktop's share sheet, as the illustration's Twitter button opens it.
      {"Prefabs/UI/Popup/UIDesktopShare",
       [](engine::SceneObject& s) { Label(s, "Window/Title", "Share to twitter?"); }},
  };
  // The path becomes an owned string and the filler is copied into the call, so the receiver may
  // keep both after this local array is gone.
  for (const auto& [path, fill] : samples) add(std::string(path), fill);
}

}  // namespace Vantor
