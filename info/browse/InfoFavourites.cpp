#include "info/browse/InfoFavourites.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "childframe/InfoModuleOperate.h"
#include "controls/OrvFileDialog.h"
#include "foundation/CStockRecord.h"
#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/browse/DlgInfoSearch.h"
#include "info/service/CViewInfo.h"
#include "info/service/DlgToolBarInfoTree.h"
#include "info/service/NewsTreeCtrl.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"

namespace info {
namespace {

namespace ib = info_browser;
namespace f = info_field;

constexpr std::string_view kFavouriteNameChars = "/\\:*?\"<>|";
constexpr std::size_t kFavouritePageReadLimit = std::size_t{64} << 20;

std::string FavouriteLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The base name of a path: no folder, no extension.
std::string FavouriteBaseName(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
}

}  // namespace

std::string InfoFavouritesFile() {
  const std::string folder = foundation::GetInfoFavoritesPath("");
  return folder.empty() ? std::string() : folder + ib::kFavouritesFile;
}

std::string CleanFileNameText(std::string_view title) {
  const std::size_t slash = title.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view folder = title.substr(0, nameStart);
  std::string_view rest = title.substr(nameStart);
  const std::size_t dot = rest.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : rest.substr(dot);
  std::string_view name = rest.substr(0, dot == std::string_view::npos ? rest.size() : dot);
  name = name.substr(0, std::min(name.size(), name.find_first_of(kFavouriteNameChars)));
  return std::string(folder) + std::string(name) + std::string(extension);
}

std::vector<std::byte> FindKeptInfoRecord(std::span<const std::byte> record, const std::string& file) {
  if (record.size() < kInfoIndexRecordBytes) return {};
  const std::string title = FavouriteLowerAscii(InfoTitle(record));
  for (const auto& kept : foundation::LoadFixedRecords520(file)) {
    const std::span<const std::byte> head(kept.data(), kInfoIndexRecordBytes);
    if (InfoDate(head) == InfoDate(record) && InfoWord(head, f::kTime) == InfoWord(record, f::kTime) &&
        FavouriteLowerAscii(InfoTitle(head)) == title) {
      return std::vector<std::byte>(kept.begin(), kept.end());
    }
  }
  return {};
}

std::string JoinInfoFileRecords(const std::vector<std::span<const std::byte>>& records) {
  std::string bytes;
  bytes.reserve(records.size() * kInfoFileRecordBytes);
  for (const std::span<const std::byte> record : records) {
    if (record.size() != kInfoFileRecordBytes) continue;
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  return bytes;
}

// --- The browser's tool commands ---

void CDlgZQInfoDataBrowse::OnToolCommand(std::uint32_t id) {
  if (id == ib::kFind) {
    OpenInfoSearch(this);
    return;
  }
  const int mark = m_titleList.GetSelectionMark();
  int image = 0;
  const InfoBrowseItem* markItem = ItemOfRow(mark);
  if (mark < 0 || !m_titleList.GetItemImage(mark, image) || markItem == nullptr) return;
  switch (id) {
    case ib::kAddFavourite:
      for (int row = 0; row < m_titleList.GetItemCount(); ++row) {
        const QTreeWidgetItem* item = m_titleList.topLevelItem(row);
        if (item != nullptr && item->isSelected()) AddToFavourites(row);
      }
      return;
    case ib::kSaveAs:
      if (m_templateId == ib::kEmbeddedTemplate) {
        platform::MessageBox(this, kNoRightToSave);
        return;
      }
      SaveItemAs(*markItem);
      return;
    case ib::kClearData: {
      QMenu menu(this);
      platform::SetCommandId(menu.addAction(QStringLiteral("删除选中")), ib::kDeleteSelected);
      platform::SetCommandId(menu.addAction(QStringLiteral("删除所有数据")), ib::kDeleteAll);
      const std::uint32_t chosen = platform::RunPopupMenu(menu, QCursor::pos());
      if (chosen == ib::kDeleteSelected) DeleteSelectedRows();
      if (chosen == ib::kDeleteAll) DeleteAllRows();
      return;
    }
    default: return;
  }
}

bool CDlgZQInfoDataBrowse::AddToFavourites(int row) {
  int image = 0;
  const InfoBrowseItem* item = ItemOfRow(row);
  if (item == nullptr || !m_titleList.GetItemImage(row, image)) return false;
  const std::span<const std::byte> bytes = item->Record();
  if (bytes.size() < kInfoIndexRecordBytes) return false;
  foundation::InfoRecord record{};
  std::copy_n(bytes.begin(), kInfoIndexRecordBytes, record.begin());
  foundation::StockCode code;
  const foundation::StockCode* codePointer = nullptr;
  std::string keyFormat = m_pathKey, provider = m_listFile, key = m_listKey, file = m_sourceFile;
  if (item->kind == InfoBrowseItem::kFile && bytes.size() >= kInfoFileRecordBytes) {
    code = foundation::StockCode::FromBytes(bytes.subspan<f::kFileStockCode, 8>());
    codePointer = &code;
    const std::string_view entry(reinterpret_cast<const char*>(bytes.data() + f::kFilePathEntry), f::kFilePathEntryBytes);
    const foundation::InfoPathFields fields =
        foundation::ParseInfoPathEntry(platform::GbkToUtf8(entry.substr(0, entry.find('\0'))));
    keyFormat = fields.keyFormat;
    provider = fields.provider;
    key = fields.key;
    file = fields.file;
  } else if (m_stockRecord != nullptr) {
    code = m_stockRecord->Code();
    codePointer = &code;
  }
  const std::string path = InfoFavouritesFile();
  if (!path.empty()) foundation::SaveInfoRecord(record, codePointer, keyFormat, provider, key, file, path);
  // Only a record the file really holds is reported as kept.
  const std::vector<std::byte> kept = path.empty() ? std::vector<std::byte>() : FindKeptInfoRecord(record, path);
  if (kept.empty()) {
    platform::MessageBox(this, kFavouritesNotAdded, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return false;
  }
  platform::MessageBox(this, kFavouritesAdded);
  const std::string name = FavouriteBaseName(path);
  if (CDlgToolBarInfoTree* bar = CDlgToolBarInfoTree::Instance()) {
    bar->AddEntry(news_tree::kFavouritesGroup, name, news_tree::kKindFavourites, path, false);
  }
  // The page frame hears of the favourites file in three steps.
  const childframe::InfoListFile listFile{news_tree::kFavouritesGroup, name, news_tree::kKindFavourites, path, 0, 0};
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    for (const std::int32_t operation : {childframe::kInfoOperationFavourite1, childframe::kInfoOperationFavourite2,
                                         childframe::kInfoOperationFavourite3}) {
      childframe::InfoModuleOperation notice;
      notice.sender = Handle();
      notice.requestKind = childframe::kInfoRequestChange;
      notice.operation = operation;
      notice.value = 1;
      notice.message = childframe::InfoModuleOperateMessage();
      notice.pointerKind = childframe::kInfoPointerListFile;
      notice.pointer = &listFile;
      platform::SendMessage(frame->Handle(), childframe::InfoModuleOperateMessage(), 0,
                            reinterpret_cast<platform::LParam>(&notice));
    }
  }
  return true;
}

std::string CDlgZQInfoDataBrowse::ShownContent(bool& page) const {
  page = false;
  if (m_contentView != nullptr && m_contentView->BrowserMode() != 0 && !m_pageFile.empty()) {
    std::string bytes;
    if (platform::ReadWholeFile(m_pageFile, bytes, kFavouritePageReadLimit) == platform::FileReadResult::kOk) {
      page = true;
      return bytes;
    }
  }
  return platform::Utf8ToGbk(m_shownText);
}

void CDlgZQInfoDataBrowse::SaveItemAs(const InfoBrowseItem& item) {
  const std::string suggested = CleanFileNameText(InfoTitle(item.Record()));
  controls::COrvFileDialogBase dialog(false, std::string(), suggested,
                                      controls::ofn::kHideReadOnly | controls::ofn::kOverwritePrompt, std::string(),
                                      this);
  if (dialog.DoModal() != 1) return;
  bool page = false;
  const std::string text = ShownContent(page);
  const std::string path = dialog.GetPathName() + (page ? ".htm" : ".txt");
  platform::WriteFileAtomically(path, text);
}

void CDlgZQInfoDataBrowse::DeleteSelectedRows() {
  bool anySelected = false;
  std::vector<std::span<const std::byte>> rest;
  for (int row = 0; row < m_titleList.GetItemCount(); ++row) {
    const QTreeWidgetItem* entry = m_titleList.topLevelItem(row);
    if (entry != nullptr && entry->isSelected()) {
      anySelected = true;
      continue;
    }
    if (const InfoBrowseItem* item = ItemOfRow(row)) rest.push_back(item->Record());
  }
  if (!anySelected) return;
  // The rows go only once the list file holds the rest.
  if (m_listFile.empty() || !platform::WriteFileAtomically(m_listFile, JoinInfoFileRecords(rest))) return;
  m_filling = true;
  for (int row = m_titleList.GetItemCount() - 1; row >= 0; --row) {
    const QTreeWidgetItem* entry = m_titleList.topLevelItem(row);
    if (entry != nullptr && entry->isSelected()) m_titleList.DeleteItem(row);
  }
  m_filling = false;
  ClearContent();
  m_titleText.setText(QString());
  for (int row = 0; row < m_titleList.GetItemCount(); ++row) {
    if (m_titleList.GetItemState(row, controls::lvis::kFocused) != 0) {
      SelectRow(row);
      break;
    }
  }
}

void CDlgZQInfoDataBrowse::DeleteAllRows() {
  const platform::MessageBoxAnswer answer = platform::MessageBox(
      this, kClearAllQuestion,
      {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2});
  if (answer != platform::MessageBoxAnswer::Yes) return;
  if (CDlgToolBarInfoTree* bar = CDlgToolBarInfoTree::Instance()) {
    // The tree names the list by the browser's caption, or by the file it shows.
    if (!bar->RemoveEntry(std::string(), windowTitle().toStdString()) && !m_listFile.empty()) {
      bar->RemoveEntry(std::string(), FavouriteBaseName(m_listFile));
    }
  }
  if (!m_listFile.empty()) foundation::RemoveOrEmptyFile(m_listFile, true);
  m_filling = true;
  m_titleList.DeleteAllItems();
  m_filling = false;
  ClearContent();
  m_titleText.setText(QString());
}

}  // namespace info
