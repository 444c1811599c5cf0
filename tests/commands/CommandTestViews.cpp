#include "CommandTestViews.h"

namespace commandtests {

// The report view derives from the cut page, as the quote report does.
const platform::CRuntimeClass CViewCutPage::kRuntimeClass =
    platform::MakeRuntimeClass<CViewCutPage>("CViewCutPage", &views::CZQBaseView::kRuntimeClass);
const platform::CRuntimeClass CViewMenuPage::kRuntimeClass =
    platform::MakeRuntimeClass<CViewMenuPage>("CViewMenuPage", &views::CZQBaseView::kRuntimeClass);
const platform::CRuntimeClass CViewReport::kRuntimeClass =
    platform::MakeRuntimeClass<CViewReport>("CViewReport", &CViewCutPage::kRuntimeClass);

std::unique_ptr<CNotingView> MakeTestView(TestView kind) {
  switch (kind) {
    case TestView::kCutPage: return std::make_unique<CViewCutPage>();
    case TestView::kMenuPage: return std::make_unique<CViewMenuPage>();
    case TestView::kReport: return std::make_unique<CViewReport>();
    case TestView::kNone: break;
  }
  return nullptr;
}

}  // namespace commandtests
