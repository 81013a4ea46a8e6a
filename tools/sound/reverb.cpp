/*
 * Adds the two effects to Stereo sound in place. add_room runs each channel through six parallel
 * feedback combs, sums them into two all-passes in series, and mixes the result back at the wet
 * level. The right channel's delays are 23 samples longer so the two sides differ. add_echo builds
 * delayed copies that cross between the channels and adds them at the given level.
 */
#include "reverb.h"

#include <cstddef>
#include <vector>

namespace synth {

namespace {

// A feedback comb whose feedback path is low-passed, so the tail darkens as it dies.
class Comb {
 public:
  Comb(size_t length, float feedback, float damp) : buf_(length, 0.0f), feedback_(feedback), damp_(damp) {}
  float process(float in) {
    const float out = buf_[pos_];
    // store_ is a one-pole low-pass of the comb's output: damp 0.3 keeps 30% of the previous
    // value. High frequencies therefore lose more on each trip round the loop.
    store_ = out * (1.0f - damp_) + store_ * damp_;
    buf_[pos_] = in + store_ * feedback_;
    pos_ = (pos_ + 1) % buf_.size();
    return out;
  }

 private:
  std::vector<float> buf_;
  float feedback_;
  float damp_;
  float store_ = 0.0f;
  size_t pos_ = 0;
};

class AllPass {
 public:
  explicit AllPass(size_t length) : buf_(length, 0.0f) {}
  float process(float in) {
    const float delayed = buf_[pos_];
    const float out = delayed - in;
    // Stores the input plus half the delayed sample, and outputs the delayed sample minus the
    // input. This passes all frequencies while smearing them in time.
    buf_[pos_] = in + delayed * 0.5f;
    pos_ = (pos_ + 1) % buf_.size();
    return out;
  }

 private:
  std::vector<float> buf_;
  size_t pos_ = 0;
};

std::vector<float> room_of(const std::vector<float>& in, size_t spread) {
  const size_t combs[] = {1557, 1617, 1491, 1422, 1277, 1356};
  std::vector<Comb> bank;
  for (size_t c : combs) bank.emplace_back(c + spread, 0.82f, 0.3f);
  AllPass a1(556 + spread);
  AllPass a2(341 + spread);
  std::vector<float> out(in.size(), 0.0f);
  for (size_t i = 0; i < in.size(); ++i) {
    float sum = 0.0f;
    // The input is scaled by 0.1 before entering six summed combs of feedback 0.82, which keeps
    // the tail's level in range.
    for (Comb& c : bank) sum += c.process(in[i] * 0.1f);
    out[i] = a2.process(a1.process(sum));
  }
  return out;
}

}  // namespace

void add_room(Stereo& sound, float wet) {
  const std::vector<float> left = room_of(sound.left, 0);
  const std::vector<float> right = room_of(sound.right, 23);
  for (size_t i = 0; i < sound.left.size(); ++i) {
    sound.left[i] += wet * left[i];
    sound.right[i] += wet * right[i];
  }
}

void add_echo(Stereo& sound, double delay, float feedback, float level) {
  const auto d = static_cast<size_t>(delay * kRate);
  // A zero delay, or one reaching past the end of the sound, leaves the sound unchanged.
  if (d == 0 || d >= sound.left.size()) return;
  std::vector<float> left(sound.left.size(), 0.0f);
  std::vector<float> right(sound.right.size(), 0.0f);
  // Ping-pong: what was heard on the left echoes on the right, and back.
  for (size_t i = d; i < left.size(); ++i) {
    // Both lines read index i - d, which was already filled, so the echo bounces between sides. A
    // click on the left at 0 returns on the right at d, on the left at 2d scaled by feedback, and
    // on the right at 3d scaled by feedback squared.
    right[i] = sound.left[i - d] + feedback * left[i - d];
    left[i] = sound.right[i - d] + feedback * right[i - d];
  }
  for (size_t i = 0; i < left.size(); ++i) {
    sound.left[i] += level * left[i];
    sound.right[i] += level * right[i];
  }
}

}  // namespace synth
