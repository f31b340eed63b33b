// Every message box of the engine, also told on standard error in words an
// author can act on: the box keeps its exact text, the line says which file,
// what is wrong with it and what the program can read.
#pragma once

#include <cstdint>
#include <string>

#include "engine/context.hpp"

namespace rk {

// The explanation of one message box (UTF-8, one line, no program name).
std::string explainMessage(const EngineContext& context, const std::string& text,
                           const std::string& caption, uint32_t type);

// Is this box an error (the stop icon)?
inline bool isErrorMessage(uint32_t type) { return (type & 0xF0) == kMbIconStop; }

}  // namespace rk
