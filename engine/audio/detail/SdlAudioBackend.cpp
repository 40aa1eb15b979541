/*
 * Plays clips through SDL_mixer, or hands each channel call to the null back end when no audio
 * device opened. The presence of device_ is settled in the constructor and decides the route for
 * good, so channel numbers from the two routes never mix. On the device route, Play halts the
 * channel, fetches the clip's converted chunk from a cache, and starts it. Vibration is
 * independent of audio and works without a sound device.
 */
#include "engine/audio/detail/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/detail/Vibrator.h"
#include "engine/core/Log.h"

namespace ss {

namespace {

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

/// A clip in the device format; the chunk points into `pcm`, which it does not own.
struct ConvertedClip {
  std::shared_ptr<const AudioClip> clip;
  std::vector<Uint8> pcm;
  // Declared after pcm so that it is destroyed first, while the bytes it points into still exist.
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

// Maps [0, 1] to the mixer's integer scale, whose maximum is 128: 0.5 becomes 64, and 1.7 is
// clamped to 128.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

std::string SdlError() { return SDL_GetError(); }

}  // namespace

struct SdlAudioBackend::Device {
  int channelCount = 0;
  bool paused = false;
  bool playFailureLogged = false;
  std::unordered_map<const AudioClip*, ConvertedClip> converted;

  // The order matters: channels halt before their chunks are freed, and chunks are freed while the
  // mixer is still open.
  ~Device() {
    Mix_HaltChannel(-1);
    converted.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Valid(int channel) const {
    assert(channel >= 0 && channel < channelCount && "use a channel from AllocateChannel");
    return channel >= 0 && channel < channelCount;
  }

  // Null when the clip cannot be converted (logged); the clip stays silent then.
  Mix_Chunk* Convert(const std::shared_ptr<const AudioClip>& clip) {
    // The raw pointer is a sound key because the entry also holds a shared reference, so the
    // address cannot be reused by another clip while it is cached.
    if (auto found = converted.find(clip.get()); found != converted.end()) return found->second.chunk.get();
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, AudioClip::kSampleRate, format,
                                                 static_cast<Uint8>(channels), rate);
    if (!stream) {
      Log::Warn("Audio: cannot convert clip '" + clip->Name() + "' to the device format (" + SdlError() +
                ")");
      return nullptr;
    }
    const std::vector<float>& samples = clip->Samples();
    SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float)));
    // Flushing makes the samples the converter still holds back available; without it the size
    // read next would miss the clip's tail.
    SDL_AudioStreamFlush(stream);
    ConvertedClip entry{clip, std::vector<Uint8>(static_cast<size_t>(SDL_AudioStreamAvailable(stream))),
                        nullptr};
    const int got = SDL_AudioStreamGet(stream, entry.pcm.data(), static_cast<int>(entry.pcm.size()));
    SDL_FreeAudioStream(stream);
    entry.pcm.resize(static_cast<size_t>(std::max(got, 0)));
    // The chunk refers to these bytes without copying them, so pcm must have its final size by
    // now; a later reallocation would leave the chunk dangling.
    entry.chunk.reset(Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size())));
    if (!entry.chunk) {
      Log::Warn("Audio: cannot load clip '" + clip->Name() + "' into the mixer (" + SdlError() + ")");
      return nullptr;
    }
    // Moving the entry keeps the vector's heap buffer, so the chunk's pointer stays valid in the
    // map.
    return converted.emplace(clip.get(), std::move(entry)).first->second.chunk.get();
  }
};

namespace {

// Opens SDL audio and the mixer; null (after a log line) when there is no usable device.
bool OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn("Audio: no audio device (" + SdlError() + "); playing silently. Check SDL_AUDIODRIVER.");
    return false;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warn("Audio: cannot open the audio device (" + std::string(Mix_GetError()) +
              "); playing silently. Check SDL_AUDIODRIVER or the sound server.");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Drops the mixer's default channels, so the count starts at 0 in step with channelCount.
  Mix_AllocateChannels(0);
  return true;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
  if (OpenAudio()) {
    device_ = std::make_unique<Device>();
    Log::Info("Audio: device open");
  }
  vibrator_ = detail::Vibrator::Open();
}

SdlAudioBackend::~SdlAudioBackend() = default;

bool SdlAudioBackend::DeviceOpen() const { return device_ != nullptr; }

int SdlAudioBackend::AllocateChannel() {
  if (!device_) return fallback_.AllocateChannel();
  Mix_AllocateChannels(++device_->channelCount);
  const int channel = device_->channelCount - 1;
  Mix_Volume(channel, MIX_MAX_VOLUME);
  return channel;
}

void SdlAudioBackend::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
  if (!device_) return fallback_.Play(channel, std::move(clip), loop, volume);
  if (!device_->Valid(channel)) return;
  // Halting comes before the clip checks, so a null or empty clip still silences whatever was
  // playing.
  Mix_HaltChannel(channel);
  if (!clip)
    Log::Warn("Audio: Play on channel " + std::to_string(channel) + " without a clip; assign a clip first");
  if (!clip || clip->SampleCount() == 0) return;
  Mix_Chunk* chunk = device_->Convert(clip);
  if (!chunk) return;
  Mix_Volume(channel, MixerVolume(volume));
  // The mixer counts repeats after the first pass: 0 plays once, -1 repeats until halted.
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    // Only the first failure is logged, so repeated failing plays do not flood the log.
    if (!std::exchange(device_->playFailureLogged, true)) {
      Log::Warn("Audio: cannot play clip '" + clip->Name() + "' (" + std::string(Mix_GetError()) + ")");
    }
    return;
  }
  // A clip started during a pause is held at once and begins to sound on PauseAll(false).
  if (device_->paused) Mix_Pause(channel);
}

void SdlAudioBackend::Stop(int channel) {
  if (!device_) return fallback_.Stop(channel);
  if (device_->Valid(channel)) Mix_HaltChannel(channel);
}

bool SdlAudioBackend::IsPlaying(int channel) const {
  if (!device_) return fallback_.IsPlaying(channel);
  return device_->Valid(channel) && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetVolume(int channel, float volume) {
  if (!device_) return fallback_.SetVolume(channel, volume);
  if (device_->Valid(channel)) Mix_Volume(channel, MixerVolume(volume));
}

void SdlAudioBackend::PauseAll(bool paused) {
  if (!device_) return fallback_.PauseAll(paused);
  device_->paused = paused;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void SdlAudioBackend::Update(double gameTime) {
  if (!device_) fallback_.Update(gameTime);
}

void SdlAudioBackend::Vibrate(int milliseconds) {
  assert(milliseconds > 0 && "vibrate for a positive number of milliseconds");
  if (!vibrator_) {
    Log::Info("Vibrate: no haptic device");
    return;
  }
  std::string why;
  // With asserts compiled out, a zero or negative duration reaches this line; raising it to 1
  // keeps a negative from turning into a huge unsigned length.
  if (!vibrator_->Play(std::max(milliseconds, 1), &why)) Log::Warn("Vibrate: rumble failed (" + why + ")");
}

}  // namespace ss
