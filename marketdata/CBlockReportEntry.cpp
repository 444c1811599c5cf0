#include "marketdata/CBlockReportEntry.h"

#include "platform/Archive.h"

namespace marketdata {

using namespace foundation;

std::string CBlockReportEntry::GetName() const { return m_longName; }

void CBlockReportEntry::SetLongName(std::string_view name) {
  m_longName = FitGbkWidth(name, kLongNameBytes);
}

void CBlockReportEntry::CopyFrom(const CStockRecord* source) {
  if (source == nullptr) return;
  CStockRecord::CopyFrom(source);
  if (const auto* entry = dynamic_cast<const CBlockReportEntry*>(source)) {
    m_longName = entry->m_longName;
  }
}

bool CBlockReportEntry::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    CStockRecord::Serialize(archive);
    archive.WriteString(m_longName);
    return archive.Ok();
  }
  CBlockReportEntry loaded;
  std::string longName;
  if (!loaded.CStockRecord::Serialize(archive) || !archive.ReadString(longName)) return false;
  loaded.SetLongName(longName);
  *this = loaded;
  return true;
}

}  // namespace marketdata
