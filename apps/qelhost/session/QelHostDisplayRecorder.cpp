/*
 * Records which objects of a model change between shown and hidden. A display-change callback is
 * registered at construction and removed by Release. The callback stores each object's state
 * before its first change. Stop then compares that state with the object's current state. Release
 * clears callback_, so a second call from the destructor after Stop does nothing.
 */
#include "QelHostDisplayRecorder.h"

#include "QelHostDisplayReasons.h"
#include "QelRovFacetServices.h"

QelHostDisplayRecorder::QelHostDisplayRecorder(QelBaseUnknown* objectOfModel, QelBaseUnknown* subscriber) {
  if (!objectOfModel) return;
  callback_ = QelRovFacetServices::AddDisplayChangeCallback(
      objectOfModel, subscriber, [this](QelBaseUnknown*, QelBaseUnknown* object) {
        if (!object) return;
        QelBaseUnknown_var held(object);
        // Told after the change: the state before is the other one.
        if (shownBefore_.emplace(held->GetImpl(), !QelHostDisplayReasons::IsShown(object)).second)
          changed_.push_back(held);
      });
}

QelHostDisplayRecorder::~QelHostDisplayRecorder() { Release(); }

void QelHostDisplayRecorder::Release() {
  if (callback_) QelCallbackManager::Get().RemoveCallback(callback_);
  callback_ = 0;
}

QelHostDisplayRecorder::Changes QelHostDisplayRecorder::Stop() {
  Release();
  Changes changes;
  for (const auto& object : changed_) {
    const bool now = QelHostDisplayReasons::IsShown(object.get());
    if (now != shownBefore_[object->GetImpl()])
      (now ? changes.shown : changes.hidden).push_back(QelHostDisplayReasons::NameOf(object.get()));
  }
  // The objects are not held past the recording.
  changed_.clear();
  shownBefore_.clear();
  return changes;
}
