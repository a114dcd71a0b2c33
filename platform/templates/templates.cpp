/*
 * Turns JSON templates into scene objects. A template's text comes from the set source or the
 * resources folder, is parsed, and goes to a Builder that creates nodes depth first, attaches
 * components and binds their fields. References to nodes, components and handlers are queued
 * during that pass and resolved once the tree stands; a nested template gets its own Builder and
 * is resolved before the outer one. Problems are collected as text while the build goes on, and
 * `Instantiate` then throws or logs them depending on strictness. The source, document cache and
 * layer names are shared by the whole program.
 */
#include "platform/templates/templates.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/storage/folders.h"
#include "platform/templates/bind_context.h"

namespace engine {
namespace {

using JsonDoc = nlohmann::json;

// Without NDEBUG a template mistake throws by default; with it, the mistake is logged and whatever
// was built is used. `SetStrict` overrides either.
struct State {
#ifdef NDEBUG
  bool strict = false;
#else
  bool strict = true;
#endif
  Templates::Source source;
  std::map<std::string, std::shared_ptr<const JsonDoc>, std::less<>> cache;
  std::map<std::string, int, std::less<>> layers = {{"Default", 0}, {"UI", 5}};
};
State& S() {
  static State s;
  return s;
}

std::optional<std::string> ReadResourceFile(std::string_view path) {
  const auto file = Folders::resources() / (std::string(path) + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One document being built: its root, its deferred references and where its errors go.
class Builder final : public BindContext {
 public:
  // The registry and the error list are held by reference, so both must outlive the builder.
  // Nested builders append to the same list; `depth` is 0 for the outermost template.
  Builder(std::string path, const ComponentRegistry& registry, std::vector<std::string>& errors, int depth)
      : path_(std::move(path)), registry_(registry), errors_(errors), depth_(depth) {}

  SceneObject* Build(const JsonDoc& doc, Transform* parent) {
    if (!doc.is_object()) {
      Error("", "a template is a JSON object");
      return nullptr;
    }
    // Resolution waits for `root_`, since paths are looked up from it and may name nodes that come
    // later in the document.
    root_ = BuildNode(doc, parent, "", true);
    Resolve();
    return root_;
  }

  void Error(const std::string& where, const std::string& what) override {
    errors_.push_back(path_ + (where.empty() ? "" : ": " + where) + ": " + what);
  }

  void DeferNode(const std::string& path, const std::string& where, std::function<void(SceneObject*)> set) override {
    nodes_.push_back({path, where, std::move(set)});
  }
  void DeferComponent(const std::string& path, const std::string& where, std::string type_name,
                      std::function<Component*(SceneObject&)> find, std::function<void(Component*)> set) override {
    components_.push_back({path, where, std::move(type_name), std::move(find), std::move(set)});
  }
  void DeferHandler(const std::string& spec, const std::string& where, std::function<void(Handler)> set) override {
    // The node being built is recorded because a spec without a path is searched from there at
    // resolve time, when `current_node_` has moved on.
    handlers_.push_back({spec, where, current_node_, std::move(set)});
  }

 private:
  struct NodeRef {
    std::string path, where;
    std::function<void(SceneObject*)> set;
  };
  struct ComponentRef {
    std::string path, where, type;
    std::function<Component*(SceneObject&)> find;
    std::function<void(Component*)> set;
  };
  struct HandlerRef {
    std::string spec, where;
    Ref<SceneObject> node;
    std::function<void(Handler)> set;
  };

  static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

  // Builds one node and its subtree. `node_path` serves error messages only. A null result means
  // that a nested template failed; this node's other keys are then skipped, while its siblings are
  // still built.
  SceneObject* BuildNode(const JsonDoc& node, Transform* parent, const std::string& node_path, bool is_root) {
    static const char* kKeys[] = {"name",     "tag",        "active",   "layer", "position", "rotation",
                                  "scale",    "components", "children", "template", "comment"};
    for (const auto& [key, value] : node.items()) {
      bool known = false;
      for (const char* k : kKeys) known = known || key == k;
      if (!known) Error(node_path.empty() ? "(root)" : node_path, "unknown node key \"" + key + "\"");
    }

    SceneObject* obj = nullptr;
    if (auto t = node.find("template"); t != node.end()) {
      obj = BuildNested(*t, parent, node_path);
      if (obj == nullptr) return nullptr;
    } else {
      std::string name = node.value("name", std::string("Node"));
      Scene* scene = parent != nullptr ? &parent->gameObject().scene() : Scene::Current();
      obj = scene->CreateObject(name, parent);
      // Built inactive so no component wakes before every field and reference is bound.
      if (is_root) obj->SetActive(false);
    }
    // This and the keys below are applied after a nested template is built, so they override its
    // root's name, tag, layer and transform. A key left out keeps what the nested template set.
    if (auto n = node.find("name"); n != node.end() && n->is_string()) obj->SetName(n->get<std::string>());
    const std::string where = node_path.empty() ? "(root)" : node_path;
    if (auto v = node.find("tag"); v != node.end()) {
      if (v->is_string()) obj->SetTag(v->get<std::string>()); else Error(where, "tag: expected a string");
    }
    if (auto v = node.find("layer"); v != node.end()) {
      if (v->is_number_integer()) {
        obj->SetLayer(v->get<int>());
      } else if (auto l = v->is_string() ? Templates::LayerByName(v->get<std::string>()) : std::nullopt) {
        obj->SetLayer(*l);
      } else {
        Error(where, "layer: expected a layer number or name");
      }
    }
    ReadTransform(node, obj->transform(), where);

    // Must be set just before the components, because the handlers they defer record this node.
    // Building the children first would leave it pointing at a descendant.
    current_node_ = obj;
    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) {
        Error(where, "components: expected an array");
      } else {
        for (const auto& c : *comps) BuildComponent(c, *obj, where);
      }
    }
    if (auto kids = node.find("children"); kids != node.end()) {
      if (!kids->is_array()) {
        Error(where, "children: expected an array");
      } else {
        for (const auto& k : *kids) {
          if (!k.is_object()) {
            Error(where, "children: each child is an object");
            continue;
          }
          // An unnamed child that includes a template is labelled by the last part of the
          // template's path: under "Panel", "UI/Common/Button" gives "Panel/Button". Without a
          // slash, npos + 1 wraps to 0 and the whole name is kept.
          const std::string child_name =
              k.contains("name") ? k.value("name", std::string("Node")) : k.value("template", std::string("Node"));
          const std::string child_path = Join(node_path, child_name.substr(child_name.rfind('/') + 1));
          BuildNode(k, &obj->transform(), child_path, false);
        }
      }
    }
    // For the root the wish is only remembered: references are still queued at this point, so the
    // caller applies it after `Build` returns.
    const bool active = node.value("active", true);
    if (is_root) {
      pending_active_ = active;
    } else if (!active) {
      obj->SetActive(false);
    }
    return obj;
  }

  SceneObject* BuildNested(const JsonDoc& ref, Transform* parent, const std::string& node_path) {
    if (!ref.is_string()) {
      Error(node_path, "template: expected a template path");
      return nullptr;
    }
    // Builders at depth 0 to 16 may include another template; one at depth 17 reports this
    // instead. The limit is what ends the recursion when a template includes itself.
    if (depth_ > 16) {
      Error(node_path, "templates nest too deep (a template that includes itself?)");
      return nullptr;
    }
    const std::string path = ref.get<std::string>();
    auto text = S().source ? S().source(path) : ReadResourceFile(path);
    if (!text) {
      Error(node_path, "template \"" + path + "\" not found");
      return nullptr;
    }
    JsonDoc doc = JsonDoc::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
      Error(node_path, "template \"" + path + "\" is not valid JSON");
      return nullptr;
    }
    Builder nested(path, registry_, errors_, depth_ + 1);
    SceneObject* obj = nested.Build(doc, parent);
    // The nested template's own references have been resolved by now, so its root can take the
    // state its document asked for.
    if (obj != nullptr) obj->SetActive(nested.pending_active_);
    return obj;
  }

  void ReadTransform(const JsonDoc& node, Transform& t, const std::string& where) {
    // A bare number means z for position and rotation but all three axes for scale: "rotation": 90
    // sets z to 90, "scale": 2 gives (2, 2, 2). A two-element array keeps the current z.
    const auto vec = [&](const char* key, Vec3& out, bool scalar_is_uniform) {
      auto v = node.find(key);
      if (v == node.end()) return;
      if (v->is_number()) {
        const float f = v->get<float>();
        out = scalar_is_uniform ? Vec3{f, f, f} : Vec3{out.x, out.y, f};
        return;
      }
      float f[3] = {out.x, out.y, out.z};
      if (!detail::ReadFloats(*v, f, 3)) return Error(where, std::string(key) + ": expected [x, y] or [x, y, z]");
      out = {f[0], f[1], f[2]};
    };
    vec("position", t.localPosition, false);
    vec("rotation", t.localEulerAngles, false);
    vec("scale", t.localScale, true);
  }

  void BuildComponent(const JsonDoc& c, SceneObject& obj, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Error(where, "a component needs a \"type\"");
      return;
    }
    const std::string type = c["type"].get<std::string>();
    const ComponentInfo* info = registry_.Find(type);
    if (info == nullptr) {
      Error(where, "unknown component type \"" + type + "\"");
      return;
    }
    // `create` is empty for classes that are abstract or have no default constructor. They can be
    // registered and found as handler targets, but not built here.
    if (!info->create) {
      Error(where, "component type \"" + type + "\" cannot be made from a template");
      return;
    }
    for (const auto& [key, value] : c.items()) {
      if (key != "type" && key != "enabled" && key != "fields" && key != "comment") {
        Error(where + " " + type, "unknown component key \"" + key + "\"");
      }
    }
    std::unique_ptr<Component> comp = info->create();
    if (auto e = c.find("enabled"); e != c.end() && e->is_boolean()) comp->SetEnabled(e->get<bool>());
    Component* raw = obj.AttachComponent(std::move(comp));
    if (auto fields = c.find("fields"); fields != c.end()) {
      if (!fields->is_object()) {
        Error(where + " " + type, "fields: expected an object");
        return;
      }
      // nlohmann::json keeps object keys sorted, so fields bind in name order, not in the order
      // written. A field's reader must not rely on the written order.
      for (const auto& [name, value] : fields->items()) {
        const std::string at = where + " " + type + "." + name;
        auto f = info->fields.find(name);
        if (f == info->fields.end()) {
          Error(at, "unknown field \"" + name + "\"");
          continue;
        }
        // An error in one field is recorded and the loop goes on, so the remaining fields are
        // still bound.
        f->second.bind(*raw, value, *this, at);
      }
    }
  }

  SceneObject* FindNode(const std::string& path) const {
    if (root_ == nullptr) return nullptr;
    if (path.empty() || path == ".") return root_;
    Transform* t = root_->transform().Find(path);
    return t == nullptr ? nullptr : &t->gameObject();
  }

  // Splits at '#' first and then at the last '.', so dots in node names do not matter:
  // "Panel/Box#UILobby.OnTouchPlay" gives path "Panel/Box", type "UILobby" and handler
  // "OnTouchPlay". A failure is reported and leaves the handler field as it was.
  void ResolveHandler(const HandlerRef& h) {
    std::string spec = h.spec;
    SceneObject* start = h.node.get();
    std::string node_path;
    if (auto hash = spec.find('#'); hash != std::string::npos) {
      node_path = spec.substr(0, hash);
      spec = spec.substr(hash + 1);
      start = FindNode(node_path);
      if (start == nullptr) return Error(h.where, "handler \"" + h.spec + "\": no node \"" + node_path + "\"");
    }
    const auto dot = spec.rfind('.');
    if (dot == std::string::npos) return Error(h.where, "handler \"" + h.spec + "\": expected \"Type.Handler\"");
    const std::string type = spec.substr(0, dot);
    const std::string method = spec.substr(dot + 1);
    const ComponentInfo* info = registry_.Find(type);
    if (info == nullptr) return Error(h.where, "handler \"" + h.spec + "\": unknown component type \"" + type + "\"");
    auto fn = info->handlers.find(method);
    if (fn == info->handlers.end()) return Error(h.where, "handler \"" + h.spec + "\": unknown handler \"" + method + "\"");

    Component* target = nullptr;
    if (!node_path.empty()) {
      // With a path, the component must sit on that very node; no wider search follows.
      target = start != nullptr ? info->find(*start) : nullptr;
    } else {
      // Nearest first: the node and its ancestors, then anywhere in this template.
      for (Transform* t = start != nullptr ? &start->transform() : nullptr; t != nullptr && target == nullptr; t = t->parent()) {
        target = info->find(t->gameObject());
      }
      // The climb above follows scene parents, so it can leave this template and reach a component
      // of the screen that includes it. Only when it finds nothing is the template's own tree
      // searched, and the callback returns false at the first match.
      if (target == nullptr && root_ != nullptr) {
        root_->Walk(true, [&](SceneObject& o) {
          target = info->find(o);
          return target == nullptr;
        });
      }
    }
    if (target == nullptr) return Error(h.where, "handler \"" + h.spec + "\": no " + type + " to call");
    // A raw pointer captured by the handler would dangle once the component is destroyed; the Ref
    // is checked on each call instead. `call` is copied so that the handler does not depend on the
    // registry entry.
    Ref<Component> ref(target);
    auto call = fn->second;
    h.set(Handler{h.spec, [ref, call] {
                    if (Component* c = ref.get()) call(*c);
                  }});
  }

  // A reference that fails is reported and skipped, so one pass lists the template's other
  // problems too.
  void Resolve() {
    for (const auto& n : nodes_) {
      SceneObject* o = FindNode(n.path);
      if (o == nullptr) {
        Error(n.where, "no node \"" + n.path + "\"");
        continue;
      }
      n.set(o);
    }
    for (const auto& c : components_) {
      SceneObject* o = FindNode(c.path);
      if (o == nullptr) {
        Error(c.where, "no node \"" + c.path + "\"");
        continue;
      }
      Component* found = c.find(*o);
      if (found == nullptr) {
        Error(c.where, "node \"" + c.path + "\" has no " + c.type);
        continue;
      }
      c.set(found);
    }
    for (const auto& h : handlers_) ResolveHandler(h);
  }

  std::string path_;
  const ComponentRegistry& registry_;
  std::vector<std::string>& errors_;
  int depth_;
  SceneObject* root_ = nullptr;
  SceneObject* current_node_ = nullptr;
  bool pending_active_ = true;
  std::vector<NodeRef> nodes_;
  std::vector<ComponentRef> components_;
  std::vector<HandlerRef> handlers_;

 public:
  [[nodiscard]] bool pendingActive() const { return pending_active_; }
};

// Returns the parsed document, or null with one error added. Failures are not cached, so the next
// call asks the source again.
std::shared_ptr<const JsonDoc> Load(std::string_view path, std::vector<std::string>& errors) {
  auto& s = S();
  if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;
  auto text = s.source ? s.source(path) : ReadResourceFile(path);
  if (!text) {
    errors.push_back(std::string(path) + ": template not found");
    return nullptr;
  }
  JsonDoc::parser_callback_t none = nullptr;
  try {
    auto doc = std::make_shared<const JsonDoc>(JsonDoc::parse(*text, none, true, true));
    s.cache.emplace(std::string(path), doc);
    return doc;
  } catch (const JsonDoc::parse_error& e) {
    errors.push_back(std::string(path) + ": not valid JSON: " + e.what());
    return nullptr;
  }
}

// In strict mode the tree is destroyed before the throw, so no half-bound screen stays in the
// scene. Otherwise the errors are logged one by one and the caller gets the root, which may be
// null.
SceneObject* Finish(InstantiateResult&& r, std::string_view path) {
  if (r.errors.empty()) return r.root;
  std::string all;
  for (const auto& e : r.errors) all += e + "\n";
  if (Templates::strict()) {
    if (r.root != nullptr) r.root->scene().DestroyImmediate(r.root);
    throw TemplateError(all);
  }
  for (const auto& e : r.errors) LogError("template {}", e);
  (void)path;
  return r.root;
}

}  // namespace

void Templates::SetStrict(bool strict) { S().strict = strict; }
bool Templates::strict() { return S().strict; }
void Templates::SetSource(Source source) {
  S().source = std::move(source);
  // Cached documents came from the old source and would otherwise still be served.
  S().cache.clear();
}
void Templates::ClearCache() { S().cache.clear(); }

// Does not parse: a template with broken JSON still counts as existing, and the text read here is
// not kept in the cache.
bool Templates::Exists(std::string_view path) {
  if (S().cache.contains(path)) return true;
  return S().source ? S().source(path).has_value() : ReadResourceFile(path).has_value();
}

InstantiateResult Templates::TryInstantiateJson(const nlohmann::json& doc, std::string_view path, Transform* parent,
                                                const ComponentRegistry& registry) {
  InstantiateResult r;
  Builder b(std::string(path), registry, r.errors, 0);
  r.root = b.Build(doc, parent);
  // Activation comes last, when the queued references have been either set or reported.
  if (r.root != nullptr) r.root->SetActive(b.pendingActive());
  return r;
}

InstantiateResult Templates::TryInstantiate(std::string_view path, Transform* parent, const ComponentRegistry& registry) {
  InstantiateResult r;
  auto doc = Load(path, r.errors);
  // On failure the result carries the load error and a null root. A successful load adds no
  // errors, so the fresh result returned below loses none.
  if (!doc) return r;
  return TryInstantiateJson(*doc, path, parent, registry);
}

SceneObject* Templates::Instantiate(std::string_view path, Transform* parent) {
  return Finish(TryInstantiate(path, parent), path);
}

// A name already present is given the new number, including "Default" and "UI"; nodes built
// earlier keep theirs.
void Templates::AddLayerName(std::string name, int layer) { S().layers[std::move(name)] = layer; }

std::optional<int> Templates::LayerByName(std::string_view name) {
  auto it = S().layers.find(name);
  if (it == S().layers.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
