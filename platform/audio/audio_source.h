#pragma once
// A sound player on a scene object: one clip of its own (played, looped, paused, stopped) and
// any number of one-shots mixed over each other. Volume 0 silences it; one-shots play at the
// source's volume times their own scale. Stop, Pause and UnPause act on everything it plays.

#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_clip.h"
#include "platform/scene/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  void SetClip(std::shared_ptr<const SoundClip> clip);
  [[nodiscard]] const std::shared_ptr<const SoundClip>& clip() const { return clip_; }

  void SetLoop(bool loop) { loop_ = loop; }
  [[nodiscard]] bool loop() const { return loop_; }
  void SetVolume(float volume);
  [[nodiscard]] float volume() const { return volume_; }

  // The source's own clip, from its start.
  void Play();
  // Stops the own clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  [[nodiscard]] bool isPlaying() const;  // true while paused too, as the clip is still held
  [[nodiscard]] bool isPaused() const;

  void PlayOneShot(const std::shared_ptr<const SoundClip>& clip, float volume_scale = 1.0F);
  // One-shots still sounding.
  [[nodiscard]] int oneShotsPlaying();

  // How often Play and PlayOneShot actually started a sound; music that must not restart and
  // effects that must stay silent are checked by these.
  [[nodiscard]] int playCount() const { return play_count_; }
  [[nodiscard]] int oneShotCount() const { return one_shot_count_; }

  void OnDestroy() override;

 private:
  struct OneShot {
    ChannelTicket ticket;
    std::shared_ptr<const SoundClip> clip;  // kept alive while it sounds
    float scale = 1.0F;
  };
  void Prune();

  std::shared_ptr<const SoundClip> clip_;
  ChannelTicket main_;
  std::vector<OneShot> one_shots_;
  bool loop_ = false;
  bool paused_ = false;
  float volume_ = 1.0F;
  int play_count_ = 0;
  int one_shot_count_ = 0;
};

}  // namespace engine
