// The annotation set facet: the confirmed and refused choice of every set, the root's
// sets, no set, the root choice's row, one row per set, and an editor without a root.
#include <gtest/gtest.h>

#include "FacetModel.h"
#include "QelAssert.h"
#include "QelDlgNotify.h"
#include "QelModelBuilder.h"
#include "QelRovFacetAnnotationSet.h"
#include "QelRovFacetPropertyGroup.h"
#include "QelRovFacetPropertyItem.h"
#include "QelRovFacetServices.h"

namespace {

enum { kAll = 1, kRoot, kCustom, kNone };

class SetFacet : public ::testing::Test {
 protected:
  void SetUp() override {
    part = builder.AddProduct(builder.Root(), {.alias = "Part1"});
    // S1 is the only set given a root scope, and it hangs directly under the root. S2 and S3 sit
    // under Part1, and S3 starts hidden, so the per-set rows begin mixed.
    s1 = AddSet(builder.Root(), "S1", QelRootSetScope::Direct, true);
    s2 = AddSet(part, "S2", QelRootSetScope::None, true);
    s3 = AddSet(part, "S3", QelRootSetScope::None, false);
    Start(builder.Finish());
  }
  QelBaseUnknown_var AddSet(const QelBaseUnknown_var& owner, const char* alias, QelRootSetScope scope, bool shown) {
    return builder.AddSet(owner, {.alias = alias, .rootScope = scope, .shown = shown});
  }
  // The group gets its facets before the first Refresh. The changes that Refresh makes are drained
  // at the end, so each test's TakeChanges sees only what that test caused.
  void Start(const QelBaseUnknown_var& root) {
    model = std::make_unique<FacetModel>(root);
    facet = Make<QelRovFacetAnnotationSet>(model->group.get());
    // The slots are sets, views, types and filter, in the order the group tests use. The facet
    // under test fills the set slot, the test double stands in as the view facet, and there is no
    // type facet.
    model->group->SetFacets(facet.get(), model->other.get(), nullptr, model->filter.get());
    facet->Refresh();
    model->TakeChanges();
  }
  // Positions are 1-based, as in every list here, so kAll is the first row of the facet.
  QelRovFacetProperty* At(int position) { return PropertyOf(facet.get(), position); }
  // The custom choice is itself a group whose children are the per-set rows, so callers cast it to
  // reach those rows.
  QelRovFacetPropertyGroup* Custom() { return QelSysDynamicCast<QelRovFacetPropertyGroup>(At(kCustom)); }
  // The check states of the four choices, in enum order. A settled facet has exactly one of them
  // Checked.
  std::vector<QelCheckState> Choices() {
    return {At(kAll)->GetCheckState(), At(kRoot)->GetCheckState(), At(kCustom)->GetCheckState(),
            At(kNone)->GetCheckState()};
  }

  QelModelBuilder builder;
  QelBaseUnknown_var part, s1, s2, s3;
  std::unique_ptr<FacetModel> model;
  QelVar<QelRovFacetAnnotationSet> facet;
};

const std::vector<QelCheckState> kCustomChosen = {Unchecked, Unchecked, Checked, Unchecked};

// Rows are labelled owner/set in model order. Select-all is only partial because S3 is hidden
// while S1 and S2 are shown. The root row is visible because S1 has a root scope.
TEST_F(SetFacet, RefreshChoosesTheFreeChoiceWithOneRowPerSet) {
  EXPECT_EQ(Choices(), kCustomChosen);
  EXPECT_EQ(ChildLabels(Custom()), (std::vector<std::string>{"Root/S1", "Part1/S2", "Part1/S3"}));
  EXPECT_EQ(Custom()->GetSelectAllItem()->GetCheckState(), PartiallyChecked);
  EXPECT_TRUE(At(kRoot)->GetVisibleFlag());
}

// The queued No is consumed by the confirmation dialog. The refusal returns E_FAIL and leaves the
// choice, the shown states and the view facet untouched.
TEST_F(SetFacet, AllIsRefusedThenConfirmed) {
  QelDlgNotify::QueueAnswer(QelDlgNotify::AnswerNo);
  EXPECT_EQ(At(kAll)->SetCheck(true), E_FAIL);
  EXPECT_EQ(QelDlgNotify::PendingAnswers(), 0);
  EXPECT_EQ(Choices(), kCustomChosen);
  EXPECT_TRUE(model->TakeChanges().empty());
  EXPECT_EQ(model->other->refreshes, 0);

  // On Yes, only S3 needs showing, since S1 and S2 already are, so the change list is just "+S3".
  // The per-set rows are kept, not removed.
  QelDlgNotify::QueueAnswer(QelDlgNotify::AnswerYes);
  EXPECT_EQ(At(kAll)->SetCheck(true), S_OK);
  EXPECT_EQ(Choices(), (std::vector<QelCheckState>{Checked, Unchecked, Unchecked, Unchecked}));
  EXPECT_EQ(model->TakeChanges(), (std::vector<std::string>{"+S3"}));
  EXPECT_EQ(model->other->refreshes, 1);
  EXPECT_EQ(Custom()->GetPropertyList().Size(), 3);
}

// With no queued answer, the dialog counts as refused. Its text goes to the reporter installed
// here, which records into a local vector.
TEST_F(SetFacet, NoAnswerRefusesAndIsReported) {
  const int refusedBefore = QelDlgNotify::RefusedCount();
  std::vector<std::string> reports;
  auto old = QelDlgNotify::SetRefusalReporter([&](const QelUnicodeString& text) { reports.push_back(text.Utf8()); });
  EXPECT_EQ(At(kAll)->SetCheck(true), E_FAIL);
  // The old reporter is restored before any ASSERT can return early. Otherwise the lambda would go
  // on pointing at the dead local vector.
  QelDlgNotify::SetRefusalReporter(old);
  EXPECT_EQ(QelDlgNotify::RefusedCount(), refusedBefore + 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Show All Annotation Sets"), std::string::npos);
  EXPECT_EQ(Choices(), kCustomChosen);
  EXPECT_TRUE(model->TakeChanges().empty());
}

TEST_F(SetFacet, RootHidesEverySetThenShowsTheRootsOwn) {
  // Every shown set is hidden first, then the root's own sets are shown. That gives -S1, -S2, then
  // +S1. S3 is already hidden, so it produces no change.
  EXPECT_EQ(At(kRoot)->SetCheck(true), S_OK);
  EXPECT_TRUE(Shown(s1));  // in both lists: hidden, then shown again
  EXPECT_FALSE(Shown(s2));
  EXPECT_FALSE(Shown(s3));
  EXPECT_EQ(model->TakeChanges(), (std::vector<std::string>{"-S1", "-S2", "+S1"}));
  EXPECT_EQ(model->other->refreshes, 1);
}

TEST_F(SetFacet, NoneHidesEverySetAndLeavesTheRowsAlone) {
  // None hides every set but keeps the per-set check states. S1's row (position 1) stays Checked,
  // and S3's row (position 3) stays Unchecked.
  EXPECT_EQ(At(kNone)->SetCheck(true), S_OK);
  EXPECT_FALSE(Shown(s1));
  EXPECT_FALSE(Shown(s2));
  const auto& rows = Custom()->GetPropertyList();
  EXPECT_EQ(QelSysDynamicCast<QelRovFacetProperty>(rows[1].get())->GetCheckState(), Checked);
  EXPECT_EQ(QelSysDynamicCast<QelRovFacetProperty>(rows[3].get())->GetCheckState(), Unchecked);
  EXPECT_EQ(Choices(), (std::vector<QelCheckState>{Unchecked, Unchecked, Unchecked, Checked}));
}

TEST_F(SetFacet, RootChoiceHasNoRowWhenTheUIActiveObjectIsNoOccurrence) {
  // The UI-active path ends at a set rather than at an occurrence. The Refresh that follows is
  // what re-evaluates whether the root row is visible.
  model->SetUIActive({model->root.get(), s2.get()});
  facet->Refresh();
  EXPECT_FALSE(At(kRoot)->GetVisibleFlag());
  model->SetUIActive({model->root.get()});
  facet->Refresh();
  EXPECT_TRUE(At(kRoot)->GetVisibleFlag());
}

TEST_F(SetFacet, RootChoiceHasNoRowWithoutRootSets) {
  QelModelBuilder other;
  // A set added without a root scope gives the root choice nothing to show, yet it still gets its
  // own custom row.
  other.AddSet(other.Root(), {.alias = "Lone"});
  Start(other.Finish());
  EXPECT_FALSE(At(kRoot)->GetVisibleFlag());
  EXPECT_EQ(Custom()->GetPropertyList().Size(), 1);
}

TEST_F(SetFacet, EqualSetEntriesGiveOneRow) {
  Custom()->RemoveAllProperties();
  QelListValQelBaseUnknown_var sets;
  // S2 is listed twice. Only one row should come of it, and rows follow list order, not model
  // order, so Part1/S2 comes before Root/S1.
  for (auto* set : {s2.get(), s2.get(), s1.get()}) sets.Append(set);
  EXPECT_EQ(facet->BuildSetItems(sets, Custom()), S_OK);
  EXPECT_EQ(ChildLabels(Custom()), (std::vector<std::string>{"Part1/S2", "Root/S1"}));
  // A second build over the same list finds every row already present and adds none.
  EXPECT_EQ(facet->BuildSetItems(sets, Custom()), S_OK);  // rows already there
  EXPECT_EQ(Custom()->GetPropertyList().Size(), 2);
}

TEST_F(SetFacet, WithoutRootEveryChoiceAnswersSFalseButAllIsStillAsked) {
  // With an empty root, the facet's lookups raise reports. The capture absorbs them so the test
  // only sees return codes.
  QelAssertionCapture capture;
  Start(QelBaseUnknown_var());
  EXPECT_EQ(Custom()->GetPropertyList().Size(), 0);
  EXPECT_FALSE(At(kRoot)->GetVisibleFlag());
  // The All choice still asks for confirmation, as the emptied answer queue shows, even though
  // there is nothing to apply. Every choice then answers S_FALSE, and the view facet is never
  // refreshed.
  QelDlgNotify::QueueAnswer(QelDlgNotify::AnswerYes);
  At(kAll)->SetCheck(true);
  EXPECT_EQ(QelDlgNotify::PendingAnswers(), 0);
  for (int position = kAll; position <= kNone; ++position)
    EXPECT_EQ(facet->ApplyPropertyChange(At(position)), S_FALSE);
  EXPECT_EQ(model->other->refreshes, 0);
}

}  // namespace
