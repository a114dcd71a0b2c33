/*
 * Tests the talk box, which types a line bit by bit, waits a moment and reports the end once. Say
 * starts a line as the stepper would. The tests then step frames or cut the line short with
 * FinishDirection, and compare PrintText, the plain revealed part, with the label, which adds the
 * box style's colour. Voice, auto mode, pausing and an unknown nickname each change when the end
 * comes. The last test puts the box under the stepper, together with the choices.
 */
#include "client/vn/ui_script.h"

#include <gtest/gtest.h>

#include "client/core/sound_manager.h"
#include "client/data/constants.h"
#include "client/vn/ui_input_nickname.h"
#include "client/vn/ui_select.h"
#include "client/vn/ui_select_slot.h"
#include "tests/client/vn/story_screen_fixture.h"
#include "tests/client/vn/vn_fakes.h"
#include "tests/platform/audio/wav_fixture.h"

namespace Vantor {
namespace {

class UIScriptTest : public testing::StoryScreenTest {
 protected:
  void SetUp() override {
    StoryScreenTest::SetUp();
    box = gm().Push<UIScript>(Constants::kPREFAB_UI_SCRIPT);
    ASSERT_NE(box, nullptr);
    // The code defaults, which the timing rules are stated in.
    box->kTYPING_DELAY = 0.25f;
    // Both delays are 0.25 s, or 15 frames at 60 a second. The frame counts in the tests rest on
    // this.
    box->kTYPING_END_DELAY = 0.25f;
  }
  // Starts a line the way the stepper does; `ends` counts its end reports.
  void Say(const std::string& line, int textBox = 3, int charCode = 3, float speed = 0, const std::string& voice = "") {
    VN_CHARACTER_DATA who;
    who.CHAR_CODE = charCode;
    VN_TALKBOX_DATA talk;
    talk.SCRIPT = line;
    talk.VOICE = voice;
    talk.TEXT_BOX = textBox;
    // A speed of 0 leaves the interval at kTYPING_DELAY, while 1000 makes it shorter than one
    // frame.
    talk.TEXT_SPEED = speed;
    box->EnableDirection = true;
    box->UpdateUI(who, talk, [this] { ++ends; });
  }
  // Looks the box up again on each call rather than using the stored pointer, so a box must be
  // pushed when this is called.
  engine::UILabel& talk() { return *gm().GetObject<UIScript>()->gameObject().transform().Find("Box/Talk")->gameObject().GetComponent<engine::UILabel>(); }
  engine::SceneObject* node(const char* path) { return &box->transform().Find(path)->gameObject(); }
  template <class T>
  T* widget(const char* path) { return node(path)->GetComponent<T>(); }

  UIScript* box = nullptr;
  int ends = 0;
};

TEST_F(UIScriptTest, TypesOneCharacterPerIntervalAndReportsTheEndAPauseLater) {
  Say("Hello");
  std::vector<int> revealedAt;  // frame of each new character
  int endFrame = 0;
  // Five characters at frames 1, 16, 31, 46 and 61 plus a pause of 15 frames end near frame 76, so
  // 90 leaves some room.
  for (int frame = 1; frame <= 90 && endFrame == 0; ++frame) {
    const std::size_t before = box->PrintText().size();
    Frames(1);
    if (box->PrintText().size() != before) revealedAt.push_back(frame);
    if (ends > 0) endFrame = frame;
  }
  ASSERT_EQ(revealedAt.size(), 5u);
  EXPECT_EQ(revealedAt[0], 1) << "the first character shows on the first frame";
  for (std::size_t i = 1; i < revealedAt.size(); ++i) EXPECT_NEAR(revealedAt[i] - revealedAt[i - 1], 15, 1);
  EXPECT_NEAR(endFrame - revealedAt.back(), 15, 1) << "the end comes kTYPING_END_DELAY after the last character";
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(box->EnableDirection);
  // The label wraps the line in the colour of its box style and closes it with [-]. PrintText
  // holds the line without that colour.
  EXPECT_EQ(talk().text(), "[2C2F50]Hello[-]");
}

TEST_F(UIScriptTest, RevealsTagsAsUnits) {
  // A colour tag appears together with the unit after it, hence "[FF0000]H" and "[FF0000][b]" as
  // first steps. [b] and [-] are units of their own, but [/b] is typed character by character. A
  // letter of several bytes is never split, and an unclosed "[-" comes out in one step.
  const struct {
    std::string line;
    std::vector<std::string> steps;
  } cases[] = {
      {"[FF0000]Hi[-]", {"[FF0000]H", "[FF0000]Hi", "[FF0000]Hi[-]"}},
      {"[FF0000][b]Hi", {"[FF0000][b]", "[FF0000][b]H", "[FF0000][b]Hi"}},
      {"a[b]c[/b]", {"a", "a[b]", "a[b]c", "a[b]c[", "a[b]c[/", "a[b]c[/b", "a[b]c[/b]"}},
      {"Ünï", {"Ü", "Ün", "Ünï"}},
      {"x[-", {"x", "x[-"}},
  };
  for (const auto& c : cases) {
    Say(c.line, 3, 3, 1000.0f);  // an interval shorter than a frame: one unit per frame
    std::vector<std::string> steps;
    // The cap of 20 stops the loop if typing never ends. The longest case needs 7 steps.
    while (box->IsTyping() && steps.size() < 20) {
      Frames(1);
      steps.push_back(box->PrintText());
    }
    EXPECT_EQ(steps, c.steps) << c.line;
  }
}

TEST_F(UIScriptTest, ATouchCompletesTheLineAndPlacesTheMarker) {
  Say("A long line that is far from typed.");
  // By now only the first character is out, as the second is due at frame 16.
  Frames(3);
  ASSERT_TRUE(box->IsTyping());
  EXPECT_FALSE(node("Box/EndPoint")->activeSelf());
  // A touch does three things within the call: it shows the rest, skips the end pause by reporting
  // at once, and turns the marker on.
  box->FinishDirection();
  EXPECT_EQ(box->PrintText(), "A long line that is far from typed.");
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(node("Box/EndPoint")->activeSelf());
  EXPECT_EQ(widget<engine::UILabel>("Box/EndPoint")->text(), "▼");
  box->FinishDirection();
  // Half a second, twice the end pause, so a pause still running would show up as a second report.
  Frames(30);
  EXPECT_EQ(ends, 1) << "the end is reported once";
}

TEST_F(UIScriptTest, VoiceLengthExtendsTheEndAndFastAutoShowsLinesWhole) {
  // The voice needs an audio source, and SoundManager finds it by tag, so both are in place before
  // the line is said.
  scene().CreateObject("Voice")->SetTag(std::string(EnumName(kTAG::AudioSourceForVoice)));
  SoundManager::Instance().SetAudioSourceForVoiceTag(kTAG::AudioSourceForVoice);
  bundles.Put<engine::AudioClip>("voice", std::string(kPrefix) + "Sound/Voice/V_0301.ogg", engine::testing::SineWav(3.0));
  Say("Hi", 3, 3, 0, "V_0301");  // typed in about 0.25 s, spoken for 3 s
  // The end is due at 3.0 + 0.25 = 3.25 s. At 3.1 s it must still be missing, and 0.2 s later, at
  // 3.3 s, it must have come.
  RunSeconds(3.1);
  EXPECT_FALSE(box->IsTyping());
  EXPECT_EQ(ends, 0) << "the voice is still playing";
  RunSeconds(0.2);
  EXPECT_EQ(ends, 1) << "3 s of voice, then kTYPING_END_DELAY";

  director->autoMode = kAUTO::FastAuto;
  box->Notify(UIScript::kNOTIFY::FastSpeed);
  // The line names the same voice, so its 3 s would hold the end back if fast auto played it.
  Say("Shown whole at once.", 3, 3, 0, "V_0301");
  EXPECT_EQ(box->PrintText(), "Shown whole at once.");
  // A tenth of the pause is 0.025 s, or one and a half frames: not over after one frame, over
  // after three.
  Frames(1);
  EXPECT_EQ(ends, 1);
  Frames(2);
  EXPECT_EQ(ends, 2) << "no voice in fast auto, and a tenth of the end pause";
}

TEST_F(UIScriptTest, PauseFreezesTypingAndTheEndPause) {
  Say("Hi");
  Frames(1);
  box->Notify(UIScript::kNOTIFY::Pause);
  // Far longer than the quarter second the second letter would need, so a clock that kept running
  // would show "Hi".
  RunSeconds(2);
  EXPECT_EQ(box->PrintText(), "H");
  box->Notify(UIScript::kNOTIFY::Resume);
  // What is left is nearly 0.25 s for the second letter and 0.25 s of end pause, about 0.5 s
  // together.
  RunSeconds(0.6);
  EXPECT_EQ(ends, 1);
}

TEST_F(UIScriptTest, BoxStylesNamePlateAndLog) {
  // The styles differ in sprite, text area and text colour. Numbers 0 and 2 give the same look,
  // and only 1 has white text.
  const struct {
    int textBox;
    const char* sprite;
    int width, height;
    const char* colour;
  } styles[] = {{3, "talkbox_02", 400, 160, "[2C2F50]"}, {1, "talkbox_03", 620, 160, "[FFFFFF]"},
                {2, "talkbox_02", 620, 190, "[2C2F50]"}, {0, "talkbox_02", 620, 190, "[2C2F50]"}};
  for (const auto& s : styles) {
    Say("Hm.", s.textBox);
    box->FinishDirection();
    EXPECT_EQ(widget<engine::UISprite>("Box/BG")->spriteName(), s.sprite) << s.textBox;
    EXPECT_EQ(talk().width, s.width) << s.textBox;
    EXPECT_EQ(talk().height, s.height) << s.textBox;
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with the colour.
    EXPECT_EQ(talk().text().rfind(s.colour, 0), 0u) << s.textBox;
  }
  Say("Who?", 3, 2);
  EXPECT_FALSE(node("Box/NameTag")->activeSelf()) << "codes 0 to 2 have no name plate";
  Say("Me.", 3, 3);
  EXPECT_TRUE(node("Box/NameTag")->activeSelf());
  EXPECT_EQ(widget<engine::UILabel>("Box/NameTag/Name")->text(), "Hyeon-ju");
  ASSERT_GE(director->log.size(), 2u);
  // The last two entries are "Who?" and "Me.". A line without a name plate is logged like the
  // others, under its own code.
  EXPECT_EQ(director->log[director->log.size() - 2].CHAR_CODE, 2);
  EXPECT_EQ(director->log.back().SCRIPT, "Me.");
}

TEST_F(UIScriptTest, AnEmptyLineEndsAtOnceWithoutShowingTheBox) {
  // Hidden beforehand, so that finding it hidden afterwards shows the empty line did not bring it
  // up. The end is reported inside UpdateUI, with no frame run.
  box->Hide();
  Say("");
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(box->gameObject().activeSelf());
}

TEST_F(UIScriptTest, MarkerFollowsTheLastCharacter) {
  Say("Short", 2);
  box->FinishDirection();
  const float oneLine = box->EndPointPosX();
  // TextLine counts from 0, so a line that fits reads 0 and one with a single break reads 1.
  EXPECT_EQ(box->TextLine(), 0);
  EXPECT_GT(oneLine, 40.0f);
  EXPECT_LT(oneLine, 200.0f);

  // The script holds a backslash and the letter n, not a real line break. The box has to turn the
  // pair into one.
  Say("First\\nSecond line", 2);
  box->FinishDirection();
  EXPECT_EQ(box->TextLine(), 1);
  EXPECT_GT(box->EndPointPosX(), oneLine) << "measured from the start of the second line";

  Say("[b]Short[/b] [i]and[-]", 2);
  box->FinishDirection();
  EXPECT_EQ(box->TextLine(), 0) << "style tags are not characters";

  // Sixty wide letters do not fit the 620 of style 2, so the break here comes from the width
  // alone.
  Say(std::string(60, 'w'), 2);
  box->FinishDirection();
  EXPECT_GE(box->TextLine(), 1) << "a line wider than the box wraps";
  const auto* marker = widget<engine::UILabel>("Box/EndPoint");
  EXPECT_LT(marker->transform().localPosition.y, talk().transform().localPosition.y);
}

TEST_F(UIScriptTest, ALineWithTheNicknameWaitsForTheNicknameScreen) {
  SetValue(Constants::kIVALUE_INPUT_NICKNAME_MAX, 12);
  // No name is known yet, so the box steps back and the nickname screen opens before anything is
  // typed.
  Say("Good evening, {0}. And {0} again.");
  EXPECT_FALSE(box->gameObject().activeSelf());
  auto* input = gm().GetObject<UIInputNickName>();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(director->log.empty()) << "not logged before it is shown";
  input->OnBtnSubmit("  Mira ");
  ASSERT_EQ(services->calls, std::vector<std::string>{"nick Mira first"});
  // The name must be in place before Accept, because the waiting line goes on as the screen closes
  // and takes its name from the user data.
  data().UserData().NICK = "Mira";  // what the request's merge does
  services->Accept();
  EXPECT_FALSE(gm().HasKey<UIInputNickName>());
  EXPECT_TRUE(box->gameObject().activeSelf());
  box->FinishDirection();
  EXPECT_EQ(box->PrintText(), "Good evening, Mira. And Mira again.");
  // One entry in all: the line enters the log once, when it is finally shown, with the name
  // already filled in.
  ASSERT_EQ(director->log.size(), 1u);
  EXPECT_EQ(director->log[0].SCRIPT, "Good evening, Mira. And Mira again.");

  Say("Once more, {0}.");
  EXPECT_FALSE(gm().HasKey<UIInputNickName>()) << "a known name is filled in at once";
  box->FinishDirection();
  EXPECT_EQ(box->PrintText(), "Once more, Mira.");
}

// The real presenters under the stepper: a touch while typing completes the line, and the row's
// choices come up right after it.
TEST_F(UIScriptTest, UnderTheStepperATouchCompletesTheLineAndTheChoicesFollow) {
  // The stepper brings up its own talk box below, so the one from SetUp goes first. From here on
  // the test uses talk and no longer box.
  gm().Pop<UIScript>();
  Frames(1);
  auto& stepper = testing::TestStepper::Instance();
  std::vector<EPISODE_DATA> rows(2);
  rows[0].INDEX = 1;
  rows[0].TEXT.TEXT_BOX = 2;
  rows[1].INDEX = 2;
  rows[1].TEXT.TEXT_BOX = 2;
  // The code ties the second row to the choice below, which carries the same 7. The first row has
  // none and simply leads on.
  rows[1].SELECT.SELECT_CODE = 7;
  ASSERT_TRUE(stepper.SetEpisodeData(rows, std::vector<VN_SCRIPT_DATA>{{1, "First line."}, {2, "Which way now?"}}));
  auto a = std::make_shared<SELECT_DATA>();
  a->SELECT_CODE = 7;
  a->SELECT_INDEX = 71;
  a->INDEX_BUTTON = 3;
  stepper.SetSelectData(std::vector<SELECT_DATA>{*a});
  auto* talk = stepper.OnTalkEvent<UIScript>(Constants::kPREFAB_UI_SCRIPT, true);
  auto* select = stepper.OnSelectEvent<UISelect>(Constants::kPREFAB_UI_SELECT, true);
  ASSERT_NE(talk, nullptr);
  ASSERT_NE(select, nullptr);
  stepper.Play();
  Frames(3);
  EXPECT_TRUE(talk->IsTyping());
  engine::Input::PostKey(engine::Key::kLeftArrow);  // a touch while typing
  Frames(1);
  EXPECT_EQ(talk->PrintText(), "First line.") << "completed, not advanced";
  EXPECT_EQ(stepper.GetCurrentIndex(), 1);
  engine::Input::PostKey(engine::Key::kLeftArrow);
  Frames(1);
  EXPECT_EQ(stepper.GetCurrentIndex(), 2);
  EXPECT_TRUE(select->Buttons().empty()) << "no choices while the line types";
  // Finishing the line is enough to bring the choices up, within the same call and without a
  // further frame.
  talk->FinishDirection();
  ASSERT_EQ(select->Buttons().size(), 1u);
  EXPECT_EQ(stepper.State(), testing::TestStepper::kSTATE::Select);
  // The stepper is reached through Instance and outlasts this test, so what it holds is released
  // here.
  stepper.DisposeObject();
}

}  // namespace
}  // namespace Vantor
