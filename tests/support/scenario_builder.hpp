// Builds scenario bytes in tests, so each test shows its input.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace rk::test {

class Scenario {
 public:
  // Text bytes as they stand (Shift-JIS or ASCII).
  Scenario& text(const std::string& bytes);
  Scenario& raw(std::initializer_list<uint8_t> bytes);
  Scenario& end();  // the byte 0x1A

  // A command: "@", the number, then its block of integers and name fields.
  Scenario& command(uint8_t number);
  Scenario& integer(int32_t value);
  Scenario& name(const std::string& value, size_t fieldSize = 64);

  Scenario& winSet(int x, int y, int columns, int rows);
  Scenario& winLoad(int x, int y, const std::string& file);
  Scenario& cls();
  Scenario& skip(const std::string& field = "");
  Scenario& nop();
  Scenario& musicLoop(const std::string& file);
  Scenario& musicStop();
  Scenario& musicOnce(const std::string& file);
  Scenario& wait(uint32_t milliseconds);
  Scenario& waitClick();
  Scenario& jump(const std::string& target);
  Scenario& choice(const std::vector<std::pair<std::string, std::string>>& options);
  Scenario& flagSet(int32_t flag, char op, int32_t value);
  Scenario& flagRandom(int32_t flag, int32_t base, int32_t range);
  Scenario& flagCheck(int32_t flag, char op, int32_t value, const std::string& target);
  Scenario& label(int32_t number);
  Scenario& boxFill(int x, int y, int w, int h, int r, int g, int b);
  Scenario& screenShow(int mode);
  Scenario& bgShow(int x, int y, const std::string& file, int effect);
  Scenario& eventShow(int x, int y, int number, int effect);
  Scenario& staffRoll();

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string str() const { return std::string(bytes_.begin(), bytes_.end()); }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace rk::test
