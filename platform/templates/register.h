#pragma once
// VT_REGISTER_COMPONENT(Type, "Name"): adds Type to the global component registry when the program
// starts, so a template can name it. Put it in the class's .cpp file. Libraries that use it are
// linked whole (see vt_library's WHOLE option), so no registration is dropped by the linker.

#include "platform/templates/registry.h"

#define VT_REGISTER_CONCAT2(a, b) a##b
#define VT_REGISTER_CONCAT(a, b) VT_REGISTER_CONCAT2(a, b)
#define VT_REGISTER_COMPONENT(Type, Name)                                     \
  namespace {                                                                 \
  [[maybe_unused]] const bool VT_REGISTER_CONCAT(vt_registered_, __COUNTER__) = \
      (::engine::ComponentRegistry::Global().Add<Type>(Name), true);          \
  }
