#include "platform/app/disposers.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
struct Entry {
  int id;
  std::string name;
  std::function<void()> dispose;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> e;
  return e;
}
int g_next = 1;
}  // namespace

int Disposers::Add(std::string name, std::function<void()> dispose) {
  Entries().push_back({g_next, std::move(name), std::move(dispose)});
  return g_next++;
}

void Disposers::Remove(int id) {
  std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
}

void Disposers::DisposeAll() {
  // A disposer may remove itself or add others; take them one at a time from the back.
  while (!Entries().empty()) {
    Entry e = std::move(Entries().back());
    Entries().pop_back();
    if (e.dispose) e.dispose();
  }
}

std::size_t Disposers::Count() { return Entries().size(); }

}  // namespace engine
