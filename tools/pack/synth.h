#pragma once
// Sound synthesised from small JSON descriptions, so content can ship sounds without recordings.
//
// Effects: {"kind": "tone"|"chime"|"click"|"noise"|"sweep"|"notes", "frequency": Hz,
//           "seconds": length, "volume": 0..1}, or {"kind": "layers", ...} (synth_layers.h)
// Music:   {"wave": "sine"|"triangle"|"square"|"saw", "bpm": n, "loop": bool, "volume": 0..1,
//           "notes": [[MIDI note or 0 for a rest, beats], ...]}, one voice, or
//          {"bpm", "volume", "loop", "voices": [...]} for several instruments (synth_music.h)
// Voice:   {"speaker": character code, "text": line} gives a murmur of syllables, one per vowel
//           group, at a pitch of the speaker's own; its length follows the line.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "tools/pack/audio_encode.h"

namespace pack {

std::optional<Samples> SynthesiseTone(const nlohmann::json& description, std::string& error);
std::optional<Samples> SynthesiseVoice(const nlohmann::json& description, std::string& error);
// The same checks of a description as synthesis makes, without computing a single sample: what
// a lint needs.
bool CheckTone(const nlohmann::json& description, std::string& error);
bool CheckVoice(const nlohmann::json& description, std::string& error);

}  // namespace pack
