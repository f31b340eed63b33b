/*
 * Scenario appends bytes to one vector, and each builder returns *this so calls chain in scenario
 * order. A named command looks up its number, writes the introducer and that number, then writes
 * each argument in the order the command table lists its fields: a 32-bit little-endian integer or
 * a fixed-width name field. If the name is unknown or the argument count is wrong, it throws
 * before writing any bytes. If an argument has the wrong kind, it can throw after the introducer
 * and earlier fields have already been appended.
 */
#include "tests/support/scenario_builder.hpp"

#include <stdexcept>

#include "engine/command_table.hpp"

namespace rk::test {

Scenario& Scenario::text(const std::string& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}
Scenario& Scenario::raw(std::initializer_list<uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}
Scenario& Scenario::end() { return raw({kEndOfScenario}); }

Scenario& Scenario::command(uint8_t number) { return raw({kCommandIntroducer, number}); }

// Casting to uint32_t keeps the shifts well defined for negative values, which go out in two's
// complement: -1 gives FF FF FF FF, and 0x12345678 gives 78 56 34 12, low byte first.
Scenario& Scenario::integer(int32_t value) {
  const uint32_t v = uint32_t(value);
  return raw({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// The value is cut to fieldSize bytes and then padded with zero bytes. For example, "abc" with
// fieldSize 5 gives 'a' 'b' 'c' 0 0. A value that fills its field is written with no terminating
// zero.
Scenario& Scenario::name(const std::string& value, size_t fieldSize) {
  std::string field = value.substr(0, fieldSize);
  field.resize(fieldSize, '\0');
  return text(field);
}

Scenario& Scenario::command(std::string_view commandName, std::initializer_list<Argument> arguments) {
  const std::optional<int> number = findCommand(commandName);
  if (!number) throw std::invalid_argument("no command " + std::string(commandName));
  // The number from findCommand indexes kCommandTable directly, so the table's field list is what
  // decides the layout and argument count for this command.
  const auto fields = kCommandTable[*number].fields();
  if (arguments.size() != fields.size())
    throw std::invalid_argument(std::string(commandName) + ": wrong number of arguments");
  command(uint8_t(*number));
  const Argument* argument = arguments.begin();
  for (const FieldSpec& field : fields) {
    // The argument kinds must match the field kinds: names go to Name fields and integers to every
    // other field. An OptionList field is always refused, so commands that take option lists, such
    // as Choice, have to be laid out by hand.
    if (field.kind == FieldKind::OptionList || argument->isName != (field.kind == FieldKind::Name))
      throw std::invalid_argument(std::string(commandName) + ": argument of the wrong kind");
    // Each name is padded or cut to its field's width from the table, not to the default of 64.
    if (argument->isName)
      name(argument->text, size_t(field.width));
    else
      integer(argument->integer);
    ++argument;
  }
  return *this;
}

Scenario& Scenario::winSet(int x, int y, int columns, int rows) {
  return command("WinSet", {x, y, columns, rows});
}
Scenario& Scenario::winLoad(int x, int y, const std::string& file) {
  return command("WinLoad", {x, y, file});
}
Scenario& Scenario::magShow(int x, int y, const std::string& file) {
  return command("MagShow", {x, y, file});
}
Scenario& Scenario::nukiShow(int x, int y, const std::string& file) {
  return command("NukiShow", {x, y, file});
}
Scenario& Scenario::cls() { return command("Cls"); }
Scenario& Scenario::skip(const std::string& field) { return command("Skip", {field}); }
Scenario& Scenario::nop() { return command("Nop"); }
Scenario& Scenario::musicLoop(const std::string& file) { return command("MusicLoop", {file}); }
Scenario& Scenario::musicStop() { return command("MusicStop"); }
Scenario& Scenario::musicOnce(const std::string& file) { return command("MusicOnce", {file}); }
// A millisecond count above INT32_MAX becomes negative as int32_t, but integer() writes the same
// four bytes. So 0x80000000 still goes out as 00 00 00 80.
Scenario& Scenario::wait(uint32_t milliseconds) { return command("Wait", {int32_t(milliseconds)}); }
Scenario& Scenario::waitClick() { return command("WaitClick"); }
Scenario& Scenario::jump(const std::string& target) { return command("Jump", {target}); }

// Choice is built by hand because its option list has no fixed field widths: the command number
// comes first, then each option's label and target as zero-terminated text, and kEndOfOptions
// closes the list.
Scenario& Scenario::choice(const std::vector<std::pair<std::string, std::string>>& options) {
  command(uint8_t(*findCommand("Choice")));
  for (const auto& [label, target] : options) {
    text(label).raw({0});
    text(target).raw({0});
  }
  return raw({kEndOfOptions});
}

// The operator character is converted to int32_t through Argument's integer constructor, so it
// fills a whole 32-bit field. For example, '+' is written as 2B 00 00 00.
Scenario& Scenario::flagSet(int32_t flag, char op, int32_t value) {
  return command("FlagSet", {flag, op, value});
}
Scenario& Scenario::flagRandom(int32_t flag, int32_t base, int32_t range) {
  return command("FlagRandom", {flag, base, range});
}
Scenario& Scenario::flagCheck(int32_t flag, char op, int32_t value, const std::string& target) {
  return command("FlagCheck", {flag, op, value, target});
}
Scenario& Scenario::label(int32_t number) { return command("Label", {number}); }

Scenario& Scenario::boxFill(int x, int y, int w, int h, int r, int g, int b) {
  return command("BoxFill", {x, y, w, h, r, g, b});
}
Scenario& Scenario::screenShow(int mode) { return command("ScreenShow", {mode}); }
Scenario& Scenario::bgShow(int x, int y, const std::string& file, int effect) {
  return command("BgShow", {x, y, file, effect});
}
Scenario& Scenario::eventShow(int x, int y, int number, int effect) {
  return command("EventShow", {x, y, number, effect});
}
Scenario& Scenario::staffRoll() { return command("StaffRoll"); }

}  // namespace rk::test
