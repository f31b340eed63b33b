/*
 * Turns the text of an input script into a list of actions, one line at a time. Each line loses
 * everything from `#` on and is split into words; the first word chooses a parser for keys, pad
 * buttons, menu names, wheel turns or the plain keywords. A parser returns an empty string on
 * success and an explanation otherwise. The first failing line ends the reading and leaves the
 * script with no actions at all.
 */
#include "platform/headless/input_script.hpp"

#include <charconv>

#include "platform/headless/menu_state.hpp"
#include "platform/keys.hpp"
#include "platform/pad_buttons.hpp"
#include "resources/menu_ids.hpp"

namespace rk {
namespace {

// The newline is left out because lines are split on it beforehand; `\r` counts as a space, so
// text with CRLF line ends reads the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Runs of spaces collapse, so "  key   Page  Up " gives the words key, Page and Up.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Plain decimal digits only: no sign, no spaces, no hex.
bool parseNumber(std::string_view word, uint32_t& value) {
  // The leading-digit test turns away "+5", "-1" and " 5", which from_chars would reject or read
  // differently; a value above 4294967295 fails as out of range.
  if (word.empty() || word.front() < '0' || word.front() > '9') return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

struct Keyword {
  std::string_view word;
  InputKind kind;
  bool takesNumber;
};
// Looked up by exact, case-sensitive match; only the entries marked as taking a number accept an
// argument.
constexpr Keyword kKeywords[] = {
    {"click", InputKind::Click, false},   {"rclick", InputKind::RightClick, false},
    {"choose", InputKind::Choose, true},  {"ok", InputKind::Ok, false},
    {"cancel", InputKind::Cancel, false}, {"menu", InputKind::Menu, true},
    {"close", InputKind::Close, false},   {"sleep", InputKind::Sleep, true},
};

// Key names as SDL spells them (and the spaced Page Up and Page Down).
struct KeyName {
  std::string_view name;
  Key key;
};
// Multi-word names match after joinWords puts single spaces between the words, so "key Page   Up"
// finds "Page Up".
constexpr KeyName kKeyNames[] = {
    {"Return", Key::Return},     {"Keypad Enter", Key::Return}, {"Space", Key::Space},
    {"Escape", Key::Escape},     {"Page Up", Key::PageUp},      {"PageUp", Key::PageUp},
    {"Page Down", Key::PageDown}, {"PageDown", Key::PageDown},  {"Up", Key::Up},
    {"Down", Key::Down},         {"Left", Key::Left},           {"Right", Key::Right},
    {"Tab", Key::Tab},           {"Left Ctrl", Key::Ctrl},      {"Right Ctrl", Key::Ctrl},
    {"C", Key::C},               {"F11", Key::F11},             {"F12", Key::F12},
    {"PrintScreen", Key::Print}, {"A", Key::A},                 {"M", Key::M},
    {"-", Key::Minus},           {"Keypad -", Key::Minus},      {"+", Key::Plus},
    {"=", Key::Plus},            {"Keypad +", Key::Plus},
};

// Gamepad buttons as SDL's game controller names them.
struct PadName {
  std::string_view name;
  PadButton button;
};
constexpr PadName kPadNames[] = {
    {"a", PadButton::A},
    {"b", PadButton::B},
    {"x", PadButton::X},
    {"y", PadButton::Y},
    {"back", PadButton::Back},
    {"start", PadButton::Start},
    {"leftshoulder", PadButton::LeftShoulder},
    {"rightshoulder", PadButton::RightShoulder},
    {"dpup", PadButton::DpadUp},
    {"dpdown", PadButton::DpadDown},
    {"dpleft", PadButton::DpadLeft},
    {"dpright", PadButton::DpadRight},
};

// Menu items by name, for `menu NAME`; the slots are `menu save N` and
// `menu load N`.
struct MenuName {
  std::string_view name;
  uint32_t id;
};
constexpr MenuName kMenuNames[] = {
    {"music on", kCmdMusicOn},         {"music off", kCmdMusicOff},
    {"speed fast", kCmdTextFast},      {"speed medium", kCmdTextMedium},
    {"speed slow", kCmdTextSlow},      {"exit", kCmdExit},
    {"help", kCmdHelp},
};

std::string joinWords(const std::vector<std::string_view>& words, size_t from, size_t to) {
  std::string joined;
  for (size_t i = from; i < to; ++i) {
    if (i > from) joined += ' ';
    joined += words[i];
  }
  return joined;
}

// A trailing "down" or "up" is taken off before the name is read. "key down" alone leaves only one
// word and fails as having no key name.
std::string parseKey(const std::vector<std::string_view>& words, InputAction& action) {
  size_t end = words.size();
  action.kind = InputKind::Key;
  if (words.back() == "down" || words.back() == "up") {
    action.kind = words.back() == "down" ? InputKind::KeyDown : InputKind::KeyUp;
    --end;
  }
  if (end < 2) return "\"key\" needs a key name";
  const std::string name = joinWords(words, 1, end);
  // The digits 1 to 9 are worked out rather than listed: "key 3" gives Digit1 + 2.
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
    action.value = uint32_t(Key::Digit1) + uint32_t(name[0] - '1');
    return {};
  }
  for (const KeyName& k : kKeyNames) {
    if (k.name == name) {
      action.value = uint32_t(k.key);
      return {};
    }
  }
  return "unknown key \"" + name + "\"";
}

std::string parsePad(const std::vector<std::string_view>& words, InputAction& action) {
  action.kind = InputKind::Pad;
  size_t count = words.size();
  // Only a third word of down or up is accepted, so "pad a" is a press and release and "pad a
  // down" is a press alone; any other word count fails.
  if (count == 3 && (words[2] == "down" || words[2] == "up")) {
    action.kind = words[2] == "down" ? InputKind::PadDown : InputKind::PadUp;
    --count;
  }
  if (count != 2) return "\"pad\" takes a button name and then down, up or nothing";
  for (const PadName& p : kPadNames) {
    if (p.name == words[1]) {
      action.value = uint32_t(p.button);
      return {};
    }
  }
  return "unknown gamepad button \"" + std::string(words[1]) +
         "\" (buttons: a, b, x, y, back, start, leftshoulder, rightshoulder, dpup, dpdown, dpleft, "
         "dpright)";
}

// `menu save N`, `menu load N` and the names above; empty when understood.
std::string parseMenuName(const std::vector<std::string_view>& words, InputAction& action) {
  action.kind = InputKind::Menu;
  // A slot number N picks entry N - 1 of the save or load identifier array: "menu save 3" gives
  // kCmdSaveSlot[2]. Slots outside 1 to 7 are refused before the array is indexed.
  if (words[1] == "save" || words[1] == "load") {
    uint32_t slot = 0;
    if (words.size() != 3 || !parseNumber(words[2], slot) || slot < 1 || slot > 7)
      return "\"menu " + std::string(words[1]) + "\" takes a slot from 1 to 7";
    action.value = (words[1] == "save" ? kCmdSaveSlot : kCmdLoadSlot)[slot - 1];
    return {};
  }
  // The rest of the line is joined so that two-word names such as "music on" match their table
  // entry.
  const std::string name = joinWords(words, 1, words.size());
  for (const MenuName& item : kMenuNames) {
    if (item.name == name) {
      action.value = item.id;
      return {};
    }
  }
  return "no menu item is named \"" + name +
         "\" (names: save N, load N, music on, music off, speed fast, speed medium, speed slow, "
         "exit, help)";
}

// Empty when the words make an action, else why not.
std::string parseAction(const std::vector<std::string_view>& words, InputAction& action) {
  // Order matters: key, pad, auto, named menu items and wheel are tried before the keyword table.
  if (words[0] == "key") return parseKey(words, action);
  if (words[0] == "pad") return parsePad(words, action);
  if (words[0] == "auto") {
    if (words.size() != 1) return "\"auto\" takes no argument";
    action.kind = InputKind::Key;
    action.value = uint32_t(Key::A);
    return {};
  }
  // A second word that starts with a digit, as in "menu 40001", skips the names and goes on to the
  // keyword path below, which reads it as a raw identifier. A bare "menu" also ends up there and
  // fails as needing one number.
  if (words[0] == "menu" && words.size() >= 2 && (words[1].front() < '0' || words[1].front() > '9'))
    return parseMenuName(words, action);
  if (words[0] == "wheel") {
    if (words.size() != 2 || (words[1] != "up" && words[1] != "down"))
      return "\"wheel\" takes up or down";
    action.kind = InputKind::Wheel;
    action.value = words[1] == "up" ? kWheelUp : kWheelDown;
    return {};
  }
  const Keyword* keyword = nullptr;
  for (const Keyword& k : kKeywords)
    if (k.word == words[0]) keyword = &k;
  if (!keyword) return "unknown action \"" + std::string(words[0]) + "\"";
  const std::string name(keyword->word);
  if (!keyword->takesNumber) {
    if (words.size() != 1) return "\"" + name + "\" takes no argument";
    action.kind = keyword->kind;
    return {};
  }
  if (words.size() != 2) return "\"" + name + "\" takes one number";
  uint32_t value = 0;
  if (!parseNumber(words[1], value))
    return "\"" + name + "\" needs a whole number, not \"" + std::string(words[1]) + "\"";
  // choose counts buttons from 1, so 0 is refused here; sleep takes any number, 0 included.
  if (keyword->kind == InputKind::Choose && value == 0) return "buttons count from 1";
  // Raw identifiers are checked against the menu's command list, so "menu" cannot send a command
  // the menu lacks.
  if (keyword->kind == InputKind::Menu && !MenuState::hasCommand(value))
    return "no menu item has the identifier " + std::to_string(value);
  action.kind = keyword->kind;
  action.value = value;
  return {};
}

}  // namespace

InputScript parseInputScript(std::string_view text) {
  InputScript script;
  int lineNumber = 0;
  // A final newline leaves the text empty, so it adds no extra line; the last line may also end
  // without one.
  while (!text.empty()) {
    // Blank lines and comment-only lines still count, so the line number matches the line in the
    // file.
    ++lineNumber;
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::vector<std::string_view> words = splitWords(line);
    if (words.empty()) continue;

    InputAction action;
    action.line = lineNumber;
    std::string why = parseAction(words, action);
    if (!why.empty()) {
      // The actions read so far are dropped, so a script with an error always has an empty action
      // list.
      script.actions.clear();
      script.error = std::move(why);
      script.errorLine = lineNumber;
      return script;
    }
    script.actions.push_back(action);
  }
  return script;
}

}  // namespace rk
