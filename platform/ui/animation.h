#pragma once
// Animation: named clips of keyframes played on an object and its children. A clip animates the
// local position, local scale, alpha (of a widget or panel) and active flag of nodes named by path
// from the animated object, and calls handlers by name at given times: an event "END_ANIMATION"
// calls the handler of that name on whichever component of the animated object declares it.
//
// In a template:
//   {"type": "Animation", "fields": {"playAutomatically": true, "clip": "Show", "clips": [
//     {"name": "Show", "length": 0.5, "wrapMode": "Once",
//      "curves": [{"path": "Panel", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
//                 {"path": "Panel", "property": "position", "keys": [[0, 0, -50, 0], [0.5, 0, 0, 0]]}],
//      "events": [{"time": 0.5, "function": "END_ANIMATION"}]}]}}
//
// A key is [time, value...]: three values for position and scale, one for alpha and active (on at
// 0.5 or more). Values between keys are linear; active steps. CrossFade blends from the clips
// playing now to another one over a time.

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/record.h"
#include "platform/scene/component.h"
#include "platform/templates/registry.h"

namespace engine {

struct AnimationCurve {
  std::string path;      // node under the animated object; "" is the object itself
  std::string property;  // "position", "scale", "alpha" or "active"
  std::vector<std::vector<float>> keys;
  VT_RECORD(AnimationCurve, path, property, keys)
};

struct AnimationEvent {
  float time = 0;
  std::string function;
  VT_RECORD(AnimationEvent, time, function)
};

struct AnimationClip {
  std::string name;
  float length = 1;
  std::string wrapMode = "Once";  // "Once", "Loop" or "ClampForever"
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;
  VT_RECORD(AnimationClip, name, length, wrapMode, curves, events)
};

struct AnimationState {
  std::string name;
  float time = 0;
  float speed = 1;
  float weight = 0;
  bool enabled = false;
  [[nodiscard]] float length() const { return clip != nullptr ? clip->length : 0; }
  // Where time stands within the clip, 0..1 (for looping clips, within the current run).
  [[nodiscard]] float normalizedTime() const;
  const AnimationClip* clip = nullptr;
  // Cross-fade: the weight moves toward `target_weight` by `fade_rate` per second.
  float target_weight = 0;
  float fade_rate = 0;
  bool fresh = false;  // not advanced since it started, so events at time 0 still fire
};

class Animation : public Component {
 public:
  static void Describe(ComponentType<Animation>& t);

  bool playAutomatically = true;
  std::string clip;  // played on start when playAutomatically; empty: the first clip

  void AddClip(AnimationClip c);
  [[nodiscard]] int stateCount() const { return static_cast<int>(states_.size()); }
  // States in the order of the clips, from 0; null when out of range.
  [[nodiscard]] AnimationState* GetState(int index);
  [[nodiscard]] AnimationState* operator[](std::string_view name);

  // Plays a clip from its start, stopping the others. False when there is no such clip.
  bool Play(std::string_view name);
  bool Play();
  // Fades the others out and this one in over `fade` seconds.
  bool CrossFade(std::string_view name, float fade = 0.3F);
  void Stop();
  [[nodiscard]] bool IsPlaying(std::string_view name) const;
  [[nodiscard]] bool isPlaying() const;
  // Applies every playing clip at its present time.
  void Sample();

  void Start() override;
  void Update() override;

 private:
  void Advance(AnimationState& s, float dt);
  void FireEvents(const AnimationState& s, float from, float to);
  void CallByName(const std::string& function);
  std::vector<AnimationClip> clips_;
  std::vector<AnimationState> states_;
};

}  // namespace engine
