#include "text/page_text.hpp"

#include <utility>

#include "platform/cp932_text.hpp"
#include "text/shift_jis.hpp"

namespace rk {

void PageText::addCharacter(const uint8_t* bytes, int count) {
  current_.append(reinterpret_cast<const char*>(bytes), size_t(count));
}

void PageText::breakLine() { current_ += '\n'; }

void PageText::noteCharacterEnd(int right, int top) {
  hasCharacterEnd_ = true;
  characterEndX_ = right;
  characterEndY_ = top;
}

int PageText::characterCount() const {
  int count = 0;
  for (size_t i = 0; i < current_.size(); ++i) {
    const auto byte = uint8_t(current_[i]);
    if (byte == '\n') continue;
    if (isLeadByte(byte)) ++i;
    ++count;
  }
  return count;
}

std::string PageText::current() const {
  // A page that ends by filling its last line ends with the pen's move to a new line.
  const size_t end = current_.find_last_not_of('\n');
  return end == std::string::npos ? std::string() : current_.substr(0, end + 1);
}

std::string PageText::currentUtf8() const { return utf8FromCp932(current()); }

void PageText::clearPage() {
  std::string text = current();
  current_.clear();
  hasCharacterEnd_ = false;
  if (text.empty()) return;  // a clear of a page that showed nothing
  if (onPageCompleted) onPageCompleted(utf8FromCp932(text));
  completed_.push_back(std::move(text));
  if (completed_.size() > kKeptPages) completed_.pop_front();
}

}  // namespace rk
