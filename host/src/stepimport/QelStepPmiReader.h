#pragma once
// QelStepPmiReader: reads the semantic annotations (datums, geometric tolerances,
// dimensions) and saved views of a translated document into a model under construction.
// Lives for one import; it holds the document's tools and the builder by reference.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>

#include "QelModelBuilder.h"
#include "QelStepModelTape.h"
#include "QelStepDraughting.h"
#include "QelStepStatementIndex.h"
#include "QelStepToleranceValues.h"

class QelStepPmiReader {
 public:
  // `productOf`: the product made for a shape label (a part or assembly prototype), by the
  // label's entry; `fileText`, the whole file, gives what the translator drops or misplaces
  // (tolerance magnitudes, cameras, the views' contents, the annotations' drawings).
  QelStepPmiReader(const Handle(TDocStd_Document)& document, QelStepModelTape& builder,
                   const std::unordered_map<std::string, QelBaseUnknown_var>& productOf, std::string_view fileText);

  // Adds the sets, annotations, views and captures; `sceneCentre` and `sceneSize` place
  // each capture's target in front of its camera. Adds lines to `notes` for what was left out.
  void Read(const QelMathPoint& sceneCentre, double sceneSize, std::vector<std::string>& notes);

  size_t AnnotationCount() const { return annotationCount_; }
  size_t ViewCount() const { return viewCount_; }
  // The file's names of the saved views made, for the check of what was not read.
  const std::multiset<std::string>& ViewNames() const { return viewNames_; }

 private:
  struct Pending;    // an annotation read, before it joins a set
  struct Made;       // an annotation made, with the owner of its set
  struct MadeIndex;  // the annotations made, as the translator and the file name them
  struct Saved;      // a saved view read, before it joins a set

  void ReadDatums(const QelStepDraughting& draughting, std::vector<Pending>& pending);
  void ReadTolerances(const QelStepDraughting& draughting, std::vector<Pending>& pending);
  void ReadDimensions(const QelStepDraughting& draughting, std::vector<Pending>& pending);
  // Names repeat in files ("diameter 35" for four holes): the second and later of a name
  // get its count, in the translator's order, which is the same at every opening.
  static void NumberRepeatedNames(std::vector<Pending>& pending);
  // The label's place and drawing: the translator's drawing, else the file's own.
  template <class Object>
  void Place(Pending& p, const Object& object, bool hasText, const QelStepDraughting& draughting) const;
  // Makes the annotations, one per datum letter and owner; `mainOwner` takes those of no owner.
  MadeIndex AddAnnotations(const std::vector<Pending>& pending, const std::string& mainOwner);
  std::vector<Saved> ReadViews(const QelStepDraughting& draughting, const MadeIndex& made) const;
  // Makes the view and its capture in the set holding most of its annotations.
  void AddView(const Saved& view, const std::string& mainOwner, const QelMathPoint& sceneCentre, double sceneSize,
               std::vector<std::string>& notes);

  std::string OwnerOf(const TDF_Label& label) const;
  // The shapes an annotation refers to, from both of its sides.
  TDF_LabelSequence RefShapes(const TDF_Label& label) const;
  // The centre of the shapes an annotation refers to, if it names any.
  std::optional<QelMathPoint> GeometryCentre(const TDF_Label& label) const;
  const QelStepStatementIndex& Statements();
  const QelStepToleranceValues& ToleranceValues();
  QelBaseUnknown_var SetFor(const std::string& owner);

  Handle(TDocStd_Document) document_;
  QelStepModelTape& builder_;
  const std::unordered_map<std::string, QelBaseUnknown_var>& productOf_;
  std::string_view fileText_;
  std::optional<QelStepStatementIndex> statements_;  // the file's, made once for every reader
  std::optional<QelStepToleranceValues> toleranceValues_;
  std::unordered_map<std::string, QelBaseUnknown_var> sets_;  // owner entry ("" the root) -> set
  mutable std::unordered_map<QelBaseUnknown*, std::string> ownerKey_;  // product -> its owner entry
  size_t annotationCount_ = 0;
  size_t viewCount_ = 0;
  std::multiset<std::string> viewNames_;
};
