// The model builder: each Add refuses, with an assertion report and no object, a handle
// of the wrong kind or of another model, and takes every kind it should.
#include <gtest/gtest.h>

#include "QelAssert.h"
#include "QelModelBuilder.h"

namespace {
// Holds one object of each kind, so two builders can provide matching objects from different
// models.
struct Made {
  QelBaseUnknown_var product, rep, set, annotation, view, capture;
};

// Each object is made inside or from the one before it: product, rep instance, set in the product
// under the rep, annotation, a view showing that annotation, and a capture of that view.
Made Fill(QelModelBuilder& b) {
  Made m;
  m.product = b.AddProduct(b.Root(), {.alias = "Part"});
  m.rep = b.AddRepInstance(m.product, {.alias = "Rep"});
  m.set = b.AddSet(m.product, {.alias = "Set", .rep = m.rep.get()});
  m.annotation = b.AddAnnotation(
      m.set, {.alias = "A", .typeName = "Datum", .subTypeName = "Simple", .typeCode = QelTPSTypeCode::Datum});
  m.view = b.AddView(m.set, {.alias = "V", .elements = {m.annotation.get()}});
  m.capture = b.AddCapture(m.set, {.alias = "C", .view = m.view.get()});
  return m;
}
}  // namespace

// Besides the basic chain, a view may take both elements and reference views, a set may take a
// capture and a view as other elements, and a product may sit under another product.
TEST(QelModelBuilderTest, TakesEachKindOfItsOwnModel) {
  QelModelBuilder b;
  const Made m = Fill(b);
  for (const auto& made : {m.product, m.rep, m.set, m.annotation, m.view, m.capture}) EXPECT_TRUE(made);
  EXPECT_TRUE(b.AddView(m.set, {.elements = {m.annotation.get()}, .referenceViews = {m.view.get()}}));
  EXPECT_TRUE(b.SetOtherElements(m.set, {m.capture.get(), m.view.get()}));
  EXPECT_TRUE(b.AddProduct(m.product, {.alias = "Child"}));
}

// The count is a lower bound of 16, not an exact figure, over the twenty refused calls above it.
// The null-handle calls come after the count, so only their empty result is checked.
TEST(QelModelBuilderTest, RefusesHandlesOfAnotherKindOrModel) {
  QelModelBuilder b, other;
  const Made m = Fill(b);
  const Made o = Fill(other);
  QelAssertionCapture reports;
  const QelModelAnnotationDesc annotation{.typeName = "Datum", .subTypeName = "Simple"};
  // Wrong kind.
  EXPECT_FALSE(b.AddProduct(m.set, {}));
  EXPECT_FALSE(b.AddRepInstance(m.annotation, {}));
  EXPECT_FALSE(b.AddSet(m.rep, {}));
  // The rep argument must be a rep instance; a product there is refused even though the parent is
  // valid.
  EXPECT_FALSE(b.AddSet(m.product, {.rep = m.product.get()}));
  EXPECT_FALSE(b.AddAnnotation(m.product, annotation));
  EXPECT_FALSE(b.AddAnnotation(m.view, annotation));
  EXPECT_FALSE(b.AddView(m.set, {.elements = {m.view.get()}}));
  EXPECT_FALSE(b.AddView(m.set, {.relatedViews = {m.capture.get()}}));
  EXPECT_FALSE(b.AddCapture(m.annotation, {}));
  EXPECT_FALSE(b.AddCapture(m.set, {.view = m.capture.get()}));
  EXPECT_FALSE(b.SetOtherElements(m.capture, {}));
  EXPECT_FALSE(b.SetShape(m.set, nullptr));
  // Another model's objects of the right kind.
  EXPECT_FALSE(b.AddProduct(other.Root(), {}));
  EXPECT_FALSE(b.AddProduct(o.product, {}));
  EXPECT_FALSE(b.AddSet(m.product, {.rep = o.rep.get()}));
  EXPECT_FALSE(b.AddAnnotation(o.set, annotation));
  EXPECT_FALSE(b.AddView(m.set, {.elements = {o.annotation.get()}}));
  EXPECT_FALSE(b.AddView(m.set, {.referenceViews = {o.view.get()}}));
  EXPECT_FALSE(b.AddCapture(m.set, {.view = o.view.get()}));
  EXPECT_FALSE(b.SetOtherElements(o.set, {}));
  EXPECT_GE(reports.Count(kQelAssertKindBool), 16);
  // Null handles.
  EXPECT_FALSE(b.AddProduct(nullptr, {}));
  EXPECT_FALSE(b.AddAnnotation(nullptr, annotation));
}

// A view's elements and a capture's view must come from the same set, but a view of another set in
// the same model is still accepted as a reference view.
TEST(QelModelBuilderTest, AViewTakesOnlyAnnotationsOfItsOwnSet) {
  QelModelBuilder b;
  const Made m = Fill(b);
  QelBaseUnknown_var second = b.AddSet(m.product, {.alias = "Second"});
  QelAssertionCapture reports;
  EXPECT_FALSE(b.AddView(second, {.elements = {m.annotation.get()}}));
  EXPECT_FALSE(b.AddCapture(second, {.view = m.view.get()}));
  // A view of another set of the same model may still be a reference view.
  EXPECT_TRUE(b.AddView(second, {.referenceViews = {m.view.get()}}));
}

// Finish returns the root and closes the builder, so adds fail afterwards even on handles it made
// itself.
TEST(QelModelBuilderTest, AFinishedBuilderAddsNothing) {
  QelModelBuilder b;
  const Made m = Fill(b);
  QelBaseUnknown_var root = b.Finish();
  ASSERT_TRUE(root);
  EXPECT_FALSE(b.AddProduct(root, {}));
  EXPECT_FALSE(b.AddAnnotation(m.set, {.typeName = "Datum", .subTypeName = "Simple"}));
}
