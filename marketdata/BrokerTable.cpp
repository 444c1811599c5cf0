#include "marketdata/BrokerTable.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/GbkWidth.h"
#include "foundation/TextSplit.h"
#include "marketdata/DataFolders.h"
#include "platform/Profile.h"

namespace marketdata {

using namespace foundation;

namespace {

std::string Fit(std::string_view text, std::size_t bytes) {
  return std::string(text.substr(0, Utf8PrefixForGbkWidth(text, bytes)));
}

std::string Key(const char* prefix, int j) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%01d", prefix, j);
  return buffer;
}

std::unique_ptr<CBrokerTable>& TableHolder() {
  static std::unique_ptr<CBrokerTable> table;
  return table;
}

}  // namespace

int CBrokerTable::Load(const std::string& givenPath) {
  const std::string path = givenPath.empty()
                               ? datafolders::FolderOfKind(datafolders::kSettingFolder) + "broker.ini"
                               : givenPath;
  const std::optional<std::string> number = platform::ReadProfileValue(path, "BROKER", "NUM");
  if (!number || number->empty()) return -1;
  const int count = std::min(platform::ParseProfileInt(*number), kMaxBrokers);
  for (int j = 0; j < count; ++j) {
    auto text = [&](const char* prefix) {
      return platform::ReadProfileString(path, "DETAIL", Key(prefix, j), "");
    };
    const std::string chinese = text("NC");
    const std::string english = text("NE");
    const int first = static_cast<int>(std::strtol(text("CS").c_str(), nullptr, 10));
    const int last = static_cast<int>(std::strtol(text("CE").c_str(), nullptr, 10));
    std::vector<std::string> others;
    SplitString(text("CO"), ",", others);
    // The seats actually listed: the range (none when it runs backwards) and the further seats.
    const long long rangeSeats = std::max<long long>(0, static_cast<long long>(last) - first + 1);
    const long long seatCount = rangeSeats + static_cast<long long>(others.size());
    if (seatCount < 1 || seatCount > BrokerRecord::kMaxSeats) continue;

    auto record = std::make_unique<BrokerRecord>();
    record->chineseName = Fit(chinese, BrokerRecord::kNameBytes);
    record->englishName = Fit(english, BrokerRecord::kNameBytes);
    record->telephone = Fit(text("TEL"), BrokerRecord::kTelephoneBytes);
    for (long long seat = first; seat <= last; ++seat) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%04lld", seat);
      record->seats.push_back(std::string(buffer).substr(0, BrokerRecord::kSeatBytes));
    }
    for (const std::string& other : others) record->seats.push_back(Fit(other, BrokerRecord::kSeatBytes));

    if (!record->chineseName.empty() && m_map.count(record->chineseName) != 0) continue;
    const BrokerRecord* entered = record.get();
    m_records.push_back(std::move(record));
    if (!entered->chineseName.empty()) m_map[entered->chineseName] = entered;
    if (!entered->englishName.empty()) m_map[entered->englishName] = entered;
    for (const std::string& seat : entered->seats) {
      if (!seat.empty()) m_map[seat] = entered;
    }
  }
  return static_cast<int>(m_records.size());
}

void CBrokerTable::Clear() {
  m_map.clear();
  while (!m_records.empty()) m_records.pop_back();
}

const BrokerRecord* CBrokerTable::Find(std::string_view text) const {
  if (text.empty()) return nullptr;
  const auto it = m_map.find(std::string(text));
  return it == m_map.end() ? nullptr : it->second;
}

CBrokerTable& GetBrokerTable() {
  auto& holder = TableHolder();
  if (!holder) {
    holder = std::make_unique<CBrokerTable>();
    holder->Load();
  }
  return *holder;
}

const BrokerRecord* FindBroker(std::string_view text) {
  if (text.empty()) return nullptr;
  return GetBrokerTable().Find(text);
}

void ReleaseBrokerTable(bool destroy) {
  auto& holder = TableHolder();
  if (destroy) {
    holder.reset();
  } else if (holder) {
    holder->Clear();
  }
}

}  // namespace marketdata
