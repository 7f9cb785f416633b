/*
 * Runs a browser view. Open asks a context factory on the object for a context of this browser's
 * type. Refresh lists the context's named nodes and their items and hands each item this view and
 * the root path. Given an editor, Open also registers a callback that makes the context follow the
 * UI-active object. Close and the destructor undo both. Context notifications rebuild or empty the
 * node list.
 */
#include "QelDbrBrowser.h"

#include "QelAssert.h"
#include "QelCallbackManager.h"
#include "QelFrmEditor.h"
#include "QelIDbrBrowserContextFactory.h"
#include "QelIDbrBrowserViewBaseUI.h"
#include "QelIVIABaseUI.h"
#include "QelListValQelUnicodeString.h"
#include "QelMetaObject.h"

const QelMetaObject& QelDbrBrowser::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare("QelDbrBrowser", QelMetaKind::Implementation,
                                                            &QelBaseUnknown::MetaObject(), "QelReviewFramework");
  return meta;
}

QelDbrBrowser::QelDbrBrowser(int browserType, QelPathElement* rootPath, QelBaseUnknown* previewViewer)
    : type_(browserType),
      rootPath_(QelVar<QelPathElement>::Retain(rootPath)),
      previewViewer_(previewViewer) {}

QelDbrBrowser::~QelDbrBrowser() {
  // The callback captures this, so it is removed before the browser goes away.
  StopFollowing();
  DetachItems();
  // The context is let go without a reset (Close is the orderly way), so a context must
  // survive being dropped unreset.
  context_ = nullptr;
}

void QelDbrBrowser::DetachItems() {
  // An item keeps the root path it was given, and the root path holds the model's root,
  // which owns the item: the loop is broken when the browser stops showing the item.
  for (const Node& node : nodes_)
    for (const auto& item : node.items)
      if (QelVar<QelIDbrBrowserViewBaseUI> ui{item.get()}) ui->SetRootPath(nullptr);
  nodes_.clear();
}

void* QelDbrBrowser::QueryDirect(const QelIID& iid) {
  if (void* mine = QelQueryDirect<QelIDbrBrowser, QelIDbrBrowserView>(this, iid)) return mine;
  return QelBaseUnknown::QueryDirect(iid);
}

HRESULT QelDbrBrowser::Open(QelBaseUnknown* object, QelFrmEditor* editor) {
  // Closing first means a reopened browser drops its previous context, callback and items.
  Close();
  QelVar<QelIDbrBrowserContextFactory> factory{object};
  if (!factory) return E_FAIL;
  int type = type_;
  // S_FALSE tells the caller the browser is not offered here, as distinct from the E_FAIL of a
  // real failure.
  if (!factory->IsBrowserAvailable(type)) return S_FALSE;
  // The cast picks the QelIDbrBrowser base out of the two interfaces this class answers.
  QelBaseUnknown_var self(static_cast<QelIDbrBrowser*>(this));
  QelBaseUnknown_var made = factory->GetBrowserContext(type, self);
  context_ = QelVar<QelIDbrBrowserContext>(made.get());
  // A made object that is not a context also ends here with E_FAIL.
  if (!context_) return E_FAIL;
  context_->InitContents(nullptr);
  editor_ = QelBaseUnknown_WR(editor);
  if (editor) {
    // The callback is keyed on the editor and this browser as QelIDbrBrowser, the same key
    // StopFollowing removes with.
    QelCallbackManager::Get().AddCallback(editor, kQelUIActiveObjectChanged, static_cast<QelIDbrBrowser*>(this),
                                          [this](QelBaseUnknown*, QelBaseUnknown*) { FollowUIActiveObject(); });
  }
  // On failure the context and callback stay in place until Close or the destructor.
  if (Refresh() != S_OK) return E_FAIL;
  // Opened while another product is UI-active, the browser shows that product's sets at once.
  QelBaseUnknown_var active = editor && editor->GetUIActivePath() ? editor->GetUIActivePath()->GetLeaf() : nullptr;
  // Not followed when the active object is the one just opened.
  if (active && !active->IsEqual(object)) FollowUIActiveObject();
  return S_OK;
}

HRESULT QelDbrBrowser::Close() {
  StopFollowing();
  // Following is stopped even when there is no context to close.
  if (!context_) return S_FALSE;
  // The context is reset before it is dropped, and items are detached afterwards.
  context_->ResetContents(nullptr);
  context_ = nullptr;
  DetachItems();
  return S_OK;
}

void QelDbrBrowser::StopFollowing() {
  if (QelBaseUnknown_var editor = editor_.Get())
    QelCallbackManager::Get().RemoveCallbacksOn(editor.get(), static_cast<QelIDbrBrowser*>(this));
  editor_.Reset();
}

void QelDbrBrowser::FollowUIActiveObject() {
  QelBaseUnknown_var editorObject = editor_.Get();
  auto* editor = QelSysDynamicCast<QelFrmEditor>(editorObject.get());
  // The editor comes back through Get and may be gone; nothing is done then.
  if (!editor || !context_) return;
  QelVar<QelIDbrBrowserContext> context = context_;  // the context may empty the browser
  QelBaseUnknown_var active = editor->GetUIActivePath()->GetLeaf();
  context->ChangeContextObject(active);
}

std::vector<QelString> QelDbrBrowser::GetColumns(QelListValQelUnicodeString& headers) const {
  std::vector<QelString> columns;
  // Without a context, the columns come back empty and the headers are left unchanged.
  if (context_) context_->GetColumns(type_, columns, headers);
  return columns;
}

HRESULT QelDbrBrowser::Refresh() {
  // Old items are detached even when no new list can be built.
  DetachItems();
  if (!context_) return S_FALSE;
  std::vector<QelString> names;
  // If listing fails, the browser is left with no nodes.
  if (context_->ListNodeNames(type_, names) != S_OK) return E_FAIL;
  // Items are given the view interface here, whereas the callback and context use QelIDbrBrowser.
  QelBaseUnknown_var self(static_cast<QelIDbrBrowserView*>(this));
  for (const QelString& name : names) {
    Node node{name, {}};
    context_->ListNodeItems(name, node.items);
    for (const auto& item : node.items) {
      QelVar<QelIDbrBrowserViewBaseUI> ui{item.get()};
      // Items without the view UI interface stay in the node but get no view or root path.
      if (!ui) continue;
      ui->SetBrowserView(self);
      // DetachItems later sets this back to null.
      ui->SetRootPath(rootPath_.get());
    }
    nodes_.push_back(std::move(node));
  }
  return S_OK;
}

HRESULT QelDbrBrowser::OnContextEmptied() {
  // The counters only record how many notifications have arrived.
  ++emptied_;
  DetachItems();
  return S_OK;
}

HRESULT QelDbrBrowser::OnContextObjectChanged() {
  ++rebuilds_;
  return Refresh();
}

HRESULT QelDbrBrowser::OnContentsRebuilt() {
  ++rebuilds_;
  return Refresh();
}

HRESULT QelDbrBrowser::Activate(QelBaseUnknown* item) {
  QelVar<QelIVIABaseUI> ui{item};
  if (!ui) return E_FAIL;
  QelBaseUnknown_var editorObject = editor_.Get();
  // Chosen afresh even when it is already selected: activating changes the display, and
  // whoever follows the selection must hear of it again.
  if (auto* editor = QelSysDynamicCast<QelFrmEditor>(editorObject.get())) {
    editor->SetSelection(nullptr);
    editor->SetSelection(item);
  }
  // The item is activated even when there is no editor to select it in.
  return ui->ActivateItem();
}

QelPathElement* QelDbrBrowser::GetRootPath() {
  if (!rootPath_) return nullptr;
  // The caller receives its own reference and must release it.
  rootPath_->AddRef();
  return rootPath_.get();
}

// Only viewer 0 exists; any other index gives null.
QelBaseUnknown_var QelDbrBrowser::GetPreviewViewer(int which) { return which == 0 ? previewViewer_ : nullptr; }

HRESULT QelDbrBrowser::BeginPreview() {
  // A second begin fails without counting as another preview.
  if (!QelExpectTrue(!inPreview_, "preview begun twice")) return E_UNEXPECTED;
  inPreview_ = true;
  ++previews_;
  return S_OK;
}

HRESULT QelDbrBrowser::EndPreview() {
  // Ending a preview that was never begun answers S_FALSE.
  if (!inPreview_) return S_FALSE;
  inPreview_ = false;
  return S_OK;
}
