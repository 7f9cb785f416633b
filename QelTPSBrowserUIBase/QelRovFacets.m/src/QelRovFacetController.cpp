/*
 * Keeps a single process-wide controller that decides, per workbench setting, whether the current
 * editor shows a data filtering panel, and owns one facet group per editor in groups_. Create
 * hands out references to that instance only while refinement dev is active, and ReleaseAtUnload
 * tears it down. The constructor subscribes to active-object changes on the layout, to access
 * changes on the frame dispatcher and to modifications of the settings repository. Each handler
 * reads an int keyed by workbench name and then creates, refreshes, closes or destroys the
 * editor's group panel. The window-activation and editor-close subscriptions are added lazily, and
 * RemoveCallbacks must run before the instance is released because every callback captures this.
 */
#include "QelRovFacetController.h"

#include "QelApplicationFrame.h"
#include "QelAssert.h"
#include "QelFrmContext.h"
#include "QelFrmEditor.h"
#include "QelFrmLayout.h"
#include "QelRovFacetGroup.h"
#include "QelRovFacetServices.h"
#include "QelSettingNotif.h"
#include "QelSettingRepository.h"

namespace {
// Name of the settings repository holding the per-workbench panel flags.
constexpr const char* kRepository = "QelRovDataFiltering";
// Prefixed to a workbench name to form a key: "TPSCfg" gives "DataFilteringPanel_TPSCfg".
constexpr const char* kKeyPrefix = "DataFilteringPanel_";

// Function-local static returned by reference, so Create, ReleaseAtUnload and
// GetDataFilterController read and reset the same pointer; it starts null on first use.
QelRovFacetController*& Instance() {
  static QelRovFacetController* controller = nullptr;
  return controller;
}

QelString KeyOf(const QelString& workbench) { return QelString(std::string(kKeyPrefix) + workbench.CastToCharPtr()); }
}  // namespace

const QelMetaObject& QelRovFacetController::MetaObject() {
  // The controller derives from the host's interface, so a host asking IsAKindOf by the
  // interface's name is answered yes; the host declares nothing for it, hence the
  // declaration here (Declare gives the existing record when there is one).
  static const QelMetaObject& base = QelMetaObject::Declare("QelIHyxFacetCtrl", QelMetaKind::Implementation,
                                                            &QelBaseUnknown::MetaObject(), "QelHost");
  // Declared once with the interface record as base, so IsAKindOf succeeds for both this class
  // name and the interface name.
  static const QelMetaObject& meta =
      QelMetaObject::Declare(ClassName(), QelMetaKind::Implementation, &base, "QelTPSBrowserUIBase");
  return meta;
}
const char* QelRovFacetController::ClassName() { return "QelRovFacetController"; }
const char* QelRovFacetController::ClassId() { return MetaObject().Name(); }
const QelMetaObject* QelRovFacetController::GetMetaObject() const { return &MetaObject(); }

void* QelRovFacetController::QueryDirect(const QelIID& iid) {
  // The facet controller interface is answered here; every other identifier goes to the base.
  if (void* mine = QelQueryDirect<QelIHyxFacetCtrl>(this, iid)) return mine;
  return QelBaseUnknown::QueryDirect(iid);
}

QelBaseUnknown* QelRovFacetController::Create() {
  // Returns null, with no instance made, when refinement dev is inactive.
  if (!QelRovFacetServices::IsRefinementDevActive()) return nullptr;
  QelRovFacetController*& instance = Instance();
  // The process-wide pointer owns the creation reference.
  if (!instance) instance = QelMakeVar<QelRovFacetController>().Detach();
  // Each successful call adds one reference for the caller on top of the creation reference, so
  // three calls leave four references.
  instance->AddRef();
  return instance;
}

void QelRovFacetController::ReleaseAtUnload() {
  QelRovFacetController*& instance = Instance();
  if (!instance) return;
  QelRovFacetController* controller = instance;
  // Callbacks go first so no handler runs on a controller being released; the pointer is cleared
  // before Release so GetDataFilterController yields null from then on and a later Create builds a
  // fresh instance.
  controller->RemoveCallbacks();
  instance = nullptr;
  controller->Release();
}

QelBaseUnknown* QelRovFacetController::CreateItself() { return Create(); }

QelRovFacetController* QelRovFacetController::GetDataFilterController() { return Instance(); }

QelRovFacetController::QelRovFacetController() {
  QelCallbackManager& callbacks = QelCallbackManager::Get();
  // A subscription is made only when its layout or frame exists; otherwise its identifier stays 0
  // and RemoveCallbacks skips it.
  if (QelFrmLayout* layout = QelFrmLayout::GetCurrentLayout())
    activeObjectSubscription_ = callbacks.AddCallback(layout, kQelUIActiveObjectChanged, this,
                                                      [this](QelBaseUnknown*, QelBaseUnknown*) { OnUIActiveObjectChanged(); });
  if (QelApplicationFrame* frame = QelApplicationFrame::GetFrame())
    workbenchSubscription_ = callbacks.AddCallback(frame->GetDispatcher(), kQelAfrAccessChanged, this,
                                                   [this](QelBaseUnknown*, QelBaseUnknown*) { OnWorkbenchChanged(); });
  repository_ = QelSettingRepository::GetRepository(kRepository, 0, 1, nullptr);
  // Without a repository no setting notifications arrive, and every setting read returns 0.
  if (!QelExpectPointer(repository_, "QelSettingRepository")) return;
  settingSubscription_ = callbacks.AddCallback(
      repository_, kQelRepositoryModified, this,
      [this](QelBaseUnknown*, QelBaseUnknown* notification) { OnSettingModified(notification); });
}

QelRovFacetController::~QelRovFacetController() {
  RemoveCallbacks();
  // Once the last reference to a group goes, its destructor hides the panel and requests its
  // delayed destruction.
  groups_.RemoveAll();
}

int QelRovFacetController::ReadDataFilteringPanelSetting(QelString workbench) const {
  const std::string name = workbench.CastToCharPtr();
  // Only these three workbenches can have the panel; any other name gives 0 without touching the
  // repository. Callers differ on the result: most need exactly 1, while OnWindowActivated accepts
  // any nonzero value.
  if (name != "LumReview" && name != "TPSCfg" && name != "GopLookoutWorkbench") return 0;
  if (!QelExpectPointer(repository_, "QelSettingRepository")) return 0;
  const QelString key = KeyOf(workbench);
  int value = 0;
  // A key that is absent or not stored as "int" leaves value at 0.
  if (repository_->IsPresent(key.CastToCharPtr(), "int")) repository_->ReadSetting(key.CastToCharPtr(), &value, 1);
  return value;
}

void QelRovFacetController::CreateDataFilteringPanelIfNecessary() {
  QelFrmEditor* editor = QelFrmEditor::GetCurrentEditor();
  QelFrmContext* context = QelFrmContext::GetContext();
  if (!context) return QelAssertPointer("QelFrmContext");
  // The editor may be null here; Create and Destroy then assert and do nothing.
  if (ReadDataFilteringPanelSetting(context->GetWorkbenchName()) == 1)
    CreateDataFilteringPanel(editor);
  else
    DestroyDataFilteringPanel(editor);
}

void QelRovFacetController::CloseDataFilteringPanel() {
  QelFrmContext* context = QelFrmContext::GetContext();
  // The assertion names the missing object, checking the repository first.
  if (!repository_ || !context) return QelAssertPointer(repository_ ? "QelFrmContext" : "QelSettingRepository");
  // The repository's notification of this write takes the panel away.
  const int off = 0;
  repository_->WriteSetting(KeyOf(context->GetWorkbenchName()).CastToCharPtr(), &off, 1, 0);
  repository_->SaveRepository(nullptr);
}

void QelRovFacetController::CreateDataFilteringPanel(QelFrmEditor* editor) {
  if (!editor) return QelAssertPointer("QelFrmEditor");
  QelRovFacetGroup* group = GiveExistingFacetGroupOfEditor(editor);
  // A group is reused when the editor already has one; InitFacetGroupOfEditor can still return
  // null, and then nothing is created.
  if (!group) group = InitFacetGroupOfEditor(editor);
  QelFrmLayout* layout = QelFrmLayout::GetCurrentLayout();
  // S_FALSE: nothing could be placed yet; try again at each window activation.
  if (group && group->CreatePanel() == S_FALSE) {
    // At most one window subscription exists, and only while a layout is current.
    if (!windowSubscription_ && layout)
      windowSubscription_ = QelCallbackManager::Get().AddCallback(
          layout, kQelWindowActivated, this, [this](QelBaseUnknown*, QelBaseUnknown*) { OnWindowActivated(); });
    return;
  }
  // Any other outcome, including a null group, an error or a drafting window, stops the retries.
  if (windowSubscription_) {
    if (layout) QelCallbackManager::Get().RemoveCallbacksOn(layout, this, kQelWindowActivated);
    windowSubscription_ = 0;
  }
}

void QelRovFacetController::DestroyDataFilteringPanel(QelFrmEditor* editor) {
  if (!editor) return QelAssertPointer("QelFrmEditor");
  QelRovFacetGroup* group = GiveExistingFacetGroupOfEditor(editor);
  if (!group) return;
  // The list may hold the last reference, so the group is retained while its panel closes and it
  // leaves groups_.
  QelBaseUnknown_var hold = QelBaseUnknown_var::Retain(group);
  group->ClosePanel();
  groups_.RemoveValue(hold.get());
}

void QelRovFacetController::RefreshDataFilteringPanel(QelFrmEditor* editor) {
  // The editor's group is discarded and a new one is built, so facets and dialog start from
  // scratch.
  DestroyDataFilteringPanel(editor);
  CreateDataFilteringPanel(editor);
}

QelRovFacetGroup* QelRovFacetController::GiveExistingFacetGroupOfEditor(QelFrmEditor* editor) const {
  if (!QelExpectPointer(editor, "QelFrmEditor")) return nullptr;
  // The list is 1-based and scanned from the newest entry; the first group whose editor IsEqual to
  // the given one wins. Entries that are not groups are asserted and skipped.
  for (int i = groups_.Size(); i >= 1; --i) {
    auto* group = QelSysDynamicCast<QelRovFacetGroup>(groups_[i].get());
    if (!group) {
      QelAssertPointer("QelRovFacetGroup");
      continue;
    }
    if (QelFrmEditor* own = group->GetEditor(); own && own->IsEqual(editor)) return group;
  }
  return nullptr;
}

QelRovFacetGroup* QelRovFacetController::InitFacetGroupOfEditor(QelFrmEditor* editor) {
  if (!QelExpectPointer(editor, "QelFrmEditor")) return nullptr;
  if (QelRovFacetGroup* group = GiveExistingFacetGroupOfEditor(editor)) return group;
  QelVar<QelPathElement> path = editor->GetUIActivePath();
  path->InitToLeafElement();
  // Only an active path with a parent above its leaf gets a group; otherwise nothing is appended.
  if (!path->NextFatherElement()) return nullptr;
  QelVar<QelRovFacetGroup> group = QelMakeVar<QelRovFacetGroup>(editor);
  groups_.Append(static_cast<QelBaseUnknown*>(group.get()));
  // The editor-close subscription is made once, with the first group, and serves every editor.
  if (!editorCloseSubscription_)
    if (QelFrmLayout* layout = QelFrmLayout::GetCurrentLayout())
      editorCloseSubscription_ = QelCallbackManager::Get().AddCallback(
          layout, kQelEditorCloseEnded, this,
          [this](QelBaseUnknown*, QelBaseUnknown* closed) { OnEditorClosed(closed); });
  // Looked up again so the pointer returned is the one groups_ keeps alive after the local var is
  // gone.
  return GiveExistingFacetGroupOfEditor(editor);
}

// Goes through the process-wide controller, not this. Returns E_UNEXPECTED for a null editor,
// S_FALSE when there is no controller or group, and otherwise S_OK, even when the group has no
// panel to show.
HRESULT QelRovFacetController::ShowPanelOf(QelFrmEditor* editor, bool show) {
  if (!QelExpectPointer(editor, "QelFrmEditor")) return E_UNEXPECTED;
  QelRovFacetController* controller = GetDataFilterController();
  QelRovFacetGroup* group = controller ? controller->GiveExistingFacetGroupOfEditor(editor) : nullptr;
  if (!group) return S_FALSE;
  group->ShowPanel(show);
  return S_OK;
}

HRESULT QelRovFacetController::HideDataFilteringPanel(QelFrmEditor* editor) { return ShowPanelOf(editor, false); }
HRESULT QelRovFacetController::RestoreDataFilteringPanel(QelFrmEditor* editor) { return ShowPanelOf(editor, true); }

bool QelRovFacetController::IsDataFilteringPanelInitialized(QelFrmEditor* editor) const {
  if (!QelExpectPointer(editor, "QelFrmEditor")) return false;
  QelRovFacetGroup* group = GiveExistingFacetGroupOfEditor(editor);
  return group && group->IsPanelInitialized();
}

void QelRovFacetController::RemoveCallbacks() {
  QelCallbackManager& callbacks = QelCallbackManager::Get();
  // Layout subscriptions can only be removed while a layout is current, yet all three identifiers
  // are cleared regardless.
  if (QelFrmLayout* layout = QelFrmLayout::GetCurrentLayout()) {
    if (editorCloseSubscription_) callbacks.RemoveCallbacksOn(layout, this, kQelEditorCloseEnded);
    if (activeObjectSubscription_) callbacks.RemoveCallbacksOn(layout, this, kQelUIActiveObjectChanged);
    if (windowSubscription_) callbacks.RemoveCallbacksOn(layout, this, kQelWindowActivated);
  }
  editorCloseSubscription_ = activeObjectSubscription_ = windowSubscription_ = 0;
  if (workbenchSubscription_)
    if (QelApplicationFrame* frame = QelApplicationFrame::GetFrame())
      callbacks.RemoveCallbacksOn(frame->GetDispatcher(), this, kQelAfrAccessChanged);
  workbenchSubscription_ = 0;
  // By identifier: the repository may have gone with the settings service already.
  if (settingSubscription_) callbacks.RemoveCallback(settingSubscription_);
  settingSubscription_ = 0;
  // Later setting reads return 0 and setting notifications assert and return.
  repository_ = nullptr;
}

void QelRovFacetController::OnEditorClosed(QelBaseUnknown* closed) {
  auto* editor = QelSysDynamicCast<QelFrmEditor>(closed);
  if (!editor) return QelAssertPointer("QelFrmEditor");
  DestroyDataFilteringPanel(editor);
}

// Only an existing group is refreshed; this never creates one.
void QelRovFacetController::OnUIActiveObjectChanged() {
  QelFrmEditor* editor = QelFrmEditor::GetCurrentEditor();
  QelFrmContext* context = QelFrmContext::GetContext();
  if (!editor || !context) return QelAssertPointer(editor ? "QelFrmContext" : "QelFrmEditor");
  if (ReadDataFilteringPanelSetting(context->GetWorkbenchName()) != 1) return;
  if (QelRovFacetGroup* group = GiveExistingFacetGroupOfEditor(editor)) group->RefreshPanel();
}

void QelRovFacetController::OnWindowActivated() {
  QelFrmContext* context = QelFrmContext::GetContext();
  if (!context) return QelAssertPointer("QelFrmContext");
  // Any nonzero setting retries; once CreatePanel answers something other than S_FALSE, this
  // subscription is removed.
  if (ReadDataFilteringPanelSetting(context->GetWorkbenchName()) != 0)
    CreateDataFilteringPanel(QelFrmEditor::GetCurrentEditor());
}

void QelRovFacetController::OnWorkbenchChanged() {
  QelFrmContext* context = QelFrmContext::GetContext();
  if (!context) return QelAssertPointer("QelFrmContext");
  QelFrmEditor* editor = QelFrmEditor::GetCurrentEditor();
  if (!editor) return;
  // The setting is read for the workbench being entered, not the one being left.
  const int setting = ReadDataFilteringPanelSetting(context->GetNextWorkbenchName());
  if (QelRovFacetGroup* group = GiveExistingFacetGroupOfEditor(editor)) {
    // Leaving TPSCfg (1) for a workbench set to 0 closes the panel but keeps the group in groups_,
    // so coming back takes the CreatePanel branch.
    if (setting != 1)
      group->ClosePanel();
    else if (group->IsPanelInitialized())
      group->RefreshPanel();
    else
      // Closed when a workbench without the panel was entered: a refresh alone would
      // leave the panel away for good.
      group->CreatePanel();
    return;
  }
  // Without a group, a panel is created only when the new workbench's setting is exactly 1.
  if (setting != 1) return;
  QelRovFacetGroup* group = InitFacetGroupOfEditor(editor);
  if (!group) return QelAssertPointer("QelRovFacetGroup");
  group->CreatePanel();
}

void QelRovFacetController::OnSettingModified(QelBaseUnknown* notification) {
  if (!notification || !repository_) return QelAssertPointer(notification ? "QelSettingRepository" : "notification");
  auto* setting = QelSysDynamicCast<QelSettingNotif>(notification);
  // Notifications of any other type are ignored.
  if (!setting) return;
  std::string key = setting->GetName().CastToCharPtr();
  // An empty name stands for the current workbench's key. A tab ends the key:
  // "DataFilteringPanel_TPSCfg\tx" becomes "DataFilteringPanel_TPSCfg".
  if (key.empty()) {
    QelFrmContext* context = QelFrmContext::GetContext();
    if (!context) return QelAssertPointer("QelFrmContext");
    key = KeyOf(context->GetWorkbenchName()).CastToCharPtr();
  } else if (const size_t tab = key.find('\t'); tab != std::string::npos) {
    key.erase(tab);
  }
  int value = 0;
  // Read without a presence check, so value stays 0 unless the read sets it.
  repository_->ReadSetting(key.c_str(), &value, 1);
  QelFrmEditor* editor = QelFrmEditor::GetCurrentEditor();
  if (!editor) return QelAssertPointer("QelFrmEditor");
  // Any nonzero value creates the panel for the current editor and 0 destroys it, whichever
  // workbench the key named.
  if (value != 0)
    CreateDataFilteringPanel(editor);
  else
    DestroyDataFilteringPanel(editor);
}
