// A small synthesiser for the demo story's music and sound: mono 16-bit
// samples, played from a score of notes rather than recorded.
#pragma once

#include <cstdint>
#include <vector>

namespace rk::demo {

constexpr int kSampleRate = 22050;

// The rain tune: eight bars of a gentle melody over a bass line and soft
// chords, made to loop without a seam.
std::vector<int16_t> rainTune();

// A small shop bell rung once, fading out.
std::vector<int16_t> shopBell();

}  // namespace rk::demo
