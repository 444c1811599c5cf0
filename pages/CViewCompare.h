#pragma once
// CViewCompare: the comparison page "两股对比" (page command 29899). A technical-analysis page of
// day bars whose instrument change keeps its record's period word and shows the index K-line (36)
// for an index, the K-line (105) otherwise, under the chart name "[图形分析]"; its new main chart
// starts without the daily indicator combination.

#include "pages/CViewQuote.h"

namespace pages {

inline constexpr std::int32_t kComparePage = 29899;
inline constexpr const char* kComparePageClass = "CViewCompare";

class CViewCompare : public CViewQuote {
  Q_OBJECT
 public:
  explicit CViewCompare(QWidget* parent = nullptr);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  // No indicator combination for the page's new main chart.
  int GetInitialIndicators(const std::string& name, std::vector<std::string>& out) override;
};

// Command 29899: the comparison page opened for the instrument of the frame's page, which takes
// that page's instrument list; false without a page or instrument.
bool RunComparePageCommand(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace pages
