// Listing and display through the facet services, the numbered components, the light-load
// mode notification, and that a dropped model leaves nothing alive.
#include <gtest/gtest.h>

#include "QelAnnotationComponents.h"
#include "QelAssert.h"
#include "QelIAlias.h"
#include "QelFrmEditor.h"
#include "QelILumLightLoadModeObservable.h"
#include "QelILumLightLoadModeObserver.h"
#include "QelILumSet.h"
#include "QelILumSetComponent.h"
#include "QelIPLMNavRepInstance.h"
#include "QelITPSLight.h"
#include "QelITPSLightSet.h"
#include "QelModelBuilder.h"
#include "QelRovFacetServices.h"

namespace {
// Two parts, one light set per part (the first stored in its rep reference), one root set.
struct Assembly {
  // The members are built in declaration order, and each one uses handles declared above it, so
  // the builder must stay first and parents must come before children.
  QelModelBuilder b;
  // Part1 starts in light-load mode; the observer tests rely on this when switching it to false
  // counts as a change.
  QelBaseUnknown_var part1 = b.AddProduct(b.Root(), {.alias = "Part1", .lightLoadMode = true});
  QelBaseUnknown_var part2 = b.AddProduct(b.Root(), {.alias = "Part2"});
  QelBaseUnknown_var rep1 = b.AddRepInstance(part1, {.alias = "Inst1", .referenceAlias = "Ref1"});
  // Set.1 is light and is stored under rep1, which is why it is found from Part1 only when the
  // listing is asked to reach into rep references.
  QelBaseUnknown_var set1 = b.AddSet(part1, {.alias = "Set.1", .light = true, .rep = rep1.get()});
  // The root scope decides which listings find a set: the ARM-or-direct listing finds both Set.2
  // (ARM) and Set.R (Direct), and the direct listing finds only Set.R.
  QelBaseUnknown_var set2 = b.AddSet(part2, {.alias = "Set.2", .rootScope = QelRootSetScope::ARM});
  QelBaseUnknown_var rootSet = b.AddSet(b.Root(), {.alias = "Set.R", .rootScope = QelRootSetScope::Direct});
  QelBaseUnknown_var a1 = b.AddAnnotation(set1, {.alias = "A1", .typeCode = QelTPSTypeCode::Datum});
  QelBaseUnknown_var a2 = b.AddAnnotation(set2, {.alias = "A2", .typeCode = QelTPSTypeCode::Dimension});
  QelBaseUnknown_var a3 = b.AddAnnotation(rootSet, {.alias = "A3", .typeCode = QelTPSTypeCode::Note});
  // V1 shows A1 and C1 captures V1, both inside the light set, while V2 sits in the non-light
  // Set.2; the light-type test depends on this split.
  QelBaseUnknown_var v1 = b.AddView(set1, {.alias = "V1", .elements = {a1.get()}});
  QelBaseUnknown_var c1 = b.AddCapture(set1, {.alias = "C1", .view = v1.get()});
  QelBaseUnknown_var v2 = b.AddView(set2, {.alias = "V2"});
  QelBaseUnknown_var root = b.Root();
};

// An object that does not answer QelIAlias adds an empty string, so the result always has one
// entry per list item and its order is kept.
std::vector<std::string> Aliases(const QelListValQelBaseUnknown_var& list) {
  std::vector<std::string> out;
  for (const auto& o : list) {
    QelUnicodeString alias;
    if (QelVar<QelIAlias> named{o.get()}) named->GetAlias(alias);
    out.push_back(alias.Utf8());
  }
  return out;
}

using Names = std::vector<std::string>;
using Services = QelRovFacetServices;

// The aliases of what `fill` puts in a fresh list.
template <class Fill>
Names Listed(Fill fill) {
  // A new list on each call keeps one listing's results from piling onto another's.
  QelListValQelBaseUnknown_var list;
  fill(list);
  return Aliases(list);
}

// Counts notifications. When removeFrom is set, the observer removes itself from inside the
// callback, which lets a test check removal while a notification is in progress.
class CountingObserver : public QelILumLightLoadModeObserver {
 public:
  HRESULT OnLightLoadModeChanged() override {
    ++calls;
    if (removeFrom) removeFrom->RemoveObserver(this);
    return S_OK;
  }
  int calls = 0;
  QelILumLightLoadModeObservable* removeFrom = nullptr;

 protected:
  // The protected destructor stops the observer from being made on the stack or deleted directly;
  // the tests obtain it through QelMakeVar.
  ~CountingObserver() override = default;
  // The observer interface is answered first; any other interface is left to the base class.
  void* QueryDirect(const QelIID& iid) override {
    if (void* mine = QelQueryDirect<QelILumLightLoadModeObserver>(this, iid)) return mine;
    return QelBaseUnknown::QueryDirect(iid);
  }
};
}  // namespace

// The third argument to ListDirectSets decides whether sets stored in a rep reference are reached:
// from Part1, false finds nothing and true finds Set.1. From the reference object itself, Set.1 is
// listed directly.
TEST(QelFacetServicesTest, ListingFlagsSelectTheDocumentedSets) {
  Assembly m;
  EXPECT_EQ(Listed([&](auto& l) { Services::ListAllSets(m.root.get(), l, true); }), (Names{"Set.1", "Set.2", "Set.R"}));
  EXPECT_EQ(Listed([&](auto& l) { Services::ListARMOrDirectSets(m.root.get(), l, false); }), (Names{"Set.2", "Set.R"}));
  EXPECT_EQ(Listed([&](auto& l) { Services::ListDirectSets(m.root.get(), l, true); }), (Names{"Set.R"}));
  // Its set lives in the rep reference.
  EXPECT_TRUE(Listed([&](auto& l) { Services::ListDirectSets(m.part1.get(), l, false); }).empty());
  EXPECT_EQ(Listed([&](auto& l) { Services::ListDirectSets(m.part1.get(), l, true); }), (Names{"Set.1"}));
  QelVar<QelIPLMNavRepInstance> rep(m.rep1.get());
  auto reference = rep->GetReferencedObject();
  EXPECT_EQ(Listed([&](auto& l) { Services::ListDirectSets(reference.get(), l, true); }), (Names{"Set.1"}));
}

// Set.1 is hidden through the single-object overload and Set.R through the list overload, which
// leaves only A2 and V2. Re-enabling Set.1 brings V1 and C1 back ahead of V2.
TEST(QelFacetServicesTest, HidingSetsRemovesTheirContentsFromTheVisibleListings) {
  Assembly m;
  auto annotations = [&](auto& l) { Services::ListAnnotationsOfVisibleSets(m.root.get(), l); };
  auto viewsAndCaptures = [&](auto& l) { Services::ListCapturesAndViewsOfVisibleSets(m.root.get(), l); };
  EXPECT_EQ(Listed(annotations), (Names{"A1", "A2", "A3"}));
  Services::EnableDisableDisplay(m.set1.get(), 0, nullptr);
  QelListValQelBaseUnknown_var sets;
  sets.Append(m.rootSet);
  Services::EnableDisableDisplay(sets, 0, nullptr);
  EXPECT_EQ(Listed(annotations), (Names{"A2"}));
  EXPECT_EQ(Listed(viewsAndCaptures), (Names{"V2"}));
  Services::EnableDisableDisplay(m.set1.get(), 1, nullptr);
  EXPECT_EQ(Listed(viewsAndCaptures), (Names{"V1", "C1", "V2"}));
}

// A null object is refused with E_FAIL by the display query, by the display switch and by listing.
TEST(QelFacetServicesTest, DisplayOfForeignObjectsIsRefused) {
  EXPECT_EQ(QelRovFacetServices::IsDisplayEnabled(nullptr), E_FAIL);
  EXPECT_EQ(QelRovFacetServices::EnableDisableDisplay(static_cast<QelBaseUnknown*>(nullptr), 1, nullptr), E_FAIL);
  QelListValQelBaseUnknown_var empty;
  EXPECT_EQ(QelRovFacetServices::ListAllSets(nullptr, empty, false), E_FAIL);
}

// After a null editor the out handle is cleared, not left holding the root from the first call.
TEST(QelFacetServicesTest, RootComesFromTheEditor) {
  Assembly m;
  auto editor = QelMakeVar<QelFrmEditor>(m.root.get());
  QelBaseUnknown_var root;
  EXPECT_EQ(QelRovFacetServices::GetRootPLMObject(editor.get(), root), S_OK);
  EXPECT_TRUE(root->IsEqual(m.root.get()));
  EXPECT_EQ(QelRovFacetServices::GetRootPLMObject(nullptr, root), E_FAIL);
  EXPECT_FALSE(root);
}

// Component number 62 yields an object that answers QelILumSetComponent, and number 61 fails and
// leaves made empty. IsLightReviewMode follows the first flag given to SetLumSetModes; the modes
// are reset to all false so that later tests start with them off.
TEST(QelFacetServicesTest, SetComponentGivesOwnersKindsRepInstancesAndModes) {
  Assembly m;
  QelBaseUnknown_var made;
  ASSERT_EQ(QelLumInstantiateComponentBase(62, made), S_OK);
  QelVar<QelILumSetComponent> sets(made.get());
  ASSERT_TRUE(sets);
  QelBaseUnknown_var owner;
  EXPECT_EQ(sets->GetSetOwner(m.set1.get(), owner), S_OK);
  EXPECT_TRUE(owner->IsEqual(m.part1.get()));
  QelListValQelBaseUnknown_var reps;
  sets->ListRepInstances(owner.get(), reps);
  EXPECT_EQ(Aliases(reps), (Names{"Inst1"}));
  // The flag starts true so that reading false shows the call actually wrote it.
  bool on = true;
  sets->IsLightReviewMode(on);
  EXPECT_FALSE(on);
  QelRovFacetServices::SetLumSetModes(true, false, false);
  sets->IsLightReviewMode(on);
  EXPECT_TRUE(on);
  QelRovFacetServices::SetLumSetModes(false, false, false);
  EXPECT_EQ(QelLumInstantiateComponentBase(61, made), E_FAIL);
  EXPECT_FALSE(made);
}

// The light-set interface and the light late types are answered only for Set.1 and the view and
// capture inside it; V2, in Set.2, is not light.
TEST(QelFacetServicesTest, LightSetsAndTheirViewsAndCapturesAnswerAsLight) {
  Assembly m;
  EXPECT_TRUE(QelVar<QelITPSLightSet>(m.set1.get()));
  EXPECT_FALSE(QelVar<QelITPSLightSet>(m.set2.get()));
  EXPECT_STREQ(m.v1->GetLateType(), "QelTPSLightView");
  EXPECT_STREQ(m.c1->GetLateType(), "QelTPSLightCapture");
  EXPECT_STREQ(m.root->GetLateType(), "SorOccurrence");
  EXPECT_TRUE(QelVar<QelITPSLight>(m.c1.get()));
  EXPECT_FALSE(QelVar<QelITPSLight>(m.v2.get()));
}

// Adding the same observer twice registers it once. Switching to the mode already in force returns
// S_FALSE and sends no notification, and after removal the observer is not called.
TEST(QelLightLoadModeTest, ObserverIsToldUntilRemoved) {
  Assembly m;
  QelVar<QelILumLightLoadModeObservable> owner(m.part1.get());
  ASSERT_TRUE(owner);
  auto observer = QelMakeVar<CountingObserver>();
  owner->AddObserver(observer.get());
  owner->AddObserver(observer.get());  // once only
  EXPECT_EQ(QelModelBuilder::SwitchLightLoadMode(m.part1, false), S_OK);
  EXPECT_EQ(observer->calls, 1);
  EXPECT_EQ(QelModelBuilder::SwitchLightLoadMode(m.part1, false), S_FALSE);  // no change, no call
  EXPECT_EQ(observer->calls, 1);
  owner->RemoveObserver(observer.get());
  QelModelBuilder::SwitchLightLoadMode(m.part1, true);
  EXPECT_EQ(observer->calls, 1);
}

// The first observer removes itself during the first notification, yet the second is still told in
// that pass and in the next: first ends at 1 call, second at 2.
TEST(QelLightLoadModeTest, ObserverRemovingItselfDuringNotificationIsNotCalledAgain) {
  Assembly m;
  QelVar<QelILumLightLoadModeObservable> owner(m.part1.get());
  auto first = QelMakeVar<CountingObserver>();
  auto second = QelMakeVar<CountingObserver>();
  first->removeFrom = owner.get();
  owner->AddObserver(first.get());
  owner->AddObserver(second.get());
  QelModelBuilder::SwitchLightLoadMode(m.part1, false);
  QelModelBuilder::SwitchLightLoadMode(m.part1, true);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 2);
}

// The observable must not keep its observers alive: once the only handle goes out of scope, the
// live count is back to its old value, and a later switch still succeeds past the dead entry.
TEST(QelLightLoadModeTest, ObserverGoneWithoutRemovalIsSkippedAndNotKeptAlive) {
  Assembly m;
  QelVar<QelILumLightLoadModeObservable> owner(m.part1.get());
  const int64_t before = QelBaseUnknown::LiveObjectCount();
  {
    auto observer = QelMakeVar<CountingObserver>();
    owner->AddObserver(observer.get());
  }
  EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), before);
  EXPECT_EQ(QelModelBuilder::SwitchLightLoadMode(m.part1, false), S_OK);
}

// The model, a listing filled from it and a component made by number are all released by the end
// of the scope, so no counted object survives.
TEST(QelModelLifetimeTest, DroppedModelLeavesNoObjectAlive) {
  const int64_t before = QelBaseUnknown::LiveObjectCount();
  {
    Assembly m;
    QelListValQelBaseUnknown_var list;
    QelRovFacetServices::ListCapturesAndViewsOfVisibleSets(m.root.get(), list);
    QelBaseUnknown_var component;
    QelLumInstantiateComponentBase(59, component);
  }
  EXPECT_EQ(QelBaseUnknown::LiveObjectCount(), before);
}

// An annotation handle kept past its model can still answer the display query with S_OK, but
// listing from it fails with E_FAIL.
TEST(QelModelLifetimeTest, HandleOutlivingItsModelAnswersDetached) {
  QelBaseUnknown_var annotation;
  {
    Assembly m;
    annotation = m.a1;
  }
  QelListValQelBaseUnknown_var list;
  EXPECT_EQ(QelRovFacetServices::ListAllSets(annotation.get(), list, false), E_FAIL);
  EXPECT_EQ(QelRovFacetServices::IsDisplayEnabled(annotation.get()), S_OK);
}

// Each of the three refusals (a set from another model, a set as a set's parent, a view from
// another set) returns an empty handle and raises one bool assertion, which the capture counts
// instead of letting it fail the run.
TEST(QelModelBuilderTest, RefusesObjectsOfAnotherModelOrKind) {
  Assembly m;
  QelModelBuilder other;
  QelAssertionCapture capture;
  EXPECT_FALSE(other.AddAnnotation(m.set1, {.alias = "X"}));
  EXPECT_FALSE(m.b.AddSet(m.set1, {.alias = "X"}));
  EXPECT_FALSE(m.b.AddCapture(m.set2, {.alias = "X", .view = m.v1.get()}));
  EXPECT_EQ(capture.Count(kQelAssertKindBool), 3);
}
