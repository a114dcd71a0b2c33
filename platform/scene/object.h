#pragma once
// Base of scene objects and components: a life token that weak references watch, so a reference to
// something destroyed reads as null instead of dangling.

#include <memory>

namespace engine {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  [[nodiscard]] std::weak_ptr<void> LifeToken() const { return life_; }

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// A non-owning reference that becomes null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
  Ref(T* target) : target_(target) {  // NOLINT(google-explicit-constructor)
    if (target != nullptr) token_ = target->LifeToken();
  }

  [[nodiscard]] T* get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace engine
