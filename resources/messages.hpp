// The engine's own texts as code page 932 bytes (see messages.def).
#pragma once

namespace rk {
#define MESSAGE(name, text) extern const char name[];
#include "resources/messages.def"
#undef MESSAGE
}  // namespace rk
