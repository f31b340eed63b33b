/*
 * Builds the members of a JSON object as text, without braces. Each call appends a comma when text
 * is already there, then the quoted name, a colon and the value, and returns the object so that
 * calls chain.
 */
#include "platform/web/json_fields.hpp"

#include <cstdio>

namespace rk::web {

std::string jsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

void JsonFields::key(const char* name) {
  // The comma goes before every member but the first, so text("a", "x").number("b", 2) gives
  // "a":"x","b":2.
  if (!text_.empty()) text_ += ',';
  text_ += jsonString(name);
  text_ += ':';
}

JsonFields& JsonFields::text(const char* name, const std::string& utf8) {
  key(name);
  text_ += jsonString(utf8);
  return *this;
}

JsonFields& JsonFields::number(const char* name, int64_t value) {
  key(name);
  text_ += std::to_string(value);
  return *this;
}

JsonFields& JsonFields::flag(const char* name, bool value) {
  key(name);
  text_ += value ? "true" : "false";
  return *this;
}

JsonFields& JsonFields::texts(const char* name, const std::vector<std::string>& utf8Texts) {
  key(name);
  text_ += '[';
  for (size_t i = 0; i < utf8Texts.size(); ++i) {
    if (i) text_ += ',';
    text_ += jsonString(utf8Texts[i]);
  }
  text_ += ']';
  return *this;
}

}  // namespace rk::web
