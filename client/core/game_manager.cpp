/*
 * Keeps the live screens in m_Dic and works out from them which layer is on top, whether a
 * question is open and who gets the back key. Screens enter through the header's Push templates,
 * which use InstantiateScreen, Register and CheckTopLayer in that order, and leave through
 * PopEntry or Clear. While Clear runs, m_bCleaning makes pushes and pops return early. Update
 * advances the two clocks and passes on touches and the back key, and OnApplicationFocus corrects
 * the tick for time spent away.
 */
#include "client/core/game_manager.h"

#include <algorithm>

#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/util_manager.h"
#include "platform/app/device.h"
#include "platform/app/input.h"
#include "platform/app/time.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"
#include "platform/templates/templates.h"

VT_REGISTER_COMPONENT(Vantor::GameManager, "GameManager")

namespace Vantor {

void GameManager::Initialization() {
  engine::Time::SetTargetFrameRate(60);
  engine::Time::SetScreenSleep(false);
}

void GameManager::DisposeObject() {
  m_EventOfApplicationFocus.Clear();
  SingletonGameObject<GameManager>::DisposeObject();
}

void GameManager::Notify(const NotifyCode& code) {
  // Codes of another enum are ignored. A pause sent before the touch sound or effect is set up
  // finds no record to change and is not remembered.
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::PauseSoundEventOnTouch:
    case kNOTIFY::ResumeSoundEventOnTouch:
      if (m_SoundEventOnTouch) m_SoundEventOnTouch->ENABLE = *c == kNOTIFY::ResumeSoundEventOnTouch;
      break;
    case kNOTIFY::PauseParticleEventOnTouch:
    case kNOTIFY::ResumeParticleEventOnTouch:
      if (m_ParticleEventOnTouch) m_ParticleEventOnTouch->ENABLE = *c == kNOTIFY::ResumeParticleEventOnTouch;
      break;
  }
}

// ---- geometry ----

void GameManager::SetDefaultScreenSize(float width, float height) {
  const auto& device = engine::Device::info();
  m_GameScreenSize = {width, height};
  m_DeviceScreenSize = {static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
  // Device pixels per design unit on each axis. Both arguments are divisors, so neither may be
  // zero.
  const float rx = m_DeviceScreenSize.x / width;
  const float ry = m_DeviceScreenSize.y / height;
  if (device.orientation != engine::Orientation::kPortrait) {
    m_Ratio = {rx, ry};
    return;
  }
  // The device is taller than the design. For 720x1280 on 1080x2400, rx is 1.5 and ry 1.875, so
  // the ratio is {1, 1.25} and the offset is (1600 - 1280) / 2 = 160 design units.
  if (rx < ry) {
    m_FixPixel = {0, ((ry / rx) * height - height) * 0.5F};
    m_Ratio = {1, ry / rx};
  } else if (rx > ry) {
    // The device is wider than the design: 720x1280 on 1536x2048 gives 2.133 / 1.6, an x ratio of
    // about 1.33.
    m_Ratio = {rx / ry, 1};
  } else {
    m_Ratio = {1, 1};
  }
}

// ---- UI root ----

void GameManager::SetUIRootTag(kTAG tag) { SetUIRootTag(EnumName(tag)); }

void GameManager::SetUIRootTag(std::string_view tag) {
  if (engine::SceneObject* found = gameObject().scene().FindWithTag(tag)) m_TransUIRoot = found;
}

engine::Transform* GameManager::GetUIRoot() const {
  engine::SceneObject* root = m_TransUIRoot.get();
  return root == nullptr ? nullptr : &root->transform();
}

// ---- registry ----

VtObject* GameManager::Find(const std::string& name) const {
  for (const auto& e : m_Dic) {
    // The result is also null when the entry is there but its object is gone.
    if (e.name == name) return e.object.get();
  }
  return nullptr;
}

engine::SceneObject* GameManager::InstantiateScreen(std::string_view path, engine::Transform* parent,
                                                    const std::string& name) {
  if (!engine::Templates::Exists(path)) {
    engine::LogError("GameManager: no screen template {} for {}", path, name);
    return nullptr;
  }
  return engine::Templates::Instantiate(path, parent != nullptr ? parent : GetUIRoot());
}

// Does not look for duplicates; PushCommon does that first. It registers before Initialization, so
// a screen can already be found by name while it initializes.
void GameManager::Register(const std::string& name, VtObject* object) { m_Dic.push_back({name, object}); }

void GameManager::PopEntry(const std::string& name) {
  if (m_bCleaning) return;
  const auto it = std::find_if(m_Dic.begin(), m_Dic.end(), [&](const Entry& e) { return e.name == name; });
  if (it == m_Dic.end()) return;
  // Erasing the entry destroys its reference, so a copy keeps track of the object for the steps
  // below.
  engine::Ref<VtObject> object = it->object;
  m_Dic.erase(it);
  // Runs after the erase, so the popped screen no longer counts, and before disposal, so listeners
  // learn of the new top while the old object still exists.
  CheckTopLayer();
  if (VtObject* o = object.get()) o->DisposeObject();
  // Asks the reference again, because DisposeObject may already have brought the object to its
  // end.
  if (VtObject* o = object.get()) engine::Destroy(&o->gameObject());
}

void GameManager::Notify(std::string_view className, const NotifyCode& code) {
  if (VtObject* o = Find(std::string(className))) o->Notify(code);
}

void GameManager::Show(std::string_view className) {
  if (VtObject* o = Find(std::string(className))) o->Show();
}

void GameManager::Hide(std::string_view className) {
  if (VtObject* o = Find(std::string(className))) o->Hide();
}

void GameManager::NotifyAll(const NotifyCode& code) {
  std::vector<engine::Ref<VtObject>> objects;
  objects.reserve(m_Dic.size());
  // Works on a copy, since a handler may push or pop and so change m_Dic. Screens pushed by a
  // handler miss this round.
  for (const auto& e : m_Dic) objects.push_back(e.object);
  for (auto& o : objects) {
    if (VtObject* p = o.get()) p->Notify(code);
  }
}

bool GameManager::IsActiveExact(const std::type_info& type) const {
  for (const auto& e : m_Dic) {
    auto* layer = dynamic_cast<VtLayer*>(e.object.get());
    // Compares the exact class, so a derived screen does not match its base. The first match
    // decides, even when it is inactive.
    if (layer != nullptr && typeid(*layer) == type) return layer->gameObject().activeInHierarchy();
  }
  return false;
}

VtLayer* GameManager::GetTopLayer() const {
  VtLayer* top = nullptr;
  for (const auto& e : m_Dic) {
    auto* layer = dynamic_cast<VtLayer*>(e.object.get());
    if (layer == nullptr || !layer->TopCheckable || !layer->gameObject().activeInHierarchy()) continue;
    if (top == nullptr || layer->Depth > top->Depth) top = layer;
  }
  return top;
}

bool GameManager::IsQuestionOpen() const {
  for (const auto& e : m_Dic) {
    auto* layer = dynamic_cast<VtLayer*>(e.object.get());
    if (layer != nullptr && layer->AwaitsAnswer && layer->gameObject().activeInHierarchy()) return true;
  }
  return false;
}

void GameManager::CheckTopLayer() {
  if (!m_bCleaning && !OnQuestion.empty()) {
    const bool open = IsQuestionOpen();
    if (open != m_bQuestionOpen) {
      // Stored before the call, so that a listener that leads back here does not raise the same
      // change again. Without subscribers the state is not updated at all.
      m_bQuestionOpen = open;
      OnQuestion.Invoke(open);
    }
  }
  // Layers that hide while Clear disposes them raise nothing.
  if (OnChangeTopLayer.empty() || m_bCleaning) return;
  VtLayer* top = GetTopLayer();
  if (top == m_TopLayer.get()) return;
  // Also stored before the callbacks, for the same reason. ReportedTopLayer therefore moves only
  // while someone is subscribed.
  m_TopLayer = top;
  OnChangeTopLayer.Invoke(top);
}

void GameManager::Clear(const std::function<void()>& callback) {
  m_bCleaning = true;
  // The loop walks a copy while m_Dic stays filled, so dispose callbacks can still look up screens
  // by name.
  const auto entries = m_Dic;
  for (const auto& e : entries) {
    if (VtObject* o = e.object.get()) o->DisposeObject();
    if (VtObject* o = e.object.get()) engine::Destroy(&o->gameObject());
  }
  m_Dic.clear();
  // Forgetting the old top makes the first active, checkable layer after the clean-up count as a
  // change.
  m_TopLayer = nullptr;
  // Lowered before the callback, which could otherwise not push the next screens.
  m_bCleaning = false;
  if (callback) callback();
}

void GameManager::DestroyVtObject(VtObject* obj) {
  if (obj == nullptr) return;
  engine::Ref<VtObject> alive(obj);
  obj->DisposeObject();
  // DisposeObject may have destroyed the object itself; the reference and the destroyed() test
  // prevent a second destruction.
  if (VtObject* o = alive.get(); o != nullptr && !o->gameObject().destroyed()) {
    engine::DestroyImmediate(&o->gameObject());
  }
}

std::vector<std::string> GameManager::RegisteredNames() const {
  std::vector<std::string> names;
  for (const auto& e : m_Dic) {
    if (e.object) names.push_back(e.name);
  }
  return names;
}

// ---- touch feedback and routing ----

void GameManager::OnSoundEventOnTouch(float volume, std::string fileName, std::optional<kBUNDLE> bundle) {
  // An existing record is reused, so fields not assigned below, such as USE_BUNDLE, keep their
  // values. Setting the sound again also ends a pause.
  if (!m_SoundEventOnTouch) m_SoundEventOnTouch.emplace();
  m_SoundEventOnTouch->ENABLE = true;
  m_SoundEventOnTouch->FILENAME = std::move(fileName);
  m_SoundEventOnTouch->BUNDLE = std::move(bundle);
  m_SoundEventOnTouch->VOLUME = volume;
}

void GameManager::OnParticleEventOnTouch(std::type_index type) {
  if (!m_ParticleEventOnTouch) m_ParticleEventOnTouch.emplace();
  m_ParticleEventOnTouch->ENABLE = true;
  m_ParticleEventOnTouch->TYPE = type;
}

void GameManager::RouteEscape() {
  VtLayer* target = nullptr;
  for (const auto& e : m_Dic) {
    auto* layer = dynamic_cast<VtLayer*>(e.object.get());
    // Filters by EscapeEvent instead of TopCheckable, so the receiver can be a different layer
    // from GetTopLayer's.
    if (layer == nullptr || !layer->EscapeEvent || !layer->gameObject().activeInHierarchy()) continue;
    if (target == nullptr || layer->Depth > target->Depth) target = layer;
  }
  // Called after the loop, because the handler may pop its own screen and change m_Dic.
  if (target != nullptr) target->OnEscapeEvent();
}

void GameManager::OnScreenTouch(engine::Vec2 pixel) {
  if (m_SoundEventOnTouch && m_SoundEventOnTouch->ENABLE) {
    const auto& sound = *m_SoundEventOnTouch;
    // The bundle is used only when the flag and the bundle are both set; otherwise the file name
    // goes to PlayEffect alone.
    if (sound.USE_BUNDLE && sound.BUNDLE) {
      SoundManager::Instance().PlayEffect(BundleName(*sound.BUNDLE), sound.FILENAME, sound.VOLUME);
    } else {
      SoundManager::Instance().PlayEffect(sound.FILENAME, sound.VOLUME);
    }
  }
  if (m_ParticleEventOnTouch && m_ParticleEventOnTouch->ENABLE) {
    // With no object from the pool, the touch simply shows no effect.
    if (VtObject* effect = PoolManager::Instance().Pop(m_ParticleEventOnTouch->TYPE)) {
      const engine::Vec3 ui = UtilManager::Instance().InputPosToUIPos(pixel.x, pixel.y, true);
      effect->transform().localPosition = {ui.x, ui.y, 0};
      effect->Show();
    }
  }
}

void GameManager::Update() {
  const float dt = engine::Time::deltaTime();
  m_fTick += dt;
  if (m_bFocused) m_PlayTime += dt;  // play time is time in the foreground only
  if (engine::Input::GetMouseButtonUp()) OnScreenTouch(engine::Input::mousePosition());
  if (engine::Input::GetBackKeyDown()) RouteEscape();
}

// If focus is lost at 100 s, the tick cleared at 130 s and focus regained at 150 s, the tick
// resumes at 20, not at the old value plus 50.
void GameManager::ClearTick() {
  m_fTick = 0;
  if (!m_bFocused) {
    // Cleared while away: the time away counts from here.
    m_fTickAtPause = 0;
    m_fPauseTime = engine::Time::realtimeSinceStartup();
  }
}

void GameManager::OnApplicationFocus(bool focused) {
  const double now = engine::Time::realtimeSinceStartup();
  if (focused == m_bFocused) {
    // A repeated report changes nothing.
  } else if (!focused) {
    m_fPauseTime = now;
    m_fTickAtPause = m_fTick;
  } else {
    // Overwrites whatever Update added while away. A tick of 50 at the loss and 60 s away give
    // 110; max keeps a negative difference from turning the tick back.
    m_fTick = m_fTickAtPause + std::max(0.0, now - m_fPauseTime);
  }
  m_bFocused = focused;
  // Subscribers hear repeated reports too. m_bFocused is already current, so a callback may call
  // ClearTick.
  if (!m_EventOfApplicationFocus.empty()) m_EventOfApplicationFocus.Invoke(focused);
}

}  // namespace Vantor
