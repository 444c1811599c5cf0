#pragma once
// The fund-flow page of a split page's unit (插入内容 → Level2): for one bar of the K-line chart of a
// linked unit it shows how the bar's money (kind 118, 锐进实时监控) or volume (kind 119, 锐进分类统计)
// split between four order sizes (散户, 中户, 大户, 超大), each class's net value a bar above or
// below a zero line. Kind 120 (指标实时解盘) shows its title strip only. The page asks for nothing:
// the K-line page hands it the bar under its cursor (or its last bar after new data), and the page
// looks the bar up in the fund-flow block (id 103, 120 bytes per bar, ascending by the bar's date)
// of the chart's data source.

#include <QtCore/QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "charts/kline/LinkedBar.h"
#include "foundation/CStockRecord.h"
#include "marketdata/DayRecord.h"
#include "pages/CViewCutPage.h"

namespace pages {

inline constexpr std::int32_t kFundFlowAmountKind = 118;
inline constexpr std::int32_t kFundFlowVolumeKind = 119;
inline constexpr std::int32_t kFundFlowTextKind = 120;
// The fund-flow block of a chart's data source and the size of one record of it.
inline constexpr std::uint16_t kFundFlowSeriesId = 103;
inline constexpr std::size_t kFundFlowRecordBytes = 120;
// Where the four buy shares and the four sell shares (32-bit floats) lie in a record.
inline constexpr std::size_t kFundFlowBuyAt = 24;
inline constexpr std::size_t kFundFlowSellAt = 80;

// The title of a fund-flow kind; empty for another kind.
std::string FundFlowTitle(std::int32_t kind);

// The net values of the four classes: (buy share / sum of buy shares − sell share / sum of sell
// shares) × 10 × the bar's amount (kind 118) or volume (kind 119); a sum of 0 counts as 1. A value
// that is not a finite number (shares of no sense) counts as 0.
std::array<double, 4> FundFlowValues(std::span<const std::byte, kFundFlowRecordBytes> record,
                                     const marketdata::DayRecord& bar, std::int32_t kind);

// Where the bar chart of four values lies in a rectangle, for a text height d.
struct FundFlowLayout {
  int scaleX = 0;   // the scale's edge
  int plotTop = 0;  // the top grid line
  int plotHeight = 0;
  int zeroY = 0;    // the zero line
  int axisY = 0;    // the class axis
  int slotWidth = 0;
  double max = 0;
  double min = 0;
  std::array<std::string, 4> scaleTexts;  // beside the grid lines, top first
  std::array<std::string, 4> labels;      // the values, in units of 100
  std::array<QRect, 4> bars;              // the bar of each class (empty for none)
  std::array<QRect, 4> labelBoxes;
};
FundFlowLayout LayoutFundFlowChart(const QRect& r, int d, const std::array<double, 4>& values);

class CViewTopPage : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewTopPage(QWidget* parent = nullptr);
  ~CViewTopPage() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  int SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) override;
  // A bar of a linked K-line chart (flag 0): the page takes the bar and its fund-flow record when
  // the chart's block 103 holds whole records and one of the bar's date; 1 when it took them.
  int OnLinkedData(int flag, const charts::LinkedBarRecord* record);
  int CollectRequests(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  void RequestData() override {}
  int OnPageCommData(platform::WParam wParam, const CommEvent* event) override { return 0; }
  void OnPreDraw(QPainter& painter) override;
  bool Serialize(platform::Archive& archive) override;
  bool IsNonChartUnit() const override { return true; }
  std::string GetPageTitle() const override { return m_title; }

  const std::string& Title() const { return m_title; }
  const foundation::CStockRecord* PageStock() const { return m_stock.get(); }
  std::span<const std::byte, kFundFlowRecordBytes> FundFlowRecord() const { return m_fundFlow; }
  const marketdata::DayRecord& BarRecord() const { return m_bar; }
  std::int32_t Kind() const { return GetCodeRecord()->kind; }
  // The time text above the chart: the record's key (modulo 10^8).
  std::string TimeText() const;
  // What the page shows, in one line: the kind, the title, the instrument's name, the time text,
  // the scale texts and the value labels.
  std::string Describe() const;

 private:
  std::uint32_t m_reserved = 0;
  QRect m_titleRect;
  std::unique_ptr<foundation::CStockRecord> m_stock;
  std::string m_title;
  std::array<std::byte, kFundFlowRecordBytes> m_fundFlow{};
  marketdata::DayRecord m_bar;
};

// Makes the fund-flow page known by its class name and has every K-line page hand its bars to the
// fund-flow pages of its linked units (of every unit of its frame when none is linked).
void RegisterFundFlowPageView();

}  // namespace pages
