/*
 * Carries out the session's commands on the data filtering panel and its surroundings. Each
 * command takes the words after its name as Args and writes what it did to the session's output.
 * When it cannot run, it returns false and puts the reason in `error`. Panel commands find the
 * panel through QelHostPanel, read only the rows along a label path, and act through widget events
 * such as clicks, combo choices, typed text and folds. They then read the row again to tell
 * whether the panel took the change. Commands that can change the display wrap their click in the
 * session's recorder and print what was shown and hidden, while the rest handle windows,
 * workbench, one repository's settings, selection, products and a return to the opening marks.
 */
#include "QelHostPanelCommands.h"

#include <cstdlib>
#include <ostream>

#include "Qel2DLWindow.h"
#include "Qel3DViewer.h"
#include "Qel3DWindow.h"
#include "QelApplicationFrame.h"
#include "QelDftWindow.h"
#include "QelHostDisplayReasons.h"
#include "QelHostPanel.h"
#include "QelHostSession.h"
#include "QelModelPrinter.h"
#include "QelModelScene.h"
#include "QelPLMProductOccurrence.h"
#include "QelSettingRepository.h"
#include "QelVidCtlButton.h"
#include "QelVidCtlCheckButton.h"
#include "QelVidCtlExpander.h"
#include "QelVidCtlImageAndLabelCombo.h"
#include "QelVidCtlLineEditor.h"
#include "QelVidCtlScrollableArea.h"
#include "QelVidWidgetPrinter.h"

namespace QelHostPanelCommands {
namespace {
using Row = QelHostPanelRow;
// The repository that Setting reads and writes, the same one the session uses to switch the panel
// on by default.
constexpr const char* kRepository = "QelRovDataFiltering";

// Both bounds are inclusive: Range passes 3 to 5 words here and then refuses a count of 4 on its
// own.
bool Expect(const Args& args, size_t least, size_t most, const char* usage, std::string& error) {
  if (args.size() >= least && args.size() <= most) return true;
  error = std::string("expects ") + usage;
  return false;
}

// On a null return `error` is already set, so callers return false without adding to it.
QelDbrFraPanel* NeedPanel(QelHostSession& session, std::string& error) {
  QelDbrFraPanel* panel = QelHostPanel::Find(session.Editor());
  if (!panel) error = "no panel is shown (see the setting of this workbench, or the window)";
  return panel;
}

// The row at `path` of the panel as it is now; `rows` keeps it. Only the rows on the way
// are read, unless the path names none and the closest one is looked for.
const Row* NeedRow(QelHostSession& session, const std::string& path, std::vector<Row>& rows, std::string& error) {
  QelDbrFraPanel* panel = NeedPanel(session, error);
  if (!panel) return nullptr;
  // A single slot, so the returned pointer lives in the caller's vector and stays valid as long as
  // that vector does; assign drops rows left from an earlier use.
  rows.assign(1, Row());
  std::vector<std::string> unfolded;
  const bool found = QelHostPanel::ReadRowAt(panel, path, rows[0], &unfolded);
  // Unfolding changes the panel, so each unfolded group is reported even when the path then turns
  // out to name no row.
  for (const std::string& group : unfolded) session.Out() << "unfolded " << group << '\n';
  if (found) return &rows[0];
  // The whole panel is read only on a miss, so that Closest can suggest a label path.
  rows = QelHostPanel::ReadRows(panel);
  const std::string closest = QelHostPanel::Closest(rows, path);
  error = "no row \"" + path + "\"" + (closest.empty() ? "" : "; closest: \"" + closest + "\"");
  return nullptr;
}

template <class T>
T* Part(QelVidWidget* within, const char* name) {
  // Null when `within` is null, when no descendant has that name, or when it has another widget
  // type; every caller checks the result.
  return within ? dynamic_cast<T*>(within->FindDescendant(name)) : nullptr;
}

bool ClickRow(QelHostSession& session, const Args& args, bool tick, std::string& error) {
  if (!Expect(args, 1, 1, "one label path, for example \"Annotation Sets/All sets\"", error)) return false;
  std::vector<Row> rows;
  const Row* row = NeedRow(session, args[0], rows, error);
  if (!row) return false;
  if (!row->check) {
    error = "\"" + args[0] + "\" has no check box or radio to click";
    return false;
  }
  std::ostream& out = session.Out();
  out << (tick ? "tick " : "untick ") << args[0] << ": ";
  // Only state 1 counts as ticked. A partially checked group (2) is clicked by tick, but untick
  // reports it as "not ticked" and leaves it alone.
  if ((row->state == 1) == tick) {
    out << (tick ? "already ticked\n" : "not ticked\n");
    return true;
  }
  // A ticked radio only changes when another radio is chosen, so clicking it would do nothing
  // useful.
  if (!tick && row->kind == Row::Kind::Radio) {
    out << "not changed (a radio choice is left by choosing another)\n";
    return true;
  }
  // Recording starts just before the click, so the printed changes are those of this click alone.
  QelHostDisplayRecorder changes = session.RecordChanges();
  auto* button = dynamic_cast<QelVidCtlCheckButton*>(row->check.get());
  // A check widget of another type is not clicked, and the reread below then reports "refused".
  if (button) button->Click();
  Row now;
  // The panel is found again and the row read afresh, because the click may change the panel.
  // "refused" covers a vanished row and a state that did not become the wanted one.
  const bool found = QelHostPanel::ReadRowAt(QelHostPanel::Find(session.Editor()), args[0], now);
  out << (found && (now.state == 1) == tick ? "done\n" : "refused\n");
  session.PrintChanges(changes.Stop());
  // A refusal is reported rather than failed: the command ran, and only the panel declined.
  return true;
}

// Needs an exact match of the line's text, for example "<=" and not "=<"; -1 also when the combo
// is null.
int OperatorIndex(QelVidCtlImageAndLabelCombo* combo, const std::string& op) {
  for (int i = 0; combo && i < combo->GetLineCount(); ++i)
    if (combo->GetLine(i).Utf8() == op) return i;
  return -1;
}

// strtod must use up the whole text: "0.5" passes, while "0.5x" and "" fail. Leading spaces and
// forms such as "inf" also pass.
bool IsNumber(const std::string& text) {
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

bool Fold(QelHostSession& session, const Args& args, bool expand, std::string& error) {
  if (!Expect(args, 1, 1, "one label path of a section or a row with sub-rows", error)) return false;
  std::vector<Row> rows;
  const Row* row = NeedRow(session, args[0], rows, error);
  if (!row) return false;
  auto* expander = dynamic_cast<QelVidCtlExpander*>(row->expander.get());
  if (!expander) {
    error = "\"" + args[0] + "\" does not fold";
    return false;
  }
  // Called even when the expander is already in that state; the output only echoes the request.
  expand ? expander->Expand() : expander->Collapse();
  session.Out() << (expand ? "expanded " : "collapsed ") << args[0] << '\n';
  return true;
}

bool PressButton(QelHostSession& session, const Args& args, const char* part, const char* said, std::string& error) {
  if (!Expect(args, 0, 0, "no argument", error)) return false;
  QelDbrFraPanel* panel = NeedPanel(session, error);
  if (!panel) return false;
  // The button is looked up by its widget name inside the panel's dialog; a missing button is
  // reported the same way as a disabled one.
  auto* button = Part<QelVidCtlButton>(panel->GetApplicativeWidget(), part);
  if (!button || !button->IsEnabled()) {
    error = std::string("the panel's ") + said + " button is not enabled";
    return false;
  }
  // The button's own dispatch may put a new dialog in the panel; the old one goes later.
  QelVar<QelDbrFraPanel> hold = QelVar<QelDbrFraPanel>::Retain(panel);
  // The retained reference keeps the panel alive through the click, even if the dispatch replaces
  // its dialog.
  button->Click();
  session.Out() << "pressed " << said << '\n';
  return true;
}

bool ShowPanel(QelHostSession& session, const Args& args, bool show, std::string& error) {
  if (!Expect(args, 0, 0, "no argument", error)) return false;
  QelDbrFraPanel* panel = NeedPanel(session, error);
  if (!panel) return false;
  // Only the visible flag changes; Panel then prints just the title and "(minimized)".
  panel->SetVisibleFlag(show ? 1 : 0);
  session.Out() << "panel " << (show ? "restored" : "minimized") << '\n';
  return true;
}

const char* KindOf(QelFrmWindow* window) {
  if (window->IsAKindOf("Qel2DLWindow")) return "2D layout";
  if (window->IsAKindOf("QelDftWindow")) return "drafting";
  // Any window that is neither a 2D layout nor a drafting window is reported as 3D.
  return "3D";
}

QelFrmWindow* WindowAt(const std::string& number, std::string& error) {
  QelListValQelBaseUnknown_var windows = QelApplicationFrame::GetFrame()->GetLayout()->GetWindowList();
  // Window numbers are 1-based, as list prints them. Text that is not a number becomes 0 and is
  // refused. "2.7" passes IsNumber, and atoi turns it into window 2.
  const int n = IsNumber(number) ? std::atoi(number.c_str()) : 0;
  if (n < 1 || n > windows.Size()) {
    error = "no window " + number + " (window list shows them)";
    return nullptr;
  }
  return QelSysDynamicCast<QelFrmWindow>(windows[n].get());
}
}  // namespace

bool Facets(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 0, 0, "no argument", error)) return false;
  QelDbrFraPanel* panel = NeedPanel(session, error);
  if (!panel) return false;
  // Unlike the other panel commands, this reads every row of the panel.
  QelHostPanel::Print(session.Out(), QelHostPanel::ReadRows(panel));
  return true;
}

bool Tick(QelHostSession& session, const Args& args, std::string& error) { return ClickRow(session, args, true, error); }
bool Untick(QelHostSession& session, const Args& args, std::string& error) {
  return ClickRow(session, args, false, error);
}

bool Range(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 3, 5, "a range row's path, an operator (= < <=) and a value, then optionally < or <= and a value",
              error))
    return false;
  // Four words mean an upper operator without its value.
  if (args.size() == 4) {
    error = "the upper bound needs an operator and a value";
    return false;
  }
  std::vector<Row> rows;
  const Row* row = NeedRow(session, args[0], rows, error);
  if (!row) return false;
  if (row->kind != Row::Kind::Range) {
    error = "\"" + args[0] + "\" is not a range row";
    return false;
  }
  QelVidWidget* widget = row->row.get();
  auto* leftCombo = Part<QelVidCtlImageAndLabelCombo>(widget, "LeftCombo");
  auto* rightCombo = Part<QelVidCtlImageAndLabelCombo>(widget, "RightCombo");
  auto* leftEditor = Part<QelVidCtlLineEditor>(widget, "LeftEditor");
  auto* rightEditor = Part<QelVidCtlLineEditor>(widget, "RightEditor");
  auto* apply = Part<QelVidCtlButton>(widget, "RangeButton");
  const int left = OperatorIndex(leftCombo, args[1]);
  // -1 stands for "no upper bound" when only three words were given, so the check below tests it
  // only for five.
  const int right = args.size() == 5 ? OperatorIndex(rightCombo, args[3]) : -1;
  if (left < 0 || (args.size() == 5 && right < 0)) {
    error = "unknown operator \"" + (left < 0 ? args[1] : args[3]) + "\" (the lower bound takes = < <=, the upper < <=)";
    return false;
  }
  // The values sit at positions 2 and 4; operators were checked above.
  for (size_t i = 2; i < args.size(); i += 2)
    if (!IsNumber(args[i])) {
      error = "\"" + args[i] + "\" is not a number";
      return false;
    }
  if (!leftEditor || !rightEditor || !apply) {
    error = "the range row has no editors";
    return false;
  }
  // Refused before anything is typed, so the row keeps showing the range that filters.
  auto* check = dynamic_cast<QelVidCtlCheckButton*>(row->check.get());
  // A row that is unticked or partial (state 0 or 2) takes its range together with the tick. A
  // ticked row takes it through its apply button.
  const bool ticking = check && row->state != 1;
  // Unused when there is no upper bound, since RangeProblem then keeps the bound the row shows.
  const double upper = args.size() == 5 ? std::strtod(args[4].c_str(), nullptr) : 0.0;
  if (std::string why =
          QelHostPanel::RangeProblem(*row, args[1], std::strtod(args[2].c_str(), nullptr), args.size() == 5, upper,
                                     ticking);
      !why.empty()) {
    const std::string now = QelHostPanel::RangeInEffect(*row);
    // The message also says what the row still filters by, for example "the row still filters by
    // 0.05 <= t < 0.2", or that it filters nothing.
    error = why + (now == "off" ? "; the row filters nothing, it is not ticked" : "; the row still filters by " + now);
    return false;
  }
  // The combos are non-null here: OperatorIndex returns a valid index only when its combo exists.
  leftCombo->Select(left);
  leftEditor->Enter(QelUnicodeString(args[2].c_str()));
  if (args.size() == 5) {
    rightCombo->Select(right);
    rightEditor->Enter(QelUnicodeString(args[4].c_str()));
  }
  // An unticked range row takes its range with the tick; a ticked one with its button.
  if (!ticking && !apply->IsEnabled()) {
    error = "the range is not valid (the apply button stays disabled)";
    return false;
  }
  QelHostDisplayRecorder changes = session.RecordChanges();
  // The click goes to the tick or to the button, as chosen by `ticking` above.
  ticking ? check->Click() : apply->Click();
  session.Out() << "range " << args[0] << " applied\n";
  session.PrintChanges(changes.Stop());
  return true;
}

bool Expand(QelHostSession& session, const Args& args, std::string& error) { return Fold(session, args, true, error); }
bool Collapse(QelHostSession& session, const Args& args, std::string& error) {
  return Fold(session, args, false, error);
}

bool Scroll(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 2, 2, "a horizontal and a vertical offset", error)) return false;
  if (!IsNumber(args[0]) || !IsNumber(args[1])) {
    error = "offsets are numbers";
    return false;
  }
  QelDbrFraPanel* panel = NeedPanel(session, error);
  if (!panel) return false;
  auto* area = Part<QelVidCtlScrollableArea>(panel->GetApplicativeWidget(), "MainScrollableArea");
  if (!area) {
    error = "the panel does not scroll";
    return false;
  }
  // atoi truncates, so "10.9" scrolls to 10. The offsets printed below are read back from the
  // area, so they show where it actually ended up.
  area->SetHScrollOffset(std::atoi(args[0].c_str()));
  area->SetVScrollOffset(std::atoi(args[1].c_str()));
  session.Out() << "scrolled to " << area->GetHScrollOffset() << ", " << area->GetVScrollOffset() << '\n';
  return true;
}

bool Refresh(QelHostSession& session, const Args& args, std::string& error) {
  return PressButton(session, args, "RefreshButton", "refresh", error);
}
bool Close(QelHostSession& session, const Args& args, std::string& error) {
  return PressButton(session, args, "CloseButton", "close", error);
}
bool Minimize(QelHostSession& session, const Args& args, std::string& error) {
  return ShowPanel(session, args, false, error);
}
bool Restore(QelHostSession& session, const Args& args, std::string& error) {
  return ShowPanel(session, args, true, error);
}

bool Panel(QelHostSession& session, const Args& args, std::string& error) {
  // "json" counts only as the single argument; any other argument fails the count check that
  // follows.
  const bool json = args.size() == 1 && args[0] == "json";
  if (!json && !Expect(args, 0, 0, "no argument, or json", error)) return false;
  QelDbrFraPanel* panel = NeedPanel(session, error);
  if (!panel) return false;
  std::ostream& out = session.Out();
  if (json) {
    out << QelVidPrintJson(panel) << '\n';
    return true;
  }
  out << "[" << panel->GetTitle().Utf8() << "]" << (panel->GetVisibleFlag() ? "" : " (minimized)") << '\n';
  // A minimized panel prints only its title line, with no widget text and no filter summary.
  if (!panel->GetVisibleFlag()) return true;
  out << QelVidPrintText(panel->GetApplicativeWidget());
  out << "filters: " << QelHostDisplayReasons::SummaryLine(QelHostDisplayReasons::Summary(panel)) << '\n';
  return true;
}

bool Window(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 1, 2, "list, open 3d|2dl|dft, activate N or close N", error)) return false;
  QelFrmLayout* layout = QelApplicationFrame::GetFrame()->GetLayout();
  std::ostream& out = session.Out();
  if (args[0] == "list" && args.size() == 1) {
    QelListValQelBaseUnknown_var windows = layout->GetWindowList();
    // The layout's list is 1-based. Entries that are not windows are skipped but keep their
    // number.
    for (int i = 1; i <= windows.Size(); ++i) {
      auto* window = QelSysDynamicCast<QelFrmWindow>(windows[i].get());
      if (!window) continue;
      out << "  " << i << " " << KindOf(window) << (window == layout->GetCurrentWindow() ? " (current)" : "")
          << (QelDbrFraPanel::PanelsInViewer(window->GetViewer().get()).empty() ? "" : " with the panel") << '\n';
    }
    return true;
  }
  if (args[0] == "open" && args.size() == 2) {
    if (!session.Editor() || session.Editor()->IsClosed()) {
      error = "no open editor";
      return false;
    }
    QelVar<QelFrmWindow> window;
    if (args[1] == "3d") {
      // A new 3D window is built the same way the session builds the editor's first window: an
      // 800x600 viewer drawing the open model's scene.
      auto window3d = QelMakeVar<Qel3DWindow>(session.Editor());
      auto viewer = QelMakeVar<Qel3DViewer>(800, 600);
      viewer->SetSceneSource(QelMakeVar<QelModelScene>(session.Root()).get());
      window3d->SetViewer(viewer.get());
      window = QelVar<QelFrmWindow>::Retain(window3d.get());
    } else if (args[1] == "2dl") {
      window = QelVar<QelFrmWindow>::Retain(QelMakeVar<Qel2DLWindow>(session.Editor()).get());
    } else if (args[1] == "dft") {
      window = QelVar<QelFrmWindow>::Retain(QelMakeVar<QelDftWindow>(session.Editor()).get());
    } else {
      error = "window kinds are 3d, 2dl and dft, not \"" + args[1] + "\"";
      return false;
    }
    // The new window becomes current, and the list's size is printed as its number.
    layout->AddWindow(window.get());
    layout->SetCurrentWindow(window.get());
    out << "window " << layout->GetWindowList().Size() << " (" << KindOf(window.get()) << ") open and active\n";
    return true;
  }
  if ((args[0] == "activate" || args[0] == "close") && args.size() == 2) {
    QelFrmWindow* window = WindowAt(args[1], error);
    if (!window) return false;
    if (args[0] == "activate") {
      layout->SetCurrentWindow(window);
      out << "window " << args[1] << " active\n";
    } else {
      // Retained so the window outlives its removal from the layout until this command ends.
      QelVar<QelFrmWindow> hold = QelVar<QelFrmWindow>::Retain(window);
      layout->RemoveWindow(window);
      out << "window " << args[1] << " closed\n";
    }
    return true;
  }
  error = "expects list, open 3d|2dl|dft, activate N or close N";
  return false;
}

bool Workbench(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 0, 1, "a workbench name (none: print the current one)", error)) return false;
  QelFrmContext* context = QelFrmContext::GetContext();
  // The name is printed after the switch, so it shows the workbench that is current then, whatever
  // the switch did.
  if (!args.empty()) context->SwitchWorkbench(QelString(args[0].c_str()));
  session.Out() << "workbench " << context->GetWorkbenchName().CastToCharPtr() << '\n';
  return true;
}

bool Setting(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 1, 2, "a key of QelRovDataFiltering and optionally an int to write", error))
    return false;
  QelSettingRepository* repository = QelSettingRepository::GetRepository(kRepository);
  if (!repository) {
    error = "no settings repository";
    return false;
  }
  const char* key = args[0].c_str();
  if (args.size() == 2) {
    // An int has no '.', 'e' or 'E': "3" is written, while "3.0" and "1e2" are refused.
    if (!IsNumber(args[1]) || args[1].find_first_of(".eE") != std::string::npos) {
      error = "\"" + args[1] + "\" is not an int";
      return false;
    }
    // The value is written and the repository saved at once; either failure is reported with the
    // repository's file path.
    if (repository->WriteSetting(key, std::atoi(args[1].c_str())) != S_OK || repository->SaveRepository() != S_OK) {
      error = "could not save " + args[0] + " in " + repository->GetFilePath();
      return false;
    }
  }
  int value = 0;
  // Read back after any write, so the printed value is the one the repository holds.
  if (repository->ReadSetting(key, value) == S_OK)
    session.Out() << "setting " << args[0] << " = " << value << '\n';
  else
    session.Out() << "setting " << args[0] << " is not set\n";
  return true;
}

bool CloseEditor(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 0, 0, "no argument", error)) return false;
  if (!session.Editor() || session.Editor()->IsClosed()) {
    error = "no open editor";
    return false;
  }
  QelApplicationFrame::GetFrame()->GetLayout()->CloseEditor(session.Editor());
  session.Out() << "editor closed\n";
  return true;
}

bool Select(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 0, 1, "an object's name (none: empty the selection)", error)) return false;
  if (!session.Editor() || !session.Root()) {
    error = "no open editor";
    return false;
  }
  QelBaseUnknown* object = nullptr;
  QelListValQelBaseUnknown_var found;
  if (!args.empty()) {
    found = QelModelPrinter::FindByAlias(session.Root(), args[0]);
    if (found.Size() == 0) {
      error = "the model has no object \"" + args[0] + "\"";
      return false;
    }
    // FindByAlias's list is 1-based, so the first match is taken. With no name, the object stays
    // null and the selection is emptied.
    object = found[1].get();
  }
  session.Editor()->SetSelection(object);
  session.Out() << (object ? "selected " + args[0] : std::string("selection emptied")) << '\n';
  return true;
}

// The product named `name` of the open model, or null with `error`.
QelPLMProductOccurrence* FindProduct(QelHostSession& session, const std::string& name, std::string& error) {
  QelListValQelBaseUnknown_var found = QelModelPrinter::FindByAlias(session.Root(), name);
  // Only the first match is considered; it counts only when it is a product occurrence.
  auto* product = found.Size() ? QelSysDynamicCast<QelPLMProductOccurrence>(found[1].get()) : nullptr;
  if (!product) error = "the model has no product \"" + name + "\"";
  return product;
}

bool LightLoad(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 2, 2, "a product's name and on or off", error)) return false;
  if (args[1] != "on" && args[1] != "off") {
    error = "expects on or off, not \"" + args[1] + "\"";
    return false;
  }
  if (!session.Root()) {
    error = "no model is open";
    return false;
  }
  QelPLMProductOccurrence* product = FindProduct(session, args[0], error);
  if (!product) return false;
  // "on" sets the mode and "off" clears it; the check above admits no other word.
  product->SetLightLoadMode(args[1] == "on");
  session.Out() << "light-load mode of " << args[0] << " " << args[1] << '\n';
  return true;
}

bool UiActive(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 1, 1, "the name of a product", error)) return false;
  if (!session.Editor() || !session.Root()) {
    error = "no open editor";
    return false;
  }
  QelPLMProductOccurrence* product = FindProduct(session, args[0], error);
  if (!product) return false;
  // The session builds the UI-active path from the root down to this product.
  session.MakeUIActive(product);
  session.Out() << "UI-active: " << args[0] << '\n';
  return true;
}

bool Why(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 1, 1, "the name of an annotation or a set", error)) return false;
  if (!session.Root()) {
    error = "no model is open";
    return false;
  }
  std::vector<std::string> reasons;
  // The panel may be null here; the command still asks, along with the session's activated
  // capture.
  if (!QelHostDisplayReasons::Why(session.Root(), QelHostPanel::Find(session.Editor()), args[0],
                                  session.ActivatedCapture(), reasons, error))
    return false;
  session.Out() << "why " << args[0] << ":\n";
  for (const std::string& reason : reasons) session.Out() << "  " << reason << '\n';
  return true;
}

bool Reset(QelHostSession& session, const Args& args, std::string& error) {
  if (!Expect(args, 0, 0, "no argument", error)) return false;
  // When there is no panel, NeedPanel has set the error and it is kept. When there is a panel but
  // no opening marks, the error stays empty and is filled in below.
  if (session.OpeningMarks().empty() || !NeedPanel(session, error)) {
    if (error.empty()) error = "the panel was not shown when the model opened; nothing to go back to";
    return false;
  }
  QelHostDisplayRecorder changes = session.RecordChanges();
  // RestoreMarks returns the click count, or -1 without a panel, and the count is printed as
  // given.
  const int clicks = QelHostPanel::RestoreMarks(session.Editor(), session.OpeningMarks());
  session.Out() << "reset: " << clicks << " click(s)\n";
  session.PrintChanges(changes.Stop());
  // The activated capture is cleared once the marks are back, so a later Why starts from an empty
  // capture.
  session.SetActivatedCapture({});
  return true;
}
}  // namespace QelHostPanelCommands
