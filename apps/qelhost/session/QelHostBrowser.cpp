/*
 * Implements two host session commands that open the light views browser on the session's model.
 * The first prints the browser's nodes and items as aligned text tables. With "thumbnails DIR", it
 * instead writes each item's thumbnail as a numbered PNG, plus an index.html, into DIR. The second
 * command finds an item by name and activates it, then reports the display changes, any activated
 * capture, a panel refresh and the viewpoint. OpenBrowser holds the browser for one command and
 * closes it when the command returns.
 */
#include "QelHostBrowser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "Qel3DViewer.h"
#include "QelDbrBrowser.h"
#include "QelFrmEditor.h"
#include "QelIAlias.h"
#include "QelHostPanel.h"
#include "QelHostSession.h"
#include "QelIDbrBrowserContext.h"
#include "QelIDbrBrowserViewBaseUI.h"
#include "QelILumCapture.h"
#include "QelIVIABaseUI.h"
#include "QelListValQelUnicodeString.h"
#include "QelModelScene.h"
#include "QelPngWriter.h"
#include "QelReportPage.h"
#include "QelReviewFramework.h"

namespace {
constexpr int kLightBrowserType = 1;

// The light views browser opened on the session's model; closed when it goes out of scope.
class OpenBrowser {
 public:
  // Fails when no model is open. Otherwise it registers the review framework and builds a path
  // holding the model root plus a 576 by 432 preview viewer fed from a scene of the model, and
  // passes both to the browser. S_FALSE and every other non-S_OK result give distinct errors and
  // drop the browser, so the destructor closes nothing.
  bool Open(QelHostSession& session, std::string& error) {
    if (!session.Root()) {
      error = "no model is open";
      return false;
    }
    QelReviewFramework::Register();
    auto rootPath = QelMakeVar<QelPathElement>();
    rootPath->AddChildElement(session.Root());
    auto previews = QelMakeVar<Qel3DViewer>(576, 432);
    previews->SetSceneSource(QelMakeVar<QelModelScene>(session.Root()).get());
    browser_ = QelMakeVar<QelDbrBrowser>(kLightBrowserType, rootPath.get(), previews.get());
    const HRESULT opened = browser_->Open(session.Root(), QelFrmEditor::GetCurrentEditor());
    if (opened == S_OK) return true;
    error = opened == S_FALSE ? "the views browser is not available in the current window"
                              : "the model's product offers no views browser (is the plug-in loaded?)";
    browser_ = nullptr;
    return false;
  }
  // Close runs only for a browser that opened.
  ~OpenBrowser() {
    if (browser_) browser_->Close();
  }
  QelDbrBrowser* operator->() const { return browser_.get(); }

 private:
  QelVar<QelDbrBrowser> browser_;
};

// An item without the browser's item interface (a capture of a set that is not loaded
// light) still shows its name.
QelUnicodeString Text(QelBaseUnknown* item, const QelString& column) {
  QelUnicodeString text;
  // The browser's item interface answers any column. Without it, only the NAME column is answered,
  // from the alias, and any other column yields empty text.
  if (QelVar<QelIVIABaseUI> ui{item}) {
    ui->GetPropertyValue(column, text);
  } else if (QelVar<QelIAlias> named{item}; named && column == "NAME") {
    named->GetAlias(text);
  }
  return text;
}

// Counts UTF-8 code points by skipping continuation bytes of the form 10xxxxxx, so the two-byte
// "é" counts as 1.
size_t Width(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Pads with spaces up to width; text already at least that wide is returned unchanged.
std::string Pad(const std::string& text, size_t width) {
  const size_t w = Width(text);
  return text + std::string(w < width ? width - w : 0, ' ');
}

// A file name made of the item's name: letters, digits, '.', '-' and '_' kept.
std::string FileName(int number, const std::string& name) {
  std::string stem;
  // Each byte of a multibyte character becomes its own '_'.
  for (unsigned char c : name) stem += (std::isalnum(c) || c == '.' || c == '-' || c == '_') ? char(c) : '_';
  char prefix[16];
  // The number is zero-padded to three digits, so 7 and "Front view" give "007-Front_view.png".
  // The number keeps files apart even when two items share a name.
  std::snprintf(prefix, sizeof prefix, "%03d-", number);
  return prefix + stem + ".png";
}

bool PrintTable(QelHostSession& session, OpenBrowser& browser) {
  QelListValQelUnicodeString headers;
  // columns are the property keys used to read the cells; headers are the shown labels, indexed
  // from 1.
  std::vector<QelString> columns = browser->GetColumns(headers);
  std::ostream& out = session.Out();
  QelUnicodeString title;
  if (QelVar<QelIDbrBrowserContext> context{browser->GetBrowserContext().get()}) context->GetBrowserTitle(title);
  out << title.Utf8() << ": " << browser->GetNodes().size() << " node(s)\n";
  for (const auto& node : browser->GetNodes()) {
    out << node.name.Str() << '\n';
    std::vector<std::vector<std::string>> rows;
    std::vector<size_t> widths;
    // Widths start at each header label's width and grow to fit the widest cell in the column.
    for (int c = 1; c <= headers.Size(); ++c) widths.push_back(Width(headers[c].Utf8()));
    for (const auto& item : node.items) {
      std::vector<std::string> row;
      for (size_t c = 0; c < columns.size(); ++c) {
        row.push_back(Text(item.get(), columns[c]).Utf8());
        if (c < widths.size()) widths[c] = std::max(widths[c], Width(row.back()));
      }
      rows.push_back(std::move(row));
    }
    auto line = [&](const std::vector<std::string>& cells) {
      out << ' ';
      // The last cell is not padded, so lines carry no trailing spaces.
      for (size_t c = 0; c < cells.size(); ++c) out << ' ' << (c + 1 < cells.size() ? Pad(cells[c], widths[c]) : cells[c]);
      out << '\n';
    };
    std::vector<std::string> head;
    for (int c = 1; c <= headers.Size(); ++c) head.push_back(headers[c].Utf8());
    line(head);
    if (rows.empty()) out << "  (no items)\n";
    for (const auto& row : rows) line(row);
  }
  return true;
}

bool WriteThumbnails(QelHostSession& session, OpenBrowser& browser, const std::string& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder '" + folder + "': " + ec.message();
    return false;
  }
  int total = 0;
  // total counts the items of all nodes, for the "[n/total]" progress line.
  for (const auto& node : browser->GetNodes()) total += node.items.Size();
  std::ostream& out = session.Out();
  // The page is titled as the browser is (the catalog's title).
  QelUnicodeString title;
  if (QelVar<QelIDbrBrowserContext> context{browser->GetBrowserContext().get()}) context->GetBrowserTitle(title);
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + QelReportPage::Escape(title.Utf8()) + "</title>\n"
      "<style>body{font-family:sans-serif;margin:1em}section{margin-bottom:1.5em}"
      "figure{display:inline-block;margin:.5em;text-align:center;vertical-align:top}"
      "img{width:288px;height:216px;border:1px solid #888}figcaption{max-width:288px}"
      ".description{color:#555}</style></head><body>\n<h1>" + QelReportPage::Escape(title.Utf8()) + "</h1>\n";
  // number counts every item, skipped and failed ones too, so the file numbers match the progress
  // lines.
  int number = 0, failed = 0, skipped = 0;
  for (const auto& node : browser->GetNodes()) {
    html += "<section>\n<h2>" + QelReportPage::Escape(node.name.Str()) + "</h2>\n";
    if (node.items.Size() == 0) html += "<p>(no items)</p>\n";
    for (const auto& item : node.items) {
      ++number;
      const std::string name = Text(item.get(), "NAME").Utf8();
      QelVar<QelIDbrBrowserViewBaseUI> ui{item.get()};
      const std::string description = ui ? ui->GetDescription().Utf8() : std::string();
      const std::string file = FileName(number, name);
      // Flushed so the item's name appears before its outcome is known.
      out << "[" << number << "/" << total << "] " << name << std::flush;
      QelVar<QelIVIABaseUI> via{item.get()};
      // Items without the view interface are counted as skipped; they do not make the command
      // fail.
      if (!via) {
        ++skipped;
        out << ": not a light view or capture, no preview\n";
        html += "<figure><figcaption><b>" + QelReportPage::Escape(name) + "</b><br><span class=\"description\">(not loaded light: no preview)</span></figcaption></figure>\n";
        continue;
      }
      QelPixelImage* raw = nullptr;
      via->GetThumbnail(&raw);
      auto image = QelVar<QelPixelImage>::Adopt(raw);
      std::string why;
      // A missing image and a failed write both count as failures; a write that fails without a
      // reason reports "not written".
      if (!image) why = "no thumbnail";
      else if (!QelPngWriter::Write(*image, (std::filesystem::path(folder) / file).string(), why)) why = why.empty() ? "not written" : why;
      if (!why.empty()) {
        ++failed;
        out << ": " << why << '\n';
        html += "<figure><figcaption><b>" + QelReportPage::Escape(name) + "</b> (no picture)</figcaption></figure>\n";
        continue;
      }
      out << " -> " << file << '\n';
      html += "<figure><img src=\"" + QelReportPage::Escape(file) + "\" alt=\"" + QelReportPage::Escape(name) + "\"><figcaption><b>" + QelReportPage::Escape(name) +
              "</b><br><span class=\"description\">" + QelReportPage::Escape(description) + "</span></figcaption></figure>\n";
    }
    html += "</section>\n";
  }
  html += "</body></html>\n";
  const std::string index = (std::filesystem::path(folder) / "index.html").string();
  // The page is written even when some thumbnails failed, so the pictures that were written are
  // still indexed.
  std::ofstream page(index, std::ios::binary | std::ios::trunc);
  page << html;
  page.close();
  if (!page) {
    error = "cannot write '" + index + "'";
    return false;
  }
  // Pictures written are number minus failed minus skipped, so 10 items with 1 failure and 2 skips
  // give 7.
  out << "wrote " << (number - failed - skipped) << " thumbnail(s) and " << index << '\n';
  // Failed thumbnails make the command fail after the page is written; skipped items do not.
  if (failed > 0) {
    error = std::to_string(failed) + " thumbnail(s) not written (see above)";
    return false;
  }
  return true;
}
}  // namespace

bool QelHostBrowserCommand(QelHostSession& session, const std::vector<std::string>& args, std::string& error) {
  // Accepts either no argument or exactly "thumbnails DIR"; "thumbnails" alone, or any extra
  // argument, is refused.
  const bool thumbnails = !args.empty() && args[0] == "thumbnails";
  if (thumbnails ? args.size() != 2 : !args.empty()) {
    error = "expected no argument, or: thumbnails DIR";
    return false;
  }
  // The browser closes when this function returns, after the table is printed or the files are
  // written.
  OpenBrowser browser;
  if (!browser.Open(session, error)) return false;
  return thumbnails ? WriteThumbnails(session, browser, args[1], error) : PrintTable(session, browser);
}

bool QelHostActivateCommand(QelHostSession& session, const std::vector<std::string>& args, std::string& error) {
  if (args.size() != 1) {
    error = "expected the name of a browser item";
    return false;
  }
  OpenBrowser browser;
  if (!browser.Open(session, error)) return false;
  for (const auto& node : browser->GetNodes())
    for (const auto& item : node.items) {
      // Activates the first item whose NAME text matches exactly; any later item with the same
      // name is never reached.
      if (Text(item.get(), "NAME").Utf8() != args[0]) continue;
      // Recording spans only the activation, so the printed changes are the ones it caused.
      QelHostDisplayRecorder changes = session.RecordChanges();
      browser->Activate(item.get());
      session.PrintChanges(changes.Stop());
      // The name is recorded as the session's activated capture only when the item is a capture.
      if (QelVar<QelILumCapture>(item.get())) session.SetActivatedCapture(args[0]);
      // The rows follow the display the capture left, through the panel's own refresh.
      if (QelHostPanel::PressRefresh(session.Editor())) session.Out() << "  panel refreshed\n";
      // The viewpoint is printed only when the session has a viewer.
      if (Qel3DViewer* viewer = session.Viewer()) {
        const QelMathPoint& eye = viewer->GetMain3DViewpoint()->GetOrigin();
        session.Out() << "  viewpoint at (" << eye.x << ", " << eye.y << ", " << eye.z << ")\n";
      }
      return true;
    }
  error = "the browser lists no item named \"" + args[0] + "\"";
  return false;
}
