// Damaged and partial STEP files, made at test time from the shared NIST models by one edit
// each: every one that would crash, stall or lose part of the model is refused with a
// message naming the file and, where known, the entity; what the translator does not read
// at all opens with the list of what was not read. The test process itself must survive.
#include <random>
#include <regex>

#include "QelModelBuilder.h"
#include "QelModelLoader.h"
#include "QelStepDataScan.h"
#include "QelStepImportSupport.h"

using namespace QelStepTest;

namespace {
// The text with the statement of entity #id changed by `edit` (given the statement from
// its '#' to its ';').
template <class Edit>
std::string EditEntity(std::string text, int id, Edit edit) {
  const std::string name = "\n#" + std::to_string(id) + "=";
  const size_t begin = text.find(name);
  EXPECT_NE(begin, std::string::npos) << name;
  const size_t end = text.find(";\n", begin + 1);
  std::string statement = text.substr(begin + 1, end - begin);
  edit(statement);
  return text.replace(begin + 1, end - begin, statement);
}

std::string InsertBeforeDataEnd(std::string text, const std::string& lines) {
  const size_t at = text.rfind("ENDSEC;");
  return text.insert(at, lines);
}

const QelModelNotRead* Find(const std::vector<QelModelNotRead>& list, const std::string& kind) {
  for (const QelModelNotRead& item : list)
    if (item.kind == kind) return &item;
  return nullptr;
}
}  // namespace

TEST(QelStepDamageTest, DamageTheTranslatorDiesOnIsRefusedBeforeItNamingTheEntity) {
  QEL_REQUIRE_NIST_MODELS();
  const std::string ctc = ReadFile(kCtc01);
  // A point that lost its closing parenthesis, and one whose number holds a letter.
  std::string error = Refusal(Write("open-point.stp", EditEntity(ctc, 3571, [](std::string& s) { s.erase(s.size() - 2, 1); })));
  EXPECT_NE(error.find("#3571: the statement ends inside a list"), std::string::npos) << error;
  error = Refusal(Write("letter.stp", EditEntity(ctc, 3571, [](std::string& s) { s.replace(s.find("-50."), 4, "-5O."); })));
  EXPECT_NE(error.find("#3571: a malformed number '-5O.'"), std::string::npos) << error;
  // 100,000 parentheses deep, and a list of 200,000 numbers on one line.
  error = Refusal(Write("deep.stp", EditEntity(ctc, 3571, [](std::string& s) {
    s.insert(s.find("(-149"), std::string(100000, '(') + "1" + std::string(100000, ')') + ",");
  })));
  EXPECT_NE(error.find("#3571: parameters nested more than 32 levels deep"), std::string::npos) << error;
  error = Refusal(Write("long.stp", EditEntity(ctc, 3571, [](std::string& s) {
    std::string list = "(0.";
    for (int i = 1; i < 200000; ++i) list += ",1.5";
    s.replace(s.find("(-149"), s.find(")") - s.find("(-149"), list);
  })));
  EXPECT_NE(error.find("#3571: a statement of more than 100000 values"), std::string::npos) << error;
  EXPECT_NE(error.find(": line "), std::string::npos) << "the line is named too: " << error;
  // Cut at 90 % with its end put back: what stood before the cut refers to what was cut.
  const size_t cut = ctc.rfind(";\n", ctc.find("DATA;") + (ctc.size() - ctc.find("DATA;")) * 9 / 10) + 2;
  error = Refusal(Write("cut90.stp", ctc.substr(0, cut) + "ENDSEC;\nEND-ISO-10303-21;\n"));
  EXPECT_TRUE(std::regex_search(error, std::regex(": line [0-9]+, #[0-9]+: refers to #[0-9]+, which the file does not define$")))
      << error;
}

TEST(QelStepDamageTest, DamageOnlyTheTranslatorSeesIsRefusedWithoutACrash) {
  QEL_REQUIRE_NIST_MODELS();
  const std::string ctc = ReadFile(kCtc01);
  // A B-spline control point that refers to a direction: well formed, wrongly typed.
  Refusal(Write("bspline.stp", EditEntity(ctc, 648, [](std::string& s) { s.replace(s.find("#3675"), 5, "#4221"); })));
  // A vertex or a face of a type nobody knows: the solid would lose part of itself.
  std::string error = Refusal(Write("vertex.stp", EditEntity(ctc, 2470, [](std::string& s) { s.replace(s.find("VERTEX_POINT"), 12, "VERTEX_POINX"); })));
  EXPECT_NE(error.find("the model would be incomplete: #"), std::string::npos) << error;
  error = Refusal(Write("face.stp", EditEntity(ctc, 764, [](std::string& s) { s.replace(s.find("ADVANCED_FACE"), 8, "ADVANCEX"); })));
  EXPECT_NE(error.find("the model would be incomplete: #"), std::string::npos) << error;
}

TEST(QelStepDamageTest, RandomByteFlipsOpenOrAreRefusedButNeverCrash) {
  QEL_REQUIRE_NIST_MODELS();
  const std::string ctc = ReadFile(kCtc01);
  const size_t data = ctc.find("DATA;");
  std::mt19937 random(22);
  for (int round = 0; round < 6; ++round) {
    std::string text = ctc;
    for (int flip = 0; flip < 3; ++flip) {
      const size_t at = data + 5 + random() % (text.size() - data - 40);
      text[at] = static_cast<char>(text[at] ^ (1 << (random() % 7)));
    }
    const std::string path = Write("flip" + std::to_string(round) + ".stp", text);
    QelBaseUnknown_var root;
    std::string error;
    std::vector<std::string> notes;
    const HRESULT result = QelStepImporter::ImportFile(path, root, error, notes);
    if (result == S_OK) {
      EXPECT_TRUE(root);
    } else {
      EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    }
  }
}

TEST(QelStepDamageTest, WhatTheTranslatorDoesNotReadIsListedWithItsEntities) {
  QEL_REQUIRE_NIST_MODELS();
  const std::string ctc = ReadFile(kCtc01);
  EXPECT_TRUE(QelModelBuilder::NotRead(Import(kCtc01).get()).empty()) << "the pristine file is read whole";
  // A tessellated face and a datum no tolerance cites: the translator reads neither.
  const std::string path = Write("unsupported.stp",
      InsertBeforeDataEnd(ctc, "#900001=COMPLEX_TRIANGULATED_FACE('',#900002,3,((0.,0.,1.)),$,(1,2,3),((1,2,3)),());\n"
                               "#900002=COORDINATES_LIST('',3,((0.,0.,0.),(1.,0.,0.),(0.,1.,0.)));\n"
                               "#900003=DATUM('','',#37,.F.,'Z');\n"));
  std::vector<std::string> notes;
  QelBaseUnknown_var root = Import(path, &notes);
  ASSERT_TRUE(root);
  const std::vector<QelModelNotRead> missing = QelModelBuilder::NotRead(root.get());
  const QelModelNotRead* faces = Find(missing, "tessellated shapes (COMPLEX_TRIANGULATED_FACE)");
  ASSERT_TRUE(faces);
  EXPECT_EQ(faces->count, 1u);
  EXPECT_EQ(faces->entities, std::vector<std::string>{"#900001"});
  const QelModelNotRead* datums = Find(missing, "datums");
  ASSERT_TRUE(datums);
  EXPECT_EQ(datums->entities, std::vector<std::string>{"#900003"});
  bool said = false;
  for (const std::string& note : notes) said = said || note == path + ": not read: 1 datums";
  EXPECT_TRUE(said);
  // The list travels with the model through its JSON form.
  nlohmann::json model = Dump(root.get());
  ASSERT_TRUE(model.contains("notRead"));
  QelBaseUnknown_var loaded;
  std::string error;
  ASSERT_EQ(QelModelLoader::LoadText(model.dump(), "m.json", loaded, error), S_OK) << error;
  const std::vector<QelModelNotRead> back = QelModelBuilder::NotRead(loaded.get());
  ASSERT_EQ(back.size(), missing.size());
  EXPECT_EQ(back[0].kind, missing[0].kind);
  EXPECT_EQ(back[0].entities, missing[0].entities);
  // A count below the entities it lists is refused where it stands.
  model["notRead"][0]["count"] = 0;
  EXPECT_EQ(QelModelLoader::LoadText(model.dump(), "m.json", loaded, error), E_FAIL);
  EXPECT_EQ(error, "m.json: $.notRead[0].count: expected at least 1 and at least the number of entities");
}

TEST(QelStepDamageTest, PristineFilesListWhatTheTranslatorSkips) {
  QEL_REQUIRE_NIST_MODELS();
  // FTC-06 writes one profile tolerance in a complex form the translator does not know.
  // STC-06's saved views are of a form the translator does not read; the importer reads
  // them from the file's cameras, so nothing of them is missing.
  std::vector<QelModelNotRead> missing = QelModelBuilder::NotRead(Import(kFtc06).get());
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].kind, "geometric tolerances");
  EXPECT_EQ(missing[0].entities, std::vector<std::string>{"#348"});
  EXPECT_TRUE(QelModelBuilder::NotRead(Import(kStc06).get()).empty());
}

TEST(QelStepDamageTest, ScanRefusesStrayBytesAndKeepsWhatRealFilesHold) {
  QelStepDataScan scan;
  std::string error;
  EXPECT_TRUE(QelStepDataScan::Scan("ISO-10303-21;\nDATA;\n/* note ; ( */\n#1=A('x;''(',.T.,\"0F\",$,*,-1.5E-3,#2);\n"
                                    "#2=(GEOMETRIC_TOLERANCE('Pos',$) POSITION_TOLERANCE());\nENDSEC;\n",
                                    scan, error))
      << error;
  ASSERT_EQ(scan.Entities().size(), 1u);
  EXPECT_EQ(scan.Entities()[0].id, 2u);
  EXPECT_EQ(scan.Entities()[0].kind, QelStepDataScan::Kind::Tolerance);
  EXPECT_EQ(scan.Entities()[0].name, "Pos");
  const std::pair<const char*, const char*> refused[] = {
      {"#1=A('x);\n", "line 1, #1: a string is not closed"},
      {"#1=A(1);\n#2=A(\x01\x80);", "line 2, #2: a byte that no STEP file holds outside a string (byte 0x80)"},
      {"#1=A(1.E);", "line 1, #1: a malformed number '1.E'"},
      {"#1=A(#);", "line 1, #1: '#' without an entity number"},
      {"#1=A(.T);", "line 1, #1: a malformed enumeration '.T'"},
      {"#1=A(1));", "line 1, #1: a ')' closes no list"},
      {"#1=A(1) /* open", "line 1, #1: a comment is not closed"},
      {"#1=A(1", "line 1, #1: the file ends inside a list"},
      {"#1=A(#1);\n#2=B(\n#3);", "line 2, #2: refers to #3, which the file does not define"},
  };
  for (const auto& [text, message] : refused) {
    EXPECT_FALSE(QelStepDataScan::Scan(text, scan, error)) << text;
    EXPECT_EQ(error, message);
  }
}
