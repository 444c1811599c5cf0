#include "pages/PageStoreCommands.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>

#include <algorithm>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "childframe/PageHooks.h"
#include "marketdata/StockLookup.h"
#include "pages/COrvDlgNewPage.h"
#include "pages/CommandPageNames.h"
#include "pages/CPageConfigStore.h"
#include "pages/CTabManagerWnd.h"
#include "pages/CViewCutPage.h"
#include "pages/CWorkMan.h"
#include "pages/CZQDoc.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/PageFile.h"
#include "pages/PageViewServices.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace pages {
namespace {

constexpr const char* kOverwriteQuestion = "版面\" %s \"已经存在，是否覆盖？";
constexpr const char* kSameAsCurrentText = "不能保存和当前相同的版面!";
constexpr const char* kNoPageText = "没有可保存的页面";
constexpr const char* kNotUserPageText = "版面属性只对保存过的用户页面有效，请先用“页面另存为”保存当前页面。";

void Warn(QWidget* parent, const std::string& text) {
  platform::MessageBox(parent, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

CZQDoc* ActiveDocument() { return CZQDoc::OfFrame(childframe::GetActiveChildFrame()); }

// A name for a new page that no page has yet.
std::string SuggestedPageName() {
  CPageConfigStore& store = GetPageConfigStore();
  for (int n = 1;; ++n) {
    settings::CPageInfo record;
    record.m_pageName = "新页面" + std::to_string(n);
    if (store.PageExists(&record) == 0 && store.LoadPageRecord(record.m_pageName, &record) == 0) return record.m_pageName;
  }
}

// An existing page of the name is replaced only when the user says so.
bool MayWriteOver(QWidget* parent, const settings::CPageInfo& record) {
  if (GetPageConfigStore().PageExists(&record) != 1) return true;
  const platform::MessageBoxStyle question{platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2};
  return platform::MessageBox(parent, FormatPageText(kOverwriteQuestion, record.m_pageName), question) ==
         platform::MessageBoxAnswer::Yes;
}

// A page that now has a name of its own: its hot key announced, its place in the current work
// space, its window's title and tab.
void TakeNewName(childframe::CZQChildFrame* frame, const settings::CPageInfo& record) {
  GetPageConfigStore().RegisterHotKeys(&record);
  AddPageNameToGroup(record.m_pageName);
  if (frame == nullptr) return;
  frame->setWindowTitle(QString::fromStdString(record.m_pageName));
  if (CTabManagerWnd* bar = GetTabManagerWnd()) bar->RebindPageTab(frame, record.m_pageName);
}

// The tabs of the current work space read again (pages deleted meanwhile leave it).
void ReloadWorkSpaceTabs() {
  if (CTabManagerWnd* bar = GetTabManagerWnd(); bar != nullptr && bar->IsAttached()) {
    bar->LoadGroup(CurrentPageGroup(), false);
  }
}

void WithdrawHotKey(const settings::CPageInfo& record) {
  const CKeyboardEntry entry{record.m_hotKey, record.m_pageName};
  SendKeyboardEntry(&entry, kWithdrawEntry);
}

}  // namespace

childframe::CZQChildFrame* OpenNamedPageOrSay(const std::string& name, QWidget* parent) {
  CZQDocManager* manager = GetDocManager();
  if (manager == nullptr) return nullptr;
  childframe::CZQChildFrame* frame = nullptr;
  if (!manager->OpenPageByName(name, &frame) || frame == nullptr) {
    if (!manager->LastError().empty()) Warn(parent, manager->LastError());
    return nullptr;
  }
  return frame;
}

childframe::CZQChildFrame* NewPageWithDialog(QWidget* parent, const std::string& name) {
  COrvDlgNewPage dialog(parent);
  dialog.m_mode = kModeNewPage;
  dialog.m_page.m_pageName = name.empty() ? SuggestedPageName() : name;
  if (dialog.DoModal() != controls::kIdOk) return nullptr;
  settings::CPageInfo record = dialog.m_page;
  if (!MayWriteOver(parent, record)) return nullptr;
  CZQDocManager* manager = GetDocManager();
  CZQMultiDocTemplate* split = manager != nullptr ? manager->FindCommandTemplate(kSplitPageCommand) : nullptr;
  std::string error = "不能新建页面";
  CZQDoc* document = split != nullptr ? split->OpenDocumentFile({}, true, &error) : nullptr;
  if (document == nullptr) {
    Warn(parent, error);
    return nullptr;
  }
  record.m_pageId = kSplitPageCommand;
  record.m_changeCount = 0;
  // The page is a user page once its file and its record are there.
  if (!document->OpenPageInfo(&record, kPageActionSaveAlways)) {
    Warn(parent, document->LastError());
    return document->Frame();
  }
  document->SetPageRecord(record, true);
  GetPageConfigStore().WritePageRecord(&record, 1);
  TakeNewName(document->Frame(), record);
  return document->Frame();
}

CommandPageRecord FindCommandPageRecord(const std::string& name) {
  settings::CPageInfo record;
  const int found = GetPageConfigStore().LoadPageRecord(name, &record);
  if (found == 0) return CommandPageRecord::kMissing;
  if (found == 1 && record.m_pageId == kDefaultPageCommand &&
      !QFile::exists(QString::fromStdString(record.GetFilePath(kPageFileExtension)))) {
    return CommandPageRecord::kBuiltInChart;
  }
  return CommandPageRecord::kOwnPage;
}

std::string FindOrCreateCommandPage(const foundation::StockCode* code, int command, std::int32_t modeWord,
                                    QWidget* parent) {
  std::string name = CommandPageName(code, command, modeWord);
  if (name.empty()) return name;
  switch (FindCommandPageRecord(name)) {
    case CommandPageRecord::kBuiltInChart: return {};
    case CommandPageRecord::kMissing: NewPageWithDialog(parent, name); break;
    case CommandPageRecord::kOwnPage: break;
  }
  return name;
}

bool SaveActivePageAs(QWidget* parent) {
  CZQDoc* document = ActiveDocument();
  if (document == nullptr) {
    Warn(parent, kNoPageText);
    return false;
  }
  const settings::CPageInfo current = document->PageRecord();
  COrvDlgNewPage dialog(parent);
  dialog.m_mode = kModeSaveAs;
  dialog.m_caption = "版面另保存为...";
  dialog.m_page = current;
  if (dialog.DoModal() != controls::kIdOk) return false;
  settings::CPageInfo record = dialog.m_page;
  if (SamePageName(record.m_pageName, current.m_pageName)) {
    Warn(parent, kSameAsCurrentText);
    return false;
  }
  if (!MayWriteOver(parent, record)) return false;
  // The page opens again through the template it is shown with (a page without one as a plain page).
  record.m_pageId = document->Template() != nullptr ? document->Template()->CommandId() : kDefaultPageCommand;
  record.m_changeCount = 0;
  if (!document->OpenPageInfo(&record, kPageActionSaveAlways)) {
    Warn(parent, document->LastError());
    return false;
  }
  document->SetPageRecord(record, true);
  GetPageConfigStore().WritePageRecord(&record, 1);
  // The links between the page's units and its tables' fields go with it to its new name.
  GetPageConfigStore().CopyLayoutValues(current.m_pageName, record);
  TakeNewName(document->Frame(), record);
  return true;
}

bool OpenPageWithDialog(QWidget* parent) {
  COrvDlgNewPage dialog(parent);
  dialog.m_mode = kModeOpenPage;
  dialog.m_caption = "打开版面";
  const bool chosen = dialog.DoModal() == controls::kIdOk;
  // Pages deleted in the dialog are gone from the work space too.
  ReloadWorkSpaceTabs();
  if (!chosen || dialog.m_page.m_pageName.empty()) return false;
  return OpenNamedPageOrSay(dialog.m_page.m_pageName, parent) != nullptr;
}

bool ShowPageProperties(QWidget* parent) {
  CZQDoc* document = ActiveDocument();
  CPageConfigStore& store = GetPageConfigStore();
  settings::CPageInfo record;
  const std::string name = document != nullptr ? document->PageRecord().m_pageName : std::string();
  if (document == nullptr || name.empty() || store.LoadPageRecord(name, &record) != 1) {
    Warn(parent, kNotUserPageText);
    return false;
  }
  COrvDlgNewPage dialog(parent);
  dialog.m_mode = kModeProperties;
  dialog.m_caption = "版面属性";
  dialog.m_page = record;
  if (dialog.DoModal() != controls::kIdOk) return false;
  settings::CPageInfo edited = dialog.m_page;
  if (SamePageName(edited.m_pageName, name)) {
    // Letter case alone names the same page.
    edited.m_pageName = name;
  } else {
    if (store.RenamePage(name, edited.m_pageName, parent) == 0) return false;
    RenamePageInWorkSpaces(name, edited.m_pageName);
    if (CTabManagerWnd* bar = GetTabManagerWnd()) bar->RenamePageTab(name, edited.m_pageName);
  }
  store.WritePageRecord(&edited, 1);
  WithdrawHotKey(record);
  store.RegisterHotKeys(&edited);
  edited.m_changeCount = document->PageRecord().m_changeCount;
  document->SetPageRecord(edited, document->IsPageRecordValid());
  if (childframe::CZQChildFrame* frame = document->Frame()) frame->setWindowTitle(QString::fromStdString(edited.m_pageName));
  return true;
}

std::vector<std::string> WorkSpaceNames() { return platform::ReadProfileSectionNames(GetWindowTabIniPath()); }

bool OpenWorkSpace(const std::string& name) {
  CTabManagerWnd* bar = GetTabManagerWnd();
  if (bar == nullptr || !bar->IsAttached() || name.empty()) return false;
  return bar->LoadGroup(name, true);
}

void RunWorkSpaceManager(QWidget* parent) {
  CWorkMan dialog(parent);
  const bool opened = dialog.DoModal() == controls::kIdOk && dialog.OpenedWorkSpace();
  if (!opened) ReloadWorkSpaceTabs();
}

void RenamePageInWorkSpaces(const std::string& oldName, const std::string& newName) {
  const std::string path = GetWindowTabIniPath();
  for (const std::string& section : WorkSpaceNames()) {
    const auto entries = platform::ReadProfileSection(path, section);
    const bool lists = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return SamePageName(e.first, oldName); });
    if (!lists) continue;
    platform::DeleteProfileSection(path, section);
    for (const auto& [key, value] : entries) {
      const bool renamed = SamePageName(key, oldName);
      platform::WriteProfileString(path, section, renamed ? newName : key,
                                   renamed && SamePageName(value, oldName) ? newName : value);
    }
  }
}

bool RunPageStoreCommand(std::uint32_t command, QWidget* parent) {
  switch (command) {
    case kCommandFileNew:
      NewPageWithDialog(parent);
      return true;
    case kCommandFileOpen:
      OpenPageWithDialog(parent);
      return true;
    case kCommandFileSaveAs:
      SaveActivePageAs(parent);
      return true;
    case kCommandPageProperties:
      ShowPageProperties(parent);
      return true;
    case kCommandOpenPageFile:
      if (CZQDocManager* manager = GetDocManager()) manager->OnFileOpen(parent);
      return true;
    case kCommandWorkSpaceManager:
      RunWorkSpaceManager(parent);
      return true;
    default:
      return false;
  }
}

void InstallPageStoreServices() {
  InstallPageStore({
      .loadPageRecord = [](const std::string& name, settings::CPageInfo& record) {
        return GetPageConfigStore().LoadPageRecord(name, &record);
      },
      .writePageRecord = [](const settings::CPageInfo& record) {
        return GetPageConfigStore().WritePageRecord(&record, 0) != 0;
      },
      .defaultPageName = &GetDefaultPageName,
  });
  // A frame's page switch: 动态显示牌 gets its start command, a default page opened for an
  // instrument its intraday trend.
  InstallPageSwitch([](childframe::CZQChildFrame& frame, std::int32_t* command, int value) {
    return frame.OpenPageWithCode(command, nullptr, value, nullptr) != 0;
  });
  InstallLinkedUnitIds([](const std::string& unitId, const CViewCutPage& page) {
    std::vector<std::string> ids;
    const CZQDoc* document = CZQDoc::OfFrame(page.GetPageFrame());
    GetPageConfigStore().ReadPageList(unitId, ids, document != nullptr ? &document->PageRecord() : nullptr);
    return ids;
  });
  childframe::InstallOpenNamedPageHook([](const std::string& name) {
    return OpenNamedPageOrSay(name, childframe::GetActiveChildFrame());
  });
  childframe::InstallPageForStockHook(
      [](childframe::CZQChildFrame& frame, const foundation::StockCode& code) -> childframe::CZQChildFrame* {
        CPageConfigStore& store = GetPageConfigStore();
        const CZQDoc* document = CZQDoc::OfFrame(&frame);
        const std::string currentName = document != nullptr ? document->PageRecord().m_pageName : std::string();
        settings::CPageInfo current;
        const bool hasCurrent = !currentName.empty() && store.LoadPageRecord(currentName, &current) != 0;
        settings::CPageInfo found;
        if (store.FindPageForStock(marketdata::FindStock(&code, false), &found, hasCurrent ? &current : nullptr) != 1 ||
            SamePageName(found.m_pageName, currentName)) {
          return nullptr;
        }
        return OpenNamedPageOrSay(found.m_pageName, &frame);
      });
}

void UninstallPageStoreServices() {
  InstallPageStore({});
  InstallPageSwitch({});
  InstallLinkedUnitIds({});
  childframe::InstallOpenNamedPageHook({});
  childframe::InstallPageForStockHook({});
}

}  // namespace pages
