#pragma once
// Music for several voices at once: {"bpm", "volume", "loop", "repeats", "voices": [{"instrument",
// "volume", "notes": [[note | [chord notes] | 0, beats], ...]}, ...]}. Every voice lasts as long
// as the first; a looping piece wraps each note's ring-out to its start, so it loops without a seam.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "tools/pack/audio_encode.h"

namespace pack::synth {

std::optional<Samples> Ensemble(const nlohmann::json& description, std::string& error);

}  // namespace pack::synth
