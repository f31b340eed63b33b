// Pixel loops over whole rows that run without sanitizer checks.
//
// Checked at every pixel, these loops took most of the time of a fuzzing run.
// Their callers check each row once instead, with checkRow, in checked code,
// so a row that a wrong clip takes outside its picture is still reported.
#pragma once

#include <cstdint>

// Clang is also told not to turn such a loop into a memset call: the
// sanitizer's runtime would check that call's whole range, which costs more
// than the fill itself.
#if defined(__clang__)
#define RK_UNCHECKED_ROW __attribute__((no_sanitize("address", "undefined"), no_builtin("memset")))
#else
#define RK_UNCHECKED_ROW __attribute__((no_sanitize("address", "undefined")))
#endif

namespace rk {

// Reads the first and last of count elements (count > 0) in checked code:
// under the sanitizers, a row reaching outside its picture's memory is
// reported here.
template <typename Pixel>
void checkRow(const Pixel* row, int64_t count) {
  const volatile Pixel* touched = row;
  (void)touched[0];
  (void)touched[count - 1];
}

}  // namespace rk
