#include "demo/music.hpp"

#include <algorithm>
#include <cmath>

namespace rk::demo {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A note of the score: when it starts and how long it lasts, in beats, and
// its pitch as a MIDI note number (60 is middle C).
struct Note {
  double beat;
  double length;
  int pitch;
};

double frequencyOf(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

// A soft voice with some overtones: a triangle-like sum of odd harmonics.
double softVoice(double phase) {
  return std::sin(phase) - std::sin(3 * phase) / 9.0 + std::sin(5 * phase) / 25.0;
}

// Attack, decay to a sustain level, release after the note's end.
double envelope(double time, double length) {
  constexpr double kAttack = 0.02, kDecay = 0.15, kSustain = 0.6, kRelease = 0.12;
  if (time < kAttack) return time / kAttack;
  double level = time < kAttack + kDecay ? 1 - (1 - kSustain) * (time - kAttack) / kDecay : kSustain;
  if (time > length) level *= std::max(0.0, 1 - (time - length) / kRelease);
  return level;
}

// Adds the notes into the mix; the score wraps around the loop's end so a
// release that runs past it sounds at the loop's start.
void render(std::vector<double>& mix, const std::vector<Note>& notes, double secondsPerBeat, double volume) {
  for (const Note& note : notes) {
    const double start = note.beat * secondsPerBeat, length = note.length * secondsPerBeat;
    const double frequency = frequencyOf(note.pitch);
    const size_t first = size_t(start * kSampleRate), count = size_t((length + 0.15) * kSampleRate);
    for (size_t i = 0; i < count; ++i) {
      const double time = double(i) / kSampleRate;
      // A slight vibrato keeps the voice alive.
      const double phase = 2 * kPi * frequency * time + 0.004 * frequency * std::sin(2 * kPi * 5 * time) / 5;
      mix[(first + i) % mix.size()] += volume * envelope(time, length) * softVoice(phase);
    }
  }
}

std::vector<int16_t> toSamples(const std::vector<double>& mix) {
  double peak = 1e-9;
  for (double value : mix) peak = std::max(peak, std::abs(value));
  std::vector<int16_t> samples;
  samples.reserve(mix.size());
  for (double value : mix) samples.push_back(int16_t(std::lround(value / peak * 24000)));
  return samples;
}

}  // namespace

std::vector<int16_t> rainTune() {
  constexpr double kSecondsPerBeat = 60.0 / 84;  // andante
  constexpr int kBeats = 8 * 4;
  // A pentatonic melody in A minor, two four-bar phrases.
  const std::vector<Note> melody = {
      {0, 1, 76},  {1, 1, 74},  {2, 2, 72},   {4, 1.5, 69}, {5.5, 0.5, 72}, {6, 2, 74},
      {8, 1, 76},  {9, 1, 79},  {10, 1, 76},  {11, 1, 74},  {12, 4, 72},
      {16, 1, 69}, {17, 1, 72}, {18, 2, 74},  {20, 1, 76},  {21, 1, 74},   {22, 2, 72},
      {24, 1, 74}, {25, 1, 72}, {26, 1, 69},  {27, 1, 67},  {28, 4, 69},
  };
  // Bass and chord tones: Am, F, C, G, twice.
  std::vector<Note> accompaniment;
  const int roots[] = {45, 41, 48, 43};
  for (int bar = 0; bar < 8; ++bar) {
    const int root = roots[bar % 4];
    accompaniment.push_back({bar * 4.0, 3.5, root});
    for (int beat = 1; beat < 4; ++beat) {
      accompaniment.push_back({bar * 4.0 + beat, 0.8, root + 12 + (beat == 2 ? 7 : 3 + (root == 45 ? 0 : 1))});
    }
  }
  std::vector<double> mix(size_t(kBeats * kSecondsPerBeat * kSampleRate), 0.0);
  render(mix, melody, kSecondsPerBeat, 0.5);
  render(mix, accompaniment, kSecondsPerBeat, 0.22);
  return toSamples(mix);
}

std::vector<int16_t> shopBell() {
  // Inharmonic partials, the higher ones dying away sooner: a small bell.
  const double partials[][3] = {{1320, 1.0, 1.4}, {2650, 0.5, 0.8}, {3960, 0.35, 0.5}, {5280, 0.2, 0.3}};
  std::vector<double> mix(size_t(1.4 * kSampleRate), 0.0);
  for (size_t i = 0; i < mix.size(); ++i) {
    const double time = double(i) / kSampleRate;
    for (const auto& [frequency, level, decay] : partials)
      mix[i] += level * std::exp(-time * 3 / decay) * std::sin(2 * kPi * frequency * time);
    mix[i] *= std::min(1.0, time / 0.002);  // no click at the start
  }
  return toSamples(mix);
}

}  // namespace rk::demo
