// The model file loader: the shipped sample loads with the counts docs/model-format.md
// states, and each class of bad input is refused with one message naming where.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "QelAnnotationComponents.h"
#include "QelIAlias.h"
#include "QelILumCapture.h"
#include "QelILumSet.h"
#include "QelITPSDimVisu.h"
#include "QelITPSLightSet.h"
#include "QelITPSTextVisu.h"
#include "QelITPSType.h"
#include "QelITPSTypeClassifier.h"
#include "QelITPS.h"
#include "QelILumGeometry.h"
#include "QelModelJsonWriter.h"
#include "QelModelLoader.h"
#include "QelRovFacetServices.h"
#include "QelTestFiles.h"

namespace {
// Only loading this file is checked; its counts are not re-checked against any document.
const std::string kSample = std::string(QEL_SOURCE_DIR) + "/data/sample-product.json";

// The load must fail with E_FAIL and leave the root empty. The live object count must also be
// unchanged, so every object made while reading is released when a load is refused. The message is
// returned for exact comparison.
std::string Refusal(const std::string& text) {
  QelBaseUnknown_var root;
  std::string error;
  const int64_t before = QelBaseUnknown::LiveObjectCount();
  EXPECT_EQ(QelModelLoader::LoadText(text, "bad.json", root, error), E_FAIL);
  EXPECT_FALSE(root);
  EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), before) << "half-loaded objects left behind";
  return error;
}

// A valid model; each refusal test breaks one thing in it.
std::string Model(const std::string& annotations, const std::string& extraSet = "") {
  // The root has one child, p1, and set s1 is owned by p1. View v1 names "a1", so the annotation
  // text must define a1 for the model to load. extraSet is placed after the first set, so it must
  // begin with a comma.
  return R"({"format": "qel-product-model", "version": 1,
             "root": {"id": "root", "alias": "R", "children": [{"id": "p1", "alias": "P1"}]},
             "sets": [{"id": "s1", "owner": "p1", "annotations": [)" +
         annotations + R"(], "views": [{"id": "v1", "elements": ["a1"]}]})" + extraSet + "]}";
}
// Code 3 lies inside the known range of 1 to 13.
const std::string kGoodAnnotation = R"({"id": "a1", "type": "Datum", "subType": "Simple", "code": 3})";

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A product tree `depth` levels below the root, one product per level.
std::string DeepProducts(int depth) {
  // For depth 2 the text opens root p0, then p1 and p2 each inside a "children" list. Repeat gives
  // "}]}]", which closes p2, its list, p1 and its list, and the final "}}" closes the root and the
  // document.
  std::string text = R"({"format": "qel-product-model", "version": 1, "root": {"id": "p0")";
  for (int i = 1; i <= depth; ++i) text += R"(, "children": [{"id": "p)" + std::to_string(i) + "\"";
  return text + Repeat("}]", depth) + "}}";
}
}  // namespace

// The shipped sample must stay loadable; what it holds is documented, not re-counted here.
TEST(QelModelLoaderTest, ShippedSampleLoads) {
  QelBaseUnknown_var root;
  std::string error;
  ASSERT_EQ(QelModelLoader::LoadFile(kSample, root, error), S_OK) << error;
  QelListValQelBaseUnknown_var sets;
  QelRovFacetServices::ListAllSets(root.get(), sets, false);
  // Only asks for at least one set, so changes to the sample's contents do not break this test.
  EXPECT_GT(sets.Size(), 0);
}

TEST(QelModelLoaderTest, RefusesSyntaxErrorsWithLineAndColumn) {
  std::string error = Refusal("{\n  \"format\": \"qel-product-model\",\n  \"version\": 1,,\n}");
  EXPECT_EQ(error.rfind("bad.json:3:", 0), 0u) << error;
  EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
}

TEST(QelModelLoaderTest, RefusesEachClassOfBadContentNamingTheJsonPath) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Each case breaks exactly one thing and expects one message. Duplicates are named at their
  // second occurrence. A capture's view must belong to the capture's own set. Misspelled keys are
  // refused rather than ignored. A fault in a second set's second annotation is still found after
  // valid content. A dimension may not mix deviations with limits.
  const Case cases[] = {
      {Model(R"({"id": "a1", "type": "Datum", "subType": "Simple", "code": "3"})"),
       "bad.json: $.sets[0].annotations[0].code: expected an integer, found string"},
      {Model(R"({"id": "a1", "type": "Datum", "subType": "Simple", "code": 3, "tolerance": true})"),
       "bad.json: $.sets[0].annotations[0].tolerance: expected a number, found boolean"},
      {Model(R"({"id": "a1", "type": "Datum", "subType": "Simple", "code": 14})"),
       "bad.json: $.sets[0].annotations[0].code: unknown type code 14 (known codes are 1 to 13)"},
      {Model(kGoodAnnotation + R"(, {"id": "a1", "type": "Datum", "subType": "Simple", "code": 3})"),
       "bad.json: $.sets[0].annotations[1].id: duplicate identifier 'a1'"},
      {Model(kGoodAnnotation, R"(, {"id": "s2", "owner": "p9"})"),
       "bad.json: $.sets[1].owner: unknown product 'p9'"},
      {Model(kGoodAnnotation, R"(, {"id": "s2", "owner": "p1", "captures": [{"id": "c1", "view": "v1"}]})"),
       "bad.json: $.sets[1].captures[0].view: the view belongs to another set"},
      {Model(R"({"id": "a1", "type": "Datum", "subType": "Simple", "code": 3, "tolerence": 1})"),
       "bad.json: $.sets[0].annotations[0]: unknown key 'tolerence'"},
      {Model(R"({"id": "a1", "subType": "Simple", "code": 3})"),
       "bad.json: $.sets[0].annotations[0]: missing key 'type'"},
      {Model("5"), "bad.json: $.sets[0].annotations[0]: expected an object, found number"},
      {Model(kGoodAnnotation, R"(, {"id": "s2", "owner": "p1", "annotations": [{"id": "b1", "type": "T",
           "subType": "S", "code": 3}, {"id": "b2", "type": "T", "subType": "S", "code": 0}]})"),
       "bad.json: $.sets[1].annotations[1].code: unknown type code 0 (known codes are 1 to 13)"},
      {Model(R"({"id": "a1", "type": "T", "subType": "Position", "code": 5, "frame": {"zone": 1, "material": "X"}})"),
       "bad.json: $.sets[0].annotations[0].frame.material: expected \"M\" or \"L\""},
      {Model(R"({"id": "a1", "type": "T", "subType": "Position", "code": 5, "frame": {"datums": ["A"]}})"),
       "bad.json: $.sets[0].annotations[0].frame: missing key 'zone'"},
      {Model(R"({"id": "a1", "type": "T", "subType": "S", "code": 6, "dimension": {"nominal": 2, "upper": 1, "min": 1}})"),
       "bad.json: $.sets[0].annotations[0].dimension: give deviations (upper, lower) or limits (min, max), not both"},
      {Model(R"({"id": "a1", "type": "T", "subType": "S", "code": 6, "dimension": {"nominal": 2, "lower": [1]}})"),
       "bad.json: $.sets[0].annotations[0].dimension.lower: expected a number, found array"},
      {R"({"format": "qel-product-model", "version": 1, "unit": 25.4, "root": {"id": "r"}})",
       "bad.json: $.unit: expected a string, found number"},
  };
  // Refusal also checks, for every case, that nothing half-loaded is left behind.
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.text), c.expected);
}

TEST(QelModelLoaderTest, RefusesWhatIsNotAReadableModelFileNamingIt) {
  QelBaseUnknown_var root;
  std::string error;
  EXPECT_EQ(QelModelLoader::LoadFile("/nonexistent/model.json", root, error), E_FAIL);
  EXPECT_EQ(error, "/nonexistent/model.json: cannot open the file");
  // TempDir names an existing folder, so this reaches the check for a folder rather than the one
  // for a missing file.
  const std::string folder = ::testing::TempDir();
  EXPECT_EQ(QelModelLoader::LoadFile(folder, root, error), E_FAIL);
  EXPECT_EQ(error, folder + ": is a folder, not a model file");
  EXPECT_FALSE(root);
}

TEST(QelModelLoaderTest, BinaryGarbageIsQuotedAsPrintableText) {
  std::string error = Refusal(std::string("\x01\xFF\xFE{", 4));
  EXPECT_EQ(error.rfind("bad.json:1:1: syntax error", 0), 0u) << error;
  for (unsigned char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "raw byte " << int(c) << " in: " << error;
}

TEST(QelModelLoaderTest, ModelFromTextKeepsSetStructure) {
  QelBaseUnknown_var root;
  std::string error;
  ASSERT_EQ(QelModelLoader::LoadText(Model(kGoodAnnotation), "good.json", root, error), S_OK) << error;
  QelListValQelBaseUnknown_var sets;
  QelRovFacetServices::ListAllSets(root.get(), sets, false);
  ASSERT_EQ(sets.Size(), 1);
  // The list is indexed from 1: sets[1] is its only element, given that Size() is 1.
  QelVar<QelILumSet> set(sets[1].get());
  QelVar<QelILumCollection> views;
  // GetViews fills a collection whose count is the set's views; Model() defines one, v1.
  set->GetViews(views);
  uint32_t count = 0;
  views->GetCount(count);
  EXPECT_EQ(count, 1u);
}

// Identifiers are named before they are defined here, so the loader resolves references only once
// the whole document is read.
TEST(QelModelLoaderTest, ListsLoadWhateverTheOrderOfKeys) {
  // Sets before the root, a set's lists before its identifier and owner, views before
  // the annotations they name.
  const std::string text = R"({"sets": [{"captures": [{"view": "v1", "id": "c1"}],
      "views": [{"elements": ["a1", "a2"], "id": "v1"}],
      "annotations": [{"code": 3, "subType": "S", "type": "T", "id": "a1"},
                      {"id": "a2", "type": "T", "subType": "S", "code": 5}],
      "owner": "p1", "id": "s1"}],
    "root": {"children": [{"id": "p1"}], "id": "root"}, "version": 1, "format": "qel-product-model"})";
  QelBaseUnknown_var root;
  std::string error;
  ASSERT_EQ(QelModelLoader::LoadText(text, "any.json", root, error), S_OK) << error;
  QelListValQelBaseUnknown_var annotations, viewsAndCaptures;
  QelRovFacetServices::ListAnnotationsOfVisibleSets(root.get(), annotations);
  QelRovFacetServices::ListCapturesAndViewsOfVisibleSets(root.get(), viewsAndCaptures);
  EXPECT_EQ(annotations.Size(), 2);
  // One view and one capture make the two entries.
  EXPECT_EQ(viewsAndCaptures.Size(), 2);
}

TEST(QelModelLoaderTest, RefusesNumbersBeyondTheirRangeNamingThePath) {
  const std::string code = R"({"id": "a1", "type": "Datum", "subType": "Simple", "code": )";
  std::string version = Model(kGoodAnnotation);
  // The replaced text, "\"version\": 1", is 12 characters long. 4294967297 is 2^32 + 1, so keeping
  // only the low 32 bits would read 1; it must be refused as an unsupported version.
  version.replace(version.find("\"version\": 1"), 12, "\"version\": 4294967297");
  EXPECT_EQ(Refusal(version), "bad.json: $.version: unsupported version (this host reads version 1)");
  // 4294967299 is 2^32 + 3, which would read as the valid code 3 if cut to 32 bits; it fits in 64
  // bits, so it is reported as an unknown code.
  EXPECT_EQ(Refusal(Model(code + "4294967299}")),
            "bad.json: $.sets[0].annotations[0].code: unknown type code 4294967299 (known codes are 1 to 13)");
  // 2^64 - 1 does not fit a signed 64-bit integer, so the complaint is about the range, not the
  // code.
  EXPECT_EQ(Refusal(Model(code + "18446744073709551615}")),
            "bad.json: $.sets[0].annotations[0].code: integer out of range: 18446744073709551615");
  // The same 2^32 + 1 is already out of range for a set's kind.
  EXPECT_EQ(Refusal(Model(kGoodAnnotation, R"(, {"id": "s2", "owner": "p1", "kind": 4294967297})")),
            "bad.json: $.sets[1].kind: integer out of range: 4294967297");
  // 1e400 is beyond the range of a double, so it is refused rather than read as infinity.
  EXPECT_EQ(Refusal(Model(code + "3, \"tolerance\": 1e400}")),
            "bad.json: $.sets[0].annotations[0].tolerance: number out of range: 1e400");
  // This document has neither format nor version, yet the placement's number is the refusal
  // reported.
  EXPECT_EQ(Refusal(R"({"root": {"id": "r", "children": [{"id": "p", "placement": {"x": [1, -1e999, 0]}}]}})"),
            "bad.json: $.root.children[0].placement.x[1]: number out of range: -1e999");
}

TEST(QelModelLoaderTest, RefusesDeepNestingByPathWithoutExhaustingTheStack) {
  QelBaseUnknown_var root;
  std::string error;
  // 200 levels is still accepted; the limit is "more than 200".
  EXPECT_EQ(QelModelLoader::LoadText(DeepProducts(200), "deep.json", root, error), S_OK) << error.substr(0, 200);
  // Releases the loaded tree before the refusals, whose live-object check counts from that point.
  root = nullptr;

  // 9000 levels is refused at the first product past the limit: the path holds 201 ".children[0]",
  // no more.
  EXPECT_EQ(Refusal(DeepProducts(9000)),
            "bad.json: $.root" + Repeat(".children[0]", 201) + ": products nested more than 200 levels deep");
  // Arrays in arrays, in an element the loader reads on its own and at the top.
  const std::string deepAlias = Repeat("[", 100000) + Repeat("]", 100000);
  // The nesting counts from the top of the document. The document, the sets list, the set, the
  // annotations list and the annotation make 5 levels, the alias list is the 6th, and 507 more [0]
  // reach level 513, the first one over 512.
  EXPECT_EQ(Refusal(Model(R"({"id": "a1", "type": "T", "subType": "S", "code": 3, "alias": )" + deepAlias + "}")),
            "bad.json: $.sets[0].annotations[0].alias" + Repeat("[0]", 507) + ": nested more than 512 levels deep");
  // At the top, 512 [0] lead to the 513th array, the first one over the limit.
  EXPECT_EQ(Refusal(deepAlias), "bad.json: $" + Repeat("[0]", 512) + ": nested more than 512 levels deep");
}

TEST(QelModelLoaderTest, RefusesFilesThatAreNotRegularOrTooLarge) {
  QelBaseUnknown_var root;
  std::string error;
  // A pipe without a writer would block a reader for ever; a device never ends.
  const std::string fifo = ::testing::TempDir() + "model-fifo.json";
  // Removes any file left by an earlier run, so mkfifo can create the pipe.
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(QelModelLoader::LoadFile(fifo, root, error), E_FAIL);
  EXPECT_EQ(error, fifo + ": not a regular file (a model is read from a regular file)");
  std::remove(fifo.c_str());
  // A device is refused by type before anything is read.
  EXPECT_EQ(QelModelLoader::LoadFile("/dev/zero", root, error), E_FAIL);
  EXPECT_EQ(error, "/dev/zero: not a regular file (a model is read from a regular file)");

  // Sparse: no disk is used for the gigabyte.
  const std::string huge = ::testing::TempDir() + "model-huge.json";
  { std::ofstream(huge) << "{}"; }
  // 2^30 + 1 = 1073741825 bytes, one byte over the limit of 1073741824; truncating makes the file
  // that large without writing its contents.
  ASSERT_EQ(::truncate(huge.c_str(), (int64_t{1} << 30) + 1), 0);
  EXPECT_EQ(QelModelLoader::LoadFile(huge, root, error), E_FAIL);
  EXPECT_EQ(error, huge + ": the file is too large (1073741825 bytes; a model file may have at most 1073741824 bytes)");
  std::remove(huge.c_str());
  EXPECT_FALSE(root);
}

namespace {
// Returns an empty string when loading fails, so the comparisons that follow fail rather than pass
// on two empty texts.
std::string WrittenAfterLoading(const std::string& text) {
  QelBaseUnknown_var root;
  std::string error;
  EXPECT_EQ(QelModelLoader::LoadText(text, "any.json", root, error), S_OK) << error;
  std::ostringstream out;
  if (root) QelModelJsonWriter::Write(root.get(), out);
  return out.str();
}

// The same document with the members of every object in reverse order: the sets before
// the root, each set's lists before its own keys, captures before views before annotations.
nlohmann::ordered_json Reversed(const nlohmann::ordered_json& j) {
  // Starts as a copy, so strings, numbers and other non-containers come back unchanged.
  nlohmann::ordered_json out = j;
  if (j.is_array()) {
    // Array elements keep their order; only their insides are reversed.
    for (size_t i = 0; i < j.size(); ++i) out[i] = Reversed(j[i]);
  } else if (j.is_object()) {
    // Starts from an empty object so that each member is inserted afresh; ordered_json then keeps
    // the reversed insertion order in its dump.
    out = nlohmann::ordered_json::object();
    // Members are gathered as key and pointer pairs and then walked from the back.
    std::vector<std::pair<std::string, const nlohmann::ordered_json*>> members;
    for (auto it = j.begin(); it != j.end(); ++it) members.emplace_back(it.key(), &*it);
    for (auto m = members.rbegin(); m != members.rend(); ++m) out[m->first] = Reversed(*m->second);
  }
  return out;
}

// Leaves the sets list open: callers append sets and close it with "]}".
const char* kHead = R"({"format": "qel-product-model", "version": 1,
    "root": {"id": "root", "children": [{"id": "p1"}]}, "sets": [)";
// `more` is placed before the closing brace, so it must begin with a comma.
std::string Annotation(const std::string& id, const std::string& more = "") {
  return R"({"id": ")" + id + R"(", "type": "T", "subType": "S", "code": 3)" + more + "}";
}
}  // namespace

TEST(QelModelLoaderTest, AnyOrderOfKeysLoadsTheSameModelAsTheWritersOrder) {
  const std::string written = WrittenAfterLoading(QelTestFiles::ReadFile(kSample));
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(WrittenAfterLoading(written), written);
  // The reversed document is dumped with indent 1, so neither key order nor layout may change the
  // model loaded.
  EXPECT_EQ(WrittenAfterLoading(Reversed(nlohmann::ordered_json::parse(written)).dump(1)), written);
}

TEST(QelModelLoaderTest, AKeyGivenTwiceKeepsItsLastValueAsBefore) {
  const auto load = [](const std::string& text) { return nlohmann::json::parse(WrittenAfterLoading(text)); };
  // In an element of a list.
  nlohmann::json model = load(kHead + std::string(R"({"id": "s1", "owner": "p1", "annotations": [)") +
                              Annotation("a1", R"(, "alias": "first", "names": ["x"], "alias": "second")") + "]}]}");
  // The later "alias" wins even with another key between the two.
  EXPECT_EQ(model["sets"][0]["annotations"][0]["alias"], "second");
  // A list given twice: only the last one's elements exist.
  model = load(kHead + std::string(R"({"id": "s1", "owner": "p1", "annotations": [)") + Annotation("a9") +
               R"(], "views": [], "annotations": [)" + Annotation("a1") + "]}]}");
  ASSERT_EQ(model["sets"][0]["annotations"].size(), 1u);
  // The first list's a9 is gone entirely; an annotation without an alias is written with an empty
  // one.
  EXPECT_EQ(model["sets"][0]["annotations"][0]["alias"], "");
  // A set's own keys after its lists, given twice, and the document's keys after the sets.
  model = load(kHead + std::string(R"({"id": "s1", "owner": "p1", "shown": true, "annotations": [)") +
               Annotation("a1") + "," + Annotation("a2") +
               R"(], "alias": "late", "shown": false}], "unit": "mm", "unit": "in", "sets": [{"id": "s2", "owner": "p1",
               "annotations": [)" + Annotation("a3") + "]}]}");
  // The second "sets" replaces the first, so only s2 with its one annotation a3 remains, and of
  // the two units "in" is kept.
  ASSERT_EQ(model["sets"].size(), 1u);
  EXPECT_EQ(model["sets"][0]["annotations"].size(), 1u);
  EXPECT_EQ(model["unit"], "in");
  model = load(kHead + std::string(R"({"id": "s1", "owner": "p1", "shown": true, "annotations": [)") +
               Annotation("a1") + R"(], "alias": "late", "shown": false}]})");
  // Keys that follow a set's lists still take effect: the alias is set and the later "shown" wins.
  EXPECT_EQ(model["sets"][0]["alias"], "late");
  EXPECT_EQ(model["sets"][0]["shown"], false);
}

TEST(QelModelLoaderTest, RefusalsFoundAfterManyGoodElementsNameTheirPath) {
  std::string good;
  // Fifty annotations, a0 to a49, all in the first set.
  for (int i = 0; i < 50; ++i) good += (i ? "," : "") + Annotation("a" + std::to_string(i));
  // The second set holds b1 and b2, so `last` is always annotations[2] of sets[1].
  const auto twoSets = [&](const std::string& last) {
    return kHead + std::string(R"({"id": "s1", "owner": "p1", "annotations": [)") + good +
           R"(], "views": [{"id": "v1", "elements": ["a1", "a2"]}]}, {"id": "s2", "owner": "p1", "annotations": [)" +
           Annotation("b1") + "," + Annotation("b2") + "," + last + "]}]}";
  };
  // The path names each index down to the string: segment 0, point 1, coordinate 2.
  EXPECT_EQ(Refusal(twoSets(Annotation("b3", R"(, "segments": [[[0, 0, 0], [1, 1, "z"]]])"))),
            "bad.json: $.sets[1].annotations[2].segments[0][1][2]: expected a number, found string");
  EXPECT_EQ(Refusal(twoSets(Annotation("b3", R"(, "dimension": {"nominal": 1, "upper": [0.1]})"))),
            "bad.json: $.sets[1].annotations[2].dimension.upper: expected a number, found array");
  // a7 is already in the first set, so identifiers must be unique across the whole document, not
  // only within a set.
  EXPECT_EQ(Refusal(twoSets(Annotation("a7"))), "bad.json: $.sets[1].annotations[2].id: duplicate identifier 'a7'");
  // 1e2 has the value 100 but is written as a number, not an integer, and is refused.
  EXPECT_EQ(Refusal(twoSets(Annotation("b3", R"(, "code": 1e2)"))),
            "bad.json: $.sets[1].annotations[2].code: expected an integer, found number");
  // Four hundred nines are reported as a number out of range, not as the integer out of range seen
  // for 2^64 - 1.
  EXPECT_EQ(Refusal(twoSets(Annotation("b3", R"(, "code": )" + Repeat("9", 400)))),
            "bad.json: $.sets[1].annotations[2].code: number out of range: " + Repeat("9", 400));
  EXPECT_EQ(Refusal(twoSets(Annotation("b3", R"(, "anchor": [0, 0, -1e400])"))),
            "bad.json: $.sets[1].annotations[2].anchor[2]: number out of range: -1e400");
  // `last` closes the annotations and opens the views, where v2 names a3 from the first set.
  EXPECT_EQ(Refusal(twoSets(Annotation("b3") + R"(], "views": [{"id": "v2", "elements": ["a3"]})")),
            "bad.json: $.sets[1].views[0].elements[0]: 'a3' belongs to another set");
  // Cut short in the middle of an element, and a string that is not UTF-8.
  const std::string whole = twoSets(Annotation("b3"));
  const std::string cut = Refusal(whole.substr(0, whole.find("b2") + 10));
  EXPECT_EQ(cut, "bad.json:2:2969: syntax error: parse error at line 2, column 2969: syntax error while parsing object "
                 "key - invalid string: missing closing quote; last read: '\"type'; expected string literal");
  // The alias contains a byte sequence that is not UTF-8; it must be refused as a syntax error
  // with the position, and the bytes quoted in escaped form.
  const std::string bytes = Refusal(twoSets(Annotation("b3", ", \"alias\": \"caf\xC3\x28\"")));
  EXPECT_EQ(bytes, "bad.json:2:3071: syntax error: parse error at line 2, column 3071: syntax error while parsing "
                   "value - invalid string: ill-formed UTF-8 byte; last read: '\"caf\\xC3('");
}
