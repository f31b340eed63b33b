#include "shell/page_text_outputs.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/context.hpp"
#include "platform/regular_file.hpp"

namespace rk {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::shared_ptr<std::FILE>;

// Opened once for appending; nullptr (after one warning) when it cannot be.
// A named pipe or a device is refused at once rather than waited on.
File openTextLog(const char* path) {
  std::string problem;
  FileDescriptor descriptor = openForAppending(path, problem);
  std::FILE* file = descriptor.isOpen() ? fdopen(descriptor.get(), "a") : nullptr;
  if (!file) {
    if (problem.empty()) problem = std::strerror(errno);
    std::fprintf(stderr, "rinkaden: cannot open the text log %s: %s\n", path, problem.c_str());
    return nullptr;
  }
  descriptor.release();
  return File(file, FileCloser());
}

// One blank line between pages, also between the runs that append to one file.
void appendPage(std::FILE* file, const std::string& text) {
  std::fseek(file, 0, SEEK_END);
  if (std::ftell(file) > 0) std::fputc('\n', file);
  std::fputs(text.c_str(), file);
  std::fputc('\n', file);
  std::fflush(file);  // a page is in the file as soon as it completes
}

}  // namespace

void connectPageTextOutputs(EngineContext& context) {
  File log;
  if (const char* path = std::getenv("RINKADEN_TEXT_LOG"); path && *path) log = openTextLog(path);
  const char* clipboard = std::getenv("RINKADEN_TEXT_CLIPBOARD");
  const bool toClipboard = clipboard && std::strcmp(clipboard, "1") == 0;
  if (!log && !toClipboard) return;

  Platform* platform = context.window;
  context.pageText.onPageCompleted = [log, toClipboard, platform](const std::string& text) {
    if (log) appendPage(log.get(), text);
    if (toClipboard) platform->setClipboardText(text);
  };
}

}  // namespace rk
