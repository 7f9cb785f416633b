#include "QelStepPmiReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Line.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <XCAFDimTolObjects_DatumObject.hxx>
#include <XCAFDimTolObjects_DimensionObject.hxx>
#include <XCAFDimTolObjects_GeomToleranceObject.hxx>
#include <XCAFDoc_Datum.hxx>
#include <XCAFDoc_DimTolTool.hxx>
#include <XCAFDoc_Dimension.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFDoc_GeomTolerance.hxx>
#include <XCAFDoc_View.hxx>
#include <XCAFDoc_ViewTool.hxx>
#include <XCAFView_Object.hxx>

#include "QelModelObject.h"
#include "QelStepDocumentLabels.h"
#include "QelTPSTypeCode.h"

namespace {
using Labels = QelStepDocumentLabels;

QelMathPoint Point(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }
QelMathVector Vector(const gp_Dir& d) { return {d.X(), d.Y(), d.Z()}; }

// "linear distance" -> "Linear Distance": the file's own words, as a sub-type name reads.
std::string Capitalised(std::string text) {
  bool start = true;
  for (char& c : text) {
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ' || c == '_';
    if (c == '_') c = ' ';
  }
  return text;
}

const char* ToleranceName(XCAFDimTolObjects_GeomToleranceType type) {
  switch (type) {
    case XCAFDimTolObjects_GeomToleranceType_Angularity: return "Angularity";
    case XCAFDimTolObjects_GeomToleranceType_CircularRunout: return "Circular Runout";
    case XCAFDimTolObjects_GeomToleranceType_CircularityOrRoundness: return "Circularity";
    case XCAFDimTolObjects_GeomToleranceType_Coaxiality: return "Coaxiality";
    case XCAFDimTolObjects_GeomToleranceType_Concentricity: return "Concentricity";
    case XCAFDimTolObjects_GeomToleranceType_Cylindricity: return "Cylindricity";
    case XCAFDimTolObjects_GeomToleranceType_Flatness: return "Flatness";
    case XCAFDimTolObjects_GeomToleranceType_Parallelism: return "Parallelism";
    case XCAFDimTolObjects_GeomToleranceType_Perpendicularity: return "Perpendicularity";
    case XCAFDimTolObjects_GeomToleranceType_Position: return "Position";
    case XCAFDimTolObjects_GeomToleranceType_ProfileOfLine: return "Profile of a Line";
    case XCAFDimTolObjects_GeomToleranceType_ProfileOfSurface: return "Profile of a Surface";
    case XCAFDimTolObjects_GeomToleranceType_Straightness: return "Straightness";
    case XCAFDimTolObjects_GeomToleranceType_Symmetry: return "Symmetry";
    case XCAFDimTolObjects_GeomToleranceType_TotalRunout: return "Total Runout";
    default: return "Geometrical Tolerance";
  }
}

// Empty for a type the file did not state: the caller falls back to the file's name for it.
std::string DimensionName(XCAFDimTolObjects_DimensionType type) {
  switch (type) {
    case XCAFDimTolObjects_DimensionType_Location_CurvedDistance: return "Curved Distance";
    case XCAFDimTolObjects_DimensionType_Location_LinearDistance:
    case XCAFDimTolObjects_DimensionType_Location_LinearDistance_FromCenterToOuter:
    case XCAFDimTolObjects_DimensionType_Location_LinearDistance_FromCenterToInner:
    case XCAFDimTolObjects_DimensionType_Location_LinearDistance_FromOuterToCenter:
    case XCAFDimTolObjects_DimensionType_Location_LinearDistance_FromOuterToOuter:
    case XCAFDimTolObjects_DimensionType_Location_LinearDistance_FromOuterToInner:
    case XCAFDimTolObjects_DimensionType_Location_LinearDistance_FromInnerToCenter:
    case XCAFDimTolObjects_DimensionType_Location_LinearDistance_FromInnerToOuter:
    case XCAFDimTolObjects_DimensionType_Location_LinearDistance_FromInnerToInner: return "Linear Distance";
    case XCAFDimTolObjects_DimensionType_Location_Angular:
    case XCAFDimTolObjects_DimensionType_Size_Angular: return "Angle";
    case XCAFDimTolObjects_DimensionType_Location_Oriented: return "Oriented Distance";
    case XCAFDimTolObjects_DimensionType_Location_WithPath:
    case XCAFDimTolObjects_DimensionType_Size_WithPath: return "Distance Along a Path";
    case XCAFDimTolObjects_DimensionType_Size_CurveLength: return "Curve Length";
    case XCAFDimTolObjects_DimensionType_Size_Diameter: return "Diameter";
    case XCAFDimTolObjects_DimensionType_Size_SphericalDiameter: return "Spherical Diameter";
    case XCAFDimTolObjects_DimensionType_Size_Radius: return "Radius";
    case XCAFDimTolObjects_DimensionType_Size_SphericalRadius: return "Spherical Radius";
    case XCAFDimTolObjects_DimensionType_Size_ToroidalMinorDiameter:
    case XCAFDimTolObjects_DimensionType_Size_ToroidalMajorDiameter:
    case XCAFDimTolObjects_DimensionType_Size_ToroidalHighMajorDiameter:
    case XCAFDimTolObjects_DimensionType_Size_ToroidalLowMajorDiameter: return "Toroidal Diameter";
    case XCAFDimTolObjects_DimensionType_Size_ToroidalMinorRadius:
    case XCAFDimTolObjects_DimensionType_Size_ToroidalMajorRadius:
    case XCAFDimTolObjects_DimensionType_Size_ToroidalHighMajorRadius:
    case XCAFDimTolObjects_DimensionType_Size_ToroidalLowMajorRadius: return "Toroidal Radius";
    case XCAFDimTolObjects_DimensionType_Size_Thickness: return "Thickness";
    default: return {};
  }
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The lines of an annotation's graphic presentation (its frame, leaders and text strokes)
// as segments: a straight edge as one, a curved one as kCurvePieces. A presentation of
// more than kMaxSegments is cut there, so one odd annotation cannot swamp a picture.
constexpr int kCurvePieces = 12;
constexpr size_t kMaxSegments = 4000;

std::vector<QelModelSegment> Segments(const TopoDS_Shape& presentation) {
  std::vector<QelModelSegment> out;
  if (presentation.IsNull()) return out;
  for (TopExp_Explorer edges(presentation, TopAbs_EDGE); edges.More() && out.size() < kMaxSegments; edges.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
    TopLoc_Location location;
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
    if (curve.IsNull() || !std::isfinite(first) || !std::isfinite(last)) continue;
    const gp_Trsf& place = location.Transformation();
    const int pieces = curve->IsKind(STANDARD_TYPE(Geom_Line)) ? 1 : kCurvePieces;
    gp_Pnt from = curve->Value(first).Transformed(place);
    for (int i = 1; i <= pieces && out.size() < kMaxSegments; ++i) {
      const gp_Pnt to = curve->Value(first + (last - first) * i / pieces).Transformed(place);
      out.push_back({{from.X(), from.Y(), from.Z()}, {to.X(), to.Y(), to.Z()}});
      from = to;
    }
  }
  return out;
}

// Where an annotation's label stands: where the file puts its text, else amid its drawing,
// else at the geometry it annotates; an annotation plane's origin only when nothing else
// is known, since files put many annotations' planes through one point.
template <class Object>
QelMathPoint Anchor(const Object& object, bool hasText, const gp_Pnt& text, const std::vector<QelModelSegment>& drawing,
                    const std::optional<QelMathPoint>& geometry) {
  if (hasText) return Point(text);
  if (!drawing.empty()) {
    QelMathPoint low = drawing.front().from, high = low;
    for (const QelModelSegment& s : drawing)
      for (const QelMathPoint& p : {s.from, s.to}) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      }
    return (low + high) * 0.5;
  }
  if (geometry) return *geometry;
  if (object->HasPlane()) return Point(object->GetPlane().Location());
  if (object->HasPoint()) return Point(object->GetPoint());
  return {};
}

// The datum letters of a tolerance's frame in order of precedence; the datums of one
// compartment (a common datum) joined as "A-B".
std::vector<std::string> DatumReferences(const Handle(XCAFDoc_DimTolTool)& tool, const TDF_Label& tolerance) {
  TDF_LabelSequence datums;
  tool->GetDatumWithObjectOfTolerLabels(tolerance, datums);
  std::map<int, std::string> byPosition;
  int unplaced = 1000;
  Labels::ForEachObject<XCAFDoc_Datum>(datums, [&](const TDF_Label&, const auto& object) {
    const std::string letter = Labels::Text(object->GetName());
    if (letter.empty()) return;
    const int position = object->GetPosition() > 0 ? object->GetPosition() : unplaced++;
    std::string& compartment = byPosition[position];
    if (compartment.find(letter) == std::string::npos) compartment += (compartment.empty() ? "" : "-") + letter;
  });
  std::vector<std::string> out;
  for (auto& [position, letters] : byPosition) out.push_back(std::move(letters));
  return out;
}

// The leader runs from the label to the annotated geometry, when both are known and apart.
std::optional<QelMathPoint> Leader(const QelMathPoint& anchor, const std::optional<QelMathPoint>& geometry) {
  if (!geometry || (*geometry - anchor).Norm() < 1e-6) return std::nullopt;
  return geometry;
}

// The value given most often, the first in order among equals; `none` when none is given.
std::string MostFrequent(const std::vector<std::string>& values, const std::string& none) {
  std::map<std::string, size_t> counts;
  for (const std::string& value : values) ++counts[value];
  const std::string* most = &none;
  size_t highest = 0;
  for (const auto& [value, count] : counts)
    if (count > highest) {
      most = &value;
      highest = count;
    }
  return *most;
}
}  // namespace

struct QelStepPmiReader::Pending {
  TDF_Label label;
  QelModelAnnotationDesc desc;
  std::string owner;     // entry of the owning prototype, "" when none is known
  std::string datumKey;  // datums repeat once per tolerance that cites them: one per letter
  std::string fileKey;   // how the file's own presentation names it (QelStepDraughting)
};

struct QelStepPmiReader::Made {
  QelBaseUnknown_var annotation;
  std::string owner;
};

struct QelStepPmiReader::MadeIndex {
  // The file names a callout's annotation by a key two annotations may share (the rows of
  // a composite frame carry one name): a view showing the key shows both.
  std::unordered_map<std::string, std::vector<Made>> byKey;
  std::unordered_map<std::string, Made> byLabel;

  void AddShownBy(const QelStepDraughting::Camera& camera, std::vector<const Made*>& shown) const {
    for (const std::string& key : camera.shows)
      if (auto it = byKey.find(key); it != byKey.end())
        for (const Made& made : it->second) shown.push_back(&made);
  }
};

struct QelStepPmiReader::Saved {
  std::string name;
  QelMathPoint eye;
  QelMathVector sight, up;
  bool parallel, front, back;
  double frontAt, backAt;
  std::vector<const Made*> shown;

  // A saved view clips only where the file asks for a front or back clipping plane: the
  // front plane faces the camera and cuts what lies before it, the back one what lies
  // beyond. With both, the front one is kept: a view clips along one plane here.
  std::optional<QelMathPlane> ClipPlane() const {
    QelMathVector right = sight.Cross(up);
    const double rightLength = right.Norm();
    if (rightLength > 0.0) right = right * (1.0 / rightLength);
    if (front) return QelMathPlane(eye + sight * frontAt, -sight, right, up);
    if (back) return QelMathPlane(eye + sight * backAt, sight, -right, up);
    return std::nullopt;
  }

  // A parallel projection keeps its picture wherever the eye stands along the line of
  // sight, and the translator does not give where the view's window lies in its plane:
  // such a camera looks at the scene's centre from twice the scene's size, so that a
  // perspective viewer (30-degree field) sees the whole part in the middle.
  QelModelCameraDesc CaptureCamera(const QelMathPoint& sceneCentre, double sceneSize) const {
    const double reach = sceneSize > 0.0 ? 2.0 * sceneSize : 1.0;
    if (parallel) return {sceneCentre - sight * reach, sceneCentre, up};
    return {eye, eye + sight * std::max((sceneCentre - eye).Dot(sight), reach), up};
  }
};

QelStepPmiReader::QelStepPmiReader(const Handle(TDocStd_Document)& document, QelStepModelTape& builder,
                                   const std::unordered_map<std::string, QelBaseUnknown_var>& productOf,
                                   std::string_view fileText)
    : document_(document), builder_(builder), productOf_(productOf), fileText_(fileText) {}

const QelStepStatementIndex& QelStepPmiReader::Statements() {
  if (!statements_) statements_.emplace(fileText_);
  return *statements_;
}

const QelStepToleranceValues& QelStepPmiReader::ToleranceValues() {
  if (!toleranceValues_) toleranceValues_ = QelStepToleranceValues::Scan(Statements());
  return *toleranceValues_;
}

TDF_LabelSequence QelStepPmiReader::RefShapes(const TDF_Label& label) const {
  TDF_LabelSequence first, second;
  XCAFDoc_DocumentTool::DimTolTool(document_->Main())->GetRefShapeLabel(label, first, second);
  first.Append(second);
  return first;
}

std::optional<QelMathPoint> QelStepPmiReader::GeometryCentre(const TDF_Label& label) const {
  Bnd_Box box;
  for (const TDF_Label& ref : RefShapes(label)) {
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(ref);
    if (!shape.IsNull()) BRepBndLib::Add(shape, box, false);
  }
  if (box.IsVoid()) return std::nullopt;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return QelMathPoint{(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2};
}

// The prototype (part or assembly) whose shapes a GD&T label refers to: sub-shape labels
// sit below their prototype, which sits directly below the shapes label.
std::string QelStepPmiReader::OwnerOf(const TDF_Label& label) const {
  const TDF_Label shapes = XCAFDoc_DocumentTool::ShapesLabel(document_->Main());
  for (const TDF_Label& ref : RefShapes(label)) {
    TDF_Label at = ref;
    while (!at.IsNull() && !at.IsRoot() && at.Father() != shapes) at = at.Father();
    if (at.IsNull() || at.IsRoot()) continue;
    const std::string entry = Labels::Entry(at);
    auto it = productOf_.find(entry);
    if (it == productOf_.end()) continue;
    // Several labels may show one product (the pieces of its shape): one owner for them all,
    // and "" for the root, as for annotations that name no shape.
    if (it->second->IsEqual(builder_.Root().get())) return {};
    return ownerKey_.emplace(it->second->GetImpl(), entry).first->second;
  }
  return {};
}

QelBaseUnknown_var QelStepPmiReader::SetFor(const std::string& owner) {
  if (auto it = sets_.find(owner); it != sets_.end()) return it->second;
  QelBaseUnknown_var product = owner.empty() ? builder_.Root() : productOf_.at(owner);
  const bool isRoot = product->IsEqual(builder_.Root().get());
  std::string alias;
  if (auto* named = QelModelObject::From(product.get())) alias = named->Alias();
  // What a file gives is already the lightweight review form (tessellated shapes, drawn
  // annotations), so sets are light and the views browser shows their captures; the root
  // presents the sets of the parts below it as its own, as an assembly does.
  QelBaseUnknown_var set = builder_.AddSet(
      product, {.alias = alias + " Annotations",
                .light = true,
                .rootScope = isRoot ? QelRootSetScope::Direct : QelRootSetScope::ARM});
  sets_.emplace(owner, set);
  return set;
}

void QelStepPmiReader::Read(const QelMathPoint& sceneCentre, double sceneSize, std::vector<std::string>& notes) {
  const QelStepDraughting draughting = QelStepDraughting::Scan(Statements());
  std::vector<Pending> pending;
  ReadDatums(draughting, pending);
  ReadTolerances(draughting, pending);
  ReadDimensions(draughting, pending);

  // Annotations that name no shape of a known product go with the product that owns most
  // of the others, so that a view's annotations stay in one set.
  std::vector<std::string> owners;
  for (const Pending& p : pending)
    if (!p.owner.empty()) owners.push_back(p.owner);
  const std::string mainOwner = MostFrequent(owners, {});

  NumberRepeatedNames(pending);
  const MadeIndex made = AddAnnotations(pending, mainOwner);
  for (const Saved& view : ReadViews(draughting, made)) AddView(view, mainOwner, sceneCentre, sceneSize, notes);
}

template <class Object>
void QelStepPmiReader::Place(Pending& p, const Object& object, bool hasText,
                             const QelStepDraughting& draughting) const {
  std::vector<QelModelSegment> drawn = Segments(object->GetPresentation());
  if (drawn.empty() && !p.fileKey.empty()) drawn = draughting.Drawing(p.fileKey);
  const std::optional<QelMathPoint> geometry = GeometryCentre(p.label);
  p.desc.anchor = Anchor(object, hasText, object->GetPointTextAttach(), drawn, geometry);
  p.desc.leader = Leader(p.desc.anchor, geometry);
  p.desc.segments = std::move(drawn);
}

void QelStepPmiReader::ReadDatums(const QelStepDraughting& draughting, std::vector<Pending>& pending) {
  TDF_LabelSequence labels;
  XCAFDoc_DocumentTool::DimTolTool(document_->Main())->GetDatumLabels(labels);
  Labels::ForEachObject<XCAFDoc_Datum>(labels, [&](const TDF_Label& label, const auto& object) {
    const std::string letter = Labels::Text(object->GetName());
    Pending p{label, {}, OwnerOf(label), letter.empty() ? Labels::Entry(label) : letter, "A:" + letter};
    p.desc.alias = "Datum " + letter;
    p.desc.navigationNames = {letter};
    p.desc.typeName = "Datum";
    p.desc.subTypeName = "Datum " + letter;
    p.desc.typeCode = QelTPSTypeCode::Datum;
    Place(p, object, object->HasPointText(), draughting);
    pending.push_back(std::move(p));
  });
}

void QelStepPmiReader::ReadTolerances(const QelStepDraughting& draughting, std::vector<Pending>& pending) {
  Handle(XCAFDoc_DimTolTool) tool = XCAFDoc_DocumentTool::DimTolTool(document_->Main());
  TDF_LabelSequence labels;
  tool->GetGeomToleranceLabels(labels);
  Labels::ForEachObject<XCAFDoc_GeomTolerance>(labels, [&](const TDF_Label& label, const auto& object) {
    const std::string name = Labels::Text(object->GetSemanticName());
    Pending p{label, {}, OwnerOf(label), {}, "T:" + name};
    double value = object->GetValue();
    if (value == 0.0 && !name.empty()) ToleranceValues().Find(name, value);
    p.desc.typeName = "Geometrical Tolerance";
    p.desc.subTypeName = ToleranceName(object->GetType());
    p.desc.alias = name.empty() ? p.desc.subTypeName + " " + Number(value) : name;
    p.desc.navigationNames = {p.desc.alias};
    p.desc.typeCode = QelTPSTypeCode::GeometricalTolerance;
    p.desc.tolerance = value;
    QelModelToleranceFrame frame{.zone = value};
    if (object->GetTypeOfValue() == XCAFDimTolObjects_GeomToleranceTypeValue_Diameter) frame.zoneShape = "diameter";
    if (object->GetTypeOfValue() == XCAFDimTolObjects_GeomToleranceTypeValue_SphericalDiameter)
      frame.zoneShape = "spherical diameter";
    if (object->GetMaterialRequirementModifier() == XCAFDimTolObjects_GeomToleranceMatReqModif_M) frame.material = "M";
    if (object->GetMaterialRequirementModifier() == XCAFDimTolObjects_GeomToleranceMatReqModif_L) frame.material = "L";
    frame.datums = DatumReferences(tool, label);
    p.desc.frame = std::move(frame);
    Place(p, object, object->HasPointText(), draughting);
    pending.push_back(std::move(p));
  });
}

void QelStepPmiReader::ReadDimensions(const QelStepDraughting& draughting, std::vector<Pending>& pending) {
  TDF_LabelSequence labels;
  XCAFDoc_DocumentTool::DimTolTool(document_->Main())->GetDimensionLabels(labels);
  std::map<std::string, size_t> seen;  // by name
  std::set<size_t> taken;               // the file's dimensions matched already
  Labels::ForEachObject<XCAFDoc_Dimension>(labels, [&](const TDF_Label& label, const auto& object) {
    const std::string name = Labels::Text(object->GetSemanticName());
    const std::optional<size_t> match = draughting.MatchDimension(name, object->GetValue(), seen[name]++, taken);
    std::string key;
    // The translator gives nominal values and limits in the file's unit, deviations and
    // shapes in millimetres: the model's unit.
    double scale = 1.0;
    if (match) {
      taken.insert(*match);
      key = "D:" + std::to_string(*match);
      scale = draughting.DimensionScale(*match);
    }
    Pending p{label, {}, OwnerOf(label), {}, key};
    const XCAFDimTolObjects_DimensionType type = object->GetType();
    if (type == XCAFDimTolObjects_DimensionType_CommonLabel ||
        type == XCAFDimTolObjects_DimensionType_DimensionPresentation) {
      // Text without semantics: a label, or a presentation the file gives no meaning to.
      p.desc.typeName = "Note";
      p.desc.subTypeName = type == XCAFDimTolObjects_DimensionType_CommonLabel ? "Label" : "Presentation";
      p.desc.typeCode = QelTPSTypeCode::Note;
      p.desc.alias = name.empty() ? Labels::Text(object->GetPresentationName()) : name;
      if (p.desc.alias.empty()) p.desc.alias = p.desc.subTypeName;
    } else {
      std::string sub = DimensionName(type);
      if (sub.empty()) sub = name.empty() ? "Dimension" : Capitalised(name);
      p.desc.typeName = "Dimension";
      p.desc.subTypeName = sub;
      p.desc.typeCode = QelTPSTypeCode::Dimension;
      const double value = object->GetValue() * scale;
      p.desc.alias = (name.empty() ? sub : name) + (value != 0.0 ? " " + Number(value) : std::string());
      QelModelDimensionValue said{.nominal = value};
      // The translator gives the lower deviation as its size below the nominal value.
      if (object->IsDimWithPlusMinusTolerance()) {
        p.desc.tolerance = object->GetUpperTolValue() + object->GetLowerTolValue();
        said.upper = object->GetUpperTolValue();
        said.lower = -object->GetLowerTolValue();
      } else if (object->IsDimWithRange()) {
        p.desc.tolerance = (object->GetUpperBound() - object->GetLowerBound()) * scale;
        said.upper = object->GetUpperBound() * scale;
        said.lower = object->GetLowerBound() * scale;
        said.limits = true;
      }
      // A dimension the file gives no value (the translator's 0) says no number.
      if (value != 0.0 || said.upper || said.lower) p.desc.dimension = said;
    }
    p.desc.navigationNames = {p.desc.alias};
    Place(p, object, object->HasTextPoint(), draughting);
    pending.push_back(std::move(p));
  });
}

void QelStepPmiReader::NumberRepeatedNames(std::vector<Pending>& pending) {
  std::map<std::string, int> named;
  for (Pending& p : pending) {
    if (!p.datumKey.empty()) continue;
    if (const int n = ++named[p.desc.alias]; n > 1) {
      p.desc.alias += " (" + std::to_string(n) + ")";
      p.desc.navigationNames = {p.desc.alias};
    }
  }
}

QelStepPmiReader::MadeIndex QelStepPmiReader::AddAnnotations(const std::vector<Pending>& pending,
                                                             const std::string& mainOwner) {
  MadeIndex index;
  std::map<std::pair<std::string, std::string>, QelBaseUnknown_var> datums;  // (owner, letter)
  for (const Pending& p : pending) {
    const std::string owner = p.owner.empty() ? mainOwner : p.owner;
    QelBaseUnknown_var made;
    if (!p.datumKey.empty()) {
      auto it = datums.find({owner, p.datumKey});
      if (it != datums.end()) made = it->second;
    }
    if (!made) {
      made = builder_.AddAnnotation(SetFor(owner), p.desc);
      ++annotationCount_;
      if (!p.datumKey.empty()) datums.emplace(std::make_pair(owner, p.datumKey), made);
    }
    index.byLabel.emplace(Labels::Entry(p.label), Made{made, owner});
    if (!p.fileKey.empty()) {
      std::vector<Made>& same = index.byKey[p.fileKey];
      if (std::none_of(same.begin(), same.end(), [&](const Made& m) { return m.annotation->IsEqual(made.get()); }))
        same.push_back(Made{made, owner});
    }
  }
  return index;
}

// The saved views as the translator gives them, corrected by the file's cameras; the
// file's own when the translator gives none.
std::vector<QelStepPmiReader::Saved> QelStepPmiReader::ReadViews(const QelStepDraughting& draughting,
                                                                 const MadeIndex& made) const {
  std::vector<Saved> saved;
  Handle(XCAFDoc_ViewTool) views = XCAFDoc_DocumentTool::ViewTool(document_->Main());
  TDF_LabelSequence labels;
  views->GetViewLabels(labels);
  Labels::ForEachObject<XCAFDoc_View>(labels, [&](const TDF_Label& label, const auto& object) {
    const std::string name = Labels::Text(object->Name());
    const QelStepDraughting::Camera* camera = draughting.FindCamera(name);
    // The translator gives the projection point as the file does, in the camera's own
    // placement; the file's camera says where that is in the model.
    Saved v{name,
            camera ? camera->eye : Point(object->ProjectionPoint()),
            Vector(object->ViewDirection()),
            Vector(object->UpDirection()),
            object->Type() == XCAFView_ProjectionType_Parallel,
            camera ? camera->frontClipping : static_cast<bool>(object->HasFrontPlaneClipping()),
            camera ? camera->backClipping : static_cast<bool>(object->HasBackPlaneClipping()),
            camera ? camera->frontDistance : object->FrontPlaneDistance(),
            camera ? camera->backDistance : object->BackPlaneDistance(),
            {}};
    TDF_LabelSequence refs;
    views->GetRefGDTLabel(label, refs);
    for (const TDF_Label& ref : refs)
      if (auto it = made.byLabel.find(Labels::Entry(ref)); it != made.byLabel.end()) v.shown.push_back(&it->second);
    // The translator leaves some views empty: what the file's view lists stands instead.
    if (v.shown.empty() && camera) made.AddShownBy(*camera, v.shown);
    saved.push_back(std::move(v));
  });
  if (!saved.empty()) return saved;
  for (const std::string& name : draughting.ViewNames()) {
    const QelStepDraughting::Camera* camera = draughting.FindCamera(name);
    Saved v{name,           camera->eye,           camera->axis,          camera->up, camera->parallel,
            camera->frontClipping, camera->backClipping, camera->frontDistance, camera->backDistance, {}};
    made.AddShownBy(*camera, v.shown);
    saved.push_back(std::move(v));
  }
  return saved;
}

void QelStepPmiReader::AddView(const Saved& view, const std::string& mainOwner, const QelMathPoint& sceneCentre,
                               double sceneSize, std::vector<std::string>& notes) {
  // The view joins the set holding most of its annotations; the others cannot be its elements.
  std::vector<std::string> owners;
  for (const Made* made : view.shown) owners.push_back(made->owner);
  const std::string owner = MostFrequent(owners, mainOwner);
  std::vector<QelBaseUnknown*> elements;
  size_t elsewhere = 0;
  for (const Made* made : view.shown) {
    if (made->owner != owner) {
      ++elsewhere;
      continue;
    }
    QelBaseUnknown* element = made->annotation.get();
    if (std::find(elements.begin(), elements.end(), element) == elements.end()) elements.push_back(element);
  }
  const std::string name = view.name.empty() ? "View." + std::to_string(viewCount_ + 1) : view.name;
  if (elsewhere > 0) {
    notes.push_back("view '" + name + "': " + std::to_string(elsewhere) +
                    " annotations of other products are not among its elements");
  }
  QelBaseUnknown_var set = SetFor(owner);
  QelBaseUnknown_var made = builder_.AddView(set, {.alias = name, .plane = view.ClipPlane(), .elements = elements});
  // Named apart from its view, so that a person can tell the two in the panel and files.
  builder_.AddCapture(
      set, {.alias = name + " Capture", .view = made.get(), .camera = view.CaptureCamera(sceneCentre, sceneSize)});
  ++viewCount_;
  viewNames_.insert(view.name);
}
