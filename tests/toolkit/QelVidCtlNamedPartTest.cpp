// A control's named parts, typed or not: found by the template's names only, so a renamed
// part still answers and a nested control's parts never do; null when missing or of
// another kind.
#include <gtest/gtest.h>

#include "ProbeControl.h"
#include "QelVidCtlButton.h"
#include "QelVidLayGrid.h"
#include "QelVidStyleSheet.h"

namespace {
const char* kSheet = R"({
  "styles": {
    "Main": {"template": {
      "kind": "Frame", "name": "Body",
      "children": [
        {"kind": "Button", "name": "Press"},
        {"kind": "Grid", "name": "Rows"}
      ]}},
    "Inner": {"template": {"kind": "Frame", "name": "InnerBody", "children": [{"kind": "Button", "name": "Deep"}]}}
  }
})";
}  // namespace

TEST(QelVidCtlNamedPart, TypedLookUpAnswersAsTheUntypedOneAndNullForAMissingNameOrAnotherKind) {
  StyleFolder folder;
  folder.Write("parts.sypstyle", kSheet);
  const int64_t before = QelBaseUnknown::LiveObjectCount();
  {
    auto probe = QelMakeVar<ProbeControl>();
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidWidget>("Body"), nullptr);  // no template yet
    ASSERT_EQ(probe->SetCustomStyle(QelString("parts.sypstyle"), QelString("Main"), QelString("")), S_OK);

    QelVidWidget* press = probe->RetrieveSypNamedObject(QelString("Press"));
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidCtlButton>("Press"), press);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidCtl>("Press"), press);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidWidget>("Press"), press);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidLayGrid>("Press"), nullptr);
    EXPECT_NE(probe->RetrieveSypNamedObject<QelVidLayGrid>("Rows"), nullptr);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidCtlButton>("Missing"), nullptr);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidCtlButton>(""), nullptr);

    // The module renames parts it was given (an expander takes its facet's name).
    press->SetName(QelString("Renamed"));
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidCtlButton>("Press"), press);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidCtlButton>("Renamed"), nullptr);
    EXPECT_EQ(probe->FindDescendant("Renamed"), press);

    // A styled row placed in a part keeps its own parts to itself.
    auto inner = QelMakeVar<ProbeControl>();
    ASSERT_EQ(inner->SetCustomStyle(QelString("parts.sypstyle"), QelString("Inner"), QelString("")), S_OK);
    probe->RetrieveSypNamedObject<QelVidLayGrid>("Rows")->AddChild(inner.get());
    QelVidWidget* deep = inner->RetrieveSypNamedObject<QelVidCtlButton>("Deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(probe->FindDescendant("Deep"), deep);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidCtlButton>("Deep"), nullptr);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidWidget>("InnerBody"), nullptr);

    // A refused restyle leaves no parts to find.
    EXPECT_EQ(probe->SetCustomStyle(QelString("parts.sypstyle"), QelString("Main"), QelString("v")), E_FAIL);
    EXPECT_EQ(probe->RetrieveSypNamedObject<QelVidCtlButton>("Press"), nullptr);
    EXPECT_EQ(QelVidStyleSheet::TakeDiagnostics().size(), 1u);
  }
  EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), before);
}
