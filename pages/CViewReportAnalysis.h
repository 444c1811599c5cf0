#pragma once
// The analysis-report page 报表分析 (hot sectors, strength, interval and the other analysis
// reports): a title bar of its own over its table, and message 0x40A passed to the table.

#include "pages/CViewDetail.h"

namespace pages {

// The message the analysis-report page passes to its table window in table mode.
inline constexpr platform::MessageId kMsgAnalysisTable = 0x040A;

class CViewReportAnalysis : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewReportAnalysis(QWidget* parent = nullptr);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void CreateTitleBar() override;
  frame::CSuperTitle* TitleBar() const { return m_titleBar.data(); }
  // The title bar, over the page's strip and table.
  QWidget* GetTitleBar() const override { return m_titleBar.data(); }

 protected:
  // 0x40A goes to the table window in table mode (its answer), else 0.
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  QPointer<frame::CSuperTitle> m_titleBar;
};

}  // namespace pages
