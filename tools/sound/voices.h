// Building blocks of the sound maker: a repeatable noise source, wave tables, envelopes and
// levels. Everything is deterministic, so the data folder comes out the same on every build.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;  // samples per second, every sound

// Two channels of equal length.
struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
};

Stereo make_stereo(double seconds);

// White noise in -1..1 from a fixed seed (xorshift).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float next();

 private:
  uint32_t state_;
};

// One cycle of a wave made of harmonics: amps[k] is the level of harmonic k + 1.
std::vector<float> make_wavetable(const std::vector<float>& amps);
// The wave at a phase in cycles (any value; only the fraction counts), linearly interpolated.
float wavetable_at(const std::vector<float>& table, double phase);

double midi_hz(double midi);

// Attack, hold, release: rises as a quarter sine over attack seconds, stays at 1, and falls as a
// quarter cosine over the last release seconds of length seconds. 0 outside.
float swell(double t, double attack, double length, double release);
// Fast rise, exponential fall with time constant tau.
float strike(double t, double attack, double tau);

// Scales the samples so that the loudest has magnitude peak.
void normalise(std::vector<float>& samples, float peak);
void normalise(Stereo& sound, float peak);
// Linear fade to silence over the last seconds.
void fade_out(std::vector<float>& samples, double seconds);

}  // namespace synth
