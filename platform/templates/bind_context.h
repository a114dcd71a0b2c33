#pragma once
// What binding a template's fields needs besides the value: where errors go, and the references to
// nodes, components and handlers that can only resolve once the whole tree exists.

#include <functional>
#include <string>
#include <vector>

#include "platform/templates/handler.h"

namespace engine {

class Component;
class SceneObject;

class BindContext {
 public:
  virtual ~BindContext() = default;
  virtual void Error(const std::string& where, const std::string& what) = 0;
  // `path` names a node inside the template, from its root ("" or "." is the root itself).
  virtual void DeferNode(const std::string& path, const std::string& where, std::function<void(SceneObject*)> set) = 0;
  virtual void DeferComponent(const std::string& path, const std::string& where, std::string type_name,
                              std::function<Component*(SceneObject&)> find, std::function<void(Component*)> set) = 0;
  // `spec` is "Type.Handler" (nearest such component) or "node/path#Type.Handler".
  virtual void DeferHandler(const std::string& spec, const std::string& where, std::function<void(Handler)> set) = 0;
};

}  // namespace engine
