// Reading the headless backend's trace: one JSON object a line.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rk::test {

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

// The events of one kind ("ev"), in order.
inline std::vector<nlohmann::json> traceEvents(const std::string& text, const std::string& kind) {
  std::vector<nlohmann::json> found;
  for (nlohmann::json& event : traceEvents(text))
    if (event.value("ev", "") == kind) found.push_back(std::move(event));
  return found;
}

}  // namespace rk::test
