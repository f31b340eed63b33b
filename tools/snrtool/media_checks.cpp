/*
 * Walks the scenario's pieces in file order and keeps the state the engine would have at each one:
 * the text window from WinSet, the frame picture from WinLoad, the screen's colour table (seeded
 * from palette.pal and overwritten by drawn backgrounds) and the column reached on the current
 * line. The constructor first takes the window and frame from the first scenario, and this
 * scenario's own commands then replace them. Commands check the files they name and update that
 * state; text and Cls judge the window's colours once after each change and measure line widths.
 * The findings are then stably sorted by offset.
 */
#include "tools/snrtool/media_checks.hpp"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <optional>
#include <unordered_map>

#include "graphics/dib_format.hpp"
#include "platform/files.hpp"
#include "platform/regular_file.hpp"
#include "platform/wave_file.hpp"
#include "text/font.hpp"
#include "text/shift_jis.hpp"
#include "tools/snrtool/command_layout.hpp"
#include "tools/snrtool/picture_converter.hpp"
#include "tools/snrtool/picture_file.hpp"
#include "tools/snrtool/scenario_pieces.hpp"
#include "tools/snrtool/script_chars.hpp"
#include "tools/snrtool/story_palette.hpp"

namespace rk::snr {

namespace fs = std::filesystem;

namespace {

// Pixel size of one text cell. The contrast check covers columns times 8 by rows times 16 pixels,
// so an 80 by 30 window spans 640 by 480.
constexpr int kCellWidth = 8, kLineHeight = 16;
// Text and its background closer than this in brightness (0..255) is hard to read.
constexpr int kLeastContrast = 96;

// Formats 0xRRGGBB as "(r, g, b)", so 0xFF8000 gives "(255, 128, 0)".
std::string rgbText(uint32_t rgb) {
  return "(" + std::to_string(rgb >> 16 & 0xFF) + ", " + std::to_string(rgb >> 8 & 0xFF) + ", " +
         std::to_string(rgb & 0xFF) + ")";
}

// Weighted brightness in thousandths, 0..255. White gives 1000 * 255 / 1000 = 255, while pure red
// gives 299 * 255 / 1000 = 76.
int brightness(uint32_t rgb) {
  return int((299 * (rgb >> 16 & 0xFF) + 587 * (rgb >> 8 & 0xFF) + 114 * (rgb & 0xFF)) / 1000);
}

// The transition codes that draw a picture and install its colours.
bool effectDraws(uint32_t effect) { return effect <= 8 && effect % 2 == 0; }

// Gives the phrase that follows the quoted file name. Any error other than NotWave or Damaged
// falls to the unplayable-format text.
const char* waveFault(WaveError error) {
  switch (error) {
    case WaveError::NotWave: return "is no wave file (no RIFF WAVE header)";
    case WaveError::Damaged: return "is a damaged wave file (sizes or chunks that do not fit)";
    default: return "is a wave format that the player cannot play";
  }
}

// The columns and rows count character cells. The x and y values are compared as pixels with the
// frame's position in checkContrast.
struct TextWindow {
  int x = 0, y = 0, columns = 80, rows = 30;
};

// The loaded window frame and its screen position. Its pixels are read row by row, with the colour
// in the low 24 bits.
struct Frame {
  int x = 0, y = 0;
  RgbaPicture picture;
};

using ColorTable = std::vector<tools::BmpColor>;

// The colour the screen really shows for rgb: the table entry nearest to it.
uint32_t shownOn(const ColorTable& table, uint32_t rgb) { return rgbOf(table[size_t(nearestEntry(table, rgb))]); }

class MediaChecker {
 public:
  // palette.pal is used only when it reads and bmpProblem finds nothing wrong. Its table is
  // resized to kPaletteEntries and copied as the starting screen table. Without it, palette_ and
  // table_ stay empty and every colour check is skipped.
  MediaChecker(std::string_view scenario, const fs::path& folder) : scenario_(scenario), folder_(folder) {
    if (const auto palette = readStoryFile("palette.pal"); palette && bmpProblem(*palette).empty()) {
      palette_ = readColorTable(resolved("palette.pal"));
      palette_->resize(kPaletteEntries);
      table_ = palette_;
    }
    takeWindowFromFirstScenario();
  }

  // Pieces must be handled in order, because each one changes the column, window or table that
  // later pieces are judged against. Sorting is needed because a colour takeover is reported at
  // the earlier offset of the picture command. The sort is stable, so findings at one offset keep
  // their report order.
  std::vector<Finding> run() {
    for (const Piece& piece : readScenario(scenario_)) {
      if (piece.kind == PieceKind::Text) checkText(piece);
      if (piece.kind == PieceKind::Command) checkCommand(piece);
    }
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
    return std::move(findings_);
  }

 private:
  std::string resolved(const std::string& name) const { return resolveStoryPath((folder_ / name).string()); }

  // Names that leave the story are never read. Any read failure, including a file over
  // kPictureFileLimit, gives nullopt and no finding, with the problem text dropped.
  std::optional<std::string> readStoryFile(const std::string& name) const {
    if (!isNameInsideStory(name)) return std::nullopt;
    std::string bytes, problem;
    if (!readRegularFile(resolved(name), kPictureFileLimit, bytes, problem)) return std::nullopt;
    return bytes;
  }

  void report(size_t offset, std::string message) { findings_.push_back({offset, std::move(message)}); }

  // A scenario reached by a jump keeps the window that the story set up first.
  void takeWindowFromFirstScenario() {
    // Only the first WinSet and the first WinLoad count. A bad frame is not reported here, since
    // it belongs to the other file. This runs before any of this scenario's pieces, so the
    // scenario's own WinSet and WinLoad override it.
    const auto first = readStoryFile(kFirstScenario);
    if (!first) return;
    for (const Piece& piece : readScenario(*first)) {
      if (piece.kind != PieceKind::Command) continue;
      if (piece.command == kWinSet && !window_) setWindow(piece);
      if (piece.command == kWinLoad && !frame_) loadFrame(piece, false);
    }
  }

  // Fields 0 to 3 are x, y, columns and rows. The column restarts because text in a new window
  // begins at its left.
  void setWindow(const Piece& piece) {
    window_ = TextWindow{piece.fields[0].integer, piece.fields[1].integer, piece.fields[2].integer,
                         piece.fields[3].integer};
    column_ = 0;
  }

  // Field 2 names the BMP, and fields 0 and 1 give its position. A file that fails bmpProblem
  // keeps the previous frame. A new frame clears colorsChecked_, so the next text or Cls judges
  // its colours.
  void loadFrame(const Piece& piece, bool reportProblems) {
    const std::string& name = piece.fields[2].name.text;
    const auto bytes = readStoryFile(name);
    if (!bytes) return;
    const std::string problem = bmpProblem(*bytes);
    if (!problem.empty()) {
      if (reportProblems) report(piece.offset, commandName(piece.command) + ": " + quoteBytes(name) + ": " + problem);
      return;
    }
    frame_ = Frame{piece.fields[0].integer, piece.fields[1].integer, readPicture(resolved(name))};
    colorsChecked_ = false;
  }

  // The tests are independent ifs. For BgShow and EventShow, field 3 is the transition code, and
  // only drawing codes change the table. An EventShow number of 12 names "hcg\Event12.bmp".
  void checkCommand(const Piece& piece) {
    const int command = piece.command;
    if (command == kWinSet) setWindow(piece);
    if (command == kWinLoad) loadFrame(piece, true);
    if (command == kCls) {
      column_ = 0;
      checkWindowColors(piece.offset);
    }
    if (command == kBgShow && effectDraws(uint32_t(piece.fields[3].integer)))
      showPicture(piece, piece.fields[2].name.text);
    if (command == kEventShow && effectDraws(uint32_t(piece.fields[3].integer)))
      showPicture(piece, "hcg\\Event" + std::to_string(piece.fields[2].integer) + ".bmp");
    if (command == kMagShow) checkMag(piece);
    if (command == kNukiShow) checkOverlay(piece);
    if (command == kStaffRoll) table_.reset();  // the story starts again from its first scenario
    if (command == kMusicLoop || command == kMusicOnce) checkWave(piece);
  }

  // A background replaces the screen's colour table from entry 0 up to its
  // own colour count.
  void showPicture(const Piece& piece, const std::string& name) {
    // A bad picture is reported and table_ dropped, since the screen's colours are then unknown.
    // Nothing sets table_ again, so colour checks stay off for the rest of the scenario. Entries
    // are copied from 0 up to the smaller size: a 16-colour picture replaces entries 0 to 15 and
    // leaves the rest.
    const auto bytes = readStoryFile(name);
    if (!bytes) return;
    const std::string problem = bmpProblem(*bytes);
    if (!problem.empty()) {
      report(piece.offset, commandName(piece.command) + ": " + quoteBytes(name) + ": " + problem);
      table_.reset();
      return;
    }
    if (!table_) return;
    const ColorTable colors = readColorTable(resolved(name));
    std::copy(colors.begin(), colors.begin() + std::ptrdiff_t(std::min(colors.size(), table_->size())),
              table_->begin());
    changedBy_ = piece.offset;
    changedByName_ = commandName(piece.command) + ": the picture " + quoteBytes(name);
    colorsChecked_ = false;
  }

  // A file shorter than eight bytes also fails the header comparison. The table is dropped
  // whatever the header, once the file was read.
  void checkMag(const Piece& piece) {
    const std::string& name = piece.fields[2].name.text;
    const auto bytes = readStoryFile(name);
    if (!bytes) return;
    if (bytes->compare(0, 8, "MAKI02  ") != 0)
      report(piece.offset, commandName(piece.command) + ": " + quoteBytes(name) +
                               " is no MAG picture (it does not begin with \"MAKI02  \"); a BMP is shown with @BgShow");
    table_.reset();  // its own colours, which are not followed here
  }

  // After the file header come the info header's bit count at offset 14 and its compression at
  // offset 16. An overlay leaves the colour table alone.
  void checkOverlay(const Piece& piece) {
    const std::string& name = piece.fields[2].name.text;
    const auto bytes = readStoryFile(name);
    if (!bytes) return;
    std::string problem = bmpProblem(*bytes);
    if (problem.empty()) {
      const auto packed = std::span(reinterpret_cast<const uint8_t*>(bytes->data()) + kDibFileHeaderSize,
                                    bytes->size() - kDibFileHeaderSize);
      if (dibRead16(packed, 14) != 8 || dibRead32(packed, 16) != kDibUncompressed)
        problem = "an overlay must be an uncompressed 8-bit BMP (this one has " +
                  std::to_string(dibRead16(packed, 14)) + " bits per pixel" +
                  (dibRead32(packed, 16) != kDibUncompressed ? ", compressed" : "") +
                  "); make it with snrtool pic --overlay";
    }
    if (!problem.empty()) report(piece.offset, commandName(piece.command) + ": " + quoteBytes(name) + ": " + problem);
  }

  // Field 0 names the wave file. Any parse error is reported together with the formats the player
  // takes.
  void checkWave(const Piece& piece) {
    const std::string& name = piece.fields[0].name.text;
    const auto bytes = readStoryFile(name);
    if (!bytes) return;
    WaveInfo info;
    const WaveError error = parseWave(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), info);
    if (error != WaveError::None)
      report(piece.offset, commandName(piece.command) + ": " + quoteBytes(name) + " " + waveFault(error) +
                               "; the player plays " + kPlayableWaves);
  }

  // The window shows when text is drawn: its frame and the text take the
  // nearest colours of the screen's table as it is then.
  void checkText(const Piece& piece) {
    // Colours are checked even without a known window. A Shift-JIS lead byte counts as two
    // columns. Take 80 columns at column 79: a two-byte character is reported, since 81 > 80.
    // Column 81 then makes the next character wrap to 0. One report is made per line within a
    // piece, and column_ carries on into later pieces.
    checkWindowColors(piece.offset);
    if (!window_) return;
    bool reported = false;
    for (size_t i = 0; i < piece.bytes.size();) {
      const uint8_t byte = uint8_t(piece.bytes[i]);
      if (byte == '\n') {
        column_ = 0;
        reported = false;
        ++i;
        continue;
      }
      const int width = isLeadByte(byte) ? 2 : 1;
      if (!reported && (column_ >= window_->columns || column_ + width > window_->columns)) {
        report(piece.offset + i, "a line of text is wider than the text window's " +
                                     std::to_string(window_->columns) + " columns: the engine breaks it there");
        reported = true;
      }
      if (column_ >= window_->columns) column_ = 0;
      column_ += width;
      i += size_t(width);
    }
  }

  // Memoizes the nearest-entry lookup for one colour check, since the contrast check looks up
  // every pixel under the text area. table_ must be set.
  uint32_t shown(uint32_t rgb, std::unordered_map<uint32_t, uint32_t>& cache) const {
    const auto found = cache.find(rgb);
    if (found != cache.end()) return found->second;
    return cache.emplace(rgb, shownOn(*table_, rgb)).first->second;
  }

  void checkWindowColors(size_t offset) {
    // The check is marked done before it runs, so a skipped contrast check (no window) still
    // counts until the frame or table changes again.
    if (colorsChecked_ || !table_ || !frame_ || !palette_) return;
    colorsChecked_ = true;
    std::unordered_map<uint32_t, uint32_t> onScreen;
    // The takeover check runs only once some picture has replaced the table. A colour counts as
    // taken over when palette.pal shows it exactly and the current table does not. Only the first
    // such colour is reported, at the picture's offset.
    if (changedBy_) {
      // Colours the story's palette shows exactly and this picture does not.
      for (uint32_t color : windowColors(&frame_->picture)) {
        const uint32_t now = shown(color, onScreen);
        if (shownOn(*palette_, color) == color && now != color) {
          report(*changedBy_, *changedByName_ + " takes over colours that the text window needs: " +
                                  (color == kTextColor ? "the text's white " : "the frame's ") + rgbText(color) +
                                  " shows as " + rgbText(now) + "; make it with snrtool pic");
          break;
        }
      }
    }
    checkContrast(offset, onScreen);
  }

  // The text against the frame's pixels under the text area.
  void checkContrast(size_t offset, std::unordered_map<uint32_t, uint32_t>& onScreen) {
    // Averages the displayed brightness of frame pixels inside the text area and skips those
    // outside the frame. With no overlap nothing is judged. White text at 255 on an average of 200
    // differs by 55, which is under 96, so it is reported.
    if (!window_) return;
    const RgbaPicture& picture = frame_->picture;
    uint64_t sum = 0, count = 0;
    for (int y = window_->y; y < window_->y + window_->rows * kLineHeight; ++y) {
      for (int x = window_->x; x < window_->x + window_->columns * kCellWidth; ++x) {
        const int px = x - frame_->x, py = y - frame_->y;
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
        sum += uint64_t(brightness(shown(picture.pixels[size_t(py) * size_t(picture.width) + size_t(px)] & 0xFFFFFF,
                                         onScreen)));
        ++count;
      }
    }
    if (count == 0) return;
    const uint32_t text = shown(kTextColor, onScreen);
    const int background = int(sum / count);
    if (std::abs(brightness(text) - background) < kLeastContrast)
      report(offset, "the text shows as " + rgbText(text) + " on a window of brightness " +
                         std::to_string(background) + " (of 255) here: too little contrast to read");
  }

  std::string_view scenario_;
  fs::path folder_;
  std::optional<ColorTable> palette_;  // palette.pal's colours
  std::optional<ColorTable> table_;    // the screen's colour table, where it is known
  std::optional<size_t> changedBy_;    // the command that last replaced it
  // Names the command and picture in the takeover message.
  std::optional<std::string> changedByName_;
  std::optional<TextWindow> window_;
  std::optional<Frame> frame_;
  // Set once the colours are judged for the current frame and table; cleared by loadFrame and
  // showPicture.
  bool colorsChecked_ = false;
  // Columns used so far on the current line; reset by a newline, Cls and WinSet.
  int column_ = 0;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> lintMedia(std::string_view scenario, const fs::path& folder) {
  return MediaChecker(scenario, folder).run();
}

}  // namespace rk::snr
