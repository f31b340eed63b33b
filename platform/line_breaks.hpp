// Where Shift-JIS text may be broken into lines, by the usual Japanese rules:
// no line starts with closing punctuation, small kana or a prolonged sound
// mark (。、」』）！？ー… and the like), none ends with an opening bracket
// (「『（), and a run of half-width letters, digits and signs (an English
// word, a number) is broken only at its spaces. The help box and snrtool's
// assembler both use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rk {

// Breaks text without line feeds into lines of at most `cells` half-width
// cells (a double-byte character takes two). The first line begins after
// `startCell` cells already used, so it may be empty when the text is better
// begun on a new line. Spaces at a break are dropped. Where no break fits
// the rules, the line is broken at its width all the same and `awkward`
// (when given) is set.
std::vector<std::string> breakIntoLines(std::string_view sjis, int cells, int startCell = 0,
                                        bool* awkward = nullptr);

}  // namespace rk
