// What the tests that run the rinkaden-headless program share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rk::test {

inline const char* const kHeadlessTool = RINKADEN_BINARY_DIR "/tools/headless/rinkaden-headless";

// The whole file as bytes (a trace, a log), or "" when it cannot be read.
inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A trace's events, one JSON object a line; a line that is not one fails the test.
inline std::vector<nlohmann::json> traceEvents(const std::string& text) {
  std::vector<nlohmann::json> events;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(event.is_discarded()) << line;
    events.push_back(std::move(event));
  }
  return events;
}

}  // namespace rk::test
