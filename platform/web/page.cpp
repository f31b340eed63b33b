/*
 * Thin wrappers over the page's JavaScript functions. Each one converts C++ values into the ints
 * and C strings that the page takes, and turns the page's ints back into bools or structs. Calls
 * go straight through to the page, and nothing is kept between them.
 */
#include "platform/web/page.hpp"

#include <emscripten.h>

// The page's side (page_library.js).
extern "C" {
int rk_page_take_input(int* out);
void rk_page_wait(int milliseconds);
void rk_page_present(const uint8_t* rgba, int width, int height, int x, int y, int rectWidth, int rectHeight);
void rk_page_set_wait_pointer(int wait);
void rk_page_event(const char* name, const char* fields);
void rk_page_download_png(const uint8_t* rgba, int width, int height);
void rk_page_set_clipboard(const char* utf8);
void rk_page_save_to_database(const char* name, int size);
int rk_page_create_sound(const float* samples, int frames, int channels, int rate);
int rk_page_play_sound(int sound);
void rk_page_stop_sound(int sound);
void rk_page_free_sound(int sound);
void rk_page_set_volume(int level);
int rk_page_remembered_volume();
int rk_page_marker_wanted();
int rk_page_next_story(char* folder, int folderSize, char* saves, int savesSize);
}

namespace rk::web {

bool nextStory(StoryPlace& place) {
  // Both buffers are zeroed, so each reads as an empty string when the page writes nothing into
  // it. The page is given their sizes to stay within.
  char folder[1024] = {};
  char saves[1024] = {};
  if (!rk_page_next_story(folder, sizeof folder, saves, sizeof saves)) return false;
  place = StoryPlace{folder, saves};
  // A story counts only with a non-empty folder; an empty folder returns false even when the page
  // reported success.
  return !place.folder.empty();
}

// emscripten_get_now gives milliseconds as a double that keeps fractions of a millisecond.
double nowMilliseconds() { return emscripten_get_now(); }

bool takeInput(PageInput& input) {
  // The page fills four ints in order: the kind, then a, b and c.
  int fields[4] = {};
  if (!rk_page_take_input(fields)) return false;
  // The kind is cast from the page's int without a check; a number that is not an InputKind value
  // reaches handleInput's switch and matches no case.
  input = PageInput{InputKind(fields[0]), fields[1], fields[2], fields[3]};
  return true;
}

void waitForInput(uint32_t milliseconds) { rk_page_wait(int(milliseconds)); }

void present(const uint8_t* rgba, int width, int height, int x, int y, int rectWidth, int rectHeight) {
  rk_page_present(rgba, width, height, x, y, rectWidth, rectHeight);
}

void setWaitPointer(bool wait) { rk_page_set_wait_pointer(wait ? 1 : 0); }

void event(const char* name, const std::string& fields) { rk_page_event(name, fields.c_str()); }

void downloadPng(const uint8_t* rgba, int width, int height) { rk_page_download_png(rgba, width, height); }

void setClipboard(const std::string& utf8) { rk_page_set_clipboard(utf8.c_str()); }

void saveToDatabase(const std::string& valueName, size_t size) {
  // The size is narrowed to int for the page's call.
  rk_page_save_to_database(valueName.c_str(), int(size));
}

int createSound(const float* samples, uint32_t frames, int channels, uint32_t rate) {
  return rk_page_create_sound(samples, int(frames), channels, int(rate));
}

// The page returns nonzero when the sound started.
bool playSound(int sound) { return rk_page_play_sound(sound) != 0; }
void stopSound(int sound) { rk_page_stop_sound(sound); }
void freeSound(int sound) { rk_page_free_sound(sound); }
void setVolume(int level) { rk_page_set_volume(level); }
int rememberedVolume() { return rk_page_remembered_volume(); }
bool pageEndMarkerWanted() { return rk_page_marker_wanted() != 0; }

}  // namespace rk::web
