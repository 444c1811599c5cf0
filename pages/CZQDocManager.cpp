#include "pages/CZQDocManager.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <utility>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/PageStoreCommands.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "frame/CMainFrame.h"
#include "views/CZQBaseView.h"

namespace pages {
namespace {

CZQDocManager* g_docManager = nullptr;

PageStoreHooks& InstalledPageStore() {
  static PageStoreHooks hooks;
  return hooks;
}

PageSwitchHook& InstalledPageSwitch() {
  static PageSwitchHook hook;
  return hook;
}

// The command range whose pages open in the quote-board page.
constexpr std::int32_t kFunctionCommandFirst = 26201;
constexpr std::int32_t kFunctionCommandLast = 28401;
// The record a start page's quote list gets for its market.
constexpr std::int32_t kReportKind = 130;
constexpr std::int32_t kMarketListFlags = 0x8100;

void SwitchPage(childframe::CZQChildFrame& frame, std::int32_t* pageCommand, int value) {
  if (const PageSwitchHook& hook = InstalledPageSwitch()) hook(frame, pageCommand, value);
}

void ActivatePageFrame(childframe::CZQChildFrame& frame) {
  if (CMainFrame* main = CMainFrame::Instance()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame.parentWidget())) {
      if (main->MdiArea()->activeSubWindow() != sub) main->MdiArea()->setActiveSubWindow(sub);
    }
  }
  frame.NoteActivated();
}

void ShowError(QWidget* parent, const std::string& text) {
  platform::MessageBox(parent, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

}  // namespace

void InstallPageStore(PageStoreHooks hooks) { InstalledPageStore() = std::move(hooks); }

bool HasPageStore() { return static_cast<bool>(InstalledPageStore().loadPageRecord); }

bool WritePageRecordToStore(const settings::CPageInfo& record) {
  const PageStoreHooks& store = InstalledPageStore();
  return store.writePageRecord ? store.writePageRecord(record) : false;
}

void InstallPageSwitch(PageSwitchHook hook) { InstalledPageSwitch() = std::move(hook); }

std::string GetFilterMenuCfgPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
}

bool PromptPageFileName(bool open, std::string& name, const CZQMultiDocTemplate* pageTemplate, QWidget* parent) {
  platform::FilePickRequest request;
  request.open = open;
  request.title = open ? "打开页面文件" : "保存页面文件";
  request.folder = foundation::GetPathByKind(foundation::path_kind::kSelfDir);
  request.fileName = name;
  request.defaultExtension = "qte";
  request.filter = CZQMultiDocTemplate::FileFilter() + ";;所有文件 (*.*)";
  request.overwritePrompt = !open;
  request.mustExist = open;
  const platform::FilePickReply reply = platform::PickFiles(parent, request);
  if (!reply.accepted || reply.paths.empty()) return false;
  name = reply.paths.front();
  return true;
}

CZQDocManager::CZQDocManager() = default;
CZQDocManager::~CZQDocManager() {
  if (g_docManager == this) g_docManager = nullptr;
}

CZQMultiDocTemplate* CZQDocManager::AddDocTemplate(const PageKind& kind) {
  m_templates.push_back(std::make_unique<CZQMultiDocTemplate>(kind));
  CZQMultiDocTemplate* added = m_templates.back().get();
  SetCommandTemplate(kind.command, added);
  return added;
}

void CZQDocManager::RegisterSystemTemplates() {
  for (const PageKind& kind : SystemPageKinds()) AddDocTemplate(kind);
}

void CZQDocManager::SetCommandTemplate(std::int32_t command, CZQMultiDocTemplate* pageTemplate) {
  if (pageTemplate != nullptr) m_commandTemplates[command] = pageTemplate;
}

CZQMultiDocTemplate* CZQDocManager::FindCommandTemplate(std::int32_t command) const {
  const auto it = m_commandTemplates.find(command);
  return it == m_commandTemplates.end() ? nullptr : it->second;
}

bool CZQDocManager::Fail(std::string text) {
  m_lastError = std::move(text);
  return false;
}

std::string CZQDocManager::GetPageDirectory() const {
  return foundation::GetPathByKind(foundation::path_kind::kSelfDir);
}

CZQDoc* CZQDocManager::OpenDocumentFile(const std::string& path) {
  SetLastOpenDocument(path);
  return OpenPageFile(path);
}

CZQDoc* CZQDocManager::OpenPageFile(const std::string& path) {
  m_lastError.clear();
  std::string bare = path;
  if (!bare.empty() && bare.front() == '"') bare.erase(0, 1);
  if (const std::size_t quote = bare.rfind('"'); quote != std::string::npos) bare.resize(quote);
  QFileInfo info(QString::fromStdString(bare));
  // A link opens the file it points to.
  const QString full = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
  // A file of one plain page (a chart page alone in its frame) opens as a plain page again; every
  // other page file opens as a split page.
  const bool plain = CViewCutPage::IsPlainPageFile(full.toStdString());
  CZQMultiDocTemplate* pageTemplate = plain ? FindCommandTemplate(kDefaultPageCommand) : nullptr;
  if (pageTemplate == nullptr) pageTemplate = FindCommandTemplate(kSplitPageCommand);
  if (pageTemplate == nullptr) {
    Fail("页面文件不能打开：没有页面模板");
    return nullptr;
  }
  std::string error;
  CZQDoc* document = pageTemplate->OpenDocumentFile(full.toStdString(), true, &error);
  if (document == nullptr) Fail(error);
  return document;
}

childframe::CZQChildFrame* CZQDocManager::NewPage(CZQMultiDocTemplate* pageTemplate) {
  std::string error;
  CZQDoc* document = pageTemplate->OpenDocumentFile({}, true, &error);
  if (document == nullptr) {
    Fail(error);
    return nullptr;
  }
  return document->Frame();
}

childframe::CZQChildFrame* CZQDocManager::OpenCommandPage(std::int32_t command, bool activate, int value,
                                                          std::int32_t* pageCommand) {
  m_lastError.clear();
  if (CZQMultiDocTemplate* pageTemplate = FindCommandTemplate(command)) {
    childframe::CZQChildFrame* frame = OpenTemplatePage(pageTemplate, command, activate, value, pageCommand);
    if (frame != nullptr || !activate) return frame;
    return m_lastError.empty() ? NewPage(pageTemplate) : nullptr;
  }
  if (m_templates.empty()) {
    Fail("页面不能打开：没有页面模板");
    return nullptr;
  }
  return OpenTemplatePage(m_templates.front().get(), command, activate, value, pageCommand);
}

childframe::CZQChildFrame* CZQDocManager::OpenTemplatePage(CZQMultiDocTemplate* pageTemplate, std::int32_t command,
                                                           bool activate, int value, std::int32_t* pageCommand) {
  if (pageTemplate == nullptr) return nullptr;
  const std::vector<CZQDoc*> documents = pageTemplate->Documents();
  if (!documents.empty()) {
    bool hadFrame = false;
    for (CZQDoc* document : documents) {
      childframe::CZQChildFrame* frame = document->Frame();
      if (frame == nullptr || frame->IsDestroyed()) continue;
      hadFrame = true;
      if (IsSystemPageKindName(document->PageRecord().m_pageName, nullptr) != 0) {
        if (activate) ActivatePageFrame(*frame);
        return frame;
      }
    }
    return hadFrame ? NewPage(pageTemplate) : nullptr;
  }
  if (!activate) return nullptr;
  childframe::CZQChildFrame* frame = NewPage(pageTemplate);
  if (frame == nullptr) return nullptr;
  if (command == kDefaultPageCommand) {
    std::int32_t intraday = kIntradayTrendCommand;
    if (pageCommand == nullptr && value != 0) pageCommand = &intraday;
    SwitchPage(*frame, pageCommand, value);
  }
  ActivatePageFrame(*frame);
  return frame;
}

void CZQDocManager::RunFirstShow(childframe::CZQChildFrame& frame) {
  if (!m_firstShowDeferred) frame.OnFirstShow();
}

int LoadPageRecordFromStore(const std::string& name, settings::CPageInfo& record) {
  const PageStoreHooks& store = InstalledPageStore();
  if (store.loadPageRecord) return store.loadPageRecord(name, record);
  const std::int32_t command = LookupSystemPageKind(name);
  if (command == 0) return 0;
  record.m_pageName = name;
  record.m_pageId = command;
  return -1;
}

bool CZQDocManager::OpenPageByName(const std::string& givenName, childframe::CZQChildFrame** frameOut) {
  m_lastError.clear();
  const PageStoreHooks& store = InstalledPageStore();
  std::string name = givenName;
  if (name.empty() && store.defaultPageName) name = store.defaultPageName();
  if (name.empty()) return Fail("没有可打开的缺省页面");
  settings::CPageInfo record;
  int found = 0;
  if (store.loadPageRecord) {
    found = store.loadPageRecord(name, record);
  } else if (const std::int32_t command = LookupSystemPageKind(name); command != 0) {
    record.m_pageName = name;
    record.m_pageId = command;
    found = -1;
  } else {
    return Fail("页面 \"" + name + "\" 不能打开：页面设置暂不可用");
  }
  if (found == 0) return Fail(" 抱歉！ \"" + name + "\" 版面不存在或已经损坏,请重新建立。");

  childframe::CZQChildFrame* frame = nullptr;
  if (found == 1) {
    // A user page that is open already comes to the front: a second window of it would save over
    // the first one's changes in the same page file.
    for (childframe::CZQChildFrame* open : OpenPageFrames()) {
      const CZQDoc* document = CZQDoc::OfFrame(open);
      if (document == nullptr || !SamePageName(document->PageRecord().m_pageName, name)) continue;
      ActivatePageFrame(*open);
      if (frameOut != nullptr) *frameOut = open;
      return true;
    }
    CZQMultiDocTemplate* pageTemplate = FindCommandTemplate(record.m_pageId);
    if (pageTemplate == nullptr) return Fail("页面 \"" + name + "\" 的页面种类不能打开");
    std::string error;
    frame = pageTemplate->OpenPageFile(record, &error);
    // The page stays in the page store: a file that cannot be read now may be readable later,
    // and the user is told which page and why.
    if (frame == nullptr) {
      return Fail(DamagedPageText(name) + "\n" + error);
    }
  } else {
    record.m_pageName = name;
    frame = OpenPageByCommand(record.m_pageId, true, 0, nullptr);
    if (frame == nullptr) {
      if (m_lastError.empty()) m_lastError = "页面 \"" + name + "\" 不能打开";
      return false;
    }
    if (record.m_pageId == kQuoteBoardCommand) {
      std::int32_t start = kStartCommand;
      SwitchPage(*frame, &start, 0);
    }
  }
  if (CZQDoc* document = CZQDoc::OfFrame(frame)) document->SetPageRecord(record, true);
  RunFirstShow(*frame);
  if (frameOut != nullptr) *frameOut = frame;
  return true;
}

childframe::CZQChildFrame* CZQDocManager::OpenStartPages() {
  const std::string cfg = GetFilterMenuCfgPath();
  const std::string startName = platform::ReadProfileString(cfg, kStartPageSection, kStartPageNameKey, "");
  std::string reasons;
  if (!startName.empty()) {
    childframe::CZQChildFrame* frame = nullptr;
    if (OpenPageByName(startName, &frame)) return frame;
    reasons = m_lastError;
  }
  // The start command lies in the function range, whose pages open in the quote board.
  std::int32_t start = kStartCommand;
  const std::int32_t command =
      start >= kFunctionCommandFirst && start <= kFunctionCommandLast ? kQuoteBoardCommand : start;
  childframe::CZQChildFrame* frame = OpenPageByCommand(command, true, 0, nullptr);
  if (frame == nullptr) {
    if (!reasons.empty()) m_lastError = reasons + "；" + m_lastError;
    return nullptr;
  }
  SwitchPage(*frame, &start, 0);
  // Why a named start page did not open stays to be told.
  m_lastError = reasons;
  const std::string market = platform::ReadProfileString(cfg, kStartPageSection, kStartMarketKey, "");
  if (!market.empty()) {
    settings::CodeRecord record;
    record.kind = kReportKind;
    record.flags = kMarketListFlags;
    bool ok = false;
    record.code.marketType = static_cast<foundation::MarketType>(QString::fromStdString(market).toUInt(&ok, 16) & 0xFFFF);
    auto* view = dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(frame->ActiveView()));
    if (ok && view != nullptr) {
      view->ChangeCode(record, true, true, 0, false);
      view->RecalcLayout(QRect(), -1);
    }
  }
  RunFirstShow(*frame);
  return frame;
}

void CZQDocManager::OnFileNew(QWidget* parent) {
  if (m_templates.empty()) {
    ShowError(parent, "不能新建页面");
    return;
  }
  if (OpenStartPages() == nullptr && !m_lastError.empty()) ShowError(parent, m_lastError);
}

void CZQDocManager::OnFileOpen(QWidget* parent) {
  std::string path;
  if (!PromptPageFileName(true, path, nullptr, parent)) return;
  if (OpenDocumentFile(path) == nullptr && !m_lastError.empty()) ShowError(parent, m_lastError);
}

void InstallDocManager(CZQDocManager* manager) { g_docManager = manager; }
CZQDocManager* GetDocManager() { return g_docManager; }

childframe::CZQChildFrame* OpenPageByCommand(std::int32_t command, bool activate, int value,
                                             std::int32_t* pageCommand) {
  CZQDocManager* manager = GetDocManager();
  if (manager == nullptr) return nullptr;
  childframe::CZQChildFrame* frame = manager->OpenCommandPage(command, activate, value, pageCommand);
  return frame != nullptr && !frame->IsDestroyed() ? frame : nullptr;
}

bool RunPageFileCommand(std::uint32_t command, QWidget* parent) {
  // New page, open page and save as name the page through the page store's dialogs.
  if (RunPageStoreCommand(command, parent)) return true;
  CZQDocManager* manager = GetDocManager();
  switch (command) {
    case kSplitPageCommand:
      // A new split page of its own, beside any split page already open.
      if (manager != nullptr) {
        if (CZQMultiDocTemplate* split = manager->FindCommandTemplate(kSplitPageCommand)) {
          std::string error;
          if (split->OpenDocumentFile({}, true, &error) == nullptr) platform::MessageBox(parent, error);
        }
      }
      return true;
    case kCommandFileClose:
    case kCommandFileSave: {
      CZQDoc* document = CZQDoc::OfFrame(childframe::GetActiveChildFrame());
      if (document != nullptr) document->OnFileCommand(command);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace pages
