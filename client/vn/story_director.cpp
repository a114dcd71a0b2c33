/*
 * Keeps one plain pointer to the running director without owning it. Uninstall clears it only on a
 * match, so a director that goes late cannot remove its successor.
 */
#include "client/vn/story_director.h"

#include "platform/log/log.h"

namespace Vantor {
namespace {
StoryDirector* g_director = nullptr;
}

StoryDirector* StoryDirector::Current() { return g_director; }

void StoryDirector::Install(StoryDirector* director) { g_director = director; }

void StoryDirector::Uninstall(StoryDirector* director) {
  if (g_director == director) g_director = nullptr;
}

StoryDirector* StoryDirector::Require(const char* what) {
  if (g_director == nullptr) engine::LogWarning("{}: no story director is running; nothing done", what);
  return g_director;
}

}  // namespace Vantor
