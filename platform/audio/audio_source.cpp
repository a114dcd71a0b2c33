/*
 * Plays one main clip and a list of one-shots through AudioDevice, holding a ticket for each
 * voice. Finished one-shots are not reported back: Prune drops them when the list is next needed,
 * and until then they keep their clips alive. Volume changes reach voices that are already
 * sounding.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

namespace engine {

void AudioSource::SetClip(std::shared_ptr<const SoundClip> clip) {
  // Setting the same clip again leaves it playing. A different one stops everything first, while
  // the old clip is still held.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0F, 1.0F);
  AudioDevice::SetVolume(main_, volume_);
  // Source volume 0.5 with scale 0.5 plays at 0.25; a scale above 1 can raise the product past 1,
  // which the device clamps.
  for (const OneShot& s : one_shots_) AudioDevice::SetVolume(s.ticket, volume_ * s.scale);
}

void AudioSource::Play() {
  // Halting first also frees the single music stream, which this source's own earlier playback
  // would otherwise keep from StartMusic.
  AudioDevice::Halt(main_);
  main_ = {};
  paused_ = false;
  if (!clip_) return;
  // Its own clip streams when it can, so long music is never decoded whole; a second stream at
  // once plays from decoded samples.
  main_ = AudioDevice::StartMusic(clip_->stream(), loop_ ? -1 : 0, volume_);
  if (!main_.valid()) main_ = AudioDevice::Start(clip_->samples(), loop_ ? -1 : 0, volume_);
  if (main_.valid()) ++play_count_;
}

void AudioSource::Stop() {
  AudioDevice::Halt(main_);
  main_ = {};
  paused_ = false;
  for (const OneShot& s : one_shots_) AudioDevice::Halt(s.ticket);
  one_shots_.clear();
}

void AudioSource::Pause() {
  // Pruned first, so one-shots that have ended do not make an otherwise silent source count as
  // paused.
  Prune();
  if (!AudioDevice::IsPlaying(main_) && one_shots_.empty()) return;
  AudioDevice::Pause(main_);
  for (const OneShot& s : one_shots_) AudioDevice::Pause(s.ticket);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  AudioDevice::Resume(main_);
  for (const OneShot& s : one_shots_) AudioDevice::Resume(s.ticket);
  paused_ = false;
}

bool AudioSource::isPlaying() const { return AudioDevice::IsPlaying(main_); }
bool AudioSource::isPaused() const { return paused_; }

void AudioSource::PlayOneShot(const std::shared_ptr<const SoundClip>& clip, float volume_scale) {
  if (!clip) return;
  Prune();
  const float scale = std::max(volume_scale, 0.0F);
  // One-shots always play from decoded samples, leaving the music stream to main clips.
  const ChannelTicket ticket = AudioDevice::Start(clip->samples(), 0, volume_ * scale);
  if (!ticket.valid()) return;
  one_shots_.push_back({ticket, clip, scale});
  ++one_shot_count_;
}

int AudioSource::oneShotsPlaying() {
  Prune();
  return static_cast<int>(one_shots_.size());
}

void AudioSource::Prune() {
  std::erase_if(one_shots_, [](const OneShot& s) { return !AudioDevice::IsPlaying(s.ticket); });
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
