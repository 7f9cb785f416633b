#pragma once
// QelModelJsonScanner: a strict and fast reader of JSON text for the model loader's one
// pass. It hands a handler the very events nlohmann::json's SAX parser would (null,
// boolean, number_integer, number_unsigned, number_float, string, start_object, key,
// end_object, start_array, end_array), for the JSON a model file is made of. On anything
// it does not read exactly as that parser does it gives up, answering false, and the
// caller reads the text with that parser instead: \u escapes, a byte order mark, an
// integer beyond 64 bits, a number beyond or below a double's range, and every syntax
// error (the parser words the message).
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QelModelJsonScanner {
 public:
  QelModelJsonScanner() = delete;

  template <class Handler>
  static bool Scan(std::string_view text, Handler& handler);

 private:
  static bool Space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  // Steps over one UTF-8 character of two to four bytes, checked as the parser checks
  // them (RFC 3629: no overlong forms, no surrogates, nothing beyond U+10FFFF).
  static bool Utf8(const unsigned char*& at, const unsigned char* end);
  // From the opening quote; `out` gets the unescaped text.
  static bool String(const char*& at, const char* end, std::string& out);
};

inline bool QelModelJsonScanner::Utf8(const unsigned char*& at, const unsigned char* end) {
  const unsigned char lead = *at;
  int more = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  if (end - at <= more) return false;
  for (int i = 1; i <= more; ++i) {
    const unsigned char c = at[i];
    if (c < low || c > high) return false;
    low = 0x80;
    high = 0xBF;
  }
  at += more + 1;
  return true;
}

inline bool QelModelJsonScanner::String(const char*& at, const char* end, std::string& out) {
  out.clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(at) + 1;
  const unsigned char* const stop = reinterpret_cast<const unsigned char*>(end);
  for (;;) {
    const unsigned char* run = p;
    while (p < stop && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') ++p;
    out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    if (p == stop || *p < 0x20) return false;
    if (*p == '"') {
      at = reinterpret_cast<const char*>(p + 1);
      return true;
    }
    if (*p == '\\') {
      if (stop - p < 2) return false;
      char unescaped;
      switch (p[1]) {
        case '"': unescaped = '"'; break;
        case '\\': unescaped = '\\'; break;
        case '/': unescaped = '/'; break;
        case 'b': unescaped = '\b'; break;
        case 'f': unescaped = '\f'; break;
        case 'n': unescaped = '\n'; break;
        case 'r': unescaped = '\r'; break;
        case 't': unescaped = '\t'; break;
        default: return false;  // \u and anything invalid
      }
      out.push_back(unescaped);
      p += 2;
      continue;
    }
    const unsigned char* character = p;
    if (!Utf8(p, stop)) return false;
    out.append(reinterpret_cast<const char*>(character), static_cast<size_t>(p - character));
  }
}

template <class Handler>
bool QelModelJsonScanner::Scan(std::string_view text, Handler& handler) {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::string buffer;
  std::vector<char> open;  // '{' or '[' for each container not closed yet
  const auto skip = [&] {
    while (p < end && Space(*p)) ++p;
  };
  // After '{' or ',' in an object: a key, its colon, and then its value is expected.
  const auto key = [&] {
    skip();
    if (p == end || *p != '"' || !String(p, end, buffer) || !handler.key(buffer)) return false;
    skip();
    if (p == end || *p != ':') return false;
    ++p;
    return true;
  };
  for (;;) {
    // A value.
    skip();
    if (p == end) return false;
    const char c = *p;
    bool opened = false;
    if (c == '{') {
      ++p;
      if (!handler.start_object(static_cast<size_t>(-1))) return false;
      skip();
      if (p < end && *p == '}') {
        ++p;
        if (!handler.end_object()) return false;
      } else {
        open.push_back('{');
        if (!key()) return false;
        opened = true;
      }
    } else if (c == '[') {
      ++p;
      if (!handler.start_array(static_cast<size_t>(-1))) return false;
      skip();
      if (p < end && *p == ']') {
        ++p;
        if (!handler.end_array()) return false;
      } else {
        open.push_back('[');
        opened = true;
      }
    } else if (c == '"') {
      if (!String(p, end, buffer) || !handler.string(buffer)) return false;
    } else if (c == 't' || c == 'f' || c == 'n') {
      const std::string_view rest(p, static_cast<size_t>(end - p));
      if (rest.substr(0, 4) == "true") {
        p += 4;
        if (!handler.boolean(true)) return false;
      } else if (rest.substr(0, 5) == "false") {
        p += 5;
        if (!handler.boolean(false)) return false;
      } else if (rest.substr(0, 4) == "null") {
        p += 4;
        if (!handler.null()) return false;
      } else {
        return false;
      }
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const char* start = p;
      if (*p == '-') ++p;
      const auto digits = [&] {
        const char* first = p;
        while (p < end && *p >= '0' && *p <= '9') ++p;
        return p > first;
      };
      if (p < end && *p == '0') {
        ++p;
      } else if (!digits()) {
        return false;
      }
      bool integer = true;
      if (p < end && *p == '.') {
        ++p;
        if (!digits()) return false;
        integer = false;
      }
      if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (!digits()) return false;
        integer = false;
      }
      // The parser reads an integer too wide for 64 bits as a double; that is left to it.
      if (integer && *start == '-') {
        int64_t value = 0;
        if (std::from_chars(start, p, value).ec != std::errc() || !handler.number_integer(value)) return false;
      } else if (integer) {
        uint64_t value = 0;
        if (std::from_chars(start, p, value).ec != std::errc() || !handler.number_unsigned(value)) return false;
      } else {
        double value = 0;
        const auto [stop, error] = std::from_chars(start, p, value);
        if (error != std::errc() || stop != p || !std::isfinite(value)) return false;
        buffer.assign(start, p);
        if (!handler.number_float(value, buffer)) return false;
      }
    } else {
      return false;
    }
    if (opened) continue;
    // After a value: close what ends here, until a ',' asks for the next value.
    for (;;) {
      skip();
      if (open.empty()) return p == end;
      if (p == end) return false;
      const char next = *p++;
      if (next == ',') {
        if (open.back() == '{' && !key()) return false;
        break;
      }
      if (next != (open.back() == '{' ? '}' : ']')) return false;
      open.pop_back();
      if (!(next == '}' ? handler.end_object() : handler.end_array())) return false;
    }
  }
}
