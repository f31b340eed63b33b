// What the desktop backend shows the player over the engine's picture: the
// mark at the end of a finished page and short notices (neither reaches the
// engine's frame, so screenshots and the headless frames never hold them),
// and the backlog, which hides the choice dialog while it is open.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/cp932_text.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace rk {

void SdlPlatform::clickWaitBegan(const ClickWaitPage& page) {
  const char* setting = std::getenv("RINKADEN_MARKER");
  if ((setting && std::string(setting) == "0") || !page.hasText) return;
  marker_.show(page.endX, page.endY, page.lineHeight, SDL_GetTicks64());
  uiChanged();
}

void SdlPlatform::clickWaitEnded() {
  if (!marker_.shown()) return;
  marker_.hide();
  uiChanged();
}

void SdlPlatform::showNotice(const std::string& utf8) {
  notice_.show(cp932FromUtf8(utf8), SDL_GetTicks64());
  uiChanged();
}

void SdlPlatform::backlogChanged(bool open, int) {
  // The backlog covers the page and the choice dialog; both come back as they were.
  backlogOpen_ = open;
  uiChanged();
}

bool SdlPlatform::dialogScrolls() const {
  const desktop::Rect shown = dialog_->bounds();
  return dialog_->scrolled() > 0 || shown.y < 0 || shown.bottom() > kPictureHeight;
}

void SdlPlatform::updateOverlays() {
  const uint64_t now = SDL_GetTicks64();
  if (marker_.shown() && (marker_.lit(now) && !backlogOpen_) != markerLit_) uiChanged();
  if (notice_.expire(now)) uiChanged();
}

}  // namespace rk
