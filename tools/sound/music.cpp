#include "music.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "reverb.h"

namespace synth {

namespace {

constexpr double kBeat = 60.0 / 70.0;  // 70 beats a minute
constexpr double kChordBeats = 8.0;    // two bars of four for every chord
constexpr int kCycles = 3;             // times round the progression before the last chord
constexpr double kTail = 5.0;          // seconds the last chord rings on
constexpr double kPi = 3.14159265358979323846;

// A note: when it starts and how long it lasts, in beats, and its pitch as a MIDI number.
struct Note {
  double beat;
  double beats;
  double midi;
};

// One chord of the progression: its pad notes (some change halfway) and its bass line, with
// beats counted from the chord's start.
struct Chord {
  std::vector<Note> pad;
  std::vector<Note> bass;
};

// F major seven, D minor seven, B flat major seven, C (suspended fourth resolving).
std::vector<Chord> progression() {
  return {
      {{{0, 8, 57}, {0, 8, 60}, {0, 8, 64}, {0, 8, 65}}, {{0, 6, 41}, {6, 2, 48}}},
      {{{0, 8, 57}, {0, 8, 60}, {0, 8, 62}, {0, 8, 65}}, {{0, 6, 38}, {6, 2, 45}}},
      {{{0, 8, 58}, {0, 8, 62}, {0, 8, 65}, {0, 8, 69}}, {{0, 6, 46}, {6, 2, 41}}},
      {{{0, 8, 55}, {0, 8, 60}, {0, 4, 65}, {4, 4, 64}, {0, 8, 67}}, {{0, 6, 48}, {6, 2, 43}}},
  };
}

Chord last_chord() { return {{{0, 8, 57}, {0, 8, 60}, {0, 8, 65}, {0, 8, 69}}, {{0, 8, 41}}}; }

// The melody of each time round, beats counted from the start of the round (32 beats).
std::vector<Note> melody_of_round(int round) {
  if (round == 0) {  // a few long bell tones over the opening chords
    return {{4, 4, 81}, {12, 4, 77}, {20, 4, 74}, {28, 4, 76}};
  }
  if (round == 1) {
    return {{0, 2, 81},  {2, 1, 79},  {3, 1, 77},  {4, 3, 76},  {7, 1, 72},  {8, 2, 74},
            {10, 1, 77}, {11, 1, 81}, {12, 3, 79}, {15, 1, 77}, {16, 3, 77}, {19, 1, 74},
            {20, 2, 81}, {22, 2, 77}, {24, 2, 79}, {26, 1, 76}, {27, 1, 72}, {28, 4, 74}};
  }
  return {{0, 2, 84},  {2, 1, 81},  {3, 1, 79},  {4, 2, 81},  {6, 2, 77},  {8, 1, 77},
          {9, 1, 79},  {10, 2, 81}, {12, 2, 84}, {14, 2, 86}, {16, 3, 84}, {19, 1, 81},
          {20, 2, 82}, {22, 2, 81}, {24, 2, 79}, {26, 2, 76}, {28, 2, 74}, {30, 2, 72}};
}

// Level of the left and right channel for a place between 0 (left) and 1 (right).
float pan_left(float pan) { return static_cast<float>(std::cos(pan * kPi / 2)); }
float pan_right(float pan) { return static_cast<float>(std::sin(pan * kPi / 2)); }

// Adds a note that starts at start and lasts length seconds: sample(t) at each moment t of it,
// times the level of each channel. What would run past the end of the music is left out.
template <typename Sample>
void add_note(Stereo& out, double start, double length, float left, float right, Sample sample) {
  const auto first = static_cast<size_t>(start * kRate);
  const auto count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < out.left.size(); ++i) {
    const float s = sample(static_cast<double>(i) / kRate);
    out.left[first + i] += left * s;
    out.right[first + i] += right * s;
  }
}

// A pad note: three slightly detuned voices, left, centre and right, swelling in and out slowly.
void play_pad(Stereo& out, const std::vector<float>& table, double start, double length, double midi) {
  const double cents[] = {-5.0, 0.0, 5.0};
  const float pans[] = {0.15f, 0.5f, 0.85f};
  for (int v = 0; v < 3; ++v) {
    const double hz = midi_hz(midi + cents[v] / 100.0);
    add_note(out, start, length, 0.06f * pan_left(pans[v]), 0.06f * pan_right(pans[v]),
             [&](double t) { return swell(t, 1.6, length, 2.2) * wavetable_at(table, hz * t + 0.31 * v); });
  }
}

// A bass note: round, with a soft start and a long fade.
void play_bass(Stereo& out, const std::vector<float>& table, double start, double length, double midi) {
  const double hz = midi_hz(midi);
  add_note(out, start, length, 1.0f, 1.0f, [&](double t) {
    return 0.22f * swell(t, 0.06, length, 0.8) * (0.55f + 0.45f * strike(t, 0.0, 1.5)) * wavetable_at(table, hz * t);
  });
}

// A melody note: a soft bell that dies away, stopped gently at the note's end.
void play_bell(Stereo& out, const std::vector<float>& table, double start, double length, double midi, float level) {
  const double hz = midi_hz(midi);
  add_note(out, start, length, 0.55f, 0.45f, [&](double t) {
    return level * swell(t, 0.006, length, 0.25) * strike(t, 0.0, 1.1) * wavetable_at(table, hz * t);
  });
}

void play_chord(Stereo& pads, const std::vector<float>& pad_table, const std::vector<float>& bass_table,
                const Chord& chord, double start, double overlap) {
  for (const Note& n : chord.pad) play_pad(pads, pad_table, start + n.beat * kBeat, n.beats * kBeat + overlap, n.midi);
  for (const Note& n : chord.bass)
    play_bass(pads, bass_table, start + n.beat * kBeat, n.beats * kBeat + overlap, n.midi);
}

void play_melody(Stereo& tune, const std::vector<float>& table, const std::vector<Note>& notes, double start,
                 float level) {
  for (const Note& n : notes) play_bell(tune, table, start + n.beat * kBeat, n.beats * kBeat + 0.4, n.midi, level);
}

void mix_into(Stereo& out, const Stereo& part, float level) {
  for (size_t i = 0; i < out.left.size(); ++i) {
    out.left[i] += level * part.left[i];
    out.right[i] += level * part.right[i];
  }
}

}  // namespace

Stereo make_music() {
  const std::vector<float> pad_table = make_wavetable({1.0f, 0.35f, 0.18f, 0.08f, 0.05f, 0.03f});
  const std::vector<float> bass_table = make_wavetable({1.0f, 0.3f, 0.06f});
  const std::vector<float> bell_table = make_wavetable({1.0f, 0.12f, 0.05f, 0.02f});
  const std::vector<Chord> chords = progression();
  const double chord_seconds = kChordBeats * kBeat;
  const double round_seconds = chord_seconds * static_cast<double>(chords.size());
  const double last_start = round_seconds * kCycles;
  const double total = last_start + chord_seconds + kTail;

  Stereo pads = make_stereo(total);
  Stereo tune = make_stereo(total);
  for (int round = 0; round < kCycles; ++round) {
    for (size_t c = 0; c < chords.size(); ++c)
      play_chord(pads, pad_table, bass_table, chords[c], round * round_seconds + c * chord_seconds, 1.2);
    play_melody(tune, bell_table, melody_of_round(round), round * round_seconds, round == 0 ? 0.16f : 0.2f);
  }
  play_chord(pads, pad_table, bass_table, last_chord(), last_start, kTail);
  play_melody(tune, bell_table, {{0, 8, 77}}, last_start, 0.18f);

  add_echo(tune, kBeat * 0.75, 0.35f, 0.3f);
  Stereo music = make_stereo(total);
  mix_into(music, pads, 1.0f);
  mix_into(music, tune, 1.0f);
  add_room(music, 0.35f);
  fade_out(music.left, 3.0);
  fade_out(music.right, 3.0);
  normalise(music, 0.8f);
  return music;
}

}  // namespace synth
