// Each message box is told on standard error in words an author can act on:
// which file, what is wrong with it, what the program reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/context.hpp"
#include "engine/script_fields.hpp"
#include "music/music_player.hpp"
#include "resources/messages.hpp"
#include "shell/message_report.hpp"
#include "tests/support/temp_dir.hpp"
#include "tools/common/bmp_writer.hpp"

namespace rk {
namespace {

// In a BMP, the bit count sits 14 bytes into the info header, which itself follows the 14-byte
// file header. bmpOf overwrites only the low byte of that field.
constexpr size_t kBitsField = 28;  // bits per pixel, in a BMP file

// bmpOf builds a valid 2×2 picture with two colours and then patches only the declared depth.
// bmpOf(24) therefore gives a file whose header claims 24 bits while its data is still the
// writer's 8-bit layout, and the report must name the claimed depth.
std::string bmpOf(int bitsPerPixel) {
  tools::BmpPicture picture;
  picture.width = 2;
  picture.height = 2;
  picture.colors.resize(2);
  picture.indices.assign(4, 1);
  std::vector<uint8_t> bytes = tools::writeBmp(picture);
  bytes[kBitsField] = uint8_t(bitsPerPixel);
  return std::string(bytes.begin(), bytes.end());
}

TEST(MessageReport, ExplainsTheCauseTheEngineKnows) {
  test::TempDir dir;
  dir.write("hcg/Event1.bmp", bmpOf(24));
  // The file holds only the two-byte signature, so the report gives its byte count and says it is
  // too short.
  dir.write("bg/short.bmp", std::string("BM"));
  // The first 60 bytes of a valid picture keep a readable header, but the file is shorter than the
  // size that header declares.
  dir.write("bg/cut.bmp", bmpOf(8).substr(0, 60));
  dir.write("bg/good.bmp", bmpOf(8));
  // This is a folder that has a picture's name, so opening it fails because it is a folder and not
  // because it is missing.
  std::filesystem::create_directory(dir.path() / "bg/folder.bmp");
  // The working directory changes only after the files are written. Names in the box texts are
  // relative, and the explanation resolves them against this folder, which the report calls the
  // story folder.
  const test::ScopedCurrentDir inStory(dir.path());

  auto context = std::make_unique<EngineContext>();
  // Explanations that blame the script take the scenario's name, "seen2.snr", from this field. The
  // separate title string below is only the caption the boxes carry.
  storeNameField(context->title, "Rinkaden");
  storeNameField(context->scenarioName, "seen2.snr");
  const std::string title = "Rinkaden";
  const struct {
    std::string text;
    std::string caption;
    uint32_t type;
    std::string expected;
  } cases[] = {
      {std::string(kMsgLoadDibBad) + "hcg\\Event1.bmp", title, kMbIconStop,
       "hcg/Event1.bmp: a 24-bit picture; pictures must be BMP files of 8 bits (256 colours) or fewer"},
      {std::string(kMsgLoadDibBad) + "bg\\short.bmp", title, kMbIconStop, "bg/short.bmp: only 2 bytes, too short"},
      {std::string(kMsgGetInfoBad) + "bg\\cut.bmp", title, kMbIconStop,
       "bg/cut.bmp: its header gives a size of "},
      {std::string(kMsgLoadDibNotOpen) + "BG\\none.bmp", title, kMbIconStop,
       "BG/none.bmp: there is no such file in the story folder (" + dir.path().string() + ")"},
      {std::string(kMsgNukiNotOpen) + "bg\\folder.bmp", title, kMbIconStop, "bg/folder.bmp: is a folder, not a file"},
      {std::string(kMsgChrLoadNotOpen) + "..\\win.bmp", title, kMbIconStop,
       "../win.bmp: the name leaves the story folder"},
      {std::string(kMsgSnrNotOpen) + "seen9.snr", title, kMbIconStop, "seen9.snr: there is no such file"},
      {kMsgSeen0NotOpen, title, kMbIconStop, "seen0.snr: there is no such file in the story folder"},
      {std::string(kMsgLabelUnknown) + "7", title, kMbIconStop, "seen2.snr: a jump to label 7, which this scenario does not define"},
      {kMsgFlagSetOverflow, title, kMbIconStop, "seen2.snr: @FlagSet names a flag above 255"},
      {kMsgTextWindowNotSet, kCaptionTextWindowNotSet, kMbIconStop, "seen2.snr: text comes before @WinSet"},
      {kMsgMagUnsupported, "bg\\good.bmp", kMbIconStop, "bg/good.bmp: not a MAG picture"},
      {kMsgWaveUnsupported, title + kCaptionMusicOpen, kMbIconExclamation,
       "music: a wave format that cannot be played"},
      {kMsgScenarioEnd, title, kMbIconInformation, "the story reached its end"},
      {kMsgSavePrompt, title, kMbOkCancel | kMbIconQuestion, "セーブします。よろしいですか？"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The explanation depends on the text, the caption and the box type together. The caption is
    // what tells apart the WinSet and music cases, and the type is what tells apart the save
    // prompt.
    const std::string line = explainMessage(*context, c.text, c.caption, c.type);
    // A match at position 0 checks only a prefix, so an explanation can go on past the expected
    // words. The cut.bmp case relies on this, because the declared size follows its expected text.
    EXPECT_EQ(line.find(c.expected), 0u) << line;
  }

  // The music's boxes name the piece the player was asked for.
  MusicPlayer player(nullptr);
  // The piece name is stored with a backslash, and the explanation writes it with a forward slash.
  player.pieceName = "bgm\\deep.wav";
  // Once a player is attached, the music explanations put its piece name after "music:". The cases
  // above, which had no player, name no piece.
  context->musicPlayer = &player;
  EXPECT_EQ(explainMessage(*context, kMsgWaveUnsupported, title + kCaptionMusicOpen, kMbIconExclamation),
            "music: bgm/deep.wav: a wave format that cannot be played; the player plays PCM of 8 or 16 bits, IMA "
            "ADPCM or Microsoft ADPCM (4 bits), mono or stereo; music stays off for this run");
  EXPECT_EQ(explainMessage(*context, kMsgWaveNoDevice, title + kCaptionMusicOpen, kMbIconExclamation).find(
                "music: bgm/deep.wav: no sound device could be opened"),
            0u);
  // player was declared after context, so it is destroyed first. Clearing the pointer keeps
  // context from holding the address of a destroyed player.
  context->musicPlayer = nullptr;
}

}  // namespace
}  // namespace rk
