/*
 * Reads the property panel's widget tree into a tree of QelHostPanelRow values and acts on it.
 * Walk descends from the dialog grid's sections. Each visible expander becomes a facet, a group,
 * or a check or radio row with its rows as children, and each property frame becomes a leaf row.
 * Each row keeps its widgets retained, so later clicks and expansions can reach them. Rows are
 * addressed by labels joined with "/", which Resolve, FindAt, Closest and Marks all use. Long
 * groups make their rows only when unfolded, and clicks rebuild the rows. For this reason
 * ReadRowAt, ReadRowsWithFoldedOnes and RestoreMarks read the rows again after each expansion or
 * click.
 */
#include "QelHostPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include "QelApplicationFrame.h"
#include "QelVidCtl.h"
#include "QelVidCtlButton.h"
#include "QelVidCtlCheckButton.h"
#include "QelVidCtlExpander.h"
#include "QelVidCtlFrame.h"
#include "QelVidCtlImageAndLabelCombo.h"
#include "QelVidCtlLineEditor.h"
#include "QelVidLayGrid.h"

namespace {
using Row = QelHostPanelRow;

// A grid reports its widgets in layout order; any other widget gives its children in index order.
std::vector<QelVidWidget*> ChildrenInOrder(QelVidWidget* w) {
  if (auto* grid = dynamic_cast<QelVidLayGrid*>(w)) return grid->GetWidgetsInOrder();
  std::vector<QelVidWidget*> children;
  for (int i = 0; i < w->GetChildCount(); ++i) children.push_back(w->GetChild(i));
  return children;
}

QelVidWidget* Descendant(QelVidWidget* w, const char* name) { return w ? w->FindDescendant(name) : nullptr; }

// The label part of a property row's frame; null for any other widget.
QelVidWidget* RowLabel(QelVidWidget* w) {
  auto* frame = dynamic_cast<QelVidCtlFrame*>(w);
  return frame && frame->IsRow() ? Descendant(frame, "PropertyLabel") : nullptr;
}

// A property row's frame: its label, its visible check part, and whether it edits a range.
void ReadRowFrame(QelVidWidget* frame, Row& row) {
  row.row = QelVar<QelVidWidget>::Retain(frame);
  if (QelVidWidget* label = Descendant(frame, "PropertyLabel")) row.label = label->TextAttribute("text").Utf8();
  for (const char* part : {"CheckBox", "RadioButton"}) {
    auto* button = dynamic_cast<QelVidCtlCheckButton*>(Descendant(frame, part));
    if (!button || !button->GetVisibleFlag()) continue;
    row.check = QelVar<QelVidWidget>::Retain(button);
    row.state = button->GetCheckState();
    row.kind = button->IsRadio() ? Row::Kind::Radio : Row::Kind::CheckBox;
    break;
  }
  if (Descendant(frame, "RangeButton")) row.kind = Row::Kind::Range;
}

void Walk(QelVidWidget* w, std::vector<Row>& rows);

// A section's or group's own row, without its sub-rows.
Row ReadExpanderRow(QelVidCtlExpander* expander) {
  Row row;
  if (QelVidWidget* header = expander->GetHeader()) {
    ReadRowFrame(header, row);
    // A header with no visible check becomes a group; an expander with no header is a facet named
    // after the expander itself.
    if (!row.check) row.kind = Row::Kind::Group;
  } else {
    row.kind = Row::Kind::Facet;
    row.label = expander->GetName().Str();
    row.row = QelVar<QelVidWidget>::Retain(expander);
  }
  row.expander = QelVar<QelVidWidget>::Retain(expander);
  row.deferredRows = expander->IntAttribute("deferredRows", 0);
  return row;
}

void WalkExpander(QelVidCtlExpander* expander, std::vector<Row>& rows) {
  Row row = ReadExpanderRow(expander);
  // A collapsed section's rows are still there, only folded away (but for a long group's,
  // made when it first unfolds).
  if (QelVidWidget* body = expander->GetBody())
    for (QelVidWidget* child : ChildrenInOrder(body)) Walk(child, row.children);
  rows.push_back(std::move(row));
}

void Walk(QelVidWidget* w, std::vector<Row>& rows) {
  // Invisible widgets are skipped together with everything below them, so hidden rows never enter
  // the tree.
  if (!w || !w->GetVisibleFlag()) return;
  if (auto* expander = dynamic_cast<QelVidCtlExpander*>(w)) return WalkExpander(expander, rows);
  // A property frame is a leaf: the widgets inside it are not walked.
  if (RowLabel(w)) {
    Row row;
    ReadRowFrame(w, row);
    rows.push_back(std::move(row));
    return;
  }
  for (QelVidWidget* child : ChildrenInOrder(w)) Walk(child, rows);
}

enum class Reach { No, Found, Folded };

// The row at `path` below `w`, looking only into sections and groups whose label begins
// the path. Folded: the path leads into a group whose rows are not made yet; `row` is it,
// and `folded` its label within the path.
Reach FindAt(QelVidWidget* w, std::string_view path, Row& row, std::string_view& folded) {
  if (!w || !w->GetVisibleFlag()) return Reach::No;
  if (auto* expander = dynamic_cast<QelVidCtlExpander*>(w)) {
    Row own = ReadExpanderRow(expander);
    if (path == own.label) {
      row = std::move(own);
      return Reach::Found;
    }
    if (path.size() <= own.label.size() || path.compare(0, own.label.size(), own.label) != 0 ||
        path[own.label.size()] != '/')
      return Reach::No;
    const std::string_view rest = path.substr(own.label.size() + 1);
    if (QelVidWidget* body = expander->GetBody())
      for (QelVidWidget* child : ChildrenInOrder(body))
        if (Reach reach = FindAt(child, rest, row, folded); reach != Reach::No) return reach;
    if (own.deferredRows <= 0) return Reach::No;
    // folded is a slice of the caller's own path data, so ReadRowAt can tell from its end how much
    // of the path was unfolded.
    folded = path.substr(0, own.label.size());
    row = std::move(own);
    return Reach::Folded;
  }
  if (QelVidWidget* label = RowLabel(w)) {
    // A frame matches only when its label equals the whole remaining path.
    if (label->TextAttribute("text").Utf8() != path) return Reach::No;
    ReadRowFrame(w, row);
    return Reach::Found;
  }
  // Other containers pass the path on unchanged, since they add no label of their own.
  for (QelVidWidget* child : ChildrenInOrder(w))
    if (Reach reach = FindAt(child, path, row, folded); reach != Reach::No) return reach;
  return Reach::No;
}

std::vector<QelVidWidget*> DialogSections(QelDbrFraPanel* panel) {
  QelVidWidget* dialog = panel ? panel->GetApplicativeWidget() : nullptr;
  QelVidWidget* grid = dialog ? dialog->FindDescendant("DialogGrid") : nullptr;
  return grid ? ChildrenInOrder(grid) : std::vector<QelVidWidget*>();
}

// The paths of the long folded groups whose rows are not made and which are not all ticked.
void FoldedUnticked(const std::vector<Row>& rows, const std::string& parent, std::vector<std::string>& paths) {
  for (const Row& row : rows) {
    const std::string path = parent.empty() ? row.label : parent + "/" + row.label;
    if (row.deferredRows > 0 && row.children.empty() && row.state != 1) paths.push_back(path);
    FoldedUnticked(row.children, path, paths);
  }
}

const char* KindName(Row::Kind kind) {
  switch (kind) {
    case Row::Kind::Facet: return "facet";
    case Row::Kind::Radio: return "radio";
    case Row::Kind::CheckBox: return "check box";
    case Row::Kind::Group: return "group";
    case Row::Kind::Range: return "range";
  }
  return "?";
}

// Any state other than 1 or 2 prints as unchecked.
const char* StateName(int state) { return state == 1 ? "checked" : state == 2 ? "partially checked" : "unchecked"; }

void PrintRows(std::ostream& out, const std::vector<Row>& rows, const std::string& parent, int depth) {
  for (const Row& row : rows) {
    const std::string path = parent.empty() ? row.label : parent + "/" + row.label;
    out << std::string(2 * depth, ' ') << path;
    if (row.kind != Row::Kind::Facet) {
      out << "  [" << KindName(row.kind);
      if (row.check) out << ", " << StateName(row.state);
      out << "]";
    }
    out << '\n';
    if (row.deferredRows > 0 && row.children.empty())
      out << std::string(2 * depth + 2, ' ') << "(" << row.deferredRows << " rows, made when unfolded)\n";
    PrintRows(out, row.children, path, depth + 1);
  }
}

void CollectPaths(const std::vector<Row>& rows, const std::string& parent, std::vector<std::string>& paths) {
  for (const Row& row : rows) {
    const std::string path = parent.empty() ? row.label : parent + "/" + row.label;
    paths.push_back(path);
    CollectPaths(row.children, path, paths);
  }
}

// Levenshtein edit distance kept in two rolling rows, using O(|a|·|b|) time; "Type" and "Types"
// are 1 apart, and an empty a gives b's length.
size_t Distance(const std::string& a, const std::string& b) {
  std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j)
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] != b[j - 1] ? 1 : 0)});
    std::swap(previous, current);
  }
  return previous[b.size()];
}
}  // namespace

// Returns the first panel of the first of the editor's windows whose viewer has one; null without
// an editor or an application frame.
QelDbrFraPanel* QelHostPanel::Find(QelFrmEditor* editor) {
  QelApplicationFrame* frame = QelApplicationFrame::GetFrame();
  if (!editor || !frame) return nullptr;
  QelListValQelBaseUnknown_var windows = frame->GetLayout()->GetWindowList(editor);
  for (const auto& entry : windows) {
    auto* window = QelSysDynamicCast<QelFrmWindow>(entry.get());
    QelBaseUnknown_var viewer = window ? window->GetViewer() : nullptr;
    for (QelDbrFraPanel* panel : QelDbrFraPanel::PanelsInViewer(viewer.get())) return panel;
  }
  return nullptr;
}

std::vector<QelHostPanelRow> QelHostPanel::ReadRows(QelDbrFraPanel* panel) {
  std::vector<Row> rows;
  for (QelVidWidget* child : DialogSections(panel)) Walk(child, rows);
  return rows;
}

// Returns true only when the whole path is found. For "Types/By Kind/Welds/W2" with "Welds"
// folded, the first walk returns Folded and "Welds" is expanded. The second walk then finds "W2",
// and unfolded receives "Types/By Kind/Welds". The walk ends early when the expander still has
// deferred rows after Expand, and it stops after 64 unfoldings.
bool QelHostPanel::ReadRowAt(QelDbrFraPanel* panel, const std::string& path, Row& row,
                             std::vector<std::string>* unfolded) {
  // Each unfolding makes the rows of one more level, so the path is walked again; a group
  // that stays folded (its expander refused) ends the walk.
  const std::string_view whole = path;
  for (int level = 0; level < 64; ++level) {
    Reach reach = Reach::No;
    std::string_view folded;
    for (QelVidWidget* section : DialogSections(panel))
      if ((reach = FindAt(section, whole, row, folded)) != Reach::No) break;
    if (reach != Reach::Folded) return reach == Reach::Found;
    auto* expander = dynamic_cast<QelVidCtlExpander*>(row.expander.get());
    if (!expander) return false;
    expander->Expand();
    if (expander->IntAttribute("deferredRows", 0) > 0) return false;
    // The pointer difference is valid because folded views the same characters as whole.
    if (unfolded) unfolded->emplace_back(whole.substr(0, static_cast<size_t>(folded.end() - whole.begin())));
  }
  return false;
}

// Each of at most eight passes expands and collapses every folded group that is not fully ticked,
// then reads all rows again. A pass that finds no such group ends the loop early.
std::vector<QelHostPanelRow> QelHostPanel::ReadRowsWithFoldedOnes(QelDbrFraPanel* panel) {
  std::vector<Row> rows = ReadRows(panel);
  // Rows made inside a made group may be long folded groups themselves.
  for (int level = 0; level < 8; ++level) {
    std::vector<std::string> folded;
    FoldedUnticked(rows, "", folded);
    if (folded.empty()) break;
    for (const std::string& path : folded) {
      const Row* row = Resolve(rows, path);
      auto* expander = row ? dynamic_cast<QelVidCtlExpander*>(row->expander.get()) : nullptr;
      if (!expander) continue;
      // Unfolding makes the rows; folding back leaves them made until the next rebuild.
      expander->Expand();
      expander->Collapse();
    }
    rows = ReadRows(panel);
  }
  return rows;
}

// The first row in order whose label equals the path, or is followed in it by "/" and leads to a
// match below, wins; null when nothing matches.
const QelHostPanelRow* QelHostPanel::Resolve(const std::vector<Row>& rows, const std::string& path) {
  for (const Row& row : rows) {
    if (path == row.label) return &row;
    if (path.size() > row.label.size() && path.compare(0, row.label.size(), row.label) == 0 &&
        path[row.label.size()] == '/')
      if (const Row* found = Resolve(row.children, path.substr(row.label.size() + 1))) return found;
  }
  return nullptr;
}

// Ties keep the path found first in panel order because the comparison is strict; empty rows give
// an empty string.
std::string QelHostPanel::Closest(const std::vector<Row>& rows, const std::string& path) {
  std::vector<std::string> paths;
  CollectPaths(rows, "", paths);
  std::string closest;
  size_t best = SIZE_MAX;
  for (const auto& candidate : paths)
    if (size_t d = Distance(path, candidate); d < best) best = d, closest = candidate;
  return closest;
}

void QelHostPanel::Print(std::ostream& out, const std::vector<Row>& rows) { PrintRows(out, rows, "", 0); }

// False when there is no panel, no refresh button, or the button is disabled; otherwise the result
// of the click.
bool QelHostPanel::PressRefresh(QelFrmEditor* editor) {
  QelDbrFraPanel* panel = Find(editor);
  QelVidWidget* dialog = panel ? panel->GetApplicativeWidget() : nullptr;
  auto* button = dialog ? dynamic_cast<QelVidCtlButton*>(dialog->FindDescendant("RefreshButton")) : nullptr;
  if (!button || !button->IsEnabled()) return false;
  // The click puts a new dialog into the panel; the old one goes when the host is idle.
  QelVar<QelDbrFraPanel> hold = QelVar<QelDbrFraPanel>::Retain(panel);
  return button->Click();
}

namespace {
// A selection index outside the combo's lines gives an empty string, as it does when there is no
// combo.
std::string SelectedText(const QelHostPanelRow& row, const char* part) {
  auto* combo = dynamic_cast<QelVidCtlImageAndLabelCombo*>(Descendant(row.row.get(), part));
  if (!combo || combo->GetSelectedIndex() < 0 || combo->GetSelectedIndex() >= combo->GetLineCount()) return {};
  return combo->GetLine(combo->GetSelectedIndex()).Utf8();
}

std::string EditorText(const QelHostPanelRow& row, const char* part) {
  auto* editor = dynamic_cast<QelVidCtlLineEditor*>(Descendant(row.row.get(), part));
  return editor ? editor->GetText().Utf8() : std::string();
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
}  // namespace

// Assembles the text from the editors as typed, for example "0.1 <= t < 0.5" or "t = 2"; it does
// not parse the numbers. A non-range row gives an empty string, and an unticked range gives "off".
std::string QelHostPanel::RangeInEffect(const QelHostPanelRow& row) {
  if (row.kind != Row::Kind::Range) return {};
  if (row.state != 1) return "off";
  const std::string lower = SelectedText(row, "LeftCombo");
  if (lower == "=") return "t = " + EditorText(row, "LeftEditor");
  return EditorText(row, "LeftEditor") + " " + lower + " t " + SelectedText(row, "RightCombo") + " " +
         EditorText(row, "RightEditor");
}

// An empty result means the bounds are accepted. With byTick, a lower bound of 0 gives "the lower
// bound must be above 0". A lower bound of 2 with an upper bound of 1 gives "the upper bound 1 is
// below the lower bound 2". Without hasUpper, the upper bound is read from the right editor, and
// non-numeric text reads as 0.
std::string QelHostPanel::RangeProblem(const QelHostPanelRow& row, const std::string& lower, double lowerValue,
                                       bool hasUpper, double upperValue, bool byTick) {
  if (!std::isfinite(lowerValue) || (hasUpper && !std::isfinite(upperValue)))
    return "a bound must be a finite number";
  // An equality range needs a positive value only when set by the tick.
  if (lower == "=") return lowerValue > 0.0 || !byTick ? std::string() : "the value must be above 0";
  const double upper = hasUpper ? upperValue : std::strtod(EditorText(row, "RightEditor").c_str(), nullptr);
  // The row's tick takes a range only with bounds above 0, and the filter only a range
  // whose upper bound is not below its lower one.
  if (byTick && lowerValue <= 0.0) return "the lower bound must be above 0";
  if (upper < lowerValue)
    return "the upper bound " + Number(upper) + " is below the lower bound " + Number(lowerValue);
  return {};
}

namespace {
// Only rows with a check part are recorded, each with its full path, its state, and whether it is
// a radio.
void CollectMarks(const std::vector<Row>& rows, const std::string& parent, std::vector<QelHostPanelMark>& marks) {
  for (const Row& row : rows) {
    const std::string path = parent.empty() ? row.label : parent + "/" + row.label;
    if (row.check) marks.push_back({path, row.kind == Row::Kind::Radio, row.state});
    CollectMarks(row.children, path, marks);
  }
}
}  // namespace

std::vector<QelHostPanelMark> QelHostPanel::Marks(const std::vector<Row>& rows) {
  std::vector<QelHostPanelMark> marks;
  CollectMarks(rows, "", marks);
  return marks;
}

// Returns -1 when the editor has no panel, else the number of clicks. Each loop reads the rows and
// makes at most one click. Radio marks are tried in the first pass and check boxes in the second,
// so choices are set before the ticks beneath them. Each mark is clicked at most once, so the loop
// ends when no untried mark differs from its row.
int QelHostPanel::RestoreMarks(QelFrmEditor* editor, const std::vector<QelHostPanelMark>& marks) {
  if (!Find(editor)) return -1;
  int clicks = 0;
  // Each click rebuilds the rows, so the walk starts again after it; a click that changes
  // nothing (a refused question) is not tried twice.
  std::vector<bool> tried(marks.size(), false);
  for (bool clicked = true; clicked;) {
    clicked = false;
    QelDbrFraPanel* panel = Find(editor);
    if (!panel) break;
    const std::vector<Row> rows = ReadRows(panel);
    for (int pass = 0; pass < 2 && !clicked; ++pass)
      for (size_t i = 0; i < marks.size() && !clicked; ++i) {
        const QelHostPanelMark& mark = marks[i];
        // Partial marks (2) cannot be set by one click and are skipped, and radio marks are
        // restored only when they were chosen.
        if (tried[i] || mark.radio != (pass == 0) || mark.state == 2 || (mark.radio && mark.state != 1)) continue;
        const Row* row = Resolve(rows, mark.path);
        auto* check = row ? dynamic_cast<QelVidCtlCheckButton*>(row->check.get()) : nullptr;
        // A mark whose path no longer resolves, or whose row already has the wanted state, is
        // skipped without being marked as tried.
        if (!check || row->state == mark.state) continue;
        tried[i] = true;
        // The panel stays retained across the click that rebuilds its rows.
        QelVar<QelDbrFraPanel> hold = QelVar<QelDbrFraPanel>::Retain(panel);
        check->Click();
        ++clicks;
        clicked = true;
      }
  }
  return clicks;
}
