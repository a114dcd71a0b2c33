/*
 * Converts between JSON template values and C++ fields, with a `FieldValue` specialisation chosen
 * by the field's type. `Bind` writes plain values at once and reports a bad one through the
 * context without stopping the build. References to nodes, components and handlers are queued as
 * setters that run once the tree exists. Those setters hold the field's address, so the object
 * that owns the field must not move or die before they have run. `Read` gives the value back as
 * JSON, or null for node and component references, whose path is not kept in the field.
 */
#pragma once
// How each kind of field reads its template value. See registry.h for the list of kinds.

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/json/fill.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/templates/bind_context.h"
#include "platform/templates/handler.h"

namespace engine {

class SceneObject;
class Transform;
class Component;

namespace detail {
// Reads up to `n` numbers from an array; false if it is not an array of numbers.
bool ReadFloats(const nlohmann::json& v, float* out, int n);
// "#RRGGBB", "#RRGGBBAA", "RRGGBB" or [r, g, b(, a)] with components in 0..1.
bool ReadColor(const nlohmann::json& v, Color& out);
SceneObject* NodeOf(Transform* t);
Transform* TransformOf(SceneObject* o);
std::string ShortTypeName(const std::type_info& t);
}  // namespace detail

// The fallback for types without a specialisation below. Filling one record may report several
// problems; each becomes its own error at the same place.
template <class F, class Enable = void>
struct FieldValue {
  // Numbers, bool, strings, enums, records and other JSON-fillable values.
  static void Bind(F& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    json::FillReport report;
    json::FillValue(out, v, where, &report);
    for (const auto& p : report.problems) ctx.Error(where, p);
  }
  static nlohmann::json Read(const F& v) { return json::ToJsonValue(v); }
};

template <>
struct FieldValue<Vec2> {
  static void Bind(Vec2& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    // Starts from the current value, so a shorter array changes only the front: [3] on (1, 2)
    // gives (3, 2). Working on a copy also keeps the field intact when a later element is not a
    // number.
    float f[2] = {out.x, out.y};
    if (!detail::ReadFloats(v, f, 2)) return ctx.Error(where, "expected [x, y]");
    out = {f[0], f[1]};
  }
  static nlohmann::json Read(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldValue<Vec3> {
  static void Bind(Vec3& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    float f[3] = {out.x, out.y, out.z};
    if (!detail::ReadFloats(v, f, 3)) return ctx.Error(where, "expected [x, y, z]");
    out = {f[0], f[1], f[2]};
  }
  static nlohmann::json Read(const Vec3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldValue<Rect> {
  static void Bind(Rect& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    float f[4] = {out.x, out.y, out.width, out.height};
    // [10, 20] moves the rectangle and keeps its width and height.
    if (!detail::ReadFloats(v, f, 4)) return ctx.Error(where, "expected [x, y, width, height]");
    out = {f[0], f[1], f[2], f[3]};
  }
  static nlohmann::json Read(const Rect& v) { return {v.x, v.y, v.width, v.height}; }
};

template <>
struct FieldValue<Color> {
  static void Bind(Color& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (!detail::ReadColor(v, out)) ctx.Error(where, "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
  }
  static nlohmann::json Read(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldValue<Handler> {
  static void Bind(Handler& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (!v.is_string()) return ctx.Error(where, "expected \"Type.Handler\"");
    // An empty string means no handler: nothing is queued, no error is raised and `out` keeps what
    // it had.
    if (v.get<std::string>().empty()) return;
    ctx.DeferHandler(v.get<std::string>(), where, [&out](Handler h) { out = std::move(h); });
  }
  static nlohmann::json Read(const Handler& h) { return h.name; }
};

template <>
struct FieldValue<SceneObject*> {
  static void Bind(SceneObject*& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    // Null is accepted as "no reference" and leaves the pointer as it was.
    if (v.is_null()) return;
    if (!v.is_string()) return ctx.Error(where, "expected a node path");
    ctx.DeferNode(v.get<std::string>(), where, [&out](SceneObject* o) { out = o; });
  }
  static nlohmann::json Read(SceneObject* const& /*unused*/) { return nullptr; }
};

template <>
struct FieldValue<Ref<SceneObject>> {
  static void Bind(Ref<SceneObject>& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (v.is_null()) return;
    if (!v.is_string()) return ctx.Error(where, "expected a node path");
    ctx.DeferNode(v.get<std::string>(), where, [&out](SceneObject* o) { out = o; });
  }
  static nlohmann::json Read(const Ref<SceneObject>& /*unused*/) { return nullptr; }
};

template <>
struct FieldValue<Transform*> {
  static void Bind(Transform*& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (v.is_null()) return;
    if (!v.is_string()) return ctx.Error(where, "expected a node path");
    // Paths name nodes, so the transform is taken from the node that was found.
    ctx.DeferNode(v.get<std::string>(), where, [&out](SceneObject* o) { out = detail::TransformOf(o); });
  }
  static nlohmann::json Read(Transform* const& /*unused*/) { return nullptr; }
};

// Shared by `T*` and `Ref<T>` fields; `Out` is whichever of the two the field is.
template <class T>
struct ComponentPointerField {
  template <class Out>
  static void Bind(Out& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (v.is_null()) return;
    if (!v.is_string()) return ctx.Error(where, "expected a node path");
    // The context handles components without knowing T, so the first callback finds a T on the
    // node and the second casts the plain Component pointer back to T. The short type name is
    // there for messages.
    ctx.DeferComponent(
        v.get<std::string>(), where, detail::ShortTypeName(typeid(T)),
        [](SceneObject& o) -> Component* { return FindComponentOn<T>(o); },
        [&out](Component* c) { out = dynamic_cast<T*>(c); });
  }
  template <class U>
  static Component* FindComponentOn(SceneObject& o);
};

// `is_base_of` needs the complete class, so a file that describes such a field must include T's
// definition, not just declare it.
template <class T>
struct FieldValue<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Bind(T*& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    ComponentPointerField<T>::Bind(out, v, ctx, where);
  }
  static nlohmann::json Read(T* const& /*unused*/) { return nullptr; }
};

template <class T>
struct FieldValue<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Bind(Ref<T>& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    ComponentPointerField<T>::Bind(out, v, ctx, where);
  }
  static nlohmann::json Read(const Ref<T>& /*unused*/) { return nullptr; }
};

template <class E>
struct FieldValue<std::vector<E>> {
  static void Bind(std::vector<E>& out, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (!v.is_array()) return ctx.Error(where, "expected an array");
    // Sized first: deferred references point into the elements.
    out.assign(v.size(), E{});
    // Elements bind on top of default values, not the vector's old contents. Errors carry the
    // index, as in "items[2]".
    for (std::size_t i = 0; i < v.size(); ++i) {
      FieldValue<E>::Bind(out[i], v[i], ctx, where + "[" + std::to_string(i) + "]");
    }
  }
  static nlohmann::json Read(const std::vector<E>& v) {
    nlohmann::json a = nlohmann::json::array();
    // A vector of node or component references reads as an array of nulls, so its length is still
    // visible.
    for (const auto& e : v) a.push_back(FieldValue<E>::Read(e));
    return a;
  }
};

}  // namespace engine

#include "platform/scene/scene_object.h"

namespace engine {
// Defined after scene_object.h is included, because calling `GetComponent` needs the complete
// SceneObject, which is only declared further up.
template <class T>
template <class U>
Component* ComponentPointerField<T>::FindComponentOn(SceneObject& o) {
  return o.GetComponent<U>();
}
}  // namespace engine
