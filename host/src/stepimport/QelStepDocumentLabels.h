#pragma once
// QelStepDocumentLabels: how the importer reads the translated document's labels: a label's
// entry ("0:1:1:2"), the stored texts, and the walk over the annotation objects of one kind.
// Stateless; what it returns is copied out of the document.
#include <string>

#include <TCollection_AsciiString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>

class QelStepDocumentLabels {
 public:
  QelStepDocumentLabels() = delete;

  static std::string Entry(const TDF_Label& label) {
    TCollection_AsciiString entry;
    TDF_Tool::Entry(label, entry);
    return entry.ToCString();
  }

  // "" for a text the translator did not set.
  static std::string Text(const Handle(TCollection_HAsciiString)& text) {
    return text.IsNull() ? std::string() : text->ToCString();
  }

  // `read(label, object)` for each label holding an `Attribute` (XCAFDoc_Datum,
  // XCAFDoc_View...) with an object; the translator lists labels that hold neither.
  template <class Attribute, class Read>
  static void ForEachObject(const TDF_LabelSequence& labels, Read read) {
    for (const TDF_Label& label : labels) {
      Handle(Attribute) attribute;
      if (!label.FindAttribute(Attribute::GetID(), attribute)) continue;
      const auto object = attribute->GetObject();
      if (!object.IsNull()) read(label, object);
    }
  }
};
