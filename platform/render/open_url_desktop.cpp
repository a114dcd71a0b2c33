/*
 * Passes the address to SDL and returns SDL's own failure text.
 */
#include <SDL.h>

#include "platform/render/open_url.h"

namespace engine {

bool OpenUrl(const std::string& url, std::string& error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace engine
