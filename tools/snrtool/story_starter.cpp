/*
 * Writes a starter story into a new or empty folder. Three pictures are drawn in code, and a
 * palette is made from the two backgrounds with the frame's colours set apart at its top. All
 * three pictures are converted against that one colour table and saved as BMP files, beside a
 * generated tune and two scripts. The scripts name the files by the paths written here (bg, back,
 * bgm), and the first script sets up the text window to sit inside the frame picture.
 */
#include "tools/snrtool/story_starter.hpp"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/bmp_writer.hpp"
#include "tools/common/wav_writer.hpp"
#include "tools/snrtool/output_file.hpp"
#include "tools/snrtool/picture_converter.hpp"
#include "tools/snrtool/story_palette.hpp"

namespace rk::snr {

namespace fs = std::filesystem;

namespace {

// The text window of the scripts below: 70 cells by 6 lines at (40, 344),
// inside a frame of 592 x 128 at (24, 328).
constexpr int kFrameWidth = 592, kFrameHeight = 128, kFrameBorder = 16;
constexpr int kScreenWidth = 640, kScreenHeight = 465;

// Either choice leads to seen1.snr. Label 99, taken on the second pass, is the script's last line.
const char* const kFirstScript = R"(# The first scenario: the engine starts here, and again after the staff roll
# (with the flags kept). Lines that are neither commands (@) nor comments (#)
# are text; a line ending in "\" gets no line break.
#
# The text window: 70 cells of 8 pixels by 6 lines of 16 pixels at (40, 344),
# inside the frame picture win.bmp at (24, 328).
@WinSet 40 344 70 6
@WinLoad 24 328 "win.bmp"
# Flag 255 is set before the staff roll: the second time round the story ends.
@FlagCheck 255 = 1 L99
@MusicLoop "bgm\\tune.wav"
@BgShow 0 0 "bg\\hill.bmp" 0
@ScreenShow 1
@Cls
はじめての物語へようこそ。
クリックすると、次のページに進みます。
@WaitClick
@Cls
夕方の丘で、あなたは少し迷っています。
@Choice "丘の上まで登る" L1 / "家に帰る" L2
@Label 1
@Cls
丘の上から、町の灯りがよく見えました。
@WaitClick
@Jump seen1.snr
@Label 2
@Cls
家に帰って、温かいお茶を飲みました。
@WaitClick
@Jump seen1.snr
@Label 99
)";

const char* const kEndingScript = R"(# The ending: the staff roll shows back\Staff.bmp, waits for a click and
# starts seen0.snr again. A saved game that is loaded starts its scenario
# file from the top, with a black screen: so each file draws its picture first.
@BgShow 0 0 "bg\\hill.bmp" 0
@ScreenShow 1
@Cls
おしまい。読んでくれてありがとう。
@WaitClick
@MusicStop
@FlagSet 255 = 1
@StaffRoll
)";

uint32_t rgb(int red, int green, int blue) {
  return kOpaque | (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
}

// Linear blend with integer division: mix(40, 250, 150, 300) is 40 + 210 * 150 / 300 = 145.
int mix(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }

// An evening sky over a green hill.
RgbaPicture hillPicture() {
  RgbaPicture picture{kScreenWidth, kScreenHeight, {}};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The hill's top edge is a parabola: 250 at the middle column and about 292 at the sides.
      // Sky rows therefore never pass 292, and the sky's blend over 300 steps stays between its
      // end colours.
      const double fromTop = double(x - 320) * double(x - 320) / 2400.0 + 250;
      uint32_t color;
      if (y > fromTop)
        color = rgb(mix(40, 20, y, kScreenHeight), mix(120, 70, y, kScreenHeight), 40);
      else
        color = rgb(mix(40, 250, y, 300), mix(50, 150, y, 300), mix(120, 90, y, 300));
      picture.pixels.push_back(color);
    }
  }
  return picture;
}

RgbaPicture staffPicture() {
  RgbaPicture picture{kScreenWidth, kScreenHeight, {}};
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) picture.pixels.push_back(rgb(10, 10, mix(30, 80, y, kScreenHeight)));
  return picture;
}

// A navy panel with a light rim and a black text area.
RgbaPicture framePicture() {
  RgbaPicture picture{kFrameWidth, kFrameHeight, {}};
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const int edge = std::min(std::min(x, kFrameWidth - 1 - x), std::min(y, kFrameHeight - 1 - y));
      uint32_t color = rgb(20, 30, 90);
      if (edge == 0) color = rgb(150, 180, 255);
      else if (edge == 1) color = rgb(90, 110, 200);
      else if (edge >= kFrameBorder) color = rgb(0, 0, 0);
      picture.pixels.push_back(color);
    }
  }
  return picture;
}

// A short loop of a few soft notes, 8-bit mono.
std::vector<uint8_t> tune() {
  constexpr int kRate = 11025;
  std::vector<int16_t> samples;
  for (double hz : {392.0, 440.0, 523.25, 440.0, 349.23, 392.0, 329.63, 392.0}) {
    const std::vector<int16_t> note = tools::makeTone(kRate / 2, 1, kRate, hz, 6000);
    // Each sample is scaled from full at the note's start down toward zero at its end, so a note
    // does not stop at full loudness.
    for (size_t i = 0; i < note.size(); ++i)  // fade each note out
      samples.push_back(int16_t(note[i] * double(note.size() - i) / double(note.size())));
  }
  return tools::writeWavPcm(samples, 1, kRate, 8);
}

void write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // The bg, back and bgm folders do not exist yet in a new story folder.
  fs::create_directories(path.parent_path());
  replaceFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

void writeStarterStory(const fs::path& folder) {
  std::error_code error;
  // A folder that does not exist yet, or an empty one, passes. A file, or a folder with anything
  // in it, is refused before anything is written.
  if (fs::exists(folder, error) && (!fs::is_directory(folder, error) || !fs::is_empty(folder, error)))
    throw std::runtime_error(folder.string() + ": not an empty folder; snrtool new makes a story in a new or empty one");
  fs::create_directories(folder);

  const RgbaPicture frame = framePicture(), hill = hillPicture(), staff = staffPicture();
  tools::BmpPicture palette;
  palette.width = palette.height = 16;  // the engine draws it at the top-left corner at the start
  // Only the backgrounds feed the median cut, because the frame's colours are all among the
  // reserved window entries.
  palette.colors = makeStoryPalette({hill, staff}, windowColors(&frame));
  // The palette picture is 16 by 16 pixels of a single index; what it carries is its colour table.
  palette.indices.assign(16 * 16, uint8_t(nearestEntry(palette.colors, 0)));
  write(folder / "palette.pal", tools::writeBmp(palette));
  write(folder / "win.bmp", tools::writeBmp(convertPicture(frame, palette.colors, {})));
  write(folder / "bg" / "hill.bmp", tools::writeBmp(convertPicture(hill, palette.colors, {false, true})));
  write(folder / "back" / "Staff.bmp", tools::writeBmp(convertPicture(staff, palette.colors, {false, true})));
  write(folder / "bgm" / "tune.wav", tune());
  replaceFile(folder / "seen0.txt", kFirstScript);
  replaceFile(folder / "seen1.txt", kEndingScript);
}

}  // namespace rk::snr
