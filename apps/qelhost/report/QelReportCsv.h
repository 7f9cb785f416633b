#pragma once
// QelReportCsv: a report's annotations as a CSV file for spreadsheets: one header row,
// then one row per annotation, UTF-8, CRLF line ends, and a field quoted when it holds a
// comma, a double quote, CR or LF (its quotes doubled), as RFC 4180 has it.
#include <string>
#include <vector>

#include "QelReportContent.h"

class QelReportCsv {
 public:
  QelReportCsv() = delete;
  static const std::vector<std::string>& Columns();
  static std::string Text(const QelReportContent& content);
  static std::string Field(const std::string& value);
};
