// Code page 932 as tables, generated at build time from glibc iconv's CP932
// (tools/cp932gen), so that every build, the browser's included, converts
// the same way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rk {

// A byte or pair that stands for no character.
constexpr uint16_t kCp932NoCharacter = 0xFFFF;

constexpr bool isCp932LeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
constexpr bool isCp932TrailByte(uint8_t c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Pairs are kept by lead (0x81-0x9F, then 0xE0-0xFC) and trail (0x40-0xFC).
constexpr int kCp932Leads = 31 + 29;
constexpr int kCp932Trails = 0xFC - 0x40 + 1;
constexpr size_t kCp932PairCount = size_t(kCp932Leads) * kCp932Trails;

// Where a lead and trail byte are kept in kCp932Pairs; -1 when they are no pair.
constexpr int cp932PairIndex(uint8_t lead, uint8_t trail) {
  if (!isCp932LeadByte(lead) || !isCp932TrailByte(trail)) return -1;
  const int row = lead <= 0x9F ? lead - 0x81 : 31 + lead - 0xE0;
  return row * kCp932Trails + (trail - 0x40);
}

// The character (Basic Multilingual Plane) of each single byte and pair, or kCp932NoCharacter.
extern const uint16_t kCp932Single[256];
extern const uint16_t kCp932Pairs[kCp932PairCount];

// The way back: every character that has a code page 932 form, in order of
// the character; code is one byte (< 0x100) or lead << 8 | trail.
struct Cp932Back {
  uint16_t character;
  uint16_t code;
};
extern const Cp932Back kCp932Back[];
extern const size_t kCp932BackCount;

}  // namespace rk
