#pragma once
// Every process-wide instance (the game's singletons) registers how to dispose of itself here, so
// a fresh start, or the test fixture between tests, can drop them all.

#include <functional>
#include <string>

namespace engine {

class Disposers {
 public:
  // Returns an id for Remove. Disposers run newest first.
  static int Add(std::string name, std::function<void()> dispose);
  static void Remove(int id);
  static void DisposeAll();
  static std::size_t Count();
};

}  // namespace engine
