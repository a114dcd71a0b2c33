#include <emscripten.h>

#include "platform/storage/durable.h"

// Every folder the game keeps (see web_main) is an IDBFS mount; one sync copies all of them. Syncs
// do not overlap: one asked for while another runs follows it.
// clang-format off
EM_JS(void, vt_persist_soon, (), {
  const p = Module.vtPersist || (Module.vtPersist = {running: null, again: false});
  if (typeof IDBFS === "undefined" || !FS.syncfs) return;
  if (p.running) { p.again = true; return; }
  const run = function() {
    p.again = false;
    p.running = new Promise(function(done) {
      FS.syncfs(false, function(error) { p.lastError = error || null; done(!error); });
    }).then(function(ok) {
      p.running = null;
      if (p.again) run();
      return ok;
    });
    return p.running;
  };
  run();
});
EM_ASYNC_JS(int, vt_persist_wait, (), {
  const p = Module.vtPersist;
  if (!p) return 1;
  // Wait for the sync that covers this write: the running one, then the one queued after it.
  while (p.running) await p.running;
  return p.lastError ? 0 : 1;
});
// clang-format on

namespace engine {

bool MakeDurable(const std::filesystem::path& /*folder*/) {
  vt_persist_soon();
  return vt_persist_wait() != 0;
}

void PersistSoon() { vt_persist_soon(); }

}  // namespace engine
