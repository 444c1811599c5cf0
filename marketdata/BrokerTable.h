#pragma once
// The Hong Kong brokers of "broker.ini" in the settings folder, with the seat numbers that appear
// in broker queues, looked up by Chinese name, English name or seat number. Loaded on first use.
// User-interface thread only.
//
// broker.ini: [BROKER] NUM = number of brokers; [DETAIL] per broker j: NCj Chinese name, NEj
// English name, CSj and CEj the first and last seat of a range, COj further seats separated by
// ",", TELj telephone.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marketdata {

struct BrokerRecord {
  static constexpr std::size_t kNameBytes = 36;
  static constexpr std::size_t kTelephoneBytes = 16;
  static constexpr std::size_t kSeatBytes = 4;
  static constexpr int kMaxSeats = 200;

  std::string englishName;
  std::string chineseName;
  std::string telephone;
  std::vector<std::string> seats;  // 4 characters each at most
};

class CBrokerTable {
 public:
  // Brokers beyond this number are not read.
  static constexpr int kMaxBrokers = 100000;

  // Loads the file (Setting/broker.ini when no path is given): the number of brokers held, -1
  // when the number of brokers cannot be read.
  int Load(const std::string& path = std::string());
  // Empties the map and deletes every record.
  void Clear();
  const BrokerRecord* Find(std::string_view text) const;
  const std::vector<std::unique_ptr<BrokerRecord>>& Records() const { return m_records; }

 private:
  std::vector<std::unique_ptr<BrokerRecord>> m_records;
  std::unordered_map<std::string, const BrokerRecord*> m_map;
};

// The one broker table, created and loaded on first use.
CBrokerTable& GetBrokerTable();
// The broker whose Chinese name, English name or seat number is the text; null when none.
const BrokerRecord* FindBroker(std::string_view text);
// With destroy set deletes the table (the next GetBrokerTable loads it anew); else empties it.
void ReleaseBrokerTable(bool destroy);

}  // namespace marketdata
