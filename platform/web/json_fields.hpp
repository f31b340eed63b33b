// Members of a JSON object, written by hand: the page's events carry a few
// numbers, flags and texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rk::web {

class JsonFields {
 public:
  JsonFields& text(const char* name, const std::string& utf8);
  JsonFields& number(const char* name, int64_t value);
  JsonFields& flag(const char* name, bool value);
  JsonFields& texts(const char* name, const std::vector<std::string>& utf8Texts);
  const std::string& json() const { return text_; }

 private:
  void key(const char* name);
  std::string text_;
};

std::string jsonString(const std::string& utf8);

}  // namespace rk::web
