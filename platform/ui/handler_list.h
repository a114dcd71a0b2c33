#pragma once
// Lists of handlers bound by name: a template writes one "Type.Handler" or an array of them, and
// code may add its own. They run from a copy, since a handler may change the list or destroy its
// owner, with `current` pointing at the widget whose handlers run.

#include <string>
#include <vector>

#include "platform/templates/field_value.h"
#include "platform/templates/handler.h"
#include "platform/templates/registry.h"

namespace engine {

template <class T>
void HandlerListField(ComponentType<T>& t, const std::string& name, std::vector<Handler> T::*member) {
  t.Custom(name, [member](T& c, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    if (v.is_string()) {
      (c.*member).assign(1, Handler{});
      FieldValue<Handler>::Bind((c.*member)[0], v, ctx, where);
      return;
    }
    FieldValue<std::vector<Handler>>::Bind(c.*member, v, ctx, where);
  });
}

template <class T>
void RunHandlers(const std::vector<Handler>& list, T*& current, T* self) {
  T* previous = current;
  current = self;
  const std::vector<Handler> copy = list;
  for (const auto& h : copy) h();
  current = previous;
}

}  // namespace engine
