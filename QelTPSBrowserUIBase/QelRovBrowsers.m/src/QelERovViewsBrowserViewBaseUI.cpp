/*
 * UI adapter on light views and captures that shows one item in the views browser. It reports the
 * item's name, filter text and icon, a thumbnail rendered on first request and then cached, a path
 * element built on first request, and a row introspectable. The item and the browser view are held
 * weakly; the root path and the cached path and thumbnail are held strongly. SetRootPath drops the
 * cached path when the root changes, but nothing here drops the thumbnail.
 */
#include "QelERovViewsBrowserViewBaseUI.h"

#include "Qel3DViewer.h"
#include "QelAssert.h"
#include "QelCommandHeader.h"
#include "QelIAlias.h"
#include "QelIContextualMenu.h"
#include "QelIDbrBrowser.h"
#include "QelIDbrBrowserView.h"
#include "QelIIcon.h"
#include "QelILumCapture.h"
#include "QelMetaObject.h"
#include "QelRovBrowserViewToolbox.h"
#include "QelToolkitCheck.h"

const QelMetaObject& QelERovViewsBrowserViewBaseUI::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare(
      "QelERovViewsBrowserViewBaseUI", QelMetaKind::DataExtension, &QelAdapterVIABaseUI::MetaObject(),
      "QelTPSBrowserUIBase", {"QelTPSLightView", "QelTPSLightCapture"});
  return meta;
}

const QelMetaObject* QelERovViewsBrowserViewBaseUI::GetMetaObject() const { return &MetaObject(); }

QelBaseUnknown* QelERovViewsBrowserViewBaseUI::Create(QelBaseUnknown* extended) {
  return new QelERovViewsBrowserViewBaseUI(extended);
}

QelERovViewsBrowserViewBaseUI::~QelERovViewsBrowserViewBaseUI() = default;

// Held weakly: once the browser view goes, RenderThumbnail and NotifyBrowser find no handler.
HRESULT QelERovViewsBrowserViewBaseUI::SetBrowserView(QelBaseUnknown_var browserView) {
  browserView_ = QelBaseUnknown_WR(browserView.get());
  return S_OK;
}

void QelERovViewsBrowserViewBaseUI::SetRootPath(QelPathElement* path) {
  // The item path was built under the old root path. It also holds the item itself (and
  // the root path the model's root), so a browser that lets its items go with a null root
  // path must be able to break that loop here.
  if (path != rootPath_.get()) itemPath_ = nullptr;
  rootPath_ = QelVar<QelPathElement>::Retain(path);
}

// Writes the row's current shading colour back to it. With no browser view it does nothing and
// returns S_OK. It returns S_FALSE when the introspectable is not a list item.
HRESULT QelERovViewsBrowserViewBaseUI::RefreshItem() {
  if (!browserView_) return S_OK;
  QelISYPIntrospectable* raw = nullptr;
  const HRESULT hr = GetIntrospectable(&raw);
  // Adopt takes over the reference GetIntrospectable added, so releasing intros balances it.
  QelVar<QelISYPIntrospectable> intros = QelVar<QelISYPIntrospectable>::Adopt(raw);
  if (!QelTkCheckCondition(QelSucceeded(hr), "SUCCEEDED(GetIntrospectable( &pIntros ))")) return E_FAIL;
  if (!QelTkCheckHandler(intros, "pIntros")) return E_FAIL;
  QelVar<QelIAfrListItem> row{intros.get()};
  intros = nullptr;
  if (!row) return S_FALSE;
  row->SetShadingColor(row->GetShadingColor());
  return S_OK;
}

// Any property change refreshes the whole row; the arguments are ignored.
HRESULT QelERovViewsBrowserViewBaseUI::RefreshItemProperty(QelString, bool) { return RefreshItem(); }

QelUnicodeString QelERovViewsBrowserViewBaseUI::GetDescription() {
  QelBaseUnknown_var item = item_.Get();
  return QelRovBrowserViewToolbox::GetThumbnailDescription(item);
}

// Unknown column keys give E_FAIL.
HRESULT QelERovViewsBrowserViewBaseUI::GetPropertyValue(const QelString& column, QelUnicodeString& value) {
  QelBaseUnknown_var item = item_.Get();
  if (column == "NAME") {
    QelVar<QelIAlias> named{item.get()};
    if (!QelExpectHandler(named)) return E_UNEXPECTED;
    named->GetAlias(value);
    return S_OK;
  }
  if (column == "ASSOCIATED_FILTER") {
    value = QelRovBrowserViewToolbox::GetThumbnailDescription(item);
    return S_OK;
  }
  return E_FAIL;
}

HRESULT QelERovViewsBrowserViewBaseUI::GetPropertyIcon(const QelString& column, QelUnicodeString& icon) {
  if (column != "NAME") return E_FAIL;
  QelVar<QelIIcon> iconed{item_.Get().get()};
  if (!QelExpectHandler(iconed)) return E_UNEXPECTED;
  iconed->GetIconName(icon);
  return S_OK;
}

// A failure from GetPropertyValue is ignored; S_OK is returned with title possibly unchanged.
HRESULT QelERovViewsBrowserViewBaseUI::GetItemTitle(QelUnicodeString& title) {
  GetPropertyValue("NAME", title);
  return S_OK;
}

// Renders once and caches. A null render leaves thumbnail_ empty, so the next call tries again.
// The caller gets an added reference, or null with S_OK.
HRESULT QelERovViewsBrowserViewBaseUI::GetThumbnail(QelPixelImage** image) {
  if (!QelExpectPointer(image)) return E_UNEXPECTED;
  if (!thumbnail_) thumbnail_ = QelVar<QelPixelImage>::Adopt(RenderThumbnail());
  *image = thumbnail_.get();
  if (*image) (*image)->AddRef();
  return S_OK;
}

// The preview uses viewer 0 of the browser view and is bracketed by BeginPreview/EndPreview.
// EndPreview runs even when nothing is drawn because the item, viewer or root path is missing.
QelPixelImage* QelERovViewsBrowserViewBaseUI::RenderThumbnail() {
  QelVar<QelIDbrBrowserView> view{browserView_.Get().get()};
  if (!QelExpectHandler(view)) return nullptr;
  QelBaseUnknown_var viewerObject = view->GetPreviewViewer(0);
  auto* viewer = QelSysDynamicCast<Qel3DViewer>(viewerObject.get());
  view->BeginPreview();
  QelPixelImage* image = nullptr;
  QelBaseUnknown_var item = item_.Get();
  if (item && viewer && rootPath_)
    image = QelRovBrowserViewToolbox::GetThumbnailPreview(item, viewer, rootPath_.get());
  view->EndPreview();
  return image;
}

// The path is a copy of the root path with the item appended. It is built once and reused until
// SetRootPath changes the root. Every return carries an added reference for the caller.
QelPathElement* QelERovViewsBrowserViewBaseUI::GetPathElement() {
  if (!itemPath_) {
    if (!QelExpectPointer(rootPath_)) return nullptr;
    QelVar<QelPathElement> copy = rootPath_->Copy();
    QelBaseUnknown_var item = item_.Get();
    if (!QelExpectPointer(copy) || !QelExpectPointer(item)) return nullptr;
    copy->AddChildElement(item.get());
    itemPath_ = copy;
  }
  itemPath_->AddRef();
  return itemPath_.get();
}

// introsCreation_ owns the introspectable and intros_ is a weak view of it, so it is created only
// once. If the query fails, *introspectable stays null while S_OK is returned.
HRESULT QelERovViewsBrowserViewBaseUI::GetIntrospectable(QelISYPIntrospectable** introspectable) {
  if (!QelExpectPointer(introspectable)) return E_UNEXPECTED;
  *introspectable = nullptr;
  if (!intros_) {
    if (QelBaseUnknown_var item = item_.Get()) {
      introsCreation_ = QelMakeVar<QelDbrBrowserViewItemIntros>(item.get());
      intros_ = QelBaseUnknown_WR(introsCreation_.get());
    }
  }
  QelBaseUnknown_var row = intros_.Get();
  if (!QelTkCheckHandler(row, "spIntros")) return E_FAIL;
  void* out = nullptr;
  row->QueryInterface(QelISYPIntrospectable::IID, &out);
  *introspectable = static_cast<QelISYPIntrospectable*>(out);
  return S_OK;
}

// The status from GetMenuContainer is passed back even when no menu is set.
HRESULT QelERovViewsBrowserViewBaseUI::GetContextualMenu(QelBaseUnknown_var& menu) {
  QelVar<QelIContextualMenu> contextual{item_.Get().get()};
  if (!contextual) return E_FAIL;
  QelVar<QelIContextualMenuContainer> container;
  const HRESULT status = contextual->GetMenuContainer(container);
  if (QelSucceeded(status) && container) menu = container->GetMenu(0, 0);
  return status;
}

// Only captures start the display-capture command. Anything else, or a missing command header,
// returns S_OK with nothing done.
HRESULT QelERovViewsBrowserViewBaseUI::ActivateItem() {
  if (!QelExpectHandler(QelVar<QelILumCapture>(item_.Get().get()))) return S_OK;
  QelCommandHeader* header = QelCommandHeader::GetHeaderFromList("QelTPSDisplayCaptureHdr", 0);
  if (!QelExpectPointer(header)) return S_OK;
  header->StartCommand();
  return S_OK;
}

// Works only while the browser view is alive and answers QelIDbrBrowser.
HRESULT QelERovViewsBrowserViewBaseUI::NotifyBrowser() {
  QelVar<QelIDbrBrowser> browser{browserView_.Get().get()};
  if (!QelExpectHandler(browser)) return S_OK;
  browser->OnContextObjectChanged();
  return S_OK;
}
