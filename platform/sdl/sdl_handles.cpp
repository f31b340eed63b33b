/*
 * Each SdlDeleter overload hands its pointer type to the matching SDL destroy or free call, so one
 * deleter serves every handle alias declared with it.
 */
#include "platform/sdl/sdl_handles.hpp"

#include <SDL.h>

namespace rk::desktop {

void SdlDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlDeleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
void SdlDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
void SdlDeleter::operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }

}  // namespace rk::desktop
