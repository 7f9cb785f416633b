/*
 * Property group that holds child properties and keeps its own check state, or that of an optional
 * select-all item, in step with them. Fold reduces child states to one aggregate, the first state
 * seen or PartiallyChecked as soon as two differ, and StoreAggregate writes it to the select-all
 * item or, for a check-box group, to the group. Changes flow down to children through
 * ApplyCheckState and OnPropertyChanged, and up from them through the update and refresh methods,
 * after which the group notifies its own owner. Children are stored as base references in a
 * 1-based list and cast to QelRovFacetProperty on each access.
 */
#include "QelRovFacetPropertyGroup.h"

#include "QelAssert.h"
#include "QelMsgCatalog.h"
#include "QelRovFacetPropertyItem.h"

namespace {
// Absence of a state while aggregating; never stored.
constexpr QelCheckState kNoState = E_FAIL;

// Folds one counted child's state into the aggregate; true once the result is partial,
// so a caller may stop looking.
bool Fold(QelCheckState& aggregate, QelCheckState state) {
  // For example Checked then Checked keeps Checked; a following Unchecked turns it into
  // PartiallyChecked and returns true.
  if (aggregate == kNoState)
    aggregate = state;
  else if (aggregate != state)
    aggregate = PartiallyChecked;
  return aggregate == PartiallyChecked;
}
}  // namespace

const QelMetaObject& QelRovFacetPropertyGroup::MetaObject() {
  static const QelMetaObject& meta =
      QelMetaObject::Declare("QelRovFacetPropertyGroup", QelMetaKind::Implementation,
                             &QelRovFacetProperty::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelRovFacetPropertyGroup::GetMetaObject() const { return &MetaObject(); }

QelRovFacetPropertyGroup::QelRovFacetPropertyGroup(const QelUnicodeString& name, const QelUnicodeString& iconName,
                                                   QelBaseUnknown* owner, bool withSelectAll)
    : QelRovFacetProperty(name, iconName, owner) {
  // Groups start collapsed.
  SetExpandedFlag(false);
  // The select-all item gets this group as owner, so its changes arrive in OnPropertyChanged
  // below.
  if (withSelectAll)
    selectAll_ = QelMakeVar<QelRovFacetPropertyItem>(
        QelMsgCatalog::BuildMessage("QelRovLumFacets", "lblSelectAll"), static_cast<QelBaseUnknown*>(this));
}

QelRovFacetPropertyGroup::~QelRovFacetPropertyGroup() {
  selectAll_ = nullptr;
  children_.RemoveAll();
}

HRESULT QelRovFacetPropertyGroup::AddProperty(QelBaseUnknown* property) {
  if (!QelExpectPointer(property, "property")) return E_UNEXPECTED;
  children_.Append(property);
  return S_OK;
}

HRESULT QelRovFacetPropertyGroup::RemoveAllProperties() {
  children_.RemoveAll();
  return S_OK;
}

QelRovFacetProperty* QelRovFacetPropertyGroup::ChildAt(int position) const {
  // position is 1-based, as in every loop here; a null entry or one that is not a
  // QelRovFacetProperty yields nullptr after an assertion.
  QelBaseUnknown* entry = children_[position].get();
  if (!QelExpectHandler(entry)) return nullptr;
  QelRovFacetProperty* child = QelRovFacetProperty::From(entry);
  if (!child) QelAssertPointer("QelRovFacetProperty");
  return child;
}

HRESULT QelRovFacetPropertyGroup::StoreAggregate(QelCheckState aggregate) {
  // A radio group without select-all item keeps no aggregate, so having no counted child
  // (kind groups left empty by a pass) is no fault there.
  if (!selectAll_ && !IsCheckBox()) return S_OK;
  // A check-box group or one with select-all needs at least one counted child, since kNoState must
  // never be stored.
  if (!QelExpectTrue(aggregate != kNoState, "no counted child")) return E_UNEXPECTED;
  // The select-all item takes the aggregate in preference to the group itself.
  if (selectAll_)
    selectAll_->SetCheckState(aggregate);
  else if (IsCheckBox())
    SetCheckState(aggregate);
  return S_OK;
}

HRESULT QelRovFacetPropertyGroup::UpdateSelectAllState() {
  if (!selectAll_) return S_FALSE;
  if (!QelExpectTrue(IsRadio(), "select-all in a radio group")) return E_UNEXPECTED;
  // An empty group leaves the select-all state as it is.
  if (children_.Size() == 0) return S_OK;
  QelCheckState aggregate = kNoState;
  // Stops at the first difference, since the result is PartiallyChecked whatever follows.
  for (int i = 1; i <= children_.Size(); ++i) {
    QelRovFacetProperty* child = ChildAt(i);
    if (!child) continue;
    // A negative state is reported and skipped, so it does not count.
    if (child->GetCheckState() < 0) {
      QelAssertBool("check state");
      continue;
    }
    if (Fold(aggregate, child->GetCheckState())) break;
  }
  return StoreAggregate(aggregate);
}

HRESULT QelRovFacetPropertyGroup::UpdateCheckStateFromChildren() {
  if (!QelExpectTrue(!selectAll_ || IsRadio(), "select-all in a radio group")) return E_UNEXPECTED;
  if (IsRadio() && !selectAll_) return S_OK;
  QelCheckState aggregate = kNoState;
  // Walks from the last child to the first; the aggregate does not depend on the order.
  for (int i = children_.Size(); i >= 1; --i) {
    QelRovFacetProperty* child = ChildAt(i);
    if (!child) continue;
    // Unlike UpdateSelectAllState, an invalid child state aborts the whole update with
    // E_UNEXPECTED.
    if (!QelExpectTrue(child->GetCheckState() >= 0, "check state")) return E_UNEXPECTED;
    if (Fold(aggregate, child->GetCheckState())) break;
  }
  return StoreAggregate(aggregate);
}

HRESULT QelRovFacetPropertyGroup::ApplyCheckState() {
  if (!QelExpectTrue(IsRadio() || IsCheckBox(), "check-box or radio group")) return E_UNEXPECTED;
  const QelCheckState state = GetCheckState();
  const bool twoState = state == Checked || state == Unchecked;
  // A radio group may only be Checked or Unchecked; a check-box group may also be
  // PartiallyChecked.
  const bool allowed = IsRadio() ? twoState : (twoState || state == PartiallyChecked);
  if (!QelExpectTrue(allowed, "group check state")) return E_UNEXPECTED;
  // A partial check-box group only re-applies its children's own states.
  const bool pushDown = IsCheckBox() && state != PartiallyChecked;
  for (int i = children_.Size(); i >= 1; --i) {
    QelRovFacetProperty* child = ChildAt(i);
    if (!child) continue;
    // In a radio group the children keep their own states and are only re-applied.
    if (pushDown) child->SetCheckState(state);
    child->ApplyCheckState();
  }
  return S_OK;
}

HRESULT QelRovFacetPropertyGroup::RefreshCheckState() {
  if (!QelExpectTrue(!selectAll_ || IsRadio(), "select-all in a radio group")) return E_UNEXPECTED;
  // S_FALSE for an empty group lets a parent group leave it uncounted, as the loop below does with
  // its own children.
  if (children_.Size() == 0) return S_FALSE;
  // Every child is refreshed, even past the first difference, so that each row shows
  // what the display holds; only the comparison stops there.
  QelCheckState aggregate = kNoState;
  bool partial = false;
  for (int i = 1; i <= children_.Size(); ++i) {
    QelRovFacetProperty* child = ChildAt(i);
    if (!child) continue;
    const HRESULT counted = child->RefreshCheckState();
    if (counted < 0) {
      QelAssertBool("RefreshCheckState");
      continue;
    }
    // A child answering S_FALSE, such as an empty subgroup, has no state to count.
    if (counted == S_FALSE) continue;
    if (!QelExpectTrue(child->GetCheckState() >= 0, "check state")) return E_UNEXPECTED;
    if (!partial) partial = Fold(aggregate, child->GetCheckState());
  }
  return StoreAggregate(aggregate);
}

// Counts leaf items recursively; an item counts one, so an empty subgroup counts zero.
int32_t QelRovFacetPropertyGroup::CountItems() {
  int32_t count = 0;
  for (int i = children_.Size(); i >= 1; --i)
    if (QelRovFacetProperty* child = ChildAt(i)) count += child->CountItems();
  return count;
}

HRESULT QelRovFacetPropertyGroup::GetChildren(QelListValQelBaseUnknown_var& children) {
  // The caller must pass an empty list; results are appended to it.
  if (!QelExpectTrue(children.Size() == 0, "empty list")) return E_UNEXPECTED;
  if (selectAll_ && (GetFlags() & FlagCheckBox)) QelAssertBool("select-all in a check-box group");
  if (!ResolveOwnerObserver()) return E_UNEXPECTED;
  // Select-all is listed first and only when more than one child exists; with one child the list
  // holds just that child.
  if (selectAll_ && children_.Size() > 1) children.Append(static_cast<QelBaseUnknown*>(selectAll_.get()));
  for (int i = 1; i <= children_.Size(); ++i) {
    QelRovFacetProperty* child = ChildAt(i);
    // Children without items, such as empty subgroups, are left out.
    if (child && child->CountItems() != 0) children.Append(children_[i]);
  }
  return S_OK;
}

// A group never vetoes a child's change.
HRESULT QelRovFacetPropertyGroup::CanChangeCheckState(QelBaseUnknown*, QelCheckState) { return S_OK; }

HRESULT QelRovFacetPropertyGroup::OnPropertyChanged(QelBaseUnknown* property) {
  if (!QelExpectPointer(property, "property")) return E_UNEXPECTED;
  // The owner may rebuild its properties, dropping this group, while it reacts.
  QelBaseUnknown_var self = QelBaseUnknown_var::Retain(this);
  if (selectAll_ && selectAll_->IsEqual(property)) {
    // Picking select-all chooses the group itself as well.
    SetCheckState(Checked);
    const QelCheckState state = selectAll_->GetCheckState();
    // The select-all item's new state is pushed to every child and applied.
    if (!QelExpectTrue(state == Checked || state == Unchecked, "select-all check state")) return E_UNEXPECTED;
    for (int i = children_.Size(); i >= 1; --i) {
      QelRovFacetProperty* child = ChildAt(i);
      if (!child) continue;
      child->SetCheckState(state);
      child->ApplyCheckState();
    }
  } else if (IsRadio()) {
    // Choosing anything inside a radio group chooses the group.
    if (GetCheckState() != Checked && ApplyCheckState() != S_OK) QelAssertBool("ApplyCheckState");
    SetCheckState(Checked);
  }
  // Recomputes the aggregate after either branch and before the owner hears of the change.
  UpdateCheckStateFromChildren();
  QelVar<QelIRovFacetPropertyObserver> owner = ResolveOwnerObserver();
  if (!owner) return E_UNEXPECTED;
  owner->OnPropertyChanged(this);
  return S_OK;
}
