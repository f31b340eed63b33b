// Where completed pages go besides memory: a text log file and the clipboard,
// as the environment asks (RINKADEN_TEXT_LOG, RINKADEN_TEXT_CLIPBOARD).
#pragma once

namespace rk {

struct EngineContext;

void connectPageTextOutputs(EngineContext& context);

}  // namespace rk
