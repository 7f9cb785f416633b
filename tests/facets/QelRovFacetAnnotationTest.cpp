// The annotation type facet: type and sub-type rows, the kind rows and their table, the
// choice a refresh or a rebuild leaves, the default-annotation switch under the choice
// of all annotations, and a catalog without a kind's key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FacetModel.h"
#include "QelAssert.h"
#include "QelModelBuilder.h"
#include "QelMsgCatalog.h"
#include "QelRovFacetAnnotation.h"
#include "QelRovFacetPropertyGroup.h"

namespace {

// The 1-based positions of the five rows of the annotation type facet.
enum { kAll = 1, kType, kCustom, kDefaultAnnot, kTolAnnot };

class TypeFacet : public ::testing::Test {
 protected:
  // Nine annotations go into one set. Only code 13 is marked as geometry, and only the aliases
  // beginning with 'A' (A1 and A2) are default annotations.
  void SetUp() override {
    QelBaseUnknown_var set = builder.AddSet(builder.Root(), {.alias = "S"});
    auto add = [&](const char* alias, const char* type, const char* subType, int code,
                   QelAnnotationVisu visu = QelAnnotationVisu::None) {
      return builder.AddAnnotation(set, {.alias = alias, .typeName = type, .subTypeName = subType,
                                         .typeCode = static_cast<QelTPSTypeCode>(code), .geometry = code == 13,
                                         .visu = visu, .isDefault = alias[0] == 'A'});
    };
    a1 = add("A1", "Datum", "Simple", 3);
    add("A2", "Tol", "Flat", 5);
    add("B1", "Datum", "Simple", 3);
    add("B2", "Datum", "Target", 3);
    add("F1", "Note", "Flag", 4);
    // Code 11 maps to no kind, and it is the one code whose refresh raises a report. Code 4 also
    // maps to no kind, but silently.
    add("X1", "Tol", "Odd", 11);
    add("T1", "Note", "Text", 9, QelAnnotationVisu::Text);
    add("D1", "Dim", "Distance", 6, QelAnnotationVisu::Dimension);
    b3 = add("B3", "Geo", "Face", 13);
    model = std::make_unique<FacetModel>(builder.Finish());
    facet = Make<QelRovFacetAnnotation>(model->group.get());
    model->group->SetFacets(model->other.get(), model->other.get(), facet.get(), model->filter.get());
    // The first Refresh runs under a capture. Its total report count and its bool-kind count are
    // kept for the kind-rows test.
    QelAssertionCapture capture;
    facet->Refresh();
    refreshReports = capture.Count();
    oddCodeReports = capture.Count(kQelAssertKindBool);
  }
  QelRovFacetProperty* At(int position) { return PropertyOf(facet.get(), position); }
  QelRovFacetPropertyGroup* GroupAt(int position) { return QelSysDynamicCast<QelRovFacetPropertyGroup>(At(position)); }
  // The kind argument is the 1-based position of a kind group under the custom choice. For
  // example, 1 is Datums and 7 is Annotated Geometries.
  std::vector<std::string> KindRows(int kind) {
    return ChildLabels(GroupAt(kCustom)->GetPropertyList()[kind].get());
  }
  std::vector<QelCheckState> Choices() {
    return {At(kAll)->GetCheckState(), At(kType)->GetCheckState(), At(kCustom)->GetCheckState()};
  }

  QelModelBuilder builder;
  QelBaseUnknown_var a1, b3;
  std::unique_ptr<FacetModel> model;
  QelVar<QelRovFacetAnnotation> facet;
  int refreshReports = 0;
  int oddCodeReports = 0;
};

// The type rows come in the order of first appearance: A1 gives Datum, A2 gives Tol, F1 gives Note
// and B3 gives Geo. D1 adds no Dim row, and T1 adds no Text sub-row, because both carry a text or
// dimension visualisation. A1 and B1 share Datum/Simple, so that sub-row counts two items.
TEST_F(TypeFacet, TypeRowsShareOneRowPerTypeAndSubTypeInOrderOfFirstAppearance) {
  EXPECT_EQ(ChildLabels(GroupAt(kType)), (std::vector<std::string>{"Datum", "Tol", "Note", "Geo"}));
  auto* datum = GroupAt(kType)->GetPropertyList()[1].get();
  EXPECT_EQ(ChildLabels(datum), (std::vector<std::string>{"Simple", "Target"}));
  auto* simple = QelSysDynamicCast<QelRovFacetProperty>(QelSysDynamicCast<QelRovFacetPropertyGroup>(datum)->GetPropertyList()[1].get());
  EXPECT_EQ(simple->CountItems(), 2);
  // Code 4 and the odd code appear by type; text and dimension objects nowhere.
  EXPECT_EQ(ChildLabels(GroupAt(kType)->GetPropertyList()[2].get()), (std::vector<std::string>{"Flat", "Odd"}));
  EXPECT_EQ(ChildLabels(GroupAt(kType)->GetPropertyList()[3].get()), (std::vector<std::string>{"Flag"}));
}

TEST_F(TypeFacet, KindRowsFollowTheCodeTableAndReportOnlyUnknownCodes) {
  // Datums holds A1, B1 and B2, all of code 3. Kind 3 stays empty although D1's code 6 maps there.
  // Kind 6 stays empty because T1 is excluded and F1's code 4 maps to kind 0.
  EXPECT_EQ(KindRows(1), (std::vector<std::string>{"A1", "B1", "B2"}));
  EXPECT_EQ(KindRows(2), (std::vector<std::string>{"A2"}));
  EXPECT_TRUE(KindRows(3).empty());  // the dimension object is left out
  EXPECT_TRUE(KindRows(6).empty());  // the flag note (code 4) silently, the text object too
  EXPECT_EQ(KindRows(7), (std::vector<std::string>{"B3"}));
  EXPECT_EQ(refreshReports, 1);  // code 11 only
  EXPECT_EQ(oddCodeReports, 1);
  // Each row pairs a code with the expected kind, and 0 means no kind. For example, 13 gives 7
  // (Annotated Geometries), while 2, 4, 10 to 12, 14 and negatives give 0.
  const int table[][2] = {{3, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}, {13, 7},
                          {4, 0}, {10, 0}, {11, 0}, {12, 0}, {2, 0}, {14, 0}, {-3, 0}};
  for (const auto& [code, kind] : table) EXPECT_EQ(QelTPSKindOf(code), kind) << code;
  EXPECT_EQ(ChildLabels(GroupAt(kCustom)),
            (std::vector<std::string>{"Datums", "Geometric Tolerances", "Dimensions", "Roughness", "Welds", "Notes",
                                      "Annotated Geometries"}));
}

TEST_F(TypeFacet, RefreshChoosesByKindAndRebuildKeepsTheUsersChoice) {
  // The odd type code is reported again on every Rebuild and Refresh, so the capture keeps those
  // reports out of the results.
  QelAssertionCapture capture;  // the odd type code, once per pass
  EXPECT_EQ(Choices(), (std::vector<QelCheckState>{Unchecked, Unchecked, Checked}));
  // The type rows all start unchecked, so choosing Type hides every annotation, A1 included.
  EXPECT_EQ(At(kType)->SetCheck(true), S_OK);  // type rows start unchecked: everything is hidden
  EXPECT_FALSE(Shown(a1));
  // Rebuild keeps the user's Type choice and the four type rows. A plain Refresh chooses by kind
  // again and falls back to Custom.
  facet->Rebuild();
  EXPECT_EQ(Choices(), (std::vector<QelCheckState>{Unchecked, Checked, Unchecked}));
  EXPECT_EQ(GroupAt(kType)->GetPropertyList().Size(), 4);
  facet->Refresh();
  EXPECT_EQ(Choices(), (std::vector<QelCheckState>{Unchecked, Unchecked, Checked}));
}

TEST_F(TypeFacet, RefreshRenewsAnnotationRowsInPlaceInTheListedOrderWithStatesReadAgain) {
  auto* datums = QelSysDynamicCast<QelRovFacetPropertyGroup>(GroupAt(kCustom)->GetPropertyList()[1].get());
  auto rowAt = [&](int position) { return QelSysDynamicCast<QelRovFacetProperty>(datums->GetPropertyList()[position].get()); };
  // The first three Datums rows are kept by pointer, so the test can show that Refresh reuses
  // these objects instead of making new ones.
  QelRovFacetProperty* rows[] = {rowAt(1), rowAt(2), rowAt(3)};
  // Rows left in a state a new row would not have, and the previous order reversed, so
  // the rows must be found by annotation rather than by position.
  rows[0]->SetVisibleFlag(false);
  rows[0]->SetFlags(QelRovFacetProperty::FlagsRadio);
  rows[2]->SetCheckState(PartiallyChecked);
  auto& list = datums->GetPropertyList();
  QelListValQelBaseUnknown_var reversed;
  // The order is reversed by copying backwards over the 1-based positions, so Refresh has to put
  // the rows back in the listed order A1, B1, B2.
  for (int position = list.Size(); position >= 1; --position) reversed.Append(list[position]);
  list = reversed;
  // Hiding A1 makes its re-read state Unchecked. B2 is still shown, so its forced PartiallyChecked
  // state must read back as Checked.
  QelModelBuilder::SetShown(a1, false);
  QelAssertionCapture capture;
  facet->Refresh();
  EXPECT_EQ(capture.Count(), 1);  // the odd type code, as on the first pass
  ASSERT_EQ(datums->GetPropertyList().Size(), 3);
  for (int position = 1; position <= 3; ++position) EXPECT_EQ(rowAt(position), rows[position - 1]) << position;
  EXPECT_EQ(KindRows(1), (std::vector<std::string>{"A1", "B1", "B2"}));
  EXPECT_TRUE(rows[0]->GetVisibleFlag());
  EXPECT_EQ(rows[0]->GetFlags(), QelRovFacetProperty::FlagsCheckBox);
  EXPECT_EQ(rows[0]->GetCheckState(), Unchecked);
  EXPECT_EQ(rows[2]->GetCheckState(), Checked);
  QelUnicodeString icon;
  EXPECT_EQ(rows[1]->GetIconName(icon), S_OK);
  // The icon name of a renewed row must begin with the "normal\" prefix.
  EXPECT_EQ(icon.Utf8().rfind("normal\\", 0), 0u);
}

TEST_F(TypeFacet, UntickingDefaultOnlyUnderAllShowsEveryAnnotationAgain) {
  // Under All, switching DefaultAnnot on leaves only the default annotations shown. A1 is shown
  // and B3 is hidden.
  EXPECT_EQ(At(kAll)->SetCheck(true), S_OK);
  EXPECT_EQ(At(kDefaultAnnot)->SetCheck(true), S_OK);
  EXPECT_TRUE(model->filter->DefaultAnnot);
  EXPECT_TRUE(Shown(a1));
  EXPECT_FALSE(Shown(b3));
  model->TakeChanges();
  // Switching it off shows every annotation again, including B3, and All stays chosen. Three
  // changes were made (All, on, off), so the view facet was refreshed three times.
  EXPECT_EQ(At(kDefaultAnnot)->SetCheck(false), S_OK);
  EXPECT_FALSE(model->filter->DefaultAnnot);
  EXPECT_TRUE(Shown(b3));
  const auto changes = model->TakeChanges();
  EXPECT_NE(std::find(changes.begin(), changes.end(), "+B3"), changes.end());
  EXPECT_EQ(At(kAll)->GetCheckState(), Checked);
  EXPECT_EQ(model->other->refreshes, 3);  // the view facet, once per change
}

TEST_F(TypeFacet, TolerenceSwitchKeepsTheRangeAndReappliesTheKindChoice) {
  const double low = 0.1;
  // The range is open on the right: a left bound of less than 0.1 and no right value. The
  // tolerance switch must keep it exactly as it was.
  model->filter->SetToleranceValues(QelPropertyOperatorLess, &low, QelPropertyOperatorLessOrEqual, nullptr);
  EXPECT_EQ(At(kTolAnnot)->SetCheck(true), S_OK);
  EXPECT_TRUE(model->filter->TolAnnot);
  QelPropertyOperator leftOp, rightOp;
  double *left = nullptr, *right = nullptr;
  model->filter->GetToleranceValues(leftOp, left, rightOp, right);
  ASSERT_TRUE(left);
  EXPECT_EQ(*left, low);
  EXPECT_EQ(leftOp, QelPropertyOperatorLess);
  EXPECT_EQ(right, nullptr);
  // A1 has no tolerance value, so it falls outside the kept range and the kind choice that is
  // applied again hides it.
  EXPECT_FALSE(Shown(a1));  // no tolerance value: outside every range
}

// Annotations that fall in no kind leave the seven kind groups empty: no fault to report.
TEST(TypeFacetKinds, AnnotationsOfNoKindLeaveTheKindGroupsEmptyWithoutReport) {
  QelModelBuilder builder;
  QelBaseUnknown_var set = builder.AddSet(builder.Root(), {.alias = "S"});
  // FlagNote has no kind, so this one annotation fills a Note type row but no kind group. It
  // raises no report.
  builder.AddAnnotation(set, {.alias = "Flag", .typeName = "Note", .typeCode = QelTPSTypeCode::FlagNote});
  FacetModel model(builder.Finish());
  auto facet = Make<QelRovFacetAnnotation>(model.group.get());
  model.group->SetFacets(model.other.get(), model.other.get(), facet.get(), model.filter.get());
  QelAssertionCapture capture;
  facet->Refresh();
  EXPECT_EQ(capture.Count(), 0);
  auto* custom = QelSysDynamicCast<QelRovFacetPropertyGroup>(PropertyOf(facet.get(), kCustom));
  EXPECT_EQ(custom->CountItems(), 0);
  EXPECT_EQ(ChildLabels(PropertyOf(facet.get(), kType)), (std::vector<std::string>{"Note"}));
}

// The catalogs are read once per process, so the missing key is tried in a fresh one.
TEST(TypeFacetCatalog, MissingKindKeyGivesAnEmptyLabelAndOneReport) {
  // The threadsafe style runs the death test in a freshly started process, so that child reads its
  // catalogs anew instead of reusing the ones this process already loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child copies the real catalog without the lines naming SubNode.Notes and points
  // QEL_RESOURCES_DIR at the copy, in a folder named with the process id. Building the facet alone
  // makes the kind labels. The exit code carries the result: exactly one report naming the missing
  // key, an empty sixth label (Notes), and an intact fifth label (Welds).
  EXPECT_EXIT(
      {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / ("qel-catalogs-" + std::to_string(::getpid()));
        fs::create_directories(folder / "catalogs");
        std::ifstream in(QelMsgCatalog::CatalogFolder() + "/QelTPSLightBase.qelcat");
        std::ofstream out(folder / "catalogs" / "QelTPSLightBase.qelcat");
        for (std::string line; std::getline(in, line);)
          if (line.find("SubNode.Notes") == std::string::npos) out << line << '\n';
        out.close();
        ::setenv("QEL_RESOURCES_DIR", folder.c_str(), 1);
        QelAssertionCapture capture;
        FacetModel model{QelBaseUnknown_var()};
        auto facet = Make<QelRovFacetAnnotation>(model.group.get());
        auto* custom = QelSysDynamicCast<QelRovFacetPropertyGroup>(PropertyOf(facet.get(), kCustom));
        const bool ok = capture.Count() == 1 && capture.Reports()[0].detail == "QelTPS.SubNode.Notes" &&
                        LabelOf(custom->GetPropertyList()[6].get()).empty() &&
                        LabelOf(custom->GetPropertyList()[5].get()) == "Welds";
        fs::remove_all(folder);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
