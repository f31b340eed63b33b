#include "tests/support/scenario_builder.hpp"

namespace rk::test {

Scenario& Scenario::text(const std::string& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}
Scenario& Scenario::raw(std::initializer_list<uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}
Scenario& Scenario::end() { return raw({0x1A}); }

Scenario& Scenario::command(uint8_t number) { return raw({'@', number}); }

Scenario& Scenario::integer(int32_t value) {
  const uint32_t v = uint32_t(value);
  return raw({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

Scenario& Scenario::name(const std::string& value, size_t fieldSize) {
  std::string field = value.substr(0, fieldSize);
  field.resize(fieldSize, '\0');
  return text(field);
}

Scenario& Scenario::winSet(int x, int y, int columns, int rows) {
  return command(0).integer(x).integer(y).integer(columns).integer(rows);
}
Scenario& Scenario::winLoad(int x, int y, const std::string& file) {
  return command(1).integer(x).integer(y).name(file);
}
Scenario& Scenario::cls() { return command(2); }
Scenario& Scenario::skip(const std::string& field) { return command(9).name(field); }
Scenario& Scenario::nop() { return command(10); }
Scenario& Scenario::musicLoop(const std::string& file) { return command(11).name(file, 68); }
Scenario& Scenario::musicStop() { return command(12); }
Scenario& Scenario::musicOnce(const std::string& file) { return command(13).name(file); }
Scenario& Scenario::wait(uint32_t milliseconds) { return command(14).integer(int32_t(milliseconds)); }
Scenario& Scenario::waitClick() { return command(15); }
Scenario& Scenario::jump(const std::string& target) { return command(16).name(target); }

Scenario& Scenario::choice(const std::vector<std::pair<std::string, std::string>>& options) {
  command(17);
  for (const auto& [label, target] : options) {
    text(label).raw({0});
    text(target).raw({0});
  }
  return raw({0x0E});
}

Scenario& Scenario::flagSet(int32_t flag, char op, int32_t value) {
  return command(19).integer(flag).integer(op).integer(value);
}
Scenario& Scenario::flagRandom(int32_t flag, int32_t base, int32_t range) {
  return command(20).integer(flag).integer(base).integer(range);
}
Scenario& Scenario::flagCheck(int32_t flag, char op, int32_t value, const std::string& target) {
  return command(21).integer(flag).integer(op).integer(value).name(target);
}
Scenario& Scenario::label(int32_t number) { return command(22).integer(number); }

Scenario& Scenario::boxFill(int x, int y, int w, int h, int r, int g, int b) {
  return command(7).integer(x).integer(y).integer(w).integer(h).integer(r).integer(g).integer(b);
}
Scenario& Scenario::screenShow(int mode) { return command(8).integer(mode); }
Scenario& Scenario::bgShow(int x, int y, const std::string& file, int effect) {
  return command(4).integer(x).integer(y).name(file).integer(effect);
}
Scenario& Scenario::eventShow(int x, int y, int number, int effect) {
  return command(5).integer(x).integer(y).integer(number).integer(effect);
}
Scenario& Scenario::staffRoll() { return command(18); }

}  // namespace rk::test
