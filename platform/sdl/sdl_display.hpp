// The SDL window and how the desktop's picture reaches it: a whole-number
// scale with nearest-neighbour pixels, full screen letter-boxed, presented
// without waiting for vertical sync.
//
// By default the picture goes through the window's own surface (on X11 a
// shared-memory image, no OpenGL), and only what changed since the last
// present is sent. RINKADEN_GPU=1 asks for SDL's accelerated renderer instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_handles.hpp"
#include "platform/window_ui/sharp_scaler.hpp"

namespace rk {

struct PlayerSettings;

// Where the window goes on a screen of screenWidth x screenHeight whose
// usable area (without panels) is usableWidth x usableHeight.
struct WindowPlacement {
  bool borderless = false;  // a screen at most 640 x 480 gets no caption
  int scale = 1;
  int x = 0, y = 0;         // borderless only; a captioned window is centred by the system
  bool refused = false;     // the requested scale did not fit: the largest that does was taken
};
// requestedScale: 0 for the largest that fits, else that scale if it fits.
WindowPlacement placeWindow(int screenWidth, int screenHeight, int usableWidth, int usableHeight, int pictureWidth,
                            int pictureHeight, int requestedScale);

// The picture's size and place in an output of outputWidth x outputHeight:
// the largest whole scale, or, when filling is wanted and that scale leaves
// more than a quarter of the height unused (or always, with fitAlways), the
// largest size that keeps the picture's shape.
struct PresentedArea {
  int x = 0, y = 0, width = 0, height = 0;
  int scale = 1;        // the whole factor below the size
  bool fitted = false;  // the size is not a whole multiple: drawn through SharpScaler
};
PresentedArea presentedArea(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight, bool fillWanted,
                            bool fitAlways);

// The whole scale nearest to a window of width x height, from 1 to largest.
int nearestScale(int width, int height, int pictureWidth, int pictureHeight, int largest);

class SdlDisplay {
 public:
  enum class Pointer { Arrow, Wait };

  // pictureWidth x pictureHeight: the menu bar and the client area together.
  SdlDisplay(int pictureWidth, int pictureHeight);
  ~SdlDisplay();
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // Creates the window hidden, at the remembered scale and full-screen state
  // (RINKADEN_SCALE wins); false (with nothing left behind) when it cannot.
  bool open(const std::string& title);
  void show();
  // Brings the window forward, restored if it was minimised.
  void raise();
  // pixels: the whole picture; only what differs from the last one is sent.
  void present(const uint32_t* pixels);
  // The window lost what it showed (exposed, resized): the next present sends everything.
  void invalidate() { wholeDue_ = true; }
  bool usesRenderer() const { return renderer_ != nullptr; }
  void toggleFullScreen();
  bool fullScreen() const;
  // The player resized the window; once the resizing has stopped it snaps to a whole scale.
  void resized();
  void snapWhenDue();
  void setTitle(const std::string& title);

  // Window coordinates to picture coordinates; false outside the picture.
  bool toPicture(int windowX, int windowY, int& x, int& y) const;
  // Where the mouse is, in window coordinates; false when it is not over the window.
  bool pointerPosition(int& windowX, int& windowY) const;
  void setPointer(Pointer pointer);
  // One refresh of the display the window is on, in microseconds.
  uint64_t refreshMicroseconds() const;
  uint32_t windowId() const;
  // Waits at most timeoutMs for input from the window system; reads nothing.
  void waitForInput(uint32_t timeoutMs) const;
  const WindowPlacement& placement() const { return placement_; }

 private:
  struct Screen;

  // The steps of open(); each false one has said why on stderr.
  bool startVideo();
  Screen screenOf(int displayIndex) const;
  // Sets the placement and the scale: RINKADEN_SCALE's, else the one remembered for this screen.
  void chooseScale(const Screen& screen, const PlayerSettings& remembered, bool scaleFromEnvironment);
  bool createWindow(const std::string& title, const Screen& screen);
  bool openRenderer();
  bool openSurface();
  void setIconAndCursors();

  PresentedArea viewport() const;
  void outputSize(int& width, int& height) const;
  void presentThroughRenderer(const uint32_t* pixels);
  void presentThroughSurface(const uint32_t* pixels);
  void close();
  // Through the window manager, or without one by making the window the screen's size.
  void setFullScreen(bool on);
  // The largest whole scale that fits the display the window is on.
  int largestScale() const;
  // The largest window, picture's shape kept, that fits the usable area of that display.
  void fittedWindowSize(int& width, int& height) const;
  // Writes the scale and full-screen state for the next run; a failure is only reported.
  void remember();

  // Presents pixels fitted to view: the scaler and its picture follow the size.
  const uint32_t* fittedPicture(const PresentedArea& view, const uint32_t* pixels, const desktop::Rect& changed,
                                desktop::Rect& area);

  int pictureWidth_;
  int pictureHeight_;
  bool fitAlways_ = false;  // RINKADEN_SCALE=fit
  bool bareFullScreen_ = false;  // full screen made without a window manager
  bool startFullScreen_ = false;  // remembered, or a small screen: full screen once shown
  int windowedX_ = 0, windowedY_ = 0;  // where the window was before that
  bool windowFitted_ = false;  // a window the player sized nearer the fitted size than a whole scale
  std::unique_ptr<desktop::SharpScaler> scaler_;
  std::vector<uint32_t> fitted_;  // the fitted picture, scaler_'s size
  WindowPlacement placement_;
  int scale_ = 1;               // the window's scale when not full screen
  uint64_t snapDueAt_ = 0;      // when a resize is over; 0 when none is going on
  // Declared window first: what is made on the window goes before it.
  desktop::WindowHandle window_;
  desktop::RendererHandle renderer_;
  desktop::TextureHandle texture_;
  desktop::TextureHandle fittedTexture_;
  desktop::SurfaceHandle fittedSurface_;
  // The window-surface path: what the window shows, unscaled, and the surface it was last drawn on.
  std::vector<uint32_t> shown_;
  desktop::SurfaceHandle shownSurface_;
  SDL_Surface* windowSurface_ = nullptr;  // the window's own: it goes with the window
  int windowSurfaceWidth_ = 0, windowSurfaceHeight_ = 0;
  bool wholeDue_ = true;
  desktop::CursorHandle arrow_;
  desktop::CursorHandle wait_;
  Pointer pointer_ = Pointer::Arrow;
  bool videoStarted_ = false;
  int inputDescriptor_ = -1;
};

}  // namespace rk
