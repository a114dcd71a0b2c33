/*
 * Plays keyframed clips on a scene object and its children. Clips and their playback states sit in
 * two vectors that share one index, and each state points at its clip. Play and CrossFade set
 * times and weights on the states; Update then advances them, has Sample blend the enabled ones
 * into a single pose, and last calls the handlers whose event times were passed. Those handlers
 * may restart a clip or remove this component, so the order inside Update matters.
 */
#include "platform/app/frame_demand.h"
#include "platform/ui/animation.h"

#include <algorithm>
#include <map>
#include <typeindex>

#include "platform/app/time.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/templates/register.h"
#include "platform/ui/panel.h"
#include "platform/ui/widget.h"

namespace engine {
namespace {

// The value of a curve at time t: `dims` numbers, linear between keys (or held until the next key
// when `step`), held before the first and after the last.
void Evaluate(const AnimationCurve& c, float t, int dims, bool step, float* out) {
  const auto& k = c.keys;
  if (k.empty()) return;
  const auto value = [&](const std::vector<float>& key, int i) {
    return static_cast<std::size_t>(i + 1) < key.size() ? key[static_cast<std::size_t>(i) + 1] : 0.0F;
  };
  // hi ends at the first key later than t. Where two keys share a time, t at that time passes both
  // and the second one counts, which makes a jump.
  std::size_t hi = 0;
  while (hi < k.size() && k[hi][0] <= t) ++hi;
  if (step) {
    const auto& key = k[hi == 0 ? 0 : hi - 1];
    for (int i = 0; i < dims; ++i) out[i] = value(key, i);
    return;
  }
  if (hi == 0 || hi >= k.size()) {
    const auto& key = k[hi == 0 ? 0 : k.size() - 1];
    for (int i = 0; i < dims; ++i) out[i] = value(key, i);
    return;
  }
  const auto& a = k[hi - 1];
  const auto& b = k[hi];
  const float span = b[0] - a[0];
  // For keys [0, -50] and [0.5, 0] at t 0.125, f is 0.25 and the value is -37.5.
  const float f = span > 0 ? (t - a[0]) / span : 1.0F;
  for (int i = 0; i < dims; ++i) out[i] = value(a, i) + (value(b, i) - value(a, i)) * f;
}

int Dims(const std::string& property) { return property == "position" || property == "scale" ? 3 : 1; }

bool Loops(const AnimationClip& c) { return c.wrapMode == "Loop"; }

}  // namespace

// With length 0.5 and time 1.25 a looping clip gives 0.5 and the others give 1. A missing clip or
// a length of 0 counts as finished.
float AnimationState::normalizedTime() const {
  const float len = length();
  if (len <= 0) return 1;
  return clip != nullptr && Loops(*clip) ? std::fmod(time, len) / len : std::clamp(time / len, 0.0F, 1.0F);
}

void Animation::Describe(ComponentType<Animation>& t) {
  t.Field("playAutomatically", &Animation::playAutomatically);
  t.Field("clip", &Animation::clip);
  t.Custom("clips", [](Animation& a, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
    std::vector<AnimationClip> clips;
    json::FillReport report;
    json::FillValue(clips, v, where, &report);
    for (const auto& p : report.problems) ctx.Error(where, p);
    for (auto& c : clips) {
      for (const auto& curve : c.curves) {
        if (curve.property != "position" && curve.property != "scale" && curve.property != "alpha" &&
            curve.property != "active") {
          ctx.Error(where, "clip \"" + c.name + "\": unknown property \"" + curve.property + "\"");
        }
      }
      if (c.wrapMode != "Once" && c.wrapMode != "Loop" && c.wrapMode != "ClampForever") {
        ctx.Error(where, "clip \"" + c.name + "\": wrapMode is Once, Loop or ClampForever");
      }
      a.AddClip(std::move(c));
    }
  });
}

void Animation::AddClip(AnimationClip c) {
  // Keys in time order, so evaluation can walk them.
  for (auto& curve : c.curves) {
    // The sort below and Evaluate read element 0 of each key without a check.
    std::erase_if(curve.keys, [](const std::vector<float>& k) { return k.empty(); });
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const auto& x, const auto& y) { return x[0] < y[0]; });
  }
  std::stable_sort(c.events.begin(), c.events.end(),
                   [](const auto& x, const auto& y) { return x.time < y.time; });
  clips_.push_back(std::move(c));
  AnimationState s;
  s.name = clips_.back().name;
  states_.push_back(s);
  // push_back may move clips_ to new storage, so every state's pointer is set again. states_ can
  // move as well: a pointer from GetState or operator[] must not be kept across AddClip.
  for (std::size_t i = 0; i < states_.size(); ++i) states_[i].clip = &clips_[i];
}

AnimationState* Animation::GetState(int index) {
  if (index < 0 || index >= stateCount()) return nullptr;
  return &states_[static_cast<std::size_t>(index)];
}

AnimationState* Animation::operator[](std::string_view name) {
  for (auto& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// An unknown name returns before anything is touched, so what was playing goes on. Sampling at
// once shows the first pose without waiting for Update; events at time 0 wait for it.
bool Animation::Play(std::string_view name) {
  AnimationState* target = (*this)[name];
  if (target == nullptr) return false;
  for (auto& s : states_) {
    s.enabled = false;
    s.weight = s.target_weight = 0;
  }
  target->enabled = true;
  target->time = 0;
  target->weight = target->target_weight = 1;
  target->fade_rate = 0;
  target->fresh = true;
  Sample();
  return true;
}

bool Animation::Play() {
  if (!clip.empty()) return Play(clip);
  return !states_.empty() && Play(states_.front().name);
}

// With nothing enabled there is nothing to blend from, so Play takes over at full weight.
// Otherwise a fade of 0.25 gives a rate of 4, a change of 0.2 in a frame of 0.05 s.
bool Animation::CrossFade(std::string_view name, float fade) {
  AnimationState* target = (*this)[name];
  if (target == nullptr) return false;
  if (fade <= 0 || !isPlaying()) return Play(name);
  const float rate = 1.0F / fade;
  for (auto& s : states_) {
    if (&s == target || !s.enabled) continue;
    s.target_weight = 0;
    s.fade_rate = rate;
  }
  // A target still playing, perhaps fading out, keeps its time and weight and turns back from
  // there instead of jumping to its start.
  if (!target->enabled) {
    target->enabled = true;
    target->time = 0;
    target->weight = 0;
    target->fresh = true;
  }
  target->target_weight = 1;
  target->fade_rate = rate;
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s.enabled = false;
    s.weight = s.target_weight = 0;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  return std::any_of(states_.begin(), states_.end(),
                     [&](const auto& s) { return s.enabled && s.name == name; });
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s.enabled; });
}

void Animation::Start() {
  if (playAutomatically && !isPlaying()) Play();
}

void Animation::Sample() {
  struct Blend {
    float sum[3] = {0, 0, 0};
    float weight = 0;
    float active_weight = -1;
    bool active = false;
  };
  // Sums are kept per node and property and later divided by their total weight, so weights need
  // not add up to 1: alpha 1 at weight 0.25 and alpha 0 at weight 0.5 give 0.33. A property that
  // one clip alone animates takes that clip's full value throughout a fade.
  std::map<std::pair<std::string, std::string>, Blend> blends;
  for (const auto& s : states_) {
    if (!s.enabled || s.clip == nullptr || s.weight <= 0) continue;
    const float len = s.clip->length;
    const float t = Loops(*s.clip) && len > 0 ? std::fmod(s.time, len) : std::min(s.time, len);
    for (const auto& c : s.clip->curves) {
      float v[3] = {0, 0, 0};
      Evaluate(c, t, Dims(c.property), c.property == "active", v);
      Blend& b = blends[{c.path, c.property}];
      for (int i = 0; i < 3; ++i) b.sum[i] += v[i] * s.weight;
      b.weight += s.weight;
      // A flag can't be averaged, so the heaviest state decides; on a tie the earlier state keeps
      // it.
      if (s.weight > b.active_weight) {
        b.active_weight = s.weight;
        b.active = v[0] >= 0.5F;
      }
    }
  }
  for (const auto& [key, b] : blends) {
    const auto& [path, property] = key;
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (t == nullptr || b.weight <= 0) continue;
    const Vec3 v{b.sum[0] / b.weight, b.sum[1] / b.weight, b.sum[2] / b.weight};
    if (property == "position") {
      t->localPosition = v;
    } else if (property == "scale") {
      t->localScale = v;
    } else if (property == "alpha") {
      if (auto* w = t->gameObject().GetComponent<UIWidget>()) {
        w->SetAlpha(v.x);
      } else if (auto* p = t->gameObject().GetComponent<UIPanel>()) {
        p->alpha = v.x;
      }
    } else if (property == "active") {
      t->gameObject().SetActive(b.active);
    }
  }
}

void Animation::Update() {
  const float dt = Time::deltaTime();
  // A playing clip moves every frame; the frame after it ends lets watchers see it has.
  for (const AnimationState& s : states_) {
    if (s.enabled) {
      FrameDemand::NextFrame();
      break;
    }
  }
  struct Due {
    std::size_t state;
    float from, to;
  };
  std::vector<Due> due;
  std::vector<std::size_t> ended;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.enabled) continue;
    if (s.fade_rate > 0 && s.weight != s.target_weight) {
      const float step = s.fade_rate * dt;
      s.weight = s.weight < s.target_weight ? std::min(s.target_weight, s.weight + step)
                                            : std::max(s.target_weight, s.weight - step);
    }
    // Events fire when later than `from`, so -1 lets one at time 0 fire on the first step.
    const float from = s.fresh ? -1.0F : s.time;
    s.fresh = false;
    s.time += dt * s.speed;
    const float len = s.clip->length;
    // A "Once" clip ends here; "ClampForever" stays enabled at its length and holds the pose, and
    // its later spans, from length to length, contain no events.
    if (!Loops(*s.clip) && s.time >= len) {
      s.time = len;
      if (s.clip->wrapMode == "Once") ended.push_back(i);
    }
    due.push_back({i, from, s.time});
    if (s.target_weight == 0 && s.weight <= 0) ended.push_back(i);
  }
  Sample();
  // Events after the pose, so a handler that hides the object sees the last frame applied.
  const Ref<Component> self(this);
  for (const Due& d : due) {
    // The state is switched off before its own events fire, so a handler that plays the same clip
    // again isn't undone by this loop.
    for (std::size_t i : ended) {
      if (i == d.state) {
        states_[i].enabled = false;
        states_[i].weight = 0;
      }
    }
    FireEvents(states_[d.state], d.from, d.to);
    if (!self) return;
  }
}

void Animation::FireEvents(const AnimationState& s, float from, float to) {
  const AnimationClip& c = *s.clip;
  const float len = c.length;
  const auto fire_between = [&](float a, float b) {
    for (const auto& e : c.events) {
      // Open at the start and closed at the end, so an event on the boundary between two frames
      // fires once.
      if (e.time > a && e.time <= b) CallByName(e.function);
    }
  };
  if (!Loops(c) || len <= 0) {
    fire_between(from, std::min(to, len));
    return;
  }
  // A looping clip may pass its end (once or more) within one frame.
  float a = from < 0 ? -1.0F : std::fmod(from, len);
  // The -1 marks a start and is no time to play through, hence the max. With length 0.5, going
  // from 0.4 to 1.2 leaves 0.8: it fires (0.4, 0.5], then the whole (0, 0.5], then (0, 0.2].
  float remaining = to - std::max(from, 0.0F);
  while (remaining > 0) {
    const float b = std::max(a, 0.0F) + remaining;
    if (b <= len) {
      fire_between(a, b);
      break;
    }
    fire_between(a, len);
    remaining -= len - std::max(a, 0.0F);
    a = 0;
  }
}

void Animation::CallByName(const std::string& function) {
  bool called = false;
  // Handlers may add or remove components, so the list is copied as Refs first and one that has
  // gone is skipped. Every component with the handler is called, not just the first.
  std::vector<Ref<Component>> targets;
  for (const auto& c : gameObject().components()) targets.emplace_back(c.get());
  for (const auto& r : targets) {
    Component* c = r.get();
    if (c == nullptr) continue;
    const ComponentInfo* info = ComponentRegistry::Global().Find(std::type_index(typeid(*c)));
    if (info == nullptr) continue;
    if (auto h = info->handlers.find(function); h != info->handlers.end()) {
      h->second(*c);
      called = true;
    }
  }
  if (!called) LogWarning("animation on {}: no handler \"{}\"", gameObject().name(), function);
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::Animation, "Animation")
