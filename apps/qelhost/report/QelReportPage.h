#pragma once
// QelReportPage: a report as one self-contained web page (styles and script inline, the
// thumbnails as files beside it, nothing fetched from elsewhere): the counts per kind and
// per set, the filters in effect, what the source file held that was not read, the
// annotations as a table to sort and search, and each capture's thumbnail with the
// annotations its view holds. Every text of the model is escaped.
#include <string>

#include "QelReportContent.h"

class QelReportPage {
 public:
  QelReportPage() = delete;
  static std::string Html(const QelReportContent& content);
  // `text` made safe inside an element or a double-quoted attribute.
  static std::string Escape(const std::string& text);
  // The page's own rules for what it may load: inline styles and script, local pictures.
  static const char* SecurityPolicy();
  // The styles the report pages share.
  static const char* Styles();
  // The script that makes every table.sortable sortable by a click on its header and
  // filterable by the search field before it.
  static const char* TableScript();
};
