/*
 * Turns report content into CSV text: Text writes the header from Columns, then one line per
 * annotation, multi-valued fields joined first; Line quotes each field through Field and ends it
 * with CRLF.
 */
#include "QelReportCsv.h"

namespace {
// Several values in one field (views, captures, datums, reasons) are joined by "; ", which
// no spreadsheet splits on by itself.
std::string Joined(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) text += (text.empty() ? "" : "; ") + v;
  return text;
}

void Line(std::string& out, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + QelReportCsv::Field(fields[i]);
  out += "\r\n";
}
}  // namespace

const std::vector<std::string>& QelReportCsv::Columns() {
  static const std::vector<std::string> columns = {
      "product", "set",  "name",   "kind",    "type",    "sub-type", "code",  "value",
      "tolerance", "unit", "datums", "default", "views", "captures", "shown", "why hidden"};
  return columns;
}

std::string QelReportCsv::Field(const std::string& value) {
  // A field without comma, quote, CR or LF goes as is; otherwise say "A" becomes "say ""A""" with
  // quotes around it.
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string QelReportCsv::Text(const QelReportContent& content) {
  std::string out;
  Line(out, Columns());
  // The sixteen fields must stay in the order of Columns.
  for (const auto& a : content.annotations)
    Line(out, {a.product, a.set, a.name, a.kind, a.type, a.subType, std::to_string(a.code), a.value, a.tolerance,
               a.unit, Joined(a.datums), a.isDefault ? "yes" : "no", Joined(a.views), Joined(a.captures),
               a.shown ? "yes" : "no", Joined(a.why)});
  return out;
}
