/*
 * Turns one facet property into a row widget: a check box or radio row, a range row with two
 * operator combos and two value editors, or an expander whose grid holds one nested row per
 * sub-property. The constructor resolves the weakly held property, reads its name, check state,
 * radio flag and icon, and picks the kind and style. OnTemplateApplied must then fetch the
 * template's named parts, because BuildContent fills exactly those parts and refuses to run
 * without them. Range edits stay in the row's own values and operator indices, with rangeApplied_
 * false, until OnRangeUpdate writes them to the property. A rebuild goes through RenewOrMake,
 * which reuses old rows where it can and otherwise makes new ones.
 */
#include "QelRovRefinementProperty.h"

#include <iterator>
#include <unordered_map>

#include "QelAssert.h"
#include "QelListValQelBaseUnknown_var.h"
#include "QelRovFacetProperty.h"
#include "QelSYP.h"
#include "QelSYPEventFactory.h"
#include "QelToolkitCheck.h"
#include "QelVidCtlExpander.h"
#include "QelVidCtlImageAndLabelCombo.h"
#include "QelVidCtlLineEditor.h"
#include "QelVidGridConstraints.h"
#include "QelVidLayGrid.h"
#include "QelVidPalette.h"

namespace {
constexpr const char* kSheet = "QelRovRefinementProperty.sypstyle";
// Combo line index -> QelPropertyOperator.
constexpr QelPropertyOperator kLeftOperators[] = {QelPropertyOperatorEqual, QelPropertyOperatorGreater,
                                                  QelPropertyOperatorGreaterOrEqual};
// The upper-bound operators, at the same indices as the texts in kRightTexts.
constexpr QelPropertyOperator kRightOperators[] = {QelPropertyOperatorLess, QelPropertyOperatorLessOrEqual};
// Index 1 shows "<" but stands for Greater, because the lower bound is written before the value,
// as in "bound < t".
constexpr const char* kLeftTexts[] = {"=", "<", "<="};
constexpr const char* kRightTexts[] = {"<", "<="};

// Linear scan that returns -1 when `op` is not in the table. For example, BuildRange's sentinel
// operator of -1 is never found.
int IndexOf(const QelPropertyOperator* table, int size, int op) {
  for (int i = 0; i < size; ++i)
    if (table[i] == op) return i;
  return -1;
}
}  // namespace

// Declared once in a function-local static, with QelVidCtl's meta object as its base.
const QelMetaObject& QelRovRefinementProperty::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare(
      "QelRovRefinementProperty", QelMetaKind::Implementation, &QelVidCtl::MetaObject(), "QelTPSBrowserUIBase");
  return meta;
}
const QelMetaObject* QelRovRefinementProperty::GetMetaObject() const { return &MetaObject(); }

// With no property, kind_ stays KindNone and no style is set.
QelRovRefinementProperty::QelRovRefinementProperty() : QelVidCtl(nullptr, QelString()) {}

QelRovRefinementProperty::QelRovRefinementProperty(QelVidWidget* parent, QelString name, QelBaseUnknown* property,
                                                   bool alternate)
    : QelVidCtl(parent, std::move(name)), property_(property), alternate_(alternate) {
  // `hold` keeps the property alive while the raw pointer `resolved` is in use.
  QelBaseUnknown_var hold;
  QelRovFacetProperty* resolved = ResolveProperty(hold);
  // A property that cannot be resolved leaves the row as KindNone with no style, so later
  // ResolveProperty calls keep reporting.
  if (!resolved) return;
  ReadPropertyFacts(resolved);
  QelListValQelBaseUnknown_var children;
  resolved->GetChildren(children);
  childCount_ = children.Size();
  // Made once: these names are longer than a short string and every row names them.
  static const QelString sheet(kSheet);
  static const QelString singleElement("SingleElementStyle");
  static const QelString expanderStyle("ExpanderStyle");
  static const QelString rangeStyle("RangeStyle");
  static const QelString noVariant;
  const QelString* style = &singleElement;
  kind_ = KindSingleElement;
  // Children take precedence over the range flag. A property with 3 children that is also flagged
  // as a range becomes an expander.
  if (childCount_ > 0) {
    kind_ = KindExpander;
    style = &expanderStyle;
  } else if (resolved->GetFlags() & QelRovFacetProperty::FlagValueRange) {
    kind_ = KindRange;
    style = &rangeStyle;
  }
  SetCustomStyle(sheet, *style, noVariant);
}

QelRovRefinementProperty::~QelRovRefinementProperty() = default;

bool QelRovRefinementProperty::Renew(QelString name, QelBaseUnknown* property, bool alternate,
                                     QelSYPEventHandler* oldForwarder) {
  // Alive as well: a property made where a gone one lay has its address, not its identity.
  if (kind_ != KindSingleElement || !property || !property_.IsAlive() || !property_.RefersTo(property) ||
      !GetAttributes().empty() || !GetLayoutWhenUnvisibleFlag() || GetStyleName().IsEmpty())
    return false;
  QelBaseUnknown_var hold;
  QelRovFacetProperty* resolved = ResolveProperty(hold);
  // A property that has become a range, or has gained children, needs another kind of row.
  if (!resolved || (resolved->GetFlags() & QelRovFacetProperty::FlagValueRange)) return false;
  QelListValQelBaseUnknown_var children;
  resolved->GetChildren(children);
  // The handler count must match exactly: one when `oldForwarder` is given, none when it is not.
  // Any other count means handlers were added after the row was made.
  if (children.Size() > 0 || CountHandlers(SendPropEvent()) != (oldForwarder ? 1 : 0)) return false;
  // This is the last test that can fail, and no state has changed before it, so a false result
  // leaves the row as it was.
  if (oldForwarder && !RemoveHandler(SendPropEvent(), oldForwarder)) return false;
  // SetName runs only when the name actually differs.
  if (GetName() != name) SetName(std::move(name));
  ReadPropertyFacts(resolved);
  childCount_ = 0;
  alternate_ = alternate;
  hovered_ = false;
  // A renewed row starts the way a new row does: with no unapplied range edits and not hovered.
  rangeApplied_ = true;
  DispatchModifyProperty("");
  return true;
}

// Answering ClassIID with `this` is what lets From reach the row without a dynamic_cast. Every
// other interface is left to the base.
void* QelRovRefinementProperty::QueryDirect(const QelIID& iid) {
  return iid == ClassIID ? this : QelVidCtl::QueryDirect(iid);
}

QelString QelRovRefinementProperty::GetResourceFilename(int level) const {
  // Level 0 is this class's own resource name; each higher level asks the base one level lower, so
  // level 2 becomes QelVidCtl's level 1.
  if (level <= 0) return QelString("QelRovRefinementProperty");
  return QelVidCtl::GetResourceFilename(level - 1);
}

QelRovFacetProperty* QelRovRefinementProperty::ResolveProperty(QelBaseUnknown_var& hold) const {
  // Locks the weak reference into `hold`, which the caller keeps alive for as long as it uses the
  // returned pointer.
  hold = property_.Get();
  // When the property is gone, this reports and yields null.
  if (!QelExpectHandler(hold)) return nullptr;
  QelRovFacetProperty* property = QelRovFacetProperty::From(hold.get());
  // A live object that is not a facet property is reported and returns null.
  if (!property) QelAssertPointer();
  return property;
}

void QelRovRefinementProperty::ReadPropertyFacts(QelRovFacetProperty* property) {
  property->GetName(propertyName_);
  property->IsChecked(checked_);
  partial_ = property->GetCheckState() == PartiallyChecked;
  radio_ = (property->GetFlags() & QelRovFacetProperty::FlagRadio) != 0;
  // Cleared first, so the icon read during Renew starts empty instead of carrying over the
  // previous property's icon.
  icon_ = QelUnicodeString();
  property->GetIconName(icon_);
  factsRead_ = true;
}

bool QelRovRefinementProperty::PropertyFactsStand() const {
  // Fast path: facts are read and the property is still alive.
  if (factsRead_ && property_.IsAlive()) return true;
  QelBaseUnknown_var hold;
  // The slow path mainly produces ResolveProperty's report when the property is gone. The result
  // is true only when the facts have been read and the property resolves.
  return ResolveProperty(hold) != nullptr && factsRead_;
}

void QelRovRefinementProperty::OnTemplateApplied() {
  if (kind_ == KindExpander) {
    // The template's named parts must exist before BuildContent runs; without them, BuildContent
    // returns E_UNEXPECTED.
    auto* expander = RetrieveSypNamedObject<QelVidCtlExpander>("ExpanderProp");
    if (!QelExpectPointer(expander)) return;
    // The expander's name is taken from the property name, for example "Size_Expander".
    expander->SetName(QelString(propertyName_.Utf8() + "_Expander"));
    QelBaseUnknown_var hold;
    QelRovFacetProperty* property = ResolveProperty(hold);
    if (!property) return;
    bool expanded = false;
    property->GetExpandedFlag(expanded);
    // The expander opens in the state stored in the model, so a rebuilt section keeps what the
    // user unfolded.
    expander->SetExpandedState(expanded);
    // expander_ is set only once the property resolves, and grid_ only after that.
    expander_ = expander;
    grid_ = RetrieveSypNamedObject<QelVidLayGrid>("GridProp");
  } else if (kind_ == KindRange) {
    leftCombo_ = RetrieveSypNamedObject<QelVidCtlImageAndLabelCombo>("LeftCombo");
    if (!QelExpectPointer(leftCombo_)) return;
    rightCombo_ = RetrieveSypNamedObject<QelVidCtlImageAndLabelCombo>("RightCombo");
    // A missing right combo is reported, but leftCombo_ is kept. BuildRange then refuses to run
    // because rightCombo_ is null.
    if (!rightCombo_) QelAssertPointer();
  }
}

QelVar<QelRovRefinementProperty> QelRovRefinementProperty::RenewOrMake(QelVidWidget* parent, QelString name,
                                                                       QelBaseUnknown* property, bool alternate,
                                                                       QelVidWidget* previous,
                                                                       QelSYPEventHandler* oldForwarder) {
  // From yields null for a widget that is not a refinement row, and that widget is then neither
  // renewed nor lent.
  QelRovRefinementProperty* old = previous ? From(previous) : nullptr;
  // Retained, so the caller's handle and the grid that already holds the row both keep it.
  if (old && old->Renew(name, property, alternate, oldForwarder)) return QelVar<QelRovRefinementProperty>::Retain(old);
  auto row = QelMakeVar<QelRovRefinementProperty>(parent, std::move(name), property, alternate);
  // The old row lends its nested rows to the new row's content. A build failure is reported and
  // yields null.
  if (!QelExpectTrue(QelSucceeded(row->BuildContent(old)))) return nullptr;
  return row;
}

bool QelRovRefinementProperty::PlaceRow(QelVidLayGrid* grid, QelRovRefinementProperty* row, int index,
                                        QelBaseUnknown* property) {
  // The row is added at `index` whether or not it is visible.
  grid->AddWidget(row, QelVidGridConstraints{0, index, 1, 1, 1, 1, 1, 0});
  auto* facetProperty = QelRovFacetProperty::From(property);
  // A property that is not a facet property counts as visible.
  if (!facetProperty || facetProperty->GetVisibleFlag()) return false;
  // Hidden rows take no room in the layout, and their cleared layout flag also stops Renew from
  // reusing them.
  row->SetVisibleFlag(0);
  row->SetLayoutWhenUnvisibleFlag(0);
  return true;
}

HRESULT QelRovRefinementProperty::BuildContent(QelRovRefinementProperty* previous) {
  QelBaseUnknown_var hold;
  QelRovFacetProperty* property = ResolveProperty(hold);
  // A property that cannot be resolved, including a row still of KindNone, fails here.
  if (!property) return E_UNEXPECTED;
  if (kind_ == KindExpander) return BuildSubPropertyWidgets(property, previous);
  if (kind_ == KindRange) return BuildRange(property);
  // A single-element row has no parts to build.
  return S_OK;
}

HRESULT QelRovRefinementProperty::BuildSubPropertyWidgets(QelRovFacetProperty* property,
                                                          QelRovRefinementProperty* previous) {
  if (!QelExpectPointer(grid_)) return E_UNEXPECTED;
  QelListValQelBaseUnknown_var children;
  property->GetChildren(children);
  bool expanded = false;
  property->GetExpandedFlag(expanded);
  // Rows are deferred only for a folded group of more than 64 children. For example, 100 folded
  // children are deferred, while 64 children or an unfolded group are built at once.
  rowsDeferred_ = !expanded && children.Size() > kRowsMadeWhileFolded;
  // The toolkit's readers (the terminal, the page) learn from the expander how many rows
  // unfolding it makes.
  if (expander_ && (rowsDeferred_ || expander_->IntAttribute("deferredRows", 0) != 0))
    expander_->SetAttribute("deferredRows", rowsDeferred_ ? children.Size() : 0);
  // A deferred group returns before taking over `previous`'s rows, so those rows are never reused.
  if (rowsDeferred_) return S_OK;
  // The rows of the same property's previous expander, in order: a group of 10k
  // annotations is then renewed after a click instead of made again.
  std::vector<QelVar<QelVidWidget>> retired;
  // Rows are taken only from a different expander row over the same live property.
  if (previous && previous != this && previous->kind_ == KindExpander && previous->grid_ &&
      previous->property_.IsAlive() && previous->property_.RefersTo(property))
    retired = previous->grid_->TakeWidgets();
  // Each retired row is offered to the new row of its own property, wherever that row now
  // stands: removing items from the middle of a group then renews every row after them
  // instead of making them again.
  std::unordered_map<QelBaseUnknown*, QelVidWidget*> retiredByProperty;
  // Retired widgets that are not refinement rows, or whose property is gone, are left out of the
  // map. For duplicate properties, emplace keeps the first row.
  retiredByProperty.reserve(retired.size());
  for (const QelVar<QelVidWidget>& row : retired)
    if (QelRovRefinementProperty* old = From(row.get()))
      if (QelBaseUnknown* of = old->property_.GetRaw()) retiredByProperty.emplace(of, row.get());
  // The children list is indexed from 1 to Size().
  grid_->Reserve(static_cast<size_t>(children.Size()));
  const std::string baseName = propertyName_.Utf8() + "_Property";
  int hidden = 0;
  for (int i = 1; i <= children.Size(); ++i) {
    QelBaseUnknown* child = children[i].get();
    // Hidden rows are subtracted so that shading alternates over visible rows only. If child 2 of
    // 3 is hidden, i=1 gives 1 (plain) and i=3 gives 3-1=2 (shaded).
    const bool alternate = (i - hidden) % 2 == 0;
    QelVidWidget* old = nullptr;
    if (child)
      if (auto found = retiredByProperty.find(child->GetImpl()); found != retiredByProperty.end()) {
        old = found->second;
        retiredByProperty.erase(found);
      }
    QelVar<QelRovRefinementProperty> widget =
        RenewOrMake(this, QelString(baseName + std::to_string(i - 1)), child, alternate, old, nullptr);
    // A row whose build failed is not placed. Old rows that found no match are let go when
    // `retired` ends.
    if (widget && PlaceRow(grid_, widget.get(), i - 1, child)) ++hidden;
  }
  return S_OK;
}

HRESULT QelRovRefinementProperty::BuildRange(QelRovFacetProperty* property) {
  if (!QelExpectPointer(leftCombo_) || !QelExpectPointer(rightCombo_)) return E_UNEXPECTED;
  // The lines are cleared before refilling, so a rebuild does not add the operators twice.
  leftCombo_->ClearLines();
  for (const char* text : kLeftTexts) leftCombo_->SetLine(QelUnicodeString(text), nullptr, -1, 0);
  rightCombo_->ClearLines();
  for (const char* text : kRightTexts) rightCombo_->SetLine(QelUnicodeString(text), nullptr, -1, 0);

  // Operators outside both tables, so a range that cannot be read is refused below.
  auto leftOp = static_cast<QelPropertyOperator>(-1);
  auto rightOp = static_cast<QelPropertyOperator>(-1);
  double* left = nullptr;
  double* right = nullptr;
  property->GetToleranceValues(leftOp, left, rightOp, right);
  // A bound the property does not give leaves the stored value unchanged.
  if (left) leftValue_ = *left;
  if (right) rightValue_ = *right;
  QelSYPNotifyPropertyChange(this, "LeftValue");
  QelSYPNotifyPropertyChange(this, "RightValue");

  // 3 and 2 are the lengths of the two operator tables.
  const int leftIndex = IndexOf(kLeftOperators, 3, leftOp);
  const int rightIndex = IndexOf(kRightOperators, 2, rightOp);
  // An operator outside both tables is reported and returns E_UNEXPECTED. The indices keep their
  // earlier values, which are -1 on a new row.
  if (!QelExpectTrue(leftIndex >= 0 && rightIndex >= 0)) return E_UNEXPECTED;
  leftOperatorIndex_ = leftIndex;
  rightOperatorIndex_ = rightIndex;
  leftCombo_->SetSelectedIndex(leftIndex);
  rightCombo_->SetSelectedIndex(rightIndex);
  // A range just read from the property counts as applied.
  rangeApplied_ = true;
  QelSYP::LoadResources(this);
  return S_OK;
}

void QelRovRefinementProperty::SetChecked(int value) {
  // Unapplied range edits are stored first when they form a usable range. Left "<" 0.05 with right
  // "<" 0.2 is stored; left 0.3 with right 0.2 is not; left 0 is never stored.
  if (kind_ == KindRange && !rangeApplied_ && leftValue_ > 0.0 &&
      (leftOperatorIndex_ == 0 || (rightValue_ > 0.0 && rightValue_ >= leftValue_)))
    OnRangeUpdate(nullptr, nullptr);
  QelBaseUnknown_var hold;
  QelRovFacetProperty* property = ResolveProperty(hold);
  if (!property) return;
  // Only a value of 1 checks the property; any other value unchecks it.
  property->SetCheck(value == 1);
  QelVar<QelSYPEventArgs> args = QelMakeVar<QelSYPEventArgs>(SendPropEvent());
  args->SetOrigin(this);
  // The event is raised whatever SetCheck did. Only a failed dispatch is reported.
  if (!Dispatch(args.get())) QelAssertBool();
}

QelSYPEvent* QelRovRefinementProperty::SendPropEvent() {
  // One event is shared by all rows. If the factory is missing, the call returns null and the next
  // call tries again.
  static QelSYPEvent* event = nullptr;
  if (!event) {
    QelSYPEventFactory* pEventFactory = QelVidWidget::GetEventFactory();
    if (!QelTkCheckPointer(pEventFactory, "pEventFactory")) return nullptr;
    event = pEventFactory->NewEvent("SendPropEvent", QelSYPEvent::Ancestors, "QelSYPEventArgs", &MetaObject());
  }
  return event;
}

// The palette's roles are fixed, so the blends every row shows are made once.
QelVidColor QelRovRefinementProperty::GetLineColor() const {
  // While hovered, a fixed colour is used that does not depend on the palette.
  if (hovered_) return QelVidColor(106, 158, 190, 100);
  static const QelVidColor plain(0.0, 150, QelVidPalette::ColorRole(1), QelVidPalette::ColorRole(2));
  static const QelVidColor shaded(0.1, 150, QelVidPalette::ColorRole(1), QelVidPalette::ColorRole(2));
  // Alternate rows take the shaded blend.
  return alternate_ ? shaded : plain;
}

QelVidColor QelRovRefinementProperty::GetBorderColor() const {
  if (hovered_) return QelVidColor(33, 110, 159, 120);
  static const QelVidColor border(0.0, 0, QelVidPalette::ColorRole(1), QelVidPalette::ColorRole(2));
  return border;
}

// Without resolvable facts, the icon is hidden rather than showing a stale one.
int QelRovRefinementProperty::GetIconVisibility() const { return PropertyFactsStand() && !icon_.IsEmpty() ? 1 : 0; }

// Read from the model on each call, so the value is 0 when the property is gone.
int QelRovRefinementProperty::GetExpandedFlag() const {
  QelBaseUnknown_var hold;
  QelRovFacetProperty* property = ResolveProperty(hold);
  bool expanded = false;
  if (property) property->GetExpandedFlag(expanded);
  return expanded ? 1 : 0;
}

// When the facts stand, exactly one of the check box and the radio is visible; neither is visible
// when the property is gone.
int QelRovRefinementProperty::GetCheckBoxVisibility() const { return PropertyFactsStand() && !radio_ ? 1 : 0; }

int QelRovRefinementProperty::GetRadioVisibility() const { return PropertyFactsStand() && radio_ ? 1 : 0; }

int QelRovRefinementProperty::GetRangeButtonEnableFlag() const {
  // Enabled for a checked row with unapplied edits when the operator is equality or right >= left.
  // Left 0.3 with right 0.2 under "<" stays disabled.
  return checked_ && !rangeApplied_ && (leftOperatorIndex_ == 0 || rightValue_ >= leftValue_) ? 1 : 0;
}

QelUnicodeString QelRovRefinementProperty::GetIcon() const {
  return PropertyFactsStand() ? icon_ : QelUnicodeString();
}

QelUnicodeString QelRovRefinementProperty::GetLeftValue() const {
  QelUnicodeString text;
  // "%g" gives short texts: 0.05 gives "0.05" and 1e-7 gives "1e-07".
  text.BuildFromNum(leftValue_, "%g");
  return text;
}

QelUnicodeString QelRovRefinementProperty::GetRightValue() const {
  QelUnicodeString text;
  text.BuildFromNum(rightValue_, "%g");
  return text;
}

void QelRovRefinementProperty::OnClick(QelBaseUnknown*, QelSYPEventArgs*) {
  // A click on a mixed group ticks it, which ticks every item under it.
  checked_ = !checked_;
  // The mixed state is dropped, so a partially checked group with checked_ false becomes fully
  // checked.
  partial_ = false;
  SetChecked(checked_ ? 1 : 0);
}

void QelRovRefinementProperty::OnExpanderExpanded(QelBaseUnknown*, QelSYPEventArgs*) {
  QelBaseUnknown_var hold;
  QelRovFacetProperty* property = ResolveProperty(hold);
  if (!property) return;
  property->SetExpandedFlag(true);
  // On the first unfold, rowsDeferred_ is recomputed with expanded now true, so all rows are built
  // and deferredRows is reset to 0.
  if (rowsDeferred_ && QelFailed(BuildSubPropertyWidgets(property, nullptr))) QelAssertBool();
}

void QelRovRefinementProperty::OnExpanderCollapsed(QelBaseUnknown*, QelSYPEventArgs*) {
  QelBaseUnknown_var hold;
  // Folding only records the state; the built rows stay in the grid.
  if (QelRovFacetProperty* property = ResolveProperty(hold)) property->SetExpandedFlag(false);
}

void QelRovRefinementProperty::OnMouseEnter(QelBaseUnknown*, QelSYPEventArgs*) {
  hovered_ = true;
  // Both colours depend on hovered_, so both bindings must read again.
  QelSYPNotifyPropertyChange(this, "LineColor");
  QelSYPNotifyPropertyChange(this, "BorderColor");
}

void QelRovRefinementProperty::OnMouseLeave(QelBaseUnknown*, QelSYPEventArgs*) {
  hovered_ = false;
  QelSYPNotifyPropertyChange(this, "LineColor");
  QelSYPNotifyPropertyChange(this, "BorderColor");
}

void QelRovRefinementProperty::ReadEditor(QelSYPEventArgs* args, double& value) {
  if (!QelExpectPointer(args)) return;
  // Only an event from a line editor is read.
  auto* editor = QelSysDynamicCast<QelVidCtlLineEditor>(args->GetOrigin());
  if (!QelExpectPointer(editor)) return;
  // A text that is not a number leaves the value as it was.
  editor->GetText().ConvertToNum(&value, "%le");
  // Any edit counts as pending, even a non-numeric text that left the value unchanged.
  rangeApplied_ = false;
  QelSYPNotifyPropertyChange(this, "RangeButtonEnableFlag");
}

void QelRovRefinementProperty::LeftEditorEvent(QelBaseUnknown*, QelSYPEventArgs* args) { ReadEditor(args, leftValue_); }

void QelRovRefinementProperty::RightEditorEvent(QelBaseUnknown*, QelSYPEventArgs* args) {
  ReadEditor(args, rightValue_);
}

void QelRovRefinementProperty::LeftComboSelectedEvent(QelBaseUnknown*, QelSYPEventArgs*) {
  if (!QelExpectPointer(leftCombo_)) return;
  leftOperatorIndex_ = leftCombo_->GetSelectedIndex();
  rangeApplied_ = false;
  // Index 0 is equality, which disables the right part, so that flag must be read again.
  QelSYPNotifyPropertyChange(this, "RightPartEnableFlag");
  QelSYPNotifyPropertyChange(this, "RangeButtonEnableFlag");
}

void QelRovRefinementProperty::RightComboSelectedEvent(QelBaseUnknown*, QelSYPEventArgs*) {
  if (!QelExpectPointer(rightCombo_)) return;
  rightOperatorIndex_ = rightCombo_->GetSelectedIndex();
  rangeApplied_ = false;
  QelSYPNotifyPropertyChange(this, "RangeButtonEnableFlag");
}

void QelRovRefinementProperty::OnRangeUpdate(QelBaseUnknown*, QelSYPEventArgs*) {
  // An index outside the combo tables (no range was ever read) would name no operator.
  const bool inTables = leftOperatorIndex_ >= 0 && leftOperatorIndex_ < std::ssize(kLeftOperators) &&
                        rightOperatorIndex_ >= 0 && rightOperatorIndex_ < std::ssize(kRightOperators);
  // A row whose range was never read still has indices of -1 and writes nothing.
  if (!QelExpectTrue(inTables)) return;
  const QelPropertyOperator leftOp = kLeftOperators[leftOperatorIndex_];
  const QelPropertyOperator rightOp = kRightOperators[rightOperatorIndex_];
  const double left = leftValue_;
  // For equality, the upper bound is the left value. "=" with 0.05 writes Equal 0.05 and 0.05 as
  // the upper value.
  const double upper = leftOperatorIndex_ == 0 ? leftValue_ : rightValue_;
  QelBaseUnknown_var hold;
  QelRovFacetProperty* property = ResolveProperty(hold);
  if (!property) return;
  property->SetToleranceValues(leftOp, &left, rightOp, &upper);
  rangeApplied_ = true;
  QelSYPNotifyPropertyChange(this, "RangeButtonEnableFlag");
}
