#include "marketdata/CBlockReportEntry.h"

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

}  // namespace marketdata
