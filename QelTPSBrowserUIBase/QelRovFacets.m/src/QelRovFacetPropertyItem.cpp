/*
 * Leaf facet property for one object: it counts as one item, has no children, and starts as a
 * check box with no icon. Its check state is read from the object's display state and written back
 * through QelRovFacetServices. The helpers let subclasses build the icon name and label from the
 * object's icon and alias interfaces.
 */
#include "QelRovFacetPropertyItem.h"

#include "QelAssert.h"
#include "QelIAlias.h"
#include "QelIIcon.h"
#include "QelRovFacetServices.h"

// Stored icon names are this prefix followed by the object's own icon name.
const QelUnicodeString QelRovFacetPropertyItem::IconPrefix("normal\\");

const QelMetaObject& QelRovFacetPropertyItem::MetaObject() {
  static const QelMetaObject& meta =
      QelMetaObject::Declare("QelRovFacetPropertyItem", QelMetaKind::Implementation,
                             &QelRovFacetProperty::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelRovFacetPropertyItem::GetMetaObject() const { return &MetaObject(); }

QelRovFacetPropertyItem::QelRovFacetPropertyItem(const QelUnicodeString& name, QelBaseUnknown* owner)
    : QelRovFacetProperty(name, QelUnicodeString(), owner) {
  SetFlags(FlagsCheckBox);
}

QelRovFacetPropertyItem::~QelRovFacetPropertyItem() = default;

// A plain item has nothing to push; subclasses with an object apply it through ApplyToObject.
HRESULT QelRovFacetPropertyItem::ApplyCheckState() { return S_OK; }

HRESULT QelRovFacetPropertyItem::RefreshCheckState() {
  // Without a live object the state is left unchanged; S_OK is returned either way.
  if (QelBaseUnknown_var object = object_.Get()) ReadStateFromDisplay(object.get());
  return S_OK;
}

HRESULT QelRovFacetPropertyItem::ReadStateFromDisplay(QelBaseUnknown* object) {
  const HRESULT shown = QelRovFacetServices::IsDisplayEnabled(object);
  // A non-negative result is stored directly as the check state; a negative one leaves the state
  // as it was.
  if (shown >= 0) SetCheckState(shown);
  return shown;
}

int32_t QelRovFacetPropertyItem::CountItems() { return 1; }

HRESULT QelRovFacetPropertyItem::GetChildren(QelListValQelBaseUnknown_var&) { return E_NOTIMPL; }

HRESULT QelRovFacetPropertyItem::UpdateName() { return S_OK; }

bool QelRovFacetPropertyItem::SetIconFrom(QelBaseUnknown* source) {
  QelVar<QelIIcon> icon(source);
  // Without the icon interface the stored icon name is untouched.
  if (!icon) return false;
  QelUnicodeString name;
  icon->GetIconName(name);
  QelUnicodeString prefixed = IconPrefix;
  prefixed += name;
  SetIconName(std::move(prefixed));
  return true;
}

bool QelRovFacetPropertyItem::EnableOfCheckState(int& enable) const {
  const QelCheckState state = GetCheckState();
  // Only two-state values map; PartiallyChecked returns false and leaves enable unset.
  if (!QelExpectTrue(state == Checked || state == Unchecked, "check state")) return false;
  enable = state == Checked ? 1 : 0;
  return true;
}

HRESULT QelRovFacetPropertyItem::ApplyToObject(QelRovFacetFilterData* filterData, bool filterRequired) {
  QelBaseUnknown_var object = GetObject();
  if (!QelExpectHandler(object)) return E_UNEXPECTED;
  // filterData may be null only when filterRequired is false.
  if (filterRequired && !QelExpectPointer(filterData)) return E_UNEXPECTED;
  int enable = 0;
  if (!EnableOfCheckState(enable)) return E_UNEXPECTED;
  return QelRovFacetServices::EnableDisableDisplay(object.get(), enable, filterData);
}

bool QelRovFacetPropertyItem::AppendAlias(QelUnicodeString& label, QelBaseUnknown* source, const char* separator) {
  QelVar<QelIAlias> alias(source);
  if (!alias) return false;
  QelUnicodeString text;
  alias->GetAlias(text);
  // The separator goes only between parts: label "a" with alias "b" and separator ", " gives "a,
  // b", while an empty label gives just "b".
  if (!label.IsEmpty()) label += QelUnicodeString(separator);
  label += text;
  return true;
}
