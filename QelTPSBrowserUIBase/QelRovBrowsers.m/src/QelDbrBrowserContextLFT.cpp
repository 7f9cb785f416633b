/*
 * Keeps the light browser's list of sets for the current context object and answers that browser's
 * questions about it. InitContents lists the context object's sets and builds one label per set
 * into labels_, in the same order as sets_, and registers this context as an observer on the owner
 * of each light set. ResetContents undoes both steps. OnLightLoadModeChanged runs ResetContents
 * then InitContents and tells the browser. ChangeContextObject chooses between following a new
 * object, switching to the root PLM object, or emptying the context. ListNodeNames hands out the
 * labels, and ListNodeItems maps a label back to its set and collects captures and other elements.
 * GetItemPath builds a UI path through the representation occurrence that holds an item's set.
 */
#include "QelDbrBrowserContextLFT.h"

#include "QelAnnotationComponents.h"
#include "QelAssert.h"
#include "QelFrmEditor.h"
#include "QelIAlias.h"
#include "QelIBuildPath.h"
#include "QelIDbrBrowser.h"
#include "QelIDMUPersistencySupportOwner.h"
#include "QelIHyxViewsOfComponent.h"
#include "QelILumCapture.h"
#include "QelILumCollection.h"
#include "QelILumLightLoadModeObservable.h"
#include "QelILumLightLoadModeObserver.h"
#include "QelILumSet.h"
#include "QelILumSetComponent.h"
#include "QelIPLMNavOccurrence.h"
#include "QelIPLMNavRepInstance.h"
#include "QelIPLMNavRepOccurrence.h"
#include "QelISetMember.h"
#include "QelITPSLightSet.h"
#include "QelITPSView.h"
#include "QelITPSViewGroup.h"
#include "QelITPSViewRelations.h"
#include "QelMetaObject.h"
#include "QelMsgCatalog.h"
#include "QelRovFacetServices.h"
#include "QelRovSetComponent.h"

namespace {
// Browser type this context serves; GetBrowser lookups, CallBrowser and ListNodeNames all use it.
constexpr int kLightBrowserType = 1;
constexpr const char* kCatalog = "QelDbrBrowserViewDlg";

// Returns a null handle when the component reports no owner for the set.
QelBaseUnknown_var OwnerOf(QelILumSetComponent* component, QelBaseUnknown* set) {
  QelBaseUnknown_var owner;
  component->GetSetOwner(set, owner);
  return owner;
}

// Gives an empty string when the object has no QelIAlias.
QelUnicodeString AliasOf(QelBaseUnknown* object) {
  QelUnicodeString alias;
  if (QelVar<QelIAlias> named{object}) named->GetAlias(alias);
  return alias;
}
}  // namespace

// The metaobject is declared once, on first call, as an implementation deriving from
// QelDbrBrowserContext.
const QelMetaObject& QelDbrBrowserContextLFT::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare(
      "QelDbrBrowserContextLFT", QelMetaKind::Implementation, &QelDbrBrowserContext::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelDbrBrowserContextLFT::GetMetaObject() const { return &MetaObject(); }

QelDbrBrowserContextLFT::QelDbrBrowserContextLFT(QelBaseUnknown* contextObject)
    : QelDbrBrowserContext(contextObject) {}

QelDbrBrowserContextLFT::~QelDbrBrowserContextLFT() {
  // A browser may drop its context without ResetContents; an observable that kept a plain
  // pointer to it would then call into freed memory on the next mode change.
  StopObserving();
  sets_.RemoveAll();
  labels_.RemoveAll();
}

// Observables whose weak reference no longer resolves give no handler and are skipped. Clearing
// observed_ afterwards makes a second call a no-op.
void QelDbrBrowserContextLFT::StopObserving() {
  for (const auto& weak : observed_)
    if (QelVar<QelILumLightLoadModeObservable> observable{weak.Get().get()}) observable->RemoveObserver(this);
  observed_.clear();
}

// Runs call only when a type-1 browser is found and answers QelIDbrBrowser. The result says
// whether call ran, so callers can turn a missing browser into an error code.
template <class Call>
bool QelDbrBrowserContextLFT::CallBrowser(Call call) {
  QelBaseUnknown_var found = GetBrowser(kLightBrowserType);
  QelVar<QelIDbrBrowser> browser{found.get()};
  if (!QelExpectHandler(browser)) return false;
  call(browser.get());
  return true;
}

// Joins the aliases of the objects referenced by the owner's representation instances with ", ",
// then adds "/" and the owner alias, then "/" and the set alias. Example: references aliased A and
// B, owner P, set S give "A, B/P/S". With no set component or no owner the label is empty.
QelUnicodeString QelDbrBrowserContextLFT::BuildSetLabel(QelBaseUnknown* set) {
  QelUnicodeString label;
  QelVar<QelILumSetComponent> component = QelRovSetComponent();
  if (!QelExpectPointer(component)) return label;
  QelBaseUnknown_var owner = OwnerOf(component.get(), set);
  if (!QelExpectHandler(owner)) return label;
  QelListValQelBaseUnknown_var instances, referenced;
  component->ListRepInstances(owner.get(), instances);
  for (const auto& instance : instances) {
    QelVar<QelIPLMNavRepInstance> rep{instance.get()};
    if (!rep) {
      QelAssertNullHandler();
      continue;
    }
    QelBaseUnknown_var object = rep->GetReferencedObject();
    if (!object) {
      QelAssertPointer();
      continue;
    }
    referenced.Append(object);
  }
  // first suppresses the separator before the first alias, so a single reference gives just its
  // alias.
  bool first = true;
  for (const auto& object : referenced) {
    QelVar<QelIAlias> named{object.get()};
    if (!named) {
      QelAssertNullHandler();
      continue;
    }
    QelUnicodeString alias;
    named->GetAlias(alias);
    if (!first) label.Append(", ");
    label.Append(alias);
    first = false;
  }
  // Objects without an alias are left out. The slash goes in only after existing text, so with no
  // references the label starts with the owner alias, e.g. "P/S".
  for (QelBaseUnknown* named : {owner.get(), set}) {
    if (!QelVar<QelIAlias>(named)) continue;
    if (!label.IsEmpty()) label.Append("/");
    label.Append(AliasOf(named));
  }
  return label;
}

// sets_ and labels_ must stay index-aligned: each set gets exactly one label, appended in listing
// order. ListNodeNames and ListNodeItems rely on this.
HRESULT QelDbrBrowserContextLFT::InitContents(QelBaseUnknown*) {
  sets_.RemoveAll();
  labels_.RemoveAll();
  // Refilling must not leave this context observing the owners of the sets it listed
  // before (another context object, or the same owners twice).
  StopObserving();
  QelBaseUnknown_var object = GetContextObject();
  QelRovFacetServices::ListARMOrDirectSets(object.get(), sets_, true);
  QelVar<QelILumSetComponent> component = QelRovSetComponent();
  if (!QelExpectPointer(component)) return E_UNEXPECTED;
  // The observer handle passed to AddObserver is this object seen through
  // QelILumLightLoadModeObserver. Removal passes this.
  QelVar<QelILumLightLoadModeObserver> self{static_cast<QelBaseUnknown*>(this)};
  for (const auto& entry : sets_) {
    QelVar<QelILumSet> set{entry.get()};
    labels_.Append(BuildSetLabel(set.get()));
    // Only light sets get their owner observed. Every other set still gets a label above.
    if (!QelVar<QelITPSLightSet>(entry.get())) continue;
    QelBaseUnknown_var owner = OwnerOf(component.get(), entry.get());
    QelVar<QelILumLightLoadModeObservable> observable{owner.get()};
    if (!observable) {
      QelAssertNullHandler();
      continue;
    }
    bool known = false;
    // observed_ holds weak references, so a check against one of them does not keep the owner
    // alive.
    for (const auto& weak : observed_) known = known || weak.RefersTo(observable.get());
    if (known) continue;  // owners of several sets are observed once
    observable->AddObserver(self.get());
    observed_.emplace_back(observable.get());
  }
  return S_OK;
}

// Removes this observer from the owner of each listed light set, then from whatever observed_
// still records. After that it empties both lists. If the set component is missing it returns
// E_UNEXPECTED and leaves the lists as they are.
HRESULT QelDbrBrowserContextLFT::ResetContents(QelBaseUnknown*) {
  QelVar<QelILumSetComponent> component = QelRovSetComponent();
  if (!QelExpectPointer(component)) return E_UNEXPECTED;
  for (const auto& entry : sets_) {
    if (!QelVar<QelITPSLightSet>(entry.get())) continue;
    QelBaseUnknown_var owner = OwnerOf(component.get(), entry.get());
    QelVar<QelILumLightLoadModeObservable> observable{owner.get()};
    if (!observable) {
      QelAssertNullHandler();
      continue;
    }
    observable->RemoveObserver(this);
  }
  StopObserving();
  sets_.RemoveAll();
  labels_.RemoveAll();
  return S_OK;
}

// An occurrence is followed unless it equals the current context object. An object whose support
// owner has the named implementation type switches the context to the editor's root PLM object:
// S_FALSE if that root is already current, emptying if there is none. Anything else empties the
// context and returns S_FALSE.
HRESULT QelDbrBrowserContextLFT::ChangeContextObject(QelBaseUnknown_var& object) {
  QelBaseUnknown_var found = GetBrowser(kLightBrowserType);
  QelVar<QelIDbrBrowser> browser{found.get()};
  if (!QelExpectHandler(browser)) return E_UNEXPECTED;
  QelBaseUnknown_var current = GetContextObject();
  // The context object is set before InitContents, which reads it, and the browser is told last so
  // it sees the refilled lists.
  auto follow = [&](QelBaseUnknown* next) {
    SetContextObject(next);
    InitContents(nullptr);
    browser->OnContextObjectChanged();
  };
  // The browser is told before the lists are cleared and the context object dropped.
  auto empty = [&] {
    browser->OnContextEmptied();
    ResetContents(nullptr);
    SetContextObject(nullptr);
    return S_FALSE;
  };
  if (QelVar<QelIPLMNavOccurrence>(object.get())) {
    if (!current || !current->IsEqual(object.get())) follow(object.get());
    return S_OK;
  }
  QelVar<QelIDMUPersistencySupportOwner> owner{object.get()};
  // support stays null when the object lacks QelIDMUPersistencySupportOwner, which sends it to the
  // final emptying branch.
  QelBaseUnknown_var support = owner ? owner->GetSupportOwner() : nullptr;
  if (support && std::string_view(support->GetImpl()->IsA()) == "PCCMemDMUValidationValidation") {
    QelBaseUnknown_var root;
    QelRovFacetServices::GetRootPLMObject(QelFrmEditor::GetCurrentEditor(), root);
    if (!root) return empty();
    if (current && current->IsEqual(root.get())) return S_FALSE;
    follow(root.get());
    return S_OK;
  }
  return empty();
}

HRESULT QelDbrBrowserContextLFT::GetContextName(QelString& name) {
  name = "Review";
  return S_OK;
}

HRESULT QelDbrBrowserContextLFT::GetBrowserTitle(QelUnicodeString& title) {
  title = QelMsgCatalog::BuildMessage(kCatalog, "Title_CaptureBrowser");
  return S_OK;
}

HRESULT QelDbrBrowserContextLFT::GetBrowserIconName(QelUnicodeString& icon) {
  icon = "I_Hyq_ViewBrowser.png";
  return S_OK;
}

// Column keys and headers are appended pairwise in the same order. "NAME" and "ASSOCIATED_FILTER"
// are the keys that QelERovViewsBrowserViewBaseUI::GetPropertyValue answers.
HRESULT QelDbrBrowserContextLFT::GetColumns(int, std::vector<QelString>& columns,
                                            QelListValQelUnicodeString& headers) {
  columns.emplace_back("NAME");
  headers.Append(QelMsgCatalog::BuildMessage(kCatalog, "NameHeader"));
  columns.emplace_back("ASSOCIATED_FILTER");
  headers.Append(QelMsgCatalog::BuildMessage(kCatalog, "SupportHeader"));
  return S_OK;
}

// Appends without clearing names; the order matches sets_.
HRESULT QelDbrBrowserContextLFT::ListNodeNames(int browserType, std::vector<QelString>& names) {
  if (!QelExpectTrue(browserType == kLightBrowserType)) return E_UNEXPECTED;
  for (const auto& label : labels_) names.emplace_back(label.Utf8());
  return S_OK;
}

// Recomputes each set's label to find the one matching name, so when two sets share a label the
// earlier one wins. With no match, set stays null and S_FALSE is returned. For each view of the
// set, its own linked captures are used. If it has none, the captures of every view in the related
// view group are used instead. Finally the set's other elements are added.
HRESULT QelDbrBrowserContextLFT::ListNodeItems(QelString name, QelListValQelBaseUnknown_var& items) {
  QelBaseUnknown_var set;
  for (const auto& entry : sets_)
    if (BuildSetLabel(entry.get()).Utf8() == name.Str()) {
      set = entry;
      break;
    }
  QelVar<QelIHyxViewsOfComponent> views{set.get()};
  if (!views) return S_FALSE;
  QelListValQelBaseUnknown_var listed;
  views->ListViews(listed);
  for (const auto& view : listed) {
    QelListValQelBaseUnknown_var captures;
    ListCapturesOfView(view.get(), captures, set.get());
    // A view that has captures of its own never reaches the group lookup below.
    if (captures.Size() > 0) {
      items.Append(captures);
      continue;
    }
    QelBaseUnknown_var made;
    // A fresh relations component is made for every view without captures.
    QelTPSInstantiateComponentBase(kQelViewRelationsComponent, made);
    QelVar<QelITPSViewRelations> relations{made.get()};
    if (!QelExpectPointer(relations)) return E_UNEXPECTED;
    QelBaseUnknown_var related;
    relations->GetRelatedObject(QelVar<QelITPSView>(view.get()).get(), related);
    if (!related) continue;
    QelVar<QelITPSViewGroup> group{related.get()};
    QelVar<QelILumCollection> grouped;
    if (group) group->GetViews(grouped);
    // A related object that is not a view group leaves grouped null, so the call ends with
    // E_UNEXPECTED. Items gathered so far stay in items.
    if (!QelExpectPointer(grouped)) return E_UNEXPECTED;
    uint32_t count = 0;
    grouped->GetCount(count);
    for (uint32_t i = 0; i < count; ++i) {
      QelBaseUnknown_var other;
      grouped->GetItem(i, other);
      ListCapturesOfView(other.get(), items, set.get());
    }
  }
  QelListValQelBaseUnknown_var others;
  views->ListOtherElements(others);
  for (const auto& element : others)
    if (items.Locate(element.get()) == 0) items.Append(element);
  return S_OK;
}

// Appends, without clearing captures, each capture of set whose linked view IsEqual view. Entries
// that fail GetItem or come back null are asserted and skipped. Captures that are not linked are
// skipped without an assertion.
HRESULT QelDbrBrowserContextLFT::ListCapturesOfView(QelBaseUnknown* view, QelListValQelBaseUnknown_var& captures,
                                                    QelBaseUnknown* set) {
  if (!QelExpectHandler(view) || !QelExpectHandler(set)) return E_UNEXPECTED;
  QelVar<QelILumSet> asSet{set};
  QelVar<QelILumCollection> all;
  if (!QelExpectTrue(asSet && asSet->GetCaptures(all) == S_OK)) return E_UNEXPECTED;
  if (!QelExpectPointer(all)) return E_UNEXPECTED;
  uint32_t count = 0;
  all->GetCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    QelBaseUnknown_var item;
    if (all->GetItem(i, item) != S_OK) {
      QelAssertBool();
      continue;
    }
    if (!item) {
      QelAssertPointer();
      continue;
    }
    QelVar<QelILumCapture> capture{item.get()};
    bool linked = false;
    QelBaseUnknown_var linkedView;
    if (capture && capture->IsLinkedToView(linked) == S_OK && linked && capture->GetLinkedView(linkedView) == S_OK &&
        linkedView && linkedView->IsEqual(view))
      captures.Append(item);
  }
  return S_OK;
}

// Replacements are ignored; the lists change only through Init/ResetContents.
HRESULT QelDbrBrowserContextLFT::OnObjectReplaced(QelBaseUnknown_var, QelBaseUnknown_var) { return S_OK; }

// Finds the item's set: a view gives it through GetSet, a set member through GetOwner. The leaf of
// the UI-active path must be an occurrence. The representation occurrence is searched among that
// occurrence's children only when the set's kind is 2. A light set is appended directly after the
// representation occurrence. Any other set builds its own path from there. The caller receives the
// reference through Detach.
QelPathElement* QelDbrBrowserContextLFT::GetItemPath(QelBaseUnknown_var& item) {
  if (!QelExpectHandler(item)) return nullptr;
  QelBaseUnknown_var owner;
  if (QelVar<QelITPSView> view{item.get()}) {
    view->GetSet(owner);
  } else if (QelVar<QelISetMember> member{item.get()}) {
    member->GetOwner(owner);
  }
  if (!QelExpectPointer(owner)) return nullptr;
  QelVar<QelILumSet> set{owner.get()};
  owner = nullptr;
  if (!QelExpectHandler(set)) return nullptr;
  QelVar<QelPathElement> uiPath;
  QelRovFacetServices::GetWorkingUIActivePath(QelFrmEditor::GetCurrentEditor(), uiPath);
  if (!QelExpectPointer(uiPath)) return nullptr;
  // After InitToLeafElement, the first NextFatherElement returns the leaf itself.
  uiPath->InitToLeafElement();
  QelBaseUnknown_var leaf = uiPath->NextFatherElement();
  if (!QelVar<QelIPLMNavOccurrence>(leaf.get())) return nullptr;
  int kind = 0;
  set->GetKind(kind);
  QelBaseUnknown_var rep;
  FindRepOccurrenceOfSet(set.get(), leaf.get(), kind == 2, rep);
  if (!QelExpectHandler(rep)) return nullptr;
  // The representation occurrence placed under the UI-active path.
  QelVar<QelPathElement> path = uiPath->Copy();
  uiPath = nullptr;
  path->AddChildElement(rep.get());
  if (QelVar<QelITPSLightSet>(set.get())) {
    path->AddChildElement(set.get());
    return path.Detach();
  }
  QelVar<QelIBuildPath> build{set.get()};
  if (!QelExpectHandler(build)) return nullptr;
  QelVar<QelPathElement> built = build->BuildPath(path.get());
  path = nullptr;
  if (!QelExpectHandler(built)) return nullptr;
  return built.Detach();
}

// Compares set with the direct sets of each representation occurrence's reference and stores the
// first match in rep. A candidate without a reference aborts with E_UNEXPECTED. Without a match
// and with searchChildren, each child is searched with searchChildren false, so grandchildren are
// never visited. That step returns S_OK even if rep stays null, so callers must check rep.
HRESULT QelDbrBrowserContextLFT::FindRepOccurrenceOfSet(QelBaseUnknown* set, QelBaseUnknown* occurrence,
                                                        bool searchChildren, QelBaseUnknown_var& rep) {
  rep = nullptr;
  if (!QelExpectHandler(set)) return E_UNEXPECTED;
  QelVar<QelIPLMNavOccurrence> product{occurrence};
  if (!QelExpectPointer(product)) return E_UNEXPECTED;
  QelListValQelBaseUnknown_var reps;
  product->ListRepOccurrences(reps);
  for (const auto& candidate : reps) {
    if (!candidate) {
      QelAssertPointer();
      continue;
    }
    QelVar<QelIPLMNavRepOccurrence> repOccurrence{candidate.get()};
    QelBaseUnknown_var reference;
    if (repOccurrence) repOccurrence->GetRepReference(reference);
    if (!QelExpectPointer(reference)) return E_UNEXPECTED;
    QelListValQelBaseUnknown_var direct;
    QelRovFacetServices::ListDirectSets(reference.get(), direct, true);
    for (const auto& stored : direct)
      if (stored->IsEqual(set)) {
        rep = candidate;
        break;
      }
    if (rep) break;
  }
  reps.RemoveAll();
  if (rep) return S_OK;
  if (!searchChildren) return E_FAIL;
  QelListValQelBaseUnknown_var children;
  product->ListChildren(children);
  for (const auto& child : children) {
    FindRepOccurrenceOfSet(set, child.get(), false, rep);
    if (rep) break;
  }
  return S_OK;
}

// Rebuilds the lists from scratch, so labels and observers follow the new mode. The browser is
// told only after both steps.
HRESULT QelDbrBrowserContextLFT::OnLightLoadModeChanged() {
  // Held up: the browser told below may drop this context while it is still running.
  QelBaseUnknown_var self(static_cast<QelBaseUnknown*>(this));
  ResetContents(nullptr);
  InitContents(nullptr);
  return CallBrowser([](QelIDbrBrowser* browser) { browser->OnContentsRebuilt(); }) ? S_OK : E_UNEXPECTED;
}
