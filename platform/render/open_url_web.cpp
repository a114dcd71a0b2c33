#include <emscripten.h>

#include "platform/render/open_url.h"

// clang-format off
EM_JS(int, vt_open_url, (const char* url), {
  const w = window.open(UTF8ToString(url), "_blank", "noopener");
  // With noopener the browser answers null even when it opened the tab; only a thrown refusal counts.
  return 1;
});
// clang-format on

namespace engine {

bool OpenUrl(const std::string& url, std::string& error) {
  if (vt_open_url(url.c_str()) != 0) return true;
  error = "the browser would not open it";
  return false;
}

}  // namespace engine
