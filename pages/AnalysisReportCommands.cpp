#include "pages/AnalysisReportCommands.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QVBoxLayout>

#include <array>
#include <cstddef>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
#include "childframe/FrameHooks.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/reports/CGridSelStockResult.h"
#include "frame/CSuperTitle.h"
#include "frame/RegisteredMessages.h"
#include "grids/reports/AnalysisReports.h"
#include "grids/reports/CGridBlockReport.h"
#include "pages/CViewCutPage.h"
#include "platform/MessageBox.h"

namespace pages {
namespace {

constexpr int kScreeningTableId = 1001;
constexpr const char* kScreeningTitle = "条件选股结果";
constexpr std::int32_t kAnalysisPageCommand = 26024;

int KindOfCommand(std::uint32_t command) {
  if (command == 29870) return 134;
  if (command == grids::kCommandHotSectorReport || command == grids::kCommandRecompute) return 144;
  if (command == 29897) return 135;
  if (command >= 29913 && command <= 29916) return 136;
  return 0;
}

grids::CGridReportAnalysisBase* ShownReport() {
  platform::Window* window = platform::Window::FromHandle(childframe::GetAnalysisReportWindow());
  return dynamic_cast<grids::CGridReportAnalysisBase*>(window);
}

// The page record of a report command: its page kind, the command in the code's first four bytes.
settings::CodeRecord ReportRecord(int kind, std::uint32_t command) {
  settings::CodeRecord record;
  record.kind = kind;
  std::array<std::byte, foundation::StockCode::kSize> bytes{};
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<std::byte>((command >> (8 * i)) & 0xFF);
  record.code = foundation::StockCode::FromBytes(bytes);
  return record;
}

// The screening result that host command 37 made last.
QPointer<grids::CGridSelStockResult>& ScreeningTable() {
  static QPointer<grids::CGridSelStockResult> table;
  return table;
}

}  // namespace

std::intptr_t RunReportHostCommand(childframe::CZQChildFrame& frame, std::int32_t command, std::intptr_t argument) {
  switch (command) {
    case childframe::kHostAddHitsToSector:
      if (ScreeningTable() == nullptr) return 0;
      ScreeningTable()->AddHitsToSector();
      return 1;
    case childframe::kHostMakeScreeningTable: {
      auto* parent = platform::Window::FromHandle(static_cast<platform::WindowHandle>(argument));
      if (parent == nullptr) return 0;
      // A new table replaces the one before (which deletes itself as its window goes).
      if (ScreeningTable() != nullptr) ScreeningTable()->DestroyReport();
      // The table is no analysis page's report: the page's commands go on reaching the page's.
      const platform::WindowHandle pageReport = childframe::GetAnalysisReportWindow();
      // The result line and the dates of the run go to a title bar over the table.
      auto* title = parent->findChild<frame::CSuperTitle*>(QString(), Qt::FindDirectChildrenOnly);
      if (title == nullptr) {
        title = new frame::CSuperTitle(parent, frame::kTitleBarAnalysis, true);
        title->SetTitle(kScreeningTitle);
      }
      auto* table = new grids::CGridSelStockResult();
      table->SetAutoDelete(true);
      // The window places no bars beside the table: the table brings its own, so that every row
      // and column of the hits can be reached.
      if (table->CreateReport(parent->rect(), parent, kScreeningTableId, grids::kWsHScroll | grids::kWsVScroll) == 0) {
        delete table;
        return 0;
      }
      childframe::SetAnalysisReportWindow(pageReport);
      grids::CTableInitParam param;
      table->InitTable(&param);
      // The bar on top and the table filling the rest of the window, as it is resized.
      auto* layout = qobject_cast<QVBoxLayout*>(parent->layout());
      if (layout == nullptr && parent->layout() == nullptr) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(title);
      }
      if (layout != nullptr) layout->addWidget(table, 1);
      table->setObjectName(QStringLiteral("ScreeningResultTable"));
      table->show();
      ScreeningTable() = table;
      return static_cast<std::intptr_t>(table->Handle());
    }
    case childframe::kHostIntervalParameters: {
      const auto* parameters = reinterpret_cast<const grids::IntervalParameters*>(argument);
      if (parameters == nullptr) return 0;
      childframe::CZQChildFrame* opened = childframe::OpenPageByCommand(kAnalysisPageCommand);
      CViewCutPage* page = opened != nullptr ? FramePageView(*opened) : FramePageView(frame);
      if (page == nullptr) return 0;
      page->ChangeCode(ReportRecord(136, grids::kCommandIntervalChange), true, true, 0, false);
      page->RecalcLayout(QRect(), -1);
      grids::CGridReportAnalysisBase* report = ShownReport();
      if (report == nullptr) return 0;
      return platform::SendMessage(report->Handle(), frame::CompileDataMessage(),
                                   static_cast<platform::WParam>(parameters->command), argument);
    }
    default: return 0;
  }
}

bool RunAnalysisReportCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  if ((command >= 29919 && command <= 29921) || command == grids::kCommandOpenLeadingGainer ||
      command == grids::kCommandOpenLeadingLoser) {
    grids::CGridReportAnalysisBase* report = ShownReport();
    if (report == nullptr) return false;
    report->OnReportCommand(static_cast<int>(command));
    return true;
  }
  const int kind = KindOfCommand(command);
  CViewCutPage* page = FramePageView(frame);
  if (kind == 0 || page == nullptr) return false;
  const platform::MessageId compileData = frame::CompileDataMessage();
  grids::CGridReportAnalysisBase* shown = ShownReport();
  if (childframe::IsCalcRunning() || (shown != nullptr && shown->IsRunning())) {
    platform::MessageBoxStyle style;
    style.icon = platform::MessageBoxIcon::Warning;
    platform::MessageBox(page, grids::kRunningRefusalText, style, grids::kRunningRefusalTitle);
    return true;
  }
  // The hot-sector report shown on this page loads and shows again, or computes anew for 重新计算.
  if (kind == 144 && dynamic_cast<grids::CGridBlockReport*>(shown) != nullptr && page->isAncestorOf(shown)) {
    platform::SendMessage(shown->Handle(), compileData, command, -1);
    return true;
  }
  // An interval report on this page changes its sub-kind without computing again. One without
  // rows (the page brought back by Esc from a chart opened off its rows shows its report anew,
  // empty) computes: re-laid out it would stay empty whatever the user chose.
  if (kind == 136 && dynamic_cast<grids::CGridPhaseReport*>(shown) != nullptr && page->isAncestorOf(shown) &&
      shown->ResultRowCount() > 0) {
    platform::SendMessage(shown->Handle(), compileData, command, -2);
    return true;
  }
  page->ChangeCode(ReportRecord(kind, command), true, true, 0, false);
  page->RecalcLayout(QRect(), -1);
  grids::CGridReportAnalysisBase* report = ShownReport();
  if (report == nullptr || !page->isAncestorOf(report)) return false;
  if (kind == 134) {
    // The indicator chooser's answer starts the ranking; without one the report asks for it.
    platform::SendMessage(frame.Handle(), compileData, command, 0);
  } else {
    platform::SendMessage(report->Handle(), compileData, command, -1);
  }
  return true;
}

}  // namespace pages
