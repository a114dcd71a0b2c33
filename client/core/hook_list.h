#pragma once
// A way to list the hooks a layer offers to the layers above it, so the game's composition can
// show that each one is bound. Each hook struct lists its fields once, next to its declaration;
// HookCount keeps that list honest when a field is added.

#include <cstddef>
#include <functional>
#include <string_view>

namespace Vantor {

struct HookEntry {
  std::string_view name;
  bool bound = false;
  // An optional hook has a working default below; binding it only replaces that default.
  bool optional = false;
};

using HookVisitor = std::function<void(const HookEntry&)>;

// How many std::function fields a hook struct of `size` bytes holds (they all have one size).
constexpr std::size_t HookCount(std::size_t size) { return size / sizeof(std::function<void()>); }

}  // namespace Vantor
