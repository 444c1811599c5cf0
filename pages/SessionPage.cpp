#include "pages/SessionPage.h"

#include <QtCore/QFile>

#include <algorithm>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "foundation/RunLog.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDoc.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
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

// The list page that a start page shows: its one view, a page in table mode; null for another.
CViewCutPage* StartListPage(childframe::CZQChildFrame* start) {
  if (start == nullptr) return nullptr;
  // The frame must still be open: the pointer is compared, not followed, before that.
  const std::vector<childframe::CZQChildFrame*> frames = OpenPageFrames();
  if (std::find(frames.begin(), frames.end(), start) == frames.end()) return nullptr;
  CZQDoc* document = CZQDoc::OfFrame(start);
  if (document == nullptr || document->Views().size() != 1) return nullptr;
  auto* page = dynamic_cast<CViewCutPage*>(document->Views().front());
  return page != nullptr && page->IsListPage() != 0 && page->IsTableMode() ? page : nullptr;
}

}  // namespace

bool SaveStartListAtExit(childframe::CZQChildFrame* start) {
  const std::string path = PageFilePathOf(kStartListPageName);
  CViewCutPage* page = StartListPage(start);
  if (page == nullptr) {
    QFile::remove(QString::fromStdString(path));
    return false;
  }
  platform::Archive archive;
  SetPageFileVersionInForce(kPageFileVersion);
  if (archive.WriteWord(kPageFileVersion) && page->Serialize(archive) && archive.Ok() && archive.SaveToFile(path)) return true;
  QFile::remove(QString::fromStdString(path));
  return false;
}

bool RestoreStartList(childframe::CZQChildFrame* start) {
  const std::string path = PageFilePathOf(kStartListPageName);
  CViewCutPage* page = StartListPage(start);
  if (page == nullptr || !QFile::exists(QString::fromStdString(path))) return false;
  platform::Archive archive = platform::Archive::LoadFile(path);
  std::uint16_t version = 0;
  if (!archive.Ok() || !archive.ReadWord(version) || version == 0 || version > kPageFileVersion) return false;
  archive.SetLoadVersion(version);
  const std::uint16_t before = PageFileVersionInForce();
  SetPageFileVersionInForce(version);
  platform::Archive shown;
  page->Serialize(shown);
  bool read = page->Serialize(archive) && archive.Ok();
  SetPageFileVersionInForce(before);
  if (!read) {
    // The page takes back what it showed.
    platform::Archive back(std::vector<std::byte>(shown.Bytes().begin(), shown.Bytes().end()));
    back.SetLoadVersion(kPageFileVersion);
    page->Serialize(back);
    foundation::WriteRunLog("上次退出时的报价未能恢复：" + path);
    return false;
  }
  // The list of the record read; then the page reads its part once more, so that the tabs,
  // columns and order go to the table once it lists that record.
  const settings::CodeRecord record = *page->GetCodeRecord();
  page->ChangeCode(record, true, true, 0, false);
  platform::Archive again = platform::Archive::LoadFile(path);
  std::uint16_t againVersion = 0;
  if (again.Ok() && again.ReadWord(againVersion) && againVersion == version) {
    again.SetLoadVersion(version);
    SetPageFileVersionInForce(version);
    if (page->Serialize(again)) page->ApplySavedTablePart();
    SetPageFileVersionInForce(before);
  }
  page->RecalcLayout(QRect(), -1);
  return true;
}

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
