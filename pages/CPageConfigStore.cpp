#include "pages/CPageConfigStore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <algorithm>
#include <charconv>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameGlobals.h"
#include "foundation/CStockRecord.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"
#include "foundation/WindowStyleFile.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/PageFile.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "frame/AppProfile.h"

namespace pages {
namespace {

namespace key = page_key;

// The record of the active page frame, for the operations given no record.
const settings::CPageInfo* ActivePageRecord() {
  const CZQDoc* document = CZQDoc::OfFrame(childframe::GetActiveChildFrame());
  return document != nullptr ? &document->PageRecord() : nullptr;
}

bool FileExists(const std::string& path) { return !path.empty() && QFile::exists(QString::fromStdString(path)); }

// A user page's file, only when the page's name is its file's name exactly: a name that the file
// rule would change never reaches another page's file.
std::string OwnFilePath(const settings::CPageInfo& record) {
  if (settings::PlainPageFileName(record.m_pageName) != record.m_pageName) return {};
  return record.GetFilePath(kPageFileExtension);
}

void ShowStoreMessage(QWidget* parent, const std::string& text) { platform::MessageBox(parent, text); }

class SectionReader {
 public:
  explicit SectionReader(std::vector<std::pair<std::string, std::string>> entries) : m_entries(std::move(entries)) {}
  std::string Text(const char* name) const {
    const std::string* value = Find(name);
    return value != nullptr ? *value : std::string();
  }
  int Int(const char* name, int defaultValue) const {
    const std::string* value = Find(name);
    return value == nullptr || value->empty() ? defaultValue : platform::ParseProfileInt(*value);
  }

 private:
  const std::string* Find(const char* name) const {
    const std::string_view wanted(name);
    for (const auto& [entry, value] : m_entries) {
      if (SamePageName(entry, wanted)) return &value;
    }
    return nullptr;
  }
  std::vector<std::pair<std::string, std::string>> m_entries;
};

}  // namespace

std::string FormatPageText(std::string_view text, const std::string& name) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .replace(QStringLiteral("%s"), QString::fromStdString(name))
      .toStdString();
}

std::string PageNameProblem(const std::string& name) {
  if (name.find_first_of(kForbiddenPageNameCharacters) != std::string::npos) return kForbiddenPageNameText;
  if (!settings::IsValidPageName(name)) return kUnusablePageNameText;
  return {};
}

CPageConfigStore::CPageConfigStore(std::string path) : m_path(std::move(path)) {}

std::string CPageConfigStore::GetFileName() const {
  if (!m_path.empty()) return m_path;
  return foundation::GetPathByKind(foundation::path_kind::kSelfDir) + kPageConfigFile;
}

std::vector<std::string> CPageConfigStore::PageNames() const { return platform::ReadProfileSectionNames(GetFileName()); }

int CPageConfigStore::LoadPageRecord(const std::string& name, settings::CPageInfo* record) const {
  if (record == nullptr) return 0;
  int result = 1;
  if (const std::int32_t kind = LookupSystemPageKind(name); kind != 0) {
    record->m_pageName = name;
    record->m_pageId = kind;
    record->m_showInMainMenu = 0;
    result = -1;
  } else {
    const SectionReader section(ReadSection(name));
    record->m_pageName = name;
    record->m_hotKey = section.Text(key::kHotKey);
    record->m_description = section.Text(key::kDescription);
    record->m_pageId = section.Int(key::kPageId, 0);
    record->m_menuId = section.Int(key::kMenuId, 0);
    record->m_mainMenuId = section.Int(key::kMainMenuId, 0);
    record->m_toolBarId = section.Int(key::kToolBarId, 0);
    record->m_showInMainMenu = section.Int(key::kShowInMainMenu, 1);
    record->m_openTypes.ParseText(section.Text(key::kOpenTypes));
    record->m_openCode = section.Text(key::kOpenCode);
    record->m_fixedSize = section.Int(key::kFixedSize, 0);
    record->m_group = section.Int(key::kGroup, 0);
    record->m_noOverwrite = section.Int(key::kNoOverwrite, 0);
    record->m_fixedTabName = section.Text(key::kFixedTabName);
    record->m_styleMask = section.Int(key::kStyleMask, 0xFFFF);
    record->m_autoScale = section.Int(key::kAutoScale, 1);
    record->m_minWidth = section.Int(key::kMinWidth, 600);
    record->m_minHeight = section.Int(key::kMinHeight, 400);
  }
  // A page of its own file needs the file; any other needs a page id. An unusable record is only
  // reported: a look-up removes nothing (the section or file may be the user's work in progress).
  const bool usable =
      record->m_pageId == settings::CPageInfo::kSplitPageId ? FileExists(OwnFilePath(*record)) : record->m_pageId != 0;
  return usable ? result : 0;
}

int CPageConfigStore::WritePageRecord(const settings::CPageInfo* record, int force) {
  if (record == nullptr) return 0;
  if (force == 0 && record->CanOverwrite() == 0) return 0;
  if (record->m_pageName.empty() || !settings::IsValidPageName(record->m_pageName)) return 0;
  const std::string& section = record->m_pageName;
  const bool written = WriteString(section, key::kHotKey, record->m_hotKey) != 0 &&
                       WriteString(section, key::kDescription, record->m_description) != 0 &&
                       WriteInt(section, key::kPageId, record->m_pageId) != 0 &&
                       WriteInt(section, key::kNoOverwrite, record->m_noOverwrite) != 0 &&
                       WriteString(section, key::kFixedTabName, record->m_fixedTabName) != 0 &&
                       WriteInt(section, key::kFixedSize, record->m_fixedSize) != 0;
  return written ? 1 : 0;
}

int CPageConfigStore::DeletePage(const settings::CPageInfo* record) {
  if (record == nullptr || record->IsSystemPage()) return 0;
  const std::string path = OwnFilePath(*record);
  if (!FileExists(path)) return 0;
  // A file that cannot be removed does not keep the page: its section goes all the same.
  QFile::remove(QString::fromStdString(path));
  return platform::DeleteProfileSection(GetFileName(), record->m_pageName) ? 1 : 0;
}

int CPageConfigStore::DeletePageByName(const std::string& name) {
  if (name.empty()) return 0;
  settings::CPageInfo record;
  if (LoadPageRecord(name, &record) == 0) return 0;
  return DeletePage(&record);
}

int CPageConfigStore::RenamePage(const std::string& oldName, const std::string& newName, QWidget* parent) {
  if (newName.empty() || SamePageName(oldName, newName)) return 0;
  if (const std::string problem = PageNameProblem(newName); !problem.empty()) {
    ShowStoreMessage(parent, problem);
    return 0;
  }
  settings::CPageInfo record;
  if (LoadPageRecord(oldName, &record) != 1) return 0;
  settings::CPageInfo taken;
  taken.m_pageName = newName;
  // A section of the new name that is no usable page still holds someone's keys: it stays too.
  if (LoadPageRecord(newName, &taken) != 0 || PageExists(&taken) != 0) {
    ShowStoreMessage(parent, FormatPageText(kPageNameTakenText, newName));
    return 0;
  }
  const std::string oldFile = OwnFilePath(record);
  if (oldFile.empty()) return 0;
  settings::CPageInfo renamed = record;
  renamed.m_pageName = newName;
  const std::string newFile = OwnFilePath(renamed);
  if (FileExists(oldFile)) {
    // A file of the new name that names no page is not replaced: the rename stops there.
    if (newFile.empty() || !QFile::rename(QString::fromStdString(oldFile), QString::fromStdString(newFile))) {
      ShowStoreMessage(parent, FormatPageText("页面文件不能改名为 \"%s\"：已有同名文件或无法写入。", newName));
      return 0;
    }
  }
  // Every key of the old section goes over, then the record's own keys.
  const std::string path = GetFileName();
  for (const auto& [entry, value] : platform::ReadProfileSection(path, oldName)) {
    platform::WriteProfileString(path, newName, entry, value);
  }
  if (WritePageRecord(&renamed, 1) == 0) {
    platform::DeleteProfileSection(path, newName);
    if (FileExists(newFile)) QFile::rename(QString::fromStdString(newFile), QString::fromStdString(oldFile));
    return 0;
  }
  platform::DeleteProfileSection(path, oldName);
  return 1;
}

int CPageConfigStore::WritePageValue(const std::string& name, const std::string& value,
                                     const settings::CPageInfo* record) {
  if (record == nullptr) record = ActivePageRecord();
  if (record == nullptr || record->m_pageName.empty()) return 0;
  return WriteString(record->m_pageName, name, value);
}

int CPageConfigStore::ReadPageList(const std::string& name, std::vector<std::string>& parts,
                                   const settings::CPageInfo* record) const {
  parts.clear();
  if (record == nullptr) record = ActivePageRecord();
  if (record == nullptr || record->m_pageName.empty()) return 0;
  const std::string value = ReadString(record->m_pageName, name, "");
  if (value.empty()) return 0;
  return foundation::SplitString(value, ",", parts);
}

int CPageConfigStore::ReadLinkedUnits(std::uint16_t unitId, std::vector<int>& ids,
                                      const settings::CPageInfo* record) const {
  ids.clear();
  std::vector<std::string> parts;
  ReadPageList(std::to_string(unitId), parts, record);
  for (const std::string& part : parts) {
    int id = 0;
    const char* end = part.data() + part.size();
    const auto [at, error] = std::from_chars(part.data(), end, id);
    if (error == std::errc() && at == end) ids.push_back(id);
  }
  return static_cast<int>(ids.size());
}

int CPageConfigStore::WriteLinkedUnits(std::uint16_t unitId, const std::vector<int>& ids,
                                       const settings::CPageInfo* record) {
  std::string text;
  for (const int id : ids) text += std::to_string(id) + ",";
  return WritePageValue(std::to_string(unitId), text, record);
}

int CPageConfigStore::CopyLayoutValues(const std::string& from, const settings::CPageInfo& to) {
  if (from.empty() || to.m_pageName.empty() || SamePageName(from, to.m_pageName)) return 0;
  const auto isLayoutKey = [](const std::string& key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::string path = GetFileName();
  for (const auto& [entry, value] : platform::ReadProfileSection(path, to.m_pageName)) {
    if (isLayoutKey(entry)) platform::DeleteProfileKey(path, to.m_pageName, entry);
  }
  int written = 0;
  for (const auto& [entry, value] : platform::ReadProfileSection(path, from)) {
    if (isLayoutKey(entry) && platform::WriteProfileString(path, to.m_pageName, entry, value)) ++written;
  }
  return written;
}

int CPageConfigStore::PageExists(const settings::CPageInfo* record) const {
  if (record == nullptr) return 0;
  if (record->IsSystemPageName() != 0) return -1;
  for (const std::string& name : PageNames()) {
    if (SamePageName(name, record->m_pageName)) return 1;
  }
  return 0;
}

int CPageConfigStore::FindPageForStock(const foundation::CStockRecord* stock, settings::CPageInfo* record,
                                       const settings::CPageInfo* current) const {
  if (stock == nullptr || record == nullptr) return 0;
  int group = current != nullptr && current->m_group > 0 ? current->m_group : 1;
  if (group == 2) group = 1;
  const std::string code = stock->GetCodeText();
  const std::uint16_t marketType = stock->Code().marketType;
  const settings::CSysConfig* config = settings::GetSysConfig();
  for (const std::string& name : PageNames()) {
    if (LoadPageRecord(name, record) == 0 || record->m_group != group) continue;
    if (config != nullptr && config->TestModeBits(record->m_styleMask) == 0) continue;
    if (!code.empty() && record->m_openCode.find(code) != std::string::npos) return 1;
    if (record->MatchesMarketType(marketType)) return 1;
  }
  return 0;
}

int CPageConfigStore::RegisterHotKeys(const settings::CPageInfo* record) const {
  if (record != nullptr) {
    const CKeyboardEntry entry{record->m_hotKey, record->m_pageName};
    SendKeyboardEntry(&entry, kAnnounceEntry);
    return 1;
  }
  const std::vector<std::string> names = PageNames();
  if (names.empty()) return 0;
  for (const std::string& name : names) {
    settings::CPageInfo page;
    if (LoadPageRecord(name, &page) != 1) continue;
    const CKeyboardEntry entry{page.m_hotKey, page.m_pageName};
    SendKeyboardEntry(&entry, kAnnounceEntry);
  }
  return 1;
}

CPageConfigStore& GetPageConfigStore() {
  static CPageConfigStore store;
  return store;
}

std::string GetDefaultPageName() {
  if (QCoreApplication::instance() == nullptr) return {};
  std::string name = platform::ReadProfileString(frame::AppProfilePath(), "页面", "缺省页面", "");
  if (!name.empty()) return name;
  foundation::PageStyle style;
  if (foundation::GetWindowStyleFile().ReadCurrentStyle(style) != 0 && !style.defaultPage.empty()) {
    return style.defaultPage;
  }
  return "报价";
}

int ClosePageForDeletion(const std::string& name, bool close) {
  const std::vector<childframe::CZQChildFrame*> frames = OpenPageFrames();
  CZQDoc* open = nullptr;
  for (childframe::CZQChildFrame* frame : frames) {
    CZQDoc* document = CZQDoc::OfFrame(frame);
    if (document != nullptr && SamePageName(document->PageRecord().m_pageName, name)) {
      open = document;
      break;
    }
  }
  if (open == nullptr) return 1;
  if (frames.size() < 2) return 0;
  if (!close) return 1;
  settings::CPageInfo record = open->PageRecord();
  if (!record.m_pageName.empty()) GetPageConfigStore().WritePageRecord(&record, 0);
  open->OpenPageInfo(&record, kPageActionClose);
  return 1;
}

int SendKeyboardEntry(const CKeyboardEntry* entry, int flag) {
  if (entry == nullptr || entry->hotKey.empty()) return 0;
  foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
  // An unloaded library is not loaded for this: the program binds it at start-up.
  if (!library.IsLoaded()) return 0;
  std::int32_t value = flag;
  FormulaEditorRequest request;
  request.data1 = &value;
  request.data2 = const_cast<CKeyboardEntry*>(entry);
  request.code = kKeyboardPageEntry;
  library.OpenExpress(0, &request);
  return 1;
}

}  // namespace pages
