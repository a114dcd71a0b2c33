#pragma once
// Screen templates: JSON files under the built-in resources, one per template path
// ("Prefabs/UI/UILobby" is resources/Prefabs/UI/UILobby.json), instantiated as a tree of scene
// objects with their components and fields bound by name. The format is described in FORMAT.md
// beside this file.
//
// A name that does not bind (an unknown component type, field or handler, a path that names no
// node, a node without the component a field wants) is an error naming the template path and the
// name. In strict mode (debug builds and tests) Instantiate throws TemplateError with every error;
// otherwise the errors go to the debug log and the object is still made, with those fields unset.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/templates/registry.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

class TemplateError : public std::runtime_error {
 public:
  explicit TemplateError(const std::string& what) : std::runtime_error(what) {}
};

struct InstantiateResult {
  SceneObject* root = nullptr;
  std::vector<std::string> errors;
};

class Templates {
 public:
  // Strict by default in debug builds.
  static void SetStrict(bool strict);
  static bool strict();

  // Where template text comes from; by default the files under Folders::resources().
  using Source = std::function<std::optional<std::string>(std::string_view path)>;
  static void SetSource(Source source);
  static bool Exists(std::string_view path);
  static void ClearCache();

  // Instantiates the template at `path` under `parent` (null: a root of the current scene).
  static SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  static InstantiateResult TryInstantiate(std::string_view path, Transform* parent = nullptr,
                                          const ComponentRegistry& registry = ComponentRegistry::Global());
  // The same from a parsed document; `path` only names it in messages.
  static InstantiateResult TryInstantiateJson(const nlohmann::json& doc, std::string_view path, Transform* parent,
                                              const ComponentRegistry& registry = ComponentRegistry::Global());

  // Render layers by name for templates ("Default" 0, "UI" 5, and any added).
  static void AddLayerName(std::string name, int layer);
  static std::optional<int> LayerByName(std::string_view name);
};

}  // namespace engine
