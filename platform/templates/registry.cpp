/*
 * Looks up registered component classes by name, or by C++ type through the name recorded for it.
 */
#include "platform/templates/registry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
  // Built on first use, so registrations that run during static initialisation find it ready.
  static ComponentRegistry r;
  return r;
}

const ComponentInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &it->second;
}

const ComponentInfo* ComponentRegistry::Find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  out.reserve(by_name_.size());
  for (const auto& [k, v] : by_name_) out.push_back(k);
  return out;
}

}  // namespace engine
