#pragma once
// When written files reach lasting storage. On the desktop that is the disk (fsync); in the browser
// the files live in memory and IndexedDB keeps them (Emscripten's IDBFS), copied over by a sync.

#include <filesystem>

namespace engine {

// Waits until what was renamed into `folder` is lasting: the folder's entry flushed on the
// desktop, the IndexedDB copy written in the browser. False when that failed.
bool MakeDurable(const std::filesystem::path& folder);

// What can be fetched again (the bundle cache) need not be waited for: the desktop's system
// writes it back by itself, the browser copies it to IndexedDB soon.
void PersistSoon();

}  // namespace engine
