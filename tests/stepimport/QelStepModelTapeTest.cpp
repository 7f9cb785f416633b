// The model handed back from the translation's child: replayed, it is the model that was
// recorded, every field of it; cut, flipped or forged, it is refused with what is wrong,
// leaves no object behind and is never read beyond its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "QelModelJsonWriter.h"
#include "QelStepModelTape.h"

namespace {
std::string Written(const QelBaseUnknown_var& root) {
  std::ostringstream out;
  EXPECT_TRUE(QelModelJsonWriter::Write(root.get(), out));
  return out.str();
}

std::shared_ptr<const QelMeshShape> Mesh(const std::vector<std::array<uint32_t, 3>>& triangles) {
  auto mesh = std::make_shared<QelMeshShape>(QelMeshShape::Box({0, 0, 0}, {1, 2, 3}));
  if (!triangles.empty()) mesh->triangles = triangles;
  return mesh;
}

// A model using every field the tape carries; `tape` records it.
void Record(QelStepModelTape& tape) {
  tape.SetSourceName("part.stp");
  tape.SetLengthUnit("mm");
  const auto mesh = Mesh({});
  QelBaseUnknown_var a = tape.AddProduct(
      tape.Root(), {.alias = "A", .shown = false,
                    .placement = QelMathTransformation::Rotation({0, 0, 1}, 0.5) * QelMathTransformation::Translation({1, 2, 3})});
  QelBaseUnknown_var b = tape.AddProduct(a, {.alias = "B", .lightLoadMode = true});
  EXPECT_TRUE(tape.SetShape(a, mesh));
  EXPECT_TRUE(tape.SetShape(b, mesh));
  QelBaseUnknown_var own = tape.AddSet(tape.Root(), {.alias = "Root Annotations", .light = true,
                                                      .rootScope = QelRootSetScope::Direct});
  QelBaseUnknown_var set = tape.AddSet(a, {.alias = "A Annotations", .kind = 2, .rootScope = QelRootSetScope::ARM});
  QelBaseUnknown_var position = tape.AddAnnotation(
      set, {.alias = "Position.1", .navigationNames = {"P1", "first"}, .typeName = "Geometrical Tolerance",
            .subTypeName = "Position", .typeCode = QelTPSTypeCode::GeometricalTolerance, .tolerance = 0.75,
            .anchor = {1.5, -2.25, 1e-7},
            .segments = {{{0, 0, 0}, {1, 1, 1}}, {{1, 1, 1}, {2, 0.1, -3}}},
            .leader = QelMathPoint{4, 5, 6},
            .frame = QelModelToleranceFrame{0.75, "diameter", "M", {"A", "B-C"}}});
  QelBaseUnknown_var size = tape.AddAnnotation(
      set, {.alias = "diameter 35", .typeName = "Dimension", .subTypeName = "Diameter",
            .typeCode = QelTPSTypeCode::Dimension, .visu = QelAnnotationVisu::Dimension, .isDefault = true,
            .dimension = QelModelDimensionValue{35.0, 0.0, -0.2, false}});
  tape.AddAnnotation(own, {.alias = "Datum A", .navigationNames = {"A"}, .typeName = "Datum", .geometry = true,
                           .shown = false, .dimension = QelModelDimensionValue{35.2, 35.2, 34.8, true}});
  QelBaseUnknown_var front = tape.AddView(
      set, {.alias = "Front", .plane = QelMathPlane({0, 0, 5}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}),
            .elements = {size.get(), position.get()}});
  QelBaseUnknown_var side = tape.AddView(set, {.alias = "Side", .plane = std::nullopt, .elements = {position.get()},
                                               .relatedViews = {front.get()}, .shown = false});
  tape.AddCapture(set, {.alias = "Front Capture", .view = front.get(),
                        .camera = QelModelCameraDesc{{0, 0, 100}, {0, 0, 0}, {0, 1, 0}}});
  tape.AddCapture(set, {.alias = "Loose", .shown = false});
  tape.SetNotRead({{"datums", 2, {"#12", "#14"}}, {"tessellated shapes", 1, {}}});
}

struct Recorded {
  std::string bytes;
  std::string written;  // the model file of the model the tape built
};

Recorded RecordedModel() {
  QelStepModelTape tape({.alias = "Root", .icon = "I_Root"});
  Record(tape);
  Recorded out;
  out.bytes = tape.Bytes();
  out.written = Written(tape.Finish());
  return out;
}

// A refusal that made nothing; its reason.
std::string Refused(std::string_view bytes) {
  const int64_t before = QelBaseUnknown::LiveObjectCount();
  QelBaseUnknown_var root;
  std::string error;
  EXPECT_EQ(QelStepModelTape::Replay(bytes, root, error), E_FAIL);
  EXPECT_FALSE(root);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), before) << "objects of a refused model left behind";
  return error;
}

void Put32(std::string& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, sizeof value); }
}  // namespace

TEST(QelStepModelTapeTest, ReplayedModelIsTheRecordedOneAndSharesItsMeshes) {
  const Recorded recorded = RecordedModel();
  QelBaseUnknown_var root;
  std::string error;
  ASSERT_EQ(QelStepModelTape::Replay(recorded.bytes, root, error), S_OK) << error;
  EXPECT_EQ(Written(root), recorded.written);
  EXPECT_EQ(QelModelBuilder::NotRead(root.get()).size(), 2u);
  EXPECT_EQ(QelModelBuilder::NotRead(root.get())[0].entities, (std::vector<std::string>{"#12", "#14"}));

  // A mesh placed twice travels once.
  QelStepModelTape once({.alias = "Root"});
  QelStepModelTape twice({.alias = "Root"});
  const auto mesh = Mesh({});
  once.SetShape(once.AddProduct(once.Root(), {.alias = "A"}), mesh);
  twice.SetShape(twice.AddProduct(twice.Root(), {.alias = "A"}), mesh);
  twice.SetShape(twice.AddProduct(twice.Root(), {.alias = "B"}), mesh);
  EXPECT_LT(twice.Bytes().size() - once.Bytes().size(), 200u);
}

TEST(QelStepModelTapeTest, CutOrFlippedBytesAreRefusedWithoutReadingBeyondThem) {
  const Recorded recorded = RecordedModel();
  const std::string& bytes = recorded.bytes;
  // A child that died mid-write: every cut is refused, none read past its end (each prefix
  // is a copy of its own, so a sanitizer sees an overrun).
  for (size_t size = 0; size < bytes.size(); ++size) {
    const std::string cut = bytes.substr(0, size);
    Refused(cut);
  }
  // Garbage: a flipped byte may still make a model, but never a crash or a half-made one.
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (unsigned char mask : {0x01, 0x80, 0xff}) {
      std::string flipped = bytes;
      flipped[at] = static_cast<char>(flipped[at] ^ mask);
      const int64_t before = QelBaseUnknown::LiveObjectCount();
      QelBaseUnknown_var root;
      std::string error;
      if (QelStepModelTape::Replay(flipped, root, error) != S_OK) {
        EXPECT_FALSE(root);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), before) << "flip at " << at;
      }
    }
  }
  EXPECT_NE(Refused(bytes + "E").find("after its end"), std::string::npos);
  EXPECT_NE(Refused("").find("not a model"), std::string::npos);
  EXPECT_NE(Refused(bytes.substr(0, 8) + "E").find("no root"), std::string::npos);
}

TEST(QelStepModelTapeTest, ForgedCountsLinksAndNumbersAreRefusedByName) {
  // A length far beyond the bytes is refused before anything is allocated for it.
  QelStepModelTape named({.alias = "Root"});
  named.AddSet(named.Root(), {.alias = "Annotations"});
  std::string bytes = named.Bytes();
  const size_t alias = bytes.find("Annotations");
  Put32(bytes, alias - 4, 0xffffffffu);
  EXPECT_NE(Refused(bytes).find("cut short in a set"), std::string::npos);

  // A triangle corner beyond its mesh's vertices, and numbers that are not numbers.
  QelStepModelTape corners({.alias = "Root"});
  corners.SetShape(corners.AddProduct(corners.Root(), {.alias = "A"}), Mesh({{0, 1, 8}}));
  EXPECT_NE(Refused(corners.Bytes()).find("triangle"), std::string::npos);
  QelStepModelTape nan({.alias = "Root"});
  QelBaseUnknown_var set = nan.AddSet(nan.Root(), {.alias = "S"});
  nan.AddAnnotation(set, {.alias = "N", .anchor = {std::numeric_limits<double>::quiet_NaN(), 0, 0}});
  EXPECT_NE(Refused(nan.Bytes()).find("not finite"), std::string::npos);
  QelStepModelTape infinite({.alias = "Root"});
  set = infinite.AddSet(infinite.Root(), {.alias = "S"});
  infinite.AddAnnotation(set, {.alias = "I", .segments = {{{0, 0, 0}, {HUGE_VAL, 0, 0}}}});
  EXPECT_NE(Refused(infinite.Bytes()).find("not finite"), std::string::npos);

  // A view's element forged to an annotation of another set, to a set, or to nothing.
  QelStepModelTape views({.alias = "Root"});
  QelBaseUnknown_var first = views.AddSet(views.Root(), {.alias = "S1"});
  QelBaseUnknown_var second = views.AddSet(views.AddProduct(views.Root(), {.alias = "P"}), {.alias = "S2"});
  QelBaseUnknown_var mine = views.AddAnnotation(first, {.alias = "mine"});
  views.AddAnnotation(second, {.alias = "theirs"});  // object number 5
  views.AddView(first, {.alias = "VIEWMARK", .icon = "I", .plane = std::nullopt, .elements = {mine.get()}});
  bytes = views.Bytes();
  QelBaseUnknown_var root;
  std::string error;
  ASSERT_EQ(QelStepModelTape::Replay(bytes, root, error), S_OK) << error;
  root = nullptr;
  // After the alias: the icon (length 1, "I"), no plane, one element.
  const size_t element = bytes.find("VIEWMARK") + 8 + 4 + 1 + 1 + 4;
  for (const auto& [forged, reason] : std::vector<std::pair<uint32_t, std::string>>{
           {5, "another set"}, {1, "no annotation"}, {99, "no annotation"}}) {
    std::string copy = bytes;
    Put32(copy, element, forged);
    EXPECT_NE(Refused(copy).find(reason), std::string::npos) << forged;
  }
}
