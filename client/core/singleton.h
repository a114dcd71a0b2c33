#pragma once
// The two singleton bases every manager uses, reached through Instance().
//
// SingletonGameObject<T> is a component on a scene object: the first access takes an existing T
// from the scene, or creates an object named after T's full class name, attaches a T and keeps it
// across screen unloads. DisposeObject forgets the instance and destroys its object at once; the
// next access makes a fresh one.
//
// SingletonObject<T> is a plain object made with its default constructor on first access.
//
// Both register with engine::Disposers while they exist, so a fresh start (or the test fixture)
// drops every singleton and no test sees another's state.

#include <memory>

#include "client/core/type_name.h"
#include "client/core/vt_object.h"
#include "platform/app/disposers.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace Vantor {

template <class T>
class SingletonGameObject : public VtObject {
 public:
  static T& Instance();
  // True when an instance exists; never creates one.
  static bool HasInstance() { return static_cast<bool>(s_instance); }
  // The instance, or none; never creates one.
  static T* Existing() { return s_instance.get(); }

  void DisposeObject() override;

 protected:
  SingletonGameObject() = default;
  ~SingletonGameObject() override;

 private:
  static void Adopt(T* instance);
  static void Forget();

  static inline engine::Ref<T> s_instance;
  static inline int s_disposer = 0;
};

template <class T>
class SingletonObject {
 public:
  static T& Instance();
  static bool HasInstance() { return static_cast<bool>(s_instance); }
  // Drops the instance; the next access makes a fresh one.
  static void DestroyInstance();

 protected:
  SingletonObject() = default;
  ~SingletonObject() = default;

 private:
  static inline std::unique_ptr<T> s_instance;
  static inline int s_disposer = 0;
};

// ---- implementation ----

template <class T>
T& SingletonGameObject<T>::Instance() {
  if (T* existing = s_instance.get()) return *existing;
  engine::Scene* scene = engine::Scene::Current();
  if (scene == nullptr) {
    engine::LogError("{}: no scene to create the singleton in", ClassName<T>());
    std::abort();
  }
  T* found = scene->FindObjectOfType<T>(true);
  if (found == nullptr || found->gameObject().destroyed()) {
    engine::SceneObject* object = scene->CreateObject(ClassName<T>());
    object->SetKeepOnLoad(true);
    // Adopted before Awake runs, so a manager that reaches itself from Awake finds this one.
    auto component = std::make_unique<T>();
    Adopt(component.get());
    found = static_cast<T*>(object->AttachComponent(std::move(component)));
  } else {
    Adopt(found);
  }
  return *found;
}

template <class T>
void SingletonGameObject<T>::Adopt(T* instance) {
  s_instance = instance;
  if (s_disposer == 0) {
    s_disposer = engine::Disposers::Add(ClassName<T>(), [] {
      s_disposer = 0;  // DisposeAll has already taken this entry
      engine::Ref<T> live = s_instance;
      if (live) live->DisposeObject();
      // A subclass whose DisposeObject keeps its object (a stepper) still goes here.
      if (live && !live->gameObject().destroyed()) engine::DestroyImmediate(&live->gameObject());
      s_instance = nullptr;
    });
  }
}

template <class T>
void SingletonGameObject<T>::Forget() {
  s_instance = nullptr;
  if (s_disposer != 0) engine::Disposers::Remove(s_disposer);
  s_disposer = 0;
}

template <class T>
void SingletonGameObject<T>::DisposeObject() {
  VtObject::DisposeObject();
  if (s_instance.get() == this) Forget();
  if (!gameObject().destroyed()) engine::DestroyImmediate(&gameObject());
}

template <class T>
SingletonGameObject<T>::~SingletonGameObject() {
  if (s_instance.get() == this) Forget();
}

template <class T>
T& SingletonObject<T>::Instance() {
  if (!s_instance) {
    s_instance.reset(new T());
    s_disposer = engine::Disposers::Add(ClassName<T>(), [] {
      s_disposer = 0;
      s_instance.reset();
    });
  }
  return *s_instance;
}

template <class T>
void SingletonObject<T>::DestroyInstance() {
  if (s_disposer != 0) engine::Disposers::Remove(s_disposer);
  s_disposer = 0;
  s_instance.reset();
}

}  // namespace Vantor
