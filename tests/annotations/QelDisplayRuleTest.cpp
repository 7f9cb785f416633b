// The rule by which EnableDisableDisplay applies filter data to annotations
// (docs/display-rule.md): the default switch, each operator pair of the range, no value.
#include <gtest/gtest.h>

#include <optional>

#include "QelModelBuilder.h"
#include "QelRovFacetFilterData.h"
#include "QelRovFacetServices.h"

namespace {
struct Model {
  QelModelBuilder builder;
  // The set is declared after the builder, so the builder already exists when this initializer
  // calls AddSet; reordering these two members would break that.
  QelBaseUnknown_var set = builder.AddSet(builder.Root(), {.alias = "Set.1"});
  // Every annotation gets the same alias and type names and the geometrical-tolerance type code,
  // so the tests differ only in tolerance and default flag; std::nullopt gives an annotation with
  // no tolerance at all.
  QelBaseUnknown_var Add(std::optional<double> tolerance, bool isDefault = false) {
    return builder.AddAnnotation(set, {.alias = "A",
                                       .typeName = "T",
                                       .subTypeName = "S",
                                       .typeCode = QelTPSTypeCode::GeometricalTolerance,
                                       .tolerance = tolerance,
                                       .isDefault = isDefault});
  }
};

// A fresh filter has both switches off, and in that state it does not narrow what enabling shows,
// as the default-switch test checks first.
QelVar<QelRovFacetFilterData> NewFilter() { return QelMakeVar<QelRovFacetFilterData>(); }

// The annotation is hidden first so that a shown result can come only from this enable call and
// not from an earlier call in the same test; S_OK from IsDisplayEnabled is read as shown.
bool ShownAfterEnable(QelBaseUnknown* annotation, QelRovFacetFilterData* filter) {
  QelModelBuilder::SetShown(QelBaseUnknown_var(annotation), false);
  QelRovFacetServices::EnableDisableDisplay(annotation, 1, filter);
  return QelRovFacetServices::IsDisplayEnabled(annotation) == S_OK;
}
}  // namespace

// Checks that SetToleranceValues stores copies and not the caller's pointers, so changing low
// afterwards leaves 0.1 stored. It then passes back the pointers the filter handed out, swapped,
// so the setter must not overwrite one stored value before it has read the other: left must come
// out as 0.5 and right as 0.1.
TEST(QelRovFacetFilterDataTest, CopiesValuesAndSurvivesWritingBackItsOwnPointers) {
  auto filter = NewFilter();
  double low = 0.1, high = 0.5;
  filter->SetToleranceValues(QelPropertyOperatorGreater, &low, QelPropertyOperatorLess, &high);
  low = 99.0;  // the filter holds its own copy
  QelPropertyOperator left, right;
  // These start as null so that ASSERT_NE catches a getter that leaves them unset.
  double *leftValue = nullptr, *rightValue = nullptr;
  filter->GetToleranceValues(left, leftValue, right, rightValue);
  ASSERT_NE(leftValue, nullptr);
  EXPECT_EQ(*leftValue, 0.1);
  filter->SetToleranceValues(right, rightValue, left, leftValue);  // swapped, through its own storage
  filter->GetToleranceValues(left, leftValue, right, rightValue);
  EXPECT_EQ(*leftValue, 0.5);
  EXPECT_EQ(*rightValue, 0.1);
  EXPECT_EQ(left, QelPropertyOperatorLess);
}

// With no filter, flag 1 shows and flag 0 hides, and a hidden object answers S_FALSE rather than
// an error.
TEST(QelDisplayRuleTest, WithoutFilterEnableShowsAndDisableHides) {
  Model m;
  QelBaseUnknown_var a = m.Add(std::nullopt);
  EXPECT_TRUE(ShownAfterEnable(a.get(), nullptr));
  QelRovFacetServices::EnableDisableDisplay(a.get(), 0, nullptr);
  EXPECT_EQ(QelRovFacetServices::IsDisplayEnabled(a.get()), S_FALSE);
}

// With DefaultAnnot on, an annotation that is not marked as default is kept hidden by the enable
// call, while one marked as default is shown.
TEST(QelDisplayRuleTest, DefaultSwitchKeepsOnlyDefaultAnnotations) {
  Model m;
  QelBaseUnknown_var plain = m.Add(0.1), byDefault = m.Add(0.1, true);
  auto filter = NewFilter();
  EXPECT_TRUE(ShownAfterEnable(plain.get(), filter.get()));  // switches off: no refinement
  filter->DefaultAnnot = true;
  EXPECT_FALSE(ShownAfterEnable(plain.get(), filter.get()));
  EXPECT_TRUE(ShownAfterEnable(byDefault.get(), filter.get()));
}

// The filter only narrows what enabling shows: a disable call hides even an annotation that the
// filter would keep.
TEST(QelDisplayRuleTest, DisableHidesWhateverTheFilterSays) {
  Model m;
  QelBaseUnknown_var byDefault = m.Add(0.1, true);
  auto filter = NewFilter();
  filter->DefaultAnnot = true;
  QelRovFacetServices::EnableDisableDisplay(byDefault.get(), 0, filter.get());
  EXPECT_EQ(QelRovFacetServices::IsDisplayEnabled(byDefault.get()), S_FALSE);
}

// With TolAnnot on and no bounds set, only the presence of a tolerance counts: 0.3 is shown and an
// annotation without a tolerance stays hidden.
TEST(QelDisplayRuleTest, ToleranceSwitchWithNoValuesKeepsAnnotationsThatHaveATolerance) {
  Model m;
  QelBaseUnknown_var with = m.Add(0.3), without = m.Add(std::nullopt);
  auto filter = NewFilter();
  filter->TolAnnot = true;
  EXPECT_TRUE(ShownAfterEnable(with.get(), filter.get()));
  EXPECT_FALSE(ShownAfterEnable(without.get(), filter.get()));
}

TEST(QelDisplayRuleTest, EveryOperatorPairBoundsTheRange) {
  struct Case {
    QelPropertyOperator left;
    QelPropertyOperator right;
    double value;
    bool shown;
  };
  // Range bounds 0.1 and 0.5; the value's relation to each bound is tested on and off it.
  const Case cases[] = {
      {QelPropertyOperatorGreater, QelPropertyOperatorLess, 0.3, true},
      {QelPropertyOperatorGreater, QelPropertyOperatorLess, 0.1, false},
      {QelPropertyOperatorGreater, QelPropertyOperatorLess, 0.5, false},
      {QelPropertyOperatorGreater, QelPropertyOperatorLessOrEqual, 0.5, true},
      {QelPropertyOperatorGreater, QelPropertyOperatorLessOrEqual, 0.6, false},
      {QelPropertyOperatorGreaterOrEqual, QelPropertyOperatorLess, 0.1, true},
      {QelPropertyOperatorGreaterOrEqual, QelPropertyOperatorLess, 0.09, false},
      {QelPropertyOperatorGreaterOrEqual, QelPropertyOperatorLessOrEqual, 0.5, true},
      {QelPropertyOperatorGreaterOrEqual, QelPropertyOperatorLessOrEqual, 0.1, true},
      // Equal on the left ignores the right bound.
      {QelPropertyOperatorEqual, QelPropertyOperatorLess, 0.1, true},
      {QelPropertyOperatorEqual, QelPropertyOperatorLess, 0.3, false},
  };
  // The bounds are passed by address, and the filter keeps its own copies of them, as the first
  // test checks.
  double low = 0.1, high = 0.5;
  for (const Case& c : cases) {
    // Each case gets its own model and filter, so no case sees state left by an earlier one.
    Model m;
    QelBaseUnknown_var a = m.Add(c.value);
    auto filter = NewFilter();
    filter->TolAnnot = true;
    // For example, Greater/Less with 0.1 tests 0.1 > 0.1, which is false, so the annotation is
    // hidden; GreaterOrEqual/Less with the same 0.1 tests 0.1 >= 0.1 and 0.1 < 0.5, so it is
    // shown.
    filter->SetToleranceValues(c.left, &low, c.right, &high);
    EXPECT_EQ(ShownAfterEnable(a.get(), filter.get()), c.shown)
        << "operators " << c.left << "/" << c.right << " value " << c.value;
  }
}

// A null pointer for a bound leaves that side open. With only "< 0.5", 0.01 is shown and 100 is
// hidden; with only ">= 1.0", the result is reversed.
TEST(QelDisplayRuleTest, AMissingBoundDoesNotConstrain) {
  Model m;
  QelBaseUnknown_var small = m.Add(0.01), large = m.Add(100.0);
  auto filter = NewFilter();
  filter->TolAnnot = true;
  double high = 0.5;
  filter->SetToleranceValues(QelPropertyOperatorGreater, nullptr, QelPropertyOperatorLess, &high);
  EXPECT_TRUE(ShownAfterEnable(small.get(), filter.get()));
  EXPECT_FALSE(ShownAfterEnable(large.get(), filter.get()));
  double low = 1.0;
  // This second call replaces both stored bounds, so the earlier upper bound of 0.5 is dropped and
  // no longer hides 100.
  filter->SetToleranceValues(QelPropertyOperatorGreaterOrEqual, &low, QelPropertyOperatorLess, nullptr);
  EXPECT_FALSE(ShownAfterEnable(small.get(), filter.get()));
  EXPECT_TRUE(ShownAfterEnable(large.get(), filter.get()));
}

// With both switches on, an annotation must pass both tests: a default annotation with tolerance
// 0.2 is shown (no bounds are set), and a default one without a tolerance is not. Enabling the set
// itself with the same filter still shows it, because the filter rules do not apply to sets.
TEST(QelDisplayRuleTest, BothSwitchesMustHoldAndFilterLeavesSetsAlone) {
  Model m;
  QelBaseUnknown_var defaultInRange = m.Add(0.2, true), defaultNoTolerance = m.Add(std::nullopt, true);
  auto filter = NewFilter();
  filter->DefaultAnnot = true;
  filter->TolAnnot = true;
  EXPECT_TRUE(ShownAfterEnable(defaultInRange.get(), filter.get()));
  EXPECT_FALSE(ShownAfterEnable(defaultNoTolerance.get(), filter.get()));
  QelModelBuilder::SetShown(m.set, false);
  QelRovFacetServices::EnableDisableDisplay(m.set.get(), 1, filter.get());
  EXPECT_EQ(QelRovFacetServices::IsDisplayEnabled(m.set.get()), S_OK);
}
