// The loader's element tree answers as nlohmann::json does for the same text: types,
// sizes, members in order, lookups, conversions; reused from one value to the next it
// keeps nothing of the last; a member named twice is flagged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QelModelJsonTree.h"

namespace {
using Json = nlohmann::json;
using Tree = QelModelJsonTree;

// Feeds the parser's events to the tree, as the model reader does.
struct Feed {
  // Passes each parser event to the matching tree call; Begin, Key and End give the tree its
  // nesting. Every event but binary and parse_error returns true so the parse goes on.
  Tree& tree;
  bool null() { return tree.Null(), true; }
  bool boolean(bool v) { return tree.Boolean(v), true; }
  bool number_integer(Json::number_integer_t v) { return tree.Integer(v), true; }
  bool number_unsigned(Json::number_unsigned_t v) { return tree.Unsigned(v), true; }
  bool number_float(Json::number_float_t v, const std::string&) { return tree.Float(v), true; }
  bool string(std::string& v) { return tree.String(v), true; }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(size_t) { return tree.Begin(Tree::Type::Object), true; }
  bool key(std::string& k) { return tree.Key(k), true; }
  bool end_object() { return tree.End(), true; }
  bool start_array(size_t) { return tree.Begin(Tree::Type::Array), true; }
  bool end_array() { return tree.End(), true; }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// Clear runs first so a reused tree starts empty, and Complete checks that every container opened
// was closed. The returned value belongs to the tree.
const Tree::Value& Build(Tree& tree, const std::string& text) {
  tree.Clear();
  Feed feed{tree};
  EXPECT_TRUE(Json::sax_parse(text, &feed)) << text;
  EXPECT_TRUE(tree.Complete());
  return tree.Root();
}

// Compares recursively; an ASSERT on the type name stops that level on a mismatch. Integers are
// checked as double, int64 and uint64 and through dump, so a signed or unsigned mix-up also shows.
void ExpectSame(const Tree::Value& got, const Json& want, const std::string& path) {
  SCOPED_TRACE(path);
  ASSERT_STREQ(got.type_name(), want.type_name());
  EXPECT_EQ(got.is_number_integer(), want.is_number_integer());
  EXPECT_EQ(got.is_number_unsigned(), want.is_number_unsigned());
  EXPECT_EQ(got.size(), want.size());
  if (want.is_string()) {
    EXPECT_EQ(got.get<std::string>(), want.get<std::string>());
  }
  if (want.is_boolean()) {
    EXPECT_EQ(got.get<bool>(), want.get<bool>());
  }
  if (want.is_number()) {
    EXPECT_EQ(got.get<double>(), want.get<double>());
    if (want.is_number_integer()) {
      EXPECT_EQ(got.get<int64_t>(), want.get<int64_t>());
      EXPECT_EQ(got.get<uint64_t>(), want.get<uint64_t>());
      EXPECT_EQ(got.dump(), want.dump());
    }
  }
  if (want.is_array()) {
    // Forwards (the usual order) and then backwards, which cannot step on from the last.
    for (size_t i = 0; i < want.size(); ++i) ExpectSame(got[i], want[i], path + "[" + std::to_string(i) + "]");
    for (size_t i = want.size(); i-- > 0;) ExpectSame(got[i], want[i], path + "[" + std::to_string(i) + "]");
  }
  if (want.is_object()) {
    size_t members = 0;
    // Members are walked in the tree's own order and each key is looked up in the expected value;
    // at and find must reach the very same element.
    for (auto it = got.begin(); it != got.end(); ++it, ++members) {
      const std::string key(it.key());
      ASSERT_TRUE(want.contains(key)) << key;
      ExpectSame(*it, want.at(key), path + "." + key);
      ASSERT_TRUE(got.contains(key));
      EXPECT_EQ(&got.at(key), &*got.find(key));
    }
    EXPECT_EQ(members, want.size());
    EXPECT_FALSE(got.contains("absent"));
    EXPECT_TRUE(got.find("absent") == got.end());
  }
}
}  // namespace

// The texts cover deep and empty nesting, both integer extremes, an escaped string, an empty key
// and bare scalars at the root.
TEST(QelModelJsonTreeTest, AnswersAsTheJsonLibraryDoes) {
  Tree tree;
  const char* texts[] = {
      R"({"id": "a1", "type": "Datum", "code": 3, "tolerance": null, "shown": false, "geometry": true,
          "anchor": [1.5, -2, 18446744073709551615], "segments": [[[0, 0, 0], [1, 2, 3]], [[4, 5, 6], [7, 8, 9]]],
          "frame": {"zone": 0.02, "datums": ["A", "B", "C"], "material": "M"}, "names": [], "empty": {},
          "text": "caf\u00e9 \"quoted\" \\ \n", "big": -9223372036854775808, "wide": 1e300, "": "empty key"})",
      R"([[], [[]], {}, [{"a": [{}]}], 0, -0.0, "x"])",
      R"("only a string")",
      R"(42)",
      R"(null)",
  };
  for (const char* text : texts) ExpectSame(Build(tree, text), Json::parse(text), "$");
}

TEST(QelModelJsonTreeTest, ReusedForASmallerValueKeepsNothingOfTheLast) {
  Tree tree;
  Build(tree, R"({"a": [1, 2, 3, 4, 5, 6], "b": {"c": "long string to fill the buffer", "d": [[1], [2]]}})");
  // This value of the first tree is read before the rebuild and is not used after it.
  const Tree::Value& first = tree.Root().at("a");
  EXPECT_EQ(first[5].get<int64_t>(), 6);
  const Tree::Value& root = Build(tree, R"({"a": [9], "e": "z"})");
  ExpectSame(root, Json::parse(R"({"a": [9], "e": "z"})"), "$");
  // The step cache of the last array must not point into the old value.
  EXPECT_EQ(root.at("a")[0].get<int64_t>(), 9);
  // The new array has one element, so index 1 must throw std::out_of_range instead of reaching the
  // six-element array built before.
  EXPECT_THROW(root.at("a")[1], std::out_of_range);
  EXPECT_FALSE(root.contains("b"));
}

// A repeat is found both at the top level and inside an object inside an array, while the same key
// in two sibling objects is not a repeat; the flag is reset by the next build.
TEST(QelModelJsonTreeTest, FlagsAMemberNamedTwiceAtAnyDepth) {
  Tree tree;
  Build(tree, R"({"a": 1, "b": {"c": 1, "d": 2}, "e": [{"f": 1}, {"f": 2}]})");
  EXPECT_FALSE(tree.HasDuplicateKeys());
  Build(tree, R"({"a": 1, "b": 2, "a": 3})");
  EXPECT_TRUE(tree.HasDuplicateKeys());
  Build(tree, R"({"a": 1, "b": {"c": [{"d": 1, "d": 1}]}})");
  EXPECT_TRUE(tree.HasDuplicateKeys());
  // Cleared for the next value.
  Build(tree, R"({"a": 1})");
  EXPECT_FALSE(tree.HasDuplicateKeys());
}
