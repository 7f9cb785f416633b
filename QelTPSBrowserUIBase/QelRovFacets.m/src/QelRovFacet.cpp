/*
 * Base for browser facets: it holds a list of properties, a name, an expanded flag and a reference
 * to the owning group. Callers read the properties into an empty list and resolve the group when
 * they need it. When a property reports a change, OnPropertyChanged keeps radio entries exclusive
 * and lets the subclass apply the change through ApplyPropertyChange. Only when that returns S_OK
 * does it tell the group, as a QelIRovFacetPropertyObserver, that this facet changed.
 */
#include "QelRovFacet.h"

#include "QelAssert.h"
#include "QelIRovFacetPropertyObserver.h"
#include "QelRovFacetGroup.h"
#include "QelRovFacetProperty.h"
#include "QelRovFacetPropertyGroup.h"

const QelMetaObject& QelRovFacet::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare("QelRovFacet", QelMetaKind::Implementation,
                                                            &QelBaseUnknown::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelRovFacet::GetMetaObject() const { return &MetaObject(); }

QelRovFacet::QelRovFacet(QelBaseUnknown* group) : group_(group) {}

QelRovFacet::~QelRovFacet() = default;

HRESULT QelRovFacet::GetProperties(QelListValQelBaseUnknown_var& properties) {
  // The out list must arrive empty; otherwise nothing is appended and E_UNEXPECTED is returned.
  if (!QelExpectTrue(properties.Size() == 0, "empty list")) return E_UNEXPECTED;
  properties.Append(properties_);
  return S_OK;
}

QelVar<QelRovFacetGroup> QelRovFacet::GetFacetGroup() const {
  QelBaseUnknown_var group = group_.Get();
  // Null when the group reference yields no object.
  if (!QelExpectHandler(group)) return nullptr;
  return QelVar<QelRovFacetGroup>(group.get());
}

QelRovFacetProperty* QelRovFacet::PropertyAt(int position) const {
  // Positions run from 1 to Size(), as in the loop of OnPropertyChanged; an entry of another class
  // is reported and gives null.
  QelRovFacetProperty* property = QelSysDynamicCast<QelRovFacetProperty>(properties_[position].get());
  if (!property) QelAssertPointer("QelRovFacetProperty");
  return property;
}

QelRovFacetPropertyGroup* QelRovFacet::PropertyGroupAt(int position) const {
  auto* group = QelSysDynamicCast<QelRovFacetPropertyGroup>(properties_[position].get());
  if (!group) QelAssertPointer("QelRovFacetPropertyGroup");
  return group;
}

HRESULT QelRovFacet::GetFacetName(QelUnicodeString& name) const {
  name = name_;
  // The name is copied even when it is empty; E_FAIL only signals that it is empty.
  return name_.IsEmpty() ? E_FAIL : S_OK;
}

HRESULT QelRovFacet::GetExpandedFlag(bool& expanded) const {
  expanded = expanded_;
  return S_OK;
}

HRESULT QelRovFacet::SetExpandedFlag(bool expanded) {
  expanded_ = expanded;
  return S_OK;
}

// Every change is allowed here; a facet that must refuse or confirm a change overrides this.
HRESULT QelRovFacet::CanChangeCheckState(QelBaseUnknown*, QelCheckState) { return S_OK; }

HRESULT QelRovFacet::OnPropertyChanged(QelBaseUnknown* property) {
  QelRovFacetProperty* changed = QelSysDynamicCast<QelRovFacetProperty>(property);
  if (!QelExpectPointer(changed, "QelRovFacetProperty")) return E_UNEXPECTED;
  // The group may drop this facet while it refreshes the dependent facets.
  QelBaseUnknown_var self = QelBaseUnknown_var::Retain(this);
  // A change to a radio property unchecks every other radio entry, whatever the changed entry's
  // own state. For example, with radio entries at 1, 2 and 3, a change to 2 sets 1 and 3 to
  // Unchecked; non-radio entries are left alone.
  if (changed->GetFlags() & QelRovFacetProperty::FlagRadio) {
    for (int i = properties_.Size(); i >= 1; --i) {
      QelRovFacetProperty* other = QelSysDynamicCast<QelRovFacetProperty>(properties_[i].get());
      if (!other) {
        QelAssertPointer("QelRovFacetProperty");
        continue;
      }
      if (!other->IsEqual(property) && (other->GetFlags() & QelRovFacetProperty::FlagRadio))
        other->SetCheckState(Unchecked);
    }
  }
  // S_FALSE or an error from the subclass, such as a missing root object, skips the notification
  // to the group.
  if (ApplyPropertyChange(property) == S_OK) {
    QelVar<QelIRovFacetPropertyObserver> group(group_.Get().get());
    if (!QelExpectHandler(group)) return E_UNEXPECTED;
    group->OnPropertyChanged(this);
  }
  return S_OK;
}
