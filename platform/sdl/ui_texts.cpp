// The generated definitions need the extern declarations above them.
#include "platform/sdl/ui_texts.hpp"

#include "platform_sdl/ui_texts_cp932.inc"
