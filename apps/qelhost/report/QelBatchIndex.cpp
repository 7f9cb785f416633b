/*
 * Builds and writes the index page of a batch output folder. Read scans only the folder's direct
 * subfolders that hold a summary file, and parses each summary. Html turns the sorted entries into
 * one page: a totals line, a search box, and a sortable table that uses the shared page styles and
 * table script. Write runs Read and Html, then replaces index.html by writing a temporary file and
 * renaming it. Each Write reads the folder afresh.
 */
#include "QelBatchIndex.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "QelReportFolder.h"
#include "QelReportPage.h"

namespace fs = std::filesystem;

namespace {
// Escapes the text but not `cls`. Cell("3", "num") gives <td class="num">3</td>.
std::string Cell(const std::string& text, const char* cls = nullptr) {
  return std::string("<td") + (cls ? std::string(" class=\"") + cls + "\"" : std::string()) + ">" +
         QelReportPage::Escape(text) + "</td>";
}

// 12.34 gives "12.3 s".
std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}
}  // namespace

std::vector<QelBatchIndex::Entry> QelBatchIndex::Read(const std::string& folder) {
  std::vector<Entry> entries;
  std::error_code ec;
  // The first error from the directory iterator ends the scan quietly; entries found up to then
  // are kept.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    // Skips files, work folders as QelReportFolder::IsWorkName names them, and names that begin
    // with a dot.
    if (!it->is_directory(ignored) || QelReportFolder::IsWorkName(name) || name[0] == '.') continue;
    if (!fs::exists(it->path() / QelReportSummary::kFileName, ignored)) continue;  // not a report folder
    Entry entry{name, {}};
    std::string error;
    // An unreadable summary is reset. It keeps the folder name as its model, and its status
    // "unreadable" counts as not reported in Html.
    if (!QelReportSummary::Read((it->path() / QelReportSummary::kFileName).string(), entry.summary, error)) {
      entry.summary = {};
      entry.summary.model = name;
      entry.summary.status = "unreadable";
      entry.summary.reason = error;
    }
    entries.push_back(std::move(entry));
  }
  // Ordered by folder name as plain string comparison, so "B" sorts before "a".
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.folder < b.folder; });
  return entries;
}

std::string QelBatchIndex::Html(const std::vector<Entry>& entries) {
  // Only status "reported" counts as reported, while the annotation counts of all entries are
  // summed.
  size_t reported = 0, annotations = 0;
  for (const Entry& e : entries) {
    reported += e.summary.status == "reported" ? 1 : 0;
    annotations += e.summary.annotations;
  }
  // Three entries, two of them reported, with 40 annotations give "3 model(s): 2 reported, 1 not
  // reported · 40 annotation(s) in all".
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">" + std::string(QelReportPage::SecurityPolicy()) +
      "<title>Review reports</title><style>" +
      std::string(QelReportPage::Styles()) +
      "td.status-reported { color: #1f7a3a; font-weight: 600; } td.status-failed { color: #a33; font-weight: 600; }"
      "</style></head><body>\n<h1>Review reports</h1>\n<p class=\"lead\">" +
      std::to_string(entries.size()) + " model(s): " + std::to_string(reported) + " reported, " +
      std::to_string(entries.size() - reported) + " not reported \u00b7 " + std::to_string(annotations) +
      " annotation(s) in all</p>\n";
  // The search box (id q) and the count (id n) are tied to the table by its data-search and
  // data-count attributes. The table has eleven header columns, which the failed rows (two cells,
  // seven empty ones, two cells) and the colspan of the empty row must match.
  html += "<div class=\"search\"><input type=\"search\" id=\"q\" placeholder=\"Search: words anywhere in a row\" "
          "aria-label=\"Search the models\"> <span id=\"n\" class=\"meta\">" + std::to_string(entries.size()) + " of " +
          std::to_string(entries.size()) + "</span></div>\n"
          "<table class=\"sortable\" id=\"models\" data-search=\"q\" data-count=\"n\"><thead><tr><th>model</th>"
          "<th>status</th><th class=\"num\">annotations</th><th class=\"num\">shown</th><th class=\"num\">hidden</th>"
          "<th class=\"num\">sets</th><th class=\"num\">captures</th><th>kinds</th><th class=\"num\">not read</th>"
          "<th class=\"num\">time</th><th>reason</th></tr></thead><tbody>\n";
  for (const Entry& e : entries) {
    const QelReportSummary& s = e.summary;
    const bool ok = s.status == "reported";
    std::string kinds;
    for (const auto& [kind, count] : s.kinds) kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    html += "<tr><td>";
    // The label falls back to the folder name when the summary names no model.
    const std::string label = QelReportPage::Escape(s.model.empty() ? e.folder : s.model);
    // Folder names are made from file names: the link is escaped for the attribute and
    // percent-encoded where a path would break.
    std::string href;
    // Letters, digits and "-_.~" are kept, and every other byte becomes %XX. A folder named "a b"
    // links to "a%20b/index.html".
    for (unsigned char c : e.folder) {
      if (std::isalnum(c) || std::strchr("-_.~", c)) href += static_cast<char>(c);
      else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        href += hex;
      }
    }
    // Only a reported model links to its folder's page; the other rows show a plain label.
    html += ok ? "<a href=\"" + href + "/index.html\">" + label + "</a>" : label;
    html += "</td>" + Cell(s.status, ok ? "status-reported" : "status-failed");
    if (ok)
      html += Cell(std::to_string(s.annotations), "num") + Cell(std::to_string(s.shown), "num") +
              Cell(std::to_string(s.annotations >= s.shown ? s.annotations - s.shown : 0), "num") +
              Cell(std::to_string(s.sets), "num") + Cell(std::to_string(s.captures), "num") + Cell(kinds) +
              Cell(s.notRead ? std::to_string(s.notRead) + " kind(s)" : "", "num");
    else
      html += "<td></td><td></td><td></td><td></td><td></td><td></td><td></td>";
    // The time stays empty when no positive time was recorded.
    html += Cell(s.seconds > 0 ? Seconds(s.seconds) : "", "num") + Cell(s.reason, "why") + "</tr>\n";
  }
  if (entries.empty()) html += "<tr><td colspan=\"11\" class=\"none\">no report folder</td></tr>\n";
  html += "</tbody></table>\n<script>" + std::string(QelReportPage::TableScript()) + "</script>\n</body></html>\n";
  return html;
}

bool QelBatchIndex::Write(const std::string& folder, std::string& error, size_t* listed) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = folder + ": not a folder";
    return false;
  }
  const std::vector<Entry> entries = Read(folder);
  // `listed` is set before the write, so it holds the count even when the write fails.
  if (listed) *listed = entries.size();
  const std::string path = (fs::path(folder) / "index.html").string();
  // The temporary file sits in the same folder and carries the process id, so the rename stays
  // within one file system and two processes never share a temporary.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid()) + "-0";
  const std::string html = Html(entries);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(html.data(), static_cast<std::streamsize>(html.size()));
    out.close();
    // The check comes after close, so it catches failures of both the write and the final flush.
    if (!out) {
      error = temporary + ": cannot be written";
      fs::remove(temporary, ec);
      return false;
    }
  }
  // The rename swaps in the new index.html at once. On failure the temporary is removed and the
  // old index stays.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}
