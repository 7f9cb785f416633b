#pragma once
// QelReportContent: what a review report says about one open model, read once off the
// session after its script ran: one row per annotation with its product, set, views,
// captures, values and display state (and why it is hidden), the captures with the
// annotations their views hold, counts per kind and per set, the filters in effect and
// what the source file held that was not read. The CSV, the page and the summary are
// written from it alone.
#include <map>
#include <string>
#include <vector>

#include "QelVar.h"
#include "QelModelBuilder.h"

class QelHostSession;

class QelReportContent {
 public:
  struct Annotation {
    std::string product;  // path of the set's owner from the root, "Assembly/Part"
    std::string set;
    std::string name;
    std::string kind;     // "Datum", "Geometrical tolerance", ... from the type code
    std::string type;
    std::string subType;
    int code = 0;
    std::string value;    // what the annotation reads: a frame's compartments, a dimension
    std::string tolerance;  // the tolerance value, empty when it has none
    std::string unit;
    std::vector<std::string> datums;  // a frame's datum references, in precedence order
    bool isDefault = false;
    std::vector<std::string> views;
    std::vector<std::string> captures;
    bool shown = false;             // drawn: its set and itself are shown
    std::vector<std::string> why;   // empty when shown
  };
  struct Capture {
    std::string set;
    std::string name;
    std::string view;                  // the linked view, or empty
    std::vector<size_t> annotations;   // indices into annotations
    std::string thumbnail;             // file name in the report folder, empty when none
    QelBaseUnknown_var object;         // the model's capture; released before the model goes
  };
  struct Count {
    size_t total = 0;
    size_t shown = 0;
  };

  std::string model;   // as given on the command line, or the sample's name
  std::string unit;
  std::vector<Annotation> annotations;
  std::vector<Capture> captures;
  std::vector<std::pair<std::string, Count>> kinds;  // in a fixed kind order, kinds present only
  std::vector<std::pair<std::string, Count>> sets;   // in model order
  std::vector<std::string> filters;                  // each filter in effect; empty: none
  std::vector<QelModelNotRead> notRead;

  size_t Shown() const;
  // Reads the open model of `session` as it is displayed now.
  static QelReportContent Collect(QelHostSession& session, const std::string& model);
  // The kind a type code belongs to, as the annotation type facet groups them.
  static std::string KindOf(int code);
};
