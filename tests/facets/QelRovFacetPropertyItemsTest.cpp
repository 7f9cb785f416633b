// The four property items over a model made in code: labels, icons, initial states read
// from the display, and the display requests of ApplyCheckState.
#include <gtest/gtest.h>

#include "FacetTestDoubles.h"
#include "QelAssert.h"
#include "QelIAlias.h"
#include "QelModelBuilder.h"
#include "QelRovFacetFilterData.h"
#include "QelRovFacetPropertyItemAnnotSet.h"
#include "QelRovFacetPropertyItemCustomAnnot.h"
#include "QelRovFacetPropertyItemTypeAnnot.h"
#include "QelRovFacetPropertyItemViewCapture.h"
#include "QelRovFacetServices.h"

namespace {

// A host object with a display name and nothing else (no icon, no display state).
class AliasOnly : public QelIAlias {
 public:
  // AliasOnly answers GetAlias with the string it was built with and always returns S_OK, so any
  // label built from it carries exactly that text.
  explicit AliasOnly(const char* alias) : alias_(alias) {}
  HRESULT GetAlias(QelUnicodeString& alias) override {
    alias = alias_;
    return S_OK;
  }

 protected:
  ~AliasOnly() override = default;
  // Only QelIAlias is answered here; every other interface id goes to QelBaseUnknown::QueryDirect,
  // so this object has no icon or display interface of its own to offer.
  void* QueryDirect(const QelIID& iid) override {
    if (void* mine = QelQueryDirect<QelIAlias>(this, iid)) return mine;
    return QelBaseUnknown::QueryDirect(iid);
  }

 private:
  QelUnicodeString alias_;
};

// The HRESULT of GetName is dropped, so a failing call yields whatever the default-constructed
// string holds rather than a test failure at this point.
QelUnicodeString NameOf(QelRovFacetProperty* p) {
  QelUnicodeString name;
  p->GetName(name);
  return name;
}

// Like NameOf, this ignores the return code; the type item's E_NOTIMPL is checked directly where
// it matters.
QelUnicodeString IconOf(QelRovFacetProperty* p) {
  QelUnicodeString icon;
  p->GetIconName(icon);
  return icon;
}

// Only an exact S_OK counts as shown, so an object the display layer cannot answer for reads as
// hidden here.
bool Shown(QelBaseUnknown* object) { return QelRovFacetServices::IsDisplayEnabled(object) == S_OK; }

class QelRovFacetPropertyItems : public ::testing::Test {
 protected:
  // Builds Root > Part1 > Set.1 holding Datum.1 (shown by default), the hidden T1, T2 and T3 of
  // type Tol, and the hidden View.1; Finish comes last and its result in root keeps the model
  // alive until a test drops it.
  void SetUp() override {
    owner = builder.AddProduct(builder.Root(), {.alias = "Part1", .icon = "I_Part"});
    set = builder.AddSet(owner, {.alias = "Set.1"});
    datum = builder.AddAnnotation(
        set, {.alias = "Datum.1", .navigationNames = {"A", "B"}, .icon = "I_Datum", .typeName = "Datum"});
    for (const char* alias : {"T1", "T2", "T3"})
      tols.push_back(builder.AddAnnotation(set, {.alias = alias, .icon = "I_Datum", .typeName = "Tol", .shown = false}));
    view = builder.AddView(set, {.alias = "View.1", .icon = "I_View", .shown = false});
    root = builder.Finish();
  }
  QelModelBuilder builder;
  QelBaseUnknown_var root, owner, set, datum, view;
  std::vector<QelBaseUnknown_var> tols;
  // group stands in for the property group every item is built with; filter is shared, so a test
  // can change it after an item exists.
  QelVar<RecordingObserver> group = Make<RecordingObserver>();
  QelVar<QelRovFacetFilterData> filter = Make<QelRovFacetFilterData>();
};

TEST_F(QelRovFacetPropertyItems, SetItemLabelJoinsReferencesOwnerAndSet) {
  // The capture is declared first so assertions raised while the items are built are counted too.
  QelAssertionCapture capture;
  QelListValQelBaseUnknown_var none;
  auto plain = Make<QelRovFacetPropertyItemAnnotSet>(set.get(), owner.get(), none, group.get());
  EXPECT_EQ(NameOf(plain.get()), QelUnicodeString("Part1/Set.1"));
  EXPECT_EQ(IconOf(plain.get()), QelUnicodeString("normal\\I_Part"));
  EXPECT_EQ(plain->GetCheckState(), Checked);

  auto refA = Make<AliasOnly>("RefA");
  auto refB = Make<AliasOnly>("RefB");
  QelListValQelBaseUnknown_var refs;
  // RefA is appended twice, so the list holds three entries for two distinct references.
  for (QelBaseUnknown* ref : {refA.get(), refB.get(), refA.get()}) refs.Append(ref);
  auto two = Make<QelRovFacetPropertyItemAnnotSet>(set.get(), owner.get(), refs, group.get());
  EXPECT_EQ(NameOf(two.get()), QelUnicodeString("RefA, RefB/Part1/Set.1"));  // duplicate dropped
  // AliasOnly offers no icon, which is also the source of the single null-handler pointer
  // assertion counted below.
  EXPECT_TRUE(IconOf(two.get()).IsEmpty());  // the first reference gives no icon
  EXPECT_EQ(capture.Count(kQelAssertKindPointer, kQelAssertNullHandler), 1);
}

TEST_F(QelRovFacetPropertyItems, ViewItemLabelDropsAMissingOwnerWithItsSlash) {
  auto noAlias = Make<RecordingObserver>();
  // A RecordingObserver stands in for an owner that gives no alias.
  auto item = Make<QelRovFacetPropertyItemViewCapture>(view.get(), noAlias.get(), set.get(), group.get());
  EXPECT_EQ(NameOf(item.get()), QelUnicodeString("View.1/Set.1"));
  EXPECT_EQ(IconOf(item.get()), QelUnicodeString("normal\\I_View"));
  // View.1 was built hidden, so the item reads Unchecked; SetCheckState only stores the new state
  // and nothing reaches the display before ApplyCheckState.
  EXPECT_EQ(item->GetCheckState(), Unchecked);
  item->SetCheckState(Checked);
  EXPECT_EQ(item->ApplyCheckState(), S_OK);
  EXPECT_TRUE(Shown(view.get()));
}

TEST_F(QelRovFacetPropertyItems, AnnotationItemPrefersItsFirstNavigationName) {
  auto item = Make<QelRovFacetPropertyItemCustomAnnot>(datum.get(), filter.get(), group.get());
  // Datum.1 has navigation names A and B, and the first of them replaces the alias Datum.1 in the
  // label.
  EXPECT_EQ(NameOf(item.get()), QelUnicodeString("A"));
  EXPECT_EQ(IconOf(item.get()), QelUnicodeString("normal\\I_Datum"));
  EXPECT_EQ(item->GetCheckState(), Checked);
  item->SetCheckState(Unchecked);
  EXPECT_EQ(item->ApplyCheckState(), S_OK);
  EXPECT_FALSE(Shown(datum.get()));
}

TEST_F(QelRovFacetPropertyItems, TypeItemStartsUncheckedHasNoIconAndAppliesLastToFirst) {
  // T2 is shown before the item exists, yet the type item still starts Unchecked.
  QelModelBuilder::SetShown(tols[1], true);
  auto item = Make<QelRovFacetPropertyItemTypeAnnot>(QelUnicodeString("Tol"), filter.get(), group.get());
  EXPECT_EQ(item->GetCheckState(), Unchecked);  // whatever the display shows
  QelUnicodeString icon("x");
  EXPECT_EQ(item->GetIconName(icon), E_NOTIMPL);
  EXPECT_TRUE(icon.IsEmpty());
  for (auto& tol : tols) item->AddAnnotation(tol.get());
  EXPECT_EQ(item->CountItems(), 3);

  std::vector<std::string> changed;
  // The callback records the alias of each object whose display changes, so the vector holds the
  // order in which the item sent its requests.
  QelRovFacetServices::AddDisplayChangeCallback(root.get(), group.get(), [&](QelBaseUnknown*, QelBaseUnknown* object) {
    QelUnicodeString alias;
    QelVar<QelIAlias>(object)->GetAlias(alias);
    changed.push_back(alias.Utf8());
  });
  item->SetCheckState(Checked);
  EXPECT_EQ(item->ApplyCheckState(), S_OK);
  EXPECT_EQ(changed, (std::vector<std::string>{"T3", "T1"}));  // T2 was shown already
  changed.clear();
  item->SetCheckState(Unchecked);
  EXPECT_EQ(item->ApplyCheckState(), S_OK);
  EXPECT_EQ(changed, (std::vector<std::string>{"T3", "T2", "T1"}));
  QelModelBuilder::SetShown(tols[0], true);
  // T1 was just shown behind the item's back, and the state still does not follow it.
  EXPECT_EQ(item->RefreshCheckState(), S_OK);  // no object: state stays
  EXPECT_EQ(item->GetCheckState(), Unchecked);
}

// The filter data reaches the display request: with the default-annotation switch on, a
// checked annotation that is not a default one stays hidden.
TEST_F(QelRovFacetPropertyItems, AnnotationItemAppliesThroughTheFilterData) {
  // The filter is changed only after the item exists, so the outcome shows the item reads it when
  // applying, not when built.
  auto item = Make<QelRovFacetPropertyItemCustomAnnot>(tols[0].get(), filter.get(), group.get());
  filter->DefaultAnnot = true;
  item->SetCheckState(Checked);
  EXPECT_EQ(item->ApplyCheckState(), S_OK);
  EXPECT_FALSE(Shown(tols[0].get()));
  filter->DefaultAnnot = false;
  // The check state is unchanged from the previous call, so ApplyCheckState sends its request
  // again on each call rather than only on a change.
  EXPECT_EQ(item->ApplyCheckState(), S_OK);
  EXPECT_TRUE(Shown(tols[0].get()));
}

// An object the display layer does not know (no model) answers E_FAIL; that is no check
// state, so the item keeps the one it had instead of storing a negative state.
TEST_F(QelRovFacetPropertyItems, ObjectOfNoModelLeavesTheStateAsItWas) {
  QelAssertionCapture capture;
  auto stranger = Make<AliasOnly>("Stranger");
  // Owner and set are null and the object belongs to no model, so neither a label part nor a
  // display state can be found.
  auto item = Make<QelRovFacetPropertyItemViewCapture>(stranger.get(), nullptr, nullptr, group.get());
  EXPECT_EQ(item->GetCheckState(), Unchecked);
  item->SetCheckState(Checked);
  EXPECT_EQ(item->RefreshCheckState(), S_OK);
  EXPECT_EQ(item->GetCheckState(), Checked);
  auto annotation = Make<QelRovFacetPropertyItemCustomAnnot>(stranger.get(), filter.get(), group.get());
  EXPECT_EQ(annotation->GetCheckState(), Unchecked);
}

TEST_F(QelRovFacetPropertyItems, ItemWhoseObjectIsGoneKeepsItsStateAndRefusesToApply) {
  QelAssertionCapture capture;
  QelListValQelBaseUnknown_var none;
  auto item = Make<QelRovFacetPropertyItemAnnotSet>(set.get(), owner.get(), none, group.get());
  // Clearing after construction leaves only the assertions raised by the calls below to be
  // counted.
  capture.Clear();
  // Dropping every fixture reference releases the model; GetObject then returns null, so the
  // item's own link did not keep the set alive.
  root = owner = set = datum = view = nullptr;
  tols.clear();
  EXPECT_FALSE(item->GetObject());
  EXPECT_EQ(item->RefreshCheckState(), S_OK);
  EXPECT_EQ(item->GetCheckState(), Checked);
  // Applying needs the object, so it fails with E_UNEXPECTED and raises exactly one null-handler
  // pointer assertion, while RefreshCheckState above returned S_OK without one.
  EXPECT_EQ(item->ApplyCheckState(), E_UNEXPECTED);
  EXPECT_EQ(capture.Count(), 1);
  EXPECT_EQ(capture.Count(kQelAssertKindPointer, kQelAssertNullHandler), 1);
}

}  // namespace
