// The report-table window as a page's table window: the object a page makes by the class name
// "CTableBaseWnd", owns and deletes, while the window it creates belongs to the page it is shown in.

#include <QtCore/QPointer>
#include <QtGui/QPainter>

#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "frame/MenuCommands.h"
#include "grids/controls/RankingMenus.h"
#include "grids/framework/CZQGridTable.h"
#include "frame/RegisteredMessages.h"
#include "grids/reports/CGridBlockReport.h"
#include "grids/reports/CGridReportAnalysisBase.h"
#include "grids/reports/CGridHisBuySellOrder.h"
#include "grids/reports/CTableBaseWnd.h"
#include "views/TableWindows.h"

namespace grids {
namespace {

constexpr std::uint32_t kCommandLargeQuote = 27332;

class CReportTableWindow : public views::CPageTableWindow {
 public:
  using WindowMaker = std::function<std::unique_ptr<CTableBaseWnd>()>;
  explicit CReportTableWindow(WindowMaker maker = {}) : m_maker(std::move(maker)) {}
  ~CReportTableWindow() override {
    if (CTableBaseWnd* window = m_window.data()) delete window;
  }

  platform::Window* Window() override {
    CTableBaseWnd* window = m_window.data();
    return window != nullptr && !window->IsDestroyed() ? window : nullptr;
  }
  int OnCommData(platform::WParam wParam, const CommEvent* event) override {
    CTableBaseWnd* window = Live();
    return window != nullptr ? static_cast<int>(window->OnCommData(wParam, reinterpret_cast<platform::LParam>(event)))
                             : 0;
  }
  void RequestData() override {
    if (CTableBaseWnd* window = Live()) window->RequestData(-1, -1, 0);
  }
  childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) override {
    CTableBaseWnd* window = Live();
    return window != nullptr ? window->MakeDataRequest(tag, mode, &items, nullptr) : childframe::RequestBuffer{};
  }
  std::string Title() const override {
    std::string title;
    if (const CTableBaseWnd* window = m_window.data()) window->GetTitle(title);
    return title;
  }
  bool Export(const std::string& path, int kind, QWidget*) override {
    CTableBaseWnd* window = Live();
    return window != nullptr && window->SaveToFile(path, kind, 0);
  }
  void Print(QPainter& painter, const QRect& printable) override {
    CTableBaseWnd* window = Live();
    if (window == nullptr) return;
    CZQGridCtrl::PrintInfo info;
    info.drawRect = printable;
    window->OnBeginPrinting(&painter, &info);
    window->OnPrint(&painter, &info);
    window->OnEndPrinting(&painter, &info);
  }
  bool Create(QWidget* parent, int controlId, const settings::CodeRecord& record) override {
    if (m_window != nullptr) return false;
    std::unique_ptr<CTableBaseWnd> window = m_maker ? m_maker() : std::make_unique<CTableBaseWnd>();
    if (window == nullptr || !window->Create(&record, QRect(), parent, controlId)) return false;
    m_window = window.release();
    return true;
  }
  int Open(const settings::CodeRecord& record, int, int redraw) override {
    CTableBaseWnd* window = Live();
    if (window == nullptr) return 0;
    const int shown = window->OpenRecord(record);
    if (redraw != 0) window->RequestData(-1, -1, 0);
    return shown;
  }
  const settings::CodeRecord* CurrentMarketRecord() const override {
    const CTableBaseWnd* window = m_window.data();
    return window != nullptr ? window->GetCurrentMarketRecord() : nullptr;
  }
  const foundation::CStockRecord* CurrentStock() override {
    CTableBaseWnd* window = Live();
    return window != nullptr ? window->GetFocusStock() : nullptr;
  }
  platform::Window* GetGrid() override {
    CTableBaseWnd* window = Live();
    return window != nullptr ? window->GetGrid() : nullptr;
  }
  bool SendGridKey(int key, std::uint32_t keyData) override {
    CTableBaseWnd* window = Live();
    CZQGridTable* grid = window != nullptr ? window->GetGrid() : nullptr;
    if (grid == nullptr || grid->IsDestroyed()) return false;
    platform::SendMessage(grid->Handle(), kMsgGridKeyDown, static_cast<platform::WParam>(key),
                          static_cast<platform::LParam>(keyData));
    return true;
  }
  void SetCodeRecord(const settings::CodeRecord& record, int flagA, int flagB) override {
    CTableBaseWnd* window = Live();
    if (window == nullptr) return;
    window->SetMarket(&record, nullptr, flagA != 0);
    // The table made for the record has nothing yet: it asks for its rows, as an opened one does.
    if (flagB != 0) window->RequestData(-1, -1, 0);
  }
  void AssignCodeRecord(const settings::CodeRecord& record) override {
    CTableBaseWnd* window = Live();
    if (window != nullptr && window->GetGrid() != nullptr) window->GetGrid()->SetCurrentMarket(record);
  }
  void LayoutTable() override {
    if (CTableBaseWnd* window = Live()) window->Relayout();
  }
  void RequestRows(int first, int last) override {
    if (CTableBaseWnd* window = Live()) window->RequestData(first, last, 0);
  }
  int OnRangeCommand(std::uint32_t command, settings::CodeRecord& record) override {
    CTableBaseWnd* window = Live();
    if (command == kCommandLargeQuote) {
      // 大字报价 switches the table between its large quote font and its usual fonts.
      CZQGridTable* grid = window != nullptr ? window->GetGrid() : nullptr;
      if (grid == nullptr || grid->IsDestroyed()) return 0;
      grid->ToggleLargeFont();
      return 1;
    }
    // An analysis report takes the market or sector as its new range and computes over it; the
    // page keeps its record (and so its report).
    auto* report = window != nullptr ? dynamic_cast<CGridReportAnalysisBase*>(window->GetGrid()) : nullptr;
    if (report == nullptr || dynamic_cast<CGridBlockReport*>(report) != nullptr) return 0;
    const std::int32_t list = record.flags & 0xF00;
    if (list != 0x100 && list != 0x200 && list != 0x300) return 0;
    return static_cast<int>(platform::SendMessage(report->Handle(), frame::CompileDataMessage(),
                                                  static_cast<platform::WParam>(report->Handle()),
                                                  reinterpret_cast<platform::LParam>(&record)));
  }
  std::uint32_t TableOptions() override {
    CTableBaseWnd* window = Live();
    CZQGridTable* grid = window != nullptr ? window->GetGrid() : nullptr;
    return grid != nullptr && grid->HasStyle(grid_style::kLargeFont) ? grid_style::kLargeFont : 0;
  }
  bool OnWindowCommand(std::uint32_t command) override {
    // The hot-sector report's Ctrl+P does nothing (the report is not printed).
    if (command == kCommandFilePrint && TableMenuItemsOnly()) return true;
    CTableBaseWnd* window = Live();
    auto* table = window != nullptr ? dynamic_cast<CGridHisBuySellOrder*>(window->GetGrid()) : nullptr;
    return table != nullptr && table->OnWindowCommand(command);
  }
  std::vector<std::pair<std::uint32_t, std::string>> TableMenuItems() override {
    CTableBaseWnd* window = Live();
    if (TableMenuItemsOnly()) return CGridBlockReport::PageMenuItems();
    auto* table = window != nullptr ? dynamic_cast<CGridHisBuySellOrder*>(window->GetGrid()) : nullptr;
    return table != nullptr ? table->DayMenuItems() : std::vector<std::pair<std::uint32_t, std::string>>{};
  }
  bool TableMenuItemsOnly() override {
    CTableBaseWnd* window = Live();
    return window != nullptr && dynamic_cast<CGridBlockReport*>(window->GetGrid()) != nullptr;
  }

 private:
  CTableBaseWnd* Live() {
    CTableBaseWnd* window = m_window.data();
    return window != nullptr && !window->IsDestroyed() ? window : nullptr;
  }

  WindowMaker m_maker;
  QPointer<CTableBaseWnd> m_window;
};

// The flags of a code record that names a sector by its name.
constexpr std::int32_t kSectorByName = 0x200;

// The shown report-table window of the frame's current page; null when it shows none.
CTableBaseWnd* CurrentWindowOf(childframe::CZQChildFrame& frame) {
  platform::Window* view = platform::Window::FromHandle(frame.ActiveView());
  if (view == nullptr) return nullptr;
  for (CTableBaseWnd* window : view->findChildren<CTableBaseWnd*>()) {
    if (!window->isHidden() && !window->IsDestroyed()) return window;
  }
  return nullptr;
}

CZQGridTable* CurrentTableOf(childframe::CZQChildFrame& frame) {
  CTableBaseWnd* window = CurrentWindowOf(frame);
  return window != nullptr ? window->GetGrid() : nullptr;
}

}  // namespace

void RegisterTableWindowOf(std::string_view className, std::function<std::unique_ptr<CTableBaseWnd>()> maker) {
  views::RegisterTableWindowClass(className, [maker] { return std::make_unique<CReportTableWindow>(maker); });
}

void InstallReportTableWindow() {
  views::RegisterTableWindowClass(views::kTableWindowClass, [] { return std::make_unique<CReportTableWindow>(); });
  InstallCurrentRanking([](childframe::CZQChildFrame& frame, int& field, bool& ascending) {
    CZQGridTable* table = CurrentTableOf(frame);
    if (table == nullptr) return false;
    field = table->GetExtraSortField();
    ascending = table->GetSortAscending();
    return true;
  });
  // The list of a sector (F6: the self-selected one) opens in the page's quote list.
  childframe::InstallSectorListHook([](childframe::CZQChildFrame& frame, const settings::ViewRequestBlock& block) {
    CTableBaseWnd* window = CurrentWindowOf(frame);
    if (window == nullptr) return false;
    settings::CodeRecord record = block.record;
    // A block that only names its list (the stock pool, a sector of the menus) lists the sector of
    // that name.
    if (record.kind == 0 && record.flags == 0 && record.code.IsNull() && block.HasText()) {
      record.flags = kSectorByName;
      record.SetName(block.text);
    }
    if (record.kind == 0) record.kind = report_tab::kKindMarketReport;
    window->SetMarket(&record, nullptr, true);
    window->RequestData(-1, -1, 0);
    return window->GetGrid() != nullptr;
  });
}

}  // namespace grids
