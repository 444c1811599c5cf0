#include "pages/CZQDoc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtCore/QObject>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "childframe/RequestSender.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"
#include "views/CZQBaseView.h"
#include "views/FrameCodeList.h"

namespace pages {
namespace {

bool g_shuttingDown = false;

PageLoadedHook& InstalledPageLoadedHook() {
  static PageLoadedHook hook;
  return hook;
}

std::vector<CZQDoc*>& LiveDocuments() {
  static std::vector<CZQDoc*> documents;
  return documents;
}

// The frame's hold on its document: owns it, goes with the frame, and asks it before the frame
// closes.
class CPageDocumentHolder : public QObject {
 public:
  CPageDocumentHolder(QWidget& frame, std::unique_ptr<CZQDoc> document)
      : QObject(&frame), m_document(std::move(document)) {
    setObjectName(QStringLiteral("CPageDocumentHolder"));
    frame.installEventFilter(this);
  }
  CZQDoc* Document() const { return m_document.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && watched == parent() && !m_document->PrepareClose()) {
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  std::unique_ptr<CZQDoc> m_document;
};

std::string Quoted(const std::string& path) { return "[" + path + "]"; }

// The views' state before a load, to put back when the file is refused.
struct ViewSnapshot {
  views::CZQBaseView* view;
  std::vector<std::byte> bytes;
};

}  // namespace

CZQDoc::CZQDoc(childframe::CZQChildFrame& frame, std::vector<views::CZQBaseView*> pageViews,
               CZQMultiDocTemplate* pageTemplate)
    : m_template(pageTemplate), m_frame(&frame), m_codeList(std::make_unique<views::CFrameCodeList>(frame)) {
  for (views::CZQBaseView* view : pageViews) {
    if (view == nullptr) continue;
    m_views.emplace_back(view);
    // The views step through the instrument lists of their page frame.
    if (view->GetCodeListProvider() == nullptr) view->SetCodeListProvider(m_codeList.get());
  }
  LiveDocuments().push_back(this);
}

CZQDoc::~CZQDoc() { std::erase(LiveDocuments(), this); }

views::CCodeListProvider* CZQDoc::CodeList() const { return m_codeList.get(); }

CZQDoc* CZQDoc::Attach(childframe::CZQChildFrame& frame, std::vector<views::CZQBaseView*> pageViews,
                       CZQMultiDocTemplate* pageTemplate) {
  if (CZQDoc* existing = OfFrame(&frame)) return existing;
  auto* holder = new CPageDocumentHolder(
      frame, std::unique_ptr<CZQDoc>(new CZQDoc(frame, std::move(pageViews), pageTemplate)));
  return holder->Document();
}

CZQDoc* CZQDoc::OfFrame(const QWidget* frame) {
  if (frame == nullptr) return nullptr;
  for (CZQDoc* document : LiveDocuments()) {
    if (document->m_frame.data() == frame) return document;
  }
  return nullptr;
}

std::vector<CZQDoc*> CZQDoc::AllDocuments() { return LiveDocuments(); }

std::vector<views::CZQBaseView*> CZQDoc::Views() const {
  std::vector<views::CZQBaseView*> live;
  for (const QPointer<views::CZQBaseView>& view : m_views) {
    if (!view.isNull() && !view->IsDestroyed()) live.push_back(view.data());
  }
  return live;
}

views::CZQBaseView* CZQDoc::ShownPageView() const {
  const std::vector<views::CZQBaseView*> pageViews = Views();
  if (pageViews.empty()) return nullptr;
  views::CZQBaseView* page = pageViews.front();
  // The frame's active view, when it lies inside the page view, is the one the user sees and works
  // on; the page view around it keeps what it showed when it split.
  if (const childframe::CZQChildFrame* frame = Frame()) {
    auto* active = dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(frame->ActiveView()));
    if (active != nullptr && page->isAncestorOf(active)) return active;
  }
  return page;
}

void CZQDoc::SetPageRecord(const settings::CPageInfo& record, bool valid) {
  // The page takes the record whole, the changes it counts included.
  m_record = record;
  m_record.m_changeCount = record.m_changeCount;
  m_recordValid = valid;
}

bool CZQDoc::Fail(std::string text) {
  m_lastError = std::move(text);
  return false;
}

bool CZQDoc::Serialize(platform::Archive& archive) {
  const std::vector<views::CZQBaseView*> pageViews = Views();
  childframe::CZQChildFrame* frame = Frame();
  if (archive.IsStoring()) {
    SetPageFileVersionInForce(kPageFileVersion);
    archive.WriteWord(static_cast<std::uint16_t>(pageViews.size()));
    archive.WriteWord(kPageFileVersion);
    for (views::CZQBaseView* view : pageViews) view->Serialize(archive);
    if (!pageViews.empty() && frame != nullptr) WritePlacement(archive, GetFramePlacement(*frame));
    return archive.Ok() || Fail("页面数据无法写出");
  }
  m_hasReadPlacement = false;
  std::uint16_t count = 0;
  std::uint16_t version = 0;
  if (!archive.ReadWord(count) || !archive.ReadWord(version)) return Fail("页面文件不完整");
  if (version > kPageFileVersion) {
    return Fail("页面文件的版本 " + std::to_string(version) + " 比本程序新，不能读入");
  }
  if (count > kMaxPageViews || count != pageViews.size()) {
    m_loadResult = 0;
    return Fail("页面文件有 " + std::to_string(count) + " 个视图，与本页面的 " + std::to_string(pageViews.size()) +
                " 个视图不符");
  }
  SetPageFileVersionInForce(version);
  archive.SetLoadVersion(version);
  for (std::size_t i = 0; i < pageViews.size(); ++i) {
    views::CZQBaseView* view = pageViews[i];
    if (i == 0 && frame != nullptr) frame->SetActiveView(view);
    view->OnInitialUpdate();
    TakePageFileRefusal();
    if (!view->Serialize(archive) || !archive.Ok()) {
      const std::string reason = TakePageFileRefusal();
      return Fail("页面文件已损坏或不完整（第 " + std::to_string(i + 1) + " 个视图）" + (reason.empty() ? "" : "：" + reason));
    }
  }
  if (!pageViews.empty() && frame != nullptr) {
    if (!ReadPlacement(archive, m_readPlacement)) return Fail("页面文件已损坏或不完整（窗口位置）");
    m_hasReadPlacement = true;
  }
  return true;
}

bool CZQDoc::OnOpenDocument(const std::string& path) {
  // Frames neither dispatch nor send requests for half-loaded views.
  const bool dispatching = childframe::GetDispatchEnabled();
  childframe::SetDispatchEnabled(false);
  const auto restoreDispatch = qScopeGuard([dispatching] { childframe::SetDispatchEnabled(dispatching); });

  std::string error;
  if (!CheckPageFile(path, &error)) return Fail(error);
  if (QFileInfo(QString::fromStdString(path)).size() == 0) {
    m_path = path;
    m_modified = false;
    return m_loadResult != 0;
  }
  platform::Archive archive = platform::Archive::LoadFile(path);
  if (!archive.Ok()) return Fail("页面文件 " + Quoted(path) + " 无法读取");

  std::vector<ViewSnapshot> snapshots;
  for (views::CZQBaseView* view : Views()) {
    platform::Archive saved;
    view->Serialize(saved);
    const std::span<const std::byte> bytes = saved.Bytes();
    snapshots.push_back({view, std::vector<std::byte>(bytes.begin(), bytes.end())});
  }
  const std::uint16_t versionBefore = PageFileVersionInForce();
  m_modified = true;
  if (!Serialize(archive)) {
    // The views take back what they showed; the version in force is as before.
    for (ViewSnapshot& snapshot : snapshots) {
      platform::Archive back(std::move(snapshot.bytes));
      back.SetLoadVersion(kPageFileVersion);
      SetPageFileVersionInForce(kPageFileVersion);
      snapshot.view->Serialize(back);
    }
    SetPageFileVersionInForce(versionBefore);
    m_modified = false;
    m_lastError = "页面文件 " + Quoted(path) + " 不能读入：" + m_lastError;
    return false;
  }
  m_modified = false;
  m_path = path;
  if (childframe::CZQChildFrame* frame = Frame()) {
    if (m_hasReadPlacement) ApplyFramePlacement(*frame, m_readPlacement);
    if (CMainFrame* main = CMainFrame::Instance()) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget())) main->MdiArea()->setActiveSubWindow(sub);
    }
    frame->NoteActivated();
    childframe::SetDispatchEnabled(dispatching);
    if (const PageLoadedHook& hook = InstalledPageLoadedHook()) hook(*frame);
  }
  return m_loadResult != 0;
}

bool CZQDoc::OnSaveDocument(const std::string& path) {
  platform::Archive archive;
  if (!Serialize(archive)) return false;
  if (!platform::WriteFileAtomically(path, archive.Bytes())) {
    return Fail("页面文件 " + Quoted(path) + " 无法保存（原有文件未改动）");
  }
  m_modified = false;
  return true;
}

bool CZQDoc::PrepareClose() {
  if (!CanClosePage(Frame())) return false;
  childframe::CZQChildFrame* frame = Frame();
  const bool splitFrame = frame != nullptr && frame->IsMultiViewFrame();
  if (!splitFrame && m_recordValid && !m_record.m_pageName.empty()) {
    WritePageRecordToStore(m_record);
    OpenPageInfo(&m_record, kPageActionSave);
  }
  return true;
}

int CZQDoc::ConfirmSave() {
  if (!m_recordValid || m_record.m_pageName.empty()) return 0;
  return m_record.ConfirmSave(Frame());
}

bool CZQDoc::OnCloseDocument() {
  childframe::CZQChildFrame* frame = Frame();
  if (frame == nullptr) return false;
  if (!CanClosePage(frame)) return false;
  QWidget* window = frame->parentWidget() != nullptr && qobject_cast<QMdiSubWindow*>(frame->parentWidget())
                        ? frame->parentWidget()
                        : frame;
  return window->close();
}

bool CZQDoc::OpenPageInfo(const settings::CPageInfo* record, int action) {
  switch (action) {
    case kPageActionSave:
      if (record == nullptr || !m_recordValid || record->CanOverwrite() == 0) return true;
      DoSave(PageFilePathOf(record->m_pageName), true);
      return true;
    case kPageActionSaveAlways:
      return record != nullptr && DoSave(PageFilePathOf(record->m_pageName), false);
    case kPageActionClose:
      OnFileCommand(kCommandFileClose);
      return true;
    default:
      return false;
  }
}

bool CZQDoc::DoSave(std::string path, bool replaceName) {
  // The arbitrage page is never saved, nor a default page that shows no analysis (modes 4, 5): the
  // chart the user sees decides, not what the page showed when it split off its side pane.
  if (m_template != nullptr && m_template->CommandId() == kArbitragePageCommand) return Fail("此页面不能保存");
  if (m_template != nullptr && m_template->CommandId() == kDefaultPageCommand) {
    const views::CZQBaseView* shown = ShownPageView();
    if (shown == nullptr || (!shown->IsPageMode(4) && !shown->IsPageMode(5))) return Fail("此页面不能保存");
  }
  if (path.empty() && !PromptPageFileName(false, path, m_template, Frame())) return false;
  if (path.empty()) return Fail("页面文件名无效");
  if (!OnSaveDocument(path)) return false;
  if (replaceName) m_path = path;
  return true;
}

bool CZQDoc::OnFileCommand(std::uint32_t command) {
  switch (command) {
    case kCommandFileClose:
      OnCloseDocument();
      return true;
    case kCommandFileSave:
    case kCommandFileSaveAs: {
      const bool saved = DoSave(command == kCommandFileSave ? m_path : std::string(), true);
      if (saved) {
        SetLastOpenDocument(m_path);
      } else if (!m_lastError.empty()) {
        platform::MessageBox(Frame(), m_lastError, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
      }
      m_lastError.clear();
      return true;
    }
    default:
      return false;
  }
}

void InstallPageLoadedHook(PageLoadedHook hook) { InstalledPageLoadedHook() = std::move(hook); }

void SetLastOpenDocument(const std::string& path) {
  platform::WriteProfileString(frame::AppProfilePath(), "System", "LastOpenDoc", path);
}

std::string LastOpenDocument() {
  return platform::ReadProfileString(frame::AppProfilePath(), "System", "LastOpenDoc", "");
}

void SetShuttingDown(bool on) { g_shuttingDown = on; }
bool IsShuttingDown() { return g_shuttingDown; }
// The flag is the page frames' own: a frame asks it when it tells whether several pages are open.
bool IsClosingAllPages() { return childframe::IsClosingPages(); }

std::vector<childframe::CZQChildFrame*> OpenPageFrames() {
  std::vector<childframe::CZQChildFrame*> frames;
  CMainFrame* main = CMainFrame::Instance();
  if (main != nullptr && main->MdiArea() != nullptr) {
    for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
      auto* frame = qobject_cast<childframe::CZQChildFrame*>(sub->widget());
      if (frame != nullptr && !frame->IsDestroyed()) frames.push_back(frame);
    }
    return frames;
  }
  for (CZQDoc* document : LiveDocuments()) {
    if (childframe::CZQChildFrame* frame = document->Frame(); frame != nullptr && !frame->IsDestroyed()) {
      frames.push_back(frame);
    }
  }
  return frames;
}

bool CanClosePage(const QWidget* frame) {
  if (g_shuttingDown || IsClosingAllPages()) return true;
  for (childframe::CZQChildFrame* other : OpenPageFrames()) {
    if (other != frame) return true;
  }
  return false;
}

int CloseAllPages(const QWidget* keep) {
  childframe::SetClosingPages(true);
  const auto reset = qScopeGuard([] { childframe::SetClosingPages(false); });
  int closed = 0;
  std::vector<QPointer<QWidget>> windows;
  for (childframe::CZQChildFrame* frame : OpenPageFrames()) {
    if (frame == keep) continue;
    auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
    windows.emplace_back(sub != nullptr ? static_cast<QWidget*>(sub) : frame);
  }
  for (const QPointer<QWidget>& window : windows) {
    if (!window.isNull() && window->close()) ++closed;
  }
  return closed;
}

}  // namespace pages
