#include "pages/SessionPage.h"

#include <QtCore/QFile>

#include "childframe/CZQChildFrame.h"
#include "foundation/RunLog.h"
#include "pages/CZQDoc.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/PageFile.h"
#include "platform/Window.h"
#include "views/CZQBaseView.h"

namespace pages {
namespace {

// A page that shows something: one read from or written to a page file, one opened by its name,
// or one whose view shows a chart or a table.
bool ShowsSomething(const CZQDoc& document) {
  if (!document.PathName().empty() || document.IsPageRecordValid()) return true;
  for (const views::CZQBaseView* view : document.Views()) {
    if (view != nullptr && view->GetMainObject() != nullptr) return true;
  }
  return false;
}

}  // namespace

std::string SessionPagePath() { return PageFilePathOf(kSessionPageName); }

bool SavePagesAtExit() {
  for (childframe::CZQChildFrame* frame : OpenPageFrames()) {
    CZQDoc* document = CZQDoc::OfFrame(frame);
    if (document == nullptr || !document->IsPageRecordValid()) continue;
    document->ConfirmSave();
    // A named page is written now, while its charts and data are whole (again when it closes).
    settings::CPageInfo record = document->PageRecord();
    document->OpenPageInfo(&record, kPageActionSave);
  }
  // The session page file is the program's own: any page the user left goes there (the file
  // commands' refusals of plain pages do not apply), except the arbitrage page, which is never saved.
  CZQDoc* active = CZQDoc::OfFrame(childframe::GetActiveChildFrame());
  const bool arbitrage = active != nullptr && active->Template() != nullptr &&
                         active->Template()->CommandId() == kArbitragePageCommand;
  if (active != nullptr && !arbitrage && ShowsSomething(*active) && active->OnSaveDocument(SessionPagePath())) {
    return true;
  }
  // What an earlier run left would otherwise come back in place of what the user left now.
  QFile::remove(QString::fromStdString(SessionPagePath()));
  return false;
}

childframe::CZQChildFrame* ReopenSessionPage() {
  const std::string path = SessionPagePath();
  CZQDocManager* manager = GetDocManager();
  if (manager == nullptr || !QFile::exists(QString::fromStdString(path))) return nullptr;
  CZQDoc* document = manager->OpenPageFile(path);
  if (document == nullptr) {
    foundation::WriteRunLog("上次退出时的页面未能打开：" + manager->LastError());
    return nullptr;
  }
  return document->Frame();
}

}  // namespace pages
