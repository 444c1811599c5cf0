#pragma once
// The small quote page that an outside component embeds: one quote card (`CDrawRSmallViewQuote`)
// made on first use and kept for the page's life, drawn on the dialog background. The page hands
// the card its instrument, its request and the answers that reach the page.

#include <memory>

#include "pages/CViewCutPage.h"

namespace charts {
class CDrawRSmallViewQuote;
}  // namespace charts

namespace pages {

class CViewPQNSmall : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewPQNSmall(QWidget* parent = nullptr);
  ~CViewPQNSmall() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Makes the card when there is none: the page's active object, laid over the whole page.
  void OnInitialUpdate() override;
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  // Makes sure the card exists, keeps the instrument's code and hands the record to the card: 1,
  // 0 without a record.
  int SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) override;
  // The card's request; nothing without a card or an instrument.
  childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  void RequestData() override {}
  int OnPageCommData(platform::WParam wParam, const CommEvent* event) override;
  void FillBackground(QPainter& painter, const QRect& rect, bool printing) override;
  void InvalidateObject(views::CViewObject* object) override;
  bool IsNonChartUnit() const override { return true; }

  charts::CDrawRSmallViewQuote* Table() const { return m_table.get(); }

 protected:
  void OnSize(int width, int height) override;

 private:
  void MakeTable();

  std::unique_ptr<charts::CDrawRSmallViewQuote> m_table;
};

}  // namespace pages
