/*
 * Renders a QelReportContent as one HTML string, built in page order. The order is: head with the
 * content policy and inline styles, a lead line of counts, the not-read warning, the filters, two
 * count tables, the annotation table, the capture cards, and finally the inline script. Every text
 * taken from the content passes through Escape before it enters markup; fixed labels do not. The
 * annotation table's data-search and data-count attributes name the ids of the search field and
 * counter, which TableScript looks up to wire filtering.
 */
#include "QelReportPage.h"

namespace {
// Puts glue between values and none before the first, so {"A","B"} gives "A, B" and an empty
// vector gives "". Because the test is on the text so far, an empty first value gets no separator
// after it: {"","B"} gives "B".
std::string Joined(const std::vector<std::string>& values, const char* glue = ", ") {
  std::string text;
  for (const std::string& v : values) text += (text.empty() ? "" : glue) + v;
  return text;
}

// Escapes the cell text. The class name is inserted as is, so callers pass only fixed literals.
std::string Cell(const std::string& text, const char* cls = nullptr) {
  return std::string("<td") + (cls ? std::string(" class=\"") + cls + "\"" : std::string()) + ">" +
         QelReportPage::Escape(text) + "</td>";
}

// Appends one count table. The hidden column is derived as total minus shown, so total 7 and shown
// 5 give 2. An empty list gets a single "none" row spanning all four columns.
void CountTable(std::string& html, const char* title, const char* first,
                const std::vector<std::pair<std::string, QelReportContent::Count>>& counts) {
  // title and first go in without escaping; both callers pass fixed labels.
  html += "<div class=\"counts\"><h3>" + std::string(title) + "</h3><table><thead><tr><th>" + first +
          "</th><th class=\"num\">annotations</th><th class=\"num\">shown</th><th class=\"num\">hidden</th></tr>"
          "</thead><tbody>";
  for (const auto& [name, count] : counts)
    html += "<tr>" + Cell(name) + Cell(std::to_string(count.total), "num") + Cell(std::to_string(count.shown), "num") +
            Cell(std::to_string(count.total - count.shown), "num") + "</tr>";
  if (counts.empty()) html += "<tr><td colspan=\"4\" class=\"none\">none</td></tr>";
  html += "</tbody></table></div>";
}
}  // namespace

// Replaces the five characters that carry meaning in markup and in quoted attributes. Every other
// byte, including UTF-8 sequences, passes through unchanged. Example: a<b & "c" becomes a&lt;b
// &amp; &quot;c&quot;.
std::string QelReportPage::Escape(const std::string& text) {
  std::string out;
  // The output is at least as long as the input, so its length is reserved up front.
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// default-src 'none' blocks every kind of load the policy does not list. Images may come from the
// page's own origin, file URLs or data URLs, and styles and scripts only from the page itself.
const char* QelReportPage::SecurityPolicy() {
  // Texts come from model files nobody vouches for: even an escaping fault must not let a
  // page fetch or run anything but its own inline script and its thumbnails.
  return "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src 'self' file: data:; "
         "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">";
}

// The sortable-table arrows key on the aria-sort attribute that TableScript sets. The hidden row
// and state classes match the ones Html writes.
const char* QelReportPage::Styles() {
  return R"CSS(
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em 2em; color: #1d2329; background: #fafbfc; }
h1 { font-size: 1.5em; margin: 0 0 .2em; overflow-wrap: anywhere; }
h2 { font-size: 1.15em; margin: 1.6em 0 .5em; border-bottom: 1px solid #d6dbe0; padding-bottom: .2em; }
h3 { font-size: 1em; margin: 0 0 .4em; }
.lead { color: #4a5560; margin: 0 0 1em; }
.warn { background: #fff4e0; border: 1px solid #e8b55c; border-radius: 4px; padding: .6em 1em; }
.warn h2 { border: none; margin-top: 0; }
.row { display: flex; flex-wrap: wrap; gap: 2em; align-items: flex-start; }
table { border-collapse: collapse; background: #fff; }
th, td { border: 1px solid #d6dbe0; padding: .25em .5em; text-align: left; vertical-align: top; }
th { background: #eef1f4; }
td.num, th.num { text-align: right; }
table.sortable th { cursor: pointer; user-select: none; }
#annotations { font-size: 13px; }
table.sortable th::after { content: " \2195"; color: #9aa4ae; }
table.sortable th[aria-sort=ascending]::after { content: " \2191"; color: #1d2329; }
table.sortable th[aria-sort=descending]::after { content: " \2193"; color: #1d2329; }
tr.hidden td { color: #7a848e; }
td.why { font-size: .9em; min-width: 14em; }
td.value { min-width: 7em; }
.scroll { overflow-x: auto; max-width: 100%; }
table.sortable thead th { position: sticky; top: 0; }
.state-shown { color: #1f7a3a; font-weight: 600; }
.state-hidden { color: #a33; font-weight: 600; }
.search { margin: .3em 0 .6em; }
.search input { font: inherit; padding: .3em .5em; width: 24em; }
.none { color: #7a848e; font-style: italic; }
.captures { display: grid; grid-template-columns: repeat(auto-fill, minmax(640px, 1fr)); gap: 1em; }
.capture { display: flex; gap: 1em; background: #fff; border: 1px solid #d6dbe0; border-radius: 4px; padding: .6em; }
.capture img { width: 288px; height: 216px; border: 1px solid #d6dbe0; background: #808080; flex: none; }
.capture .noimg { width: 288px; height: 216px; display: flex; align-items: center; justify-content: center;
                  border: 1px dashed #b0b8c0; color: #7a848e; flex: none; }
.capture ul { margin: .3em 0 0; padding-left: 1.2em; }
.meta { color: #4a5560; font-size: .9em; }
)CSS";
}

// A click on a header sorts ascending unless that header is already ascending, in which case it
// sorts descending. The click also clears aria-sort on the other headers and re-appends the rows
// in order, which moves them. Cells compare by localeCompare with numeric ordering, ignoring case
// and accents, so "10" sorts after "9". The search splits its input on whitespace and shows only
// rows containing every word, then sets the counter to "shown of total". A table whose data-search
// names no element is sortable but not filterable.
const char* QelReportPage::TableScript() {
  return R"JS(
(function () {
  document.querySelectorAll('table.sortable').forEach(function (table) {
    var body = table.tBodies[0];
    var heads = table.tHead.rows[0].cells;
    Array.prototype.forEach.call(heads, function (th, column) {
      th.addEventListener('click', function () {
        var ascending = th.getAttribute('aria-sort') !== 'ascending';
        Array.prototype.forEach.call(heads, function (h) { h.removeAttribute('aria-sort'); });
        th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
        var rows = Array.prototype.slice.call(body.rows);
        rows.sort(function (a, b) {
          var x = a.cells[column].textContent, y = b.cells[column].textContent;
          var c = x.localeCompare(y, undefined, { numeric: true, sensitivity: 'base' });
          return ascending ? c : -c;
        });
        rows.forEach(function (r) { body.appendChild(r); });
      });
    });
    var search = document.getElementById(table.getAttribute('data-search'));
    var count = document.getElementById(table.getAttribute('data-count'));
    if (!search) return;
    search.addEventListener('input', function () {
      var words = search.value.toLowerCase().split(/\s+/).filter(Boolean);
      var seen = 0;
      Array.prototype.forEach.call(body.rows, function (r) {
        var text = r.textContent.toLowerCase();
        var match = words.every(function (w) { return text.indexOf(w) >= 0; });
        r.style.display = match ? '' : 'none';
        seen += match ? 1 : 0;
      });
      if (count) count.textContent = seen + ' of ' + body.rows.length;
    });
  });
})();
)JS";
}

// total and shown feed both the lead line and the row counter. The counter starts at "total of
// total" because no search has run yet.
std::string QelReportPage::Html(const QelReportContent& content) {
  const size_t total = content.annotations.size();
  const size_t shown = content.Shown();
  // The policy meta comes before the title and styles in the head. The model name is escaped for
  // the title.
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">" + std::string(SecurityPolicy()) +
                     "<title>Review report: " + Escape(content.model) + "</title><style>" + Styles() +
                     "</style></head><body>\n";
  // Hidden is total minus Shown(), so 12 annotations with 9 shown read "12 annotation(s): 9 shown,
  // 3 hidden". The CSV link is relative, so that file must sit beside the page.
  html += "<h1>Review report: " + Escape(content.model) + "</h1>\n<p class=\"lead\">" + std::to_string(total) +
          " annotation(s): " + std::to_string(shown) + " shown, " + std::to_string(total - shown) + " hidden \u00b7 " +
          std::to_string(content.sets.size()) + " set(s) \u00b7 " + std::to_string(content.captures.size()) +
          " capture(s) \u00b7 " +
          (content.unit.empty() ? std::string("the model names no length unit")
                                : "lengths in " + Escape(content.unit)) +
          " \u00b7 <a href=\"annotations.csv\">annotations.csv</a></p>\n";

  // The warning section appears only when the source held content that was not read.
  if (!content.notRead.empty()) {
    html += "<section class=\"warn\" id=\"not-read\"><h2>What the source file held and was not read</h2><ul>";
    for (const QelModelNotRead& missing : content.notRead) {
      html += "<li>" + std::to_string(missing.count) + " " + Escape(missing.kind);
      // Adds an ellipsis when fewer entities are named than the count, so a count of 5 with 3
      // names ends in ", …".
      if (!missing.entities.empty())
        html += " <span class=\"meta\">(" + Escape(Joined(missing.entities)) +
                (missing.entities.size() < missing.count ? ", \u2026" : "") + ")</span>";
      html += "</li>";
    }
    html += "</ul><p class=\"meta\">This report covers only what was read.</p></section>\n";
  }

  html += "<h2>Filters in effect</h2>";
  // An empty filter list is stated explicitly rather than leaving the section blank.
  if (content.filters.empty()) {
    html += "<p class=\"none\" id=\"filters\">no filter: every annotation of the shown sets is drawn</p>\n";
  } else {
    html += "<ul id=\"filters\">";
    for (const std::string& f : content.filters) html += "<li>" + Escape(f) + "</li>";
    html += "</ul>\n";
  }

  html += "<h2>Counts</h2><div class=\"row\">";
  CountTable(html, "Per kind", "kind", content.kinds);
  CountTable(html, "Per set", "set", content.sets);
  html += "</div>\n";

  // The ids q and n are the ones the table's data-search and data-count attributes point to.
  // Changing either side breaks the script's lookup.
  html += "<h2>Annotations</h2><div class=\"search\"><input type=\"search\" id=\"q\" "
          "placeholder=\"Search: words anywhere in a row\" aria-label=\"Search the annotations\"> "
          "<span id=\"n\" class=\"meta\">" + std::to_string(total) + " of " + std::to_string(total) +
          "</span></div>\n<div class=\"scroll\"><table class=\"sortable\" id=\"annotations\" data-search=\"q\" data-count=\"n\"><thead><tr>"
          "<th>product</th><th>set</th><th>name</th><th>kind</th><th>type / sub-type</th><th>value</th>"
          "<th class=\"num\">tolerance</th><th>datums</th><th>default</th><th>views</th><th>captures</th>"
          "<th>shown</th><th>why hidden</th></tr></thead><tbody>\n";
  // Hidden rows get the hidden class, which greys them. The cell order below must match the header
  // row above.
  for (const auto& a : content.annotations) {
    html += a.shown ? "<tr>" : "<tr class=\"hidden\">";
    // The tolerance shows its unit only when both are non-empty: "0.1" and "mm" give "0.1 mm".
    // Type and sub-type are always joined with " / ", even when both are empty.
    html += Cell(a.product) + Cell(a.set) + Cell(a.name) + Cell(a.kind) + Cell(a.type + " / " + a.subType) +
            Cell(a.value, "value") + Cell(a.tolerance.empty() ? "" : a.tolerance + (a.unit.empty() ? "" : " " + a.unit), "num") +
            Cell(Joined(a.datums)) + Cell(a.isDefault ? "yes" : "") + Cell(Joined(a.views)) +
            Cell(Joined(a.captures)) + Cell(a.shown ? "shown" : "hidden", a.shown ? "state-shown" : "state-hidden") +
            Cell(Joined(a.why, "; "), "why") + "</tr>\n";
  }
  html += "</tbody></table></div>\n";

  html += "<h2>Captures</h2>";
  // The captures grid is still opened and closed when empty, so the page keeps the same structure.
  if (content.captures.empty()) html += "<p class=\"none\">the model has no capture</p>";
  html += "<div class=\"captures\">\n";
  for (const auto& c : content.captures) {
    html += "<div class=\"capture\">";
    // The thumbnail path serves as both link and image source, escaped for the attribute. The
    // content policy lets it load only from the page's origin, a file URL or a data URL.
    if (!c.thumbnail.empty())
      html += "<a href=\"" + Escape(c.thumbnail) + "\"><img src=\"" + Escape(c.thumbnail) + "\" alt=\"" +
              Escape(c.name) + "\" width=\"288\" height=\"216\"></a>";
    else
      html += "<div class=\"noimg\">no thumbnail</div>";
    html += "<div><h3>" + Escape(c.name) + "</h3><div class=\"meta\">set " + Escape(c.set) +
            (c.view.empty() ? std::string(" \u00b7 linked to no view") : " \u00b7 view " + Escape(c.view)) + "</div>";
    if (c.annotations.empty()) {
      html += "<p class=\"none\">its view holds no annotation</p>";
    } else {
      html += "<ul>";
      // c.annotations holds indices into content.annotations. They are used without a range check,
      // so each must be valid.
      for (size_t i : c.annotations) {
        const auto& a = content.annotations[i];
        html += "<li>" + Escape(a.name) + (a.value.empty() ? "" : " <span class=\"meta\">" + Escape(a.value) + "</span>") +
                (a.shown ? "" : " <span class=\"state-hidden\">hidden</span>") + "</li>";
      }
      html += "</ul>";
    }
    html += "</div></div>\n";
  }
  // The script comes last so that the tables and the search field already exist when it runs.
  html += "</div>\n<script>" + std::string(TableScript()) + "</script>\n</body></html>\n";
  return html;
}
