/*
 * Holds a chain of objects from the root at index 0 to the leaf at the end, plus a cursor for
 * stepping along it. NextFatherElement walks toward the root and NextChildElement toward the leaf.
 * Each returns the element under the cursor before moving it, and returns null once the cursor is
 * out of range.
 */
#include "QelPathElement.h"

#include "QelAssert.h"
#include "QelMetaObject.h"

const QelMetaObject& QelPathElement::MetaObject() {
  static const QelMetaObject& meta =
      QelMetaObject::Declare("QelPathElement", QelMetaKind::Implementation, &QelBaseUnknown::MetaObject(), "QelHost");
  return meta;
}

void QelPathElement::AddChildElement(QelBaseUnknown* object) {
  // Null is refused, so every stored element can be used without a check.
  if (!QelExpectPointer(object, "path element")) return;
  elements_.emplace_back(object);
}

QelBaseUnknown_var QelPathElement::operator[](int index) const {
  // Indexing here starts at 0, unlike the 1-based lists.
  if (index < 0 || index >= GetSize()) return nullptr;
  return elements_[static_cast<size_t>(index)];
}

QelBaseUnknown_var QelPathElement::GetLeaf() const { return elements_.empty() ? nullptr : elements_.back(); }

QelBaseUnknown_var QelPathElement::NextFatherElement() {
  if (cursor_ < 0 || cursor_ >= GetSize()) return nullptr;
  // With size 3 and the cursor at 2, this yields elements 2, 1 and 0, then null because the cursor
  // is then -1.
  return elements_[static_cast<size_t>(cursor_--)];
}

QelBaseUnknown_var QelPathElement::NextChildElement() {
  if (cursor_ < 0 || cursor_ >= GetSize()) return nullptr;
  // With size 3 and the cursor at 0, this yields 0, 1 and 2, then null because the cursor is then
  // 3.
  return elements_[static_cast<size_t>(cursor_++)];
}

QelVar<QelPathElement> QelPathElement::Copy() const {
  auto copy = QelMakeVar<QelPathElement>();
  copy->elements_ = elements_;
  // The cursor is copied too, so the copy carries on stepping from the same place.
  copy->cursor_ = cursor_;
  return copy;
}

bool QelPathElement::IsSamePath(const QelPathElement* other) const {
  if (!other || other->GetSize() != GetSize()) return false;
  for (size_t i = 0; i < elements_.size(); ++i)
    if (!elements_[i]->IsEqual(other->elements_[i].get())) return false;
  return true;
}
