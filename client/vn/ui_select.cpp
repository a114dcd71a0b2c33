/*
 * Runs one round of choosing. UpdateUI clears the last round, decides between a timed column, a
 * plain column and the picture panel, and fills it from the pools. Text buttons handle their own
 * touches and report back with the Dispose code, while picture touches come to OnSelected, which
 * may first buy the choice or show an ad. ReleaseAll is the shared clean-up that gives back
 * buttons, panel, timer and running task in one place.
 */
#include "client/vn/ui_select.h"

#include <random>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/achievement_rules.h"
#include "client/data/data_manager.h"
#include "client/vn/story_director.h"
#include "client/vn/ui_character.h"
#include "client/vn/ui_premium_select_fx.h"
#include "client/vn/ui_script.h"
#include "client/vn/ui_select_image.h"
#include "client/vn/ui_select_slot.h"
#include "client/vn/ui_select_timer.h"
#include "client/vn/vn_services.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UISelect, "UISelect")

namespace Vantor {
namespace {

void ShowToast(int textCode) {
  if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(textCode, 0, false);
}

}  // namespace

void UISelect::Initialization() {
  UIBaseSelect::Initialization();
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasType<UISelectText>()) {
    pools.Create<UISelectImage>(Constants::kPREFAB_UI_SELECT_IMAGE, 1);
    pools.Create<UISelectText>(Constants::kPREFAB_UI_SELECT_TEXT, 1);
    pools.Create<UIPremiumSelectFX>(Constants::kPREFAB_UI_SELECT_PREMIUM_FX, 1);
  }
}

void UISelect::UpdateUI(int /*selectCode*/, const VNSelectList& choices) {
  ReleaseAll();
  Show();
  StoryDirector* director = StoryDirector::Current();
  const float limit = director != nullptr ? director->CurrentSelectTimeLimit() : 0;
  // A time limit outranks pictures: a timed group is shown as text buttons even when a choice has
  // an IMAGE. Without a limit, one choice with an IMAGE turns the whole group into the picture
  // panel. No director counts as no limit.
  if (limit != 0) {
    m_Type = kTYPE::TimeAttack;
  } else {
    m_Type = kTYPE::Default;
    for (const auto& choice : choices) {
      if (!AsSelectData(choice)->IMAGE.empty()) m_Type = kTYPE::Image;
    }
  }
  if (m_Type == kTYPE::Image) {
    UpdateImageSelect(choices);
    return;
  }
  std::vector<std::shared_ptr<SELECT_DATA>> group;
  std::vector<ChoiceRules::Choice> rules;
  bool hiddenOpen = false;
  for (const auto& entry : choices) {
    group.push_back(AsSelectData(entry));
    // group and rules stay parallel, so an index from Offered picks the matching entry of group.
    rules.push_back(RulesChoice(*group.back()));
    if (group.back()->HIDDEN != 0 && director != nullptr) hiddenOpen = director->IsHiddenSelectOpen(*group.back());
  }
  for (std::size_t i : ChoiceRules::Offered(rules, m_Type == kTYPE::TimeAttack, hiddenOpen)) {
    const auto& choice = group[i];
    auto* button = PoolManager::Instance().Pop<UISelectText>(CacheTransform());
    if (button == nullptr) continue;
    button->UpdateMainStoryUI(choice);
    m_ListOfSelect.push_back(button);
  }
  // Rows follow the buttons really obtained, so a failed Pop leaves no gap. With the default top
  // of -100 and cell size of 100, three buttons sit at y -100, -200 and -300.
  for (std::size_t i = 0; i < m_ListOfSelect.size(); ++i) {
    m_ListOfSelect[i]->CacheTransform()->localPosition = {
        kSELECT_POS_X, kSELECT_TOP_POS - kSELECT_CELL_SIZE * static_cast<float>(i), 0};
  }
  if (m_SpriteOfBG != nullptr) m_SpriteOfBG->gameObject().SetActive(false);
  // The lambda captures nothing and takes its values as parameters: those are copied into the
  // coroutine frame, while captures would live in the temporary lambda, which is gone by the time
  // the task resumes.
  m_ListTask = StartTask([](UISelect* self, float timeLimit) -> engine::Task {
    const std::vector<UISelectText*> buttons = self->m_ListOfSelect;
    for (UISelectText* button : buttons) {
      button->Show();
      co_await engine::Seconds(self->kSELECT_ANIMATION_DELAY);
    }
    // The timer is pushed after the last reveal, so the stagger is not taken from the player's
    // time: four buttons at 0.25 s put it off by about a second.
    if (self->m_Type == kTYPE::TimeAttack) {
      auto* timer = GameManager::Instance().Push<UISelectTimer>(Constants::kPREFAB_UI_SELECT_TIMER,
                                                                std::function<void()>{}, self->CacheTransform());
      if (timer != nullptr) timer->SetTime(timeLimit);
      if (VNServices* services = VNServices::Current()) services->PlayTimeAttackTutorial();
    }
    std::function<bool()> entered = [self] {
      for (UISelectText* button : self->m_ListOfSelect) {
        if (button->IsPlayingAnimation()) return false;
      }
      return true;
    };
    // The colliders were switched off when the buttons were filled; they come back together once
    // the last entry animation has ended.
    co_await engine::Until(entered);
    for (UISelectText* button : self->m_ListOfSelect) button->SetCollider(true);
    self->m_ListTask = 0;
  }(this, limit));
}

void UISelect::UpdateImageSelect(const VNSelectList& choices) {
  if (m_SpriteOfBG != nullptr) m_SpriteOfBG->gameObject().SetActive(true);
  m_SelectImage = PoolManager::Instance().Pop<UISelectImage>(CacheTransform());
  if (m_SelectImage != nullptr) {
    m_SelectImage->UpdateUI(choices, [this](UISelectImage& panel, const std::shared_ptr<SELECT_DATA>& choice) {
      OnSelected(panel, choice);
    });
  }
  GameManager::Instance().Notify<UIScript>(UIScript::kNOTIFY::Off);
  GameManager::Instance().Notify<UICharacter>(UICharacter::kNOTIFY::Off);
}

// A choice still to be paid for is only bought here; the player touches again to take it, once it
// counts as free. A free choice with an ad is taken after the reward, any other at once.
void UISelect::OnSelected(UISelectImage& panel, const std::shared_ptr<SELECT_DATA>& choice) {
  if (m_bBuying) return;
  if (!IsFreeToTake(*choice)) {
    if (!DataManager::Instance().HasItem(Constants::kITEM_CLOVER, choice->QTY, true)) return;
    VNServices* services = VNServices::Require("UISelect");
    if (services == nullptr) return;
    m_bBuying = true;
    // The replies may arrive late, so they hold Refs and test them; the panel must also still be
    // the one on show before its price is redrawn.
    engine::Ref<UISelect> alive(this);
    engine::Ref<UISelectImage> side(&panel);
    services->RequestBuySelect(
        choice->SELECT_INDEX, Constants::kITEM_CLOVER, choice->QTY,
        [alive, side, choice] {
          if (!alive) return;
          alive->m_bBuying = false;
          SoundManager::Instance().PlayEffect(kBUNDLE::Effect, kSOUND_EFFECT::Purchase);
          if (VNServices* s = VNServices::Current()) s->ReportChoiceEvent("image_purchase", *choice);
          if (side && alive->m_SelectImage == side.get()) side->UpdatePrice(*choice);
        },
        [alive] {
          if (alive) alive->m_bBuying = false;  // both sides answer again
        });
    return;
  }
  if (choice->ADVERTISEMENT != 0) {
    VNServices* services = VNServices::Require("UISelect");
    if (services == nullptr) return;
    engine::Ref<UISelect> alive(this);
    services->ShowRewardedAd([alive, choice](kAD_RESULT result) {
      if (!alive || alive->m_SelectImage == nullptr) return;
      if (result == kAD_RESULT::Rewarded) {
        alive->TakeImageChoice(choice);
      } else if (result == kAD_RESULT::NotLoaded) {
        ShowToast(kTEXT_NO_AD);
      }
    });
    return;
  }
  if (VNServices* services = VNServices::Current()) services->ReportChoiceEvent("image_choice", *choice);
  TakeImageChoice(choice);
}

// AddSelect comes before the close and SelectIndex after it, so that whatever the next row opens
// is not shut by this Dispose. The caller must hold its own shared_ptr, as closing resets the
// panel's pointers while choice is still needed.
void UISelect::TakeImageChoice(const std::shared_ptr<SELECT_DATA>& choice) {
  StoryDirector* director = StoryDirector::Require("UISelect");
  if (director == nullptr) return;
  SoundManager::Instance().PlayEffect(kBUNDLE::Effect,
                                      choice->QTY != 0 ? kSOUND_EFFECT::PremiumSelect : kSOUND_EFFECT::Choice);
  director->AddSelect(*choice);
  Notify(kNOTIFY::Dispose);
  director->SelectIndex(choice->INDEX_BUTTON, choice->DIR_INDEX);
  VNServices* services = VNServices::Current();
  if (services == nullptr) return;
  const int taken = DataManager::Instance().GetSelectedImageCount(
      [director](int selectIndex) { return director->IsImageSelect(selectIndex); });
  for (const kACHIEVEMENT key : AchievementRules::ChoiceTaken(taken, director->GetImageSelectCount())) {
    services->ReportAchievement(std::string(EnumName(key)));
  }
}

void UISelect::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::Dispose: FinishDirection(); break;
    case kNOTIFY::TimeOut: TimeOut(); break;
    case kNOTIFY::ShakeOn:
      for (UISelectText* button : m_ListOfSelect) button->EnableShake();
      break;
  }
}

// Running out of time presses a button for the player: the rules name the positions that may be
// taken, one is drawn evenly, and it goes through OnBtn like a touch.
void UISelect::TimeOut() {
  if (m_ListOfSelect.empty()) return;
  std::vector<ChoiceRules::Choice> shown;
  std::vector<std::size_t> offered;
  std::vector<bool> owned;
  for (UISelectText* button : m_ListOfSelect) {
    const auto& data = button->GetData();
    // The size before the push is the button's own position, so offered is 0, 1, 2 for three
    // buttons and the result indexes m_ListOfSelect directly.
    offered.push_back(shown.size());
    shown.push_back(data ? RulesChoice(*data) : ChoiceRules::Choice{0, 1, false, false, false});
    owned.push_back(data && data->QTY != 0 && IsFreeToTake(*data));
  }
  const auto takeable = ChoiceRules::TakenOnTimeOut(shown, offered, owned);
  // Static, so the generator is seeded once; the distribution includes its upper bound, hence
  // size() - 1.
  static std::mt19937 random{std::random_device{}()};
  m_ListOfSelect[takeable[std::uniform_int_distribution<std::size_t>(0, takeable.size() - 1)(random)]]->OnBtn();
}

void UISelect::FinishDirection() {
  EnableDirection = false;
  DisposeObject();
}

// The task is stopped first so that it cannot touch buttons already returned to the pool. What is
// released is also reset, so Hide can run this again right after DisposeObject and find nothing
// left to do.
void UISelect::ReleaseAll() {
  if (m_ListTask != 0) StopTask(m_ListTask);
  m_ListTask = 0;
  m_bBuying = false;
  if (m_SelectImage != nullptr) {
    UISelectImage* panel = m_SelectImage;
    m_SelectImage = nullptr;
    panel->DisposeObject();
  }
  const std::vector<UISelectText*> buttons = std::move(m_ListOfSelect);
  m_ListOfSelect.clear();
  for (UISelectText* button : buttons) button->DisposeObject();
  if (GameManager::HasInstance() && GameManager::Instance().HasKey<UISelectTimer>()) {
    GameManager::Instance().Pop<UISelectTimer>();
  }
}

void UISelect::DisposeObject() {
  // Must be asked before ReleaseAll, which clears m_SelectImage: it is the picture round that
  // switched script and characters off.
  if (m_SelectImage != nullptr) {
    GameManager::Instance().Notify<UIScript>(UIScript::kNOTIFY::On);
    GameManager::Instance().Notify<UICharacter>(UICharacter::kNOTIFY::On);
  }
  ReleaseAll();
  m_Type = kTYPE::None;
  Hide();
}

void UISelect::Hide() {
  ReleaseAll();
  UIBaseSelect::Hide();
}

}  // namespace Vantor
