#pragma once
// The component registry: every component class that a screen template may name declares here,
// once, its bindable fields and its handlers.
//
//   void UILobby::Describe(engine::ComponentType<UILobby>& t) {
//     t.Field("m_lbName", &UILobby::m_lbName);       // UILabel* : a component by node path
//     t.Field("kDelay", &UILobby::kDelay);           // float
//     t.Handler("OnTouchPlay", &UILobby::OnTouchPlay);
//   }
//   registry.Add<UILobby>("UILobby");               // calls UILobby::Describe
//
// Field types: numbers, bool, std::string, enums (number), Vec2/Vec3/Color/Rect, records, Handler,
// SceneObject* / Transform* / Ref<SceneObject> (a node path), T* / Ref<T> for a component T (a node
// path, the component found on that node), and std::vector of any of these.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/component.h"
#include "platform/templates/field_value.h"

namespace engine {

class BindContext;

struct FieldBinder {
  // Reads `value` into the field of `c`; references are queued on the context.
  std::function<void(Component& c, const nlohmann::json& value, BindContext& ctx, const std::string& where)> bind;
  // The field's current value as template JSON (for the gallery and for saving), when it has one.
  std::function<nlohmann::json(const Component& c)> read;
};

struct ComponentInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::map<std::string, FieldBinder, std::less<>> fields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> handlers;
  // Finds this class (or a subclass) on a node.
  std::function<Component*(SceneObject&)> find;
};

template <class T>
class ComponentType {
 public:
  explicit ComponentType(ComponentInfo& info) : info_(info) {}

  template <class C, class F>
  ComponentType& Field(const std::string& name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldBinder b;
    b.bind = [member](Component& c, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
      FieldValue<F>::Bind(static_cast<T&>(c).*member, v, ctx, where);
    };
    b.read = [member](const Component& c) { return FieldValue<F>::Read(static_cast<const T&>(c).*member); };
    info_.fields[name] = std::move(b);
    return *this;
  }

  // A field with its own reader, for values that need more than a plain assignment.
  ComponentType& Custom(const std::string& name,
                        std::function<void(T&, const nlohmann::json&, BindContext&, const std::string&)> bind) {
    FieldBinder b;
    b.bind = [bind = std::move(bind)](Component& c, const nlohmann::json& v, BindContext& ctx,
                                      const std::string& where) { bind(static_cast<T&>(c), v, ctx, where); };
    info_.fields[name] = std::move(b);
    return *this;
  }

  template <class C>
  ComponentType& Handler(const std::string& name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.handlers[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    return *this;
  }

  // Takes over the fields and handlers a base class declared.
  template <class Base>
  ComponentType& Inherit();

 private:
  ComponentInfo& info_;
};

class ComponentRegistry {
 public:
  // The registry that templates bind against unless they are given another.
  static ComponentRegistry& Global();

  template <class T>
  ComponentInfo& Add(const std::string& name) {
    ComponentInfo& info = by_name_[name];
    info = ComponentInfo{};
    info.name = name;
    info.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info.create = [] { return std::make_unique<T>(); };
    }
    info.find = [](SceneObject& o) -> Component* { return FindOn<T>(o); };
    by_type_[typeid(T)] = name;
    ComponentType<T> describer(info);
    if constexpr (requires { T::Describe(describer); }) T::Describe(describer);
    return info;
  }

  [[nodiscard]] const ComponentInfo* Find(std::string_view name) const;
  [[nodiscard]] const ComponentInfo* Find(std::type_index type) const;
  [[nodiscard]] std::vector<std::string> Names() const;

 private:
  template <class T>
  static Component* FindOn(SceneObject& o);

  std::map<std::string, ComponentInfo, std::less<>> by_name_;
  std::map<std::type_index, std::string> by_type_;
};

}  // namespace engine

#include "platform/scene/scene_object.h"

namespace engine {

template <class T>
Component* ComponentRegistry::FindOn(SceneObject& o) {
  return o.GetComponent<T>();
}

template <class T>
template <class Base>
ComponentType<T>& ComponentType<T>::Inherit() {
  static_assert(std::is_base_of_v<Base, T>);
  const ComponentInfo* base = ComponentRegistry::Global().Find(typeid(Base));
  if (base == nullptr) {
    // Describe the base on the fly so registration order does not matter.
    ComponentInfo scratch;
    ComponentType<Base> d(scratch);
    Base::Describe(d);
    for (auto& [k, v] : scratch.fields) info_.fields.emplace(k, v);
    for (auto& [k, v] : scratch.handlers) info_.handlers.emplace(k, v);
    return *this;
  }
  for (const auto& [k, v] : base->fields) info_.fields.emplace(k, v);
  for (const auto& [k, v] : base->handlers) info_.handlers.emplace(k, v);
  return *this;
}

}  // namespace engine
