/*
 * Facet item standing for one custom annotation, applied together with a filter data it retains.
 * The constructor reads the display state, then the label from the annotation's navigation names
 * or alias, and the icon. Renew lets an existing item take a fresh annotation for the same object
 * and filter data, updating only what changed and reading the display state again. Applying the
 * check state always passes the filter data as required.
 */
#include "QelRovFacetPropertyItemCustomAnnot.h"

#include <memory>

#include "QelAssert.h"
#include "QelIAlias.h"
#include "QelIIcon.h"
#include "QelINavigateObject.h"
#include "QelRovFacetFilterData.h"

namespace {
// The annotation's first navigation name, else its alias; false when it has neither
// interface.
bool ReadLabel(QelBaseUnknown* annotation, QelUnicodeString& label) {
  label = QelUnicodeString();
  if (QelVar<QelINavigateObject> navigate{annotation}) {
    // Held in a unique_ptr, so the returned list is deleted here.
    std::unique_ptr<QelListValQelUnicodeString> names(navigate->GetIdentificators());
    // The list is 1-based, so this is the first name.
    if (names && names->Size() > 0) label = (*names)[1];
  }
  // An empty first name also falls back to the alias.
  if (!label.IsEmpty()) return true;
  QelVar<QelIAlias> alias(annotation);
  if (!alias) return false;
  alias->GetAlias(label);
  return true;
}
}  // namespace

const QelMetaObject& QelRovFacetPropertyItemCustomAnnot::MetaObject() {
  static const QelMetaObject& meta =
      QelMetaObject::Declare("QelRovFacetPropertyItemCustomAnnot", QelMetaKind::Implementation,
                             &QelRovFacetPropertyItem::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}

const QelMetaObject* QelRovFacetPropertyItemCustomAnnot::GetMetaObject() const { return &MetaObject(); }

QelRovFacetPropertyItemCustomAnnot::QelRovFacetPropertyItemCustomAnnot(QelBaseUnknown* annotation,
                                                                       QelRovFacetFilterData* filterData,
                                                                       QelBaseUnknown* group)
    : QelRovFacetPropertyItem(QelUnicodeString(), group),
      filterData_(QelVar<QelRovFacetFilterData>::Retain(filterData)) {
  SetObject(annotation);
  // The state is read before the checks below, so it is set even when the label or icon fails.
  ReadStateFromDisplay(annotation);
  if (!QelExpectPointer(filterData_)) return;
  QelUnicodeString label;
  // On a missing label the name stays empty and no icon is set.
  if (!ReadLabel(annotation, label)) {
    QelAssertNullHandler();
    return;
  }
  SetName(std::move(label));
  if (!SetIconFrom(annotation)) QelAssertNullHandler();
}

QelRovFacetPropertyItemCustomAnnot::~QelRovFacetPropertyItemCustomAnnot() = default;

HRESULT QelRovFacetPropertyItemCustomAnnot::ApplyCheckState() { return ApplyToObject(filterData_.get(), true); }

bool QelRovFacetPropertyItemCustomAnnot::Renew(QelBaseUnknown* annotation, QelRovFacetFilterData* filterData) {
  // Refuses a null argument, another filter data, or an annotation this item does not stand for.
  if (!annotation || !filterData || filterData_.get() != filterData || !StandsFor(annotation)) return false;
  QelUnicodeString label;
  if (!ReadLabel(annotation, label)) return false;
  QelVar<QelIIcon> icon(annotation);
  if (!icon) return false;
  QelUnicodeString iconName;
  icon->GetIconName(iconName);
  // Compared in place: the prefixed name is built only when it changed.
  const std::string& stored = StoredIconName().Utf8();
  const std::string& prefix = IconPrefix.Utf8();
  const std::string& name = iconName.Utf8();
  // With prefix "normal\" and icon "x", a stored "normal\x" matches: the size test rules out
  // longer or shorter names before the two parts are compared.
  if (stored.size() != prefix.size() + name.size() || stored.compare(0, prefix.size(), prefix) != 0 ||
      stored.compare(prefix.size(), std::string::npos, name) != 0)
    SetIconName(IconPrefix + iconName);
  if (label != StoredName()) SetName(std::move(label));
  // Presentation goes back to a check box and the state to Unchecked before the display is read,
  // so a failing read leaves Unchecked.
  ResetPresentation(FlagsCheckBox);
  SetCheckState(Unchecked);
  ReadStateFromDisplay(annotation);
  return true;
}
