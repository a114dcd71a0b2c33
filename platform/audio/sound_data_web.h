#pragma once
// The browser's samples: an AudioBuffer that Web Audio decodes from the file's bytes, named by a
// number the page keeps. Its length is read from the file itself, so it is known at once although
// the browser decodes in the background.

namespace engine {

struct SoundData {
  int buffer = 0;  // the page's AudioBuffer; 0: none
  long frames = 0;
  int rate = 0;
};

}  // namespace engine
