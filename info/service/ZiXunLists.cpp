#include "info/service/ZiXunLists.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <algorithm>
#include <cstdlib>

#include "controls/ListCtrl.h"
#include "foundation/TextRecords.h"
#include "foundation/TextSplit.h"
#include "settings/InfoUserRights.h"

namespace info {
namespace {

std::uint32_t ListUnsigned(const std::string& text) {
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

std::int32_t ListDecimal(const std::string& text) {
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool ListNameEquals(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The keys of the map's entries in position order (negative positions are never shown); one entry
// per position, the smaller key first.
std::vector<std::uint32_t> ListKeysByPosition(const ZiXunListMap& map) {
  std::vector<std::pair<std::int32_t, std::uint32_t>> order;
  for (const auto& [key, entry] : map) {
    if (entry.position >= 0) order.emplace_back(entry.position, key);
  }
  std::sort(order.begin(), order.end());
  std::vector<std::uint32_t> keys;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && order[i].first == order[i - 1].first) continue;
    keys.push_back(order[i].second);
  }
  return keys;
}

}  // namespace

ZiXunGradeGlobals& GetZiXunGradeGlobals() {
  static ZiXunGradeGlobals globals;
  return globals;
}

std::string LineBreaksFrom03(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\x03') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

void FillReportList(controls::CListCtrl* list, const ZiXunTextRows& rows, const std::vector<int>& widths,
                    int selection, bool fullRow) {
  if (list == nullptr || rows.empty() || rows.front().empty()) return;
  if (list->GetColumnCount() > 0) {
    list->DeleteAllItems();
    list->setColumnCount(0);
    list->setHeaderLabels({});
  }
  if (fullRow) list->SetExtendedStyle(list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
  const std::vector<std::string>& captions = rows.front();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const int width = i < widths.size() ? widths[i] : 80;
    list->InsertColumn(static_cast<int>(i), captions[i], width);
  }
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::vector<std::string>& row = rows[k];
    const int item = list->InsertItem(static_cast<int>(k - 1), row.empty() ? std::string() : row.front());
    list->SetItemData(item, 0);
    for (std::size_t j = 1; j < row.size() && j < captions.size(); ++j) {
      list->SetItemText(item, static_cast<int>(j), row[j]);
    }
  }
  if (selection >= 0 && static_cast<std::size_t>(selection) + 1 < rows.size()) {
    list->SetItemState(selection, controls::lvis::kSelected | controls::lvis::kFocused,
                       controls::lvis::kSelected | controls::lvis::kFocused);
    if (QTreeWidgetItem* item = list->topLevelItem(selection)) list->scrollToItem(item);
  }
}

int FillComboFromMap(const ZiXunListMap& map, QComboBox* combo, int position, bool reversed) {
  if (combo == nullptr || map.empty()) return 0;
  combo->clear();
  std::vector<std::uint32_t> keys = ListKeysByPosition(map);
  if (reversed) std::reverse(keys.begin(), keys.end());
  for (std::uint32_t key : keys) {
    combo->addItem(QString::fromStdString(map.at(key).name), QVariant::fromValue<qulonglong>(key));
  }
  // Only the wanted entry's item is selected; without one the combo shows none.
  combo->setCurrentIndex(-1);
  int wanted = position;
  if (reversed) {
    const std::string applicable = settings::GetInfoUserRights().ApplicableRankName();
    if (!settings::GetInfoUserRights().applicableRank.empty()) {
      wanted = -1;
      for (const auto& [key, entry] : map) {
        if (ListNameEquals(entry.name, applicable)) wanted = entry.position;
      }
    }
  }
  // The item that shows the entry of the wanted position.
  for (int row = 0; wanted >= 0 && row < combo->count(); ++row) {
    const auto key = static_cast<std::uint32_t>(combo->itemData(row).toULongLong());
    if (map.at(key).position == wanted) {
      combo->setCurrentIndex(row);
      break;
    }
  }
  return 1;
}

int ParseActionText(const std::string& text, std::string& actionLine, std::vector<std::string>& names,
                    std::vector<std::string>& values) {
  if (text.empty()) return 0;
  std::string action;
  std::string rest;
  foundation::SplitAtFirst(text, "=", action, rest);
  actionLine = "Action=" + action + "\r\n";
  if (rest.empty()) return 0;
  names.clear();
  values.clear();
  std::vector<std::string> items;
  foundation::SplitString(rest, std::string_view("\x02", 1), items);
  for (const std::string& item : items) {
    if (item.empty()) continue;
    std::string left;
    std::string right;
    foundation::SplitAtFirst(item, "|", left, right);
    names.push_back(left);
    values.push_back(right);
  }
  return names.empty() ? 0 : 1;
}

int ParseGradeList(ZiXunListMap& grades, ZiXunTextRows& tableA, ZiXunTextRows& tableB,
                   const std::vector<std::string>& keys, const std::vector<std::string>& records, bool dropTop) {
  if (keys.empty() || records.empty() || keys.size() != records.size()) return 0;
  std::vector<std::string> fields;
  foundation::SplitFields(records.front(), fields, "|");
  if (fields.size() < 9) return 0;
  grades.clear();
  const std::size_t n = records.size();
  tableA.assign(n + 1, std::vector<std::string>(3));
  tableB.assign(n + 1, std::vector<std::string>(4));
  tableA[0] = {"等级", "指标类型", "最小值"};
  tableB[0] = {"等级", "一月", "季度", "半年"};
  bool shortRecord = false;
  std::int32_t taken = 0;
  for (std::size_t i = 0; i < n; ++i) {
    fields.clear();
    foundation::SplitFields(records[i], fields, "|");
    if (fields.size() < 10) {
      shortRecord = true;
      continue;
    }
    const std::uint32_t key = ListUnsigned(keys[i]);
    ZiXunListEntry entry{taken++, fields[0], 0, {}};
    if (!fields[7].empty()) {
      entry.value = static_cast<std::int32_t>(ListUnsigned(fields[7]));
      entry.text = LineBreaksFrom03(fields[9]);
    }
    grades[key] = std::move(entry);
    tableA[i + 1] = {fields[0], fields[1] + "-" + fields[2] + "元", fields[6]};
    tableB[i + 1] = {fields[0], fields[5] + "元", fields[4] + "元", fields[3] + "元"};
  }
  if (shortRecord) return 0;
  if (dropTop) {
    const auto current = grades.find(static_cast<std::uint32_t>(GetZiXunGradeGlobals().currentGrade));
    if (current == grades.end() || current->second.position < static_cast<std::int32_t>(n) - 2) {
      std::erase_if(grades, [n](const auto& item) { return item.second.position == static_cast<std::int32_t>(n) - 1; });
      tableA.pop_back();
      tableB.pop_back();
    }
  }
  return 1;
}

int ParseColumnList(std::unordered_map<std::uint32_t, std::uint32_t>& parents, ZiXunListMap& columns,
                    ZiXunListMap& groups, const std::vector<std::string>& keys,
                    const std::vector<std::string>& records) {
  parents.clear();
  columns.clear();
  if (keys.empty() || records.empty() || keys.size() != records.size()) return 0;
  std::vector<std::string> fields;
  std::vector<std::string> nameParts;
  for (std::size_t i = 0; i < records.size(); ++i) {
    fields.clear();
    foundation::SplitFields(records[i], fields, "|");
    if (fields.size() < 4) continue;
    const auto group = static_cast<std::uint32_t>(ListDecimal(keys[i]));
    if (groups.count(group) == 0) {
      groups[group] = ZiXunListEntry{static_cast<std::int32_t>(groups.size()), fields[0], 0, {}};
    }
    const auto column = static_cast<std::uint32_t>(ListDecimal(fields[1]));
    if (columns.count(column) != 0) continue;
    nameParts.clear();
    foundation::SplitString(fields[2], ",", nameParts);
    if (nameParts.empty() || nameParts.front().empty()) continue;
    if (nameParts.size() > 1 && ListDecimal(nameParts[1]) > 0) continue;
    ZiXunListEntry entry{static_cast<std::int32_t>(columns.size()), nameParts.front(), 0, {}};
    if (!fields[3].empty()) {
      entry.value = 1;
      entry.text = fields[3];
    }
    columns[column] = std::move(entry);
    parents[column] = group;
  }
  return 1;
}

int FillComboFromList(ZiXunListMap& map, const std::vector<std::string>& keys,
                      const std::vector<std::string>& records, QComboBox* combo, bool reversed) {
  if (keys.empty() || keys.size() != records.size()) return 0;
  if (combo != nullptr) combo->clear();
  map.clear();
  std::vector<std::uint32_t> numbers;
  foundation::ParseUIntList(keys, numbers);
  if (std::find(numbers.begin(), numbers.end(), 0xFFFFFFFFu) != numbers.end()) return 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    std::string name;
    name = records[i].substr(0, records[i].find('|'));
    map[numbers[i]] = ZiXunListEntry{static_cast<std::int32_t>(i), name, 0, {}};
  }
  return FillComboFromMap(map, combo, -1, reversed);
}

}  // namespace info
