#include "childframe/InfoServiceTables.h"

namespace childframe {
namespace {

template <typename Map>
std::string ValueOr(const Map& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

}  // namespace

void CInfoServiceTables::Clear() {
  m_nameIndex.clear();
  m_services.clear();
  m_titleFlags.clear();
  m_names.clear();
}

bool CInfoServiceTables::AddName(const std::string& name, int number) {
  return m_nameIndex.emplace(name, number).second;
}

int CInfoServiceTables::NameNumber(const std::string& name) const {
  auto it = m_nameIndex.find(name);
  return it == m_nameIndex.end() ? -1 : it->second;
}

void CInfoServiceTables::SetService(const std::string& itemName, InfoServiceRecord record) {
  m_services[itemName] = std::move(record);
}

const InfoServiceRecord* CInfoServiceTables::FindService(const std::string& itemName) const {
  auto it = m_services.find(itemName);
  return it == m_services.end() ? nullptr : &it->second;
}

void CInfoServiceTables::SetTitleFlag(const std::string& serviceNumber, const std::string& flag) {
  m_titleFlags[serviceNumber] = flag;
}

std::string CInfoServiceTables::TitleFlag(const std::string& serviceNumber) const {
  return ValueOr(m_titleFlags, serviceNumber);
}

void CInfoServiceTables::SetServiceName(const std::string& serviceNumber, const std::string& name) {
  m_names[serviceNumber] = name;
}

std::string CInfoServiceTables::ServiceName(const std::string& serviceNumber) const {
  return ValueOr(m_names, serviceNumber);
}

CInfoServiceTables& GetInfoServiceTables() {
  static CInfoServiceTables tables;
  return tables;
}

}  // namespace childframe
