#pragma once
// The two pages of a daily K-line of one instrument under the chart section "[图形分析]": the
// arbitrage-analysis page (套利分析, a quote page) and the graphic-analysis page, which adds the last
// finance formula of the run to its chart. Both keep the day period whatever record they are given.

#include <string>
#include <vector>

#include "pages/CViewQuote.h"

namespace pages {

// The chart section both pages name their K-line by.
inline constexpr const char* kGraphAnalysisSection = "[图形分析]";

// The record a graphic-analysis page shows for an instrument of the market type: kind 36 for an
// index-like instrument, else 105; byte 0 of the word the day period (6), byte 2 set to 1, bytes 1
// and 3 kept.
settings::CodeRecord GraphAnalysisRecord(settings::CodeRecord record);

// The finance formula the graphic-analysis page adds: "UserData"/"LastFinFormula" of the
// application profile, read the first time it is needed while still empty and kept for the run.
const std::string& LastFinanceFormula();
// Forgets the formula read (a new run, for tests).
void ResetLastFinanceFormula();

// Enters the quote page, the Level-2 quote page, the arbitrage-analysis and the graphic-analysis
// pages in the table of classes made by name. No command opens the graphic-analysis page: a page
// file names it.
void RegisterQuotePageViews();

class CViewTLFX : public CViewQuote {
  Q_OBJECT
 public:
  explicit CViewTLFX(QWidget* parent = nullptr);
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  // Takes the record's instrument in the day period and keeps the page's instrument list.
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
};

class CViewGraphAnalyse : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewGraphAnalyse(QWidget* parent = nullptr);
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  // A new K-line cut gets the last finance formula as a pane of its own.
  bool OnMainObjectShown(views::CViewObject* object, const foundation::CStockRecord* stock, int value) override;
  const std::vector<std::string>& FormulaNames() const { return m_formulas; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void AddFinanceFormula(views::CViewObject* cut);
  std::vector<std::string> m_formulas;
};

}  // namespace pages
