// The scenario commands. A command is "@", its number and an argument block;
// the row of each number gives its name, its handler and the typed fields of
// its block in file order. The interpreter, the handlers, snrtool and the
// tests' scenario builder all take the layout from here, so a field is added
// in one place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "engine/command_handlers.hpp"
#include "text/shift_jis.hpp"

namespace rk {

enum class FieldKind {
  Integer,     // 32-bit little-endian
  Operator,    // an integer holding a character code: + - = < >
  Name,        // NUL-terminated text in a fixed field
  OptionList,  // the choice command's text and target pairs, ended by 0x0E
};

// What a name names: snrtool's linter checks targets and files by it.
enum class NameRole { None, Target, Picture, Music, Sound };

struct FieldSpec {
  FieldKind kind;
  int width;  // bytes in the block; 0 for the option list
  NameRole role = NameRole::None;
};

constexpr int kNameField = 64;
constexpr int kMusicNameField = 68;  // the looping music command's wider field
constexpr int kVariableBlock = -1;   // the block length of the option list
constexpr int kMaxOptions = 256;     // pairs that the choice command reads at most
constexpr int kChoiceButtons = 100;  // buttons the choice dialog can carry
constexpr size_t kMaxCommandFields = 7;

using CommandHandler = int (*)(EngineContext&, ScenarioState&);

struct CommandInfo {
  const char* name;
  CommandHandler handler;
  std::array<FieldSpec, kMaxCommandFields> fieldArray{};
  size_t fieldCount = 0;

  constexpr CommandInfo(const char* commandName, CommandHandler commandHandler,
                        std::initializer_list<FieldSpec> fields)
      : name(commandName), handler(commandHandler) {
    for (const FieldSpec& field : fields) fieldArray[fieldCount++] = field;
  }

  constexpr std::span<const FieldSpec> fields() const { return {fieldArray.data(), fieldCount}; }

  // Bytes in the block, or kVariableBlock for the option list.
  constexpr int blockLength() const {
    int total = 0;
    for (const FieldSpec& field : fields()) {
      if (field.kind == FieldKind::OptionList) return kVariableBlock;
      total += field.width;
    }
    return total;
  }

  // Where field `index` begins in the block.
  constexpr int fieldOffset(size_t index) const {
    int offset = 0;
    for (size_t i = 0; i < index && i < fieldCount; ++i) offset += fieldArray[i].width;
    return offset;
  }
};

constexpr FieldSpec kIntegerField{FieldKind::Integer, 4};
constexpr FieldSpec kOperatorField{FieldKind::Operator, 4};
constexpr FieldSpec kTargetField{FieldKind::Name, kNameField, NameRole::Target};
constexpr FieldSpec kPictureField{FieldKind::Name, kNameField, NameRole::Picture};
constexpr FieldSpec kUnusedNameField{FieldKind::Name, kNameField};
constexpr FieldSpec kMusicField{FieldKind::Name, kMusicNameField, NameRole::Music};
constexpr FieldSpec kSoundField{FieldKind::Name, kNameField, NameRole::Sound};
constexpr FieldSpec kOptionListField{FieldKind::OptionList, 0};

// Command n is row n; the comments name the fields.
inline constexpr CommandInfo kCommandTable[] = {
    // x y columns rows
    {"WinSet", WinSet, {kIntegerField, kIntegerField, kIntegerField, kIntegerField}},
    {"WinLoad", WinLoad, {kIntegerField, kIntegerField, kPictureField}},  // x y frame
    {"Cls", Cls, {}},
    {"MagShow", MagShow, {kIntegerField, kIntegerField, kPictureField}},  // x y picture
    // x y picture effect
    {"BgShow", BgShow, {kIntegerField, kIntegerField, kPictureField, kIntegerField}},
    // x y event effect
    {"EventShow", EventShow, {kIntegerField, kIntegerField, kIntegerField, kIntegerField}},
    {"NukiShow", NukiShow, {kIntegerField, kIntegerField, kPictureField}},  // x y picture
    // x y width height red green blue
    {"BoxFill", BoxFill,
     {kIntegerField, kIntegerField, kIntegerField, kIntegerField, kIntegerField, kIntegerField,
      kIntegerField}},
    {"ScreenShow", ScreenShow, {kIntegerField}},  // mode
    {"Skip", Skip, {kUnusedNameField}},
    {"Nop", Nop, {}},
    {"MusicLoop", MusicLoop, {kMusicField}},
    {"MusicStop", MusicStop, {}},
    {"MusicOnce", MusicOnce, {kSoundField}},
    {"Wait", Wait, {kIntegerField}},  // milliseconds
    {"WaitClick", WaitClick, {}},
    {"Jump", Jump, {kTargetField}},
    {"Choice", Choice, {kOptionListField}},
    {"StaffRoll", StaffRoll, {}},
    {"FlagSet", FlagSet, {kIntegerField, kOperatorField, kIntegerField}},     // flag op value
    {"FlagRandom", FlagRandom, {kIntegerField, kIntegerField, kIntegerField}},  // flag base range
    // flag op value target
    {"FlagCheck", FlagCheck, {kIntegerField, kOperatorField, kIntegerField, kTargetField}},
    {"Label", Label, {kIntegerField}},  // number
};

constexpr int kCommandCount = int(std::size(kCommandTable));

// The number of the command with this name.
constexpr std::optional<int> findCommand(std::string_view name) {
  for (int n = 0; n < kCommandCount; ++n)
    if (name == kCommandTable[n].name) return n;
  return std::nullopt;
}

// Scenario bytes with a meaning of their own.
constexpr uint8_t kEndOfScenario = 0x1A;
constexpr uint8_t kCommandIntroducer = '@';
constexpr uint8_t kLineBreak = 0x0A;
constexpr uint8_t kEndOfOptions = 0x0E;
constexpr uint8_t kLabelCommand = uint8_t(*findCommand("Label"));

// The option list can only be a whole block of its own.
constexpr bool optionListsStandAlone() {
  for (const CommandInfo& command : kCommandTable)
    for (size_t i = 0; i < command.fieldCount; ++i)
      if (command.fieldArray[i].kind == FieldKind::OptionList && command.fieldCount != 1) return false;
  return true;
}
static_assert(optionListsStandAlone());

}  // namespace rk
