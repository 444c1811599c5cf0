#pragma once
// The shared information-service tables: the services open to the user as the information server
// last listed them. They hold a name index (each name with a running number), the service record
// of each item name, the title flag of each service number and the name of each service number.
// The left information tree empties and refills them on every list it builds. User-interface
// thread only.

#include <map>
#include <string>

namespace childframe {

struct InfoServiceRecord {
  std::string serviceNumber;
  std::string reservationNumber;
  std::string link;
};

class CInfoServiceTables {
 public:
  void Clear();
  // Enters the name with the number unless it is there; true when entered.
  bool AddName(const std::string& name, int number);
  bool HasName(const std::string& name) const { return m_nameIndex.count(name) != 0; }
  // Enters the name again under the number (an item name seen before).
  void RenumberName(const std::string& name, int number) { m_nameIndex[name] = number; }
  int NameNumber(const std::string& name) const;

  void SetService(const std::string& itemName, InfoServiceRecord record);
  const InfoServiceRecord* FindService(const std::string& itemName) const;
  void SetTitleFlag(const std::string& serviceNumber, const std::string& flag);
  std::string TitleFlag(const std::string& serviceNumber) const;
  void SetServiceName(const std::string& serviceNumber, const std::string& name);
  std::string ServiceName(const std::string& serviceNumber) const;

  std::size_t ServiceCount() const { return m_services.size(); }
  bool Empty() const { return m_nameIndex.empty() && m_services.empty(); }

 private:
  std::map<std::string, int> m_nameIndex;
  std::map<std::string, InfoServiceRecord> m_services;
  std::map<std::string, std::string> m_titleFlags;
  std::map<std::string, std::string> m_names;
};

CInfoServiceTables& GetInfoServiceTables();

}  // namespace childframe
