#include "pages/CViewReportAnalysis.h"

#include "pages/CViewReport.h"

namespace pages {

const platform::CRuntimeClass CViewReportAnalysis::kRuntimeClass =
    platform::MakeRuntimeClass<CViewReportAnalysis>("CViewReportAnalysis", &CViewCutPage::kRuntimeClass);

namespace {

constexpr const char* kAnalysisPageName = "报表分析";

}  // namespace

CViewReportAnalysis::CViewReportAnalysis(QWidget* parent) : CViewCutPage(parent) {
  setObjectName(QStringLiteral("CViewReportAnalysis"));
  CreateTitleBar();
}

void CViewReportAnalysis::CreateTitleBar() {
  if (m_titleBar != nullptr) return;
  m_titleBar = MakeTitleBar(*this, frame::kTitleBarAnalysis, kAnalysisPageName);
  LayoutBars();
}

platform::LResult CViewReportAnalysis::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                 platform::LParam lParam) {
  if (message == kMsgAnalysisTable) {
    CPageTableWindow* table = GetTableWindow();
    platform::Window* window = table != nullptr ? table->Window() : nullptr;
    return window != nullptr ? platform::SendMessage(window->Handle(), message, wParam, lParam) : 0;
  }
  return CViewCutPage::OnMessage(message, wParam, lParam);
}


}  // namespace pages
