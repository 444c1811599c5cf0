#include "tests/pages/PageTestViews.h"

#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"

namespace pagetests {
namespace {

[[maybe_unused]] const bool kNotedViewRegistered = platform::RegisterRuntimeClass(&CNotedPageView::kRuntimeClass);

}  // namespace

const platform::CRuntimeClass CNotedPageView::kRuntimeClass =
    platform::MakeRuntimeClass<CNotedPageView>(kNotedViewClass, &views::CZQBaseView::kRuntimeClass);

PageHost::PageHost() : m_frame(std::make_unique<CMainFrame>()) {
  m_frame->resize(1000, 700);
  m_frame->show();
  pages::InstallDocManager(&m_manager);
}

PageHost::~PageHost() {
  pages::InstallDocManager(nullptr);
  pages::SetShuttingDown(false);
  pages::InstallPageStore({});
  pages::InstallPageSwitch({});
}

}  // namespace pagetests
