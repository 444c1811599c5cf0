#pragma once
// CZQGraphicFinanceView: the page "财务图示". It shows the financial report history of one
// instrument as a column of three small charts, one finance item each, out of a fixed sequence of
// nineteen items, scrolled with its own scroll bar, the keys and the wheel. It asks the quote
// server for the instrument's finance records (0x0802), keeps the latest report of each year and
// hands the records to the charts; a header band above them names the instrument.
// Keeps: m_nFirstItem in 0..18; one figure per cell; m_records holds whole 160-byte records only.

#include <QtGui/QFont>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "charts/objects/CZQGraphicFinanceFigure.h"
#include "pages/CViewCutPage.h"
#include "settings/CColorItem.h"

namespace controls {
class CSkinScrollBar;
}  // namespace controls

namespace pages {

inline constexpr std::int32_t kFinanceGraphicsKind = 117;
inline constexpr std::uint16_t kFinanceRequestType = 0x0802;
inline constexpr std::size_t kFinanceRequestBytes = 28;
inline constexpr std::size_t kFinanceAnswerRecordsAt = 20;
inline constexpr std::size_t kFinanceRecordBytes = charts::CZQGraphicFinanceFigure::kRecordBytes;
inline constexpr int kFinanceScrollBarId = 1001;
inline constexpr int kFinanceScrollBarWidth = 16;
inline constexpr int kFinanceItemSequenceLength = 19;

// Position p of the item sequence: its finance item number (1-39) and its chart colour.
int FinanceSequenceItem(int position);
settings::ColorRef FinanceSequenceColour(int position);
// The unit descriptor of finance item k (divisor and unit text); {1, ""} outside 1-39.
charts::FinanceUnitRecord FinanceItemUnit(int k);

// The 28-byte 0x0802 request of one code.
std::vector<std::byte> BuildFinanceRequest(const foundation::StockCode& code, std::int8_t tag, std::uint32_t key);
// The whole records of a 0x0802 answer: at most the count at 16, and only as many as its bytes
// hold; none for an answer shorter than its head or a count of 0 or less.
std::vector<std::span<const std::byte>> FinanceAnswerRecords(std::span<const std::byte> answer);
// The latest report of each year, oldest year first (records of any order are put in date order
// first, a later one of the same date winning).
using FinanceRecord = std::array<std::byte, kFinanceRecordBytes>;
std::vector<FinanceRecord> KeepLatestReportOfEachYear(const std::vector<FinanceRecord>& records);
std::int32_t FinanceRecordDate(const FinanceRecord& record);
// "名称 代码 - 多股财务图"; the blank only with a name, " - " only with a name or a code.
std::string FinancePageTitle(const std::string& name, const std::string& code);

class CZQGraphicFinanceView : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CZQGraphicFinanceView(QWidget* parent = nullptr);
  ~CZQGraphicFinanceView() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // --- The page's own operations ---
  virtual int GetHeaderHeight() const;
  virtual int DeleteFigures();
  virtual charts::CZQGraphicFinanceFigure* CreateFigure(int);
  // Clears the records, lays the empty charts out, scrolls to the top and asks for the records of
  // the instrument (else of the page's code): 1 when a request was handed over.
  virtual int RequestFinanceData();
  virtual void DrawPage(QPainter& painter, const QRect& clip);
  // Places the figures in the area (null: the drawing rectangle below the header) and binds each
  // to the item of its position. 1 without an instrument, else 0.
  virtual int LayoutFigures(const QRect* area);
  // Makes a copy of the record the page's instrument, titles the page and asks for its records.
  virtual void SetStock(const foundation::CStockRecord* stock, int mode);
  using CViewCutPage::SetStock;

  void ClearRecords();
  // Takes the records of an answer; 0 when it held none.
  int StoreFinanceRecords(std::span<const std::byte> answer);
  int KeepOneRecordPerYear();
  void UpdateFigureRecords();
  charts::CZQGraphicFinanceFigure* FigureAtPoint(QPoint point) const;
  void DrawHeader(QPainter& painter);
  void DrawFigure(QPainter& painter, int index);
  // The scroll step of a scroll code (SB_LINEUP .. SB_BOTTOM) at the position; nothing happens
  // while the scroll sizes are not set.
  void OnVScroll(int code, int position);

  // --- The page base ---
  bool IsFinanceGraphicsPage() const override { return true; }
  void ShowFinanceStock(const foundation::CStockRecord* stock, bool clearItems) override;
  void RequestData() override { RequestFinanceData(); }
  void GetDrawRect(QRect& out) override;
  std::string GetPageTitle() const override { return "财务图示"; }
  std::string GetTitleText() const override { return m_titleText; }
  const foundation::CStockRecord* GetCurrentStock() override { return m_pStock.get(); }
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value, bool forceIntraday) override;
  void OnInitialUpdate() override;
  int OnPageCommData(platform::WParam wParam, const CommEvent* event) override;
  int OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) override;
  void OnLButtonDown(std::uint32_t flags, QPoint point) override {}
  void OnLButtonUp(std::uint32_t flags, QPoint point) override;
  void OnViewMouseMove(std::uint32_t flags, QPoint point) override;
  // The page's picture written whole as a bitmap, after the export dialog offered only pictures.
  bool ExportData() override;
  // The header and the charts, without an off-screen picture; the page's bitmap copy draws it.
  void DrawContent(QPainter& painter);
  void OnPreDraw(QPainter& painter) override;

  // --- State, for the probe and the tests ---
  int FirstItem() const { return m_nFirstItem; }
  int CellCount() const { return m_nCellCount; }
  const std::vector<std::unique_ptr<charts::CZQGraphicFinanceFigure>>& Figures() const { return m_figures; }
  const std::vector<FinanceRecord>& Records() const { return m_records; }
  const controls::CSkinScrollBar* ScrollBar() const { return m_scrollBar; }
  std::int8_t LastRequestTag() const { return m_requestTag; }
  std::uint32_t RequestKey() const { return static_cast<std::uint32_t>(Handle()); }
  const QRect& HeaderRect() const { return m_headerRect; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnSize(int width, int height) override;
  void OnMouseWheel(int delta, QPoint point, Qt::KeyboardModifiers modifiers) override;

 private:
  // Range 0..19, page 1, the first position.
  void UpdateScrollBar();
  // F2-F5: the default page takes the instrument and the key.
  void PassKeyToDefaultPage(int key);
  int OnEntryKey(int key, int repeat, std::uint32_t modifiers);

  int m_nRows = 3;
  int m_nCols = 1;
  QFont m_nameFont;
  QFont m_codeFont;
  settings::ColorRef m_codeColor = 0x00C0C0;
  settings::ColorRef m_nameColor = 0xC0C000;
  std::uint32_t m_headerBackColor = 0xFF000000;
  bool m_bDoubleBuffer = true;
  int m_nFirstItem = 0;
  int m_nCellCount = 3;
  int m_nFigureDrawMode = 3;
  std::vector<std::unique_ptr<charts::CZQGraphicFinanceFigure>> m_figures;
  int m_nItemCount = kFinanceItemSequenceLength;
  std::unique_ptr<foundation::CStockRecord> m_pStock;
  std::vector<FinanceRecord> m_records;
  QRect m_headerRect;
  controls::CSkinScrollBar* m_scrollBar = nullptr;
  // The scroll sizes: page and line height; 0 before they are first set.
  int m_scrollPage = 0;
  int m_scrollLine = 0;
  std::string m_titleText;
  // The tag of the page's last request: only its answer is taken.
  std::int8_t m_requestTag = 0;
  bool m_requested = false;
};

void RegisterFinanceGraphicsView();

}  // namespace pages
