/*
 * Records every successful model-building call as bytes and builds the same model again from them.
 * Each QelStepModelTape method first calls its QelModelBuilder and, only when the builder accepts,
 * appends a record through Out: an op byte and then the fields, with numbers in native byte order.
 * Objects are numbered in the order they are made (the root is 0) and meshes in the order they
 * first appear, and a record refers to earlier ones by these numbers. Replay checks the magic,
 * then Rebuild reads the records through In, which throws Damaged on a cut or a bad value. On
 * replay, Made keeps the objects under the same numbers and checks the kind of every link.
 */
#include "QelStepModelTape.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "QelTPSTypeCode.h"

namespace {
// Both ends are the same program on the same machine: numbers travel in its own byte order.
constexpr char kMagic[8] = {'Q', 'S', 'M', 'T', 'a', 'p', 'e', '1'};
// Written where a parent, view or mesh link is absent; readers test for it before using a number
// as an index.
constexpr uint32_t kNone = 0xffffffffu;

// The first byte of each record; Rebuild switches on it and treats any other byte as damage.
enum Op : char {
  kProduct = 'P',
  kSet = 'S',
  kAnnotation = 'A',
  kView = 'V',
  kCapture = 'C',
  kMesh = 'M',
  kShape = 'H',
  kSource = 'N',
  kUnit = 'U',
  kNotRead = 'R',
  kEnd = 'E',
};

// Kept for each replayed object so that a link to an object of the wrong kind is refused.
enum class Kind : char { Product, Set, Annotation, View, Capture };

// Holds a reference to the caller's string, which must outlive it, and only ever appends.
class Out {
 public:
  explicit Out(std::string& bytes) : bytes_(bytes) {}
  template <class T>
  void Raw(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void Op(char op) { bytes_.push_back(op); }
  void U32(uint32_t value) { Raw(value); }
  void Bool(bool value) { bytes_.push_back(value ? 1 : 0); }
  void Double(double value) { Raw(value); }
  void Point(const QelMathVector& v) {
    Double(v.x);
    Double(v.y);
    Double(v.z);
  }
  void Text(const std::string& text) {
    U32(static_cast<uint32_t>(text.size()));
    bytes_.append(text);
  }
  void Texts(const std::vector<std::string>& texts) {
    U32(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) Text(text);
  }
  // A flag byte, then the value only when there is one; In::MaybeDouble reads the flag first.
  void MaybeDouble(const std::optional<double>& value) {
    Bool(value.has_value());
    if (value) Double(*value);
  }
  template <class T>
  void Array(const std::vector<T>& values) {
    static_assert(std::is_trivially_copyable_v<T>);
    U32(static_cast<uint32_t>(values.size()));
    if (!values.empty()) bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
  }

 private:
  std::string& bytes_;
};

// The error that every check in In, Made and Rebuild throws; Replay turns its message into the
// error text.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads forward from at_. Each read calls Need first, so at_ never passes the end of bytes_.
class In {
 public:
  explicit In(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ == bytes_.size(); }
  size_t Left() const { return bytes_.size() - at_; }
  // Compares by division so that count * size cannot overflow; e.g. 10 bytes left, count 3, size
  // 4: 10 / 4 = 2 < 3, so it throws. A size of 0 always passes.
  void Need(size_t count, size_t size, const char* what) const {
    if (size != 0 && count > Left() / size) throw Damaged(std::string("it is cut short in ") + what);
  }
  template <class T>
  T Raw(const char* what) {
    Need(1, sizeof(T), what);
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  char Op() { return Raw<char>("a record"); }
  uint32_t U32(const char* what) { return Raw<uint32_t>(what); }
  int32_t I32(const char* what) { return Raw<int32_t>(what); }
  // Only 0 or 1 is accepted, so a stray byte is reported instead of being read as true.
  bool Bool(const char* what) {
    const auto value = Raw<unsigned char>(what);
    if (value > 1) throw Damaged(std::string("a flag that is neither true nor false in ") + what);
    return value == 1;
  }
  // NaN and infinities are refused here, so every double that In returns is finite.
  double Double(const char* what) {
    const double value = Raw<double>(what);
    if (!std::isfinite(value)) throw Damaged(std::string("a number that is not finite in ") + what);
    return value;
  }
  QelMathVector Point(const char* what) {
    QelMathVector v;
    v.x = Double(what);
    v.y = Double(what);
    v.z = Double(what);
    return v;
  }
  // The length is checked against the bytes left before anything is copied, so a huge length
  // throws rather than allocates.
  std::string Text(const char* what) {
    const uint32_t size = U32(what);
    Need(size, 1, what);
    std::string text(bytes_.substr(at_, size));
    at_ += size;
    return text;
  }
  std::vector<std::string> Texts(const char* what) {
    const uint32_t count = U32(what);
    Need(count, sizeof(uint32_t), what);  // each at least its length
    std::vector<std::string> texts;
    // The check above caps count at a quarter of the bytes left, which bounds this reservation.
    texts.reserve(count);
    for (uint32_t i = 0; i < count; ++i) texts.push_back(Text(what));
    return texts;
  }
  std::optional<double> MaybeDouble(const char* what) {
    if (!Bool(what)) return std::nullopt;
    return Double(what);
  }
  template <class T>
  std::vector<T> Array(const char* what) {
    const uint32_t count = U32(what);
    // This bounds the vector's allocation by the bytes actually present; a count of 0 reads
    // nothing and leaves at_ unchanged.
    Need(count, sizeof(T), what);
    std::vector<T> values(count);
    if (count > 0) std::memcpy(values.data(), bytes_.data() + at_, count * sizeof(T));
    at_ += count * sizeof(T);
    return values;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Origin, normal, first and second direction: the kView case of Rebuild reads the four points in
// this order.
void PutPlane(Out& out, const QelMathPlane& plane) {
  out.Point(plane.GetOrigin());
  out.Point(plane.GetNormal());
  out.Point(plane.GetFirstDirection());
  out.Point(plane.GetSecondDirection());
}

// The x, y and z axes, then the translation, in the order PutProduct writes them; the initialisers
// of one declaration run left to right.
QelMathTransformation GetPlacement(In& in) {
  const QelMathVector x = in.Point("a placement"), y = in.Point("a placement"), z = in.Point("a placement"),
                      t = in.Point("a placement");
  return {x, y, z, t};
}

// The objects made so far while replaying, by number, with their kinds and sets.
class Made {
 public:
  // A null object means the builder refused a record. Each entry's number is its position, which
  // matches the writer's numbering because both sides count only made objects, in the order they
  // were made.
  void Add(QelBaseUnknown_var object, Kind kind, uint32_t set = kNone) {
    if (!object) throw Damaged("the model refused one of its objects");
    objects_.push_back({std::move(object), kind, set});
  }
  // The kNone number fails the bounds test, so a missing link is reported like a dangling one.
  const QelBaseUnknown_var& Get(uint32_t index, Kind kind, const char* what) const {
    if (index >= objects_.size() || objects_[index].kind != kind)
      throw Damaged(std::string("a link to no ") + what + " (#" + std::to_string(index) + ")");
    return objects_[index].object;
  }
  // Unchecked: callers pass only an index that Get has just accepted. It is kNone for products and
  // sets.
  uint32_t SetOf(uint32_t index) const { return objects_[index].set; }

 private:
  struct Entry {
    QelBaseUnknown_var object;
    Kind kind;
    uint32_t set;
  };
  std::vector<Entry> objects_;
};

// The raw arrays are checked after reading. Every coordinate must be finite, and every corner must
// be below the vertex count; with 3 vertices, a corner of 3 throws.
std::shared_ptr<const QelMeshShape> GetMesh(In& in) {
  auto mesh = std::make_shared<QelMeshShape>();
  mesh->vertices = in.Array<std::array<float, 3>>("a mesh's vertices");
  mesh->triangles = in.Array<std::array<uint32_t, 3>>("a mesh's triangles");
  for (const auto& vertex : mesh->vertices)
    for (float c : vertex)
      if (!std::isfinite(c)) throw Damaged("a mesh vertex that is not finite");
  const size_t count = mesh->vertices.size();
  for (const auto& triangle : mesh->triangles)
    for (uint32_t v : triangle)
      if (v >= count) throw Damaged("a triangle's corner beyond its mesh's vertices");
  return mesh;
}

std::shared_ptr<const QelMeshShape> MeshAt(const std::vector<std::shared_ptr<const QelMeshShape>>& meshes,
                                           uint32_t index) {
  // An absent mesh means a product without a shape.
  if (index == kNone) return nullptr;
  if (index >= meshes.size()) throw Damaged("a link to no mesh (#" + std::to_string(index) + ")");
  return meshes[index];
}
}  // namespace

// The root's mesh record is written before the root's product record, its parent is kNone, and the
// root takes number 0.
QelStepModelTape::QelStepModelTape(const QelModelProductDesc& root) : builder_(root) {
  bytes_.append(kMagic, sizeof kMagic);
  // The mesh is indexed before the op byte so that PutProduct's own MeshIndex call finds it
  // already recorded. Otherwise the mesh record would land inside the product record.
  MeshIndex(root.shape);
  Out out(bytes_);
  out.Op(kProduct);
  out.U32(kNone);
  PutProduct(root);
  objects_.emplace(builder_.Root()->GetImpl(), 0);
}

// An object that is null or not made through this tape yields kNone, which Made::Get refuses on
// replay.
uint32_t QelStepModelTape::Index(const QelBaseUnknown_var& object) const {
  if (!object) return kNone;
  auto it = objects_.find(object->GetImpl());
  return it == objects_.end() ? kNone : it->second;
}

QelBaseUnknown_var QelStepModelTape::Remember(QelBaseUnknown_var made) {
  // The number is the count of objects before this one, so the numbers run 0, 1, 2… in creation
  // order, as Made's positions do.
  if (made) objects_.emplace(made->GetImpl(), static_cast<uint32_t>(objects_.size()));
  return made;
}

uint32_t QelStepModelTape::MeshIndex(const std::shared_ptr<const QelMeshShape>& shape) {
  if (!shape) return kNone;
  // Keyed by address. A new mesh takes the next number and its record is written at once, so it
  // always precedes any record that names it.
  auto [it, added] = meshes_.emplace(shape.get(), static_cast<uint32_t>(meshes_.size()));
  if (added) {
    keep_.push_back(shape);
    Out out(bytes_);
    out.Op(kMesh);
    out.Array(shape->vertices);
    out.Array(shape->triangles);
  }
  return it->second;
}

// The product's fields after its mesh, which is written first when new.
void QelStepModelTape::PutProduct(const QelModelProductDesc& desc) {
  const uint32_t mesh = MeshIndex(desc.shape);
  Out out(bytes_);
  out.Text(desc.alias);
  out.Text(desc.icon);
  out.Bool(desc.shown);
  out.Bool(desc.lightLoadMode);
  out.Point(desc.placement.GetXAxis());
  out.Point(desc.placement.GetYAxis());
  out.Point(desc.placement.GetZAxis());
  out.Point(desc.placement.GetTranslation());
  out.U32(mesh);
}

QelBaseUnknown_var QelStepModelTape::AddProduct(const QelBaseUnknown_var& parent, const QelModelProductDesc& desc) {
  // When the builder refuses, nothing is written, which keeps writer and reader numbering in step.
  QelBaseUnknown_var made = builder_.AddProduct(parent, desc);
  if (!made) return made;
  // Same reason as in the constructor: the mesh record must come before the product's op byte.
  MeshIndex(desc.shape);
  Out out(bytes_);
  out.Op(kProduct);
  out.U32(Index(parent));
  PutProduct(desc);
  return Remember(std::move(made));
}

QelBaseUnknown_var QelStepModelTape::AddSet(const QelBaseUnknown_var& owner, const QelModelSetDesc& desc) {
  // The tape knows no rep instances: a set is stored in its owner.
  if (desc.rep) return nullptr;
  // For a rep set the builder is not called at all, so nothing is made or recorded.
  QelBaseUnknown_var made = builder_.AddSet(owner, desc);
  if (!made) return made;
  Out out(bytes_);
  out.Op(kSet);
  out.U32(Index(owner));
  out.Text(desc.alias);
  out.Text(desc.icon);
  // The kind goes out as an int32 and the scope as one byte; the kSet case of Rebuild reads an I32
  // and a byte that must not exceed ARM.
  out.Raw(static_cast<int32_t>(desc.kind));
  out.Bool(desc.light);
  out.Raw(static_cast<unsigned char>(desc.rootScope));
  out.Bool(desc.shown);
  return Remember(std::move(made));
}

QelBaseUnknown_var QelStepModelTape::AddAnnotation(const QelBaseUnknown_var& set, const QelModelAnnotationDesc& desc) {
  QelBaseUnknown_var made = builder_.AddAnnotation(set, desc);
  if (!made) return made;
  Out out(bytes_);
  out.Op(kAnnotation);
  out.U32(Index(set));
  out.Text(desc.alias);
  out.Texts(desc.navigationNames);
  out.Text(desc.icon);
  out.Text(desc.typeName);
  out.Text(desc.subTypeName);
  out.Raw(static_cast<int32_t>(desc.typeCode));
  out.Bool(desc.geometry);
  out.Raw(static_cast<unsigned char>(desc.visu));
  out.MaybeDouble(desc.tolerance);
  out.Bool(desc.isDefault);
  out.Bool(desc.shown);
  out.Point(desc.anchor);
  // Segments go out as raw doubles, and this pins their layout to six doubles, the from and to
  // points that GetAnnotation checks after reading.
  static_assert(sizeof(QelModelSegment) == 6 * sizeof(double));
  out.Array(desc.segments);
  out.Bool(desc.leader.has_value());
  if (desc.leader) out.Point(*desc.leader);
  out.Bool(desc.frame.has_value());
  if (desc.frame) {
    out.Double(desc.frame->zone);
    out.Text(desc.frame->zoneShape);
    out.Text(desc.frame->material);
    out.Texts(desc.frame->datums);
  }
  out.Bool(desc.dimension.has_value());
  if (desc.dimension) {
    out.Double(desc.dimension->nominal);
    out.MaybeDouble(desc.dimension->upper);
    out.MaybeDouble(desc.dimension->lower);
    out.Bool(desc.dimension->limits);
  }
  return Remember(std::move(made));
}

QelBaseUnknown_var QelStepModelTape::AddView(const QelBaseUnknown_var& set, const QelModelViewDesc& desc) {
  QelBaseUnknown_var made = builder_.AddView(set, desc);
  if (!made) return made;
  Out out(bytes_);
  out.Op(kView);
  out.U32(Index(set));
  out.Text(desc.alias);
  out.Text(desc.icon);
  out.Bool(desc.plane.has_value());
  if (desc.plane) PutPlane(out, *desc.plane);
  // Each list is written as a count and then object numbers; an object this tape did not make is
  // written as kNone.
  for (const auto* list : {&desc.elements, &desc.referenceViews, &desc.relatedViews}) {
    out.U32(static_cast<uint32_t>(list->size()));
    for (QelBaseUnknown* object : *list) out.U32(Index(QelBaseUnknown_var(object)));
  }
  out.Bool(desc.extraction);
  out.Bool(desc.shown);
  return Remember(std::move(made));
}

QelBaseUnknown_var QelStepModelTape::AddCapture(const QelBaseUnknown_var& set, const QelModelCaptureDesc& desc) {
  QelBaseUnknown_var made = builder_.AddCapture(set, desc);
  if (!made) return made;
  Out out(bytes_);
  out.Op(kCapture);
  out.U32(Index(set));
  out.Text(desc.alias);
  out.Text(desc.icon);
  // A capture without a view writes kNone, which the kCapture case of Rebuild skips.
  out.U32(desc.view ? Index(QelBaseUnknown_var(desc.view)) : kNone);
  out.Bool(desc.camera.has_value());
  if (desc.camera) {
    out.Point(desc.camera->origin);
    out.Point(desc.camera->target);
    out.Point(desc.camera->zenith);
  }
  out.Bool(desc.shown);
  return Remember(std::move(made));
}

bool QelStepModelTape::SetShape(const QelBaseUnknown_var& product, std::shared_ptr<const QelMeshShape> shape) {
  if (!builder_.SetShape(product, shape)) return false;
  // The mesh is indexed only after the builder accepts, and its record, when new, precedes the
  // shape record.
  const uint32_t mesh = MeshIndex(shape);
  Out out(bytes_);
  out.Op(kShape);
  out.U32(Index(product));
  out.U32(mesh);
  return true;
}

void QelStepModelTape::SetSourceName(const std::string& name) {
  builder_.SetSourceName(name);
  Out out(bytes_);
  out.Op(kSource);
  out.Text(name);
}

void QelStepModelTape::SetLengthUnit(const std::string& unit) {
  builder_.SetLengthUnit(unit);
  Out out(bytes_);
  out.Op(kUnit);
  out.Text(unit);
}

// Every entry is written before notRead is moved into the builder, since the move may leave it
// empty. The count goes out as a fixed 64-bit value.
void QelStepModelTape::SetNotRead(std::vector<QelModelNotRead> notRead) {
  Out out(bytes_);
  out.Op(kNotRead);
  out.U32(static_cast<uint32_t>(notRead.size()));
  for (const QelModelNotRead& entry : notRead) {
    out.Text(entry.kind);
    out.Raw(static_cast<uint64_t>(entry.count));
    out.Texts(entry.entities);
  }
  builder_.SetNotRead(std::move(notRead));
}

// Returns a copy with the end op added, so bytes_ stays open and recording can go on.
std::string QelStepModelTape::Bytes() const { return bytes_ + static_cast<char>(kEnd); }

namespace {
// The fields follow the parent number in PutProduct's order. MeshAt sees only the meshes read so
// far, and the writer always puts a mesh first.
QelModelProductDesc GetProduct(In& in, const std::vector<std::shared_ptr<const QelMeshShape>>& meshes) {
  QelModelProductDesc desc;
  desc.alias = in.Text("a product");
  desc.icon = in.Text("a product");
  desc.shown = in.Bool("a product");
  desc.lightLoadMode = in.Bool("a product");
  desc.placement = GetPlacement(in);
  desc.shape = MeshAt(meshes, in.U32("a product"));
  return desc;
}

QelModelAnnotationDesc GetAnnotation(In& in) {
  constexpr const char* what = "an annotation";
  QelModelAnnotationDesc desc;
  desc.alias = in.Text(what);
  desc.navigationNames = in.Texts(what);
  desc.icon = in.Text(what);
  desc.typeName = in.Text(what);
  desc.subTypeName = in.Text(what);
  // The raw code and visu byte are checked against the known values before the casts below.
  const int32_t code = in.I32(what);
  if (!QelTPSIsTypeCode(code)) throw Damaged("an annotation of no known type code");
  desc.typeCode = static_cast<QelTPSTypeCode>(code);
  desc.geometry = in.Bool(what);
  const auto visu = in.Raw<unsigned char>(what);
  if (visu > static_cast<unsigned char>(QelAnnotationVisu::Dimension)) throw Damaged("an annotation of no known kind");
  desc.visu = static_cast<QelAnnotationVisu>(visu);
  desc.tolerance = in.MaybeDouble(what);
  desc.isDefault = in.Bool(what);
  desc.shown = in.Bool(what);
  desc.anchor = in.Point(what);
  desc.segments = in.Array<QelModelSegment>("an annotation's segments");
  for (const QelModelSegment& s : desc.segments)
    for (double c : {s.from.x, s.from.y, s.from.z, s.to.x, s.to.y, s.to.z})
      if (!std::isfinite(c)) throw Damaged("a segment that is not finite");
  if (in.Bool(what)) desc.leader = in.Point(what);
  if (in.Bool(what)) {
    QelModelToleranceFrame frame;
    frame.zone = in.Double(what);
    frame.zoneShape = in.Text(what);
    frame.material = in.Text(what);
    frame.datums = in.Texts(what);
    desc.frame = std::move(frame);
  }
  if (in.Bool(what)) {
    QelModelDimensionValue dimension;
    dimension.nominal = in.Double(what);
    dimension.upper = in.MaybeDouble(what);
    dimension.lower = in.MaybeDouble(what);
    dimension.limits = in.Bool(what);
    desc.dimension = dimension;
  }
  return desc;
}

// The first product record creates the builder, and every other record needs one, through Builder.
// Meshes and Made grow in record order, so a link can point only backwards.
QelBaseUnknown_var Rebuild(In& in) {
  std::vector<std::shared_ptr<const QelMeshShape>> meshes;
  std::unique_ptr<QelModelBuilder> builder;
  Made made;
  auto Builder = [&]() -> QelModelBuilder& {
    if (!builder) throw Damaged("a record before the root product");
    return *builder;
  };
  for (;;) {
    const char op = in.Op();
    switch (op) {
      // The end op must be the last byte, and at least one product must have been read.
      case kEnd:
        if (!builder) throw Damaged("no root product");
        if (!in.AtEnd()) throw Damaged("bytes after its end");
        return builder->Finish();
      case kMesh:
        meshes.push_back(GetMesh(in));
        break;
      case kProduct: {
        const uint32_t parent = in.U32("a product");
        const QelModelProductDesc desc = GetProduct(in, meshes);
        // Only the first product becomes the root; a later product needs a parent that is already
        // made.
        if (!builder) {
          if (parent != kNone) throw Damaged("a root product with a parent");
          builder = std::make_unique<QelModelBuilder>(desc);
          made.Add(builder->Root(), Kind::Product);
        } else {
          made.Add(Builder().AddProduct(made.Get(parent, Kind::Product, "product"), desc), Kind::Product);
        }
        break;
      }
      case kSet: {
        // The owner must be an already-made product.
        const QelBaseUnknown_var& owner = made.Get(in.U32("a set"), Kind::Product, "product");
        QelModelSetDesc desc;
        desc.alias = in.Text("a set");
        desc.icon = in.Text("a set");
        desc.kind = in.I32("a set");
        desc.light = in.Bool("a set");
        const auto scope = in.Raw<unsigned char>("a set");
        if (scope > static_cast<unsigned char>(QelRootSetScope::ARM)) throw Damaged("a set of no known scope");
        desc.rootScope = static_cast<QelRootSetScope>(scope);
        desc.shown = in.Bool("a set");
        made.Add(Builder().AddSet(owner, desc), Kind::Set);
        break;
      }
      case kAnnotation: {
        const uint32_t set = in.U32("an annotation");
        const QelBaseUnknown_var& owner = made.Get(set, Kind::Set, "set");
        // The annotation's set number is kept so that a view or capture naming it can be checked
        // against its own set.
        made.Add(Builder().AddAnnotation(owner, GetAnnotation(in)), Kind::Annotation, set);
        break;
      }
      case kView: {
        const uint32_t set = in.U32("a view");
        const QelBaseUnknown_var& owner = made.Get(set, Kind::Set, "set");
        QelModelViewDesc desc;
        desc.alias = in.Text("a view");
        desc.icon = in.Text("a view");
        desc.plane.reset();
        if (in.Bool("a view")) {
          const QelMathPoint origin = in.Point("a view's plane");
          const QelMathVector normal = in.Point("a view's plane"), first = in.Point("a view's plane"),
                              second = in.Point("a view's plane");
          desc.plane = QelMathPlane(origin, normal, first, second);
        }
        for (auto* list : {&desc.elements, &desc.referenceViews, &desc.relatedViews}) {
          // An element must be an annotation of this view's set; reference and related views need
          // only be views.
          const bool elements = list == &desc.elements;
          const uint32_t count = in.U32("a view");
          // Each entry is a four-byte number, which bounds the reservation by the bytes left.
          in.Need(count, sizeof(uint32_t), "a view");
          list->reserve(count);
          for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = in.U32("a view");
            const QelBaseUnknown_var& object =
                made.Get(index, elements ? Kind::Annotation : Kind::View, elements ? "annotation" : "view");
            if (elements && made.SetOf(index) != set) throw Damaged("a view showing an annotation of another set");
            // The raw pointer refers to an object that Made keeps referenced until Rebuild
            // returns.
            list->push_back(object.get());
          }
        }
        desc.extraction = in.Bool("a view");
        desc.shown = in.Bool("a view");
        made.Add(Builder().AddView(owner, desc), Kind::View, set);
        break;
      }
      case kCapture: {
        const uint32_t set = in.U32("a capture");
        const QelBaseUnknown_var& owner = made.Get(set, Kind::Set, "set");
        QelModelCaptureDesc desc;
        desc.alias = in.Text("a capture");
        desc.icon = in.Text("a capture");
        // A capture's view must be a view of the capture's own set.
        if (const uint32_t view = in.U32("a capture"); view != kNone) {
          desc.view = made.Get(view, Kind::View, "view").get();
          if (made.SetOf(view) != set) throw Damaged("a capture of a view of another set");
        }
        if (in.Bool("a capture")) {
          QelModelCameraDesc camera;
          camera.origin = in.Point("a capture's camera");
          camera.target = in.Point("a capture's camera");
          camera.zenith = in.Point("a capture's camera");
          desc.camera = camera;
        }
        desc.shown = in.Bool("a capture");
        made.Add(Builder().AddCapture(owner, desc), Kind::Capture, set);
        break;
      }
      case kShape: {
        const QelBaseUnknown_var& product = made.Get(in.U32("a shape"), Kind::Product, "product");
        const uint32_t mesh = in.U32("a shape");
        if (mesh == kNone) throw Damaged("a shape of no mesh");
        Builder().SetShape(product, MeshAt(meshes, mesh));
        break;
      }
      case kSource:
        Builder().SetSourceName(in.Text("the source's name"));
        break;
      case kUnit:
        Builder().SetLengthUnit(in.Text("the unit"));
        break;
      case kNotRead: {
        const uint32_t count = in.U32("what was not read");
        // Each entry takes at least 16 bytes: its kind's length, its count and its entity count. A
        // count of 100 therefore needs 1600 bytes left.
        in.Need(count, 2 * sizeof(uint32_t) + sizeof(uint64_t), "what was not read");
        std::vector<QelModelNotRead> notRead(count);
        for (QelModelNotRead& entry : notRead) {
          entry.kind = in.Text("what was not read");
          entry.count = static_cast<size_t>(in.Raw<uint64_t>("what was not read"));
          entry.entities = in.Texts("what was not read");
        }
        Builder().SetNotRead(std::move(notRead));
        break;
      }
      default:
        throw Damaged("a record of no known kind");
    }
  }
}
}  // namespace

// Both outputs are cleared first, so a failure never leaves an old root or message behind.
HRESULT QelStepModelTape::Replay(std::string_view bytes, QelBaseUnknown_var& root, std::string& error) {
  root = nullptr;
  error.clear();
  try {
    // Anything shorter than the magic, or not starting with it, is refused before any record is
    // read.
    if (bytes.size() < sizeof kMagic || bytes.compare(0, sizeof kMagic, std::string_view(kMagic, sizeof kMagic)) != 0) {
      error = "it is not a model";
      return E_FAIL;
    }
    In in(bytes.substr(sizeof kMagic));
    root = Rebuild(in);
    return S_OK;
  } catch (const Damaged& damaged) {
    error = damaged.what();
  } catch (const std::bad_alloc&) {
    error = "not enough memory for the model";
  }
  root = nullptr;
  return E_FAIL;
}
