/*
 * Turns a message box's code page 932 text into an English UTF-8 explanation for standard error.
 * explainMessage first matches the text against the fixed-prefix table kExplanations, where
 * whatever follows the prefix is a file name or label number. It then tries the MAG boxes, whose
 * caption is the file name, and then the music player's boxes, recognised by their exclamation
 * icon and a caption that starts with the title but is longer. Anything else is passed through
 * converted. For file faults the explanation looks at the disk again, opening the file or parsing
 * its BMP header, to say what is wrong now.
 */
#include "shell/message_report.hpp"

#include <cstring>
#include <cerrno>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/script_fields.hpp"
#include "graphics/dib_format.hpp"
#include "music/music_player.hpp"
#include "platform/cp932_text.hpp"
#include "platform/files.hpp"
#include "platform/regular_file.hpp"
#include "platform/wave_file.hpp"
#include "resources/messages.hpp"

namespace rk {
namespace {

// A story name for people: folders with '/', in UTF-8.
std::string shownName(const std::string& name) {
  // Folder separators become '/' before the bytes are converted to UTF-8.
  std::string shown = name;
  for (char& c : shown)
    if (c == '\\') c = '/';
  return utf8FromCp932(shown);
}

// Why a story file cannot be opened, as the engine opens it.
std::string openProblem(const std::string& name, uint64_t limit) {
  // The checks run in the engine's order: empty name, a name outside the story, then a real open
  // with the same size limit.
  if (name.empty()) return "no file is named";
  if (!isNameInsideStory(name))
    return "the name leaves the story folder (absolute, or with a \"..\" part), so it is never opened";
  std::string problem;
  const FileDescriptor file = openForReading(resolveStoryPath(name), limit, problem);
  // If the file opens now, it may have changed since the box, so no cause is claimed.
  if (file.isOpen()) return "it could not be opened when the game looked";
  // The open reports its problem as text, so a missing file is recognised by the standard text for
  // ENOENT and explained with the story folder's path.
  if (problem == std::strerror(ENOENT)) {
    std::error_code error;
    return "there is no such file in the story folder (" + std::filesystem::current_path(error).string() + ")";
  }
  return problem;
}

// What the picture loader refuses in a BMP file, read again from the disk.
std::string pictureProblem(const std::string& name) {
  // Added to every refusal, so the reader learns what format is accepted.
  constexpr const char* kWanted = "pictures must be BMP files of 8 bits (256 colours) or fewer, uncompressed or RLE";
  std::string bytes, problem;
  // A name outside the story, or a file that cannot be read, gets the open explanation instead.
  if (!isNameInsideStory(name) ||
      !readRegularFile(resolveStoryPath(name), kPictureFileLimit, bytes, problem))
    return openProblem(name, kPictureFileLimit);
  // Anything shorter than both headers is refused before any header field is read.
  if (bytes.size() < kDibFileHeaderSize + kDibInfoHeaderSize)
    return "only " + std::to_string(bytes.size()) + " bytes, too short for a BMP file; " + kWanted;
  if (bytes.compare(0, 2, "BM") != 0) return std::string("not a BMP file; ") + kWanted;
  const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // The BMP file header holds the file's total size at byte 2, and any difference from the real
  // size means the file is cut short or has extra bytes.
  if (dibRead32(file, 2) != bytes.size())
    return "its header gives a size of " + std::to_string(dibRead32(file, 2)) +
           " bytes, but the file has " + std::to_string(bytes.size()) + "; it is damaged or cut short";
  // Bit count and compression are read from the info header at bytes 14 and 16, after the file
  // header.
  const uint32_t bits = dibRead16(file, kDibFileHeaderSize + 14);
  const uint32_t compression = dibRead32(file, kDibFileHeaderSize + 16);
  if (bits != 1 && bits != 4 && bits != 8)
    return "a " + std::to_string(bits) + "-bit picture; " + kWanted;
  if (compression != kDibUncompressed && compression != kDibRle8 && compression != kDibRle4)
    return "compressed in a way the engine cannot read (compression " + std::to_string(compression) + "); " + kWanted;
  const std::span<const uint8_t> dib = file.subspan(kDibFileHeaderSize);
  DibPicture picture;
  // The same parse the loader uses checks the colour table and rows against the file's length.
  if (!parseDrawableDib(dib, picture))
    return "its colour table or pixel rows do not fit the file (more than 256 colours, or rows missing)";
  // Every check passes now, so the cause was something else at the time.
  return "it could not be read when the game looked";
}

// name: the wave file the player was asked for, when known.
std::string waveProblem(const std::string& text, const std::string& name) {
  // Each engine wave text is paired with its English words. The texts are compared as whole
  // strings, not by prefix.
  const struct {
    const char* message;
    const char* english;
  } kWaveTexts[] = {
      {kMsgWaveFileNotFound, "the music or sound file cannot be opened (missing, not a plain file, or too large)"},
      {kMsgWaveNotWave, "the music or sound file is not a wave file (.wav)"},
      {kMsgWaveDamaged, "the wave file is damaged"},
      {kMsgWaveUnsupported, "a wave format that cannot be played"},
      {kMsgWaveReadFailed, "the wave file could not be read"},
      {kMsgWaveNoDevice, "no sound device could be opened (SDL_AUDIODRIVER picks another)"},
      {kMsgWaveBadDevice, "the sound device is no longer there"},
      {kMsgWavePlayFailed, "the music could not be started"},
  };
  // With the name "bgm\a.wav" this is "music: bgm/a.wav: ", and with no name just "music: ".
  const std::string subject = "music: " + (name.empty() ? "" : shownName(name) + ": ");
  // What the player reads, where the file is the cause.
  const bool fileAtFault = text == kMsgWaveNotWave || text == kMsgWaveDamaged || text == kMsgWaveUnsupported;
  for (const auto& wave : kWaveTexts)
    if (text == wave.message)
      return subject + wave.english + (fileAtFault ? std::string("; the player plays ") + kPlayableWaves : "") +
             "; music stays off for this run";
  // An unknown music text is passed on converted, still under the music subject.
  return subject + utf8FromCp932(text);
}

// What, if anything, comes before an entry's words in the explanation.
enum class Subject {
  Nothing,   // the explanation stands alone
  Scenario,  // it concerns the scenario file now running
  NamedFile, // the text ends in a file name
};

struct Explanation {
  const char* message;  // the box's fixed text; a name or number may follow
  Subject subject;
  // What is wrong; for NamedFile, how to find out why (below).
  const char* words;
};

// These are markers compared by pointer in explainMessage, not by their text: only these two
// objects start a look at the disk.
constexpr const char* kOpenProblem = "open";
constexpr const char* kPictureProblem = "picture";

// Entries are matched by prefix in this order and the first match wins, so an entry whose text
// begins another's must come after it. Two entries have no words because explainMessage answers
// them before reading words.
const Explanation kExplanations[] = {
    {kMsgSeen0NotOpen, Subject::Nothing, nullptr},
    {kMsgSeen0NotRead, Subject::Nothing, "seen0.snr: could not be read whole"},
    {kMsgTextWindowNotSet, Subject::Scenario,
     "text comes before @WinSet has placed the text window; put @WinSet x y columns rows before the first text"},
    {kMsgScenarioEnd, Subject::Nothing, "the story reached its end"},
    {kMsgLabelDefinedTwice, Subject::Scenario, "a label is defined twice (@Label); the first one counts"},
    {kMsgLabelUnknown, Subject::Scenario, nullptr},
    {kMsgReleaseFailed, Subject::Nothing, "the previous scenario's memory could not be released"},
    {kMsgSnrNotOpen, Subject::NamedFile, kOpenProblem},
    {kMsgSnrNotRead, Subject::NamedFile, "could not be read whole"},
    {kMsgFlagSetOverflow, Subject::Scenario, "@FlagSet names a flag above 255; flags are numbered 0 to 255"},
    {kMsgFlagRandomOverflow, Subject::Scenario, "@FlagRandom names a flag above 255; flags are numbered 0 to 255"},
    {kMsgFlagSetDefault, Subject::Scenario, "@FlagSet with an operator other than + - =; the flag stays as it was"},
    {kMsgFlagCheckDefault, Subject::Scenario, "@FlagCheck with an operator other than < = >; the jump is taken"},
    {kMsgDialogNotMade, Subject::Scenario, "the choice dialog (@Choice) could not be made"},
    {kMsgDialogBadSize, Subject::Scenario, "the choice dialog (@Choice) could not be given its size"},
    {kMsgDialogBadButton, Subject::Scenario, "a button of the choice dialog (@Choice) could not be made"},
    {kMsgNoScreenDc, Subject::Nothing, "the screen could not be set up"},
    {kMsgWindowFileMissing, Subject::Scenario,
     "the text window is shown or hidden before @WinLoad has given it its frame picture"},
    {kMsgClsNotActive, Subject::Scenario, "@Cls while the text window is not shown"},
    {kMsgGetInfoNotOpen, Subject::NamedFile, kOpenProblem},
    {kMsgGetInfoBad, Subject::NamedFile, kPictureProblem},
    {kMsgChrLoadNotOpen, Subject::NamedFile, kOpenProblem},
    {kMsgChrLoadBad, Subject::NamedFile, kPictureProblem},
    {kMsgLoadDibNotOpen, Subject::NamedFile, kOpenProblem},
    {kMsgLoadDibBad, Subject::NamedFile, kPictureProblem},
    {kMsgNukiNotOpen, Subject::NamedFile, kOpenProblem},
    {kMsgNukiBad, Subject::NamedFile, "an overlay (@NukiShow) must be an uncompressed 8-bit BMP file"},
    {kMsgNukiOutside, Subject::Scenario, "an overlay (@NukiShow) reaches past the right or bottom edge of the 640 x 465 screen"},
};

// number is whatever follows the fixed text in the box, passed through unchanged.
std::string explainLabel(const std::string& number) {
  return "a jump to label " + number +
         ", which this scenario does not define where the label scan finds it (snrtool lint says more)";
}

// Only the not-open case looks at the disk, and every other MAG text gets the damaged explanation.
std::string explainMag(const std::string& text, const std::string& name) {
  std::string why;
  if (text == kMsgMagNotOpen)
    why = openProblem(name, kPictureFileLimit);
  else if (text == kMsgMagUnsupported)
    why = "not a MAG picture the engine can read (it must begin with \"MAKI02  \")";
  else
    why = "the MAG picture is damaged, cut short or too large";
  return shownName(name) + ": " + why;
}

}  // namespace

std::string explainMessage(const EngineContext& context, const std::string& text,
                           const std::string& caption, uint32_t type) {
  // The scenario now running, converted once for every Scenario explanation.
  const std::string scenario = utf8FromCp932(readNameField(context.scenarioName));
  for (const Explanation& entry : kExplanations) {
    const size_t length = std::strlen(entry.message);
    // A prefix match, so a trailing file name or number still finds the entry. For "Snr not open"
    // followed by "a.snr", tail is "a.snr".
    if (text.compare(0, length, entry.message) != 0) continue;
    const std::string tail = text.substr(length);
    // Entries are recognised by pointer identity, which is valid because entry.message is the same
    // object as the table constant.
    if (entry.message == kMsgSeen0NotOpen)
      return "seen0.snr: " + openProblem("seen0.snr", kScenarioFileLimit) +
             "; a story is a folder that holds seen0.snr, and the game plays the folder it runs in";
    if (entry.message == kMsgLabelUnknown) return scenario + ": " + explainLabel(tail);
    switch (entry.subject) {
      // Non-null here: both entries without words returned above.
      case Subject::Nothing: return entry.words;
      case Subject::Scenario: return scenario + ": " + entry.words;
      case Subject::NamedFile: {
        // Only the scenario-open entry uses the scenario limit, and every other named file is a
        // picture.
        const uint64_t limit = entry.message == kMsgSnrNotOpen ? kScenarioFileLimit : kPictureFileLimit;
        const std::string why = entry.words == kOpenProblem      ? openProblem(tail, limit)
                                : entry.words == kPictureProblem ? pictureProblem(tail)
                                                                 : entry.words;
        return shownName(tail) + ": " + why;
      }
    }
  }
  // MAG boxes carry the file's name as caption; the music's boxes a step
  // of the player after the title.
  for (const char* mag : {kMsgMagNotOpen, kMsgMagUnsupported, kMsgMagNoFileBuffer, kMsgMagNotRead, kMsgMagNoDib})
    if (text == mag) return explainMag(text, caption);
  // The title identifies the music player's boxes by their caption.
  const std::string title = readNameField(context.title);
  // The 0xF0 bits hold the box's icon. A caption that is only the title fails the length test and
  // so is not taken for a music box.
  if ((type & 0xF0) == kMbIconExclamation && caption.size() > title.size() &&
      caption.compare(0, title.size(), title) == 0)
    return waveProblem(text, context.musicPlayer ? context.musicPlayer->pieceName : std::string());
  // No known box: the text itself is shown, converted to UTF-8.
  return utf8FromCp932(text);
}

}  // namespace rk
