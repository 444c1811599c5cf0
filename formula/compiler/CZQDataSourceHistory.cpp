// The historical finance figures of CZQDataSource: one field of an instrument's finance reports by
// date, read through the local store's history files.
#include <cmath>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {
namespace {

constexpr const char* kUnknownFieldText = ":Cann't know ID!";

// The value of a record with its date attached.
void SetRecordValue(FormulaValue& slot, marketdata::HisFinanceRecordView record, std::int32_t id) {
  slot.SetValue(marketdata::GetHisFinanceValueById(record, id));
  if (DrawCommand* attached = slot.AttachCommand(nullptr, true)) {
    attached->number = marketdata::HisFinanceDate(record);
  }
}

}  // namespace

void CZQDataSource::ClearHisFinance() { marketdata::InitHisFinanceSet(m_hisFinance); }

double CZQDataSource::GetHisFinanceSeries(std::string& field, std::int32_t from, std::int32_t to,
                                          const SeriesBuffer* dates, std::int32_t yearShift, const std::string& code,
                                          SeriesBuffer* target) {
  if (target != nullptr) target->Release();
  const std::string wanted = code.empty() ? m_stock.code : code.substr(0, 6);
  if (marketdata::HisFinanceSetLacks(m_hisFinance, wanted)) {
    if (wanted.empty() || marketdata::LoadHisFinanceFile(wanted, m_hisFinance) == 0) return SeriesResult;
  }
  marketdata::SetHisFinanceDescriptor(m_hisFinance, -2, -2, wanted);
  const std::int32_t id = marketdata::GetFinanceFieldId(field);
  if (id < 0) {
    field = kUnknownFieldText;
    return SeriesResult;
  }
  if (target == nullptr) return SeriesResult;
  const std::int32_t records = marketdata::GetHisFinanceCount(m_hisFinance);
  if (dates != nullptr && dates->values != nullptr && dates->count > 0) {
    target->Allocate(dates->count, InvalidValue);
    for (std::int32_t i = 0; i < dates->count && i < target->count; ++i) {
      const DrawCommand* dateCommand = dates->values[i].GetCommand();
      if (dateCommand == nullptr || !std::isfinite(dateCommand->number)) continue;
      const double shifted = std::trunc(dateCommand->number) + yearShift * 10000.0;
      if (shifted < 0.0 || shifted > 99991231.0) continue;
      const std::int32_t found = marketdata::FindHisFinanceByDate(m_hisFinance, static_cast<std::int32_t>(shifted), 0,
                                                                  records, marketdata::HisFinanceSearch::kExact);
      if (found >= 0) SetRecordValue(target->values[i], marketdata::GetHisFinanceRecord(m_hisFinance, found), id);
    }
    return SeriesResult;
  }
  std::int32_t first = 0;
  std::int32_t last = 0;
  marketdata::GetHisFinanceRange(m_hisFinance, from, to, first, last);
  if (last <= first) return SeriesResult;
  target->Allocate(last - first, InvalidValue);
  for (std::int32_t i = first; i < last && i - first < target->count; ++i) {
    SetRecordValue(target->values[i - first], marketdata::GetHisFinanceRecord(m_hisFinance, i), id);
  }
  return SeriesResult;
}

}  // namespace formula
