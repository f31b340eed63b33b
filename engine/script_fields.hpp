// Reading the fields of a command's argument block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rk {

// The NUL-terminated text at the start of a fixed field; a field without a
// NUL gives all its bytes.
inline std::string readNameField(const uint8_t* field, size_t fieldSize) {
  size_t length = 0;
  while (length < fieldSize && field[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(field), length);
}

// The text in one of the context's fixed name fields.
template <size_t N>
std::string readNameField(const char (&field)[N]) {
  return readNameField(reinterpret_cast<const uint8_t*>(field), N);
}

// Copies text into a fixed 20-byte name field of the context; false when it
// does not fit with its terminating NUL (the field is then left unchanged).
template <size_t N>
bool storeNameField(char (&field)[N], const std::string& text) {
  if (text.size() >= N || text.find('\0') != std::string::npos) return false;
  for (size_t i = 0; i < N; ++i) field[i] = i < text.size() ? text[i] : '\0';
  return true;
}

}  // namespace rk
