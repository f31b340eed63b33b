#include <gtest/gtest.h>

#include "platform/device_ids.hpp"

namespace rk {
namespace {

TEST(DeviceIds, GivesOneTo65535ThenReusesFreedOnesInTurn) {
  DeviceIds ids;
  EXPECT_EQ(ids.take(), 1u);
  ids.give(1);
  EXPECT_EQ(ids.take(), 2u);  // not the one just closed: a late notice of it names no piece
  for (uint32_t id = 3; id <= DeviceIds::kLast; ++id) ASSERT_EQ(ids.take(), id);
  EXPECT_EQ(ids.take(), 1u);  // round again to the free one
  EXPECT_EQ(ids.take(), 0u);  // all in use
  ids.give(700);
  ids.give(5);
  ids.give(0);       // never given: ignored
  ids.give(70000);   // out of range: ignored
  EXPECT_EQ(ids.take(), 5u);
  EXPECT_EQ(ids.take(), 700u);
  EXPECT_EQ(ids.take(), 0u);
}

}  // namespace
}  // namespace rk
