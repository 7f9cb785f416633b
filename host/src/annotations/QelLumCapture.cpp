/*
 * Implements the capture object. It keeps weak links to its set's implementation and to an
 * optional view, and it retains the camera it is given. It also fixes at construction, from the
 * set, whether it is a light capture. That flag chooses the late type and decides whether the
 * light interface is answered. QueryDirect answers the class identifier with the object itself, so
 * From reaches it without a dynamic_cast.
 */
#include "QelLumCapture.h"

#include "QelLumAnnotationSet.h"
#include "QelMetaObject.h"

const QelMetaObject& QelLumCapture::MetaObject() {
  // The function-local static declares the meta object once, on the first call, and every later
  // call reuses it.
  static const QelMetaObject& meta = QelMetaObject::Declare("QelLumCapture", QelMetaKind::Implementation,
                                                            &QelModelObject::MetaObject(), "QelAnnotationLayer");
  return meta;
}
const QelMetaObject* QelLumCapture::GetMetaObject() const { return &MetaObject(); }
const char* QelLumCapture::GetLateType() const { return light_ ? "QelTPSLightCapture" : "QelLumCapture"; }

QelLumCapture::QelLumCapture(QelLumAnnotationSet* set, std::string alias, std::string icon, QelBaseUnknown* view,
                             QelICamera* camera, bool shown)
    : QelModelObject(std::move(alias), std::move(icon), shown),
      set_(set ? set->GetImpl() : nullptr),
      view_(view),
      camera_(QelVar<QelICamera>::Retain(camera)),
      light_(set && set->IsLight()) {}
QelLumCapture::~QelLumCapture() = default;

void* QelLumCapture::QueryDirect(const QelIID& iid) {
  if (iid == ClassIID) return this;
  // A null answer makes the light interface absent on captures of sets that are not light.
  if (iid == QelITPSLight::IID) return light_ ? static_cast<QelITPSLight*>(this) : nullptr;
  if (void* mine = QelQueryDirect<QelILumCapture, QelISetMember>(this, iid)) return mine;
  return QelModelObject::QueryDirect(iid);
}

QelLumAnnotationSet* QelLumCapture::Set() const { return QelLumAnnotationSet::From(set_.GetRaw()); }

HRESULT QelLumCapture::GetSet(QelBaseUnknown_var& set) {
  set = set_.Get();
  // E_FAIL once the set is gone or DetachSet has reset the link.
  return set ? S_OK : E_FAIL;
}

HRESULT QelLumCapture::GetOwner(QelBaseUnknown_var& set) { return GetSet(set); }

HRESULT QelLumCapture::IsLinkedToView(bool& linked) {
  linked = view_.IsAlive();
  return S_OK;
}

HRESULT QelLumCapture::GetLinkedView(QelBaseUnknown_var& view) {
  view = view_.Get();
  return view ? S_OK : E_FAIL;
}

HRESULT QelLumCapture::GetCamera(QelVar<QelICamera>& camera) {
  camera = camera_;
  // A capture without a camera is not an error: S_FALSE, with an empty camera.
  return camera ? S_OK : S_FALSE;
}
