// story-shots OUT_DIR: draws the story screens over the packed demo content (the build's built-in
// bundles) into OUT_DIR/<shot>.png: the talk box in each style, text, timed and image choices,
// the script log, the option bar with the nickname card, and the entry card.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>

#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/vn/story_director.h"
#include "client/vn/ui_background.h"
#include "client/vn/ui_character.h"
#include "client/vn/ui_entry_popup.h"
#include "client/vn/ui_input_nickname.h"
#include "client/vn/ui_script.h"
#include "client/vn/ui_script_log.h"
#include "client/vn/ui_script_option.h"
#include "client/vn/ui_select.h"
#include "platform/app/app.h"
#include "platform/app/disposers.h"
#include "platform/render/frame_renderer.h"
#include "platform/storage/folders.h"
#include "tools/common/folder_bundles.h"
#include "tools/common/game_stage.h"

using namespace Vantor;

namespace {

// The story director as far as these screens need it: lines by row, a log, and the auto mode.
class ShotDirector : public StoryDirector {
 public:
  // Install and Uninstall bracket the object's life. Copying is disabled because a copy would run
  // Uninstall without ever having run Install.
  ShotDirector() { Install(this); }
  ~ShotDirector() override { Uninstall(this); }
  ShotDirector(const ShotDirector&) = delete;
  ShotDirector& operator=(const ShotDirector&) = delete;

  // The overrides give fixed answers or read the public fields below, which the shots fill in
  // directly before they open a screen. No episode runs here, so calls that would move a story
  // along, such as SelectIndex or FinishEpisode, do nothing.
  bool IsPlay() const override { return true; }
  kAUTO GetAuto() const override { return autoMode; }
  void SetAuto(kAUTO value) override { autoMode = value; }
  std::string GetScript(int index) const override {
    const auto it = lines.find(index);
    // A row without text gives an empty string, so a shot has to supply each line it wants to see.
    return it == lines.end() ? std::string() : it->second;
  }
  float CurrentSelectTimeLimit() const override { return timeLimit; }
  bool IsSideStory() const override { return false; }
  void Pause() override {}
  void Resume() override {}
  void AddLog(int charCode, const std::string& line) override { log.push_back({charCode, line}); }
  const std::vector<SCRIPT_LOG_DATA>& Log() const override { return log; }
  void AddSelect(const SELECT_DATA& /*choice*/) override {}
  void SelectIndex(int /*indexButton*/, int /*dirIndex*/) override {}
  bool IsHiddenSelectOpen(const SELECT_DATA& /*choice*/) const override { return false; }
  int GetImageSelectCount() const override { return 4; }
  bool IsImageSelect(int /*selectIndex*/) const override { return false; }
  void FinishEpisode(bool /*giveUp*/) override {}
  void SkipPrologue() override {}

  kAUTO autoMode = kAUTO::None;
  float timeLimit = 0;
  // Keyed by the INDEX_BUTTON of the offered choices: Choice(201, 11) goes with the text under 11.
  std::map<int, std::string> lines;
  std::vector<SCRIPT_LOG_DATA> log;
};

// One running game for one shot. The member order matters: app is built first and destroyed last,
// so the bundles and the director exist only while it does. The constructor body sets the stage up
// once all three are there.
struct Stage {
  engine::App app;
  vt_tools::FolderBundles bundles;
  ShotDirector director;

  Stage() {
    vt_tools::SetUpGameStage(app);
  }
  // Runs before the members are destroyed, so whatever gets disposed can still reach the app, the
  // bundles and the director.
  ~Stage() { engine::Disposers::DisposeAll(); }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  void Tick(int frames) {
    // Time moves in fixed steps of a sixtieth of a second, however long the drawing takes: 30
    // frames are half a second of game time.
    for (int i = 0; i < frames; ++i) app.Tick(1.0 / 60.0);
  }
  void Background(const std::string& image, int effect = 0) {
    auto* bg = GameManager::Instance().Push<UIBackground>(Constants::kPREFAB_UI_BACKGROUND);
    VN_BG_DATA data;
    data.BG_IMG = image;
    data.BG_EFFECT = effect;
    // The flag is set before UpdateUI so that the update already sees it. The empty callback is
    // there because no shot waits for the background to finish; Say passes one for the same
    // reason.
    bg->EnableDirection = true;
    bg->UpdateUI(data, [] {});
  }
  // Shots that also let this character speak pass the same code, clothing number and face to Say,
  // so that both records describe one person.
  void Character(int code, int cloth, int face) {
    auto* character = GameManager::Instance().Push<UICharacter>(Constants::kPREFAB_UI_CHARACTER);
    VN_CHARACTER_DATA who;
    who.CHAR_STAND = 1;
    who.CHAR_CODE = code;
    who.CHAR_CLOTH = cloth;
    who.CHAR_FACE = face;
    character->UpdateUI(who);
  }
  void Say(int code, int torso, int face, int box, const std::string& line) {
    auto* talk = GameManager::Instance().Push<UIScript>(Constants::kPREFAB_UI_SCRIPT);
    VN_CHARACTER_DATA who;
    who.CHAR_CODE = code;
    who.CHAR_TORSO = torso;
    who.CHAR_FACE = face;
    VN_TALKBOX_DATA text;
    text.TEXT_BOX = box;
    text.SCRIPT = line;
    talk->EnableDirection = true;
    talk->UpdateUI(who, text, [] {});
    // Must follow UpdateUI, since it acts on the line that was just handed over.
    talk->FinishDirection();
  }
  void Offer(const std::vector<SELECT_DATA>& choices, std::map<int, std::string> texts) {
    // The texts go to the director first, because a choice record holds only a row number and
    // GetScript finds the words in this map. Lines from an earlier call are replaced.
    director.lines = std::move(texts);
    auto* select = GameManager::Instance().Push<UISelect>(Constants::kPREFAB_UI_SELECT);
    VNSelectList list;
    // The list holds shared pointers, so every choice is copied to the heap and does not depend on
    // the caller's temporary vector.
    for (const auto& c : choices) list.push_back(std::make_shared<SELECT_DATA>(c));
    select->EnableDirection = true;
    // The group code comes from the first choice, so all choices of one call should share it; an
    // empty list passes 0.
    select->UpdateUI(choices.empty() ? 0 : choices[0].SELECT_CODE, list);
  }
  bool Save(const std::filesystem::path& file) {
    engine::FrameRenderer renderer;
    // Draws the scene as the last Tick left it, so a shot must advance far enough before it
    // returns.
    renderer.Draw(app.scene());
    std::string error;
    if (!renderer.SavePng(file, error)) {
      std::cerr << file << ": " << error << "\n";
      return false;
    }
    std::cout << "wrote " << file.string() << "\n";
    return true;
  }
};

// SELECT_CODE is the same for every choice, which makes those of one shot a single group.
// Choice(202, 12, 5) is choice 202 with its text in row 12 and a price of 5; Choice(203, 13, 0, 1)
// is free but has the advertisement flag.
SELECT_DATA Choice(int index, int button, int qty = 0, int ad = 0, std::string image = {}) {
  SELECT_DATA c;
  c.SELECT_CODE = 3;
  c.SELECT_INDEX = index;
  c.INDEX_BUTTON = button;
  c.QTY = qty;
  c.ADVERTISEMENT = ad;
  c.IMAGE = std::move(image);
  return c;
}

// The key becomes the name of the PNG file, and the map's order makes the shots run
// alphabetically, not as listed. To add a screen, add an entry that opens its views and then
// ticks.
const std::map<std::string, std::function<void(Stage&)>>& Shots() {
  static const std::map<std::string, std::function<void(Stage&)>> shots = {
      {"talk_conversation",
       [](Stage& s) {
         s.Background("LOUNGE");
         s.Character(3, 6031, 2);
         s.Say(3, 6031, 2, 3,
               "The tide table says nine. Whoever crossed the causeway after that [C9A45C]could not have come "
               "back[-] the same way.");
         s.Tick(30);
       }},
      {"talk_monolog",
       [](Stage& s) {
         s.Background("CORRIDOR_DARK", 6);
         s.Say(1, 0, 0, 1, "(Someone in this hotel is lying to me. The question is who, and why tonight.)");
         s.Tick(30);
       }},
      {"talk_default",
       [](Stage& s) {
         s.Background("LOBBY_HALL");
         s.Say(0, 0, 0, 2,
               "The clock above the lobby struck ten, and every guest looked up at once, as if each of them had "
               "been waiting for it.");
         s.Tick(30);
       }},
      {"choices",
       [](Stage& s) {
         // The balance is set before the choices open; 20 clovers cover the price of 5 on choice
         // 202.
         DataManager::Instance().UserData().ITEM.push_back({Constants::kITEM_CLOVER, 20});
         s.Background("LOUNGE");
         s.Character(5, 6051, 4);
         s.Say(5, 6051, 4, 3, "So? Are you going to tell me what you found in the gallery?");
         s.Offer({Choice(201, 11), Choice(202, 12, 5), Choice(203, 13, 0, 1)},
                 {{11, "Show her the torn letter"}, {12, "Ask about the thirteenth key"}, {13, "Say nothing for now"}});
         s.Tick(90);
       }},
      {"choices_timed",
       [](Stage& s) {
         // Must come before Offer, so that the select screen finds the limit when it asks
         // CurrentSelectTimeLimit.
         s.director.timeLimit = 10;
         s.Background("SEA_CAVE");
         s.Say(0, 0, 0, 2, "The water is rising fast. There is time for one thing only.");
         s.Offer({Choice(211, 21), Choice(212, 22)}, {{21, "Climb towards the light"}, {22, "Go back for the lamp"}});
         // 300 frames are five seconds, which leaves the picture halfway through the limit of 10.
         s.Tick(60 * 5);
       }},
      {"choices_image",
       [](Stage& s) {
         s.Background("CLOCK_ROOM");
         s.Offer({Choice(107, 12, 0, 0, "WATCH"), Choice(101, 16, 10, 0, "LETTER")},
                 {{12, "The stopped pocket watch"}, {16, "The unsent letter"}});
         s.Tick(60);
       }},
      {"log",
       [](Stage& s) {
         s.Background("LOUNGE");
         // The log is filled before its screen is pushed, so the entries are there when it opens.
         // Each entry is a character code and a line, as in AddLog.
         s.director.log = {{0, "The clock above the lobby struck ten."},
                           {3, "The tide table says nine. Whoever crossed after that could not have come back."},
                           {1, "Then the person we are looking for never left the island."},
                           {5, "You say that as if you already know who it is."},
                           {1, "(Not yet. But the ledger will tell me.)"}};
         GameManager::Instance().Push<UIScriptLog>(Constants::kPREFAB_UI_LOG_SCRIPT);
         s.Tick(10);
       }},
      {"options_nickname",
       [](Stage& s) {
         // Set before the option bar is pushed, so the bar meets this count from the start.
         DataManager::Instance().UserData().SYNTHESIS.COMPLETE_COUNT = 1;
         s.Background("HOTEL_FACADE");
         GameManager::Instance().Push<UIScriptOption>(Constants::kPREFAB_UI_SCRIPT_OPTION);
         GameManager::Instance().Push<UIInputNickName>(Constants::kPREFAB_UI_INPUT_NICKNAME);
         s.Tick(10);
       }},
      {"entry",
       [](Stage& s) {
         auto* card = GameManager::Instance().Push<UIEntryPopup>(Constants::kPREFAB_UI_ENTRY_POPUP);
         // The card gets a row made by hand, so this shot does not depend on what the direction
         // table holds.
         BASE_DIRECTION_SEQ_DATA row;
         row.TYPE = UIEntryPopup::kTYPE_MAIN_STORY;
         row.SCEN_NUMBER = 3;
         row.STRING_INDEX = 700000 + 1003;
         card->UpdateUI(row);
         s.Tick(60);
       }},
  };
  return shots;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Draws the story screens over the packed demo content"};
  std::string out = "story-shots";
  cli.add_option("out", out, "Folder for the PNG files");
  // On --help or a bad argument this returns from main, before the folder is made.
  CLI11_PARSE(cli, argc, argv);
  std::filesystem::create_directories(out);
  int failures = 0;
  for (const auto& [name, shot] : Shots()) {
    // Each shot gets a fresh stage, destroyed at the end of the pass. One director is therefore
    // uninstalled before the next is installed.
    Stage stage;
    shot(stage);
    // A picture that cannot be saved is counted and the remaining shots still run; a single
    // failure makes the exit status 1.
    if (!stage.Save(std::filesystem::path(out) / (name + ".png"))) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
