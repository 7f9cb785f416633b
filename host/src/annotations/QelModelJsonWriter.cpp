/*
 * Turns an annotation model into JSON text, streamed through Output so that only one product tree,
 * set head or list element exists as a Json value at a time. Writer builds each object's Json and
 * gives the object an id from a per-kind counter. Every id is also recorded in one map, so
 * references to objects already named resolve to their ids. Write therefore fixes the order: the
 * root's products first, then every view's name, then each set with its annotations, views and
 * captures. WriteFile puts the finished text in place by renaming a completed temporary file.
 */
#include "QelModelJsonWriter.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "QelAnnotationModel.h"
#include "QelICamera.h"
#include "QelLumAnnotation.h"
#include "QelLumAnnotationSet.h"
#include "QelLumCapture.h"
#include "QelLumView.h"
#include "QelPLMProductOccurrence.h"
#include "QelPLMRepInstance.h"
#include "QelPLMRepReference.h"

namespace {
// A vertex is a float: the shortest decimal that reads back to it, rather than the 17
// digits of the double it widens to, halves a mesh's text and the time to write and read it.
double ShortFloat(float value) {
  // to_chars without a precision gives the shortest text that reads back to the same float, and
  // one byte is kept for the terminator. For example, 0.1f widens to 0.100000001490116..., but
  // reading back "0.1" gives the double 0.1, which the library dumps as 0.1.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

using Json = nlohmann::ordered_json;

// Writes the document as Json::dump would, a piece at a time: a model of a million
// annotations never sits in memory as one tree, only each product tree, set head and list
// element while it is written. Values are dumped by the library and indented to their
// depth (a dump has no raw line break inside a string, so every line break is its own).
class Output {
 public:
  Output(std::ostream& out, bool indented) : out_(out), indented_(indented) {}

  void Open(char bracket) {
    out_ << bracket;
    ++depth_;
    empty_ = true;
  }
  void Close(char bracket) {
    --depth_;
    // Only a container that received content breaks before its closing bracket, so an empty one
    // prints as [] or {}.
    if (indented_ && !empty_) Break(depth_);
    out_ << bracket;
    empty_ = false;
  }
  // Before a member's value, or before an element of an array.
  void Key(const char* key) {
    Next();
    // The key is written as given, without escaping, so callers pass plain names.
    out_ << '"' << key << (indented_ ? "\": " : "\":");
  }
  void Element() { Next(); }
  void Value(const Json& value) {
    // dump(1) indents nested lines from column 0, one space per level. Adding depth_ spaces after
    // each line break moves them to where a dump of the whole document would put them. At depth 2,
    // the elements of [1,2] land at 3 spaces and its ] at 2.
    const std::string text = value.dump(indented_ ? 1 : -1);
    if (!indented_ || text.find('\n') == std::string::npos) {
      out_ << text;
    } else {
      for (char c : text) {
        out_ << c;
        if (c == '\n') out_ << std::string(static_cast<size_t>(depth_), ' ');
      }
    }
    empty_ = false;
  }

 private:
  void Next() {
    if (!empty_) out_ << ',';
    if (indented_) Break(depth_);
  }
  void Break(int depth) { out_ << '\n' << std::string(static_cast<size_t>(depth), ' '); }

  std::ostream& out_;
  const bool indented_;
  int depth_ = 0;
  bool empty_ = true;  // nothing written yet in the innermost open container
};

Json Vec(const QelMathVector& v) { return Json::array({v.x, v.y, v.z}); }

class Writer {
 public:
  // Recurses over Children, so each call's Json holds the whole subtree below p. The root never
  // gets a placement. The shape, reps and children keys appear only when non-empty.
  Json Product(QelPLMProductOccurrence* p, bool isRoot) {
    Json j;
    j["id"] = Id(p, "p", products_);
    j["alias"] = p->Alias();
    j["icon"] = p->Icon();
    j["shown"] = p->IsShown();
    bool light = false;
    p->IsLightLoadMode(light);
    j["lightLoadMode"] = light;
    if (!isRoot && !p->Placement().IsIdentity()) {
      const QelMathTransformation& t = p->Placement();
      j["placement"] = {{"origin", Vec(t.GetTranslation())}, {"x", Vec(t.GetXAxis())}, {"y", Vec(t.GetYAxis())},
                        {"z", Vec(t.GetZAxis())}};
    }
    if (const auto& shape = p->Shape(); shape && !shape->triangles.empty()) {
      Json vertices = Json::array(), faces = Json::array();
      for (const auto& v : shape->vertices)
        vertices.push_back(Json::array({ShortFloat(v[0]), ShortFloat(v[1]), ShortFloat(v[2])}));
      for (const auto& t : shape->triangles) faces.push_back(Json::array({t[0], t[1], t[2]}));
      j["shape"] = {{"triangles", {{"vertices", std::move(vertices)}, {"faces", std::move(faces)}}}};
    }
    Json reps = Json::array();
    for (const auto& rep : p->RepInstances()) {
      Json r;
      r["id"] = Id(rep.get(), "r", reps_);
      r["alias"] = rep->Alias();
      if (rep->Reference()) r["reference"] = rep->Reference()->Alias();
      r["icon"] = rep->Icon();
      reps.push_back(std::move(r));
    }
    if (!reps.empty()) j["reps"] = std::move(reps);
    Json children = Json::array();
    for (const auto& child : p->Children()) children.push_back(Product(child.get(), false));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
  }

  void Set(QelLumAnnotationSet* s, Output& out) {
    Json j;
    j["id"] = Id(s, "s", sets_);
    j["alias"] = s->Alias();
    j["icon"] = s->Icon();
    // Known finds only objects that already have an id. Write runs Product on the root before any
    // set, so owners and reps among the products resolve; anything else becomes null.
    j["owner"] = Known(s->Owner());
    if (s->Rep()) j["rep"] = Known(s->Rep());
    j["light"] = s->IsLight();
    j["kind"] = s->Kind();
    if (s->RootScope() != QelRootSetScope::None) j["rootSet"] = s->RootScope() == QelRootSetScope::Direct ? "direct" : "arm";
    j["shown"] = s->IsShown();
    out.Open('{');
    // ordered_json keeps insertion order, so the head's members come out as set above, ahead of
    // the streamed lists.
    for (auto it = j.begin(); it != j.end(); ++it) {
      out.Key(it.key().c_str());
      out.Value(*it);
    }
    // Each element's Json comes from a member function called through `write` and is dropped once
    // dumped, so a list of any length never forms one tree.
    const auto list = [&](const char* key, const auto& elements, auto write) {
      out.Key(key);
      out.Open('[');
      for (const auto& e : elements) {
        out.Element();
        out.Value((this->*write)(e.get()));
      }
      out.Close(']');
    };
    list("annotations", s->Annotations(), &Writer::Annotation);
    list("views", s->Views(), &Writer::View);
    list("captures", s->Captures(), &Writer::Capture);
    // Written only when the set has such a list. Links with no object are skipped, and unnamed
    // objects become null.
    if (const auto& others = s->OtherElements()) {
      Json list = Json::array();
      for (const auto& link : *others)
        if (QelBaseUnknown* e = link.GetRaw()) list.push_back(Known(e));
      out.Key("otherElements");
      out.Value(list);
    }
    out.Close('}');
  }

  // Every view is named before any set is written: a view may refer to views (reference
  // or related views) that come later in the model.
  void NameViews(QelAnnotationModel* model) {
    for (const auto& s : model->Sets())
      for (const auto& v : s->Views()) Id(v.get(), "v", views_);
  }

 private:
  using Ids = std::unordered_map<QelBaseUnknown*, std::string>;

  std::string Id(QelBaseUnknown* object, const char* prefix, Ids& ids) {
    // Keyed by GetImpl(), so two pointers to one object share an id. The id is the prefix plus the
    // size of that kind's map after the insert: p1 for the first product, p2 for the second. all_
    // gathers every kind so that Known can resolve any of them.
    QelBaseUnknown* key = object->GetImpl();
    auto [it, added] = ids.emplace(key, std::string());
    if (added) {
      it->second = prefix + std::to_string(ids.size());
      all_.emplace(key, it->second);
    }
    return it->second;
  }

  Json Known(QelBaseUnknown* object) {
    auto it = all_.find(object ? object->GetImpl() : nullptr);
    return it == all_.end() ? Json(nullptr) : Json(it->second);
  }

  Json Annotation(QelLumAnnotation* a) {
    Json j;
    j["id"] = Id(a, "a", annotations_);
    j["alias"] = a->Alias();
    // Absent optional parts (names, segments, leader, frame, dimension) are left out, while a
    // missing tolerance is written as null.
    if (!a->NavigationNames().empty()) j["names"] = a->NavigationNames();
    j["icon"] = a->Icon();
    j["type"] = a->TypeName();
    j["subType"] = a->SubTypeName();
    j["code"] = static_cast<int>(a->TypeCode());
    j["geometry"] = a->IsGeometry();
    if (a->Visu() != QelAnnotationVisu::None) j["visu"] = a->Visu() == QelAnnotationVisu::Text ? "text" : "dimension";
    j["tolerance"] = a->Tolerance() ? Json(*a->Tolerance()) : Json(nullptr);
    j["default"] = a->IsDefault();
    j["shown"] = a->IsShown();
    QelMathPoint anchor;
    a->GetAnchor(anchor);
    j["anchor"] = Vec(anchor);
    int count = 0;
    a->GetSegmentCount(count);
    if (count > 0) {
      Json segments = Json::array();
      for (int i = 0; i < count; ++i) {
        QelMathPoint from, to;
        a->GetSegment(i, from, to);
        segments.push_back(Json::array({Vec(from), Vec(to)}));
      }
      j["segments"] = std::move(segments);
    }
    if (a->Leader()) j["leader"] = Vec(*a->Leader());
    if (const auto& f = a->Frame()) {
      Json frame = {{"zone", f->zone}, {"datums", f->datums}};
      if (!f->zoneShape.empty()) frame["zoneShape"] = f->zoneShape;
      if (!f->material.empty()) frame["material"] = f->material;
      j["frame"] = std::move(frame);
    }
    if (const auto& d = a->Dimension()) {
      Json dimension = {{"nominal", d->nominal}};
      // The limits flag only picks the key names, max and min instead of upper and lower; the
      // values are the same fields.
      if (d->upper) dimension[d->limits ? "max" : "upper"] = *d->upper;
      if (d->lower) dimension[d->limits ? "min" : "lower"] = *d->lower;
      j["dimension"] = std::move(dimension);
    }
    return j;
  }

  Json Links(const std::vector<QelBaseUnknown_WR>& links) {
    Json list = Json::array();
    for (const auto& link : links)
      if (QelBaseUnknown* e = link.GetRaw()) list.push_back(Known(e));
    return list;
  }

  Json View(QelLumView* v) {
    Json j;
    j["id"] = Id(v, "v", views_);
    j["alias"] = v->Alias();
    j["icon"] = v->Icon();
    if (const auto& plane = v->Plane()) {
      j["plane"] = {{"origin", Vec(plane->GetOrigin())}, {"normal", Vec(plane->GetNormal())},
                    {"first", Vec(plane->GetFirstDirection())}, {"second", Vec(plane->GetSecondDirection())}};
    } else {
      // A view without a plane still writes the key, as null.
      j["plane"] = nullptr;
    }
    j["elements"] = Links(v->Elements());
    j["extraction"] = v->IsExtraction();
    if (!v->ReferenceViews().empty()) j["references"] = Links(v->ReferenceViews());
    if (!v->RelatedViews().empty()) j["related"] = Links(v->RelatedViews());
    j["shown"] = v->IsShown();
    return j;
  }

  Json Capture(QelLumCapture* c) {
    Json j;
    j["id"] = Id(c, "c", captures_);
    j["alias"] = c->Alias();
    j["icon"] = c->Icon();
    // NameViews has run before any set, so a linked view resolves even when it belongs to a later
    // set.
    if (c->LinkedView()) j["view"] = Known(c->LinkedView());
    if (QelICamera* camera = c->Camera()) {
      QelMathPoint origin, target;
      QelMathVector zenith;
      camera->GetOrigin(origin);
      camera->GetTarget(target);
      camera->GetZenith(zenith);
      j["camera"] = {{"origin", Vec(origin)}, {"target", Vec(target)}, {"zenith", Vec(zenith)}};
    }
    j["shown"] = c->IsShown();
    return j;
  }

  Ids products_, reps_, sets_, annotations_, views_, captures_, all_;
};
}  // namespace

bool QelModelJsonWriter::Write(QelBaseUnknown* root, std::ostream& out, bool indented) {
  QelAnnotationModel* model = QelAnnotationModel::Of(root);
  // Only the model's own root is accepted. It is compared by GetImpl(), so another pointer to the
  // same object also passes.
  if (!model || !model->Root() || !root || model->Root()->GetImpl() != root->GetImpl()) return false;
  Writer writer;
  Output doc(out, indented);
  doc.Open('{');
  doc.Key("format");
  doc.Value("qel-product-model");
  doc.Key("version");
  doc.Value(1);
  if (!model->LengthUnit().empty()) {
    doc.Key("unit");
    doc.Value(model->LengthUnit());
  }
  doc.Key("root");
  doc.Value(writer.Product(model->Root(), true));
  // Views are named after the products and before any set, because Set resolves view references
  // while it streams.
  writer.NameViews(model);
  doc.Key("sets");
  doc.Open('[');
  for (const auto& s : model->Sets()) {
    doc.Element();
    writer.Set(s.get(), doc);
  }
  doc.Close(']');
  if (!model->NotRead().empty()) {
    Json notRead = Json::array();
    for (const QelModelNotRead& n : model->NotRead()) {
      Json item = {{"kind", n.kind}, {"count", n.count}};
      if (!n.entities.empty()) item["entities"] = n.entities;
      notRead.push_back(std::move(item));
    }
    doc.Key("notRead");
    doc.Value(notRead);
  }
  doc.Close('}');
  out << '\n';
  // The stream state reflects every write above, so a failure anywhere shows here.
  return static_cast<bool>(out);
}

bool QelModelJsonWriter::WriteFile(QelBaseUnknown* root, const std::string& path, std::string& error) {
  // Writing a separate file and then renaming it keeps a failed write from leaving a partial file
  // at path.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = path + ": cannot create the file";
      return false;
    }
    if (!Write(root, out)) {
      out.close();
      std::remove(temporary.c_str());
      error = path + ": the model could not be written";
      return false;
    }
  }
  std::error_code failed;
  // On failure, the temporary file is removed so that no .part file is left behind.
  std::filesystem::rename(temporary, path, failed);
  if (failed) {
    std::remove(temporary.c_str());
    error = path + ": cannot write the file (" + failed.message() + ")";
    return false;
  }
  return true;
}
