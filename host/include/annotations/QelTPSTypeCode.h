#pragma once
// The annotation type codes the host's classifier gives (QelITPSType::GetTypeCode), and the
// seven kinds the panel and the reports sort them into. The interfaces and model files carry
// a code as a plain integer; codes 1 to 13 are valid, and those without a name here are the
// host's other types, which belong to no kind.
//
//   if (QelTPSKindOf(code) == 0) ...  // listed by type only
#include <cstdint>

enum class QelTPSTypeCode : int {
  Datum = 3,
  FlagNote = 4,  // classified, yet of no kind and no fault
  GeometricalTolerance = 5,
  Dimension = 6,
  Roughness = 7,
  Weld = 8,
  Note = 9,
  AnnotatedGeometry = 13,
};

inline constexpr int kQelTPSFirstTypeCode = 1;
inline constexpr int kQelTPSLastTypeCode = 13;
inline constexpr int kQelTPSKindCount = 7;

// Whether a model may carry the code; wide so a file's number is checked before narrowing.
constexpr bool QelTPSIsTypeCode(int64_t code) { return code >= kQelTPSFirstTypeCode && code <= kQelTPSLastTypeCode; }

// The kind, 1 to kQelTPSKindCount in the panel's order, or 0 for a code of no kind.
constexpr int QelTPSKindOf(int code) {
  switch (static_cast<QelTPSTypeCode>(code)) {
    case QelTPSTypeCode::Datum: return 1;
    case QelTPSTypeCode::GeometricalTolerance: return 2;
    case QelTPSTypeCode::Dimension: return 3;
    case QelTPSTypeCode::Roughness: return 4;
    case QelTPSTypeCode::Weld: return 5;
    case QelTPSTypeCode::Note: return 6;
    case QelTPSTypeCode::AnnotatedGeometry: return 7;
    default: return 0;
  }
}
