// The desktop's own texts as code page 932 bytes (see ui_texts.def).
#pragma once

namespace rk {
#define MESSAGE(name, text) extern const char name[];
#include "platform/sdl/ui_texts.def"
#undef MESSAGE
}  // namespace rk
