/*
 * Registers a template field that writes an enum member from an integer or from a name. A name's
 * position in the list becomes the enumerator's value, so the list must follow the enum's order
 * from zero without gaps.
 */
#pragma once
// Enumeration fields that a template may write by member name ("Center") or by number (4).

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/templates/registry.h"

namespace engine {

template <class T, class C, class E>
void EnumField(ComponentType<T>& t, const std::string& name, E C::*member,
               std::initializer_list<const char*> names) {
  std::vector<std::string> list(names.begin(), names.end());
  t.Custom(name, [member, list](T& c, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (v.is_number_integer()) {
      const int n = v.get<int>();
      if (n < 0 || n >= static_cast<int>(list.size()))
        return ctx.Error(where, "no member " + std::to_string(n));
      c.*member = static_cast<E>(n);
      return;
    }
    if (v.is_string()) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == v.get<std::string>()) {
          c.*member = static_cast<E>(i);
          return;
        }
      }
    }
    // Reached for an unknown name and for a value of the wrong type alike; the member keeps what
    // it held.
    std::string all;
    for (const auto& n : list) all += (all.empty() ? "" : ", ") + n;
    ctx.Error(where, "expected one of " + all);
  });
}

}  // namespace engine
