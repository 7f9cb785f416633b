// The one pass's JSON reader: wherever it reads a text, it hands exactly the events the
// general parser hands for it; wherever the general parser refuses a text, or would read
// it otherwise (\u escapes, integers wider than 64 bits), it gives up. Checked on chosen
// texts and on thousands of random corruptions of the shipped sample.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QelModelJsonScanner.h"
#include "QelTestFiles.h"

namespace {
using Json = nlohmann::json;

// Writes down every event; numbers with their type and exact bits.
struct Recorder {
  // Each callback returns true so parsing goes on. binary and parse_error return false, so either
  // one ends the run as failed.
  std::vector<std::string> events;
  bool add(std::string e) { return events.push_back(std::move(e)), true; }
  bool null() { return add("null"); }
  bool boolean(bool v) { return add(v ? "true" : "false"); }
  bool number_integer(Json::number_integer_t v) { return add("i" + std::to_string(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return add("u" + std::to_string(v)); }
  // A float is recorded by its bit pattern, so 0.0 and -0.0, which differ only in the sign bit, or
  // any difference in the last bit count as different events.
  bool number_float(Json::number_float_t v, const std::string&) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return add("f" + std::to_string(bits));
  }
  bool string(std::string& v) { return add("s" + v); }
  bool binary(Json::binary_t&) { return false; }
  // The size hint given with each container start is recorded too, so the scanner must pass the
  // same hint the parser does.
  bool start_object(size_t n) { return add("{" + std::to_string(n)); }
  bool key(std::string& k) { return add("k" + k); }
  bool end_object() { return add("}"); }
  bool start_array(size_t n) { return add("[" + std::to_string(n)); }
  bool end_array() { return add("]"); }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// The events are copied even when the read fails; callers compare them only after a successful
// read.
bool Scanned(const std::string& text, std::vector<std::string>& events) {
  Recorder r;
  const bool read = QelModelJsonScanner::Scan(text, r);
  events = r.events;
  return read;
}

bool Parsed(const std::string& text, std::vector<std::string>& events) {
  Recorder r;
  const bool read = Json::sax_parse(text, &r);
  events = r.events;
  return read;
}
}  // namespace

TEST(QelModelJsonScannerTest, ReadsWhatTheParserReadsWithTheSameEvents) {
  const char* texts[] = {
      R"({"format": "qel-product-model", "version": 1, "root": {"id": "p", "children": []}, "sets": [{}]})",
      " \t\r\n[ 0 , -0 , 7 , -7 , 9223372036854775807 , -9223372036854775808 , 18446744073709551615 ] \n",
      "[0.5, -0.0, 1e3, 1E-3, 2.5e+10, 123456789.123456789, 0.1, 1.7976931348623157e308, 4.9e-324, 2.2250738585072014e-308]",
      R"(["", "plain", "quote \" backslash \\ slash \/ \b\f\n\r\t", "caf\u00e9" , "caf)"
      "\xC3\xA9 \xE2\x8C\x80 \xF0\x9F\x98\x80 \xEF\xBF\xBF \xF4\x8F\xBF\xBF \x7F\"]",
      R"({"a": {"b": [[], [{}], {"c": [true, false, null]}]}, "": ""})",
      "{\"k\xC3\xA9y\": \"v\"}",
      "true",
      "null",
      "\"alone\"",
      "-12.5e-3",
  };
  for (const char* text : texts) {
    std::vector<std::string> scanned, parsed;
    ASSERT_TRUE(Parsed(text, parsed)) << text;
    // The \u escape is left to the parser.
    if (std::strstr(text, "\\u")) {
      EXPECT_FALSE(Scanned(text, scanned)) << text;
      continue;
    }
    ASSERT_TRUE(Scanned(text, scanned)) << text;
    EXPECT_EQ(scanned, parsed) << text;
  }
}

// Covers syntax errors, bad numbers, control characters and a NUL byte inside strings, malformed
// or overlong UTF-8, a leading byte-order mark, and numbers the parser turns into doubles or
// rejects as out of range; the scanner must give up on each one.
TEST(QelModelJsonScannerTest, GivesUpOnWhatTheParserRefusesOrReadsOtherwise) {
  const std::string texts[] = {
      "", " ", "{", "[1, 2", "{\"a\" 1}", "{\"a\": 1,}", "[1,]", "[,1]", "{,}", "{\"a\": 1 \"b\": 2}", "{} x", "{}{}",
      "01", "1.", ".5", "-", "+1", "1e", "1e+", "0x10", "--1", "1.5.5", "tru", "nul", "falsey", "True", "NaN",
      "\"open", "\"tab\tin\"", std::string("\"nul\0in\"", 8), "\"bad \\x escape\"", "\"\\\"",
      "\"\xC0\x80\"", "\"\xC1\xBF\"", "\"\xED\xA0\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xE2\x82\"", "\"\x80\"",
      "\"\xF0\x8F\xBF\xBF\"", "\"\xF4\x90\x80\x80\"", "\xEF\xBB\xBF{}", "[\xC3\xA9]",
      // Read otherwise by the parser: as a double, or out of range.
      "18446744073709551616", "-9223372036854775809", "1e400", "-1e400", "1e-400", "\"\\u0041\"", "{'a': 1}",
  };
  for (const std::string& text : texts) {
    std::vector<std::string> events;
    EXPECT_FALSE(Scanned(text, events)) << text;
  }
}

// The fixed seed gives the same corruptions on every run. Each round starts from the clean sample
// and makes 1 to 3 edits (round % 3 + 1), each one replacing, inserting or erasing a byte drawn
// from JSON punctuation, digits, letters of the literals and some non-ASCII bytes.
TEST(QelModelJsonScannerTest, AnyCorruptionOfTheSampleIsReadAlikeOrLeftToTheParser) {
  const std::string sample = QelTestFiles::ReadFile(std::string(QEL_SOURCE_DIR) + "/data/sample-product.json");
  ASSERT_FALSE(sample.empty());
  const std::string bytes = "{}[],:\" \\0123456789.-+eEtrufalsn\t\n\x01\x7F\x80\xC3\xA9\xED\xF4";
  std::mt19937 random(24);
  int scannedCount = 0, refusedCount = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = sample;
    for (int edits = 1 + round % 3; edits > 0; --edits) {
      // The sample is asserted non-empty above, and with at most three erasures from it the text
      // never reaches zero length, so this modulo is never taken by zero.
      const size_t at = random() % text.size();
      const char byte = bytes[random() % bytes.size()];
      switch (random() % 3) {
        case 0: text[at] = byte; break;
        case 1: text.insert(text.begin() + static_cast<long>(at), byte); break;
        default: text.erase(at, 1); break;
      }
    }
    std::vector<std::string> scanned, parsed;
    const bool parsedOk = Parsed(text, parsed);
    refusedCount += !parsedOk;
    // Refusing is always allowed, since the parser then takes over. Only texts the scanner accepts
    // must also be accepted by the parser and give identical events.
    if (!Scanned(text, scanned)) continue;
    ++scannedCount;
    ASSERT_TRUE(parsedOk) << "read what the parser refuses, round " << round;
    ASSERT_EQ(scanned, parsed) << "round " << round;
  }
  // Both kinds of case were met.
  EXPECT_GT(scannedCount, 300);
  // Both thresholds make sure the corruptions reach both the accepting path and the refusing path,
  // so neither check passes vacuously.
  EXPECT_GT(refusedCount, 300);
}
