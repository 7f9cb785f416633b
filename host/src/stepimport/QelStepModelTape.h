#pragma once
// QelStepModelTape: builds a model through QelModelBuilder and records each call in a
// compact binary form (meshes and drawn segments as raw numbers); Replay builds the same
// model from those bytes in another process, trusting none of them.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QelModelBuilder.h"

class QelStepModelTape {
 public:
  explicit QelStepModelTape(const QelModelProductDesc& root);

  // As QelModelBuilder's own, each also recorded.
  QelBaseUnknown_var Root() const { return builder_.Root(); }
  QelBaseUnknown_var AddProduct(const QelBaseUnknown_var& parent, const QelModelProductDesc& desc);
  QelBaseUnknown_var AddSet(const QelBaseUnknown_var& owner, const QelModelSetDesc& desc);
  QelBaseUnknown_var AddAnnotation(const QelBaseUnknown_var& set, const QelModelAnnotationDesc& desc);
  QelBaseUnknown_var AddView(const QelBaseUnknown_var& set, const QelModelViewDesc& desc);
  QelBaseUnknown_var AddCapture(const QelBaseUnknown_var& set, const QelModelCaptureDesc& desc);
  bool SetShape(const QelBaseUnknown_var& product, std::shared_ptr<const QelMeshShape> shape);
  void SetSourceName(const std::string& name);
  void SetLengthUnit(const std::string& unit);
  void SetNotRead(std::vector<QelModelNotRead> notRead);

  // The recording so far, closed: what Replay reads.
  std::string Bytes() const;
  // The model built here; the tape takes no more calls.
  QelBaseUnknown_var Finish() { return builder_.Finish(); }

  // The recorded model built anew: S_OK and its root, or E_FAIL, a null root and what is
  // wrong with the bytes (a cut, a count beyond them, a link to nothing or to an object
  // of the wrong kind, a number that is not finite). Never reads beyond `bytes`.
  static HRESULT Replay(std::string_view bytes, QelBaseUnknown_var& root, std::string& error);

 private:
  uint32_t Index(const QelBaseUnknown_var& object) const;
  QelBaseUnknown_var Remember(QelBaseUnknown_var made);
  uint32_t MeshIndex(const std::shared_ptr<const QelMeshShape>& shape);
  void PutProduct(const QelModelProductDesc& desc);

  QelModelBuilder builder_;
  std::string bytes_;
  std::unordered_map<const void*, uint32_t> objects_;  // made object -> its number
  std::unordered_map<const QelMeshShape*, uint32_t> meshes_;
  std::vector<std::shared_ptr<const QelMeshShape>> keep_;  // so that no mesh address is reused
};
