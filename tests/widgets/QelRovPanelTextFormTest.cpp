// The panel as a person sees it: the text form of a small panel before and after a
// person's clicks, compared with one golden file per case, and the JSON form of the same
// walk. QEL_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <nlohmann/json.hpp>

#include <filesystem>

#include "QelRovFacetPropertyGroup.h"
#include "QelTestFiles.h"
#include "QelVidCtlCheckButton.h"
#include "QelVidCtlExpander.h"
#include "QelVidWidgetPrinter.h"
#include "WidgetTestDoubles.h"

namespace {
// Compares the text with tests/widgets/golden/<name>.txt in the source tree; with
// QEL_UPDATE_GOLDEN exactly "1" it overwrites that file and returns without comparing, so such a
// run always passes.
void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(QEL_SOURCE_DIR) + "/tests/widgets/golden/" + name + ".txt";
  if (QelGetEnv("QEL_UPDATE_GOLDEN") == "1") {
    QelTestFiles::WriteFile(path, actual);
    return;
  }
  // Stops here when the file is missing, before it would be read, and says how to write it.
  ASSERT_TRUE(std::filesystem::exists(path)) << "no golden file " << path << " (run with QEL_UPDATE_GOLDEN=1 to write it)";
  EXPECT_EQ(actual, QelTestFiles::ReadFile(path)) << "golden file " << path;
}

// Builds two facets: "Annotation sets" with two radio rows and three plain rows, and "Annotation
// types" with an expanded "Kinds" group of two rows and a "Tolerance" range row.
class QelRovPanelTextForm : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    all = Add("All sets", QelRovFacetProperty::FlagsRadio);
    Add("No set", QelRovFacetProperty::FlagsRadio);
    setA = Add("Set A");
    // Set B is row 3 and hidden; the JSON test expects it invisible and taking no room.
    Add("Set B")->SetVisibleFlag(false);
    setC = Add("Set C");
    all->SetCheckState(Checked);
    setA->SetCheckState(Checked);
    facet->Name("Annotation sets");

    types = Make<RecordingFacet>(group.get());
    types->Name("Annotation types");
    auto kinds = Make<QelRovFacetPropertyGroup>(QelUnicodeString("Kinds"), QelUnicodeString(), types.get(), false);
    for (const char* name : {"Datums", "Welds"}) {
      auto kind = Make<TestProperty>(name, kinds.get());
      kinds->AddProperty(kind.get());
    }
    kinds->SetExpandedFlag(true);
    types->Add(kinds.get());
    auto tolerance = Make<TestProperty>("Tolerance", types.get());
    tolerance->SetFlags(QelRovFacetProperty::FlagsCheckBoxRange);
    tolerance->SetRangeMode(3);
    types->Add(tolerance.get());
    // The filter's tolerance range: 0.05 <= value < 0.2.
    const double low = 0.05, high = 0.2;
    filter->SetToleranceValues(QelPropertyOperatorGreaterOrEqual, &low, QelPropertyOperatorLess, &high);
    group->SetFacets(facet.get(), types.get(), nullptr, filter.get());
    // Cleared after set-up, so the click test's zero count covers only what that test does itself.
    capture.Clear();

    panel = Make<RebuildingPanel>(std::vector<QelBaseUnknown*>{facet.get(), types.get()});
    // Rebuilt once here so every test starts from a built panel.
    panel->Rebuild();
  }
  // Rows count from 0 in set-up order: in facet 0, row 2 is "Set A" and row 4 is "Set C".
  QelVidCtlCheckButton* Box(int facetIndex, int row) {
    return Row(panel->FacetWidget(facetIndex), row)->RetrieveSypNamedObject<QelVidCtlCheckButton>("CheckBox");
  }

  QelVar<TestProperty> all, setA, setC;
  QelVar<RecordingFacet> types;
  QelVar<RebuildingPanel> panel;
};
}  // namespace

TEST_F(QelRovPanelTextForm, PanelAsBuilt) { ExpectGolden("panel_built", QelVidPrintText(panel.get())); }

TEST_F(QelRovPanelTextForm, ClickOnARowChangesTheRowTheFacetAndTheDisplayTogether) {
  ASSERT_TRUE(Box(0, 4)->Click());  // "Set C"
  EXPECT_EQ(setC->display, Checked);
  // The one click applies the facet exactly once.
  EXPECT_EQ(facet->applied.size(), 1u);
  // Collapse the types section and hover over "Set A".
  panel->FacetWidget(1)->RetrieveSypNamedObject<QelVidCtlExpander>("ExpanderFacet")->Collapse();
  Row(panel->FacetWidget(0), 2)->RetrieveSypNamedObject(QelString("PropertyRow"))->MouseEnter();
  ExpectGolden("panel_after_click", QelVidPrintText(panel.get()));
  // Neither the click, the collapse nor the hover may reach the capture.
  EXPECT_EQ(capture.Count(), 0);
}

TEST_F(QelRovPanelTextForm, JsonFormCarriesEveryWidgetWithItsState) {
  const nlohmann::json tree = nlohmann::json::parse(QelVidPrintJson(panel.get()));
  EXPECT_EQ(tree["name"], "Panel");
  const nlohmann::json& grid = tree["children"][0];
  EXPECT_EQ(grid["kind"], "Grid");
  const nlohmann::json& facet0 = grid["children"][0];
  EXPECT_EQ(facet0["class"], "QelRovRefinementFacet");
  const nlohmann::json& expander = facet0["children"][0];
  EXPECT_EQ(expander["kind"], "Expander");
  EXPECT_EQ(expander["attributes"]["text"], "Annotation sets");
  EXPECT_EQ(expander["expanded"], true);
  // The rows are the children of the expander's first child.
  const nlohmann::json& rows = expander["children"][0]["children"];
  EXPECT_EQ(rows[3]["name"], "Annotation sets_Property3");
  EXPECT_EQ(rows[3]["visible"], false);
  EXPECT_EQ(rows[3]["takesRoom"], false);
  EXPECT_EQ(rows[4]["row"], 4);
  const nlohmann::json& line = rows[0]["children"][0];
  // Row 0 is "All sets": a white background at alpha 150, and its radio, the line's second child,
  // is ticked.
  EXPECT_EQ(line["attributes"]["background"], nlohmann::json({255, 255, 255, 150}));
  EXPECT_EQ(line["children"][1]["attributes"]["checked"], 1);  // the radio of "All sets"
}
