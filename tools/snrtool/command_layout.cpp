#include "tools/snrtool/command_layout.hpp"

#include <array>

namespace rk::snr {
namespace {

constexpr FieldSpec kInt{FieldKind::Integer, 4};
constexpr FieldSpec kOp{FieldKind::Operator, 4};
constexpr FieldSpec kTarget{FieldKind::Name, kNameField, NameRole::Target};
constexpr FieldSpec kPicture{FieldKind::Name, kNameField, NameRole::Picture};
constexpr FieldSpec kUnused{FieldKind::Name, kNameField};
constexpr FieldSpec kMusic{FieldKind::Name, kMusicNameField, NameRole::Music};
constexpr FieldSpec kSound{FieldKind::Name, kNameField, NameRole::Sound};
constexpr FieldSpec kOptions{FieldKind::OptionList, 0};

struct Layout {
  std::array<FieldSpec, 7> fields;
  int count;
};

constexpr Layout kLayouts[kCommandCount] = {
    {{kInt, kInt, kInt, kInt}, 4},                // WinSet
    {{kInt, kInt, kPicture}, 3},                  // WinLoad
    {{}, 0},                                      // Cls
    {{kInt, kInt, kPicture}, 3},                  // MagShow
    {{kInt, kInt, kPicture, kInt}, 4},            // BgShow
    {{kInt, kInt, kInt, kInt}, 4},                // EventShow
    {{kInt, kInt, kPicture}, 3},                  // NukiShow
    {{kInt, kInt, kInt, kInt, kInt, kInt, kInt}, 7},  // BoxFill
    {{kInt}, 1},                                  // ScreenShow
    {{kUnused}, 1},                               // Skip
    {{}, 0},                                      // Nop
    {{kMusic}, 1},                                // MusicLoop
    {{}, 0},                                      // MusicStop
    {{kSound}, 1},                                // MusicOnce
    {{kInt}, 1},                                  // Wait
    {{}, 0},                                      // WaitClick
    {{kTarget}, 1},                               // Jump
    {{kOptions}, 1},                              // Choice
    {{}, 0},                                      // StaffRoll
    {{kInt, kOp, kInt}, 3},                       // FlagSet
    {{kInt, kInt, kInt}, 3},                      // FlagRandom
    {{kInt, kOp, kInt, kTarget}, 4},              // FlagCheck
    {{kInt}, 1},                                  // Label
};

// Every fixed layout must add up to the block length the engine steps over.
constexpr bool layoutsMatchCommandTable() {
  for (int n = 0; n < kCommandCount; ++n) {
    int total = 0;
    bool variable = false;
    for (int i = 0; i < kLayouts[n].count; ++i) {
      total += kLayouts[n].fields[size_t(i)].width;
      variable = variable || kLayouts[n].fields[size_t(i)].kind == FieldKind::OptionList;
    }
    if (variable ? kCommandTable[n].blockLength != kVariableBlock
                 : kCommandTable[n].blockLength != total)
      return false;
  }
  return true;
}
static_assert(layoutsMatchCommandTable());

}  // namespace

std::span<const FieldSpec> commandFields(int number) {
  if (number < 0 || number >= kCommandCount) return {};
  const Layout& layout = kLayouts[number];
  return {layout.fields.data(), size_t(layout.count)};
}

}  // namespace rk::snr
