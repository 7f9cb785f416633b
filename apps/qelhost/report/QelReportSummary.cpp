/*
 * Converts report content into a small summary and back. Of reduces a QelReportContent to counts,
 * and Json writes them as a tagged JSON object. Read parses such a file into a QelReportSummary,
 * checking the format tag and each present field's type. Missing fields keep the defaults of a
 * fresh summary, while a present field of the wrong type fails with an error naming the file and a
 * JSON path.
 */
#include "QelReportSummary.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

QelReportSummary QelReportSummary::Of(const QelReportContent& content) {
  QelReportSummary summary;
  summary.model = content.model;
  summary.annotations = content.annotations.size();
  summary.shown = content.Shown();
  summary.sets = content.sets.size();
  summary.captures = content.captures.size();
  summary.notRead = content.notRead.size();
  // Keeps only each kind's total; the per-kind shown count is dropped.
  for (const auto& [kind, count] : content.kinds) summary.kinds.emplace_back(kind, count.total);
  return summary;
}

std::string QelReportSummary::Json() const {
  json kindsJson = json::array();
  for (const auto& [kind, count] : kinds) kindsJson.push_back({{"kind", kind}, {"count", count}});
  // format and version tag the file. Read checks format and ignores version.
  const json j = {{"format", "qel-report-summary"}, {"version", 1},         {"model", model},
                  {"status", status},               {"reason", reason},     {"annotations", annotations},
                  {"shown", shown},                 {"sets", sets},         {"captures", captures},
                  {"notRead", notRead},             {"kinds", kindsJson},   {"seconds", seconds}};
  // Model names come from file names, which need not be UTF-8: replace what is not.
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool QelReportSummary::Read(const std::string& path, QelReportSummary& summary, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Parses without exceptions: invalid text yields a discarded value instead of throwing.
  const json j = json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  if (!j.contains("format") || !j["format"].is_string() || j["format"].get<std::string>() != "qel-report-summary") {
    error = path + ": $.format: not \"qel-report-summary\"";
    return false;
  }
  // Resets the summary before filling it, so fields absent from the file take their defaults, such
  // as status "reported". After a later error the summary is left partly filled.
  summary = {};
  auto text_ = [&](const char* key, std::string& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
      error = path + ": $." + key + ": not a text";
      return false;
    }
    out = j[key].get<std::string>();
    return true;
  };
  auto count = [&](const json& at, const std::string& where, size_t& out) {
    // Accepts only unsigned integers, so a negative number or a fraction such as 3.5 is refused.
    if (!at.is_number_unsigned()) {
      error = path + ": " + where + ": not a count";
      return false;
    }
    out = at.get<size_t>();
    return true;
  };
  if (!text_("model", summary.model) || !text_("status", summary.status) || !text_("reason", summary.reason))
    return false;
  for (auto [key, out] : {std::pair<const char*, size_t*>{"annotations", &summary.annotations},
                          {"shown", &summary.shown}, {"sets", &summary.sets}, {"captures", &summary.captures},
                          {"notRead", &summary.notRead}})
    if (j.contains(key) && !count(j[key], std::string("$.") + key, *out)) return false;
  // seconds is optional, and a value that is not a number is skipped quietly, unlike the other
  // fields.
  if (j.contains("seconds") && j["seconds"].is_number()) summary.seconds = j["seconds"].get<double>();
  if (j.contains("kinds")) {
    if (!j["kinds"].is_array()) {
      error = path + ": $.kinds: not an array";
      return false;
    }
    for (size_t i = 0; i < j["kinds"].size(); ++i) {
      const json& k = j["kinds"][i];
      const std::string where = "$.kinds[" + std::to_string(i) + "]";
      // Each entry needs a text kind and a count. The error names the entry's index, for example
      // "$.kinds[2]".
      if (!k.is_object() || !k.contains("kind") || !k["kind"].is_string() || !k.contains("count")) {
        error = path + ": " + where + ": needs a text \"kind\" and a \"count\"";
        return false;
      }
      size_t n = 0;
      if (!count(k["count"], where + ".count", n)) return false;
      summary.kinds.emplace_back(k["kind"].get<std::string>(), n);
    }
  }
  return true;
}
