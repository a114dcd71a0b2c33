#pragma once
// Effects built from layers: {"kind": "layers", "seconds", "volume", "layers": [{"type":
// "tone"|"noise"|"thump"|"pluck"|"bell", "start", "seconds", "frequency", "to", "decay",
// "attack", "cutoff", "highpass", "swell", "vibrato", "volume", "times": [offsets]}, ...]}.
// A layer sounds once at "start", or once per offset of "times" after it; the mix is scaled so
// its loudest sample meets "volume".

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "tools/pack/audio_encode.h"

namespace pack::synth {

// With render false only the description is checked and the result is empty.
std::optional<Samples> Layers(const nlohmann::json& description, bool render, std::string& error);

}  // namespace pack::synth
