/*
 * Filters objects for visualisation using components, each of which lists paths. An object is
 * filtered out when its implementation is the leaf of any component's path. Leaves are indexed
 * lazily: each query indexes only the paths a component gained since the last query, counted per
 * component in indexedPaths_. Keep separately records objects by identity.
 */
#include "QelDbrFilter.h"

QelDbrFilter::QelDbrFilter(int type, QelPathElement* root) : type_(type), root_(QelVar<QelPathElement>::Retain(root)) {}

void* QelDbrFilter::QueryDirect(const QelIID& iid) {
  if (void* mine = QelQueryDirect<QelIVisuObjectFilter>(this, iid)) return mine;
  return QelBaseUnknown::QueryDirect(iid);
}

HRESULT QelDbrFilter::AddFilterComponent(QelIDriFilterComponent* component) {
  if (!component) return E_FAIL;
  components_.push_back(QelVar<QelIDriFilterComponent>::Retain(component));
  return S_OK;
}

QelIDriFilterComponent* QelDbrFilter::GetComponent(int index) const {
  // Indexing starts at 0; an out-of-range index gives null.
  return index >= 0 && index < GetComponentCount() ? components_[static_cast<size_t>(index)].get() : nullptr;
}

bool QelDbrFilter::IsFilteredOut(QelBaseUnknown* object) {
  if (!object) return false;
  IndexNewPaths();
  // Comparing by GetImpl lets different interface pointers to one object match.
  return leaves_.count(object->GetImpl()) > 0;
}

void QelDbrFilter::IndexNewPaths() {
  // New components start at 0; with counts [3, 5] and a third component added, this gives [3, 5,
  // 0].
  indexedPaths_.resize(components_.size(), 0);
  for (size_t c = 0; c < components_.size(); ++c) {
    QelIDriFilterComponent* component = components_[c].get();
    // Only paths gained since the last query are read: a component that had 3 indexed and now has
    // 5 adds paths 3 and 4.
    for (int i = indexedPaths_[c], n = component->GetPathCount(); i < n; ++i) {
      QelPathElement* path = component->GetPath(i);
      // Null and empty paths add no leaf.
      if (QelBaseUnknown_var leaf = path ? path->GetLeaf() : nullptr) leaves_.insert(leaf->GetImpl());
    }
    indexedPaths_[c] = component->GetPathCount();
  }
}

void QelDbrFilter::Keep(QelBaseUnknown* object) {
  if (!object) return;
  // Held, so each recorded identity belongs to an object that is still alive.
  kept_.push_back(QelBaseUnknown_var::Retain(object));
  keptIdentities_.insert(object->GetImpl());
}

bool QelDbrFilter::IsKeptIn(QelBaseUnknown* object) { return object && keptIdentities_.count(object->GetImpl()) > 0; }
