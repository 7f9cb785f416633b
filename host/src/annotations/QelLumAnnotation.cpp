/*
 * Builds one annotation from the builder's description and serves it through the interfaces its
 * kind allows, the accessors the viewer and filters call, and a readable label made from its
 * tolerance frame, dimension or datum name. Drawing data that most annotations lack sits in a
 * separate block that Drawn reads, with an empty block standing in when there is none.
 */
#include "QelLumAnnotation.h"

#include <cmath>
#include <cstdio>

#include "QelLumAnnotationSet.h"
#include "QelMetaObject.h"
#include "QelRovFacetFilterData.h"
#include "QelTPSTypeClassifier.h"

const QelMetaObject& QelLumAnnotation::MetaObject() {
  static const QelMetaObject& meta = QelMetaObject::Declare("QelLumAnnotation", QelMetaKind::Implementation,
                                                            &QelModelObject::MetaObject(), "QelAnnotationLayer");
  return meta;
}
const QelMetaObject* QelLumAnnotation::GetMetaObject() const { return &MetaObject(); }

QelLumAnnotation::QelLumAnnotation(QelLumAnnotationSet* set, const QelModelAnnotationDesc& desc)
    : QelModelObject(desc.alias, desc.icon, desc.shown),
      set_(set ? set->GetImpl() : nullptr),
      typeName_(desc.typeName),
      subTypeName_(desc.subTypeName),
      navigationNames_(desc.navigationNames),
      tolerance_(desc.tolerance),
      typeCode_(desc.typeCode),
      geometry_(desc.geometry),
      isDefault_(desc.isDefault),
      visu_(desc.visu),
      anchor_(desc.anchor) {
  // The block is made only when the description carries segments, a leader, a frame or a
  // dimension; otherwise drawing_ stays null and no memory is spent on it.
  if (!desc.segments.empty() || desc.leader || desc.frame || desc.dimension) {
    drawing_ = std::make_unique<const Drawing>(Drawing{desc.segments, desc.leader, desc.frame, desc.dimension});
  }
}
QelLumAnnotation::~QelLumAnnotation() = default;

const QelLumAnnotation::Drawing& QelLumAnnotation::Drawn() const {
  // Built once and shared, so a missing block reads as no segments and unset optionals.
  static const Drawing none;
  return drawing_ ? *drawing_ : none;
}

void* QelLumAnnotation::QueryDirect(const QelIID& iid) {
  if (iid == ClassIID) return this;
  // Which kind of annotation this is decides the interfaces it answers.
  if (iid == QelITPS::IID) return geometry_ ? nullptr : static_cast<QelITPS*>(this);
  // Exactly one of QelITPS and QelILumGeometry is answered, chosen by the geometry flag; the two
  // visualisation interfaces likewise depend on visu_ being Text or Dimension.
  if (iid == QelILumGeometry::IID) return geometry_ ? static_cast<QelILumGeometry*>(this) : nullptr;
  if (iid == QelITPSTextVisu::IID) return visu_ == QelAnnotationVisu::Text ? static_cast<QelITPSTextVisu*>(this) : nullptr;
  if (iid == QelITPSDimVisu::IID) {
    return visu_ == QelAnnotationVisu::Dimension ? static_cast<QelITPSDimVisu*>(this) : nullptr;
  }
  if (void* mine = QelQueryDirect<QelINavigateObject, QelISetMember>(this, iid)) return mine;
  return QelModelObject::QueryDirect(iid);
}

QelLumAnnotationSet* QelLumAnnotation::Set() const { return QelLumAnnotationSet::From(set_.GetRaw()); }

HRESULT QelLumAnnotation::GetSet(QelBaseUnknown_var& set) {
  set = set_.Get();
  return set ? S_OK : E_FAIL;
}

HRESULT QelLumAnnotation::GetOwner(QelBaseUnknown_var& set) { return GetSet(set); }

HRESULT QelLumAnnotation::GetToleranceValue(double& value) {
  // S_FALSE, with value left untouched, marks an annotation without a tolerance rather than a
  // failure.
  if (!tolerance_) return S_FALSE;
  value = *tolerance_;
  return S_OK;
}

HRESULT QelLumAnnotation::GetTypeServices(QelBaseUnknown_var& classifierOwner) {
  classifierOwner = QelBaseUnknown_var::Adopt(new QelTPSTypeClassifier());
  return S_OK;
}

HRESULT QelLumAnnotation::IsDefaultAnnotation(bool& isDefault) {
  isDefault = isDefault_;
  return S_OK;
}

HRESULT QelLumAnnotation::GetAnchor(QelMathPoint& anchor) {
  anchor = anchor_;
  return S_OK;
}

HRESULT QelLumAnnotation::GetSegmentCount(int& count) {
  count = static_cast<int>(Drawn().segments.size());
  return S_OK;
}

HRESULT QelLumAnnotation::GetSegment(int index, QelMathPoint& from, QelMathPoint& to) {
  const std::vector<QelModelSegment>& segments = Drawn().segments;
  // Out-of-range indexes fail without touching from and to. Without a drawing block, every index
  // is out of range.
  if (index < 0 || index >= static_cast<int>(segments.size())) return E_FAIL;
  from = segments[index].from;
  to = segments[index].to;
  return S_OK;
}

HRESULT QelLumAnnotation::GetColor(float& red, float& green, float& blue) {
  // Default annotations are drawn darker so a reviewer tells them apart.
  red = isDefault_ ? 0.0f : 0.1f;
  green = isDefault_ ? 0.4f : 0.6f;
  blue = isDefault_ ? 0.6f : 0.9f;
  return S_OK;
}

QelListValQelUnicodeString* QelLumAnnotation::GetIdentificators() {
  auto* names = new QelListValQelUnicodeString();
  for (const auto& name : navigationNames_) names->Append(QelUnicodeString(name));
  return names;
}

bool QelLumAnnotation::PassesFilter(const QelRovFacetFilterData& filter) const {
  // The default filter passes only default annotations; the tolerance filter needs a tolerance
  // inside the filter's range; both can apply at once.
  if (filter.DefaultAnnot && !isDefault_) return false;
  if (filter.TolAnnot && (!tolerance_ || !filter.IsInToleranceRange(*tolerance_))) return false;
  return true;
}

namespace {
std::string Number(double value) {
  char text[32];
  // Values within 1e-12 of zero print as 0, so a residue such as -1e-15 shows neither as -1e-15
  // nor as -0.
  std::snprintf(text, sizeof text, "%g", std::abs(value) < 1e-12 ? 0.0 : value);
  return text;
}

// The sign is always written: 0.05 gives +0.05, -0.02 gives -0.02, and 0 gives +0.
std::string Signed(double value) { return (value < 0.0 ? "-" : "+") + Number(std::abs(value)); }

// The characteristic symbol of a tolerance, by the sub-type names the importer and model
// files use; empty for one without a symbol of its own.
std::string Symbol(const std::string& subType) {
  static const std::pair<const char*, const char*> kSymbols[] = {
      {"Position", "\u2316"},          {"Flatness", "\u23E5"},          {"Straightness", "\u23E4"},
      {"Circularity", "\u25CB"},       {"Cylindricity", "\u232D"},      {"Profile of a Line", "\u2312"},
      {"Profile of a Surface", "\u2313"}, {"Angularity", "\u2220"},     {"Perpendicularity", "\u27C2"},
      {"Parallelism", "\u2225"},       {"Concentricity", "\u25CE"},     {"Coaxiality", "\u25CE"},
      {"Symmetry", "\u232F"},          {"Circular Runout", "\u2197"},   {"Total Runout", "\u2330"}};
  // Linear search over fifteen names; an unknown sub-type gives an empty string, and Compartments
  // then shows the sub-type name itself.
  for (const auto& [name, symbol] : kSymbols)
    if (subType == name) return symbol;
  return {};
}

std::string SizePrefix(const std::string& subType) {
  if (subType == "Diameter") return "\u2300";
  if (subType == "Spherical Diameter") return "S\u2300";
  if (subType == "Radius") return "R";
  if (subType == "Spherical Radius") return "SR";
  return {};
}
}  // namespace

std::vector<std::string> QelLumAnnotation::Compartments() const {
  const std::optional<QelModelToleranceFrame>& frame = Frame();
  const std::optional<QelModelDimensionValue>& dimension = Dimension();
  // A frame wins over a dimension: the symbol or sub-type name, then the zone with its shape
  // prefix and material modifier, then one compartment per datum.
  if (frame) {
    std::vector<std::string> out;
    const std::string symbol = Symbol(subTypeName_);
    out.push_back(symbol.empty() ? subTypeName_ : symbol);
    std::string zone = frame->zoneShape == "diameter"            ? "\u2300"
                       : frame->zoneShape == "spherical diameter" ? "S\u2300"
                                                                   : "";
    zone += Number(frame->zone);
    if (frame->material == "M") zone += " \u24C2";
    if (frame->material == "L") zone += " \u24C1";
    out.push_back(zone);
    for (const std::string& datum : frame->datums) out.push_back(datum);
    return out;
  }
  if (dimension) {
    const bool angle = subTypeName_ == "Angle";
    const std::string unit = angle ? "\u00B0" : "";
    std::string text = SizePrefix(subTypeName_);
    const auto& d = *dimension;
    // The limits form needs both bounds: upper 10.02 and lower 9.98 give 10.02 / 9.98. With a
    // bound missing, the nominal form is used.
    if (d.limits && d.upper && d.lower) {
      text += Number(*d.upper) + unit + " / " + Number(*d.lower) + unit;
    } else {
      text += Number(d.nominal) + unit;
      // Equal and opposite bounds with a positive upper collapse to one symmetric tolerance, as
      // for nominal 5 with bounds 0.1 and -0.1. Otherwise a missing bound counts as 0, so upper
      // 0.2 alone gives 5 +0.2 +0.
      if (d.upper && d.lower && std::abs(*d.upper + *d.lower) < 1e-12 && *d.upper > 0.0) {
        text += " \u00B1" + Number(*d.upper) + unit;
      } else if (d.upper || d.lower) {
        text += " " + Signed(d.upper.value_or(0.0)) + unit + " " + Signed(d.lower.value_or(0.0)) + unit;
      }
    }
    return {text};
  }
  // A datum shows its first navigation name when it is non-empty; every other annotation falls
  // back to its alias.
  if (typeCode_ == QelTPSTypeCode::Datum && !navigationNames_.empty() && !navigationNames_.front().empty()) {
    return {navigationNames_.front()};
  }
  return {Alias()};
}

std::string QelLumAnnotation::Label() const {
  std::string text;
  // Joins compartments with a bar between them, so a, b and c give a | b | c. Leading empty
  // compartments add no bar.
  for (const std::string& part : Compartments()) text += (text.empty() ? "" : " | ") + part;
  return text;
}
