// The generated definitions need the extern declarations above them.
#include "platform/window_ui/ui_texts.hpp"

#include "platform_window_ui/ui_texts_cp932.inc"
