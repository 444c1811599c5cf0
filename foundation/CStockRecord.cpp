#include "foundation/CStockRecord.h"

#include "foundation/TextHelpers.h"

std::string CStockRecord::GetName() const { return std::string(TrimWhiteSpace(m_name)); }

void CStockRecord::SetName(std::string_view name) { m_name = FitGbkWidth(name, kNameBytes); }

void CStockRecord::SetSecondName(std::string_view name) {
  m_secondName = FitGbkWidth(name, kNameBytes);
}

void CStockRecord::CopyFrom(const CStockRecord* source) {
  if (source == nullptr) return;
  m_code = source->m_code;
  m_name = source->m_name;
  m_secondName = source->m_secondName;
  m_previousClose = source->m_previousClose;
  m_baseVolume = source->m_baseVolume;
}

std::string CStockRecord::FitGbkWidth(std::string_view text, std::size_t maxBytes) {
  return std::string(text.substr(0, Utf8PrefixForGbkWidth(text, maxBytes)));
}
