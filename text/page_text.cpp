#include "text/page_text.hpp"

#include "platform/cp932_text.hpp"

namespace rk {

void PageText::addCharacter(const uint8_t* bytes, int count) {
  current_.append(reinterpret_cast<const char*>(bytes), size_t(count));
}

void PageText::breakLine() { current_ += '\n'; }

std::string PageText::currentUtf8() const {
  // A page that ends by filling its last line ends with the pen's move to a new line.
  const size_t end = current_.find_last_not_of('\n');
  return utf8FromCp932(end == std::string::npos ? std::string() : current_.substr(0, end + 1));
}

void PageText::clearPage() {
  const std::string text = currentUtf8();
  current_.clear();
  if (text.empty()) return;  // a clear of a page that showed nothing
  completed_.push_back(text);
  if (completed_.size() > kKeptPages) completed_.pop_front();
  if (onPageCompleted) onPageCompleted(text);
}

}  // namespace rk
