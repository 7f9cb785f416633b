/*
 * Base facet property: a named entry with an icon name, a check state, an expanded flag and flags,
 * which reports to the owner it was built with. SetCheck asks that owner whether the change is
 * allowed, stores the state, lets the subclass apply it through ApplyCheckState, then notifies the
 * owner through OnPropertyChanged. Range properties reach their tolerance values by walking from
 * owner to facet to facet group to the group's filter data, and setting them also notifies the
 * owner. Item and group subclasses override the naming, child and check-state hooks, several of
 * which do nothing here.
 */
#include "QelRovFacetProperty.h"

#include "QelAssert.h"
#include "QelRovFacet.h"
#include "QelRovFacetFilterData.h"
#include "QelRovFacetGroup.h"

const QelMetaObject& QelRovFacetProperty::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare(
      "QelRovFacetProperty", QelMetaKind::Implementation, &QelBaseUnknown::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelRovFacetProperty::GetMetaObject() const { return &MetaObject(); }

QelRovFacetProperty::QelRovFacetProperty(const QelUnicodeString& name, const QelUnicodeString& iconName,
                                         QelBaseUnknown* owner)
    : owner_(owner), name_(name), iconName_(iconName) {}

QelRovFacetProperty::~QelRovFacetProperty() = default;

void* QelRovFacetProperty::QueryDirect(const QelIID& iid) {
  // Only its own ClassIID answers with this object; any other interface id goes to the base
  // lookup.
  return iid == ClassIID ? this : QelBaseUnknown::QueryDirect(iid);
}

// A plain property has no children; the group subclass overrides this.
HRESULT QelRovFacetProperty::GetChildren(QelListValQelBaseUnknown_var&) { return E_NOTIMPL; }

// Hook for subclasses that recompute the name; GetName calls it before copying name_.
HRESULT QelRovFacetProperty::UpdateName() { return S_OK; }

HRESULT QelRovFacetProperty::GetName(QelUnicodeString& name) {
  UpdateName();
  name = name_;
  return S_OK;
}

HRESULT QelRovFacetProperty::GetIconName(QelUnicodeString& iconName) const {
  iconName = iconName_;
  // The name is copied even when empty, but E_NOTIMPL then tells the caller there is no icon to
  // show.
  return iconName_.IsEmpty() ? E_NOTIMPL : S_OK;
}

HRESULT QelRovFacetProperty::IsChecked(bool& checked) const {
  // Only Checked counts, so PartiallyChecked reads as false.
  checked = checkState_ == Checked;
  return S_OK;
}

HRESULT QelRovFacetProperty::GetExpandedFlag(bool& expanded) const {
  expanded = expanded_;
  return S_OK;
}

HRESULT QelRovFacetProperty::SetExpandedFlag(bool expanded) {
  expanded_ = expanded;
  return S_OK;
}

QelVar<QelIRovFacetPropertyObserver> QelRovFacetProperty::ResolveOwnerObserver() const {
  QelVar<QelIRovFacetPropertyObserver> observer(owner_.Get().get());
  // The owner must implement the observer interface; a null result is reported through the
  // null-handler assertion and still returned, so every caller tests it.
  if (!observer) QelAssertNullHandler();
  return observer;
}

HRESULT QelRovFacetProperty::SetCheck(bool checked) {
  // For example a Checked radio property answers SetCheck(false) with S_FALSE at the radio test,
  // and SetCheck(true) with S_FALSE at the equal-state test.
  const QelCheckState newState = checked ? Checked : Unchecked;
  // A radio choice is left only by choosing another one.
  if ((flags_ & FlagRadio) && newState == Unchecked) return S_FALSE;
  // Setting the state it already has returns S_FALSE without asking or notifying the owner.
  if (newState == checkState_) return S_FALSE;

  // The owner may drop its last reference on us while it is asked (a modal question runs
  // the host's loop) or while it reacts: stay alive until done.
  QelBaseUnknown_var self = QelBaseUnknown_var::Retain(this);
  QelVar<QelIRovFacetPropertyObserver> owner = ResolveOwnerObserver();
  if (!owner) return E_UNEXPECTED;
  // Any answer other than S_OK, S_FALSE included, is a veto: the state stays unchanged.
  if (owner->CanChangeCheckState(this, newState) != S_OK) return E_FAIL;

  // The state is stored before ApplyCheckState, which reads it; a failing apply is only asserted
  // and the owner is still notified.
  checkState_ = newState;
  if (ApplyCheckState() != S_OK) QelAssertBool("ApplyCheckState");
  owner->OnPropertyChanged(this);
  return S_OK;
}

HRESULT QelRovFacetProperty::ResolveFilterData(QelVar<QelRovFacetFilterData>& filterData) const {
  filterData = nullptr;
  // Only value-range properties with a range mode bit set may reach the filter data; filterData
  // stays null on every failure.
  if (!QelExpectTrue((flags_ & FlagValueRange) && (rangeMode_ & RangeModeMask), "range property")) return E_UNEXPECTED;
  QelVar<QelIRovFacetPropertyObserver> owner = ResolveOwnerObserver();
  if (!owner) return E_UNEXPECTED;
  // The owner must itself be a QelRovFacet, whose facet group holds the filter data.
  QelVar<QelRovFacet> facet(owner.get());
  if (!QelExpectPointer(facet, "QelRovFacet")) return E_UNEXPECTED;
  QelVar<QelRovFacetGroup> group = facet->GetFacetGroup();
  if (!QelExpectPointer(group, "QelRovFacetGroup")) return E_UNEXPECTED;
  // Retained, so the caller holds its own reference once the local group reference goes away.
  filterData = QelVar<QelRovFacetFilterData>::Retain(group->GetFilterData());
  if (!QelExpectPointer(filterData, "QelRovFacetFilterData")) return E_UNEXPECTED;
  return S_OK;
}

HRESULT QelRovFacetProperty::GetToleranceValues(QelPropertyOperator& leftOp, double*& leftValue,
                                                QelPropertyOperator& rightOp, double*& rightValue) {
  QelVar<QelRovFacetFilterData> filterData;
  if (ResolveFilterData(filterData) != S_OK) return E_UNEXPECTED;
  filterData->GetToleranceValues(leftOp, leftValue, rightOp, rightValue);
  return S_OK;
}

HRESULT QelRovFacetProperty::SetToleranceValues(QelPropertyOperator leftOp, const double* leftValue,
                                                QelPropertyOperator rightOp, const double* rightValue) {
  QelVar<QelRovFacetFilterData> filterData;
  if (ResolveFilterData(filterData) != S_OK) return E_UNEXPECTED;
  filterData->SetToleranceValues(leftOp, leftValue, rightOp, rightValue);
  // Without an owner the values are already stored and S_OK is still returned; only the
  // notification is skipped.
  if (QelVar<QelIRovFacetPropertyObserver> owner = ResolveOwnerObserver()) owner->OnPropertyChanged(this);
  return S_OK;
}
