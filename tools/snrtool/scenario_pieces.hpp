// A scenario file cut into the pieces that the interpreter meets on its way
// through it: text, commands with their decoded fields, end bytes, and raw
// stretches that no command form can describe (cut short by the end of the
// file, a name without its NUL, an option list without its end byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rk::snr {

// A NUL-terminated name in a fixed field: the text before the NUL and, when
// the rest of the field is not all zero, the bytes after the NUL up to the
// last non-zero one.
struct NameValue {
  std::string text;
  std::string tail;
};

struct ChoiceOption {
  size_t offset = 0;  // of the option text in the file
  std::string text;
  std::string target;
};

struct FieldValue {
  int32_t integer = 0;
  NameValue name;
  std::vector<ChoiceOption> options;
};

enum class PieceKind { Text, Command, End, Raw };

enum class RawReason {
  None,
  CutShort,           // the block (or the command number) runs past the end of the file
  NameWithoutNul,     // a name field holds no NUL
  OptionsWithoutEnd,  // the option list reaches the end of the file, or 256 options without 0x0E
};

struct Piece {
  PieceKind kind = PieceKind::Text;
  size_t offset = 0;
  std::string_view bytes;  // the piece's bytes in the file ("@", number and block for a command)
  int command = -1;        // Command, and Raw caused by a command
  RawReason reason = RawReason::None;
  std::vector<FieldValue> fields;  // Command: one per field of its layout
};

// Text pieces follow the interpreter: a two-byte character is never split,
// and an "@" followed by a byte that is no command number is text, since the
// interpreter then shows that byte.
std::vector<Piece> readScenario(std::string_view bytes);

int32_t readInt32(std::string_view bytes, size_t offset);

}  // namespace rk::snr
