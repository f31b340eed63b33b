// Builds scenario bytes in tests, so each test shows its input.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rk::test {

class Scenario {
 public:
  // Text bytes as they stand (Shift-JIS or ASCII).
  Scenario& text(const std::string& bytes);
  Scenario& raw(std::initializer_list<uint8_t> bytes);
  Scenario& end();  // the byte 0x1A

  // One argument of a command: an integer (an operator as its character) or a name.
  struct Argument {
    Argument(int32_t value) : integer(value) {}
    Argument(const char* value) : text(value), isName(true) {}
    Argument(std::string value) : text(std::move(value)), isName(true) {}
    int32_t integer = 0;
    std::string text;
    bool isName = false;
  };

  // A command by its name, its block laid out as the command table says:
  // each name padded (or cut) to its field. Throws when the arguments do not
  // match the command's fields.
  Scenario& command(std::string_view name, std::initializer_list<Argument> arguments = {});

  // Raw pieces of a command, for blocks no well-formed command has: "@" and
  // the number, a 32-bit integer, a name padded or cut to fieldSize bytes.
  Scenario& command(uint8_t number);
  Scenario& integer(int32_t value);
  Scenario& name(const std::string& value, size_t fieldSize = 64);

  Scenario& winSet(int x, int y, int columns, int rows);
  Scenario& winLoad(int x, int y, const std::string& file);
  Scenario& magShow(int x, int y, const std::string& file);
  Scenario& nukiShow(int x, int y, const std::string& file);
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
