/*
 * Builds an annotation model step by step. The constructor makes the root product and the model.
 * Add calls then hang products and rep instances under products, and sets under products, followed
 * by annotations, views and captures under sets. Each handle is checked as belonging to this model
 * before anything is made. Finish hands back the root and drops the builder's hold. After that
 * every Add returns null, SetShape and SetOtherElements return false, and the model setters do
 * nothing. DetachFromSet, SetShown and SwitchLightLoadMode still act on any handle.
 */
#include "QelModelBuilder.h"

#include <unordered_map>

#include "QelAnnotationModel.h"
#include "QelAssert.h"
#include "QelLumAnnotation.h"
#include "QelLumAnnotationSet.h"
#include "QelLumCamera.h"
#include "QelLumCapture.h"
#include "QelLumView.h"
#include "QelPLMProductOccurrence.h"
#include "QelPLMRepInstance.h"
#include "QelPLMRepReference.h"

// Each Add checks the handles it is given: of the expected kind and of this model. A
// loader adds hundreds of thousands of objects, so no check costs a dynamic_cast: the
// annotation layer's classes answer their own class identifier, and the products and
// rep instances, which are few, are found in tables of what this builder made.
struct QelModelBuilder::State {
  QelVar<QelPLMProductOccurrence> root;
  QelVar<QelAnnotationModel> model;
  // Keyed by the implementation, so a handle to any interface of a product finds the same entry.
  std::unordered_map<QelBaseUnknown*, QelPLMProductOccurrence*> products;
  std::unordered_map<QelBaseUnknown*, QelPLMRepInstance*> reps;

  template <class T>
  static T* Found(const std::unordered_map<QelBaseUnknown*, T*>& made, QelBaseUnknown* object) {
    // A null handle is treated like one that is not in the table.
    auto it = object ? made.find(object->GetImpl()) : made.end();
    return Checked(it == made.end() ? nullptr : it->second);
  }
  // A set is its own set. For a set pointer this exact overload is chosen over the template.
  static QelLumAnnotationSet* SetOf(QelLumAnnotationSet* set) { return set; }
  template <class T>
  static QelLumAnnotationSet* SetOf(T* member) {
    // Annotations, views and captures answer through their own Set, which is null once the set is
    // gone or detached.
    return member ? member->Set() : nullptr;
  }
  template <class T>
  static T* Checked(T* found) {
    // A miss is reported, and null is still returned, so the caller refuses the call.
    if (!found) QelAssertBool("object of another kind or another model");
    return found;
  }
  // A set, annotation, view or capture of this model.
  template <class T>
  T* Mine(QelBaseUnknown* object) const {
    T* found = T::From(object);
    QelLumAnnotationSet* set = SetOf(found);
    // A member with no set, or one from a set of another model, is refused like an object of the
    // wrong kind.
    return Checked(set && set->Model() == model.get() ? found : nullptr);
  }
  QelPLMProductOccurrence* Product(QelBaseUnknown* object) const { return Found(products, object); }
  QelPLMRepInstance* Rep(QelBaseUnknown* object) const { return Found(reps, object); }
};

QelModelBuilder::QelModelBuilder(const QelModelProductDesc& root) : state_(std::make_unique<State>()) {
  state_->root = QelMakeVar<QelPLMProductOccurrence>(root.alias, root.icon, root.shown);
  state_->model = QelMakeVar<QelAnnotationModel>(state_->root.get());
  // The root gets true here; products added later get false.
  state_->root->SetModelData(state_->model.get(), true);
  state_->root->SetLightLoadMode(root.lightLoadMode);
  state_->root->SetShape(root.shape);
  // The root is registered so that it can be the parent of AddProduct and the owner of sets and
  // rep instances.
  state_->products.emplace(state_->root->GetImpl(), state_->root.get());
}

QelModelBuilder::~QelModelBuilder() = default;

QelBaseUnknown_var QelModelBuilder::Root() const { return QelBaseUnknown_var(state_->root.get()); }

void QelModelBuilder::SetSourceName(const std::string& name) {
  if (state_->model) state_->model->SetSourceName(name);
}

void QelModelBuilder::SetNotRead(std::vector<QelModelNotRead> notRead) {
  if (state_->model) state_->model->SetNotRead(std::move(notRead));
}

// Static: it works from any object of a model, even after Finish, and gives an empty list when the
// object has no model.
std::vector<QelModelNotRead> QelModelBuilder::NotRead(QelBaseUnknown* object) {
  QelAnnotationModel* model = QelAnnotationModel::Of(object);
  return model ? model->NotRead() : std::vector<QelModelNotRead>{};
}

void QelModelBuilder::SetLengthUnit(const std::string& unit) {
  if (state_->model) state_->model->SetLengthUnit(unit);
}

QelBaseUnknown_var QelModelBuilder::AddProduct(const QelBaseUnknown_var& parent, const QelModelProductDesc& desc) {
  if (!state_->model) return nullptr;
  // The parent must be a product this builder made and has not yet released through Finish.
  auto* father = state_->Product(parent.get());
  if (!father) return nullptr;
  auto child = QelMakeVar<QelPLMProductOccurrence>(desc.alias, desc.icon, desc.shown);
  child->SetModelData(state_->model.get(), false);
  child->SetLightLoadMode(desc.lightLoadMode);
  child->SetPlacement(desc.placement);
  child->SetShape(desc.shape);
  father->AddChild(child.get());
  // Registering the child is what lets it later take children, rep instances and sets.
  state_->products.emplace(child->GetImpl(), child.get());
  return QelBaseUnknown_var(child.get());
}

bool QelModelBuilder::SetShape(const QelBaseUnknown_var& product, std::shared_ptr<const QelMeshShape> shape) {
  if (!state_->model) return false;
  auto* occurrence = state_->Product(product.get());
  if (!occurrence) return false;
  occurrence->SetShape(std::move(shape));
  return true;
}

QelBaseUnknown_var QelModelBuilder::AddRepInstance(const QelBaseUnknown_var& product, const QelModelRepInstanceDesc& desc) {
  if (!state_->model) return nullptr;
  auto* owner = state_->Product(product.get());
  if (!owner) return nullptr;
  // An empty reference alias falls back to the instance's alias.
  auto reference = QelMakeVar<QelPLMRepReference>(desc.referenceAlias.empty() ? desc.alias : desc.referenceAlias, "I_RepReference");
  auto rep = QelMakeVar<QelPLMRepInstance>(owner, desc.alias, desc.icon, reference.get());
  owner->AddRepInstance(rep.get());
  state_->reps.emplace(rep->GetImpl(), rep.get());
  return QelBaseUnknown_var(rep.get());
}

QelBaseUnknown_var QelModelBuilder::AddSet(const QelBaseUnknown_var& owner, const QelModelSetDesc& desc) {
  if (!state_->model) return nullptr;
  auto* product = state_->Product(owner.get());
  if (!product) return nullptr;
  QelPLMRepInstance* rep = nullptr;
  if (desc.rep) {
    rep = state_->Rep(desc.rep);
    // The rep instance must belong to the very product that owns the set.
    const bool ofProduct = rep && rep->Product() && rep->Product()->IsEqual(product);
    if (!QelExpectTrue(ofProduct, "rep instance of another product")) return nullptr;
  }
  auto set = QelMakeVar<QelLumAnnotationSet>(state_->model.get(), product, rep, desc);
  state_->model->AddSet(set.get());
  return QelBaseUnknown_var(set.get());
}

QelBaseUnknown_var QelModelBuilder::AddAnnotation(const QelBaseUnknown_var& set, const QelModelAnnotationDesc& desc) {
  if (!state_->model) return nullptr;
  auto* owner = state_->Mine<QelLumAnnotationSet>(set.get());
  if (!owner) return nullptr;
  auto annotation = QelMakeVar<QelLumAnnotation>(owner, desc);
  owner->AddAnnotation(annotation.get());
  return QelBaseUnknown_var(annotation.get());
}

QelBaseUnknown_var QelModelBuilder::AddView(const QelBaseUnknown_var& set, const QelModelViewDesc& desc) {
  if (!state_->model) return nullptr;
  auto* owner = state_->Mine<QelLumAnnotationSet>(set.get());
  if (!owner) return nullptr;
  // Every element and every view is checked before the view is made, so a refused description
  // leaves the set unchanged. Elements must be annotations of this same set.
  for (QelBaseUnknown* e : desc.elements) {
    auto* annotation = state_->Mine<QelLumAnnotation>(e);
    if (!annotation || annotation->Set() != owner) return nullptr;
  }
  // Reference and related views need only be views of this model, not of this set. Pointers to the
  // two lists avoid copying them.
  for (const auto* views : {&desc.referenceViews, &desc.relatedViews}) {
    for (QelBaseUnknown* v : *views) {
      if (!state_->Mine<QelLumView>(v)) return nullptr;
    }
  }
  auto view = QelMakeVar<QelLumView>(owner, desc.alias, desc.icon, desc.plane, desc.extraction, desc.shown);
  for (QelBaseUnknown* e : desc.elements) view->AddElement(e);
  for (QelBaseUnknown* v : desc.referenceViews) view->AddReferenceView(v);
  for (QelBaseUnknown* v : desc.relatedViews) view->AddRelatedView(v);
  owner->AddView(view.get());
  // The handle is given through the view interface.
  return QelBaseUnknown_var(static_cast<QelITPSView*>(view.get()));
}

QelBaseUnknown_var QelModelBuilder::AddCapture(const QelBaseUnknown_var& set, const QelModelCaptureDesc& desc) {
  if (!state_->model) return nullptr;
  auto* owner = state_->Mine<QelLumAnnotationSet>(set.get());
  if (!owner) return nullptr;
  if (desc.view) {
    auto* view = state_->Mine<QelLumView>(desc.view);
    // The linked view must be a view of the same set as the capture.
    if (!QelExpectTrue(view && view->Set() == owner, "linked view of another set")) return nullptr;
  }
  QelVar<QelICamera> camera;
  if (desc.camera) {
    // Adopt takes the new camera's first reference; the capture's constructor retains its own.
    camera = QelVar<QelICamera>::Adopt(new QelLumCamera(desc.camera->origin, desc.camera->target, desc.camera->zenith));
  }
  auto capture = QelMakeVar<QelLumCapture>(owner, desc.alias, desc.icon, desc.view, camera.get(), desc.shown);
  owner->AddCapture(capture.get());
  // The handle is given through the capture interface.
  return QelBaseUnknown_var(static_cast<QelILumCapture*>(capture.get()));
}

bool QelModelBuilder::SetOtherElements(const QelBaseUnknown_var& set, const std::vector<QelBaseUnknown*>& elements) {
  if (!state_->model) return false;
  auto* owner = state_->Mine<QelLumAnnotationSet>(set.get());
  if (!owner) return false;
  // The elements are passed on as given: only the set is checked here.
  owner->SetOtherElements(elements);
  return true;
}

QelBaseUnknown_var QelModelBuilder::Finish() {
  // The root is taken into the returned handle before the builder drops its own hold, so it
  // survives.
  QelBaseUnknown_var root(state_->root.get());
  state_->root = nullptr;
  state_->model = nullptr;
  state_->products.clear();
  state_->reps.clear();
  return root;
}

bool QelModelBuilder::DetachFromSet(const QelBaseUnknown_var& viewOrCapture) {
  // A view is tried first, then a capture. Any other handle gives false and changes nothing.
  if (auto* view = QelLumView::From(viewOrCapture.get())) {
    view->DetachSet();
    return true;
  }
  if (auto* capture = QelLumCapture::From(viewOrCapture.get())) {
    capture->DetachSet();
    return true;
  }
  return false;
}

bool QelModelBuilder::SetShown(const QelBaseUnknown_var& object, bool shown) {
  // A dynamic cast, so this works on any model object, including products.
  auto* target = QelSysDynamicCast<QelModelObject>(object.get());
  if (!target) return false;
  target->SetShown(shown);
  return true;
}

HRESULT QelModelBuilder::SwitchLightLoadMode(const QelBaseUnknown_var& owner, bool on) {
  auto* product = QelSysDynamicCast<QelPLMProductOccurrence>(owner.get());
  if (!product) return E_FAIL;
  // The product's own result is returned as is.
  return product->SetLightLoadMode(on);
}
