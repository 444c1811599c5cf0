#pragma once
// The main-chart kinds: the price chart of the main pane, whose kind id says how its bars are
// drawn (its kind ids are the commands of the kind menu), and the MIKE indicator that computes
// its six support and resistance lines and the close itself.

#include <array>
#include <string_view>

#include "charts/kline/CTechAnalysisObj.h"

namespace charts {

// One main-chart kind: its name, its kind id (the command of the kind menu) and the menu text
// (empty: the kind has no menu entry).
struct MainChartKind {
  std::string_view name;
  int id = 0;
  std::string_view menuText;
};

// In the order CreateByName tests the names.
inline constexpr std::array<MainChartKind, 7> kMainChartKinds{{
    {"KLINE", 28724, "Ｋ线图"},
    {"BAR", 28726, "美国线"},
    {"CLOSE", 28725, "收盘价线"},
    {"TWR", 28727, "宝塔线"},
    {"XO", 28731, "圈叉线"},
    {"CNDEQV", 28728, "压缩线"},
    {"NEWPRICE", 28730, ""},
}};
// The kind of a name (letter case ignored), null for none.
const MainChartKind* FindMainChartKind(std::string_view name);
// The kind of a kind id, null for none.
const MainChartKind* FindMainChartKindById(int id);
// Enters the three main-chart classes in the run-time class table, so that pages make them by
// name; true when all three are entered.
bool RegisterMainChartClasses();

class CTechAnalysisKLine : public CTechAnalysisObj {
 public:
  CTechAnalysisKLine();

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  void SetParameters(const std::string& name) override {}
  int EditParameters() override { return 1; }
  // The highest high and lowest low of the bars, each widened by 5 % of the span.
  void CalcRange(CDrawTechKLine* figure, int first, int end, int reset) override;
  // Marks the bars of the highest high and of the lowest low.
  void OnRangeCalculated(CDrawTechKLine* figure, int first, int end) override;
  // Only the range: the price chart has no formula to calculate.
  void Calculate(std::span<const marketdata::DayRecord> bars, int first, int end, int& mode, CDrawTechKLine* figure,
                 formula::CZQDataSource* data) override {}
  void DrawLines(CChartDC& dc, const QRect& area, CDrawTechKLine* figure, const QRect& clip, int count) override;
  const BarMark* GetHighMark() const override { return &m_highMark; }
  const BarMark* GetLowMark() const override { return &m_lowMark; }
  void SetBarColorItem(int item) override { m_barColourItem = item; }
  int GetBarColorItem() const override { return m_barColourItem; }
  int GetKindId() const override { return m_kindId; }
  void SetKindId(int id) override { m_kindId = id; }
  bool IsKindId(int id) const override { return id == -1 || id == m_kindId; }
  int HitTest(CDrawTechKLine* figure, int x, int y, int first, int count, std::uint32_t flags, double value,
              const formula::FormulaLine** out) override;
  bool IsPriceChart() const override { return true; }

  void SetBarDrawFlags(std::uint32_t flags) { m_barDrawFlags = flags; }
  std::uint32_t BarDrawFlags() const { return m_barDrawFlags; }

 private:
  BarMark m_highMark;
  BarMark m_lowMark;
  // The colour item of the bars (an overlaid instrument's colour), -1 for the page's own.
  int m_barColourItem = -1;
  std::uint32_t m_barDrawFlags = 0;
  int m_kindId = 28724;
};

class CTechAnalysisMIKE : public CTechAnalysisObj {
 public:
  // The seven arrays: WR, MR, SR, WS, MS, SS and the close.
  static constexpr int kMikeLines = 7;

  CTechAnalysisMIKE();

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  int EditParameters() override { return 0; }
  void CalcRange(CDrawTechKLine* figure, int first, int end, int reset) override {}
  void Calculate(std::span<const marketdata::DayRecord> bars, int first, int end, int& mode, CDrawTechKLine* figure,
                 formula::CZQDataSource* data) override;
  void DrawLines(CChartDC& dc, const QRect& area, CDrawTechKLine* figure, const QRect& clip, int count) override {}
};

}  // namespace charts
