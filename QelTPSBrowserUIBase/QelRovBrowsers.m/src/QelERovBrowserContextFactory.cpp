/*
 * Data extension on occurrences and on the named validation type that supplies the light browser's
 * context. IsBrowserAvailable decides whether that browser may open in the current window.
 * GetBrowserContext hands out one QelDbrBrowserContextLFT per factory. The factory holds it only
 * weakly in context_, so a new one, bound to the current root PLM object, is made once no browser
 * holds the old one.
 */
#include "QelERovBrowserContextFactory.h"

#include <cstdlib>

#include "QelAssert.h"
#include "QelDbrBrowserContextLFT.h"
#include "QelFrmEditor.h"
#include "QelFrmLayout.h"
#include "QelMetaObject.h"
#include "QelRecord.h"
#include "QelRovBrowsersFactories.h"
#include "QelRovFacetServices.h"

namespace {
constexpr int kLightBrowserType = 1;
}  // namespace

const QelMetaObject& QelERovBrowserContextFactory::MetaObject() {
  static const QelMetaObject& meta =
      QelMetaObject::Declare("QelERovBrowserContextFactory", QelMetaKind::DataExtension, &QelBaseUnknown::MetaObject(),
                             "QelTPSBrowserUIBase", {"SorOccurrence", "PCCMemDMUValidationValidation"});
  return meta;
}

const QelMetaObject* QelERovBrowserContextFactory::GetMetaObject() const { return &MetaObject(); }

QelBaseUnknown* QelERovBrowserContextFactory::Create(QelBaseUnknown*) { return new QelERovBrowserContextFactory; }

void* QelERovBrowserContextFactory::QueryDirect(const QelIID& iid) {
  if (void* mine = QelQueryDirect<QelIDbrBrowserContextFactory>(this, iid)) return mine;
  return QelBaseUnknown::QueryDirect(iid);
}

// Open only for type 1, only with a current window that is not a Qel2DLWindow, and, while a
// recorder captures or replays, only when the environment variable exists.
bool QelERovBrowserContextFactory::IsBrowserAvailable(int& browserType) {
  if (browserType != kLightBrowserType) return false;
  QelFrmLayout* layout = QelFrmLayout::GetCurrentLayout();
  QelFrmWindow* window = layout ? layout->GetCurrentWindow() : nullptr;
  if (!QelExpectPointer(window)) return false;
  // A recorded session replays clicks against window contents the browser would change;
  // "Qel_VB_LA" (set to any value, the empty one too) lets it open all the same.
  if (QelRecord* recorder = QelRecord::GetMain(); recorder && (recorder->IsCapture() || recorder->IsReplay()))
    if (!std::getenv("Qel_VB_LA")) return false;
  return !window->IsAKindOf("Qel2DLWindow");
}

// A reused context keeps the context object it was created with; root is passed only at creation.
// With no root PLM object it returns null and leaves any existing context untouched.
QelBaseUnknown_var QelERovBrowserContextFactory::GetBrowserContext(int& browserType, QelBaseUnknown_var& browser) {
  if (!QelExpectTrue(browserType == kLightBrowserType)) return nullptr;
  QelBaseUnknown_var root;
  QelRovFacetServices::GetRootPLMObject(QelFrmEditor::GetCurrentEditor(), root);
  if (!root) return nullptr;
  QelBaseUnknown_var context = context_.Get();
  if (!context) {
    // The creation reference moves into the answer: the browser's hold is the only one.
    context = QelMakeVar<QelDbrBrowserContextLFT>(root.get());
    context_ = QelBaseUnknown_WR(context.get());
  }
  auto* light = QelSysDynamicCast<QelDbrBrowserContextLFT>(context.get());
  if (!QelExpectPointer(light)) return nullptr;
  // The browser is re-registered on every call, so the most recent caller's browser is the one the
  // context reports to.
  light->SetBrowser(browserType, browser.get());
  return context;
}

// Returns impl itself with one added reference, or null for null.
extern "C" QelBaseUnknown* CreateBOAQelIDbrBrowserContextFactoryQelERovBrowserContextFactory(QelBaseUnknown* impl) {
  if (impl) impl->AddRef();
  return impl;
}
