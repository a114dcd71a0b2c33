#pragma once
// GameManager: screen geometry, time keeping, and the registry of screens (one live instance per
// class, walked in insertion order) with top-layer tracking and back-key and touch routing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "client/core/multicast.h"
#include "client/core/singleton.h"
#include "client/core/tags.h"
#include "client/core/touch_events.h"
#include "client/core/type_name.h"
#include "client/core/vt_object.h"
#include "platform/scene/math.h"

namespace Vantor {

class GameManager : public SingletonGameObject<GameManager> {
 public:
  VT_MEMBER_ENUM(kNOTIFY, PauseSoundEventOnTouch, PauseParticleEventOnTouch, ResumeSoundEventOnTouch,
                 ResumeParticleEventOnTouch)

  // The registry's Show<T>/Hide<T>/Notify<T> sit beside the object's own operations.
  using VtObject::Hide;
  using VtObject::Show;

  // 60 frames per second; the screen never sleeps.
  void Initialization() override;
  // Drops every focus subscriber; the singleton goes with it.
  void DisposeObject() override;
  // Pauses or resumes the touch sound or the touch effect.
  void Notify(const NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }

  // ---- geometry ----
  void SetDefaultScreenSize(float width, float height);
  [[nodiscard]] engine::Vec2 GameScreenSize() const { return m_GameScreenSize; }
  void SetGameScreenSize(engine::Vec2 v) { m_GameScreenSize = v; }
  [[nodiscard]] engine::Vec2 DeviceScreenSize() const { return m_DeviceScreenSize; }
  void SetDeviceScreenSize(engine::Vec2 v) { m_DeviceScreenSize = v; }
  [[nodiscard]] engine::Vec2 Ratio() const { return m_Ratio; }
  void SetRatio(engine::Vec2 v) { m_Ratio = v; }
  [[nodiscard]] engine::Vec2 FixPixel() const { return m_FixPixel; }
  void SetFixPixel(engine::Vec2 v) { m_FixPixel = v; }

  // ---- time ----
  void ClearTick();
  [[nodiscard]] float GetTick() const { return static_cast<float>(m_fTick); }
  // The tick as it is kept: a float sum of frame times drifts by minutes over a long session.
  [[nodiscard]] double TickSeconds() const { return m_fTick; }
  void ClearPlayTime() { m_PlayTime = 0; }
  [[nodiscard]] float GetPlayTime() const { return m_PlayTime; }
  int AddApplicationFocusEvent(std::function<void(bool)> callback) { return m_EventOfApplicationFocus.Add(std::move(callback)); }
  void RemoveApplicationFocusEvent(int id) { m_EventOfApplicationFocus.Remove(id); }

  // ---- UI root ----
  // Finds the active object with the tag; with none the old root stays.
  void SetUIRootTag(kTAG tag);
  void SetUIRootTag(std::string_view tag);
  [[nodiscard]] engine::Transform* GetUIRoot() const;

  // ---- registry ----
  // Creates and registers T from its template, unless T is registered or Clear runs. Returns the
  // registered T (the earlier one when it was already there), or none.
  template <class T>
  T* Push(std::string_view path, std::function<void()> onDispose = {}, engine::Transform* parent = nullptr);
  // The same, calling `onCreated` with the new screen after its Initialization, before the top check.
  template <class T>
  T* Push(std::string_view path, std::function<void(T*)> onCreated, engine::Transform* parent);
  template <class T>
  void Pop() { PopEntry(ClassName<T>()); }
  template <class T>
  void Init() { Call<T>([](VtObject& o) { o.Initialization(); }); }
  template <class T>
  void Show() { Call<T>([](VtObject& o) { o.Show(); }); }
  template <class T>
  void Hide() { Call<T>([](VtObject& o) { o.Hide(); }); }
  template <class T>
  void RefreshPanel() {
    Call<T>([](VtObject& o) {
      if (auto* layer = dynamic_cast<VtLayer*>(&o)) layer->RefreshPanel();
    });
  }
  template <class T>
  void Notify(const NotifyCode& code) { Call<T>([&](VtObject& o) { o.Notify(code); }); }
  void NotifyAll(const NotifyCode& code);
  // By full class name, for a screen of a layer above the caller's ("UILobby").
  void Notify(std::string_view className, const NotifyCode& code);
  void Show(std::string_view className);
  void Hide(std::string_view className);
  void Pop(std::string_view className) { PopEntry(std::string(className)); }
  template <class T>
  [[nodiscard]] bool HasKey() const { return Find(ClassName<T>()) != nullptr; }
  template <class T>
  [[nodiscard]] T* GetObject() const { return dynamic_cast<T*>(Find(ClassName<T>())); }
  template <class T>
  bool TryGetObject(T*& out) const {
    out = GetObject<T>();
    return out != nullptr;
  }
  template <class T>
  [[nodiscard]] bool IsTop() const {
    VtLayer* top = GetTopLayer();
    return top != nullptr && typeid(*top) == typeid(T);
  }
  template <class T>
  [[nodiscard]] bool IsActive() const { return IsActiveExact(typeid(T)); }

  // The active, checkable layer of greatest depth; the earlier entry wins a tie.
  [[nodiscard]] VtLayer* GetTopLayer() const;
  // An active layer waits for the player's answer (AwaitsAnswer).
  [[nodiscard]] bool IsQuestionOpen() const;
  // Raises OnChangeTopLayer when the top layer is another object than the last one reported.
  void CheckTopLayer();
  int AddChangeTopLayerEvent(std::function<void(VtLayer*)> callback) { return OnChangeTopLayer.Add(std::move(callback)); }
  void RemoveChangeTopLayerEvent(int id) { OnChangeTopLayer.Remove(id); }
  // Raised when IsQuestionOpen() changes, checked whenever a layer shows or hides.
  int AddQuestionEvent(std::function<void(bool)> callback) { return OnQuestion.Add(std::move(callback)); }
  void RemoveQuestionEvent(int id) { OnQuestion.Remove(id); }
  [[nodiscard]] VtLayer* ReportedTopLayer() const { return m_TopLayer.get(); }

  // Disposes and destroys every registered screen, then runs `callback`. Pushes and pops from the
  // dispose callbacks meanwhile are ignored.
  void Clear(const std::function<void()>& callback = {});
  [[nodiscard]] bool IsCleaning() const { return m_bCleaning; }
  // Disposes `obj` and destroys it at once, outside the registry.
  void DestroyVtObject(VtObject* obj);
  // Registered class names in registry order.
  [[nodiscard]] std::vector<std::string> RegisteredNames() const;

  // ---- touch feedback ----
  void OnSoundEventOnTouch(float volume, std::string fileName, std::optional<kBUNDLE> bundle = std::nullopt);
  template <class T>
  void OnParticleEventOnTouch() { OnParticleEventOnTouch(typeid(T)); }
  void OnParticleEventOnTouch(std::type_index type);
  [[nodiscard]] const std::optional<SOUND_EVENT_ON_TOUCH>& SoundEventOnTouch() const { return m_SoundEventOnTouch; }
  [[nodiscard]] const std::optional<PARTICLE_EVENT_ON_TOUCH>& ParticleEventOnTouch() const {
    return m_ParticleEventOnTouch;
  }

  // The back key goes to the active layer with EscapeEvent and the greatest depth.
  void RouteEscape();
  // Touch sound and touch effect for a release at `pixel` (pixels from the bottom-left corner).
  void OnScreenTouch(engine::Vec2 pixel);

  void Update() override;
  void OnApplicationFocus(bool focused) override;

 private:
  struct Entry {
    std::string name;
    engine::Ref<VtObject> object;
  };
  [[nodiscard]] VtObject* Find(const std::string& name) const;
  [[nodiscard]] bool IsActiveExact(const std::type_info& type) const;
  // Instantiates the template and finds its component; null (and nothing left behind) on failure.
  engine::SceneObject* InstantiateScreen(std::string_view path, engine::Transform* parent, const std::string& name);
  void Register(const std::string& name, VtObject* object);
  void PopEntry(const std::string& name);
  template <class T, class F>
  void Call(F&& f) {
    if (VtObject* o = Find(ClassName<T>())) f(*o);
  }
  template <class T>
  T* PushCommon(std::string_view path, engine::Transform* parent, const std::function<void(T*)>& before_check);

  // Geometry and time.
  engine::Vec2 m_GameScreenSize;
  engine::Vec2 m_DeviceScreenSize;
  engine::Vec2 m_Ratio{1, 1};
  engine::Vec2 m_FixPixel;
  double m_fTick = 0;
  float m_PlayTime = 0;
  double m_fPauseTime = 0;
  // The tick when focus was lost: the desktop keeps running frames while away, so on return the
  // tick is set from it (the time away counted once) rather than added to.
  double m_fTickAtPause = 0;
  bool m_bFocused = true;
  Multicast<bool> m_EventOfApplicationFocus;

  // Layer stack.
  std::vector<Entry> m_Dic;
  engine::Ref<engine::SceneObject> m_TransUIRoot;
  bool m_bCleaning = false;
  engine::Ref<VtLayer> m_TopLayer;
  Multicast<VtLayer*> OnChangeTopLayer;
  Multicast<bool> OnQuestion;
  bool m_bQuestionOpen = false;
  std::optional<SOUND_EVENT_ON_TOUCH> m_SoundEventOnTouch;
  std::optional<PARTICLE_EVENT_ON_TOUCH> m_ParticleEventOnTouch;
};

// ---- implementation ----

template <class T>
T* GameManager::PushCommon(std::string_view path, engine::Transform* parent,
                           const std::function<void(T*)>& before_check) {
  if (m_bCleaning) return nullptr;
  const std::string& name = ClassName<T>();
  if (VtObject* existing = Find(name)) return dynamic_cast<T*>(existing);
  engine::SceneObject* root = InstantiateScreen(path, parent, name);
  if (root == nullptr) return nullptr;
  T* screen = root->GetComponent<T>();
  if (screen == nullptr) {
    engine::LogError("{}: the template {} has no {} component; not registered", "GameManager", path, name);
    engine::DestroyImmediate(root);
    return nullptr;
  }
  engine::Ref<T> alive(screen);
  Register(name, screen);
  screen->Initialization();
  if (!alive) return nullptr;
  before_check(screen);
  CheckTopLayer();
  return alive.get();
}

template <class T>
T* GameManager::Push(std::string_view path, std::function<void()> onDispose, engine::Transform* parent) {
  return PushCommon<T>(path, parent, [&](T* screen) { screen->SetDisposeCallback(std::move(onDispose)); });
}

template <class T>
T* GameManager::Push(std::string_view path, std::function<void(T*)> onCreated, engine::Transform* parent) {
  return PushCommon<T>(path, parent, [&](T* screen) {
    if (onCreated) onCreated(screen);
  });
}

}  // namespace Vantor
