/*
 * Static helpers that render 576x432 thumbnails and describe views and captures for the browser.
 * GetThumbnailPreview pairs a view with its capture and builds the filter and clipping. It places
 * the viewpoint from the capture's camera or reframes it on the view, draws offscreen, and then
 * undoes the filter and clipping. Every path is made with CreateObjectPath: light objects are
 * appended to a copy of the root path, and other objects build their own path.
 * GetThumbnailDescription names the partner of an item: for a view, the capture linked to it; for
 * a capture, its linked view.
 */
#include "QelRovBrowserViewToolbox.h"

#include <cmath>
#include <memory>

#include "QelAnnotationComponents.h"
#include "QelAssert.h"
#include "QelDbrFilterAndClippingController.h"
#include "QelDbrFilterComponent.h"
#include "QelFrm3DCamera.h"
#include "QelFrmLayout.h"
#include "QelFrmWindow.h"
#include "QelIAlias.h"
#include "QelIBuildPath.h"
#include "QelIDriClippingFactory.h"
#include "QelIDriFilterFactory.h"
#include "QelILumCameraGeometry.h"
#include "QelILumCapture.h"
#include "QelILumSet.h"
#include "QelITPSExtractionView.h"
#include "QelITPSLight.h"
#include "QelListValQelBaseUnknown_var.h"
#include "QelOffscreenSupport.h"
#include "QelRovActivateAndDisplayToolbox.h"
#include "QelRovPathElementToolbox.h"

namespace {
// These pixel sizes set both the image and the viewpoint's support area while drawing.
constexpr int kThumbnailWidth = 576;
constexpr int kThumbnailHeight = 432;

// Exactly 1 keeps the vector, exactly 0 gives the x axis, anything else is scaled.
QelMathVector Normalised(const QelMathVector& v) {
  const double s = v.x * v.x + v.y * v.y + v.z * v.z;
  if (s == 1.0) return v;
  if (s == 0.0) return {1.0, 0.0, 0.0};
  // Example: (0, 3, 4) has s = 25 and is scaled by 1/5 to (0, 0.6, 0.8).
  return v * (1.0 / std::sqrt(s));
}

// The view a capture is linked to: only a successful link query answering true counts.
QelBaseUnknown_var LinkedView(QelILumCapture* capture) {
  bool linked = false;
  QelBaseUnknown_var view;
  if (capture && capture->IsLinkedToView(linked) == S_OK && linked) capture->GetLinkedView(view);
  return view;
}

// The viewpoint follows the surface the viewer shows it on.
void FollowSupport(Qel3DViewer* viewer, Qel3DViewpoint* viewpoint) {
  float area[4];
  // The four area values are passed to the viewpoint unchanged and in the same order.
  viewer->GetSupport()->GetArea(area);
  viewpoint->SetSupportArea(area[0], area[1], area[2], area[3]);
}

// A path made by CreateObjectPath, released with its handle.
QelVar<QelPathElement> MakePath(QelBaseUnknown_var& object, QelPathElement* root,
                                QelPathElement* (*create)(QelBaseUnknown_var&, QelPathElement*)) {
  return QelVar<QelPathElement>::Adopt(create(object, root));
}
}  // namespace

// Returns an owned reference. Objects without QelIBuildPath, or a null root path, give null.
QelPathElement* QelRovBrowserViewToolbox::CreateObjectPath(QelBaseUnknown_var& object, QelPathElement* rootPath) {
  if (!QelExpectPointer(rootPath)) return nullptr;
  QelVar<QelIBuildPath> builder{object.get()};
  if (!QelExpectHandler(builder)) return nullptr;
  if (!QelVar<QelITPSLight>(object.get())) return builder->BuildPath(rootPath).Detach();
  QelVar<QelPathElement> copy = rootPath->Copy();
  if (!QelExpectPointer(copy)) return nullptr;
  copy->AddChildElement(object.get());
  return copy.Detach();
}

// Uses the plane of the first reference view of an extraction view, or of the view itself. The
// camera keeps its origin-target distance. Its target is projected onto the plane, it looks along
// the normalised negative normal, and its origin backs off by that distance. Example: normal
// (0,0,2), target (1,1,5), distance 10 give sight (0,0,-1), target (1,1,0), origin (1,1,10). No
// plane or a zero normal gives S_FALSE.
HRESULT QelRovBrowserViewToolbox::ComputeCameraFromView(QelVar<QelITPSView>& view, QelVar<QelI3DCamera>& camera) {
  if (!QelExpectHandler(view) || !QelExpectHandler(camera)) return E_UNEXPECTED;
  QelVar<QelITPSView> reference;
  if (QelVar<QelITPSExtractionView> extraction{view.get()}) {
    QelVar<QelILumCollection> references;
    uint32_t count = 0;
    if (extraction->GetReferenceViews(references) == S_OK && references && references->GetCount(count) == S_OK &&
        count != 0) {
      QelBaseUnknown_var first;
      references->GetItem(0, first);
      reference = QelVar<QelITPSView>(first.get());
    }
  }
  if (!reference) reference = view;
  if (!QelExpectHandler(reference)) return E_UNEXPECTED;
  QelMathPlane* allocated = nullptr;
  reference->GetPlane(allocated);
  if (!allocated) return S_FALSE;
  // GetPlane hands over an allocated plane; it is copied and deleted here.
  const QelMathPlane plane = *allocated;
  delete allocated;

  const QelMathVector n = plane.GetNormal();
  if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0) return S_FALSE;
  const QelMathVector sight = Normalised(-n);
  const QelMathVector up = plane.GetSecondDirection();
  QelMathPoint target, origin;
  camera->GetTarget(target);
  camera->GetOrigin(origin);
  const double distance = origin.DistanceTo(target);
  const QelMathPoint projected = plane.Projection(target);
  camera->SetOrigin(projected - sight * distance);
  camera->SetTarget(projected);
  camera->SetDirection(sight);
  camera->SetZenith(up);
  return S_OK;
}

// The capture is the leaf of capturePath. A stored camera is copied into a new camera. A
// camera-geometry component bound to that copy and path supplies eye, sight, up and target, which
// are moved into context coordinates. Without a stored camera, the viewpoint follows the viewer
// support and reframes on the capture's linked view; S_FALSE if it is not linked.
HRESULT QelRovBrowserViewToolbox::ApplyCaptureViewpoint(QelPathElement* capturePath, Qel3DViewer* viewer,
                                                        QelPathElement* rootPath) {
  if (!QelExpectPointer(capturePath) || !QelExpectPointer(viewer)) return E_UNEXPECTED;
  Qel3DViewpoint* viewpoint = viewer->GetMain3DViewpoint();
  capturePath->InitToLeafElement();
  QelVar<QelILumCapture> capture{capturePath->NextFatherElement().get()};
  if (!QelExpectHandler(capture)) return E_UNEXPECTED;
  QelVar<QelICamera> stored;
  capture->GetCamera(stored);
  if (stored) {
    QelMathTransformation toContext;
    QelRovPathElementToolbox::GetMechPartToContextTransfo(capturePath, toContext);
    QelVar<QelFrm3DCamera> created = QelMakeVar<QelFrm3DCamera>("UndefCam");
    if (!QelExpectPointer(created)) return E_UNEXPECTED;
    QelVar<QelI3DCamera> camera{created.get()};
    created = nullptr;
    if (!QelExpectHandler(camera)) return E_UNEXPECTED;
    // Working on a copy leaves the capture's stored camera unchanged.
    camera->CopyFrom(stored.get());
    QelBaseUnknown_var made;
    QelLumInstantiateComponentBase(kQelCameraGeometryComponent, made);
    QelVar<QelILumCameraGeometry> geometry{made.get()};
    if (!QelExpectPointer(geometry)) return E_UNEXPECTED;
    geometry->Bind(camera.get(), capturePath);
    QelMathPoint eye, target;
    QelMathVector sight, up;
    geometry->GetEyePoint(eye);
    geometry->GetSightVector(sight);
    geometry->GetUpVector(up);
    geometry->GetTargetPoint(target);
    const QelMathPoint o = toContext.Apply(eye);
    const QelMathVector s = Normalised(toContext.ApplyToVector(sight));
    const QelMathVector u = Normalised(toContext.ApplyToVector(up));
    const QelMathPoint p = toContext.Apply(target);
    camera->SetOrigin(o);
    camera->SetDirection(s);
    camera->SetZenith(u);
    camera->SetTarget(p);
    geometry = nullptr;
    made = nullptr;
    ApplyCameraToViewpoint(viewpoint, camera.get(), 0);
    // Setting the transformed values after ApplyCameraToViewpoint makes them override what that
    // call set.
    viewpoint->SetOrigin(o);
    viewpoint->SetOrientation(QelMathDirectionf(s), QelMathDirectionf(u));
    viewpoint->SetTarget(QelMathPointf(p));
    return S_OK;
  }
  FollowSupport(viewer, viewpoint);
  QelBaseUnknown_var view = LinkedView(capture.get());
  if (!view) return S_FALSE;
  QelVar<QelPathElement> viewPath = MakePath(view, rootPath, CreateObjectPath);
  QelRovActivateAndDisplayToolbox::ReframeViewpointOnDisplayArea(viewPath.get(), viewer, viewpoint);
  return S_OK;
}

// Returns an owned image, or null. Each filter or clipping applied to the viewpoint is removed
// again before returning, on both the success and the drawing-support failure paths.
QelPixelImage* QelRovBrowserViewToolbox::GetThumbnailPreview(QelBaseUnknown_var& item, Qel3DViewer* viewer,
                                                             QelPathElement* rootPath) {
  if (!QelExpectHandler(item)) return nullptr;
  if (!QelExpectPointer(viewer)) return nullptr;
  Qel3DViewpoint* viewpoint = viewer->GetMain3DViewpoint();
  QelVar<QelITPSView> view{item.get()};
  QelVar<QelILumCapture> capture{item.get()};
  // A capture's view is its linked view, or null when it is not linked.
  if (capture) view = QelVar<QelITPSView>(LinkedView(capture.get()).get());

  QelVar<QelDbrFilter> filter;
  QelVar<QelDbrClipping> clipping;
  // For a bare view, the first capture of its set linked to that view is used as its capture.
  if (view && !capture) {
    QelBaseUnknown_var setObject;
    if (!QelExpectTrue(view->GetSet(setObject) == S_OK)) return nullptr;
    QelVar<QelILumSet> set{setObject.get()};
    if (!QelExpectHandler(set)) return nullptr;
    QelVar<QelILumCollection> captures;
    if (!QelExpectTrue(set->GetCaptures(captures) == S_OK)) return nullptr;
    if (!QelExpectPointer(captures)) return nullptr;
    uint32_t count = 0;
    captures->GetCount(count);
    for (uint32_t i = 0; i < count; ++i) {
      QelBaseUnknown_var entry;
      if (captures->GetItem(i, entry) != S_OK) {
        QelAssertBool();
        continue;
      }
      if (!entry) {
        QelAssertPointer();
        continue;
      }
      QelVar<QelILumCapture> candidate{entry.get()};
      QelBaseUnknown_var linked = LinkedView(candidate.get());
      if (linked && view->IsEqual(linked.get())) {
        capture = candidate;
        break;
      }
    }
    if (!capture) {
      // A view no capture uses shows its set with everything the view does not hold left out.
      QelVar<QelPathElement> root = QelDbrFilterAndClippingController::GetRootPath(rootPath);
      filter = QelMakeVar<QelDbrFilter>(0, root.get());
      QelVar<QelDbrFilterComponent> component = QelMakeVar<QelDbrFilterComponent>();
      if (!QelExpectPointer(component)) return nullptr;
      filter->AddFilterComponent(QelVar<QelIDriFilterComponent>(component.get()).get());
      component->SetFilterComponentInfo(0, 0);
      QelVar<QelILumCollection> held;
      view->GetElements(held);
      if (!QelExpectPointer(held)) return nullptr;
      QelListValQelBaseUnknown_var kept;
      uint32_t heldCount = 0;
      held->GetCount(heldCount);
      for (uint32_t i = 0; i < heldCount; ++i) {
        QelBaseUnknown_var element;
        held->GetItem(i, element);
        if (element) kept.Append(element.get());
      }
      QelVar<QelILumCollection> all;
      set->GetElements(all);
      if (!QelExpectPointer(all)) return nullptr;
      uint32_t allCount = 0;
      all->GetCount(allCount);
      for (uint32_t i = 0; i < allCount; ++i) {
        QelBaseUnknown_var element;
        all->GetItem(i, element);
        // Locate is non-zero for elements the view holds. Example: set {a, b, c} and a view
        // holding {b} give filter paths for a and c.
        if (!element || kept.Locate(element.get()) != 0) continue;
        QelVar<QelPathElement> path = MakePath(element, rootPath, CreateObjectPath);
        component->AddPathElement(path.get());
      }
    }
  }

  if (capture) {
    QelVar<QelIDriFilterFactory> filters{capture.get()};
    QelVar<QelIDriClippingFactory> clippings{capture.get()};
    if (filters || clippings) {
      QelBaseUnknown_var asObject{capture.get()};
      QelVar<QelPathElement> path = MakePath(asObject, rootPath, CreateObjectPath);
      if (filters) filters->GetFilter(path.get(), false, filter);
      // The capture's clipping is taken only with no view. When there is a view, its clipping is
      // fetched below instead.
      if (clippings && !view) clippings->GetClipping(path.get(), true, clipping);
    }
  }
  if (view) {
    if (QelVar<QelIDriClippingFactory> clippings{view.get()}) {
      QelBaseUnknown_var asObject{view.get()};
      QelVar<QelPathElement> path = MakePath(asObject, rootPath, CreateObjectPath);
      clippings->GetClipping(path.get(), true, clipping);
    }
  }
  // applied also decides the cleanup: remove the filter and clipping, or only the viewer's
  // clipping plane.
  const bool applied = filter || clipping;
  if (applied) {
    auto info = QelMakeVar<QelDbrWidgetManagerInfoFilterAndCutting>();
    QelDbrFilterAndClippingController::ApplyFilterAndClipping(filter.get(), clipping.get(), viewpoint, info.get());
  }

  if (capture) {
    // PrepareViewpoint runs before the capture's camera is applied.
    viewer->PrepareViewpoint();
    QelBaseUnknown_var asObject{capture.get()};
    QelVar<QelPathElement> path = MakePath(asObject, rootPath, CreateObjectPath);
    ApplyCaptureViewpoint(path.get(), viewer, rootPath);
  } else {
    FollowSupport(viewer, viewpoint);
    QelBaseUnknown_var asObject{view.get()};
    QelVar<QelPathElement> path = MakePath(asObject, rootPath, CreateObjectPath);
    QelRovActivateAndDisplayToolbox::ReframeViewpointOnDisplayArea(path.get(), viewer, viewpoint);
  }

  auto image = QelMakeVar<QelPixelImage>(kThumbnailWidth, kThumbnailHeight, static_cast<int>(QelPixelImageFormat::RGB));
  // Copies the current window viewer's view modes so the thumbnail matches the screen.
  InitializeViewModesFomCurrentViewer(viewer);
  QelVar<QelOffscreenSupport> support = createSupport(viewer->GetSupport(), image.get());
  if (!support) {
    QelAssertPointer();
    // Nothing may stay filtered or clipped in the viewer once the preview is given up.
    if (applied) QelDbrFilterAndClippingController::RemoveFilterAndClipping(viewpoint, 0);
    return nullptr;
  }
  // The picture is drawn for the thumbnail's own proportions, not the window's.
  viewpoint->SetSupportArea(0.0f, 0.0f, static_cast<float>(kThumbnailWidth), static_cast<float>(kThumbnailHeight));
  support->SetBackgroundColor(0.5f, 0.5f, 0.5f);
  // Sprites are switched on, and their maps flagged for update, only when they were not already
  // on.
  if (support->GetTextSprites() != 1) {
    support->SetTextSprites(1);
    support->SetUpdateSpritesMapsFlag(1);
  }
  support->Draw();
  // The offscreen support is released before the filter and clipping are removed.
  support = nullptr;
  if (applied)
    QelDbrFilterAndClippingController::RemoveFilterAndClipping(viewpoint, 0);
  else
    viewer->RemoveClippingPlane();
  return image.Detach();
}

// Scans the set's captures. For a view it takes the alias of the first capture linked to it; for a
// capture it takes the alias of that capture's linked view. The result is empty with no match, and
// a null entry ends the scan early.
QelUnicodeString QelRovBrowserViewToolbox::GetThumbnailDescription(QelBaseUnknown_var& item) {
  QelUnicodeString result;
  QelVar<QelITPSView> view{item.get()};
  QelVar<QelILumCapture> capture{item.get()};
  QelVar<QelILumSet> set;
  if (view) {
    QelBaseUnknown_var owner;
    view->GetSet(owner);
    if (!QelExpectPointer(owner)) return result;
    set = QelVar<QelILumSet>(owner.get());
  } else if (capture) {
    QelBaseUnknown_var owner;
    capture->GetSet(owner);
    set = QelVar<QelILumSet>(owner.get());
  }
  if (!QelExpectHandler(set)) return result;
  QelVar<QelILumCollection> captures;
  set->GetCaptures(captures);
  if (!QelExpectPointer(captures)) return result;
  uint32_t count = 0;
  captures->GetCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    QelBaseUnknown_var entry;
    captures->GetItem(i, entry);
    if (!QelExpectPointer(entry)) return result;
    QelBaseUnknown_var linked = LinkedView(QelVar<QelILumCapture>(entry.get()).get());
    if (!linked) continue;
    QelBaseUnknown* named = nullptr;
    if (view && view->IsEqual(linked.get()))
      named = entry.get();
    else if (!view && entry->IsEqual(capture.get()))
      named = linked.get();
    if (!named) continue;
    QelVar<QelIAlias> alias{named};
    if (!QelExpectHandler(alias)) return result;
    alias->GetAlias(result);
    return result;
  }
  return result;
}

// Needs a current layout, window and viewer as well as viewer. If any is missing it returns
// E_UNEXPECTED without changing any mode, and Update runs only after every mode is copied.
HRESULT QelRovBrowserViewToolbox::InitializeViewModesFomCurrentViewer(Qel3DViewer* viewer) {
  QelFrmLayout* layout = QelFrmLayout::GetCurrentLayout();
  QelFrmWindow* window = layout ? layout->GetCurrentWindow() : nullptr;
  QelBaseUnknown_var held = window ? window->GetViewer() : QelBaseUnknown_var();
  auto* current = QelSysDynamicCast<QelViewer>(held.get());
  if (!layout || !window || !current || !viewer) {
    QelAssertPointer();
    return E_UNEXPECTED;
  }
  // Bit 1 before bit 0, then every further bit up to 0x100000: 21 in all.
  viewer->SetViewMode(0x2, current->ViewMode(0x2));
  viewer->SetViewMode(0x1, current->ViewMode(0x1));
  for (uint32_t bit = 0x4; bit <= 0x100000; bit <<= 1) viewer->SetViewMode(bit, current->ViewMode(bit));
  viewer->Update();
  return S_OK;
}
