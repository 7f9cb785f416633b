#pragma once
// QelHostDisplayRecorder: which objects of a model were shown or hidden while it lived.
// Recording starts in the constructor and ends at Stop or in the destructor, so an early
// return or an exception cannot leave it on. One at a time per model and subscriber.
#include <map>
#include <string>
#include <vector>

#include "QelCallbackManager.h"
#include "QelVar.h"

class QelHostDisplayRecorder {
 public:
  // Names (QelHostDisplayReasons::NameOf) in the order of each object's first change.
  struct Changes {
    std::vector<std::string> shown, hidden;
  };

  // Records the changes of the model `objectOfModel` belongs to for `subscriber`, which is
  // held weakly; nothing is recorded without a model.
  QelHostDisplayRecorder(QelBaseUnknown* objectOfModel, QelBaseUnknown* subscriber);
  ~QelHostDisplayRecorder();
  QelHostDisplayRecorder(const QelHostDisplayRecorder&) = delete;
  QelHostDisplayRecorder& operator=(const QelHostDisplayRecorder&) = delete;

  // Ends the recording and answers the objects whose shown state now differs from the one
  // they had at their first change; one changed and changed back is in neither list.
  Changes Stop();
  bool IsRecording() const { return callback_ != 0; }

 private:
  void Release();

  QelCallbackId callback_ = 0;
  std::vector<QelBaseUnknown_var> changed_;      // in order of first change
  std::map<QelBaseUnknown*, bool> shownBefore_;  // by implementation, the state before
};
