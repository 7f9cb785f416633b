// The JSON model writer: the sample (light and root sets, hidden objects, extraction and
// related views, a capture without camera, other elements) written and loaded back writes
// out the same; a written triangle list is read back exactly, and a bad one is refused.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "QelAnnotationLabel.h"
#include "QelModelBuilder.h"
#include "QelModelJsonWriter.h"
#include "QelModelLoader.h"

namespace {
// Writes with the writer's default layout and only records a failed write, so the caller still
// gets whatever text was produced and the round-trip comparison reports the difference.
std::string Written(QelBaseUnknown* root) {
  std::ostringstream out;
  EXPECT_TRUE(QelModelJsonWriter::Write(root, out));
  return out.str();
}

// Loads the text under the name "written.json" and writes it again. On a failed load it returns an
// empty string instead of touching a null root, so the comparison with the first text fails
// visibly.
std::string Reloaded(const std::string& text) {
  QelBaseUnknown_var root;
  std::string error;
  EXPECT_EQ(QelModelLoader::LoadText(text, "written.json", root, error), S_OK) << error;
  return root ? Written(root.get()) : std::string();
}
}  // namespace

// The comparison is between the first written text and the text after one more load-and-write
// cycle, so writer and loader must agree with each other; the sample file itself is never compared
// byte for byte.
TEST(QelModelJsonWriterTest, SampleWritesOutTheSameAfterLoadingBack) {
  QelBaseUnknown_var root;
  std::string error;
  ASSERT_EQ(QelModelLoader::LoadFile(std::string(QEL_SOURCE_DIR) + "/data/sample-product.json", root, error), S_OK);
  const std::string text = Written(root.get());
  EXPECT_EQ(Reloaded(text), text);
  // Each needle is a key and value spelled as the writer lays them out, with one space after the
  // colon. A change in spacing or in a key's name fails here even if the model is unchanged.
  for (const char* kept : {"\"rootSet\": \"arm\"", "\"extraction\": true", "\"references\"", "\"shown\": false",
                           "\"placement\"", "\"light\": true"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " was not written";
  }
  // Only a model's root can be written.
  EXPECT_FALSE(QelModelJsonWriter::Write(nullptr, std::cout));
}

// What the sample lacks: a shape as triangles, related views and a set's own second list.
TEST(QelModelJsonWriterTest, BuiltModelRoundTripsAndBadTrianglesAreRefused) {
  // The builder's first argument describes the root product; later calls hang sets, annotations
  // and views below builder.Root().
  QelModelBuilder builder({.alias = "R"});
  // Corner values such as 0.1 and 2.9 have no exact binary form, so the round trip matches only if
  // the writer prints enough digits to read back the very same floats.
  auto mesh = std::make_shared<QelMeshShape>(QelMeshShape::Box({0.1, 0.2, 0.3}, {1.7, 2.9, 3.3}));
  builder.SetShape(builder.Root(), mesh);
  QelBaseUnknown_var set = builder.AddSet(builder.Root(), {.alias = "S"});
  QelBaseUnknown_var a = builder.AddAnnotation(set, {.alias = "A", .typeName = "Datum", .subTypeName = "Datum A"});
  QelBaseUnknown_var v1 = builder.AddView(set, {.alias = "V1", .elements = {a.get()}});
  // V2 has no plane at all, and it refers to V1, which was created before it in the same set.
  QelBaseUnknown_var v2 = builder.AddView(set, {.alias = "V2", .plane = std::nullopt, .relatedViews = {v1.get()}});
  builder.AddCapture(set, {.alias = "C", .view = v2.get()});
  // The set's second list holds V1, a view that is also in the set's own view list.
  builder.SetOtherElements(set, {v1.get()});
  QelBaseUnknown_var root = builder.Finish();
  const std::string text = Written(root.get());
  EXPECT_EQ(Reloaded(text), text) << "float vertices survive the decimal text exactly";
  const nlohmann::json written = nlohmann::json::parse(text);
  // The alias given was "V1" but the reference is written as "v1": references carry the written
  // identifier, not the alias.
  EXPECT_EQ(written["sets"][0]["otherElements"], nlohmann::json::array({"v1"}));
  // views[1] is V2, the second view added to the set; its missing plane is written as JSON null,
  // not dropped.
  EXPECT_EQ(written["sets"][0]["views"][1]["related"], nlohmann::json::array({"v1"}));
  EXPECT_TRUE(written["sets"][0]["views"][1]["plane"].is_null());

  QelBaseUnknown_var refused;
  std::string error;
  // The single face names vertex 3 while only indices 0 to 2 exist; that is the only fault in this
  // document.
  const std::string bad = R"({"format": "qel-product-model", "version": 1, "root": {"id": "r", "shape":
      {"triangles": {"vertices": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1,3]]}}}})";
  EXPECT_EQ(QelModelLoader::LoadText(bad, "bad.json", refused, error), E_FAIL);
  // The path runs down to the offending number, [0][2], the third index of the first face.
  EXPECT_EQ(error, "bad.json: $.root.shape.triangles.faces[0][2]: expected the index of one of the 3 vertices");
}

// What an annotation says survives a file: the unit, a tolerance frame, a dimension's
// deviations or limits, a leader; and each reads as the drawing does.
TEST(QelModelJsonWriterTest, UnitFramesDimensionsAndLeadersRoundTripAndReadAsDrawn) {
  QelModelBuilder builder({.alias = "R"});
  builder.SetLengthUnit("in");
  QelBaseUnknown_var set = builder.AddSet(builder.Root(), {.alias = "S"});
  QelBaseUnknown_var position = builder.AddAnnotation(
      set, {.alias = "Position.1", .typeName = "Geometrical Tolerance", .subTypeName = "Position",
            .typeCode = QelTPSTypeCode::GeometricalTolerance, .leader = QelMathPoint{1, 2, 3},
            .frame = QelModelToleranceFrame{.zone = 0.75, .zoneShape = "diameter", .material = "M",
                                            .datums = {"A", "B-C"}}});
  QelBaseUnknown_var flatness = builder.AddAnnotation(
      set, {.alias = "Flatness.1", .typeName = "Geometrical Tolerance", .subTypeName = "Flatness",
            .typeCode = QelTPSTypeCode::GeometricalTolerance, .frame = QelModelToleranceFrame{.zone = 0.2}});
  QelBaseUnknown_var diameter = builder.AddAnnotation(
      set, {.alias = "diameter 35", .typeName = "Dimension", .subTypeName = "Diameter",
            .typeCode = QelTPSTypeCode::Dimension,
            .dimension = QelModelDimensionValue{.nominal = 35, .upper = 0.0, .lower = -0.2}});
  QelBaseUnknown_var angle = builder.AddAnnotation(
      set, {.alias = "angle 60", .typeName = "Dimension", .subTypeName = "Angle", .typeCode = QelTPSTypeCode::Dimension,
            .dimension = QelModelDimensionValue{.nominal = 60, .upper = 0.5, .lower = -0.5}});
  QelBaseUnknown_var limits = builder.AddAnnotation(
      set, {.alias = "width", .typeName = "Dimension", .subTypeName = "Linear Distance",
            .typeCode = QelTPSTypeCode::Dimension,
            .dimension = QelModelDimensionValue{.nominal = 25, .upper = 25.1, .lower = 24.9, .limits = true}});
  QelBaseUnknown_var datum = builder.AddAnnotation(
      set, {.alias = "Datum A", .navigationNames = {"A"}, .typeName = "Datum", .typeCode = QelTPSTypeCode::Datum});
  QelBaseUnknown_var root = builder.Finish();

  // The parts of the frame come out in order, separated by " | ": the characteristic's symbol, the
  // zone 0.75 behind its shape mark, the mark for material "M", then each datum as given, "B-C" as
  // a single piece.
  EXPECT_EQ(QelAnnotationLabel::Text(position.get()), "\u2316 | \u23000.75 \u24C2 | A | B-C");
  // With no material and no datums the label is only the symbol and the zone.
  EXPECT_EQ(QelAnnotationLabel::Text(flatness.get()), "\u23E5 | 0.2");
  // The upper deviation 0.0 is shown as "+0" rather than left out, and the lower one follows as
  // "-0.2".
  EXPECT_EQ(QelAnnotationLabel::Text(diameter.get()), "\u230035 +0 -0.2");
  // Deviations of 0.5 and -0.5 are equal in size, so they collapse into one symmetric deviation,
  // and the angle's unit mark follows both the nominal and the deviation.
  EXPECT_EQ(QelAnnotationLabel::Text(angle.get()), "60\u00B0 \u00B10.5\u00B0");
  // With limits set, the label is the upper limit over the lower one, and the nominal 25 is not
  // shown.
  EXPECT_EQ(QelAnnotationLabel::Text(limits.get()), "25.1 / 24.9");
  EXPECT_EQ(QelAnnotationLabel::Text(datum.get()), "") << "a datum says its letter, its name already";
  EXPECT_EQ(QelAnnotationLabel::LengthUnit(datum.get()), "in");
  EXPECT_EQ(QelAnnotationLabel::Text(root.get()), "") << "the root is no annotation";

  const std::string text = Written(root.get());
  EXPECT_EQ(Reloaded(text), text);
  const nlohmann::json written = nlohmann::json::parse(text);
  EXPECT_EQ(written["unit"], "in");
  const nlohmann::json& a = written["sets"][0]["annotations"];
  EXPECT_EQ(a[0]["frame"]["datums"], nlohmann::json::array({"A", "B-C"}));
  EXPECT_EQ(a[0]["leader"], nlohmann::json::array({1, 2, 3}));
  // a[4] is "width", the fifth annotation added. Its limits are written as max and min, never as
  // upper and lower, in keeping with the loader refusing a dimension that has both.
  EXPECT_EQ(a[4]["dimension"]["max"], 25.1);
  EXPECT_FALSE(a[4]["dimension"].contains("upper"));
}

// The writer's text must match what nlohmann's dump produces for the same document: indent 1 when
// indented, compact (-1) otherwise, and one trailing newline. ordered_json keeps the key order as
// read, so the writer's own order is what gets compared.
TEST(QelModelJsonWriterTest, WrittenPieceByPieceAsTheLibraryWouldDumpTheWholeDocument) {
  QelBaseUnknown_var root;
  std::string error;
  ASSERT_EQ(QelModelLoader::LoadFile(std::string(QEL_SOURCE_DIR) + "/data/sample-product.json", root, error), S_OK);
  // A set without annotations, views or captures, a unit and a list of what was not read.
  QelModelBuilder b;
  b.SetLengthUnit("in");
  // The list of what was not read must also be written in the library's layout.
  b.SetNotRead({{.kind = "surface", .count = 2, .entities = {"#12"}}});
  // A quote and a newline in the alias exercise the escaping of strings.
  QelBaseUnknown_var part = b.AddProduct(b.Root(), {.alias = "Part \"quoted\"\n"});
  b.AddSet(part, {.alias = "Empty"});
  QelBaseUnknown_var built = b.Finish();
  // Two models in two layouts each give four comparisons.
  for (QelBaseUnknown* model : {root.get(), built.get()}) {
    for (bool indented : {true, false}) {
      std::ostringstream out;
      ASSERT_TRUE(QelModelJsonWriter::Write(model, out, indented));
      const std::string text = out.str();
      EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(indented ? 1 : -1) + "\n", text);
    }
  }
}

