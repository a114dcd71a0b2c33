#pragma once
// The desktop's samples: the encoded file while it may still be decoded, its music stream when it
// streams (Ogg), and an SDL2_mixer chunk in the mixer's output format once decoded.

#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct SoundData {
  std::string name;                   // for the decoding's warning
  std::vector<std::uint8_t> encoded;  // what the stream reads, while it may still be decoded
  Mix_Music* music = nullptr;
  Mix_Chunk* chunk = nullptr;
  bool failed = false;  // decoding was tried and failed
};

}  // namespace engine
