/*
 * Splits Shift-JIS text into lines of a given number of cells. charactersOf turns the bytes into
 * Characters that each hold a byte offset, a length and a code. breakIntoLines walks those
 * Characters greedily and remembers the last place where mayBreakBetween allows a break. When a
 * character does not fit, the line is cut at that place. Spaces may run past the width; they are
 * trimmed from a line's end and skipped at the next line's start.
 */
#include "platform/line_breaks.hpp"

#include <algorithm>
#include <cstdint>

namespace rk {

namespace {

// Codes that may not begin a line, compared with Character::code. A double-byte code is at least
// 0x8100, so it never equals a single byte.
constexpr uint16_t kNoLineStart[] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, 0x8149, 0x814A, 0x814B,  // 、。，．・：；？！゛゜
    0x8152, 0x8153, 0x8154, 0x8155, 0x8158, 0x815B, 0x815D, 0x8160, 0x8163, 0x8164,          // ヽヾゝゞ々ー‐〜…‥
    0x8166, 0x8168, 0x816A, 0x816C, 0x816E, 0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A,  // ’”）〕］｝〉》」』】
    0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC,          // ぁぃぅぇぉっゃゅょゎ
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396,  // ァィゥェォッャュョヮヵヶ
    0xA1, 0xA3, 0xA4, 0xA5, 0xB0, 0xDE, 0xDF,  // half-width ｡｣､･ｰﾞﾟ
    ')', ']', '}', ',', '.', '!', '?', ':', ';',
};
constexpr uint16_t kNoLineEnd[] = {
    0x8165, 0x8167, 0x8169, 0x816B, 0x816D, 0x816F, 0x8171, 0x8173, 0x8175, 0x8177, 0x8179,  // ‘“（〔［｛〈《「『【
    0xA2, '(', '[', '{',                                                                     // ｢ and ASCII
};
constexpr uint16_t kDash = 0x815C;  // ―: "――" is one long dash

struct Character {
  size_t at;
  size_t length;
  uint16_t code;  // the byte, or lead byte * 256 + trail byte
  int cells() const { return length == 2 ? 2 : 1; }
  bool isSpace() const { return code == ' '; }
  // Half-width letters, digits and signs: parts of words and numbers.
  bool isWordPart() const { return length == 1 && code > ' ' && code < 0x7F; }
};

// Lead bytes of double-byte characters; any other byte stands alone as one character.
bool isLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

bool listed(const uint16_t* begin, const uint16_t* end, uint16_t code) { return std::find(begin, end, code) != end; }

std::vector<Character> charactersOf(std::string_view text) {
  std::vector<Character> characters;
  for (size_t i = 0; i < text.size();) {
    const uint8_t byte = uint8_t(text[i]);
    // A lead byte that is the text's last byte has no trail, so it becomes a one-byte character
    // and nothing past the end is read.
    const bool pair = isLeadByte(byte) && i + 1 < text.size();
    // For example, bytes 0x82 0xA0 give at = i, length 2 and code 0x82A0.
    characters.push_back({i, pair ? 2u : 1u, uint16_t(pair ? byte << 8 | uint8_t(text[i + 1]) : byte)});
    i += pair ? 2 : 1;
  }
  return characters;
}

// May a line end before character `next`, after character `before`?
bool mayBreakBetween(const Character* before, const Character& next) {
  if (next.isSpace()) return false;  // spaces stay on the line they end
  if (listed(std::begin(kNoLineStart), std::end(kNoLineStart), next.code)) return false;
  // With no character before it (asked only for the start of the first line), only the next
  // character's own rule decides.
  if (before == nullptr) return true;
  if (before->isSpace()) return true;
  // Two half-width word parts stay together, so "abc def" can break only at its space.
  if (before->isWordPart() && next.isWordPart()) return false;
  if (listed(std::begin(kNoLineEnd), std::end(kNoLineEnd), before->code)) return false;
  // Two of these dashes in a row stay together on one line.
  return !(before->code == kDash && next.code == kDash);
}

}  // namespace

std::vector<std::string> breakIntoLines(std::string_view text, int cells, int startCell, bool* awkward) {
  const std::vector<Character> characters = charactersOf(text);
  std::vector<std::string> lines;
  // Byte offset of a character index; an index past the last character gives the text's end, so
  // every substring range is valid.
  const auto endOf = [&](size_t index) { return index < characters.size() ? characters[index].at : text.size(); };
  size_t first = 0;  // the line's first character
  int used = startCell;
  while (true) {
    size_t lastBreak = first;  // a break allowed before this character (first: none yet)
    // Only the first pass can have used > 0. If the text may begin a fresh line there, the first
    // emitted line can be empty.
    bool breakBeforeFirst = used > 0 && first < characters.size() &&
                            mayBreakBetween(nullptr, characters[first]);
    size_t i = first;
    int width = used;
    // A space enters even past the width. For example, at width 10 of 10, a following space still
    // joins this line.
    while (i < characters.size() && (characters[i].isSpace() || width + characters[i].cells() <= cells)) {
      if (i > first && mayBreakBetween(&characters[i - 1], characters[i])) lastBreak = i;
      width += characters[i].cells();
      ++i;
    }
    // The rest fitted, so it becomes the last line untrimmed.
    if (i == characters.size()) {
      lines.emplace_back(text.substr(endOf(first)));
      break;
    }
    // The break before the first character that did not fit is allowed too, so a line filled
    // exactly to the width can end there.
    if (i > first && mayBreakBetween(&characters[i - 1], characters[i])) lastBreak = i;
    size_t breakAt = lastBreak;
    if (breakAt == first) {
      if (breakBeforeFirst) {
        breakAt = first;  // the whole text goes to a fresh line
      } else {
        if (awkward) *awkward = true;
        // Forced cut at the width. When used is 0 and not even one character fits, it takes one
        // character so the loop moves on. When used > 0 and nothing fits, the first line comes out
        // empty.
        breakAt = std::max(i, first + (used == 0 ? 1 : 0));
      }
    }
    std::string line(text.substr(endOf(first), endOf(breakAt) - endOf(first)));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(line));
    first = breakAt;
    while (first < characters.size() && characters[first].isSpace()) ++first;
    used = 0;
    // Text that ends in spaces gives no empty last line.
    if (first == characters.size()) break;
  }
  return lines;
}

}  // namespace rk
