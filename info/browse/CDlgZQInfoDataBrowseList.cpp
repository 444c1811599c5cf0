// The title list of the information browser: the rows of each kind of source, the columns, the
// grade filter, sorting and the rows' read marks.
#include "info/browse/CDlgZQInfoDataBrowse.h"

#include <QtCore/QDate>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "foundation/CStockRecord.h"
#include "foundation/InfoSites.h"
#include "settings/CurrentStock.h"

namespace info {
namespace {

namespace ibl = info_browser;
namespace fl = info_field;

constexpr platform::WParam kListItemSelected = 21;
constexpr int kListFirstColumnReserve = 30;
constexpr int kListColumnWidth = 96;
constexpr std::uint32_t kListSelectedFocused = controls::lvis::kSelected | controls::lvis::kFocused;

std::uint32_t ListToday() {
  const QDate today = QDate::currentDate();
  return static_cast<std::uint32_t>(today.year() * 10000 + today.month() * 100 + today.day());
}

bool ListEqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// --- The list ---

void CDlgZQInfoDataBrowse::ClearItems() {
  m_itemRows.clear();
  while (!m_items.empty()) m_items.pop_back();
  InfoTextItems().clear();
}

void CDlgZQInfoDataBrowse::PrepareColumns(bool threeColumns) {
  const QFontMetrics metrics(font());
  const int c = std::max(1, metrics.horizontalAdvance(u'A'));
  const std::string caption = std::string("标题列表") + m_columnSuffix;
  if (m_titleList.GetColumnCount() == 0) {
    m_sortDescending.clear();
    m_titleList.InsertColumn(0, caption, std::max(0, width() - 24 * c - kListFirstColumnReserve));
    m_sortDescending.push_back(0);
    if (threeColumns) {
      m_titleList.InsertColumn(1, "作者", kListColumnWidth);
      m_titleList.InsertColumn(2, "来源", kListColumnWidth);
      m_sortDescending.push_back(0);
      m_sortDescending.push_back(0);
    }
  } else {
    if (QTreeWidgetItem* header = m_titleList.headerItem()) header->setText(0, QString::fromStdString(caption));
    if (!threeColumns) {
      // Only the title column stays.
      while (m_titleList.GetColumnCount() > 1) m_titleList.setColumnCount(m_titleList.GetColumnCount() - 1);
      m_sortDescending.resize(1);
    }
  }
  m_titleList.header()->show();
}

void CDlgZQInfoDataBrowse::ShowInfo(const std::string& pathKey, const void* preselect,
                                    const foundation::CStockRecord* stockHolder, std::vector<InfoDayGroup>* dayGroups,
                                    const std::vector<InfoIndexRecord>* serverItems, const std::string& title,
                                    const std::string& listFile, const std::string& listKey,
                                    const std::string& sourceFile, const InfoFileRecord* records, int recordCount,
                                    std::uint8_t mode) {
  if (mode == ibl::kModeHttpList) {
    if (!InfoHttpUrl().empty()) return;
    SetInfoHttpUrl(pathKey);
    QPointer<CDlgZQInfoDataBrowse> self(this);
    QThread* worker = QThread::create([self] { InfoHttpGetText(self); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
  }
  if (mode == ibl::kModeTextAnswer) {
    m_filling = true;
    ClearItems();
    m_listMode = -2;
    m_titleList.DeleteAllItems();
    PrepareColumns(false);
    for (InfoTextAnswerItem& answer : ParseInfoTextAnswer(listKey)) {
      auto item = std::make_unique<InfoBrowseItem>();
      item->kind = InfoBrowseItem::kText;
      item->bytes.assign(answer.record.begin(), answer.record.end());
      const int row = m_titleList.InsertItem(m_titleList.GetItemCount(), answer.row, 0);
      if (row < 0) break;
      InfoTextItems().push_back(std::move(answer.body));
      m_titleList.SetItemData(row, reinterpret_cast<std::intptr_t>(item.get()));
      m_items.push_back(std::move(item));
    }
    m_filling = false;
    if (m_titleList.GetItemCount() > 0) SelectRow(0);
    RecalcLayout();
    return;
  }
  // The reload test: an "InfoTree.ini" list with the same keys stays as it is.
  bool rebuild = !ListEqualsNoCase(sourceFile, "InfoTree.ini") || listFile != m_listFile || listKey != m_listKey;
  if (!rebuild && serverItems != nullptr) {
    const InfoBrowseItem* first = ItemOfRow(0);
    rebuild = m_titleList.GetItemCount() == 0 || serverItems->empty() || first == nullptr ||
              InfoTitle(serverItems->back()) != InfoTitle(first->Record());
  }
  if (!rebuild) return;
  m_filling = true;
  ClearContent();
  m_attachmentItem = nullptr;
  m_attachments.clear();
  ClearItems();
  m_titleList.DeleteAllItems();
  m_titleText.setText(QString());
  m_filling = false;
  if (mode != 0) m_titleList.setFocus();
  if (mode == ibl::kModeClear) return;
  const bool threeColumns =
      serverItems != nullptr && !serverItems->empty() && InfoTag(serverItems->front()) == kInfoServerTag;
  m_pathKey = pathKey;
  m_preselected = preselect;
  m_listFile = listFile;
  m_listKey = listKey;
  m_sourceFile = sourceFile;
  m_starColumn = false;
  m_listMode = 1;
  PrepareColumns(threeColumns);
  bool selected = false;
  if (dayGroups != nullptr || serverItems != nullptr || records != nullptr) {
    m_stockRecord = nullptr;
    if (stockHolder != nullptr) {
      // An instrument that is not in the code tables leaves the browser cleared.
      m_stockRecord = settings::GetStockInfo(&stockHolder->Code(), false);
      if (m_stockRecord == nullptr) return;
    }
    std::string caption = title;
    if (caption.empty() && m_stockRecord != nullptr) caption = m_stockRecord->GetName() + "-信息地雷";
    if (m_templateId == ibl::kPopupTemplate) setWindowTitle(QString::fromStdString(caption.empty() ? ibl::kCaption : caption));
    SetToolEnabled(ibl::kAddFavourite, true);
    SetToolEnabled(ibl::kClearData, false);
    m_filling = true;
    if (records != nullptr) {
      if (listFile.find(ibl::kFavouritesFile) != std::string::npos) SetToolEnabled(ibl::kAddFavourite, false);
      SetToolEnabled(ibl::kClearData, true);
      for (int i = 0; i < recordCount; ++i) {
        const InfoFileRecord& record = records[i];
        auto item = std::make_unique<InfoBrowseItem>();
        item->kind = InfoBrowseItem::kFile;
        item->bytes.assign(record.begin(), record.end());
        const std::string row = FormatInfoFileRow(InfoDate(record), InfoWord(record, fl::kTime), InfoTitle(record));
        const int at = m_titleList.InsertItem(m_titleList.GetItemCount(), row, 1);
        if (at < 0) break;
        m_titleList.SetItemData(at, reinterpret_cast<std::intptr_t>(item.get()));
        if (preselect == &record) {
          m_filling = false;
          SelectRow(at);
          m_filling = true;
          selected = true;
        }
        m_items.push_back(std::move(item));
      }
    } else if (serverItems != nullptr) {
      bool featured = ListEqualsNoCase(pathKey, foundation::kInfoKeyFeatured) && !serverItems->empty();
      const InfoIndexRecord* featuredFirst = featured ? &serverItems->front() : nullptr;
      m_itemRows.clear();
      const InfoUserGradeState& grade = InfoUserGrade();
      bool starDecided = false;
      for (std::size_t j = 0; j < serverItems->size(); ++j) {
        const InfoIndexRecord& record = (*serverItems)[j];
        if (grade.checking != 0 && IsInfoServerItem(record)) {
          if (!starDecided) {
            starDecided = true;
            if (InfoWord(record, fl::kRequiredGrade) != -1) {
              if (grade.starColumn != 0) {
                m_titleList.InsertColumn(m_titleList.GetColumnCount(), "星级", kListColumnWidth);
                m_sortDescending.push_back(0);
              }
              m_starColumn = true;
            }
          }
          if (!InfoItemListedForGrade(record, grade)) continue;
        }
        auto item = std::make_unique<InfoBrowseItem>();
        item->kind = InfoBrowseItem::kIndex;
        item->bytes.assign(record.begin(), record.end());
        m_itemRows[item.get()] = static_cast<int>(j);
        if (InfoBrowserSelectIndex() == static_cast<int>(j)) {
          m_preselected = item.get();
          featured = false;
        } else if (m_preselected == &record || (featured && featuredFirst == &record)) {
          m_preselected = item.get();
        }
        m_items.push_back(std::move(item));
      }
      InfoBrowserSelectIndex() = -1;
      m_filling = false;
      SortList(0, true, featured);
      selected = m_titleList.GetItemCount() > 0;
      m_filling = true;
    } else if (dayGroups != nullptr) {
      std::stable_sort(dayGroups->begin(), dayGroups->end(),
                       [](const InfoDayGroup& a, const InfoDayGroup& b) { return a.date > b.date; });
      for (const InfoDayGroup& group : *dayGroups) {
        for (const InfoIndexRecord& record : group.items) {
          auto item = std::make_unique<InfoBrowseItem>();
          item->kind = InfoBrowseItem::kIndex;
          item->bytes.assign(record.begin(), record.end());
          const std::string row = FormatInfoDayRow(group.date, InfoTime(record), InfoTitle(record));
          const int at = m_titleList.InsertItem(m_titleList.GetItemCount(), row, 0);
          if (at < 0) break;
          m_titleList.SetItemData(at, reinterpret_cast<std::intptr_t>(item.get()));
          const bool same = preselect == &record ||
                            (preselect != nullptr &&
                             std::memcmp(static_cast<const std::byte*>(preselect) + fl::kTitle,
                                         record.data() + fl::kTitle, fl::kTitleBytes) == 0);
          m_items.push_back(std::move(item));
          if (same && !selected) {
            m_filling = false;
            SelectRow(at);
            m_filling = true;
            selected = true;
          }
        }
      }
    }
    m_filling = false;
  }
  if (!selected && m_titleList.GetItemCount() > 0) SelectRow(0);
  RecalcLayout();
  update();
}

void CDlgZQInfoDataBrowse::SortList(int column, bool descending, bool selectFirst) {
  if (column < 0 || m_items.empty()) return;
  const InfoBrowseItem* keep = nullptr;
  if (m_preselected != nullptr) {
    keep = static_cast<const InfoBrowseItem*>(m_preselected);
    m_preselected = nullptr;
  } else {
    keep = ItemOfRow(m_titleList.GetSelectionMark());
  }
  if (selectFirst) keep = nullptr;
  std::vector<InfoSortKey> keys;
  keys.reserve(m_items.size());
  for (const auto& item : m_items) keys.push_back({item.get(), InfoSortText(item->Record(), column, m_starTexts)});
  SortInfoKeys(keys, descending);
  m_filling = true;
  m_titleList.setUpdatesEnabled(false);
  m_titleList.DeleteAllItems();
  std::vector<std::unique_ptr<InfoBrowseItem>> owned = std::move(m_items);
  m_items.clear();
  const std::uint32_t today = ListToday();
  const bool serverList = !owned.empty() && InfoTag(owned.front()->Record()) == kInfoServerTag;
  const bool readMarksOn = serverList && m_imageBitmapId != 0;
  const bool showStars = m_starColumn && InfoUserGrade().starColumn != 0;
  bool loaded = false;
  int keepRow = -1;
  std::unordered_map<const void*, std::size_t> places;
  places.reserve(owned.size());
  for (std::size_t i = 0; i < owned.size(); ++i) places[owned[i].get()] = i;
  // The rows are made whole and inserted in one go: a list of thousands of titles fills at once.
  std::vector<controls::CListCtrl::Row> rows;
  rows.reserve(keys.size());
  for (const InfoSortKey& key : keys) {
    const auto found = places.find(key.item);
    if (found == places.end() || owned[found->second] == nullptr) continue;
    std::unique_ptr<InfoBrowseItem> item = std::move(owned[found->second]);
    const std::span<const std::byte> record = item->Record();
    controls::CListCtrl::Row row;
    row.texts.push_back(FormatInfoListTitle(record));
    row.image = 0;
    if (readMarksOn) {
      if (!loaded) {
        LoadInfoReadMarks(m_readMarks, InfoWord(record, fl::kService), std::string());
        loaded = true;
      }
      row.image = InfoServerRowImage(InfoDate(record), today, m_readMarks.count(row.texts.front()) != 0);
    }
    if (serverList) {
      row.texts.push_back(InfoAuthor(record));
      row.texts.push_back(InfoSource(record));
      if (showStars) {
        row.texts.push_back(FormatStarText(static_cast<std::uint32_t>(InfoWord(record, fl::kFlags)), m_starTexts,
                                           InfoUserGrade().starWord));
      }
    }
    row.data = reinterpret_cast<std::intptr_t>(item.get());
    if (item.get() == keep) keepRow = static_cast<int>(rows.size());
    rows.push_back(std::move(row));
    m_items.push_back(std::move(item));
  }
  const int first = m_titleList.AppendRows(rows);
  if (keepRow >= 0) keepRow += first;
  m_titleList.setUpdatesEnabled(true);
  m_filling = false;
  m_titleList.setFocus();
  m_suppressReport = true;
  SelectRow(keepRow >= 0 ? keepRow : 0);
}

void CDlgZQInfoDataBrowse::OnColumnClick(int column) {
  if (m_sortDescending.empty()) return;
  column = std::clamp(column, 0, static_cast<int>(m_sortDescending.size()) - 1);
  SortList(column, m_sortDescending[static_cast<std::size_t>(column)] != 0, false);
  for (std::size_t i = 0; i < m_sortDescending.size(); ++i) {
    m_sortDescending[i] = i == static_cast<std::size_t>(column) ? (m_sortDescending[i] != 0 ? 0 : 1) : 0;
  }
}

void CDlgZQInfoDataBrowse::SelectRow(int row) {
  if (row < 0 || row >= m_titleList.GetItemCount()) return;
  QTreeWidgetItem* item = m_titleList.topLevelItem(row);
  if (item == nullptr) return;
  const bool wasCurrent = m_titleList.currentItem() == item && item->isSelected();
  m_titleList.SetSelectionMark(row);
  m_titleList.setCurrentItem(item);
  item->setSelected(true);
  m_titleList.scrollToItem(item);
  // A row that was current already reports nothing: show it here.
  if (wasCurrent) OnItemMessage(kListItemSelected, reinterpret_cast<platform::LParam>(ItemOfRow(row)));
}

InfoBrowseItem* CDlgZQInfoDataBrowse::ItemOfRow(int row) const {
  if (row < 0 || row >= m_titleList.GetItemCount()) return nullptr;
  return ItemOfData(m_titleList.GetItemData(row));
}

InfoBrowseItem* CDlgZQInfoDataBrowse::ItemOfData(platform::LParam data) const {
  for (const auto& item : m_items) {
    if (reinterpret_cast<platform::LParam>(item.get()) == data) return item.get();
  }
  return nullptr;
}

int CDlgZQInfoDataBrowse::RowOfItem(const InfoBrowseItem* item) const {
  for (int row = 0; row < m_titleList.GetItemCount(); ++row) {
    if (m_titleList.GetItemData(row) == reinterpret_cast<std::intptr_t>(item)) return row;
  }
  return -1;
}

int CDlgZQInfoDataBrowse::FocusedSelectedRow() const {
  for (int row = 0; row < m_titleList.GetItemCount(); ++row) {
    if (m_titleList.GetItemState(row, kListSelectedFocused) == kListSelectedFocused) return row;
  }
  return -1;
}

}  // namespace info
