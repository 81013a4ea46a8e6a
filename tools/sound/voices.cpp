/*
 * Implements the synth building blocks: sound buffers, seeded noise, wave tables, envelopes and
 * level tools. The effects and the music build on these. The wave table holds kTableSize + 1
 * points so interpolation at the last index can read one point ahead without wrapping. normalise
 * and fade_out change samples in place, and the shown callers apply them after all voices are
 * summed.
 */
#include "voices.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
constexpr int kTableSize = 4096;
constexpr double kPi = 3.14159265358979323846;

float loudest(const std::vector<float>& samples) {
  float top = 0.0f;
  for (float s : samples) top = std::max(top, std::fabs(s));
  return top;
}

void amplify(std::vector<float>& samples, float gain) {
  for (float& s : samples) s *= gain;
}
}  // namespace

Stereo make_stereo(double seconds) {
  const auto n = static_cast<size_t>(seconds * kRate);
  return Stereo{std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};
}

float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // state_ divided by 2^31 runs from 0 to under 2, so subtracting 1 gives about -1 to under 1.
  return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

std::vector<float> make_wavetable(const std::vector<float>& amps) {
  std::vector<float> table(kTableSize + 1, 0.0f);
  // Index kTableSize lands on phase 2π, which matches index 0 up to rounding, so the extra point
  // closes the cycle.
  for (int i = 0; i <= kTableSize; ++i) {
    const double phase = 2.0 * kPi * i / kTableSize;
    double v = 0.0;
    for (size_t k = 0; k < amps.size(); ++k) v += amps[k] * std::sin(phase * static_cast<double>(k + 1));
    table[i] = static_cast<float>(v);
  }
  return table;
}

float wavetable_at(const std::vector<float>& table, double phase) {
  const double frac = phase - std::floor(phase);
  const double pos = frac * kTableSize;
  // For example, phase 2.25 gives frac 0.25, pos 1024, i 1024 and weight 0. The min keeps table[i
  // + 1] in range if rounding makes frac equal to 1.
  const int i = std::min(static_cast<int>(pos), kTableSize - 1);
  const float w = static_cast<float>(pos - i);
  return table[i] + (table[i + 1] - table[i]) * w;
}

// MIDI 69 is 440 Hz and each step is a semitone, so 81 gives 880 Hz.
double midi_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

float swell(double t, double attack, double length, double release) {
  if (t < 0.0 || t >= length) return 0.0f;
  double level = 1.0;
  if (t < attack) level = std::sin(0.5 * kPi * t / attack);
  const double left = length - t;
  // In a note shorter than attack plus release, the rise and the fall overlap and multiply.
  if (left < release) level *= std::sin(0.5 * kPi * left / release);
  return static_cast<float>(level);
}

float strike(double t, double attack, double tau) {
  if (t < 0.0) return 0.0f;
  // With attack 0 there is no division, because t < 0 already returned.
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / tau));
}

void normalise(std::vector<float>& samples, float peak) {
  const float top = loudest(samples);
  // Silence is left alone rather than divided by zero.
  if (top <= 0.0f) return;
  amplify(samples, peak / top);
}

void normalise(Stereo& sound, float peak) {
  // A single gain taken from the louder channel keeps the balance between left and right.
  const float top = std::max(loudest(sound.left), loudest(sound.right));
  if (top <= 0.0f) return;
  amplify(sound.left, peak / top);
  amplify(sound.right, peak / top);
}

void fade_out(std::vector<float>& samples, double seconds) {
  // The fade is capped at the sound's length. Gain falls from 1 at start to 1/n on the last
  // sample.
  const auto n = std::min(samples.size(), static_cast<size_t>(seconds * kRate));
  const size_t start = samples.size() - n;
  for (size_t i = 0; i < n; ++i) samples[start + i] *= static_cast<float>(n - i) / static_cast<float>(n);
}

}  // namespace synth
