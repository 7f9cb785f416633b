#pragma once
// A collection of the annotation layer: a count and a 0-based item getter.
// Each item is handed out with its own reference, released by the caller's handle.
#include <cstdint>

#include "QelVar.h"

class QelILumCollection : public virtual QelBaseUnknown {
 public:
  using QelInterfaceSelf = QelILumCollection;
  static constexpr QelIID IID = QelIID::Parse("{0342F094-B211-4E1E-9300-0DF6A97A81B9}");

  virtual HRESULT GetCount(uint32_t& count) = 0;
  // E_FAIL and a null item past the end.
  virtual HRESULT GetItem(uint32_t index, QelBaseUnknown_var& item) = 0;

 protected:
  ~QelILumCollection() override = default;
};

// Calls `fn` with each item of `list` in order (a null list has none); an item the list
// does not hand out, or hands out null, is skipped.
template <class Fn>
void QelLumForEachItem(QelILumCollection* list, Fn&& fn) {
  uint32_t count = 0;
  if (!list || list->GetCount(count) != S_OK) return;
  for (uint32_t i = 0; i < count; ++i)
    if (QelBaseUnknown_var item; list->GetItem(i, item) == S_OK && item) fn(item.get());
}
