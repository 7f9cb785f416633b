/*
 * Prints the model tree under a root product as indented lines, and finds objects by alias through
 * the same walk. Walk first lists what the model builder reports as not read, then recurses
 * through products. Under each product it prints the sets that product owns and then its child
 * products. Each set prints its annotations, then its views, then its captures. Printer holds the
 * set and naming components and the list of all sets, all obtained once per walk before the
 * recursion. The optional onObject callback hears of each product, set, annotation, view and
 * capture before its line is printed; FindByAlias relies on this, writing to a stream that drops
 * the text.
 */
#include "QelModelPrinter.h"

#include <cstdio>
#include <functional>
#include <string>

#include "QelAnnotationComponents.h"
#include "QelAnnotationLabel.h"
#include "QelIAlias.h"
#include "QelILumCapture.h"
#include "QelILumCollection.h"
#include "QelILumGeometry.h"
#include "QelILumLightLoadModeObservable.h"
#include "QelILumNamingComponent.h"
#include "QelILumSet.h"
#include "QelILumSetComponent.h"
#include "QelIPLMNavOccurrence.h"
#include "QelITPS.h"
#include "QelITPSDimVisu.h"
#include "QelITPSExtractionView.h"
#include "QelITPSLightSet.h"
#include "QelITPSTextVisu.h"
#include "QelITPSType.h"
#include "QelITPSTypeClassifier.h"
#include "QelITPSView.h"
#include "QelModelBuilder.h"
#include "QelRovFacetServices.h"

namespace {
std::string AliasOf(QelBaseUnknown* object) {
  QelUnicodeString alias;
  // The result of GetAlias is not checked. An object without the alias interface, or with an empty
  // alias, reads "(no name)".
  if (QelVar<QelIAlias> named{object}) named->GetAlias(alias);
  return alias.IsEmpty() ? std::string("(no name)") : alias.Utf8();
}

// Only S_OK from IsDisplayEnabled counts as shown; S_FALSE or any error prints "[hidden]".
const char* State(QelBaseUnknown* object) {
  return QelRovFacetServices::IsDisplayEnabled(object) == S_OK ? "[shown]" : "[hidden]";
}

// %g keeps six significant digits and drops trailing zeros: 2.50 gives "2.5", and 1234567 gives
// "1.23457e+06". Both fit easily in 32 bytes.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The vector (1, 0, 0.5) gives "(1, 0, 0.5)".
std::string Vector(const QelMathVector& v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

// One walk's state. The component handles stay null when a component cannot be created, and the
// steps that need them are then skipped.
struct Printer {
  std::ostream& out;
  std::function<void(QelBaseUnknown*)> onObject;  // told of every object the walk reaches
  QelVar<QelILumSetComponent> sets;
  QelVar<QelILumNamingComponent> naming;
  // Every set in the model, gathered once by ListAllSets (with false). Each product scans the
  // whole list, so a set is printed under the product that GetSetOwner names.
  QelListValQelBaseUnknown_var allSets;

  // Depth 2 gives four spaces of indent.
  void Line(int depth, const std::string& text) { out << std::string(2 * depth, ' ') << text << '\n'; }

  void Product(QelBaseUnknown* product, int depth) {
    if (onObject) onObject(product);
    std::string text = "product " + AliasOf(product) + " " + State(product);
    bool light = false;
    if (QelVar<QelILumLightLoadModeObservable> observable{product}) observable->IsLightLoadMode(light);
    if (light) text += " light-load mode";
    // The length unit appears only on the root's line.
    if (depth == 0)
      if (const std::string unit = QelAnnotationLabel::LengthUnit(product); !unit.empty()) text += ", lengths in " + unit;
    QelMathTransformation placement;
    // A placement is printed only when the occurrence returns S_OK and the placement is not the
    // identity. A pure translation by (10, 0, 0) prints ", placed at (10, 0, 0)" with no axes; the
    // axes follow only when the placement differs from its translation alone, that is, when it
    // also rotates or scales.
    if (QelVar<QelIPLMNavOccurrence> occurrence{product};
        occurrence && occurrence->GetPlacement(placement) == S_OK && !placement.IsIdentity()) {
      text += ", placed at " + Vector(placement.GetTranslation());
      const QelMathTransformation translationOnly = QelMathTransformation::Translation(placement.GetTranslation());
      if (!(placement == translationOnly))
        text += " with axes " + Vector(placement.GetXAxis()) + " " + Vector(placement.GetYAxis()) + " " +
                Vector(placement.GetZAxis());
    }
    Line(depth, text);
    // Each product scans every set. Without the set component, no set is printed anywhere.
    for (const auto& set : allSets) {
      QelBaseUnknown_var owner;
      if (sets && sets->GetSetOwner(set.get(), owner) == S_OK && owner->IsEqual(product)) Set(set.get(), depth + 1);
    }
    QelListValQelBaseUnknown_var children;
    if (QelVar<QelIPLMNavOccurrence> occurrence{product}) occurrence->ListChildren(children);
    // Children come after the sets, so a product's sets appear before its sub-products at the same
    // indent.
    for (const auto& child : children) Product(child.get(), depth + 1);
  }

  // A set without QelILumSet prints only its own line.
  void Set(QelBaseUnknown* set, int depth) {
    if (onObject) onObject(set);
    std::string text = "set " + AliasOf(set) + " " + State(set);
    if (QelVar<QelITPSLightSet>(set)) text += " light";
    Line(depth, text);
    QelVar<QelILumSet> lumSet(set);
    if (!lumSet) return;
    QelVar<QelILumCollection> list;
    // The same list handle is reassigned by each of GetElements, GetViews and GetCaptures before
    // its loop.
    lumSet->GetElements(list);
    QelLumForEachItem(list.get(), [&](QelBaseUnknown* a) { Annotation(a, depth + 1); });
    lumSet->GetViews(list);
    QelLumForEachItem(list.get(), [&](QelBaseUnknown* v) { View(v, depth + 1); });
    lumSet->GetCaptures(list);
    QelLumForEachItem(list.get(), [&](QelBaseUnknown* c) { Capture(c, depth + 1); });
  }

  void Annotation(QelBaseUnknown* annotation, int depth) {
    if (onObject) onObject(annotation);
    QelUnicodeString type, subType;
    // Without the naming component both names stay empty, and the line reads " / ".
    if (naming) {
      naming->GetTypeName(annotation, type);
      naming->GetSubTypeName(annotation, subType);
    }
    int code = 0;
    QelBaseUnknown_var owner;
    double tolerance = 0;
    bool hasTolerance = false, isDefault = false;
    // QelITPS is tried first; QelILumGeometry is tried only when that fails. With neither, the
    // owner stays null, the code stays 0, and no tolerance or default is shown.
    if (QelVar<QelITPS> tps{annotation}) {
      tps->GetTypeServices(owner);
      hasTolerance = tps->GetToleranceValue(tolerance) == S_OK;
      tps->IsDefaultAnnotation(isDefault);
    } else if (QelVar<QelILumGeometry> geometry{annotation}) {
      geometry->GetTypeServices(owner);
      hasTolerance = geometry->GetToleranceValue(tolerance) == S_OK;
      geometry->IsDefaultAnnotation(isDefault);
    }
    // The code comes from the type of the annotation as classified by its type-services owner. It
    // stays 0 when the owner has no classifier or the type has no QelITPSType.
    if (QelVar<QelITPSTypeClassifier> classifier{owner.get()}) {
      QelBaseUnknown_var typeObject;
      classifier->GetType(annotation, typeObject);
      if (QelVar<QelITPSType> t{typeObject.get()}) t->GetTypeCode(code);
    }
    std::string text = "annotation " + AliasOf(annotation) + " " + State(annotation) + " " + type.Utf8() + " / " +
                       subType.Utf8() + ", code " + std::to_string(code);
    // A tolerance is shown whenever GetToleranceValue returned S_OK, so a tolerance of 0 prints
    // too.
    if (hasTolerance) text += ", tolerance " + Number(tolerance);
    if (isDefault) text += ", default";
    if (QelVar<QelITPSTextVisu>(annotation)) text += ", text display";
    if (QelVar<QelITPSDimVisu>(annotation)) text += ", dimension display";
    if (const std::string label = QelAnnotationLabel::Text(annotation); !label.empty())
      text += ", reads \"" + label + "\"";
    Line(depth, text);
  }

  void View(QelBaseUnknown* view, int depth) {
    if (onObject) onObject(view);
    QelVar<QelITPSView> tpsView(view);
    std::string text = "view " + AliasOf(view) + " " + State(view);
    if (QelVar<QelITPSExtractionView>(view)) text += " extraction";
    QelMathPlane* plane = nullptr;
    // GetPlane hands over a plane allocated on the heap; it is deleted once its normal has been
    // read.
    if (tpsView && tpsView->GetPlane(plane) == S_OK && plane) {
      text += ", normal " + Vector(plane->GetNormal());
      delete plane;
    }
    QelVar<QelILumCollection> elements;
    if (tpsView) tpsView->GetElements(elements);
    std::string names;
    // The names of the elements are joined with ", ".
    QelLumForEachItem(elements.get(), [&](QelBaseUnknown* e) { names += (names.empty() ? "" : ", ") + AliasOf(e); });
    if (!names.empty()) text += ", shows " + names;
    Line(depth, text);
  }

  void Capture(QelBaseUnknown* capture, int depth) {
    if (onObject) onObject(capture);
    std::string text = "capture " + AliasOf(capture) + " " + State(capture);
    QelVar<QelILumCapture> lumCapture(capture);
    bool linked = false;
    QelBaseUnknown_var view;
    // The linked view is named only when IsLinkedToView succeeds and says true, and GetLinkedView
    // also succeeds.
    if (lumCapture && lumCapture->IsLinkedToView(linked) == S_OK && linked && lumCapture->GetLinkedView(view) == S_OK) {
      text += ", view " + AliasOf(view.get());
    }
    QelVar<QelICamera> camera;
    // Without a capture interface or a camera, the line ends in ", no camera".
    if (lumCapture && lumCapture->GetCamera(camera) == S_OK && camera) {
      QelMathPoint origin, target;
      camera->GetOrigin(origin);
      camera->GetTarget(target);
      text += ", camera " + Vector(origin) + " -> " + Vector(target);
    } else {
      text += ", no camera";
    }
    Line(depth, text);
  }
};
}  // namespace

namespace {
// Shared by Print and FindByAlias; the callback may be empty.
void Walk(QelBaseUnknown* root, std::ostream& out, std::function<void(QelBaseUnknown*)> onObject) {
  // The initializers follow the field order: out, onObject, sets, naming, allSets.
  Printer printer{out, std::move(onObject), nullptr, nullptr, {}};
  QelBaseUnknown_var component;
  // The one `component` handle is reused for the naming component below.
  QelLumInstantiateComponentBase(kQelSetComponent, component);
  printer.sets = QelVar<QelILumSetComponent>(component.get());
  QelLumInstantiateComponentBase(kQelNamingComponent, component);
  printer.naming = QelVar<QelILumNamingComponent>(component.get());
  QelRovFacetServices::ListAllSets(root, printer.allSets, false);
  // What the source file held and the model lacks comes first: a reviewer must not take
  // the tree below for the whole file.
  for (const QelModelNotRead& missing : QelModelBuilder::NotRead(root)) {
    // A count of 5 for kind "surfaces" with entities A and B gives "not read: 5 surfaces (A, B,
    // ...)". The "..." is left out when all `count` entities are listed, and the brackets are left
    // out when none are.
    std::string text = "not read: " + std::to_string(missing.count) + " " + missing.kind;
    for (size_t i = 0; i < missing.entities.size(); ++i) text += (i ? ", " : " (") + missing.entities[i];
    if (!missing.entities.empty()) text += missing.entities.size() < missing.count ? ", ...)" : ")";
    printer.Line(0, text);
  }
  printer.Product(root, 0);
}
}  // namespace

// Prints with no callback.
void QelModelPrinter::Print(QelBaseUnknown* root, std::ostream& out) { Walk(root, out, nullptr); }

QelListValQelBaseUnknown_var QelModelPrinter::FindByAlias(QelBaseUnknown* root, const std::string& alias) {
  QelListValQelBaseUnknown_var found;
  std::ostream discard(nullptr);  // a stream without buffer drops what the walk prints
  // Matches only when GetAlias returns S_OK and its UTF-8 equals `alias` exactly. Matches are
  // appended in walk order, and the list is empty when nothing matches.
  Walk(root, discard, [&](QelBaseUnknown* object) {
    QelUnicodeString name;
    if (QelVar<QelIAlias> named{object}; named && named->GetAlias(name) == S_OK && name.Utf8() == alias)
      found.Append(object);
  });
  return found;
}
