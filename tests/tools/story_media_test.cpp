// The author's picture tools and the checks of pictures and sounds: pictures
// made for the story's palette keep the text window's colours, a starter
// story plays with its frame and text right on converted pictures, and each
// media mistake is reported by script and line.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/png_reader.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/common/bmp_writer.hpp"
#include "tools/common/wav_writer.hpp"
#include "tools/snrtool/picture_converter.hpp"
#include "tools/snrtool/picture_file.hpp"
#include "tools/snrtool/story_builder.hpp"
#include "tools/snrtool/story_palette.hpp"
#include "tools/snrtool/story_starter.hpp"

namespace rk {
namespace {

namespace fs = std::filesystem;
using snr::RgbaPicture;
using tools::BmpColor;

const std::string kSnrtool = RINKADEN_BINARY_DIR "/tools/snrtool/snrtool";
const std::string kHeadless = RINKADEN_BINARY_DIR "/tools/headless/rinkaden-headless";

// Runs a shell command with its output discarded and returns the child's exit code, or -1 when the
// child did not exit normally, for example when a signal ended it; the tests use 0 for success, 1
// for a build with problems and 2 for a refused command.
int run(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the whole file as raw bytes, so BMP, WAV or script contents come back unchanged for
// comparing or editing.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Uses libpng's simplified writer with BGRA byte order, so each 0xAARRGGBB word, laid out
// little-endian in memory, becomes the bytes B, G, R, A. A row stride of 0 means rows are packed.
// ASSERT_TRUE in a void helper only returns from the helper, so the calling test carries on after
// a failed write.
void writePng(const fs::path& path, const RgbaPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr));
}

// Sets the alpha bits given by snr::kOpaque above a 0xRRGGBB colour.
uint32_t opaque(uint32_t rgb) { return snr::kOpaque | rgb; }

// The width and height are multiplied as size_t so the pixel count cannot overflow int.
RgbaPicture flat(int width, int height, uint32_t pixel) {
  return RgbaPicture{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), pixel)};
}

// Entries 2 and 6 are both (200, 0, 0), for the tie case below. Entry 4 is pure blue, which the
// overlay cases treat as the see-through entry.
const std::vector<BmpColor> kSmallPalette = {
    {0, 0, 0}, {255, 255, 255}, {200, 0, 0}, {0, 200, 0}, {0, 0, 255}, {128, 128, 128}, {200, 0, 0}};

// Each case converts a single pixel. For example, 0x0000FA in a plain picture maps to blue entry
// 4. In an overlay, entry 4 is kept for holes, so the colour goes to grey entry 5: its squared
// distance is 128²+128²+122² = 47652, which beats black at 250² = 62500. Alpha 0x7F counts as a
// hole, and 0x80 counts as opaque.
TEST(PictureConversion, PicksTheEnginesNearestEntryAndKeepsHolesForOverlays) {
  const struct {
    const char* what;
    uint32_t pixel;
    bool overlay;
    int expected;
  } cases[] = {
      {"near white", opaque(0xFAFAFA), false, 1},
      {"first of two equal entries", opaque(0xC80000), false, 2},
      {"the see-through entry's colour in a picture", opaque(0x0000FA), false, 4},
      {"the see-through entry's colour in an overlay", opaque(0x0000FA), true, 5},
      {"an overlay's hole", 0x7FFFFFFF, true, 4},
      {"half opaque is opaque", 0x80FFFFFF, true, 1},
      {"alpha ignored in a picture", 0x00FAFAFA, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The second brace argument is the overlay flag followed by the dither flag; the dithering
    // test turns the second one on.
    const tools::BmpPicture out = snr::convertPicture(flat(1, 1, c.pixel), kSmallPalette, {c.overlay, false});
    EXPECT_EQ(out.indices, std::vector<uint8_t>{uint8_t(c.expected)});
    // The output carries the full palette rather than only the used entries, so index n still
    // means the story palette's entry n.
    EXPECT_EQ(out.colors.size(), kSmallPalette.size());  // the whole palette, so nothing shifts
    EXPECT_EQ(out.bitsPerPixel, 8);
  }
}

// Grey 128 is 127 from white and 128 from black. Without dithering every pixel therefore becomes
// white, while error diffusion should give about half white. An empty palette has no nearest entry
// and must throw.
TEST(PictureConversion, DitheringMixesNeighbouringColours) {
  const std::vector<BmpColor> blackAndWhite = {{0, 0, 0}, {255, 255, 255}};
  const RgbaPicture grey = flat(16, 16, opaque(0x808080));
  const auto whiteShare = [](const tools::BmpPicture& picture) {
    size_t white = 0;
    for (uint8_t index : picture.indices) white += index == 1;
    return double(white) / double(picture.indices.size());
  };
  EXPECT_EQ(whiteShare(snr::convertPicture(grey, blackAndWhite, {false, false})), 1.0);
  EXPECT_NEAR(whiteShare(snr::convertPicture(grey, blackAndWhite, {false, true})), 0.5, 0.05);
  EXPECT_THROW(snr::convertPicture(grey, {}, {}), std::invalid_argument);
}

// windowColors puts the text's white first and then the frame's distinct colours in order of first
// appearance. Here the frame is 102030, FFFFFF, 405060, 102030, so white is not repeated and the
// result is FFFFFF, 102030, 405060. makeStoryPalette puts these at the top of 256 entries.
TEST(StoryPalette, KeepsTheWindowsColoursAtTheTopAndThePicturesBelow) {
  RgbaPicture frame = flat(4, 1, opaque(0x102030));
  frame.pixels[1] = opaque(0xFFFFFF);
  frame.pixels[2] = opaque(0x405060);
  const std::vector<uint32_t> window = snr::windowColors(&frame);
  EXPECT_EQ(window, (std::vector<uint32_t>{0xFFFFFF, 0x102030, 0x405060}));

  RgbaPicture picture = flat(8, 8, opaque(0xAA0000));
  picture.pixels[0] = opaque(0x00BB00);
  // Alpha 0 makes this pixel a hole, so its blue is not added to the palette. The set below
  // therefore holds only the two real colours and the black filler.
  picture.pixels[1] = 0x000000FF;  // a hole: not a colour of the picture
  const std::vector<BmpColor> palette = snr::makeStoryPalette({picture}, window);
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_EQ(snr::rgbOf(palette[253]), 0xFFFFFFu);
  EXPECT_EQ(snr::rgbOf(palette[254]), 0x102030u);
  EXPECT_EQ(snr::rgbOf(palette[255]), 0x405060u);
  std::set<uint32_t> low;
  for (int i = 0; i < 253; ++i) low.insert(snr::rgbOf(palette[size_t(i)]));
  EXPECT_EQ(low, (std::set<uint32_t>{0xAA0000, 0x00BB00, 0x000000}));  // black fills the rest

  // 200 distinct opaque colours plus the text's white leave too few entries below for the
  // pictures, and makeStoryPalette rejects this with invalid_argument.
  RgbaPicture busyFrame = flat(200, 1, 0);
  for (uint32_t i = 0; i < 200; ++i) busyFrame.pixels[i] = opaque(i);
  EXPECT_THROW(snr::makeStoryPalette({picture}, snr::windowColors(&busyFrame)), std::invalid_argument);
}

// A palette file with a colour table of the given colours.
std::vector<uint8_t> paletteFile(const std::vector<BmpColor>& colors) {
  // Only the colour table matters here; the 2×2 pixel data is all index 0.
  tools::BmpPicture palette;
  palette.width = palette.height = 2;
  palette.colors = colors;
  palette.indices.assign(4, 0);
  return tools::writeBmp(palette);
}

// pic looks for palette.pal in OUT's folder. Pixel 0 (D00000) maps to entry 2 and reads back as
// C80000. The light grey maps to white. Pixel 5 has alpha 0x10, but alpha is ignored in a plain
// picture, so its black colour stays black.
TEST(SnrPicProgram, WritesEightBitPicturesOnTheStorysPalette) {
  test::TempDir dir;
  const auto path = [&](const std::string& name) { return (dir.path() / name).string(); };
  dir.write("story/palette.pal", paletteFile(kSmallPalette));
  dir.write("other.pal", paletteFile({{10, 20, 30}, {250, 250, 250}}));
  RgbaPicture picture = flat(3, 2, opaque(0xF0F0F0));
  picture.pixels[0] = opaque(0xD00000);
  picture.pixels[5] = 0x10000000;
  writePng(path("in.png"), picture);

  ASSERT_EQ(run(kSnrtool + " pic " + path("in.png") + " " + path("story/a.bmp")), 0);
  EXPECT_EQ(snr::bmpProblem(readText(path("story/a.bmp"))), "");
  EXPECT_EQ(snr::readColorTable(path("story/a.bmp")).size(), kSmallPalette.size());
  EXPECT_EQ(snr::readPicture(path("story/a.bmp")).pixels,
            (std::vector<uint32_t>{opaque(0xC80000), opaque(0xFFFFFF), opaque(0xFFFFFF), opaque(0xFFFFFF),
                                   opaque(0xFFFFFF), opaque(0x000000)}));  // alpha means nothing here

  // An overlay from that BMP's holes; a BMP in, another palette.
  ASSERT_EQ(run(kSnrtool + " pic --overlay " + path("in.png") + " " + path("story/o.bmp")), 0);
  EXPECT_EQ(snr::readPicture(path("story/o.bmp")).pixels[5], opaque(0x0000FF));  // entry 4
  ASSERT_EQ(run(kSnrtool + " pic " + path("story/a.bmp") + " " + path("b.bmp") + " --palette " + path("other.pal")), 0);
  EXPECT_EQ(snr::readPicture(path("b.bmp")).pixels[0], opaque(0x0A141E));

  // No palette beside OUT, a file that is no picture: nothing is written.
  dir.write("notes.txt", std::string("not a picture"));
  // c.bmp's folder has no palette.pal, and notes.txt cannot be read as a picture. Both commands
  // exit with 2 and leave no output file behind.
  EXPECT_EQ(run(kSnrtool + " pic " + path("in.png") + " " + path("c.bmp")), 2);
  EXPECT_EQ(run(kSnrtool + " pic " + path("notes.txt") + " " + path("story/c.bmp")), 2);
  EXPECT_FALSE(fs::exists(path("c.bmp")));
  EXPECT_FALSE(fs::exists(path("story/c.bmp")));

  // The window colours come from a.bmp read top row first: C80000, then white, which is already
  // taken as the text colour, then black from pixel 5. They fill entries 254 and 255 after the
  // text's white at 253.
  ASSERT_EQ(run(kSnrtool + " palette " + path("made.pal") + " " + path("in.png") + " --frame " + path("story/a.bmp")), 0);
  const std::vector<BmpColor> made = snr::readColorTable(path("made.pal"));
  ASSERT_EQ(made.size(), 256u);
  EXPECT_EQ(snr::rgbOf(made[253]), 0xFFFFFFu);  // the text, then the frame's own colours
  EXPECT_EQ(snr::rgbOf(made[254]), 0xC80000u);
  EXPECT_EQ(snr::rgbOf(made[255]), 0x000000u);
}

// A story that snrtool new makes, with two more pictures converted by
// snrtool pic, builds clean and shows its frame and its text in their own
// colours on every picture.
TEST(StarterStory, ShowsFrameAndTextInTheirColoursOnConvertedPictures) {
  test::TempDir dir;
  const fs::path story = dir.path() / "story";
  ASSERT_EQ(run(kSnrtool + " new " + story.string()), 0);
  // The gradients are 640×465, the size of the frames checked below, and give far more colours
  // than a palette holds. For example, warm at x=0, y=0 is 0xFF0028, and cool at x=0, y=0 is
  // 0x005AFF. The cool picture goes through the dithering path.
  RgbaPicture warm = flat(640, 465, 0), cool = flat(640, 465, 0);
  for (uint32_t y = 0; y < 465; ++y)
    for (uint32_t x = 0; x < 640; ++x) {
      warm.pixels[y * 640 + x] = opaque((255 - x * 255 / 640) << 16 | (y * 200 / 465) << 8 | 40);
      cool.pixels[y * 640 + x] = opaque((x * 100 / 640) << 16 | 90 << 8 | (255 - y * 255 / 465));
    }
  writePng(dir.path() / "warm.png", warm);
  writePng(dir.path() / "cool.png", cool);
  ASSERT_EQ(run(kSnrtool + " pic " + (dir.path() / "warm.png").string() + " " + (story / "bg/warm.bmp").string()), 0);
  ASSERT_EQ(run(kSnrtool + " pic --dither " + (dir.path() / "cool.png").string() + " " +
                (story / "bg/cool.bmp").string()),
            0);
  // The two extra pages go in right after the first "@WaitClick" of the starter's seen0.txt. The
  // C++ literal "\\\\" puts two backslashes in the script text, as the build messages also quote
  // them.
  std::string script = readText(story / "seen0.txt");
  const std::string firstPage = "@WaitClick\n";
  script.insert(script.find(firstPage) + firstPage.size(),
                "@BgShow 0 0 \"bg\\\\warm.bmp\" 0\n@ScreenShow 0\n@Cls\nWarm.\n@WaitClick\n"
                "@BgShow 0 0 \"bg\\\\cool.bmp\" 0\n@ScreenShow 0\n@Cls\nCool.\n@WaitClick\n");
  std::ofstream(story / "seen0.txt", std::ios::binary) << script;
  ASSERT_EQ(run(kSnrtool + " build " + story.string()), 0);

  const fs::path frames = dir.path() / "frames";
  fs::create_directory(frames);
  // The headless player writes its frames as numbered PNGs, and the three checked are compared as
  // 0xRRGGBB values with no alpha bits. The rim is read at (24, 328) and (25, 329) and the panel 8
  // pixels further in. Text is counted over 70 columns of 8 pixels and 6 rows of 16 from (40,
  // 344).
  ASSERT_EQ(run(kHeadless + " --frames " + frames.string() + " " + story.string()), 0);
  for (const char* file : {"0001.png", "0002.png", "0003.png"}) {
    SCOPED_TRACE(file);
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = test::readPng(frames / file, width, height);
    ASSERT_EQ(pixels.size(), size_t(640 * 465));
    const auto at = [&](int x, int y) { return pixels[size_t(y) * 640 + size_t(x)]; };
    EXPECT_EQ(at(24, 328), 0x96B4FFu);       // the frame's rim
    EXPECT_EQ(at(25, 329), 0x5A6EC8u);
    EXPECT_EQ(at(24 + 8, 328 + 8), 0x141E5Au);  // its panel
    size_t white = 0, other = 0;
    for (int y = 344; y < 344 + 6 * 16; ++y)
      for (int x = 40; x < 40 + 70 * 8; ++x) {
        if (at(x, y) == 0xFFFFFF) ++white;
        else if (at(x, y) != 0) ++other;
      }
    EXPECT_GT(white, 0u);
    // Any colour other than black or white in the text area means a converted picture moved the
    // window's palette entries.
    EXPECT_EQ(other, 0u);  // the text area holds only black and the text's white
  }

  // A folder that holds anything is left alone.
  EXPECT_EQ(run(kSnrtool + " new " + story.string()), 2);
  EXPECT_EQ(readText(story / "seen0.txt"), script);
}

// A sound the player cannot play turns music off for the run, and the line
// on standard error names it and says what the player plays.
TEST(StarterStory, MusicItCannotPlayIsNamed) {
  test::TempDir dir;
  snr::writeStarterStory(dir.path() / "story");
  // The format body has 24 where the error text below expects 8 or 16 bits, so the player cannot
  // play this tune.
  dir.write("story/bgm/tune.wav",
            tools::writeRiff({{"fmt ", tools::pcmFormatBody(1, 11025, 24)}, {"data", std::vector<uint8_t>(300)}}));
  // buildStory returns its diagnostics as lines, and one line is expected for the tune. The player
  // is still run afterwards and must exit 0.
  EXPECT_EQ(snr::buildStory(dir.path() / "story").size(), 1u);  // lint's word on the tune
  const fs::path errors = dir.path() / "errors";
  // Standard error is redirected to a file so the message can be searched for; run() would discard
  // it.
  const std::string command = kHeadless + " " + (dir.path() / "story").string() + " 2>" + errors.string();
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_NE(readText(errors).find("music: bgm/tune.wav: a wave format that cannot be played; the player plays PCM "
                                  "of 8 or 16 bits"),
            std::string::npos)
      << readText(errors);
}

// An 8×8 BMP where every pixel uses index 1, so only the bit depth and the colour table differ
// between cases.
tools::BmpPicture pictureOf(int bitsPerPixel, std::vector<BmpColor> colors) {
  tools::BmpPicture picture;
  picture.width = picture.height = 8;
  picture.bitsPerPixel = bitsPerPixel;
  picture.colors = std::move(colors);
  picture.indices.assign(64, 1);
  return picture;
}

// Spreads count greys evenly from 0 to brightest; for example, greys(16, 255) steps by 17. count
// must be at least 2, because the step divides by count - 1.
std::vector<BmpColor> greys(int count, int brightest) {
  std::vector<BmpColor> colors;
  for (int i = 0; i < count; ++i) {
    const uint8_t level = uint8_t(brightest * i / (count - 1));
    colors.push_back({level, level, level});
  }
  return colors;
}

// Turns the writers' byte vectors into strings so each case table entry can hold file contents.
std::string str(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each case replaces the starter story's ending (seen1.txt, reached from
// seen0.txt, whose text window and frame it uses) and adds its files.
TEST(SnrBuildMedia, ReportsEachPictureAndSoundMistakeByScriptAndLine) {
  const std::string deepWave = str(tools::writeRiff(
      {{"fmt ", tools::pcmFormatBody(1, 11025, 24)}, {"data", std::vector<uint8_t>(300)}}));
  // file is relative to the story folder, and an empty file means nothing extra is written. The
  // dark case's 256-entry table covers the upper entries the window uses, while the 16-entry table
  // of the 4-bit case leaves them alone. In the last case, 69 'c's plus one three-byte UTF-8
  // character pass 70 columns, so that character counts as more than one column.
  const struct {
    const char* what;
    const char* file;
    std::string bytes;
    std::string script;
    std::vector<std::string> expected;  // after "FOLDER/seen1.txt:"
  } cases[] = {
      {"the starter's own ending", "", "", "", {}},
      {"an overlay of 4 bits", "nuki/four.bmp", str(tools::writeBmp(pictureOf(4, greys(16, 255)))),
       "@NukiShow 0 0 \"nuki\\\\four.bmp\"\n",
       {"1: @NukiShow: \"nuki\\\\four.bmp\": an overlay must be an uncompressed 8-bit BMP (this one has 4 "
        "bits per pixel); make it with snrtool pic --overlay"}},
      {"a compressed overlay", "nuki/rle.bmp",
       str(tools::writeBmp(pictureOf(8, greys(256, 255)), tools::BmpCompression::Rle8)),
       "@Cls\n@NukiShow 0 0 \"nuki\\\\rle.bmp\"\n",
       {"2: @NukiShow: \"nuki\\\\rle.bmp\": an overlay must be an uncompressed 8-bit BMP (this one has 8 "
        "bits per pixel, compressed); make it with snrtool pic --overlay"}},
      {"a PNG as a background", "bg/p.bmp", std::string("\x89PNG\r\n\x1a\n") + std::string(80, '\0'),
       "@BgShow 0 0 \"bg\\\\p.bmp\" 0\n",
       {"1: @BgShow: \"bg\\\\p.bmp\": a PNG picture; the engine shows BMP pictures (snrtool pic makes one)"}},
      {"a BMP shown as a MAG picture", "", "", "@MagShow 0 0 \"bg\\\\hill.bmp\"\n",
       {"1: @MagShow: \"bg\\\\hill.bmp\" is no MAG picture (it does not begin with \"MAKI02  \"); a BMP "
        "is shown with @BgShow"}},
      {"a wave the player cannot play", "bgm/deep.wav", deepWave, "@Cls\n@MusicLoop \"bgm\\\\deep.wav\"\n",
       {"2: @MusicLoop: \"bgm\\\\deep.wav\" is a wave format that the player cannot play; the player plays PCM "
        "of 8 or 16 bits, IMA ADPCM or Microsoft ADPCM (4 bits), mono or stereo"}},
      {"a picture that takes over the window's colours", "bg/dark.bmp",
       str(tools::writeBmp(pictureOf(8, greys(256, 60)))), "@BgShow 0 0 \"bg\\\\dark.bmp\" 0\n@Cls\n",
       {"1: @BgShow: the picture \"bg\\\\dark.bmp\" takes over colours that the text window needs: the "
        "text's white (255, 255, 255) shows as (60, 60, 60); make it with snrtool pic",
        "2: the text shows as (60, 60, 60) on a window of brightness 0 (of 255) here: too little contrast to read"}},
      {"a 16-colour picture leaves the window's colours alone", "bg/grey.bmp",
       str(tools::writeBmp(pictureOf(4, greys(16, 60)))), "@BgShow 0 0 \"bg\\\\grey.bmp\" 0\n@Cls\nRead me.\n",
       {}},
      {"lines wider than the window", "", "",
       "#!keep-lines\n@Cls\n" + std::string(70, 'a') + "\n" + std::string(71, 'b') + "\n" + std::string(69, 'c') +
           "\xE3\x81\x82\n",
       {"4: a line of text is wider than the text window's 70 columns: the engine breaks it there",
        "5: a line of text is wider than the text window's 70 columns: the engine breaks it there"}},
  };
  // Each case starts from a fresh starter story in its own folder. Expected lines get the full
  // seen1.txt path in front, and the build command must exit 1 exactly when buildStory reports
  // something.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    snr::writeStarterStory(dir.path());
    if (*c.file) dir.write(c.file, c.bytes);
    if (!c.script.empty()) dir.write("seen1.txt", c.script);
    std::vector<std::string> expected;
    for (const std::string& line : c.expected) expected.push_back((dir.path() / "seen1.txt").string() + ":" + line);
    EXPECT_EQ(snr::buildStory(dir.path()), expected);
    if (!expected.empty()) {
      EXPECT_EQ(run(kSnrtool + " build " + dir.path().string()), 1);
    }
  }
}

}  // namespace
}  // namespace rk
