// What the importer reads of a file's presentation from its text: where each saved view's
// camera stands (its projection point is in the camera's own placement) and whether it
// clips, which annotations each view lists however its callouts are linked, each
// annotation's drawn lines placed by its annotation plane, and the unit of each dimension.
#include <gtest/gtest.h>

#include "QelStepDraughting.h"
#include "QelStepStatementIndex.h"

namespace {
// One view 'V1' of a camera placed at (100, 0, 0) looking along -x, its projection point
// 10 along its own axis; it shows a tolerance (linked directly), a dimension (through its
// shape aspect) and a datum (through a shape aspect of its own on the datum's face).
const char* kFile =
    "DATA;\n"
    "#1=CARTESIAN_POINT('',(100.,0.,0.));\n"
    "#2=DIRECTION('',(-1.,0.,0.));\n"
    "#3=DIRECTION('',(0.,1.,0.));\n"
    "#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);\n"
    "#5=CARTESIAN_POINT('',(0.,0.,10.));\n"
    "#6=VIEW_VOLUME(.PARALLEL.,#5,50.,5.,.F.,0.,.T.,.F.,#7);\n"
    "#8=CAMERA_MODEL_D3('V1',#4,#6);\n"
    "#9=(CHARACTERIZED_OBJECT(*,*) DRAUGHTING_MODEL() REPRESENTATION('V1',(#8,#40,#41,#42),#99));\n"
    "#10=FLATNESS_TOLERANCE('Flatness.1','',#11,#20);\n"
    "#20=SHAPE_ASPECT('','',#98,.T.);\n"
    "#21=SHAPE_ASPECT('','',#98,.T.);\n"
    "#22=DIMENSIONAL_SIZE(#21,'diameter');\n"
    "#23=DIMENSIONAL_SIZE(#24,'diameter');\n"
    "#25=(DATUM_FEATURE('Datum Feature.1','',#98,.T.) SHAPE_ASPECT('Datum Feature.1','',#98,.T.));\n"
    "#26=DATUM('','',#98,.F.,'A');\n"
    "#27=SHAPE_ASPECT_RELATIONSHIP('','',#25,#26);\n"
    "#28=SHAPE_ASPECT('','DATUM',#98,.T.);\n"
    "#29=GEOMETRIC_ITEM_SPECIFIC_USAGE('','',#25,#97,#96);\n"
    "#30=GEOMETRIC_ITEM_SPECIFIC_USAGE('','DATUM',#28,#97,(#96));\n"
    "#40=DRAUGHTING_CALLOUT('Flatness.1',(#50));\n"
    "#41=ANNOTATION_PLANE('Linear Size.1',(#60),#61,(#43));\n"
    "#43=DRAUGHTING_CALLOUT('Linear Size.1',(#51));\n"
    "#42=DRAUGHTING_CALLOUT('Datum.1',(#52));\n"
    "#44=DRAUGHTING_MODEL_ITEM_ASSOCIATION('','',#10,#9,#40);\n"
    "#45=DRAUGHTING_MODEL_ITEM_ASSOCIATION('','',#21,#9,#43);\n"
    "#46=DRAUGHTING_MODEL_ITEM_ASSOCIATION_WITH_PLACEHOLDER('','',#28,#9,#52,#53);\n"
    "#51=TESSELLATED_ANNOTATION_OCCURRENCE('',(#60),#54);\n"
    "#54=TESSELLATED_CURVE_SET('',#55,((1,2,3)));\n"
    "#55=COORDINATES_LIST('',3,((0.,0.,0.),(1.,0.,0.),(1.,2.,0.)));\n"
    "#61=PLANE('',#62);\n"
    "#62=AXIS2_PLACEMENT_3D('',#63,#64,#65);\n"
    "#63=CARTESIAN_POINT('',(5.,5.,5.));\n"
    "#64=DIRECTION('',(0.,0.,1.));\n"
    "#65=DIRECTION('',(0.,1.,0.));\n"
    "#70=(CONVERSION_BASED_UNIT('INCH',#71) LENGTH_UNIT() NAMED_UNIT(#72));\n"
    "#73=DIMENSIONAL_CHARACTERISTIC_REPRESENTATION(#23,#74);\n"
    "#74=SHAPE_DIMENSION_REPRESENTATION('',(#75),#99);\n"
    "#75=(LENGTH_MEASURE_WITH_UNIT() MEASURE_REPRESENTATION_ITEM() MEASURE_WITH_UNIT(LENGTH_MEASURE(0.5),#70) "
    "REPRESENTATION_ITEM('nominal value'));\n"
    "ENDSEC;\n";

void ExpectNear(const QelMathPoint& a, const QelMathPoint& b) { EXPECT_LT((a - b).Norm(), 1e-9) << a.x << " " << a.y << " " << a.z; }
}  // namespace

TEST(QelStepDraughtingTest, CameraStandsAtItsPlacementAndClipsOnlyWhereAsked) {
  const QelStepDraughting file = QelStepDraughting::Scan(kFile);
  const QelStepDraughting::Camera* camera = file.FindCamera("V1");
  ASSERT_TRUE(camera);
  // The projection point (0, 0, 10) of the placement: 10 along its axis -x from (100, 0, 0).
  ExpectNear(camera->eye, {90, 0, 0});
  EXPECT_FALSE(camera->frontClipping);
  EXPECT_TRUE(camera->backClipping);
  EXPECT_EQ(file.FindCamera("V2"), nullptr);
}

TEST(QelStepDraughtingTest, ViewListsItsCalloutsAnnotationsHoweverTheyAreLinked) {
  const QelStepDraughting file = QelStepDraughting::Scan(kFile);
  EXPECT_EQ(file.DimensionNames(), (std::vector<std::string>{"diameter", "diameter"}));
  EXPECT_EQ(file.DimensionScale(0), 1.0) << "no value of its own";
  EXPECT_EQ(file.DimensionScale(1), 25.4) << "its value is in inches";
  EXPECT_EQ(file.DimensionNominal(1), 0.5) << "as the file writes it";
  EXPECT_FALSE(file.DimensionNominal(0));
  // The dimension is the first of its name; the datum's callout names only a shape aspect
  // on the datum feature's face.
  EXPECT_EQ(file.FindCamera("V1")->shows, (std::vector<std::string>{"T:Flatness.1", "D:0", "A:A"}));
  // The dimension's lines are given in its annotation plane, placed at (5, 5, 5) with its
  // x along the model's y.
  const std::vector<QelModelSegment>& lines = file.Drawing("D:0");
  ASSERT_EQ(lines.size(), 2u);
  ExpectNear(lines[0].from, {5, 5, 5});
  ExpectNear(lines[0].to, {5, 6, 5});
  ExpectNear(lines[1].to, {3, 6, 5});
  EXPECT_TRUE(file.Drawing("T:Flatness.1").empty()) << "its occurrence is missing from the file";
}

// The file's first "diameter" gives no value, its second 0.5. A translated dimension that
// matched the second by value must not leave the next one, which has no value to match by,
// without a file dimension (and so without its drawing, its views and its unit).
TEST(QelStepDraughtingTest, ATranslatedDimensionIsMatchedByValueThenByPlaceThenToTheFirstLeft) {
  const QelStepDraughting file = QelStepDraughting::Scan(kFile);
  std::set<size_t> taken;
  EXPECT_EQ(file.MatchDimension("diameter", 0.5, 0, taken), 1u) << "by its value, not its place";
  taken.insert(1);
  EXPECT_EQ(file.MatchDimension("diameter", 0.3, 1, taken), 0u) << "its place is taken: the first left";
  EXPECT_EQ(file.MatchDimension("diameter", 0.3, 0, taken), 0u) << "by its place";
  EXPECT_FALSE(file.MatchDimension("radius", 0.5, 0, taken));
  taken.insert(0);
  EXPECT_FALSE(file.MatchDimension("diameter", 0.3, 0, taken)) << "none left";
}

TEST(QelStepDraughtingTest, DamagedPresentationEntitiesAreLeftOutWithoutHarm) {
  std::string text = kFile;
  for (const char* cut : {"#55=COORDINATES_LIST('',3,((0.,0.,0.),(1.,0.,0.),(1.,2.,0.)));",
                          "#54=TESSELLATED_CURVE_SET('',#55,((1,2,3)));", "#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);"}) {
    const size_t at = text.find(cut);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(cut).size(), std::string(cut).substr(0, std::string(cut).size() / 2));
  }
  text += "#200=TESSELLATED_CURVE_SET('',#201,((1,7,99,-3)));\n#201=COORDINATES_LIST('',1,((1.,2.)));\n";
  const QelStepDraughting file = QelStepDraughting::Scan(text);
  EXPECT_TRUE(file.Drawing("D:0").empty());
  EXPECT_EQ(QelStepDraughting::Scan("").DimensionScale(0), 1.0);
  EXPECT_EQ(QelStepDraughting::Scan("DATA;#1=CAMERA_MODEL_D3('X',#1,#1);#2=('").FindCamera("Y"), nullptr);
}

// The index every reader of the text shares: the first definition of a number counts, a
// string's ';' and '#' are text, each referrer is listed once in file order, and numbering
// far sparser than a file's (a table would be huge) is looked up all the same.
TEST(QelStepStatementIndexTest, StatementsAndReferrersByNumberDenseOrSparse) {
  for (const std::string last : {"#4", "#1000000"}) {
    const std::string text = "HEADER;#7=X(#1);ENDSEC;DATA;\n#1=A(#3,#2,#3);\n#2=B('x;#9',#1);\n#3=C(#2);\n"
                             "#2=D(#3);\n" + last + "=E(#1);\nENDSEC;";
    const QelStepStatementIndex index(text);
    EXPECT_EQ(index.At(2), "B('x;#9',#1)") << last;
    EXPECT_EQ(index.At(std::stol(last.substr(1))), "E(#1)");
    EXPECT_EQ(index.At(7), "");
    EXPECT_EQ(index.At(-1), "");
    EXPECT_EQ(index.At(5000000), "");
    EXPECT_EQ(index.Order(), (std::vector<long>{1, 2, 3, std::stol(last.substr(1))}));
    auto referrers = [&](long id) {
      const auto span = index.Referrers(id);
      return std::vector<long>(span.begin(), span.end());
    };
    EXPECT_EQ(referrers(3), (std::vector<long>{1, 2}));
    EXPECT_EQ(referrers(2), (std::vector<long>{1, 3}));
    EXPECT_EQ(referrers(1), (std::vector<long>{2, std::stol(last.substr(1))}));
    EXPECT_TRUE(referrers(9).empty());
    EXPECT_TRUE(referrers(4).empty());
  }
}
