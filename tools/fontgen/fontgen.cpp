// Build-time tool: builds the game's bitmap font for every character of code
// page 932 and writes it as C++ tables.
//   fontgen unifont_jp.hex shnmk16.pcf.gz out.cpp
//
// Glyphs come from GNU Unifont (Japanese variant), looked up through glibc's
// CP932 table. Unifont draws some characters 8 pixels wide that a Japanese
// desktop drew full width (dashes, ellipses, symbols, Greek, box drawing...):
// a double-byte character always fills a 16-pixel cell, so those come from
// Shinonome's 16-dot JIS X 0208 font, or are centred when it lacks them.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "resources/font_data.hpp"
#include "text/shift_jis.hpp"

namespace {

using rk::isLeadByte;
using rk::kLeadByteCount;
using rk::kTrailByteCount;
using rk::kTrailByteFirst;
using rk::leadByteSlot;

using Narrow = std::array<uint8_t, 16>;  // 16 rows of 8 pixels
using Wide = std::array<uint8_t, 32>;    // 16 rows of 16 pixels, left byte first

struct HexGlyph {
  int width = 0;
  std::vector<uint8_t> rows;  // 16 rows, width / 8 bytes each
};

std::unordered_map<uint32_t, HexGlyph> loadHex(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path + " (Debian package unifont)");
  std::unordered_map<uint32_t, HexGlyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string hex = line.substr(colon + 1);
    if (hex.size() != 32 && hex.size() != 64) continue;
    HexGlyph glyph;
    glyph.width = hex.size() == 32 ? 8 : 16;
    for (size_t i = 0; i < hex.size(); i += 2) glyph.rows.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    glyphs[uint32_t(std::stoul(line.substr(0, colon), nullptr, 16))] = std::move(glyph);
  }
  if (glyphs.empty()) throw std::runtime_error(path + " holds no glyphs");
  return glyphs;
}

// The one Unicode character that bytes stand for in CP932, if any.
class Cp932 {
 public:
  Cp932() : cd_(iconv_open("UTF-32LE", "CP932")) {
    if (cd_ == iconv_t(-1)) throw std::runtime_error("glibc iconv has no CP932 table");
  }
  ~Cp932() { iconv_close(cd_); }
  Cp932(const Cp932&) = delete;
  Cp932& operator=(const Cp932&) = delete;

  std::optional<uint32_t> decode(const std::vector<uint8_t>& bytes) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> in(bytes.begin(), bytes.end());
    char out[16];
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0) return std::nullopt;
    if (sizeof out - outLeft != 4) return std::nullopt;
    const auto* u = reinterpret_cast<const uint8_t*>(out);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
  }

 private:
  iconv_t cd_;
};

// Shinonome's 16-dot font, addressed by JIS X 0208 code (row << 8 | cell, 0x2121..).
// Its charset is not Unicode, so FreeType's one character map gives these codes.
class JisFont {
 public:
  explicit JisFont(const std::string& path) {
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(library_, path.c_str(), 0, &face_))
      throw std::runtime_error("cannot read " + path + " (Debian package xfonts-shinonome)");
    if (face_->num_fixed_sizes < 1 || FT_Select_Size(face_, 0) || face_->num_charmaps < 1 ||
        FT_Set_Charmap(face_, face_->charmaps[0]))
      throw std::runtime_error(path + " is not a bitmap font with a character map");
    ascent_ = int(face_->size->metrics.ascender >> 6);
  }
  ~JisFont() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  JisFont(const JisFont&) = delete;
  JisFont& operator=(const JisFont&) = delete;

  std::optional<Wide> glyph(uint32_t jis) {
    const FT_UInt index = FT_Get_Char_Index(face_, jis);
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT)) return std::nullopt;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return std::nullopt;
    Wide cell{};
    for (unsigned r = 0; r < bitmap.rows; ++r) {
      for (unsigned c = 0; c < bitmap.width; ++c) {
        const uint8_t* row = bitmap.buffer + ptrdiff_t(r) * bitmap.pitch;
        if (!(row[c / 8] & (0x80 >> (c % 8)))) continue;
        const int x = slot->bitmap_left + int(c);
        const int y = ascent_ - slot->bitmap_top + int(r);
        if (x < 0 || x >= 16 || y < 0 || y >= 16) throw std::runtime_error("Shinonome glyph outside its 16x16 cell");
        cell[size_t(y * 2 + x / 8)] |= uint8_t(0x80 >> (x % 8));
      }
    }
    return cell;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int ascent_ = 0;
};

// The JIS X 0208 code of a Shift-JIS pair, for the rows JIS X 0208 defines.
std::optional<uint32_t> jisOf(int lead, int trail) {
  if (lead > 0xEF || trail < 0x40 || trail > 0xFC || trail == 0x7F) return std::nullopt;
  int row = (lead - (lead <= 0x9F ? 0x70 : 0xB0)) * 2;
  int cell;
  if (trail < 0x9F) {
    row -= 1;
    cell = trail - 0x1F - (trail >= 0x80 ? 1 : 0);
  } else {
    cell = trail - 0x7E;
  }
  // Row 13 and the rows past 84 hold vendor additions, not JIS X 0208.
  if (row < 0x21 || row > 0x74 || row == 0x2D) return std::nullopt;
  return uint32_t(row << 8 | cell);
}

bool isControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }
bool isPrivateUse(uint32_t cp) { return cp >= 0xE000 && cp <= 0xF8FF; }

Wide centred(const HexGlyph& narrow) {
  Wide cell{};
  for (int r = 0; r < 16; ++r) {
    const unsigned bits = unsigned(narrow.rows[size_t(r)]) << 4;  // 4 blank columns each side
    cell[size_t(r * 2)] = uint8_t(bits >> 8);
    cell[size_t(r * 2 + 1)] = uint8_t(bits);
  }
  return cell;
}

struct Counts {
  int singleDrawn = 0, singleEmpty = 0;
  int doubleUnifont = 0, doubleShinonome = 0, doubleCentred = 0, doubleUserDefined = 0;
  int doubleMissing = 0, doubleUnmapped = 0;
};

struct Font {
  std::array<Narrow, 256> single{};
  std::array<std::array<uint16_t, kTrailByteCount>, kLeadByteCount> index{};
  std::vector<Wide> wide{Wide{}};  // entry 0: the empty cell
  Counts counts;
};

// Unicode character -> JIS X 0208 code, so that vendor duplicates elsewhere in
// CP932 (NEC row 13, IBM extensions) find the same JIS glyph.
std::unordered_map<uint32_t, uint32_t> jisCodes(Cp932& cp932) {
  std::unordered_map<uint32_t, uint32_t> codes;
  for (int lead = 0x81; lead <= 0xEF; ++lead) {
    if (!isLeadByte(lead)) continue;
    for (int trail = kTrailByteFirst; trail <= 0xFC; ++trail) {
      const auto jis = jisOf(lead, trail);
      const auto cp = jis ? cp932.decode({uint8_t(lead), uint8_t(trail)}) : std::nullopt;
      if (cp) codes.emplace(*cp, *jis);
    }
  }
  return codes;
}

Font build(const std::unordered_map<uint32_t, HexGlyph>& unifont, JisFont& shinonome) {
  Font font;
  Cp932 cp932;
  const auto jisCode = jisCodes(cp932);

  for (int byte = 0; byte < 256; ++byte) {
    // Lead bytes on their own are truncated characters: empty cell.
    std::optional<uint32_t> cp = isLeadByte(byte) ? std::nullopt : cp932.decode({uint8_t(byte)});
    // A Japanese desktop of the time showed the backslash code as a yen sign.
    if (byte == 0x5C) cp = 0xA5;
    const auto it = cp && !isControl(*cp) ? unifont.find(*cp) : unifont.end();
    if (it == unifont.end() || it->second.width != 8) {
      ++font.counts.singleEmpty;
      continue;
    }
    std::copy(it->second.rows.begin(), it->second.rows.end(), font.single[size_t(byte)].begin());
    ++font.counts.singleDrawn;
  }

  std::map<Wide, uint16_t> known{{Wide{}, 0}};
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!isLeadByte(lead)) continue;
    for (int trail = kTrailByteFirst; trail <= 0xFC; ++trail) {
      const std::optional<uint32_t> cp = cp932.decode({uint8_t(lead), uint8_t(trail)});
      if (!cp) {
        ++font.counts.doubleUnmapped;
        continue;
      }
      if (isPrivateUse(*cp)) {  // user-defined characters: no glyph anywhere
        ++font.counts.doubleUserDefined;
        continue;
      }
      const auto it = unifont.find(*cp);
      std::optional<Wide> cell;
      if (it != unifont.end() && it->second.width == 16) {
        cell.emplace();
        std::copy(it->second.rows.begin(), it->second.rows.end(), cell->begin());
        ++font.counts.doubleUnifont;
      } else if (const auto jis = jisCode.find(*cp); jis != jisCode.end() && (cell = shinonome.glyph(jis->second))) {
        ++font.counts.doubleShinonome;
      } else if (it != unifont.end()) {
        cell = centred(it->second);
        ++font.counts.doubleCentred;
      } else {
        ++font.counts.doubleMissing;
        continue;
      }
      if (font.wide.size() > 0xFFFF) throw std::runtime_error("too many glyphs for 16-bit indices");
      const auto [pos, added] = known.emplace(*cell, uint16_t(font.wide.size()));
      if (added) font.wide.push_back(*cell);
      font.index[size_t(leadByteSlot(lead))][size_t(trail - kTrailByteFirst)] = pos->second;
    }
  }
  return font;
}

template <typename Row>
void writeRows(std::ostream& out, const Row& row) {
  for (size_t i = 0; i < row.size(); ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s%u", i ? "," : "", unsigned(row[i]));
    out << buf;
  }
}

std::string source(const Font& font) {
  std::ostringstream out;
  out << "// Generated by fontgen from GNU Unifont and Shinonome: do not edit.\n"
      << "#include \"resources/font_data.hpp\"\n\nnamespace rk {\n\n"
      << "const uint8_t kSingleByteGlyphs[256][16] = {\n";
  for (const Narrow& g : font.single) {
    out << "{";
    writeRows(out, g);
    out << "},\n";
  }
  out << "};\n\nconst uint16_t kDoubleByteIndex[kLeadByteCount][kTrailByteCount] = {\n";
  for (const auto& row : font.index) {
    out << "{";
    writeRows(out, row);
    out << "},\n";
  }
  out << "};\n\nconst uint8_t kDoubleByteGlyphs[][32] = {\n";
  for (const Wide& g : font.wide) {
    out << "{";
    writeRows(out, g);
    out << "},\n";
  }
  out << "};\n\n}  // namespace rk\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: fontgen unifont_jp.hex shnmk16.pcf.gz out.cpp\n";
    return 2;
  }
  try {
    const auto unifont = loadHex(argv[1]);
    JisFont shinonome(argv[2]);
    const Font font = build(unifont, shinonome);
    std::ofstream out(argv[3]);
    out << source(font);
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    const Counts& c = font.counts;
    std::cout << "fontgen: single-byte " << c.singleDrawn << " drawn, " << c.singleEmpty << " empty; double-byte "
              << c.doubleUnifont << " from Unifont, " << c.doubleShinonome << " from Shinonome, " << c.doubleCentred
              << " centred, " << c.doubleUserDefined << " user-defined (empty), " << c.doubleMissing
              << " without glyph (empty), " << c.doubleUnmapped << " unmapped codes; " << font.wide.size()
              << " distinct 16x16 glyphs\n";
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
