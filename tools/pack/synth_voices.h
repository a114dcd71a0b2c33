#pragma once
// The instruments music and layered effects are played on: each renders one note or hit into
// a buffer of samples from its start, ringing out past its length where the instrument does.

#include <string>

#include "tools/pack/audio_encode.h"

namespace pack::synth {

struct Note {
  double hz = 0;        // pitch; 0 for drums
  double seconds = 0;   // how long the note is held
  double volume = 1;
};

bool KnownInstrument(const std::string& name);
// Samples of one note on the instrument, release included. Same arguments, same samples.
Samples Play(const std::string& instrument, const Note& note, unsigned seed);

}  // namespace pack::synth
