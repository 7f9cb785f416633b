/*
 * Serves the review page from an open QelHostSession: each call takes a request body or a picture
 * size, acts on the session's panel, views browser, product tree or 3D viewer, and answers with a
 * QelHostWebReply whose JSON state StateWith builds. The constructor opens a light views browser,
 * gathers every set's annotations and the product tree once, hooks a display-change callback that
 * raises version_, and installs a question asker that refuses and records questions. Widget events
 * go Event, Run, Dispatch, with display changes recorded and delayed destructions flushed
 * afterwards; a question asked meanwhile keeps the event in pending_ so that Answer can replay it
 * with a queued yes. The PNG picture is cached per version and size, and browser items and
 * thumbnails keep 1-based ids for the page's URLs.
 */
#include "QelHostWebApi.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Qel3DViewer.h"
#include "Qel3DViewpointMotion.h"
#include "QelDbrBrowser.h"
#include "QelDelayedDestruction.h"
#include "QelFrmEditor.h"
#include "QelHostDisplayReasons.h"
#include "QelHostPanel.h"
#include "QelAnnotationLabel.h"
#include "QelHostSession.h"
#include "QelIAlias.h"
#include "QelIDbrBrowserViewBaseUI.h"
#include "QelILumCapture.h"
#include "QelILumCollection.h"
#include "QelILumSet.h"
#include "QelIVIABaseUI.h"
#include "QelListValQelUnicodeString.h"
#include "QelModelBuilder.h"
#include "QelModelObject.h"
#include "QelModelPrinter.h"
#include "QelPLMProductOccurrence.h"
#include "QelVidLayGrid.h"
#include "QelModelScene.h"
#include "QelOffscreenSupport.h"
#include "QelPngWriter.h"
#include "QelSettingRepository.h"
#include "QelFrmContext.h"
#include "QelIHyxFacetCtrl.h"
#include "QelReviewFramework.h"
#include "QelRovActivateAndDisplayToolbox.h"
#include "QelRovFacetServices.h"
#include "QelVidCtlButton.h"
#include "QelVidCtlCheckButton.h"
#include "QelVidCtlExpander.h"
#include "QelVidCtlImageAndLabelCombo.h"
#include "QelVidCtlLineEditor.h"
#include "QelVidCtlScrollableArea.h"
#include "QelVidWidgetPrinter.h"

namespace {
using json = nlohmann::json;
constexpr int kLightBrowserType = 1;

// Names come from model files; a stray byte must not make the whole answer fail.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Every refusal has the body {"error": message}, plus "at" when a widget id is given; the status
// is passed through as given (400, 404 or 500 here).
QelHostWebReply Error(int status, const std::string& message, const std::string& at = {}) {
  json body{{"error", message}};
  // The widget a refusal is about, so the page can say it beside that box.
  if (!at.empty()) body["at"] = at;
  return {status, kQelJsonType, Dump(body)};
}

// The id QelVidAppendJson gives `w` under `root`: its path of child indices.
std::string IdOf(QelVidWidget* root, QelVidWidget* w) {
  // Walks up from `w`, recording its index among its parent's children, then reverses the path
  // under a leading "0" for the root. Example: `w` is child 2 of a grid that is child 0 of `root`,
  // so the path is [2, 0] and the id is "0.0.2". A grid's children are counted in
  // GetWidgetsInOrder order, not child-index order. Empty when `w` is not under `root` (the walk
  // runs off the top), a parent is missing, or `w` is not among its parent's children.
  std::vector<size_t> path;
  for (; w && w != root; w = w->GetParent()) {
    QelVidWidget* parent = w->GetParent();
    if (!parent) return {};
    std::vector<QelVidWidget*> children;
    if (auto* grid = dynamic_cast<QelVidLayGrid*>(parent)) children = grid->GetWidgetsInOrder();
    else for (int i = 0; i < parent->GetChildCount(); ++i) children.push_back(parent->GetChild(i));
    const auto at = std::find(children.begin(), children.end(), w);
    if (at == children.end()) return {};
    path.push_back(static_cast<size_t>(at - children.begin()));
  }
  // The loop also ends when it runs past the top without meeting `root`; only a walk that stopped
  // at `root` yields an id.
  if (!w) return {};
  std::string id = "0";
  for (auto it = path.rbegin(); it != path.rend(); ++it) id += "." + std::to_string(*it);
  return id;
}

using QelHostDisplayReasons::IsShown;
using QelHostDisplayReasons::NameOf;

// A path of the root alone, as the browser and the reframing want it.
QelVar<QelPathElement> RootPath(QelBaseUnknown* root) {
  auto path = QelMakeVar<QelPathElement>();
  path->AddChildElement(root);
  return path;
}

// Shown on the page: the widget and every ancestor visible.
bool IsOnPage(QelVidWidget* w) {
  // A widget counts as shown only if its own visible flag and every ancestor's are set.
  for (; w; w = w->GetParent())
    if (!w->GetVisibleFlag()) return false;
  return true;
}

// Null when the widget is not a T, so each dispatch case can fall through to the next test.
template <class T>
T* As(QelVidWidget* w) {
  return dynamic_cast<T*>(w);
}
}  // namespace

// QelReviewFramework::Register runs before any viewer or browser is made from it.
QelHostWebApi::QelHostWebApi(QelHostSession& session) : session_(session) {
  QelBaseUnknown* root = session_.Root();
  QelReviewFramework::Register();
  // A separate 576 by 432 viewer over a scene of the root is given to the browser; the session's
  // own viewer is left for the page's picture.
  auto previews = QelMakeVar<Qel3DViewer>(576, 432);
  previews->SetSceneSource(QelMakeVar<QelModelScene>(root).get());
  browser_ = QelMakeVar<QelDbrBrowser>(kLightBrowserType, RootPath(root).get(), previews.get());
  // A model without a light views browser still has its panel and picture.
  if (browser_->Open(root, QelFrmEditor::GetCurrentEditor()) != S_OK) browser_ = nullptr;

  // Each set is kept with its elements, retained, so that StateWith can count and list them
  // without walking the model again.
  QelListValQelBaseUnknown_var sets;
  QelRovFacetServices::ListAllSets(root, sets, false);
  for (const auto& set : sets) {
    std::vector<QelBaseUnknown_var> annotations;
    QelVar<QelILumCollection> elements;
    if (QelVar<QelILumSet> lumSet{set.get()}) lumSet->GetElements(elements);
    QelLumForEachItem(elements.get(),
                      [&](QelBaseUnknown* item) { annotations.push_back(QelBaseUnknown_var::Retain(item)); });
    annotationsBySet_.emplace_back(set, std::move(annotations));
  }

  // The product tree, root first, each product before its children.
  std::vector<QelBaseUnknown_var> pending{QelBaseUnknown_var::Retain(root)};
  // Depth-first, each product before its children: children are pushed last to first (the list is
  // 1-based), so child 1 is popped next. An object that is not a product occurrence is dropped
  // along with its subtree. The walk stops at 10000 products.
  while (!pending.empty() && products_.size() < 10000) {
    QelBaseUnknown_var product = pending.back();
    pending.pop_back();
    auto* occurrence = QelSysDynamicCast<QelPLMProductOccurrence>(product.get());
    if (!occurrence) continue;
    products_.push_back(product);
    QelListValQelBaseUnknown_var children;
    occurrence->ListChildren(children);
    for (int i = children.Size(); i >= 1; --i) pending.push_back(children[i]);
  }

  // The callback captures `this`, so it is removed in the destructor; every display change of the
  // model makes the cached picture stale by raising version_.
  displayCallback_ = QelRovFacetServices::AddDisplayChangeCallback(
      root, session_.Editor(), [this](QelBaseUnknown*, QelBaseUnknown*) { ++version_; });
  // The previous asker is kept to be put back when this object goes.
  previousAsker_ = QelDlgNotify::SetAsker([this](const QelDlgNotify&, const QelUnicodeString& message,
                                                 const QelUnicodeString& title) {
    // Nobody can answer inside the request: the question is refused and kept for the page.
    asked_ = Question{title.Utf8(), message.Utf8()};
    return QelDlgNotify::AnswerNone;
  });

  // The first picture shows the whole model from above and aside, as `--picture` does.
  if (Qel3DViewer* viewer = session_.Viewer()) {
    // The session's viewer may be missing; then no first framing is done and the picture calls
    // refuse.
    Qel3DViewpoint* viewpoint = viewer->GetMain3DViewpoint();
    viewpoint->SetOrientation(QelMathDirectionf(QelMathVector{-1, 1.5, -1}), QelMathDirectionf(QelMathVector{0, 0, 1}));
    viewer->PrepareViewpoint();
    QelRovActivateAndDisplayToolbox::ReframeViewpointOnDisplayArea(RootPath(root).get(), viewer, viewpoint);
  }
}

QelHostWebApi::~QelHostWebApi() {
  // The asker and the callback both capture `this`, so they are undone first; answers still queued
  // are dropped so none confirms a later question.
  QelDlgNotify::SetAsker(previousAsker_);
  QelDlgNotify::ClearAnswers();
  if (displayCallback_) QelCallbackManager::Get().RemoveCallback(displayCallback_);
  // The browser is closed and released before the flush, so its delayed destructions run here
  // rather than after the API is gone.
  if (browser_) browser_->Close();
  browser_ = nullptr;
  QelDelayedDestruction::FlushIdle();
}

// Ids start at 1 and are never reused: the first item seen gets 1 and items_ holds it retained at
// index 0; an item seen again, keyed by GetImpl, keeps its id without growing items_.
int QelHostWebApi::ItemId(QelBaseUnknown* item) {
  auto [at, added] = itemIds_.emplace(item->GetImpl(), static_cast<int>(items_.size()) + 1);
  if (added) items_.push_back(QelBaseUnknown_var::Retain(item));
  return at->second;
}

// Without a browser the answer still has empty "columns" and "nodes" arrays, so the page needs no
// special case.
std::string QelHostWebApi::BrowserJson() {
  json browser = {{"columns", json::array()}, {"nodes", json::array()}};
  if (!browser_) return Dump(browser);
  QelListValQelUnicodeString headers;
  std::vector<QelString> columns = browser_->GetColumns(headers);
  // The header list is 1-based, hence c from 1 to Size.
  for (int c = 1; c <= headers.Size(); ++c) browser["columns"].push_back(headers[c].Utf8());
  for (const auto& node : browser_->GetNodes()) {
    json items = json::array();
    for (const auto& item : node.items) {
      const int id = ItemId(item.get());
      QelVar<QelIVIABaseUI> ui{item.get()};
      QelUnicodeString name;
      // An item without the UI interface falls back to NameOf for its name and gets a null
      // thumbnail, matching Thumbnail, which needs the same interface.
      if (ui) ui->GetPropertyValue("NAME", name);
      else name = QelUnicodeString(NameOf(item.get()));
      QelVar<QelIDbrBrowserViewBaseUI> view{item.get()};
      json entry = {{"item", id},
                    {"name", name.Utf8()},
                    {"kind", QelVar<QelILumCapture>(item.get()) ? "capture" : "view"},
                    {"description", view ? view->GetDescription().Utf8() : std::string()}};
      entry["thumbnail"] = ui ? json("/api/thumbnail/" + std::to_string(id) + ".png") : json(nullptr);
      items.push_back(std::move(entry));
    }
    browser["nodes"].push_back({{"name", node.name.Str()}, {"items", std::move(items)}});
  }
  return Dump(browser);
}

// Builds the whole state by appending pieces to one string in a fixed key order; `changes` is what
// the request just did, empty for a plain State call.
QelHostWebReply QelHostWebApi::StateWith(const Changes& changes) {
  // The labels a picture could not place are told with the answer, so the picture it names
  // is drawn now, at the size last asked for; the page's request for it then finds it ready.
  if (!picture_.empty() && pictureVersion_ != version_ && session_.Viewer()) DrawPicture(pictureWidth_, pictureHeight_);
  // An annotation counts as shown only when its set's model object and its own are both shown; a
  // missing model object counts as hidden.
  int shown = 0, hidden = 0;
  for (const auto& [set, annotations] : annotationsBySet_) {
    const QelModelObject* owner = QelModelObject::From(set.get());
    const bool setShown = owner && owner->IsShown();
    for (const auto& annotation : annotations) {
      const QelModelObject* object = QelModelObject::From(annotation.get());
      (setShown && object && object->IsShown() ? shown : hidden) += 1;
    }
  }
  QelDbrFraPanel* panel = QelHostPanel::Find(session_.Editor());
  json question = question_ ? json{{"title", question_->title}, {"message", question_->message}} : json(nullptr);
  QelHostWebReply reply;
  std::string& body = reply.body;
  body = "{\"panel\":";
  // With no panel open QelVidAppendJson is still called, with a null panel.
  QelVidAppendJson(panel, body, true);  // most of the answer: written in place, never copied
  body += ",\"browser\":" + BrowserJson();
  body += ",\"changes\":" + Dump(json{{"shown", changes.shown}, {"hidden", changes.hidden}});
  body += ",\"display\":" + Dump(json{{"shown", shown}, {"hidden", hidden}});
  body += ",\"picture\":\"/api/picture.png?v=" + std::to_string(version_) + "\"";
  body += ",\"question\":" + Dump(question);
  // What filters now, each part with the box that undoes it, and why each hidden annotation
  // is not drawn: read off the rows once for the whole answer.
  const std::vector<QelHostPanelRow> rows =
      panel ? QelHostPanel::ReadRowsWithFoldedOnes(panel) : std::vector<QelHostPanelRow>();
  // Each filtering part is paired with the id of the check box that undoes it; the id is null when
  // the part names no row, the row has no box, or the box is not under the panel.
  json filters = json::array();
  for (const auto& part : QelHostDisplayReasons::Summary(rows)) {
    const QelHostPanelRow* row = part.undo.empty() ? nullptr : QelHostPanel::Resolve(rows, part.undo);
    const std::string id = row && row->check ? IdOf(panel, row->check.get()) : std::string();
    filters.push_back({{"text", part.text}, {"undo", id.empty() ? json(nullptr) : json(id)}});
  }
  json notDrawn = json::array();
  size_t listed = 0;
  constexpr size_t kHiddenListed = 200;
  // `listed` is raised for every annotation not drawn, even past the cap, so "count" is the full
  // number while "listed" holds at most 200 entries. Example: 250 not drawn gives count 250 and
  // 200 entries.
  for (const auto& [set, annotations] : annotationsBySet_)
    for (const auto& annotation : annotations) {
      if (IsShown(annotation.get()) && IsShown(set.get())) continue;
      if (++listed > kHiddenListed) continue;
      notDrawn.push_back({{"name", NameOf(annotation.get())},
                          {"row", QelHostDisplayReasons::RowName(annotation.get())},
                          {"why", QelHostDisplayReasons::WhyNotDrawn(annotation.get(), rows, activatedCapture_)}});
    }
  body += ",\"filters\":" + Dump(filters);
  // The count is a size_t, which the JSON writes as a plain number.
  body += ",\"notDrawn\":" + Dump(json{{"count", listed}, {"listed", notDrawn}});
  body += ",\"unplaced\":" + Dump(unplaced_);
  json notRead = json::array();
  // Kinds of entities the model builder could not read, each with its count and entities, for the
  // page to warn about.
  for (const QelModelNotRead& missing : QelModelBuilder::NotRead(session_.Root()))
    notRead.push_back({{"kind", missing.kind}, {"count", missing.count}, {"entities", missing.entities}});
  body += ",\"notRead\":" + Dump(notRead);
  body += ",\"unit\":" + Dump(json(QelAnnotationLabel::LengthUnit(session_.Root())));
  body += ",\"products\":" + ProductsJson() + "}";
  return reply;
}

QelHostWebReply QelHostWebApi::State() { return StateWith({}); }

// Products are numbered from 1 in the order the constructor found them, the same numbers UiActive
// accepts.
std::string QelHostWebApi::ProductsJson() {
  QelBaseUnknown_var active;
  // The active flag compares each product with the leaf of the editor's UI-active path; without an
  // editor none is active.
  if (QelFrmEditor* editor = session_.Editor()) active = editor->GetUIActivePath()->GetLeaf();
  json products = json::array();
  for (size_t i = 0; i < products_.size(); ++i) {
    int depth = 0;
    QelBaseUnknown_var father;
    // Depth counts fathers that are product occurrences, so the root is 0 and its children 1; the
    // walk stops at 64 as a guard against a looping father chain.
    for (auto* at = QelSysDynamicCast<QelPLMProductOccurrence>(products_[i].get());
         at && at->GetFather(father) == S_OK && depth < 64; at = QelSysDynamicCast<QelPLMProductOccurrence>(father.get()))
      ++depth;
    products.push_back({{"product", i + 1},
                        {"name", NameOf(products_[i].get())},
                        {"depth", depth},
                        {"active", active && active->IsEqual(products_[i].get())}});
  }
  return Dump(products);
}

// Any waiting question is dropped first, so the restore cannot be confirmed by a stale answer.
QelHostWebReply QelHostWebApi::Reset(std::string_view) {
  pending_.reset();
  question_.reset();
  // The marks are those recorded when the model opened; with none there is nothing to restore.
  if (session_.OpeningMarks().empty()) return Error(400, "the panel was not shown when the model opened");
  QelHostDisplayRecorder recorder = session_.RecordChanges();
  QelHostPanel::RestoreMarks(session_.Editor(), session_.OpeningMarks());
  const Changes changes = recorder.Stop();
  // The flush comes after the recorder stops and before the state is read, so the answer reflects
  // the rebuilt panel.
  QelDelayedDestruction::FlushIdle();
  // The capture activated last no longer explains hidden annotations once the panel is back to its
  // opening state.
  activatedCapture_.clear();
  return StateWith(changes);
}

QelHostWebReply QelHostWebApi::UiActive(std::string_view body) {
  pending_.reset();
  question_.reset();
  // Parsed without exceptions: bad JSON gives a discarded value, which fails is_object and draws
  // the 400.
  const json request = json::parse(body, nullptr, false);
  if (!request.is_object() || !request.contains("product") || !request["product"].is_number_integer())
    return Error(400, "expects {\"product\": N}, N from the state's products");
  // Example: with 12 products, 0 and 13 are refused and 3 makes products_[2] UI-active.
  const auto number = request["product"].get<int64_t>();
  if (number < 1 || number > static_cast<int64_t>(products_.size()))
    return Error(400, "no product " + std::to_string(number));
  // The browser follows through its context; the items it lists now get new ids.
  session_.MakeUIActive(products_[static_cast<size_t>(number - 1)].get());
  QelDelayedDestruction::FlushIdle();
  return State();
}

QelHostWebReply QelHostWebApi::OpenPanel(std::string_view) {
  pending_.reset();
  question_.reset();
  QelFrmContext* context = QelFrmContext::GetContext();
  // The panel switch is a setting named "DataFilteringPanel_" plus the current workbench, written
  // as 1 and saved to the repository's file before the controller is asked for the panel.
  QelSettingRepository* repository = QelSettingRepository::GetRepository("QelRovDataFiltering");
  QelIHyxFacetCtrl* controller = session_.Controller();
  if (!context || !repository || !controller) return Error(400, "no panel can be shown here");
  const std::string key = std::string("DataFilteringPanel_") + context->GetWorkbenchName().CastToCharPtr();
  if (repository->WriteSetting(key.c_str(), 1) != S_OK || repository->SaveRepository() != S_OK)
    return Error(500, "could not save " + key + " in " + repository->GetFilePath());
  controller->CreateDataFilteringPanelIfNecessary();
  QelDelayedDestruction::FlushIdle();
  // The controller may still make no panel, so the panel's presence is checked again after the
  // flush.
  if (!QelHostPanel::Find(session_.Editor())) return Error(400, "the workbench or the window takes no panel");
  return State();
}

// Only text entries and clicks are checked, and only inside a range row; every other event passes
// with an empty reason.
std::string QelHostWebApi::RangeRefusal(QelVidWidget* root, QelVidWidget* widget, const QelHostWebEvent& event) {
  using Type = QelHostWebEvent::Type;
  if (event.type != Type::Text && event.type != Type::Click) return {};
  // The range row holding the widget: the nearest ancestor with its editors and button.
  QelVidWidget* rowWidget = widget;
  // The row is the nearest ancestor, or the widget itself, holding both a LeftEditor and a
  // RangeButton; a match at the panel itself is not treated as a row.
  while (rowWidget && !(rowWidget->FindDescendant("LeftEditor") && rowWidget->FindDescendant("RangeButton")))
    rowWidget = rowWidget->GetParent();
  if (!rowWidget || rowWidget == root) return {};
  auto* left = As<QelVidCtlLineEditor>(rowWidget->FindDescendant("LeftEditor"));
  auto* right = As<QelVidCtlLineEditor>(rowWidget->FindDescendant("RightEditor"));
  auto* combo = As<QelVidCtlImageAndLabelCombo>(rowWidget->FindDescendant("LeftCombo"));
  auto* check = As<QelVidCtlCheckButton>(rowWidget->FindDescendant("CheckBox"));
  if (!left || !right || !combo) return {};
  // A text must parse to a finite number in full. Example: "12.5" passes; "12a" stops strtod at
  // 'a' and "inf" is not finite, so both are refused, as is an empty text. The refusal points at
  // the box typed in.
  if (event.type == Type::Text) {
    if (widget != left && widget != right) return {};
    char* end = nullptr;
    const double value = std::strtod(event.text.c_str(), &end);
    if (!event.text.empty() && *end == '\0' && std::isfinite(value)) return {};
    errorAt_ = event.id;
    return "\"" + event.text + "\" is not a number; the range in effect is kept";
  }
  // A click that ticks the row's box (state not 1) is checked like a press of RangeButton; any
  // other click in the row passes.
  const bool ticking = check && widget == check && check->GetCheckState() != 1;
  if (!ticking && widget != rowWidget->FindDescendant("RangeButton")) return {};
  // A row is built from the widgets as they read now, with the combo's selected line as the lower
  // choice; an index outside the combo's lines gives an empty string.
  QelHostPanelRow row;
  row.row = QelVar<QelVidWidget>::Retain(rowWidget);
  row.kind = QelHostPanelRow::Kind::Range;
  row.state = check ? check->GetCheckState() : 0;
  const int index = combo->GetSelectedIndex();
  const std::string lower = index >= 0 && index < combo->GetLineCount() ? combo->GetLine(index).Utf8() : std::string();
  const double low = std::strtod(left->GetText().Utf8().c_str(), nullptr);
  const double high = std::strtod(right->GetText().Utf8().c_str(), nullptr);
  std::string why = QelHostPanel::RangeProblem(row, lower, low, true, high, ticking);
  if (!why.empty()) {
    // The page marks the right editor when the reason mentions "upper", otherwise the left one.
    errorAt_ = IdOf(root, why.find("upper") != std::string::npos ? right : left);
    why += "; the range in effect is kept";
  }
  return why;
}

bool QelHostWebApi::Dispatch(const QelHostWebEvent& event, std::string& error) {
  // Cleared per event so a refusal never carries the widget of an earlier one.
  errorAt_.clear();
  QelDbrFraPanel* panel = QelHostPanel::Find(session_.Editor());
  if (!panel) {
    error = "no panel is open";
    return false;
  }
  QelVidWidget* widget = QelVidFindById(panel, event.id);
  const std::string named = "widget " + event.id;
  if (!widget) {
    error = "the panel has no " + named;
    return false;
  }
  // Hidden is tested only for an enabled widget: a disabled one is reported as disabled even when
  // also hidden.
  if (!IsOnPage(widget) || !widget->IsEnabled()) {
    error = named + (widget->IsEnabled() ? " is hidden" : " is disabled");
    return false;
  }
  if (std::string why = RangeRefusal(panel, widget, event); !why.empty()) {
    error = why;
    return false;
  }
  // The widget's own dispatch may rebuild the dialog; the old widgets go when idle.
  QelVar<QelDbrFraPanel> holdPanel = QelVar<QelDbrFraPanel>::Retain(panel);
  QelVar<QelVidWidget> hold = QelVar<QelVidWidget>::Retain(widget);
  using Type = QelHostWebEvent::Type;
  // Read before dispatching, since the widget may no longer be in the panel afterwards.
  const std::string kind = widget->GetWidgetKind();
  switch (event.type) {
    case Type::Click:
      // Enabled was checked above, so each of these raises its event.
      if (auto* check = As<QelVidCtlCheckButton>(widget)) return check->Click();
      if (auto* button = As<QelVidCtlButton>(widget)) return button->Click();
      break;
    case Type::Text:
      if (auto* editor = As<QelVidCtlLineEditor>(widget)) return editor->Enter(QelUnicodeString(event.text));
      break;
    case Type::Select:
      if (auto* combo = As<QelVidCtlImageAndLabelCombo>(widget)) {
        // The line index is checked against the combo's line count before selecting, and the
        // refusal names the line.
        if (event.index < combo->GetLineCount()) return combo->Select(event.index);
        error = named + " has no line " + std::to_string(event.index);
        return false;
      }
      break;
    case Type::Expand:
    case Type::Collapse:
      if (auto* expander = As<QelVidCtlExpander>(widget)) {
        // Expanding and collapsing always report success once the widget is an expander.
        event.type == Type::Expand ? expander->Expand() : expander->Collapse();
        return true;
      }
      break;
    case Type::Scroll:
      if (auto* area = As<QelVidCtlScrollableArea>(widget)) {
        area->SetHScrollOffset(event.x);
        area->SetVScrollOffset(event.y);
        return true;
      }
      break;
  }
  // Reached when the widget's type does not match the event's type.
  error = named + " (" + kind + ") does not take this event";
  return false;
}

bool QelHostWebApi::Run(const QelHostWebEvent& event, Changes& changes, std::string& error) {
  // Cleared so that only a question asked during this event is kept.
  asked_.reset();
  QelHostDisplayRecorder recorder = session_.RecordChanges();
  const bool done = Dispatch(event, error);
  // Dispatch can return false without a reason; the page still gets one.
  if (!done && error.empty()) error = "widget " + event.id + " did not take the event";
  changes = recorder.Stop();
  // The request is over: the host is idle.
  QelDelayedDestruction::FlushIdle();
  // A question asked while dispatching was refused; the event and the question are kept for Answer
  // to replay.
  if (asked_) {
    pending_ = event;
    question_ = asked_;
  }
  return done;
}

QelHostWebReply QelHostWebApi::Event(std::string_view body) {
  // A new event abandons any question still waiting.
  pending_.reset();
  question_.reset();
  QelHostWebEvent event;
  std::string error;
  Changes changes;
  // Cleared here too, since a parse failure returns before Dispatch clears it.
  errorAt_.clear();
  if (!QelHostWebRequest::ParseEvent(body, event, error) || !Run(event, changes, error))
    return Error(400, error, errorAt_);
  return StateWith(changes);
}

QelHostWebReply QelHostWebApi::Answer(std::string_view body) {
  bool yes = false;
  std::string error;
  if (!QelHostWebRequest::ParseAnswer(body, yes, error)) return Error(400, error);
  if (!pending_) return Error(400, "no question is waiting for an answer");
  // Copied before the reset, since Run may set pending_ again if the replay asks another question.
  const QelHostWebEvent event = *pending_;
  pending_.reset();
  question_.reset();
  Changes changes;
  // "No" drops the question and returns the state with no changes; "yes" queues one yes answer and
  // runs the event again.
  if (yes) {
    QelDlgNotify::QueueAnswer(QelDlgNotify::AnswerYes);
    const bool done = Run(event, changes, error);
    // An answer the replay did not take must not confirm a later question.
    QelDlgNotify::ClearAnswers();
    if (!done) return Error(400, error);
  }
  return StateWith(changes);
}

QelHostWebReply QelHostWebApi::Camera(std::string_view body) {
  pending_.reset();
  question_.reset();
  QelHostWebCamera camera;
  std::string error;
  if (!QelHostWebRequest::ParseCamera(body, camera, error)) return Error(400, error);
  Qel3DViewer* viewer = session_.Viewer();
  if (!viewer) return Error(400, "no 3D viewer is open");
  Qel3DViewpoint* viewpoint = viewer->GetMain3DViewpoint();
  switch (camera.kind) {
    case QelHostWebCamera::Kind::Orbit:
      Qel3DViewpointMotion::Orbit(*viewpoint, camera.dx, camera.dy);
      break;
    case QelHostWebCamera::Kind::Zoom:
      Qel3DViewpointMotion::Zoom(*viewpoint, camera.factor);
      break;
    case QelHostWebCamera::Kind::Reframe:
      viewer->PrepareViewpoint();
      QelRovActivateAndDisplayToolbox::ReframeViewpointOnDisplayArea(RootPath(session_.Root()).get(), viewer,
                                                                     viewpoint);
      break;
  }
  // The picture depends on the viewpoint, so the version is raised here to make the cached picture
  // stale.
  ++version_;
  return State();
}

QelHostWebReply QelHostWebApi::Activate(std::string_view body) {
  pending_.reset();
  question_.reset();
  int item = 0;
  std::string error;
  if (!QelHostWebRequest::ParseActivate(body, item, error)) return Error(400, error);
  if (!browser_ || item > static_cast<int>(items_.size())) return Error(400, "the browser has no item " + std::to_string(item));
  QelBaseUnknown_var chosen = items_[static_cast<size_t>(item - 1)];
  // Changes are recorded only around the browser's activation; the refresh press comes after the
  // recorder stops.
  QelHostDisplayRecorder recorder = session_.RecordChanges();
  const HRESULT activated = browser_->Activate(chosen.get());
  const Changes changes = recorder.Stop();
  if (activated == S_OK) {
    QelHostPanel::PressRefresh(session_.Editor());
    // A capture's name is kept so WhyNotDrawn can blame it for what its view does not hold.
    if (QelVar<QelILumCapture>(chosen.get())) activatedCapture_ = NameOf(chosen.get());
  }
  // The flush runs before either answer, so a refused activation is cleaned up too.
  QelDelayedDestruction::FlushIdle();
  if (activated != S_OK) return Error(400, "item " + std::to_string(item) + " cannot be activated");
  ++version_;
  return StateWith(changes);
}

QelHostWebReply QelHostWebApi::Picture(int width, int height) {
  // Example: 4000 by 10 becomes 2048 by 64.
  width = std::clamp(width, 64, 2048);
  height = std::clamp(height, 64, 2048);
  if (!session_.Viewer()) return Error(404, "no 3D viewer is open");
  // The cached PNG is served while its version and size still match; otherwise it is drawn again.
  if (picture_.empty() || pictureVersion_ != version_ || pictureWidth_ != width || pictureHeight_ != height) {
    if (std::string error = DrawPicture(width, height); !error.empty()) return Error(500, error);
  }
  // PreparePicture prepares a picture only for a client that has fetched the one drawn last.
  servedVersion_ = pictureVersion_;
  return {200, "image/png", picture_};
}

// Example: version 5, picture 4 served, last tried 4: a picture is drawn and 5 is recorded as
// tried, so a failure is not retried until the version moves to 6.
bool QelHostWebApi::PreparePicture() {
  // One try per version: a picture that cannot be drawn is not tried again at every pause.
  if (picture_.empty() || pictureVersion_ == version_ || servedVersion_ != pictureVersion_ ||
      preparedVersion_ == version_ || !session_.Viewer())
    return false;
  preparedVersion_ = version_;
  return DrawPicture(pictureWidth_, pictureHeight_).empty();
}

// Callers check session_.Viewer() first. On failure picture_, its version and unplaced_ are left
// as they were, so a later call tries again.
std::string QelHostWebApi::DrawPicture(int width, int height) {
  Qel3DViewer* viewer = session_.Viewer();
  QelSupport* support = viewer->GetSupport();
  // The viewer's own surface is resized to the asked size before the viewpoint is prepared, so the
  // framing fits that size.
  support->SetSize(width, height);
  viewer->PrepareViewpoint();
  auto image = QelMakeVar<QelPixelImage>(width, height);
  QelVar<QelOffscreenSupport> offscreen = createSupport(support, image.get());
  if (!offscreen) return "the viewer has no surface to draw";
  offscreen->SetBackgroundColor(0.5f, 0.5f, 0.5f);
  offscreen->SetTextSprites(1);
  std::string png;
  if (offscreen->Draw() != S_OK || !QelPngWriter::Encode(*image, png)) return "the picture could not be made";
  // Only a successful draw updates the labels the picture could not place, which StateWith reports
  // under "unplaced".
  unplaced_ = offscreen->GetUnplacedLabels();
  picture_ = std::move(png);
  pictureVersion_ = version_;
  pictureWidth_ = width;
  pictureHeight_ = height;
  return {};
}

QelHostWebReply QelHostWebApi::Thumbnail(int item) {
  // Ids are those from ItemId; a thumbnail once encoded is kept for as long as this object lives.
  if (item < 1 || item > static_cast<int>(items_.size())) return Error(404, "no item " + std::to_string(item));
  auto cached = thumbnails_.find(item);
  if (cached == thumbnails_.end()) {
    QelVar<QelIVIABaseUI> ui{items_[static_cast<size_t>(item - 1)].get()};
    QelPixelImage* raw = nullptr;
    if (ui) ui->GetThumbnail(&raw);
    // Adopt takes over the pointer GetThumbnail filled in; a null one, or a failed encode, draws a
    // 404 that is not cached, so the next request tries again.
    auto image = QelVar<QelPixelImage>::Adopt(raw);
    std::string png;
    if (!image || !QelPngWriter::Encode(*image, png)) return Error(404, "item " + std::to_string(item) + " has no thumbnail");
    cached = thumbnails_.emplace(item, std::move(png)).first;
  }
  return {200, "image/png", cached->second};
}
