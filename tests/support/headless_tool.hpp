// What the tests that run the rinkaden-headless program share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/trace_events.hpp"

namespace rk::test {

inline const char* const kHeadlessTool = RINKADEN_BINARY_DIR "/tools/headless/rinkaden-headless";

// The whole file as bytes (a trace, a log), or "" when it cannot be read.
inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace rk::test
