#include "info/service/MemoBook.h"

#include <QtCore/QPointer>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/KLineFigureTypes.h"
#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "commands/ViewCommands.h"
#include "foundation/CStockRecord.h"
#include "frame/CMainFrame.h"
#include "info/service/MemoInfoDataBrowseDlg.h"
#include "pages/CViewCutPage.h"
#include "views/CZQBaseView.h"

namespace info {
namespace {

// The book's owner slot: the window empties it when it goes.
CMemoInfoDataBrowseDlg* g_book = nullptr;

std::function<void(charts::CDrawTechKLine*)>& EarlierMemoHook() {
  static std::function<void(charts::CDrawTechKLine*)> earlier;
  return earlier;
}

QWidget* BookOwner() { return CMainFrame::Instance(); }

bool RunMemoBook(childframe::CZQChildFrame& frame, std::uint32_t) {
  views::CZQBaseView* view = commands::GetActiveZQView(frame);
  const foundation::CStockRecord* stock = view != nullptr ? view->GetStockForMode() : nullptr;
  OpenMemoBook(BookOwner(), stock != nullptr ? &stock->Code() : nullptr, false, false);
  return true;
}

}  // namespace

CMemoInfoDataBrowseDlg* MemoBook() { return g_book; }

CMemoInfoDataBrowseDlg* OpenMemoBook(QWidget* parent, const foundation::StockCode* code, bool noLoad, bool hidden) {
  if (g_book == nullptr) {
    auto* book = new CMemoInfoDataBrowseDlg(parent);
    book->SetOwnerSlot(controls::COrvBaseDialog::OwnerSlot(&g_book));
    g_book = book;
    if (!book->Create(kMemoBookTemplate, parent)) {
      g_book = nullptr;
      delete book;
      return nullptr;
    }
    if (parent != nullptr) {
      const QRect area = parent->window()->frameGeometry();
      book->move(area.center() - book->rect().center());
    }
  }
  g_book->SetStock(code, noLoad);
  if (hidden) {
    g_book->hide();
    return g_book;
  }
  g_book->ShowDialog(g_book->isMinimized() ? controls::sw::kRestore : controls::sw::kShowNormal);
  if (g_book->isHidden()) g_book->show();
  g_book->raise();
  g_book->activateWindow();
  // The memo's title is where the user starts writing.
  if (CRichEditViewExt* title = g_book->TitleEditor()) title->setFocus();
  return g_book;
}

bool UpdateActiveTechCut() { return pages::UpdateActiveTechCut(); }

void InstallMemoBook() {
  commands::InstallCommandTarget(kCommandMemoBook, &RunMemoBook);
  // A double click on a memo mark opens the book on the chart's instrument.
  charts::KLineFigureHooks hooks = charts::GetKLineFigureHooks();
  EarlierMemoHook() = hooks.memo;
  hooks.memo = [](charts::CDrawTechKLine* figure) {
    const foundation::CStockRecord* stock = figure != nullptr ? figure->GetStockRecord() : nullptr;
    OpenMemoBook(BookOwner(), stock != nullptr ? &stock->Code() : nullptr, false, false);
  };
  charts::InstallKLineFigureHooks(hooks);
}

void RemoveMemoBook() {
  commands::InstallCommandTarget(kCommandMemoBook, {});
  charts::KLineFigureHooks hooks = charts::GetKLineFigureHooks();
  hooks.memo = EarlierMemoHook();
  charts::InstallKLineFigureHooks(hooks);
  EarlierMemoHook() = {};
  if (g_book == nullptr) return;
  QPointer<CMemoInfoDataBrowseDlg> open = g_book;
  open->CloseBook();
  delete open.data();
  g_book = nullptr;
}

}  // namespace info
