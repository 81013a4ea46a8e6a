#include "effects.h"

#include <cmath>

#include "voices.h"

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One ringing mode of a struck body: frequency, level and decay time.
struct Mode {
  double hz;
  double level;
  double tau;
};

float ring(const Mode& mode, double t) {
  return static_cast<float>(mode.level * std::sin(2.0 * kPi * mode.hz * t) * strike(t, 0.0004, mode.tau));
}

// A bell tone: partials above the fundamental, the higher ones dying sooner; a second copy a
// hair sharper makes the tone shimmer.
float bell(double hz, double t) {
  static const Mode partials[] = {
      {1.0, 1.0, 0.55}, {2.0, 0.35, 0.30}, {3.01, 0.16, 0.18}, {4.2, 0.08, 0.10}, {5.43, 0.04, 0.06}};
  double v = 0.0;
  for (const Mode& p : partials) {
    const double env = strike(t, 0.002, p.tau);
    v += p.level * env * (std::sin(2.0 * kPi * hz * p.hz * t) + 0.5 * std::sin(2.0 * kPi * (hz * p.hz + 1.7) * t));
  }
  return static_cast<float>(v);
}

}  // namespace

std::vector<float> make_click() {
  const double length = 0.060;
  std::vector<float> out(static_cast<size_t>(length * kRate), 0.0f);
  // A hollow wooden body: a low knock and two brighter modes.
  const Mode modes[] = {{430.0, 0.55, 0.012}, {1150.0, 0.8, 0.008}, {2470.0, 0.4, 0.004}};
  Noise noise(0x6b6c6963u);
  float smooth = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    float v = 0.0f;
    for (const Mode& m : modes) v += ring(m, t);
    // The contact itself: a two-millisecond tick of softened noise.
    smooth += 0.35f * (noise.next() - smooth);
    v += 0.6f * smooth * strike(t, 0.0002, 0.0015);
    out[i] = v;
  }
  fade_out(out, 0.010);
  normalise(out, 0.7f);
  return out;
}

std::vector<float> make_chime() {
  const double length = 1.7;
  std::vector<float> out(static_cast<size_t>(length * kRate), 0.0f);
  // C E G C rising, a major arpeggio, each note struck 70 ms after the one before.
  const double notes[] = {84.0, 88.0, 91.0, 96.0};
  for (int n = 0; n < 4; ++n) {
    const double start = 0.07 * n;
    const double hz = midi_hz(notes[n]);
    const double level = 1.0 - 0.12 * n;
    for (size_t i = static_cast<size_t>(start * kRate); i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate - start;
      out[i] += static_cast<float>(level * bell(hz, t));
    }
  }
  fade_out(out, 0.3);
  normalise(out, 0.75f);
  return out;
}

}  // namespace synth
