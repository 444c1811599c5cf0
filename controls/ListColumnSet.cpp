#include "controls/ListColumnSet.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidgetItem>

#include <algorithm>

#include "controls/ListCtrl.h"
#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"

namespace controls {
namespace {

// The store holds a few sections of a few dozen keys; a much larger file is damaged.
constexpr std::size_t kMaxColumnStoreBytes = std::size_t{4} << 20;
// Column ids are bit numbers of 32-bit masks, so no list shows more columns than this; a stored
// count above it is damaged and is cut to it.
constexpr int kMaxStoredColumns = 32;

std::string StoreKey(const char* name, int number) { return std::string(name) + std::to_string(number); }

// A value that one profile line can hold: line breaks become blanks.
std::string StoreLineValue(const std::optional<std::string>& text) {
  std::string value = text.value_or(std::string());
  std::replace(value.begin(), value.end(), '\r', ' ');
  std::replace(value.begin(), value.end(), '\n', ' ');
  return value;
}

int ReadStoreInt(const platform::ProfileDocument& document, const std::string& section, const std::string& key,
            int fallback) {
  const std::optional<std::string> value = document.Find(section, key);
  if (!value || value->empty()) return fallback;
  return platform::ParseProfileInt(*value);
}

std::string ReadStoreText(const platform::ProfileDocument& document, const std::string& section, const std::string& key) {
  return document.Find(section, key).value_or(std::string());
}

void SetColumnBit(std::uint32_t& mask, int id) {
  if (id >= 0 && id < 32) mask |= std::uint32_t{1} << id;
}

Qt::Alignment HeaderAlignmentOf(int align) {
  switch (align & 3) {
    case column_align::kRight:
      return Qt::AlignRight | Qt::AlignVCenter;
    case column_align::kCentre:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

CListColumnSet::CListColumnSet()
    : m_storePath(foundation::GetPathByKind(foundation::path_kind::kSetting) + kColumnStoreFile) {}

std::string CListColumnSet::SectionOf(const std::string& listName) { return "GfxLists\\" + listName; }

int CListColumnSet::AddColumn(int id, const std::optional<std::string>& text, const std::optional<std::string>& text2,
                              int align, int width, std::uint32_t flags, int image,
                              const std::optional<std::string>& descr) {
  ListColumnDef def;
  def.id = id;
  def.align = align;
  def.width = width;
  def.image = image;
  def.flags = flags;
  def.text = text;
  def.text2 = text2;
  def.descr = descr;
  m_columns.push_back(std::move(def));
  return static_cast<int>(m_columns.size()) - 1;
}

int CListColumnSet::FindColumn(int id) const {
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    if (m_columns[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

int CListColumnSet::VisibleIndexOf(int id) const {
  const auto found = std::find(m_visible.begin(), m_visible.end(), id);
  return found == m_visible.end() ? -1 : static_cast<int>(found - m_visible.begin());
}

bool CListColumnSet::SetVisibleColumns(int count, const int* ids) {
  m_visible.clear();
  if (count < 1 || ids == nullptr) return false;
  m_visible.assign(ids, ids + count);
  return true;
}

bool CListColumnSet::BindDropList(int id, const ListLookupSource* source, int keyField, int textField) {
  const int position = FindColumn(id);
  if (position < 0) return false;
  ListColumnDef& def = m_columns[static_cast<std::size_t>(position)];
  def.lookup = source;
  def.lookupKeyField = keyField;
  def.lookupTextField = textField;
  def.flags = (def.flags | column_kind::kDropList) & ~column_kind::kEdit;
  return true;
}

bool CListColumnSet::InsertColumns(CListCtrl* list, ReportListMasks& masks) const {
  if (list == nullptr || list->header() == nullptr) return false;
  masks.dropList = masks.dropDown = masks.edit = masks.numeric = masks.currency = masks.image = 0;

  std::vector<const ListColumnDef*> shown;
  for (int id : m_visible) {
    const int position = FindColumn(id);
    if (position >= 0) shown.push_back(&m_columns[static_cast<std::size_t>(position)]);
  }

  list->setUpdatesEnabled(false);
  // The old columns go with their cells; the rows themselves and their values stay.
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    for (int column = 0; column < list->columnCount(); ++column) item->setText(column, QString());
  }
  list->header()->reset();
  list->setColumnCount(static_cast<int>(shown.size()));
  QTreeWidgetItem* header = list->headerItem();
  const std::vector<QPixmap>& images = list->ImageList();
  for (std::size_t column = 0; column < shown.size(); ++column) {
    const ListColumnDef& def = *shown[column];
    const int c = static_cast<int>(column);
    header->setText(c, QString::fromStdString(def.text.value_or(std::string())));
    header->setTextAlignment(c, HeaderAlignmentOf(def.align));
    header->setData(c, kHeaderColumnIdRole, def.id);
    header->setData(c, kHeaderColumnFormatRole, def.align | kColumnHasImages);
    header->setIcon(c, QIcon());
    if ((def.flags & column_kind::kHeaderImage) != 0 && def.image >= 0 &&
        static_cast<std::size_t>(def.image) < images.size()) {
      header->setIcon(c, QIcon(images[static_cast<std::size_t>(def.image)]));
    }
    list->header()->moveSection(list->header()->visualIndex(c), c);
    list->setColumnWidth(c, std::max(def.width, 0));
    if ((def.flags & column_kind::kDropList) != 0) SetColumnBit(masks.dropList, def.id);
    if ((def.flags & column_kind::kDropDown) != 0) SetColumnBit(masks.dropDown, def.id);
    if ((def.flags & column_kind::kEdit) != 0) SetColumnBit(masks.edit, def.id);
    if ((def.flags & column_kind::kNumeric) != 0) SetColumnBit(masks.numeric, def.id);
    if ((def.flags & column_kind::kCurrency) != 0) SetColumnBit(masks.currency, def.id);
    if ((def.flags & column_kind::kHeaderFlag20) != 0) SetColumnBit(masks.header20, def.id);
    if ((def.flags & column_kind::kImage) != 0) SetColumnBit(masks.image, def.id);
    if ((def.flags & column_kind::kHeaderFlag80) != 0) SetColumnBit(masks.header80, def.id);
    if ((def.flags & column_kind::kFixedWidth) != 0) SetColumnBit(masks.fixedWidth, def.id);
  }
  list->setUpdatesEnabled(true);
  list->header()->update();
  list->viewport()->update();
  return true;
}

bool CListColumnSet::ReadHeaderLayout(const CListCtrl* list) {
  if (list == nullptr || list->header() == nullptr) return false;
  const QHeaderView* header = list->header();
  const int count = header->count();
  // The header holds one item per visible column; should it not, the header's order wins.
  m_visible.resize(static_cast<std::size_t>(count), -1);
  for (int position = count - 1; position >= 0; --position) {
    const int logical = header->logicalIndex(position);
    const int id = list->headerItem()->data(logical, kHeaderColumnIdRole).toInt();
    m_visible[static_cast<std::size_t>(position)] = id;
    const int definition = FindColumn(id);
    if (definition >= 0) m_columns[static_cast<std::size_t>(definition)].width = header->sectionSize(logical);
  }
  return true;
}

void CListColumnSet::LoadColumns(const std::string& listName) {
  std::string bytes;
  if (platform::ReadWholeFile(m_storePath, bytes, kMaxColumnStoreBytes) != platform::FileReadResult::kOk) return;
  const platform::ProfileDocument document(bytes);
  const std::string section = SectionOf(listName);

  const int numDef = ReadStoreInt(document, section, "NumDef", 0);
  if (numDef == 0) return;
  std::vector<int> visible;
  const int stored = std::clamp(numDef, 0, kMaxStoredColumns);
  for (int i = 0; i < stored; ++i) {
    const int id = ReadStoreInt(document, section, StoreKey("DefColId ", i), -1);
    // Ids that match no definition, and repeats, would build columns of nothing.
    if (id < 0 || FindColumn(id) < 0 || std::find(visible.begin(), visible.end(), id) != visible.end()) continue;
    visible.push_back(id);
  }
  m_visible = std::move(visible);

  const int defNum = ReadStoreInt(document, section, "DefNum", -1);
  const int attributed = std::min(defNum, static_cast<int>(m_visible.size()));
  for (int i = 0; i < attributed; ++i) {
    const int v = m_visible[static_cast<std::size_t>(i)];
    const int storedId = ReadStoreInt(document, section, StoreKey("ColDef_id_", v), -1);
    if (storedId < 0) continue;
    const int position = FindColumn(storedId);
    if (position < 0) continue;
    ListColumnDef& def = m_columns[static_cast<std::size_t>(position)];
    def.align = ReadStoreInt(document, section, StoreKey("ColDef_align_", v), def.align);
    def.width = ReadStoreInt(document, section, StoreKey("ColDef_width_", v), def.width);
    def.image = ReadStoreInt(document, section, StoreKey("ColDef_image_", v), def.image);
    def.flags = static_cast<std::uint32_t>(
        ReadStoreInt(document, section, StoreKey("ColDef_dwdata_", v), static_cast<int>(def.flags)));
    def.text = ReadStoreText(document, section, StoreKey("ColDef_text_", v));
    def.text2 = ReadStoreText(document, section, StoreKey("ColDef_textdt_", v));
    def.descr = ReadStoreText(document, section, StoreKey("ColDef_descr_", v));
  }
}

bool CListColumnSet::SaveColumns(const std::string& listName) const {
  const std::string section = SectionOf(listName);
  if (!platform::IsValidProfileSection(section)) return false;
  std::string bytes;
  switch (platform::ReadWholeFile(m_storePath, bytes, kMaxColumnStoreBytes)) {
    case platform::FileReadResult::kOk:
    case platform::FileReadResult::kMissing:
      break;
    default:
      return false;
  }
  platform::ProfileDocument document(bytes);
  // The section is written whole: nothing of an earlier, longer set stays behind.
  document.RemoveSection(section);
  const int count = static_cast<int>(m_visible.size());
  document.Set(section, "NumDef", std::to_string(count));
  for (int i = 0; i < count; ++i) {
    document.Set(section, StoreKey("DefColId ", i), std::to_string(m_visible[static_cast<std::size_t>(i)]));
  }
  document.Set(section, "DefNum", std::to_string(count));
  for (std::size_t n = 0; n < m_columns.size(); ++n) {
    const ListColumnDef& def = m_columns[n];
    const int number = static_cast<int>(n);
    document.Set(section, StoreKey("ColDef_id_", number), std::to_string(def.id));
    document.Set(section, StoreKey("ColDef_align_", number), std::to_string(def.align));
    document.Set(section, StoreKey("ColDef_width_", number), std::to_string(def.width));
    document.Set(section, StoreKey("ColDef_image_", number), std::to_string(def.image));
    document.Set(section, StoreKey("ColDef_dwdata_", number), std::to_string(static_cast<int>(def.flags)));
    document.Set(section, StoreKey("ColDef_text_", number), StoreLineValue(def.text));
    document.Set(section, StoreKey("ColDef_textdt_", number), StoreLineValue(def.text2));
    document.Set(section, StoreKey("ColDef_descr_", number), StoreLineValue(def.descr));
  }
  return platform::WriteFileAtomically(m_storePath, std::string_view(document.Serialize()));
}

bool CListColumnSet::SaveColumnsIfNamed(const CListCtrl* list) {
  if (m_listName.empty()) return false;
  ReadHeaderLayout(list);
  return SaveColumns(m_listName);
}

bool CListColumnSet::DeleteStoredColumns() const {
  std::string bytes;
  switch (platform::ReadWholeFile(m_storePath, bytes, kMaxColumnStoreBytes)) {
    case platform::FileReadResult::kOk:
      break;
    case platform::FileReadResult::kMissing:
      return true;
    default:
      return false;
  }
  platform::ProfileDocument document(bytes);
  if (!document.RemoveSection(SectionOf(m_listName))) return true;
  return platform::WriteFileAtomically(m_storePath, std::string_view(document.Serialize()));
}

}  // namespace controls
