// Style sheets: a template's parts, bindings and routes, and every refusal reported with
// the file, the style and the place, leaving the control without parts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ProbeControl.h"
#include "QelVidCtlButton.h"
#include "QelVidLayGrid.h"
#include "QelVidStyleSheet.h"

namespace {
// The Spacer's cell array puts it in row 3, at index 1, which is what GetWidgetsInRow(3) finds. A
// bad value at that index is reported at ".../cell/1".
const char* kGoodSheet = R"({
  // comments are allowed
  "styles": {
    "Main": {"template": {
      "kind": "Frame", "name": "Body", "attributes": {"layout": "row"},
      "bind": {"background": "Shade"}, "on": {"MouseEnter": "OnEnter"},
      "children": [
        {"kind": "Label", "name": "Caption", "bind": {"text": "Title"}},
        {"kind": "Button", "name": "Press", "bind": {"enabled": "Flag"}, "on": {"Clicked": "OnPress"}},
        {"kind": "Grid", "name": "Rows", "children": [{"kind": "Spacer", "cell": [0, 3, 1, 1, 1, 1, 1, 1]}]}
      ]}}
  }
})";

// Replaces only the first occurrence of `from`. If `from` is absent, find returns npos and
// std::string::replace throws std::out_of_range, so each `from` must appear in the sheet.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}
}  // namespace

TEST(QelVidStyleSheet, TemplateGivesPartsBindingsAndRoutesBeforeTheHook) {
  StyleFolder folder;
  folder.Write("probe.sypstyle", kGoodSheet);
  const int64_t before = QelBaseUnknown::LiveObjectCount();
  {
    auto probe = QelMakeVar<ProbeControl>();
    ASSERT_EQ(probe->SetCustomStyle(QelString("probe.sypstyle"), QelString("Main"), QelString("")), S_OK);
    EXPECT_TRUE(probe->templateApplied);
    // pressPartAtHook holding this same pointer shows that the parts already existed when the
    // control's hook ran.
    auto* press = probe->RetrieveSypNamedObject<QelVidCtlButton>("Press");
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(probe->pressPartAtHook, press);
    QelVidWidget* body = probe->RetrieveSypNamedObject(QelString("Body"));
    // Body's background is bound to Shade, so the expected colour is whatever ProbeControl's Shade
    // gives.
    EXPECT_EQ(std::get<QelVidColor>(body->GetAttribute("background")), QelVidColor(1, 2, 3, 4));
    EXPECT_EQ(probe->RetrieveSypNamedObject(QelString("Caption"))->TextAttribute("text"), QelUnicodeString("Probe"));
    auto* rows = probe->RetrieveSypNamedObject<QelVidLayGrid>("Rows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetWidgetsInRow(3).size(), 1u);

    // While the button is disabled, Click returns false and records no press.
    EXPECT_EQ(press->IsEnabled(), 0);  // bound to Flag, 0
    EXPECT_FALSE(press->Click());
    probe->flag = 1;
    // Setting flag is followed by this dispatch, which makes the "enabled" binding read the new
    // value before the button is clicked.
    probe->DispatchModifyProperty("Flag");
    EXPECT_EQ(press->IsEnabled(), 1);
    EXPECT_TRUE(press->Click());
    ASSERT_EQ(probe->presses.size(), 1u);
    // The handler receives the part that raised the event, so the press is recorded under the
    // button's own pointer.
    EXPECT_EQ(probe->presses[0], static_cast<QelBaseUnknown*>(press));
    body->MouseEnter();
    EXPECT_EQ(probe->enters, 1);
    EXPECT_TRUE(QelVidStyleSheet::TakeDiagnostics().empty());
  }
  EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), before);  // parts do not keep their control
}

TEST(QelVidStyleSheet, RefusalsNameFileStyleAndPlaceAndLeaveTheControlWithoutParts) {
  StyleFolder folder;
  struct Case {
    std::string sheet;
    std::string style;
    std::string expected;  // in the report, besides the file
  };
  const std::vector<Case> cases = {
      {"", "Main", "cannot be read (style \"Main\" asked for)"},
      {"{\n  \"styles\": {\n    \"Main\": {,}\n", "Main", "malformed at line 3, column"},
      {kGoodSheet, "Other", "style \"Other\": no such style"},
      {Replace(kGoodSheet, "\"OnPress\"", "\"OnPush\""), "Main",
       "style \"Main\": at /styles/Main/template/children/1/on/Clicked: the class ProbeControl has no handler "
       "\"OnPush\""},
      {Replace(kGoodSheet, "\"Title\"", "\"Heading\""), "Main",
       "at /styles/Main/template/children/0/bind/text: the class ProbeControl has no property \"Heading\""},
      {Replace(kGoodSheet, "\"Clicked\"", "\"Pressed\""), "Main",
       "at /styles/Main/template/children/1/on/Pressed: a Button raises no event \"Pressed\""},
      {Replace(kGoodSheet, "\"Label\"", "\"Lable\""), "Main",
       "at /styles/Main/template/children/0/kind: unknown kind \"Lable\""},
      {Replace(kGoodSheet, "\"Caption\"", "\"Press\""), "Main", "the part name \"Press\" is used twice"},
      {Replace(kGoodSheet, "[0, 3, 1, 1, 1, 1, 1, 1]", "[0, -3]"), "Main",
       "at /styles/Main/template/children/2/children/0/cell/1: not an integer of 0 or more"},
      {"[1, 2]", "Main", "the sheet must be an object with an object \"styles\""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].expected);
    // Each case gets its own file name, so no earlier case's file can answer for it.
    const std::string file = "case" + std::to_string(i) + ".sypstyle";
    if (!cases[i].sheet.empty()) folder.Write(file, cases[i].sheet);
    auto probe = QelMakeVar<ProbeControl>();
    EXPECT_EQ(probe->SetCustomStyle(QelString(file), QelString(cases[i].style), QelString("")), E_FAIL);
    EXPECT_FALSE(probe->templateApplied);
    // A refused sheet must leave neither children nor named parts behind, not even a partly built
    // template.
    EXPECT_EQ(probe->GetChildCount(), 0);
    EXPECT_EQ(probe->RetrieveSypNamedObject(QelString("Press")), nullptr);
    // TakeDiagnostics empties the store, so each case sees its own single report and none from the
    // case before.
    const std::vector<std::string> reports = QelVidStyleSheet::TakeDiagnostics();
    ASSERT_EQ(reports.size(), 1u);
    // The report names the sheet by its full path, under the folder's "styles" subfolder.
    EXPECT_NE(reports[0].find(folder.Path() + "/styles/" + file), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(cases[i].expected), std::string::npos) << reports[0];
  }
  auto probe = QelMakeVar<ProbeControl>();
  // A name that climbs out of the folder is refused. A good sheet is refused too when the third
  // argument is not empty, and each of these two calls leaves one report.
  EXPECT_EQ(probe->SetCustomStyle(QelString("../x.sypstyle"), QelString("Main"), QelString("")), E_FAIL);
  folder.Write("good.sypstyle", kGoodSheet);
  EXPECT_EQ(probe->SetCustomStyle(QelString("good.sypstyle"), QelString("Main"), QelString("v")), E_FAIL);
  EXPECT_EQ(QelVidStyleSheet::TakeDiagnostics().size(), 2u);
}

// Sheets are kept per resource folder: once the folder setting changes, the same file
// name is the new folder's sheet, and going back finds the first again. Two routes of one
// template naming the same handler each reach it, and other routes stay their own.
TEST(QelVidStyleSheet, TheSameFileNameInAnotherFolderIsThatFoldersSheet) {
  // Adds a second Button, "Again", routed to the same OnPress, just before the Grid, so the Grid's
  // index in the children array moves up by one.
  const std::string twoButtons =
      Replace(kGoodSheet, R"({"kind": "Grid")",
              R"({"kind": "Button", "name": "Again", "on": {"Clicked": "OnPress"}}, {"kind": "Grid")");
  StyleFolder first;
  first.Write("probe.sypstyle", kGoodSheet);
  StyleFolder second;  // the setting names this folder now
  second.Write("probe.sypstyle", twoButtons);
  // Styles a fresh control from whichever folder the setting names at the time of the call.
  auto styled = [] {
    auto probe = QelMakeVar<ProbeControl>();
    EXPECT_EQ(probe->SetCustomStyle(QelString("probe.sypstyle"), QelString("Main"), QelString("")), S_OK);
    return probe;
  };
  EXPECT_NE(styled()->RetrieveSypNamedObject(QelString("Again")), nullptr);
  ::setenv("QEL_RESOURCES_DIR", first.Path().c_str(), 1);
  // With the setting on the first folder, the same file name gives the sheet without "Again".
  EXPECT_EQ(styled()->RetrieveSypNamedObject(QelString("Again")), nullptr);
  ::setenv("QEL_RESOURCES_DIR", second.Path().c_str(), 1);

  auto probe = styled();
  auto* again = probe->RetrieveSypNamedObject<QelVidCtlButton>("Again");
  auto* press = probe->RetrieveSypNamedObject<QelVidCtlButton>("Press");
  ASSERT_NE(again, nullptr);
  ASSERT_NE(press, nullptr);
  probe->flag = 1;
  probe->DispatchModifyProperty("Flag");
  EXPECT_TRUE(again->Click());
  EXPECT_TRUE(press->Click());
  // The presses come in click order, so both routes reached the one handler.
  EXPECT_EQ(probe->presses, (std::vector<QelBaseUnknown*>{again, press}));
  probe->RetrieveSypNamedObject(QelString("Body"))->MouseEnter();
  // The MouseEnter route stays its own: the enter is counted once and the presses stay at two.
  EXPECT_EQ(probe->enters, 1);
  EXPECT_EQ(probe->presses.size(), 2u);
  EXPECT_TRUE(QelVidStyleSheet::TakeDiagnostics().empty());
}

// A styled control's handlers are made on the first event of their name and kept for the
// next; parts that outlive their control make none and call nothing.
TEST(QelVidStyleSheet, RoutedHandlersLiveForTheirEventOnlyAndNeverReachAGoneControl) {
  StyleFolder folder;
  folder.Write("probe.sypstyle", kGoodSheet);
  auto probe = QelMakeVar<ProbeControl>();
  ASSERT_EQ(probe->SetCustomStyle(QelString("probe.sypstyle"), QelString("Main"), QelString("")), S_OK);
  probe->flag = 1;
  probe->DispatchModifyProperty("Flag");
  // Retain gives the test its own references, so these parts can outlive the control.
  auto press = QelVar<QelVidWidget>::Retain(probe->RetrieveSypNamedObject(QelString("Press")));
  auto body = QelVar<QelVidWidget>::Retain(probe->RetrieveSypNamedObject(QelString("Body")));
  auto* button = dynamic_cast<QelVidCtlButton*>(press.get());
  ASSERT_NE(button, nullptr);

  // A second control of the style shares the first one's router: it costs its parts only.
  const int64_t styled = QelBaseUnknown::LiveObjectCount();
  auto twin = QelMakeVar<ProbeControl>();
  ASSERT_EQ(twin->SetCustomStyle(QelString("probe.sypstyle"), QelString("Main"), QelString("")), S_OK);
  // The increase minus the twin itself is the cost of its parts. For example, a count going from
  // 10 to 15 gives 4 parts, and no new router is counted.
  const int64_t parts = QelBaseUnknown::LiveObjectCount() - styled - 1;
  twin = nullptr;

  EXPECT_TRUE(button->Click());
  EXPECT_TRUE(button->Click());
  body->MouseEnter();
  // The count is back to its value from before the twin, so the twin's release and these three
  // events leave no extra live objects.
  EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), styled);
  EXPECT_EQ(probe->presses.size(), 2u);
  EXPECT_EQ(probe->enters, 1);
  // More than one part shows that the twin built real parts, so the equality above is a real
  // check.
  EXPECT_GT(parts, 1);

  probe = nullptr;  // the parts held here outlive their control
  // Body holds the other parts, and press and body are retained here, so only the control itself
  // goes.
  EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), styled - 1);
  body->MouseEnter();
  button->Click();
  // The count is unchanged after events on the orphaned parts, so they made no handler.
  EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), styled - 1);
  // The parts are detached from the control that is gone.
  EXPECT_EQ(body->GetParent(), nullptr);
  EXPECT_TRUE(QelVidStyleSheet::TakeDiagnostics().empty());
}
