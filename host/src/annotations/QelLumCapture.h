#pragma once
// QelLumCapture: a capture of a set: an optional stored camera (owned) and an optional
// link to a view of the same set (weak). Captures of light sets have the late type
// "QelTPSLightCapture".
#include "QelBaseUnknown_WR.h"
#include "QelILumCapture.h"
#include "QelISetMember.h"
#include "QelITPSLight.h"
#include "QelModelObject.h"

class QelLumAnnotationSet;

class QelLumCapture : public QelModelObject, public QelILumCapture, public QelISetMember, public QelITPSLight {
 public:
  QelLumCapture(QelLumAnnotationSet* set, std::string alias, std::string icon, QelBaseUnknown* view,
                QelICamera* camera, bool shown);

  // Answered by the class's own QueryDirect, so that the builder and the other objects
  // of the model reach it behind a handle without a dynamic_cast.
  static constexpr QelIID ClassIID = QelIID::Parse("{3BE4DC27-2453-4178-ADA9-CE6EEC1182E0}");
  static QelLumCapture* From(QelBaseUnknown* object) {
    QelBaseUnknown* impl = object ? object->GetImpl() : nullptr;
    return impl ? static_cast<QelLumCapture*>(impl->FindOwnInterface(ClassIID)) : nullptr;
  }

  static const QelMetaObject& MetaObject();
  const QelMetaObject* GetMetaObject() const override;
  const char* GetLateType() const override;

  HRESULT GetSet(QelBaseUnknown_var& set) override;
  // Leaves the object listed under its set without a link back to it.
  void DetachSet() { set_.Reset(); }
  HRESULT IsLinkedToView(bool& linked) override;
  HRESULT GetLinkedView(QelBaseUnknown_var& view) override;
  HRESULT GetCamera(QelVar<QelICamera>& camera) override;
  HRESULT GetOwner(QelBaseUnknown_var& set) override;

  QelLumAnnotationSet* Set() const;
  QelBaseUnknown* LinkedView() const { return view_.GetRaw(); }
  QelICamera* Camera() const { return camera_.get(); }

 protected:
  ~QelLumCapture() override;
  void* QueryDirect(const QelIID& iid) override;

 private:
  QelBaseUnknown_WR set_;
  QelBaseUnknown_WR view_;
  QelVar<QelICamera> camera_;
  bool light_;
};
