#pragma once
// Music for several voices at once: {"bpm", "volume", "loop", "repeats", "voices": [{"instrument",
// "volume", "notes": [[note | [chord notes] | 0, beats], ...]}, ...]}. Every voice lasts as long
// as the first; a looping piece wraps each note's ring-out to its start, so it loops without a seam.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "tools/pack/audio_encode.h"

namespace pack::synth {

// With render false only the description is checked and the result is empty.
std::optional<Samples> Ensemble(const nlohmann::json& description, bool render, std::string& error);

}  // namespace pack::synth
