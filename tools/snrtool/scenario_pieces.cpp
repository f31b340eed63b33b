/*
 * Cuts a scenario's bytes into a flat list of pieces in file order, stepping through them as the
 * interpreter does. Reader moves pos_ forward once. A command introducer followed by a valid
 * command number is decoded by its fixed block layout or, for the variable form, as an option
 * list. Each end byte becomes its own piece, and any other byte joins the pending text run. Text
 * gathered from textStart_ is flushed whenever another piece is added and at the end. Pieces hold
 * string_views into the input, which must outlive the result.
 */
#include "tools/snrtool/scenario_pieces.hpp"

#include <utility>

#include "engine/command_table.hpp"
#include "platform/little_endian.hpp"
#include "tools/snrtool/command_layout.hpp"

namespace rk::snr {
namespace {

// run moves pieces_ out, so a Reader serves one call.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::vector<Piece> run() {
    while (pos_ < bytes_.size()) {
      const uint8_t byte = uint8_t(bytes_[pos_]);
      if (byte == kEndOfScenario) {
        add(PieceKind::End, pos_, 1);
      } else if (byte == kCommandIntroducer && pos_ + 1 >= bytes_.size()) {
        addRaw(pos_, 1, -1, RawReason::CutShort);
      } else if (byte == kCommandIntroducer && uint8_t(bytes_[pos_ + 1]) < kCommandCount) {
        readCommand(uint8_t(bytes_[pos_ + 1]));
      } else {
        // Text; a lead byte takes its trail byte along, if the file has one.
        if (textStart_ == npos) textStart_ = pos_;
        // A lead byte in the last position stands alone as one byte.
        pos_ += (isLeadByte(byte) && pos_ + 1 < bytes_.size()) ? 2 : 1;
      }
    }
    flushText();
    return std::move(pieces_);
  }

 private:
  static constexpr size_t npos = std::string_view::npos;

  void flushText() {
    if (textStart_ == npos) return;
    Piece piece;
    piece.kind = PieceKind::Text;
    piece.offset = textStart_;
    piece.bytes = bytes_.substr(textStart_, pos_ - textStart_);
    pieces_.push_back(std::move(piece));
    textStart_ = npos;
  }

  // Flushes pending text first so pieces stay in file order, then moves pos_ past the new piece;
  // the returned reference holds only until the next push_back.
  Piece& add(PieceKind kind, size_t offset, size_t length) {
    flushText();
    Piece piece;
    piece.kind = kind;
    piece.offset = offset;
    piece.bytes = bytes_.substr(offset, length);
    pieces_.push_back(std::move(piece));
    pos_ = offset + length;
    return pieces_.back();
  }

  void addRaw(size_t offset, size_t length, int command, RawReason reason) {
    Piece& piece = add(PieceKind::Raw, offset, length);
    piece.command = command;
    piece.reason = reason;
  }

  void readCommand(int number) {
    const size_t start = pos_;
    // The block follows the introducer and the command-number byte.
    const size_t blockStart = start + 2;
    if (kCommandTable[number].blockLength() == kVariableBlock) {
      readChoice(number, start);
      return;
    }
    const size_t end = blockStart + size_t(kCommandTable[number].blockLength());
    // E.g. start 90, a 12-byte block and a 100-byte file: end is 104, so bytes 90..99 become one
    // 10-byte raw piece.
    if (end > bytes_.size()) {
      addRaw(start, bytes_.size() - start, number, RawReason::CutShort);
      return;
    }
    std::vector<FieldValue> values;
    size_t at = blockStart;
    for (const FieldSpec& field : commandFields(number)) {
      FieldValue value;
      if (field.kind == FieldKind::Name) {
        const std::string_view raw = bytes_.substr(at, size_t(field.width));
        const size_t nul = raw.find('\0');
        // A name with no NUL in its field turns the whole command raw, with no partial fields
        // kept.
        if (nul == npos) {
          addRaw(start, end - start, number, RawReason::NameWithoutNul);
          return;
        }
        value.name.text = std::string(raw.substr(0, nul));
        // Leftover bytes after the NUL are kept up to the last non-zero one; e.g. a field
        // "AB\0\0X\0" gives text "AB" and tail "\0X".
        const size_t lastNonZero = raw.find_last_not_of('\0');
        if (lastNonZero != npos && lastNonZero > nul)
          value.name.tail = std::string(raw.substr(nul + 1, lastNonZero - nul));
      } else {
        // The integer is read little-endian; end was checked above, so all four bytes lie inside
        // the file.
        value.integer = readInt32(bytes_, at);
      }
      values.push_back(std::move(value));
      at += size_t(field.width);
    }
    Piece& piece = add(PieceKind::Command, start, end - start);
    piece.command = number;
    piece.fields = std::move(values);
  }

  // The option list: pairs of NUL-terminated strings until 0x0E stands where
  // the next option text would begin; the engine reads at most 256 pairs and
  // then steps over one byte, whatever it is.
  void readChoice(int number, size_t start) {
    FieldValue list;
    // Options start right after the introducer and the command number.
    size_t at = start + 2;
    while (true) {
      if (at >= bytes_.size()) {
        addRaw(start, bytes_.size() - start, number, RawReason::OptionsWithoutEnd);
        return;
      }
      // The end-of-file test comes first, so when the loop breaks, at still lies inside the file.
      if (list.options.size() == size_t(kMaxOptions) || uint8_t(bytes_[at]) == kEndOfOptions)
        break;
      ChoiceOption option;
      option.offset = at;
      const size_t textEnd = bytes_.find('\0', at);
      // Each option needs two NULs, one for its text and one for its target; if either is missing,
      // everything from the introducer to the file end is raw.
      const size_t targetEnd = textEnd == npos ? npos : bytes_.find('\0', textEnd + 1);
      if (targetEnd == npos) {
        addRaw(start, bytes_.size() - start, number, RawReason::OptionsWithoutEnd);
        return;
      }
      option.text = std::string(bytes_.substr(at, textEnd - at));
      option.target = std::string(bytes_.substr(textEnd + 1, targetEnd - textEnd - 1));
      list.options.push_back(std::move(option));
      at = targetEnd + 1;
    }
    // This can only fail after kMaxOptions options; the raw piece then takes the stray byte too,
    // since the engine steps over it.
    if (uint8_t(bytes_[at]) != kEndOfOptions) {  // 256 options and no end byte
      addRaw(start, at + 1 - start, number, RawReason::OptionsWithoutEnd);
      return;
    }
    // The piece includes the end byte, so pos_ moves past it.
    Piece& piece = add(PieceKind::Command, start, at + 1 - start);
    piece.command = number;
    piece.fields.push_back(std::move(list));
  }

  std::string_view bytes_;
  size_t pos_ = 0;
  size_t textStart_ = npos;
  std::vector<Piece> pieces_;
};

}  // namespace

// The caller keeps offset + 4 within bytes; readCommand does this by checking the block's end
// first.
int32_t readInt32(std::string_view bytes, size_t offset) {
  return int32_t(readLe32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset));
}

std::vector<Piece> readScenario(std::string_view bytes) { return Reader(bytes).run(); }

}  // namespace rk::snr
