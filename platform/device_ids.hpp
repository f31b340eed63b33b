// The device identifiers of the wave-audio service. The window procedure
// hands on only the low 16 bits of a notification's identifier, so they stay
// within 1 to 65,535; an identifier that is closed is given out again, but
// only after every other free one, so a late notification of a closed piece
// does not name the piece opened next.
#pragma once

#include <bitset>
#include <cstdint>

namespace rk {

class DeviceIds {
 public:
  static constexpr uint32_t kLast = 0xFFFF;

  // The next free identifier after the last one given, or 0 when all are in use.
  uint32_t take();
  // Frees an identifier that take gave; others are ignored.
  void give(uint32_t id);

 private:
  std::bitset<kLast + 1> used_;
  uint32_t last_ = 0;
};

}  // namespace rk
