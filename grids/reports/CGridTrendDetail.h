#pragma once
// CGridTrendDetail: the tick detail of one instrument ("分笔成交明细", F1 beside the intraday
// chart): one row per trade of the day, newest last, with time, price, change, bid, ask and
// volume, for futures also the open-interest change and the open/close kind. The day's trades come
// once with the tick-list answer; live quotes of the page and, for Hong Kong, per-stock tick lists
// extend them. Made by class name by the detail table window. User-interface thread only.

#include <vector>

#include "grids/reports/CGridTableDetailBase.h"
#include "grids/reports/DetailRecords.h"

namespace grids {

inline constexpr const char* kTrendDetailName = "[F1分笔成交明细]";

class CGridTrendDetail : public CGridTableDetailBase {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  explicit CGridTrendDetail(QWidget* host = nullptr);
  ~CGridTrendDetail() override;

  void SetCurrentMarket(const settings::CodeRecord& record) override;
  void AdoptStock(const foundation::CStockRecord& stock) override;
  void SetColumnSet(std::string_view name) override;
  childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                            childframe::RequestList* requests) override;
  void OnCommData(const CommEvent& event) override;
  std::string GetPrintTitle() const override { return {}; }

  int RecordCount() const override { return static_cast<int>(m_records.size()); }
  int FillRow(int row, int position, int unit, int decimals, std::int32_t reference) override;
  void SortRecords(int fieldId) override;
  virtual void FreeRecords();
  // The sort key of a record for a field.
  virtual double GetSortValue(const detail::TickRecord& record, const detail::TickRecord* previous, int fieldId) const;

  // ---- What the answers do (also reached by the tests) ----
  // A tick-list answer: the records are built anew and the rows rebuilt.
  void TakeTickAnswer(std::span<const std::byte> answer);
  // A live quote of the instrument (its real-time record): a new trade when the volume grew.
  bool TakeQuote(std::span<const std::byte> record);
  // The trades of a per-stock list appended in order.
  int TakePerStockTicks(std::span<const detail::TickRecord> ticks);

  const std::vector<detail::TickRecord>& Records() const { return m_records; }
  std::uint32_t LastTotalVolume() const { return m_lastTotal; }
  int VolumeUnit() const { return m_volumeUnit; }

 protected:
  // Appends one live trade; true when it opened a new page.
  bool AppendRecord(const detail::TickRecord& tick);

  std::vector<detail::TickRecord> m_records;
  std::uint32_t m_lastTotal = 0;
  std::int16_t m_lastShownMinute = -1;
  int m_volumeUnit = 100;
};

}  // namespace grids
