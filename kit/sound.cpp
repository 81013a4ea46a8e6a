// Sound through SDL_mixer. The audio device opens on the first LoadSound; when it cannot be
// opened, sounds still load (as silent handles) and PlaySound returns 0, so the game plays on
// without sound. Ogg Vorbis files are streamed as they play rather than decoded whole, which
// keeps start-up fast; SDL_mixer streams one such sound at a time. Short sounds are decoded
// whole and each play takes a free mixer channel.
//
// A Channel is a serial number, never a mixer channel index: the mixer reuses its channels, and
// an old handle must not start to refer to a newer sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "kit/internal.h"
#include "kit/kit_test.h"

namespace kit {

namespace {

enum class Audio { UNTRIED, OPEN, UNAVAILABLE };

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;

Audio gAudio = Audio::UNTRIED;
// The serial number of the sound last started on each mixer channel.
std::vector<Channel> gChannelSerial;
// The serial number of the streamed sound last started.
Channel gStreamSerial = 0;
Channel gLastSerial = 0;
// Sounds started, kept only once a test has asked for them: the game never takes the list, so
// recording from the start would let it grow for as long as the game runs.
bool gRecordingSounds = false;
std::vector<std::string> gPlayedSounds;

// An open sound device, even paused, wakes its thread some twenty times a second to feed it
// silence. Once nothing has played for a second it is closed (the sounds loaded stay), and the
// next sound opens it again. The rest is due a second after the sounds started so far end by
// their lengths, so that a waiting program wakes for it once.
bool gResting = false;  // the device closed for the rest
Uint64 gChunksEnd = 0;  // when the short sounds started so far end
Uint64 gStreamEnd = 0;  // when the streamed sound ends, or was stopped
Uint64 gRestAt = 0;     // when the device is looked at to close it
constexpr Uint64 kRestAfterMs = 1000;
// A sound found still playing at its rest is looked at again this much later.
constexpr Uint64 kLookAgainMs = 250;
constexpr int kFrequency = 44100, kChannels = 2, kBufferSamples = 2048;

void plan_rest() { gRestAt = std::max(gChunksEnd, gStreamEnd) + kRestAfterMs; }

bool open_mixer() {
  return internal::Quietly(
      [] { return Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferSamples) == 0; });
}

// Opens the resting device again; false when it cannot be opened.
bool wake_audio() {
  if (!gResting) return true;
  if (!open_mixer()) return false;
  Mix_AllocateChannels(int(gChannelSerial.size()));
  gResting = false;
  return true;
}

// Milliseconds of sound in the chunk as the mixer plays it.
Uint64 chunk_ms(const Mix_Chunk* chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  const Uint64 frame_bytes = Uint64(SDL_AUDIO_BITSIZE(format) / 8) * Uint64(channels);
  return frame_bytes == 0 ? 0 : Uint64(chunk->alen) / frame_bytes * 1000 / Uint64(frequency);
}

// The sound libraries print a screenful when there is no sound device; the player reads one line.
bool open_audio() {
  if (gAudio != Audio::UNTRIED) return gAudio == Audio::OPEN;
  gAudio = Audio::UNAVAILABLE;
  const bool opened = internal::Quietly([] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferSamples) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  });
  if (!opened) {
    Log(std::string("no sound device (") + SDL_GetError() + "); playing without sound");
    return false;
  }
  gChannelSerial.assign(Mix_AllocateChannels(kFirstChannels), 0);
  gAudio = Audio::OPEN;
  gChunksEnd = gStreamEnd = internal::ClockMs();
  plan_rest();
  return true;
}

// The device is open and playing (not resting).
bool audio_open() { return gAudio == Audio::OPEN && !gResting && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

// Reads the first bytes of the file: an Ogg stream begins with "OggS". False when unreadable.
bool read_kind(const std::string& path, bool& ogg) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char magic[4] = {0, 0, 0, 0};
  ogg = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "OggS", 4) == 0;
  std::fclose(file);
  return true;
}

// The mixer channel still playing the sound started under `channel`, or -1.
int mixer_channel(Channel channel) {
  if (channel <= 0) return -1;
  const auto at = std::find(gChannelSerial.begin(), gChannelSerial.end(), channel);
  return at == gChannelSerial.end() ? -1 : int(at - gChannelSerial.begin());
}

int mixer_volume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Plays a short sound on a free mixer channel, adding channels when all are busy.
int play_chunk(Mix_Chunk* chunk) {
  int at = Mix_PlayChannel(-1, chunk, 0);
  if (at < 0 && int(gChannelSerial.size()) < kMostChannels) {
    gChannelSerial.resize(Mix_AllocateChannels(int(gChannelSerial.size()) * 2), 0);
    at = Mix_PlayChannel(-1, chunk, 0);
  }
  if (at < 0 || at >= int(gChannelSerial.size())) return -1;
  Mix_Volume(at, MIX_MAX_VOLUME);
  return at;
}

}  // namespace

struct SoundData {
  std::string name;  // the file name without folder
  Mix_Chunk* chunk = nullptr;
  Mix_Music* stream = nullptr;
  ~SoundData() {
    if (gAudio != Audio::OPEN) return;  // the mixer frees them while the device rests too
    if (chunk) Mix_FreeChunk(chunk);
    if (stream) Mix_FreeMusic(stream);
  }
};

Sound LoadSound(const std::string& path, int flags) {
  bool ogg = false;
  if (!read_kind(path, ogg)) return nullptr;
  auto sound = std::make_shared<SoundData>();
  sound->name = StripDir(path);
  if (!open_audio() || !wake_audio()) return sound;
  if (ogg) {
    sound->stream = Mix_LoadMUS(path.c_str());
  } else {
    sound->chunk = Mix_LoadWAV(path.c_str());
  }
  if (!sound->stream && !sound->chunk) return nullptr;
  return sound;
}

namespace internal {

void RestAudioWhenSilent() {
  if (!audio_open()) return;
  const Uint64 now = internal::ClockMs();
  if (now < gRestAt) return;
  if (Mix_Playing(-1) > 0 || Mix_PlayingMusic()) {
    gRestAt = now + kLookAgainMs;  // longer than its length said
    return;
  }
  Mix_CloseAudio();
  gResting = true;
}

// A wait longer than a minute (music) is cut to one, when the rest is looked at again.
int UntilAudioRest() {
  if (!audio_open()) return -1;
  const Uint64 now = internal::ClockMs();
  return gRestAt > now ? int(std::min<Uint64>(gRestAt - now, 60000)) : 0;
}

}  // namespace internal

Channel PlaySound(const Sound& sound) {
  if (!sound) return 0;
  if (gRecordingSounds) gPlayedSounds.push_back(sound->name);
  if (gAudio != Audio::OPEN || !wake_audio() || !audio_open()) return 0;
  const Uint64 now = internal::ClockMs();
  if (sound->stream) {
    if (Mix_PlayMusic(sound->stream, 0) != 0) return 0;
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    const double seconds = Mix_MusicDuration(sound->stream);
    gStreamEnd = now + (seconds > 0 ? Uint64(seconds * 1000) : 0);
    plan_rest();
    gStreamSerial = ++gLastSerial;
    return gStreamSerial;
  }
  if (!sound->chunk) return 0;
  const int at = play_chunk(sound->chunk);
  if (at < 0) return 0;
  gChunksEnd = std::max(gChunksEnd, now + chunk_ms(sound->chunk));
  plan_rest();
  gChannelSerial[at] = ++gLastSerial;
  return gLastSerial;
}

bool ChannelPlaying(Channel channel) {
  if (channel <= 0 || !audio_open()) return false;
  if (channel == gStreamSerial) return Mix_PlayingMusic() != 0;
  const int at = mixer_channel(channel);
  return at >= 0 && Mix_Playing(at) != 0;
}

void StopChannel(Channel channel) {
  if (channel <= 0 || !audio_open()) return;
  if (channel == gStreamSerial) {
    Mix_HaltMusic();
    gStreamEnd = internal::ClockMs();
    plan_rest();
    return;
  }
  const int at = mixer_channel(channel);
  if (at >= 0) Mix_HaltChannel(at);
}

void SetChannelVolume(Channel channel, float volume) {
  if (channel <= 0 || !audio_open()) return;
  if (channel == gStreamSerial) {
    Mix_VolumeMusic(mixer_volume(volume));
    return;
  }
  const int at = mixer_channel(channel);
  if (at >= 0) Mix_Volume(at, mixer_volume(volume));
}

bool SoundDeviceOpenForTest() { return audio_open(); }

std::vector<std::string> TakePlayedSounds() {
  gRecordingSounds = true;
  return std::exchange(gPlayedSounds, {});
}

}  // namespace kit
