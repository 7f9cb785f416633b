/*
 * Loads a JSON product model, from a string or a regular file, into the tree that QelModelBuilder
 * builds, checking every value and refusing with a path such as "$.sets[0].views[2]: ...". Load
 * first tries StreamLoader, a sink that QelModelJsonReader::Stream feeds with keys and set-list
 * elements as it reads, each loaded at once through a Loader. Any Diverged or other exception
 * there starts the two-pass load instead: QelModelJsonReader::Read keeps each set's lists as byte
 * ranges of the text, and Loader parses them one element at a time. Both passes resolve references
 * through one index of identifiers, so only an object declared earlier can be referred to. Syntax
 * errors are worded with line and column, and running out of memory gets its own message.
 */
#include "QelModelLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "QelModelBuilder.h"
#include "QelModelIdIndex.h"
#include "QelModelJsonReader.h"
#include "QelModelShapes.h"
#include "QelSysHeap.h"
#include "QelTPSTypeCode.h"

namespace {
using Json = nlohmann::json;

// Larger files are refused before anything is read (docs/model-format.md).
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;
// A loaded model holds about five and a half times its file's size (docs/model-memory.md).
constexpr size_t kModelBytesPerTextByte = 6;

// A position in the document, formatted only when something is wrong.
struct Where {
  // Each Where points at the Where of its enclosing value, which lives in a caller's frame or in
  // the same full expression, so a Where must never outlive the one it was made from.
  const Where* parent = nullptr;
  const char* key = nullptr;
  int index = -1;

  // The child points at this object, so it stays valid only while this object lives; chains such
  // as at.Key("entities").At(k) are used within a single expression.
  Where Key(const char* k) const { return Where{this, k, -1}; }
  Where At(int i) const { return Where{this, nullptr, i}; }
  // Builds the path from the top down, for example top.Key("sets").At(2).Key("views") gives
  // "$.sets[2].views", and the top itself, with neither key nor index, gives "$".
  std::string Text() const {
    std::string head = parent ? parent->Text() : "$";
    if (key) return head + "." + key;
    if (index >= 0) return head + "[" + std::to_string(index) + "]";
    return head;
  }
};

// The message is the path, a colon and the reason, such as "$.root.id: empty identifier"; the
// outer catch in Load prefixes the source name.
struct Refused : std::runtime_error {
  Refused(const Where& where, const std::string& what) : std::runtime_error(where.Text() + ": " + what) {}
};

// The checks below read both nlohmann::json and the loader's element tree
// (QelModelJsonTree::Value), which answers to the same names.
template <class J>
const char* TypeName(const J& j) { return j.type_name(); }

// Returns the value under `key`, or refuses at the object's own path, since the key has no value
// to point to.
template <class J>
const J& Require(const J& object, const char* key, const Where& where) {
  auto it = object.find(key);
  if (it == object.end()) throw Refused(where, std::string("missing key '") + key + "'");
  return *it;
}

// Each key of the object is compared in turn with every allowed name, and the first unknown one in
// the object's iteration order is refused; a repeated key is not seen here.
template <class J>
void CheckKeys(const J& object, const Where& where, std::initializer_list<std::string_view> allowed) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string_view key = it.key();
    bool known = false;
    for (std::string_view k : allowed) {
      if (key == k) {
        known = true;
        break;
      }
    }
    if (!known) throw Refused(where, "unknown key '" + std::string(it.key()) + "'");
  }
}

template <class J>
const J& Object(const J& j, const Where& where) {
  if (!j.is_object()) throw Refused(where, std::string("expected an object, found ") + TypeName(j));
  return j;
}

template <class J>
const J& Array(const J& j, const Where& where) {
  if (!j.is_array()) throw Refused(where, std::string("expected an array, found ") + TypeName(j));
  return j;
}

template <class J>
std::string String(const J& j, const Where& where) {
  if (!j.is_string()) throw Refused(where, std::string("expected a string, found ") + TypeName(j));
  return j.template get<std::string>();
}

template <class J>
bool Bool(const J& j, const Where& where) {
  if (!j.is_boolean()) throw Refused(where, std::string("expected true or false, found ") + TypeName(j));
  return j.template get<bool>();
}

// Integers and floating values are both accepted and converted to double; infinities are not
// refused here, only in Placement.
template <class J>
double Number(const J& j, const Where& where) {
  if (!j.is_number()) throw Refused(where, std::string("expected a number, found ") + TypeName(j));
  return j.template get<double>();
}

// Read wide, so that a value beyond the range of int is refused instead of wrapped.
template <class J>
int64_t Integer(const J& j, const Where& where) {
  // is_number_integer holds for both signed and unsigned values, so an unsigned value above the
  // int64 maximum (9223372036854775808, for example) must be refused before get<int64_t> would
  // wrap it.
  if (!j.is_number_integer()) throw Refused(where, std::string("expected an integer, found ") + TypeName(j));
  if (j.is_number_unsigned() && j.template get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
    throw Refused(where, "integer out of range: " + j.dump());
  }
  return j.template get<int64_t>();
}

// A value such as 3000000000 passes Integer but is refused here, because it exceeds the range of
// int.
template <class J>
int SmallInteger(const J& j, const Where& where) {
  const int64_t value = Integer(j, where);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    throw Refused(where, "integer out of range: " + std::to_string(value));
  }
  return static_cast<int>(value);
}

template <class J>
QelMathVector Vector(const J& j, const Where& where) {
  // Exactly three elements are required, and each goes through Number with its own index, so a
  // string in second place is reported at "...[1]".
  if (!j.is_array() || j.size() != 3) throw Refused(where, "expected an array of 3 numbers");
  return {Number(j[0], where.At(0)), Number(j[1], where.At(1)), Number(j[2], where.At(2))};
}

template <class J>
std::string OptString(const J& o, const char* key, const Where& where, std::string fallback) {
  // An absent key gives the fallback, while a present one must be a string, so an explicit null is
  // refused rather than taken as absent.
  auto it = o.find(key);
  return it == o.end() ? fallback : String(*it, where.Key(key));
}

template <class J>
bool OptBool(const J& o, const char* key, const Where& where, bool fallback) {
  auto it = o.find(key);
  return it == o.end() ? fallback : Bool(*it, where.Key(key));
}

// A product's placement in its father: the images of the axes and of the origin.
QelMathTransformation Placement(const Json& j, const Where& where) {
  // Any axis left out defaults to the identity's, and an absent origin to a value-initialised
  // vector, so an empty object gives the identity placement.
  const Json& p = Object(j, where);
  CheckKeys(p, where, {"origin", "x", "y", "z"});
  auto read = [&](const char* key, const QelMathVector& fallback) {
    auto it = p.find(key);
    if (it == p.end()) return fallback;
    Where at = where.Key(key);
    QelMathVector v = Vector(*it, at);
    // The reader already refuses literals beyond a double; an infinite axis would poison every point below.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) throw Refused(at, "expected finite numbers");
    return v;
  };
  QelMathTransformation t(read("x", {1, 0, 0}), read("y", {0, 1, 0}), read("z", {0, 0, 1}), read("origin", {}));
  // Relative to the axes' lengths, so that a small but sound scale is not taken for a flat one.
  const double scale = t.GetXAxis().Norm() * t.GetYAxis().Norm() * t.GetZAxis().Norm();
  if (std::abs(t.Determinant()) <= 1e-12 * scale) {
    throw Refused(where, "degenerate placement: the x, y and z axes do not span space (determinant 0)");
  }
  return t;
}

class StreamLoader;

// Checks each value of a parsed document and hands it to the builder, remembering every declared
// identifier so that later references can be resolved and kept within their set. The two-pass load
// gives it the reader's ranges of each set's lists; StreamLoader gives it an empty list and calls
// Element for each streamed element instead. It holds references to the builder, text, ranges and
// heap, which must outlive it.
class Loader {
 public:
  Loader(QelModelBuilder& builder, const std::string& text, const std::vector<QelModelJsonReader::SetLists>& lists,
         QelSysHeapGrowth& heap)
      : builder_(builder), text_(text), lists_(lists), heap_(heap) {
    // About one identifier per 130 bytes in files of many annotations; growing the index
    // would rehash it a dozen times.
    ids_.Reserve(text.size() / 128);
    // For 1,048,576 bytes of text this reserves 8192 identifiers and entries up front.
    entries_.reserve(text.size() / 128);
  }

  // The root's own attributes, read before the builder exists.
  static QelModelProductDesc RootDesc(const Json& doc) {
    // Only the format is checked here, and Top checks it again together with the version. The
    // root's alias defaults to "Root", unlike a child product's empty default.
    Where top;
    Object(doc, top);
    if (String(Require(doc, "format", top), top.Key("format")) != "qel-product-model") {
      throw Refused(top.Key("format"), "expected \"qel-product-model\"");
    }
    Where at = top.Key("root");
    const Json& root = Object(Require(doc, "root", top), at);
    return QelModelProductDesc{.alias = OptString(root, "alias", at, "Root"),
                               .icon = OptString(root, "icon", at, "I_Product"),
                               .shown = OptBool(root, "shown", at, true),
                               .lightLoadMode = OptBool(root, "lightLoadMode", at, false)};
  }

  // The order matters: the product tree is loaded before any set, so every set's owner and rep can
  // be found; the sets then load in file order, each by its index in the reader's lists.
  void Load(const Json& doc) {
    Where top;
    CheckKeys(doc, top, {"format", "version", "unit", "root", "sets", "notRead"});
    if (auto it = doc.find("unit"); it != doc.end()) builder_.SetLengthUnit(String(*it, top.Key("unit")));
    Top(doc);
    if (auto notRead = doc.find("notRead"); notRead != doc.end()) NotRead(*notRead, top.Key("notRead"));
    auto it = doc.find("sets");
    if (it == doc.end()) return;
    Where setsAt = top.Key("sets");
    const Json& sets = Array(*it, setsAt);
    for (size_t i = 0; i < sets.size(); ++i) Set(sets[i], setsAt.At(static_cast<int>(i)), i);
  }

  // What the sets need first: the format, its version and the product tree.
  void Top(const Json& doc) {
    Where top;
    // Top is also where the stream pass enters after RootDesc, so it repeats the format check and
    // adds the version check.
    if (String(Require(doc, "format", top), top.Key("format")) != "qel-product-model") {
      throw Refused(top.Key("format"), "expected \"qel-product-model\"");
    }
    if (Integer(Require(doc, "version", top), top.Key("version")) != 1) {
      throw Refused(top.Key("version"), "unsupported version (this host reads version 1)");
    }
    Where rootAt = top.Key("root");
    const Json& root = Object(Require(doc, "root", top), rootAt);
    // Refused rather than ignored, because only children get a placement from their desc.
    if (root.contains("placement")) {
      throw Refused(rootAt.Key("placement"), "the root product has no father to be placed in");
    }
    // The root product object comes from the builder, made from RootDesc; it is declared under its
    // id like any other product.
    Product(root, rootAt, builder_.Root().get());
  }

  // The rest of the document but the sets, for a pass that met the sets before the end.
  void Rest(const Json& doc) {
    // Top has already run in the stream pass's Begin, so only the unit and the notRead list
    // remain, and the sets are left to StreamLoader::Load.
    Where top;
    CheckKeys(doc, top, {"format", "version", "unit", "root", "sets", "notRead"});
    if (auto it = doc.find("unit"); it != doc.end()) builder_.SetLengthUnit(String(*it, top.Key("unit")));
    if (auto notRead = doc.find("notRead"); notRead != doc.end()) NotRead(*notRead, top.Key("notRead"));
  }

  // Annotations load before views so that a view's elements can name them, and views before
  // captures so that a capture can name its view. EndSet comes last because otherElements names
  // views and captures of the set.
  void Set(const Json& j, const Where& where, size_t index) {
    // The set is declared and handed to the builder before any element, since every element is
    // added to it.
    QelBaseUnknown_var set = BeginSet(j, where);
    const Json& s = j;
    Each(s, index, 0, where, [&](const Json& a, const Where& at) { Annotation(set.get(), a, at); });
    Each(s, index, 1, where, [&](const Json& v, const Where& at) { View(set.get(), v, at); });
    Each(s, index, 2, where, [&](const Json& c, const Where& at) { Capture(set.get(), c, at); });
    EndSet(s, where, set.get());
  }

 private:
  friend class StreamLoader;

  // Each entry's entities are read before its count, so the count can be checked against them: a
  // count of 2 with three entities is refused, as is any count below 1.
  void NotRead(const Json& list, const Where& where) {
    std::vector<QelModelNotRead> out;
    for (size_t i = 0; i < Array(list, where).size(); ++i) {
      const Where at = where.At(static_cast<int>(i));
      const Json& item = Object(list[i], at);
      CheckKeys(item, at, {"kind", "count", "entities"});
      QelModelNotRead entry{.kind = String(Require(item, "kind", at), at.Key("kind"))};
      if (auto ids = item.find("entities"); ids != item.end()) {
        for (size_t k = 0; k < Array(*ids, at.Key("entities")).size(); ++k)
          entry.entities.push_back(String((*ids)[k], at.Key("entities").At(static_cast<int>(k))));
      }
      const int64_t count = Integer(Require(item, "count", at), at.Key("count"));
      if (count < 1 || static_cast<uint64_t>(count) < entry.entities.size()) {
        throw Refused(at.Key("count"), "expected at least 1 and at least the number of entities");
      }
      entry.count = static_cast<size_t>(count);
      out.push_back(std::move(entry));
    }
    builder_.SetNotRead(std::move(out));
  }

  // The kinds of declared object, which Lookup checks so a reference cannot name an object of the
  // wrong kind.
  enum class Kind { Product, Rep, Set, Annotation, View, Capture };
  // One per identifier of the file, so kept small: the set of a set's member, to check
  // references that must stay within one set.
  struct Entry {
    QelBaseUnknown_var object;
    QelBaseUnknown* set;
    Kind kind;
  };

  template <class J>
  void Declare(const J& object, const Where& where, QelBaseUnknown* made, Kind kind, QelBaseUnknown* set = nullptr) {
    Where idAt = where.Key("id");
    std::string id = String(Require(object, "id", where), idAt);
    if (id.empty()) throw Refused(idAt, "empty identifier");
    if (!ids_.Add(id).second) throw Refused(idAt, "duplicate identifier '" + id + "'");
    entries_.push_back(Entry{QelBaseUnknown_var(made), set, kind});
    heap_.Grown();
  }

  template <class J>
  const Entry& Lookup(const J& ref, const Where& where, Kind kind, const char* what) {
    std::string id = String(ref, where);
    const uint32_t found = ids_.Find(id);
    if (found == QelModelIdIndex::kNone) throw Refused(where, std::string("unknown ") + what + " '" + id + "'");
    const Entry& entry = entries_[found];
    if (entry.kind != kind) throw Refused(where, "'" + id + "' is not a " + what);
    return entry;
  }

  // Loads one product and, depth first, its reps and children. The product is declared before its
  // reps and children, so its entry comes first. A child's placement is read before AddProduct
  // because it is part of the desc, while the child's own keys are checked in the recursive call.
  void Product(const Json& p, const Where& where, QelBaseUnknown* made) {
    CheckKeys(p, where, {"id", "alias", "icon", "shown", "lightLoadMode", "placement", "shape", "reps", "children"});
    Declare(p, where, made, Kind::Product);
    if (auto it = p.find("shape"); it != p.end())
      builder_.SetShape(QelBaseUnknown_var(made), QelModelShapes::Read(*it, where.Key("shape").Text(), made));
    if (auto it = p.find("reps"); it != p.end()) {
      Where repsAt = where.Key("reps");
      const Json& reps = Array(*it, repsAt);
      for (size_t i = 0; i < reps.size(); ++i) {
        Where at = repsAt.At(static_cast<int>(i));
        const Json& r = Object(reps[i], at);
        CheckKeys(r, at, {"id", "alias", "reference", "icon"});
        QelModelRepInstanceDesc desc{.alias = OptString(r, "alias", at, ""),
                                     .referenceAlias = OptString(r, "reference", at, ""),
                                     .icon = OptString(r, "icon", at, "I_RepInstance")};
        // The rep instance is made by the builder before its id is checked, and its entry is kept
        // as a Rep so that a set's "rep" can find it.
        Declare(r, at, builder_.AddRepInstance(QelBaseUnknown_var(made), desc).get(), Kind::Rep);
      }
    }
    if (auto it = p.find("children"); it != p.end()) {
      Where childrenAt = where.Key("children");
      const Json& children = Array(*it, childrenAt);
      for (size_t i = 0; i < children.size(); ++i) {
        Where at = childrenAt.At(static_cast<int>(i));
        const Json& c = Object(children[i], at);
        QelModelProductDesc desc{.alias = OptString(c, "alias", at, ""),
                                 .icon = OptString(c, "icon", at, "I_Product"),
                                 .shown = OptBool(c, "shown", at, true),
                                 .lightLoadMode = OptBool(c, "lightLoadMode", at, false)};
        if (auto placement = c.find("placement"); placement != c.end()) {
          desc.placement = Placement(*placement, at.Key("placement"));
        }
        QelBaseUnknown_var child = builder_.AddProduct(QelBaseUnknown_var(made), desc);
        Product(c, at, child.get());
      }
    }
  }

  // The set itself, before its lists.
  QelBaseUnknown_var BeginSet(const Json& j, const Where& where) {
    const Json& s = Object(j, where);
    CheckKeys(s, where, {"id", "alias", "icon", "owner", "rep", "light", "kind", "rootSet", "shown", "annotations",
                         "views", "captures", "otherElements"});
    QelModelSetDesc desc{.alias = OptString(s, "alias", where, ""), .icon = OptString(s, "icon", where, "I_AnnotationSet")};
    QelBaseUnknown* owner =
        Lookup(Require(s, "owner", where), where.Key("owner"), Kind::Product, "product").object.get();
    if (auto it = s.find("rep"); it != s.end()) {
      desc.rep = Lookup(*it, where.Key("rep"), Kind::Rep, "rep instance").object.get();
    }
    desc.light = OptBool(s, "light", where, false);
    // Stored as int, so a kind outside the range of int is refused rather than truncated.
    if (auto it = s.find("kind"); it != s.end()) desc.kind = SmallInteger(*it, where.Key("kind"));
    if (auto it = s.find("rootSet"); it != s.end()) {
      std::string scope = String(*it, where.Key("rootSet"));
      // Only the two names are accepted, and an absent rootSet leaves the desc's default in place.
      if (scope == "direct") desc.rootScope = QelRootSetScope::Direct;
      else if (scope == "arm") desc.rootScope = QelRootSetScope::ARM;
      else throw Refused(where.Key("rootSet"), "expected \"direct\" or \"arm\", found \"" + scope + "\"");
    }
    desc.shown = OptBool(s, "shown", where, true);
    QelBaseUnknown_var set = builder_.AddSet(QelBaseUnknown_var(owner), desc);
    // A null set from the builder is the one failure reported, at "rep", as a rep of another
    // product.
    if (!set) throw Refused(where.Key("rep"), "the rep instance does not belong to the owner");
    Declare(s, where, set.get(), Kind::Set);
    return set;
  }

  // One element of the set's list `list` (in the order of QelModelJsonReader::kListKeys).
  template <class J>
  void Element(QelBaseUnknown* set, int list, const J& element, const Where& where) {
    const J& e = Object(element, where);
    if (list == 0) Annotation(set, e, where);
    else if (list == 1) View(set, e, where);
    else Capture(set, e, where);
  }

  // The set after its lists.
  void EndSet(const Json& s, const Where& where, QelBaseUnknown* set) {
    if (auto it = s.find("otherElements"); it != s.end()) {
      Where at = where.Key("otherElements");
      std::vector<QelBaseUnknown*> others;
      const Json& list = Array(*it, at);
      for (size_t i = 0; i < list.size(); ++i) {
        others.push_back(AnyOf(list[i], at.At(static_cast<int>(i)), set));
      }
      builder_.SetOtherElements(QelBaseUnknown_var(set), others);
    }
  }

  // An element of the views component's second list: a view or capture of the set.
  QelBaseUnknown* AnyOf(const Json& ref, const Where& where, QelBaseUnknown* set) {
    // Unlike Lookup, two kinds are accepted here, and the object must have been added to this very
    // set.
    std::string id = String(ref, where);
    const uint32_t found = ids_.Find(id);
    if (found == QelModelIdIndex::kNone) throw Refused(where, "unknown view or capture '" + id + "'");
    const Entry& entry = entries_[found];
    if (entry.kind != Kind::View && entry.kind != Kind::Capture) {
      throw Refused(where, "'" + id + "' is not a view or capture");
    }
    if (entry.set != set) throw Refused(where, "'" + id + "' belongs to another set");
    return entry.object.get();
  }

  // The elements of one of the set's lists, which the reader left as ranges of the text:
  // each is parsed, loaded and dropped before the next.
  template <class Fn>
  void Each(const Json& s, size_t index, int list, const Where& where, Fn fn) {
    const char* key = QelModelJsonReader::kListKeys[list];
    auto it = s.find(key);
    if (it == s.end()) return;
    Where listAt = where.Key(key);
    Array(*it, listAt);
    // With the stream pass's empty lists this always returns, so a set loaded whole there loads
    // none of its elements through Each.
    if (index >= lists_.size()) return;
    const std::vector<QelModelJsonReader::Range>& ranges = lists_[index].lists[list];
    for (size_t i = 0; i < ranges.size(); ++i) {
      Where at = listAt.At(static_cast<int>(i));
      // The range is a half-open pair of byte offsets into the text that the reader scanned.
      const Json element = Json::parse(text_.data() + ranges[i].begin, text_.data() + ranges[i].end);
      fn(Object(element, at), at);
    }
  }

  template <class J>
  void Annotation(QelBaseUnknown* set, const J& a, const Where& where) {
    CheckKeys(a, where, {"id", "alias", "names", "icon", "type", "subType", "code", "geometry", "visu", "tolerance",
                         "default", "shown", "anchor", "segments", "leader", "frame", "dimension"});
    QelModelAnnotationDesc desc;
    desc.alias = OptString(a, "alias", where, "");
    desc.icon = OptString(a, "icon", where, "I_Annotation");
    desc.typeName = String(Require(a, "type", where), where.Key("type"));
    desc.subTypeName = String(Require(a, "subType", where), where.Key("subType"));
    const Where codeAt = where.Key("code");
    const int64_t code = Integer(Require(a, "code", where), codeAt);
    // The integer is checked before the cast, so an unknown code never becomes a QelTPSTypeCode.
    if (!QelTPSIsTypeCode(code)) {
      throw Refused(codeAt, "unknown type code " + std::to_string(code) + " (known codes are 1 to 13)");
    }
    desc.typeCode = static_cast<QelTPSTypeCode>(code);
    desc.geometry = OptBool(a, "geometry", where, false);
    if (auto it = a.find("names"); it != a.end()) {
      Where at = where.Key("names");
      const J& names = Array(*it, at);
      for (size_t i = 0; i < names.size(); ++i) desc.navigationNames.push_back(String(names[i], at.At(static_cast<int>(i))));
    }
    if (auto it = a.find("visu"); it != a.end()) {
      std::string visu = String(*it, where.Key("visu"));
      if (visu == "text") desc.visu = QelAnnotationVisu::Text;
      else if (visu == "dimension") desc.visu = QelAnnotationVisu::Dimension;
      else throw Refused(where.Key("visu"), "expected \"text\" or \"dimension\", found \"" + visu + "\"");
    }
    // An explicit null is taken as absent here, unlike most optional fields.
    if (auto it = a.find("tolerance"); it != a.end() && !it->is_null()) {
      desc.tolerance = Number(*it, where.Key("tolerance"));
    }
    desc.isDefault = OptBool(a, "default", where, false);
    desc.shown = OptBool(a, "shown", where, true);
    if (auto it = a.find("anchor"); it != a.end()) desc.anchor = Vector(*it, where.Key("anchor"));
    if (auto it = a.find("segments"); it != a.end()) {
      Where at = where.Key("segments");
      const J& segments = Array(*it, at);
      for (size_t i = 0; i < segments.size(); ++i) {
        Where segAt = at.At(static_cast<int>(i));
        // Each segment must be a two-element array of vectors, and the path of a bad endpoint ends
        // in two indices, such as "...segments[3][1][0]".
        if (!segments[i].is_array() || segments[i].size() != 2) throw Refused(segAt, "expected [from, to]");
        desc.segments.push_back({Vector(segments[i][0], segAt.At(0)), Vector(segments[i][1], segAt.At(1))});
      }
    }
    if (auto it = a.find("leader"); it != a.end()) desc.leader = Vector(*it, where.Key("leader"));
    if (auto it = a.find("frame"); it != a.end()) {
      Where at = where.Key("frame");
      const J& f = Object(*it, at);
      CheckKeys(f, at, {"zone", "zoneShape", "material", "datums"});
      QelModelToleranceFrame frame;
      frame.zone = Number(Require(f, "zone", at), at.Key("zone"));
      frame.zoneShape = OptString(f, "zoneShape", at, "");
      if (!frame.zoneShape.empty() && frame.zoneShape != "diameter" && frame.zoneShape != "spherical diameter") {
        throw Refused(at.Key("zoneShape"), "expected \"diameter\" or \"spherical diameter\"");
      }
      frame.material = OptString(f, "material", at, "");
      if (!frame.material.empty() && frame.material != "M" && frame.material != "L") {
        throw Refused(at.Key("material"), "expected \"M\" or \"L\"");
      }
      if (auto d = f.find("datums"); d != f.end()) {
        Where datumsAt = at.Key("datums");
        const J& datums = Array(*d, datumsAt);
        for (size_t i = 0; i < datums.size(); ++i) frame.datums.push_back(String(datums[i], datumsAt.At(static_cast<int>(i))));
      }
      desc.frame = std::move(frame);
    }
    if (auto it = a.find("dimension"); it != a.end()) {
      Where at = where.Key("dimension");
      const J& d = Object(*it, at);
      CheckKeys(d, at, {"nominal", "upper", "lower", "min", "max"});
      QelModelDimensionValue value;
      value.nominal = Number(Require(d, "nominal", at), at.Key("nominal"));
      // Upper and max both fill value.upper, and lower and min both fill value.lower, while limits
      // records which form was given. For {"nominal": 10, "min": 9.9, "max": 10.1} this yields
      // limits true, upper 10.1 and lower 9.9; mixing the forms is refused.
      const bool deviations = d.contains("upper") || d.contains("lower");
      value.limits = d.contains("min") || d.contains("max");
      if (deviations && value.limits) throw Refused(at, "give deviations (upper, lower) or limits (min, max), not both");
      for (const char* key : {"upper", "max"})
        if (auto u = d.find(key); u != d.end()) value.upper = Number(*u, at.Key(key));
      for (const char* key : {"lower", "min"})
        if (auto l = d.find(key); l != d.end()) value.lower = Number(*l, at.Key(key));
      desc.dimension = value;
    }
    QelBaseUnknown_var made = builder_.AddAnnotation(QelBaseUnknown_var(set), desc);
    // Declared with its set, so views of this set can check that their elements belong to it.
    Declare(a, where, made.get(), Kind::Annotation, set);
  }

  template <class J>
  std::vector<QelBaseUnknown*> Refs(const J& v, const char* key, const Where& where, Kind kind, const char* what,
                                    QelBaseUnknown* set) {
    std::vector<QelBaseUnknown*> out;
    auto it = v.find(key);
    if (it == v.end()) return out;
    Where at = where.Key(key);
    const J& list = Array(*it, at);
    for (size_t i = 0; i < list.size(); ++i) {
      Where refAt = at.At(static_cast<int>(i));
      const Entry& found = Lookup(list[i], refAt, kind, what);
      // Lookup has already required a string, so this get cannot fail.
      if (set && found.set != set) throw Refused(refAt, "'" + list[i].template get<std::string>() + "' belongs to another set");
      out.push_back(found.object.get());
    }
    return out;
  }

  template <class J>
  void View(QelBaseUnknown* set, const J& v, const Where& where) {
    CheckKeys(v, where, {"id", "alias", "icon", "plane", "elements", "extraction", "references", "related", "shown"});
    QelModelViewDesc desc;
    desc.alias = OptString(v, "alias", where, "");
    desc.icon = OptString(v, "icon", where, "I_AnnotationView");
    if (auto it = v.find("plane"); it != v.end()) {
      Where at = where.Key("plane");
      // An explicit null plane leaves none, while an object must give all four vectors.
      if (it->is_null()) {
        desc.plane.reset();
      } else {
        const J& p = Object(*it, at);
        CheckKeys(p, at, {"origin", "normal", "first", "second"});
        desc.plane = QelMathPlane(Vector(Require(p, "origin", at), at.Key("origin")),
                                  Vector(Require(p, "normal", at), at.Key("normal")),
                                  Vector(Require(p, "first", at), at.Key("first")),
                                  Vector(Require(p, "second", at), at.Key("second")));
      }
    }
    desc.elements = Refs(v, "elements", where, Kind::Annotation, "annotation", set);
    desc.extraction = OptBool(v, "extraction", where, false);
    // Reference and related views may belong to other sets, so no set is passed.
    desc.referenceViews = Refs(v, "references", where, Kind::View, "view", nullptr);
    desc.relatedViews = Refs(v, "related", where, Kind::View, "view", nullptr);
    desc.shown = OptBool(v, "shown", where, true);
    QelBaseUnknown_var made = builder_.AddView(QelBaseUnknown_var(set), desc);
    Declare(v, where, made.get(), Kind::View, set);
  }

  template <class J>
  void Capture(QelBaseUnknown* set, const J& c, const Where& where) {
    CheckKeys(c, where, {"id", "alias", "icon", "view", "camera", "shown"});
    QelModelCaptureDesc desc;
    desc.alias = OptString(c, "alias", where, "");
    desc.icon = OptString(c, "icon", where, "I_Capture");
    if (auto it = c.find("view"); it != c.end() && !it->is_null()) {
      const Entry& view = Lookup(*it, where.Key("view"), Kind::View, "view");
      // Views load before captures in every set, so a view of this set is already declared, and
      // one found in another set is refused.
      if (view.set != set) throw Refused(where.Key("view"), "the view belongs to another set");
      desc.view = view.object.get();
    }
    if (auto it = c.find("camera"); it != c.end() && !it->is_null()) {
      Where at = where.Key("camera");
      const J& cam = Object(*it, at);
      CheckKeys(cam, at, {"origin", "target", "zenith"});
      desc.camera = QelModelCameraDesc{Vector(Require(cam, "origin", at), at.Key("origin")),
                                       Vector(Require(cam, "target", at), at.Key("target")),
                                       Vector(Require(cam, "zenith", at), at.Key("zenith"))};
    }
    desc.shown = OptBool(c, "shown", where, true);
    QelBaseUnknown_var made = builder_.AddCapture(QelBaseUnknown_var(set), desc);
    Declare(c, where, made.get(), Kind::Capture, set);
  }

  // References only: the builder, text, ranges and heap belong to the caller.
  QelModelBuilder& builder_;
  const std::string& text_;
  const std::vector<QelModelJsonReader::SetLists>& lists_;
  QelSysHeapGrowth& heap_;
  QelModelIdIndex ids_;
  std::vector<Entry> entries_;  // by the identifier's number in ids_
};

// The loader's one pass: the reader hands it each element of a set's list as soon as it is
// read, into a tree reused from one element to the next, and each is loaded at once. The
// sets' lists must follow what a set needs (the root before the sets, a set's own keys
// before its lists, lists in the order annotations, views, captures), as the writer puts
// them. Any file this pass cannot take so, or would refuse, is read again by the two-pass
// load instead, which takes any order of keys and words every refusal.
class StreamLoader : public QelModelJsonReader::Sink {
 public:
  // Thrown to abandon the stream pass. Load catches it, and the two-pass load starts over with a
  // new builder.
  struct Diverged {};

  StreamLoader(const std::string& text, const std::string& sourceName, QelSysHeapGrowth& heap)
      : text_(text), sourceName_(sourceName), heap_(heap) {}

  // Stream fills doc_ while calling Key and Element. If no element was streamed, nothing has begun
  // yet, so Begin loads the root here. Unlike the two-pass load, the unit is set through Rest
  // after the product tree.
  QelBaseUnknown_var Load() {
    if (!QelModelJsonReader::Stream(text_, doc_, *this)) throw Diverged();
    if (!loader_) Begin();
    loader_->Rest(doc_);
    Where top;
    if (auto it = doc_.find("sets"); it != doc_.end()) {
      const Where setsAt = top.Key("sets");
      const Json& sets = Array(*it, setsAt);
      for (size_t i = 0; i < sets.size(); ++i) {
        const Where at = setsAt.At(static_cast<int>(i));
        // A set past the last one begun had no streamed element, so it loads whole; with empty
        // lists, Each loads nothing for it.
        if (i >= begun_.size()) {
          loader_->Set(sets[i], at, i);
          continue;
        }
        if (!begun_[i].set) continue;  // loaded whole before a later set began
        // The stream pass never checked these lists' types, so each is checked to be an array
        // here, as the two-pass load would, before otherElements is resolved.
        for (const char* key : QelModelJsonReader::kListKeys) {
          if (auto list = sets[i].find(key); list != sets[i].end()) Array(*list, at.Key(key));
        }
        loader_->EndSet(sets[i], at, begun_[i].set.get());
      }
    }
    // The builder exists because either Element or the line above called Begin.
    return builder_->Finish();
  }

  void Key(size_t set, const std::string& key) override {
    // Keys of the document itself come with the index kDocument, and those of the set with that
    // index otherwise.
    if (set == QelModelJsonReader::kDocument) {
      // What the sets were loaded against must not change behind them.
      if (loader_ && (key == "format" || key == "version" || key == "root" || key == "sets")) throw Diverged();
      return;
    }
    // Each set's mask starts at zero; with lists in the order annotations, views, captures, the
    // views bit is 1u << 1, which is 2.
    if (set >= lists_.size()) lists_.resize(set + 1, 0);
    const int list = ListOf(key);
    if (list >= 0) {
      // A list named twice: the two-pass load keeps the last.
      if (lists_[set] & (1u << list)) throw Diverged();
      lists_[set] |= 1u << list;
    } else if (set < begun_.size() && key != "otherElements") {
      throw Diverged();
    }
  }

  void Element(size_t set, int list, size_t index, const QelModelJsonTree& element) override {
    // Refused here so that an element with a repeated key is worded and kept by the two-pass load.
    if (element.HasDuplicateKeys()) throw Diverged();
    if (!loader_) Begin();
    Where top;
    const Where setsAt = top.Key("sets");
    BeginSets(set, setsAt);
    Begun& begun = begun_[set];
    // An element from an earlier list than the last one, such as an annotation after a view, would
    // be checked before views it may follow in the file. A set loaded whole has list 3, so any
    // element for it diverges too.
    if (list < begun.list) throw Diverged();
    begun.list = list;
    const Where at = setsAt.At(static_cast<int>(set));
    const Where listAt = at.Key(QelModelJsonReader::kListKeys[list]);
    // The element is a QelModelJsonTree value, which Loader's templated checks read like
    // nlohmann::json, and the tree is reused for the next element.
    loader_->Element(begun.set.get(), list, element.Root(), listAt.At(static_cast<int>(index)));
  }

 private:
  // set is null for a set that was loaded whole by BeginSets.
  struct Begun {
    QelBaseUnknown_var set;
    int list = 0;  // the last list an element came from
  };

  // Returns the index of the key in kListKeys (0 to 2), or -1 for any other key.
  static int ListOf(const std::string& key) {
    for (int k = 0; k < 3; ++k)
      if (key == QelModelJsonReader::kListKeys[k]) return k;
    return -1;
  }

  // Relies on the root coming before any set's elements. The Loader gets the empty noLists_ so
  // that Each never reads ranges, and any throw here, such as a missing root, falls back to the
  // two-pass load.
  void Begin() {
    builder_ = std::make_unique<QelModelBuilder>(Loader::RootDesc(doc_));
    builder_->SetSourceName(sourceName_);
    loader_ = std::make_unique<Loader>(*builder_, text_, noLists_, heap_);
    loader_->Top(doc_);
  }

  // Sets up to `set`: those before it are whole and load as a whole (their lists are
  // empty, or they would have begun already).
  void BeginSets(size_t set, const Where& setsAt) {
    // at throws if "sets" or the set is not yet in doc_, and Load catches this as std::exception
    // before retrying with the two-pass load.
    const Json& sets = doc_.at("sets");
    while (begun_.size() <= set) {
      const size_t i = begun_.size();
      const Where at = setsAt.At(static_cast<int>(i));
      if (i < set) {
        loader_->Set(sets.at(i), at, i);
        begun_.push_back(Begun{});
        begun_.back().list = 3;
      } else {
        begun_.push_back(Begun{loader_->BeginSet(sets.at(i), at), 0});
      }
    }
  }

  const std::string& text_;
  const std::string& sourceName_;
  QelSysHeapGrowth& heap_;
  Json doc_;
  std::unique_ptr<QelModelBuilder> builder_;
  std::unique_ptr<Loader> loader_;
  // Always empty: it makes the Loader's Each load nothing, since the stream pass loads elements
  // through Element.
  const std::vector<QelModelJsonReader::SetLists> noLists_;
  std::vector<Begun> begun_;       // the sets begun, in order
  std::vector<unsigned> lists_;    // per set, the lists named so far
};

// The parser quotes what it last read, which for a binary file is raw bytes: escape what
// a terminal would not show as text.
std::string Printable(const std::string& text) {
  std::string out;
  // Every byte outside printable ASCII, UTF-8 bytes included, becomes four characters: a
  // backslash, x and two hex digits; escaped has room for those and the terminating NUL.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  return out;
}

// 1-based line and column of a byte offset, for syntax errors.
std::string LineAndColumn(const std::string& text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}
}  // namespace

namespace {
HRESULT Load(const std::string& text, const std::string& sourceName, QelBaseUnknown_var& root, std::string& error,
             QelSysHeapGrowth& heap) {
  // Cleared first, so any failure returns a null root.
  root = nullptr;
  error.clear();
  try {
    // Most files load in one pass; the others, and every refusal, in two.
    try {
      // Any exception from the stream pass, bad_alloc included, is swallowed here, and the
      // two-pass load, which builds everything again, decides the outcome and the message.
      root = StreamLoader(text, sourceName, heap).Load();
      return S_OK;
    } catch (const StreamLoader::Diverged&) {
    } catch (const std::exception&) {
    }
    root = nullptr;
    Json doc;
    std::vector<QelModelJsonReader::SetLists> lists;
    try {
      // Only the reader's parse errors are caught here; refusals from Loader reach the outer
      // catch, worded with their path.
      QelModelJsonReader::Read(text, doc, lists);
    } catch (const Json::parse_error& e) {
      // The parser's own text starts with its exception name; keep only the explanation.
      std::string what = e.what();
      if (size_t cut = what.find("parse error"); cut != std::string::npos) what = what.substr(cut);
      // The exception's byte is turned into a 0-based offset, with 0 kept at 0, so a byte of 1
      // reports "1:1".
      error = sourceName + ":" + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": syntax error: " + Printable(what);
      return E_FAIL;
    }
    // RootDesc can throw Refused, and that reaches the outer catch like any other refusal.
    QelModelBuilder builder(Loader::RootDesc(doc));
    builder.SetSourceName(sourceName);
    Loader(builder, text, lists, heap).Load(doc);
    root = builder.Finish();
    return S_OK;
  } catch (const std::bad_alloc&) {
    error = sourceName + ": not enough memory to load the model";
  } catch (const std::exception& e) {
    error = sourceName + ": " + e.what();
  }
  root = nullptr;
  return E_FAIL;
}
}  // namespace

HRESULT QelModelLoader::LoadText(const std::string& text, const std::string& sourceName, QelBaseUnknown_var& root,
                                 std::string& error) {
  // The heap is told the whole expected growth up front, for example 6000 bytes for 1000 bytes of
  // text.
  QelSysHeapGrowth heap(text.size() * kModelBytesPerTextByte);
  return Load(text, sourceName, root, error, heap);
}

namespace {
// Reads a regular file of at most kMaxFileBytes into `text`. Opened without blocking and
// checked on the open descriptor, so a pipe or a device cannot stall or flood the reader.
bool ReadModelFile(const std::string& path, std::string& text, std::string& error, QelSysHeapGrowth& heap) {
  // O_NONBLOCK keeps open from waiting on a FIFO, and every later check is made with fstat on this
  // same descriptor, so the file checked is the file read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot open the file";
    return false;
  }
  // Closes the descriptor on every return from here on, and on a throw from reserve or append as
  // well.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = path + ": cannot read the file";
    return false;
  }
  // Tested before S_ISREG only so that a folder gets its own message.
  if (S_ISDIR(info.st_mode)) {
    error = path + ": is a folder, not a model file";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path + ": not a regular file (a model is read from a regular file)";
    return false;
  }
  const auto tooLarge = [&](uint64_t bytes) {
    error = path + ": the file is too large (" + std::to_string(bytes) + " bytes; a model file may have at most " +
            std::to_string(kMaxFileBytes) + " bytes)";
    return false;
  };
  if (static_cast<uint64_t>(info.st_size) > kMaxFileBytes) return tooLarge(static_cast<uint64_t>(info.st_size));
  // The text is the first block of the model's growth: advised before it is written.
  heap.Expect(static_cast<size_t>(info.st_size) * kModelBytesPerTextByte);
  // The reserve is reported as growth, and its buffer as a block, before any byte is written into
  // it.
  text.reserve(static_cast<size_t>(info.st_size));
  heap.Grown();
  heap.Block(text.data(), text.capacity());
  text.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  char more[4096];
  for (;;) {
    // The file may have changed since fstat: read what is there, into the text while it
    // fits and then in small steps, so that the text is never copied to grow.
    const bool inText = got < text.size();
    // When the text is full, a 4096-byte read either meets the end of the file or shows that the
    // file has grown.
    const ssize_t n = inText ? ::read(fd, text.data() + got, text.size() - got) : ::read(fd, more, sizeof more);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": cannot read the file";
      return false;
    }
    if (n == 0) break;
    if (!inText) {
      // Only appended bytes can push past the limit, since fstat already bounded what fits in the
      // text.
      if (got + static_cast<size_t>(n) > kMaxFileBytes) return tooLarge(got + static_cast<size_t>(n));
      text.append(more, static_cast<size_t>(n));
    }
    got += static_cast<size_t>(n);
  }
  // If the file shrank since fstat, this drops the unread tail.
  text.resize(got);
  return true;
}
}  // namespace

HRESULT QelModelLoader::LoadFile(const std::string& path, QelBaseUnknown_var& root, std::string& error) {
  root = nullptr;
  error.clear();
  try {
    // Left without a size here; ReadModelFile tells it what to expect once the file's size is
    // known.
    QelSysHeapGrowth heap;
    std::string text;
    if (!ReadModelFile(path, text, error, heap)) return E_FAIL;
    // The text stays alive until Load returns, as the loaders keep references to it.
    return Load(text, path, root, error, heap);
  } catch (const std::bad_alloc&) {
    error = path + ": not enough memory to read the file";
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
  }
  root = nullptr;
  return E_FAIL;
}
