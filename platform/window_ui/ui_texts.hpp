// The desktop's own texts as code page 932 bytes (see ui_texts.def).
#pragma once

namespace rk {
#define MESSAGE(name, text) extern const char name[];
#include "platform/window_ui/ui_texts.def"
#undef MESSAGE
}  // namespace rk
