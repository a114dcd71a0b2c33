/*
 * Keeps a list of named attach and detach functions, through which one callback is connected to
 * all sources or to a single one. Adding a source does not attach it; that takes a later AttachAll
 * or AttachOne. The functions run while the list is being walked, so they must not add or remove
 * sources.
 */
#include "client/core/progress_sources.h"

#include <algorithm>
#include <memory>

namespace Vantor {
namespace {
struct Source {
  std::string name;
  ProgressSources::Attach attach;
  ProgressSources::Detach detach;
};
std::vector<Source>& Sources() {
  static std::vector<Source> s;
  return s;
}
Source* FindSource(const std::string& name) {
  for (auto& s : Sources()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}
}  // namespace

void ProgressSources::Add(std::string name, Attach attach, Detach detach) {
  // Replaces an entry of the same name, so names stay unique; this has to precede the move of the
  // name.
  Remove(name);
  Sources().push_back({std::move(name), std::move(attach), std::move(detach)});
}

void ProgressSources::AddEvent(std::string name, Multicast<bool>& (*event)()) {
  // Both lambdas share this listener id, with 0 meaning not attached. If the first attach stores
  // 5, a second removes listener 5 before storing its own id, so callbacks don't pile up.
  auto id = std::make_shared<int>(0);
  Add(
      std::move(name),
      [id, event](Callback f) {
        if (*id != 0) event().Remove(*id);
        *id = event().Add(std::move(f));
      },
      [id, event] {
        if (*id != 0) event().Remove(*id);
        *id = 0;
      });
}

void ProgressSources::Clear() { Sources().clear(); }

// Only forgets the entry: its detach is not called.
void ProgressSources::Remove(const std::string& name) {
  std::erase_if(Sources(), [&](const Source& s) { return s.name == name; });
}

void ProgressSources::AttachAll(const Callback& callback) {
  for (auto& s : Sources()) {
    if (s.attach) s.attach(callback);
  }
}

bool ProgressSources::AttachOne(const std::string& name, const Callback& callback) {
  Source* s = FindSource(name);
  if (s == nullptr || !s->attach) return false;
  s->attach(callback);
  return true;
}

void ProgressSources::DetachAll() {
  for (auto& s : Sources()) {
    if (s.detach) s.detach();
  }
}

bool ProgressSources::DetachOne(const std::string& name) {
  Source* s = FindSource(name);
  if (s == nullptr || !s->detach) return false;
  s->detach();
  return true;
}

std::vector<std::string> ProgressSources::Names() {
  std::vector<std::string> names;
  for (const auto& s : Sources()) names.push_back(s.name);
  return names;
}

}  // namespace Vantor
