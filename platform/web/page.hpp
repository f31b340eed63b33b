// The few calls between the web backend and the page around it
// (page_library.js): input taken from the page, the canvas, the pointer,
// events for automation, downloads, the clipboard, the saves' database and
// Web Audio. Nothing here blocks except waitForInput, which yields to the
// browser until input comes or the time is up.
#pragma once

#include <cstdint>
#include <string>

namespace rk::web {

// What the page queued, oldest first. Positions are in the window's picture
// (menu bar on top), already unscaled.
enum class InputKind : int {
  MouseMove = 1,
  MouseDown = 2,   // a = x, b = y, c = button (0 left, 2 right)
  MouseUp = 3,     // as MouseDown
  Wheel = 4,       // a = notches away from the player (negative: towards)
  KeyDown = 5,     // a = key code (KeyboardEvent.keyCode), b = kKeyAlt | kKeyRepeat
  KeyUp = 6,       // as KeyDown
  FocusLost = 7,
  Quit = 8,        // the player chose another story
  PieceEnded = 9,  // a = the page's sound id
  PointerLeft = 10,
  ImportSaves = 11,  // a = address of the file's bytes (the page's malloc; freed here), b = their count
  PadDown = 12,      // a = the button's index in the Gamepad API's standard mapping
  PadUp = 13,        // as PadDown
};
enum : int { kKeyAlt = 1, kKeyRepeat = 2 };

struct PageInput {
  InputKind kind = InputKind::MouseMove;
  int a = 0, b = 0, c = 0;
};

// The next story to play, once the page has its files: the folder that
// holds them and the folder of its saves (kept in the browser's database).
// The first waits for the player's first click or key. False when none will come.
struct StoryPlace {
  std::string folder;
  std::string saves;
};
bool nextStory(StoryPlace& place);

double nowMilliseconds();
bool takeInput(PageInput& input);
// Yields to the browser for at most milliseconds; returns early when input comes.
void waitForInput(uint32_t milliseconds);

// The canvas holds width x height RGBA pixels; copies one rectangle of rgba
// (the same size) onto it.
void present(const uint8_t* rgba, int width, int height, int x, int y, int rectWidth, int rectHeight);
void setWaitPointer(bool wait);

// window.rinkaden.events gets {"ev": name, "t": ..., fields...}; fields is a
// JSON object's members without braces (jsonFields builds it), or empty.
void event(const char* name, const std::string& fields = {});
void downloadPng(const uint8_t* rgba, int width, int height);
void setClipboard(const std::string& utf8);
// Writes the saves' folder to the browser's database; reports each value written.
void saveToDatabase(const std::string& valueName, size_t size);

// Web Audio. A sound holds float samples, channels interleaved.
int createSound(const float* samples, uint32_t frames, int channels, uint32_t rate);
// Plays from the start; its end is queued as PieceEnded.
bool playSound(int sound);
void stopSound(int sound);
void freeSound(int sound);
// The music volume, 0 to 10, for every sound; the page keeps it across visits.
void setVolume(int level);
int rememberedVolume();

// False when the page's address asks for no page-end mark (marker=0), as
// RINKADEN_MARKER=0 does on the desktop.
bool pageEndMarkerWanted();

}  // namespace rk::web
