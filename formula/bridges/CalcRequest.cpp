#include "formula/bridges/CalcRequest.h"

#include <span>

#include "platform/Archive.h"
#include "platform/ByteWriter.h"

namespace formula {
namespace {

constexpr std::size_t kCodeBytes = foundation::StockCode::kCodeLength;
constexpr std::size_t kInstrumentBytes = 2 + kCodeBytes + foundation::CStockRecord::kNameBytes;

// The detail of a condition: its own for the multi-period, else its period's standard one.
bool DetailOf(const CFormulaCondition& condition, PeriodDetail* detail) {
  if (condition.GetPeriod() == kMultiPeriod) {
    *detail = condition.GetPeriodDetail();
    return true;
  }
  return GetStandardPeriodDetail(condition.GetPeriod(), detail);
}

}  // namespace

void InstrumentRange::Reset() {
  m_kind = 0;
  m_text.fill(std::byte{0});
  m_values.fill(0);
  m_block.fill(std::byte{0});
  m_instruments.clear();
  m_values[0] = 1;
  m_values[1] = 1;
  platform::ByteWriter(std::span<std::byte>(m_block.data(), 4)).WriteU32LE(65);
}

std::int32_t InstrumentRange::AddInstrument(const foundation::CStockRecord* record, std::set<std::string>* seen) {
  if (record == nullptr) return 0;
  if (seen == nullptr || seen->insert(record->GetCodeText()).second) m_instruments.push_back(*record);
  return static_cast<std::int32_t>(m_instruments.size());
}

bool InstrumentRange::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    archive.WriteLong(m_kind);
    archive.WriteBytes(m_text);
    for (std::int32_t value : m_values) archive.WriteLong(value);
    archive.WriteBytes(m_block);
    archive.WriteLong(static_cast<std::int32_t>(m_instruments.size()));
    for (const foundation::CStockRecord& instrument : m_instruments) {
      archive.WriteWord(instrument.Code().marketType);
      archive.WriteBytes(std::as_bytes(std::span(instrument.Code().code)));
      archive.WriteFixedText(instrument.Name(), foundation::CStockRecord::kNameBytes);
    }
    return archive.Ok();
  }
  std::int32_t kind = 0;
  std::array<std::byte, kTextBytes> text{};
  std::array<std::int32_t, 6> values{};
  std::array<std::byte, kBlockBytes> block{};
  std::int32_t count = 0;
  if (!archive.ReadLong(kind) || !archive.ReadInto(text)) return false;
  for (std::int32_t& value : values) {
    if (!archive.ReadLong(value)) return false;
  }
  if (!archive.ReadInto(block) || !archive.ReadLong(count)) return false;
  if (count < 0 || static_cast<std::uint32_t>(count) > kMaxInstruments ||
      static_cast<std::size_t>(count) > archive.Remaining() / kInstrumentBytes) {
    return false;
  }
  std::vector<foundation::CStockRecord> instruments(static_cast<std::size_t>(count));
  for (foundation::CStockRecord& instrument : instruments) {
    foundation::StockCode code;
    std::string name;
    if (!archive.ReadWord(code.marketType) || !archive.ReadInto(std::as_writable_bytes(std::span(code.code))) ||
        !archive.ReadFixedText(foundation::CStockRecord::kNameBytes, name)) {
      return false;
    }
    instrument.SetCode(code);
    instrument.SetName(name);
  }
  m_kind = kind;
  m_text = text;
  m_values = values;
  m_block = block;
  for (foundation::CStockRecord& instrument : instruments) m_instruments.push_back(std::move(instrument));
  return true;
}

void ColumnEvaluator::CopyFrom(const ColumnEvaluator& source) {
  key = source.key;
  name = source.name;
  callback = source.callback;
  arguments = source.arguments ? std::make_unique<std::vector<double>>(*source.arguments) : nullptr;
}

std::unique_ptr<CalcRequest> CalcRequest::CloneForCalculation() const {
  auto copy = std::make_unique<CalcRequest>();
  copy->m_kind = m_kind;
  if (m_name) copy->m_name = std::make_unique<std::string>(*m_name);
  if (m_condition) {
    copy->m_condition = std::make_unique<CFormulaCondition>();
    copy->m_condition->CopyFrom(m_condition.get());
  }
  if (m_list) {
    copy->m_list = std::make_unique<ConditionList>();
    copy->m_list->CopyFrom(m_list.get());
    // CopyFrom leaves the third short option and the long option of each group as they were.
    for (std::size_t i = 0; i < m_list->GetGroups().size() && i < copy->m_list->GetGroups().size(); ++i) {
      copy->m_list->GetGroups()[i]->SetShortOption(2, m_list->GetGroups()[i]->GetShortOption(2));
      copy->m_list->GetGroups()[i]->SetLongOption(m_list->GetGroups()[i]->GetLongOption());
    }
  }
  copy->m_range.SetKind(m_range.GetKind());
  copy->m_range.Text() = m_range.Text();
  copy->m_range.Values() = m_range.Values();
  copy->m_range.Block() = m_range.Block();
  copy->m_block = m_block;
  copy->m_trailing = m_trailing;
  copy->m_endDate = m_endDate;
  copy->m_startDate = m_startDate;
  for (const ColumnEvaluator& column : m_columns) {
    copy->m_columns.emplace_back();
    copy->m_columns.back().CopyFrom(column);
  }
  copy->m_sectors = m_sectors;
  copy->m_codeMap = m_codeMap;
  if (m_ranking) copy->m_ranking = std::make_unique<RankingSet>(*m_ranking);
  return copy;
}

void CalcRequest::Clear() {
  FreeOwned();
  m_endDate = 0;
  m_startDate = 0;
  m_columns.clear();
  m_sectors.clear();
  m_codeMap.clear();
  m_ranking.reset();
  m_kind = 0;
  m_block.fill(std::byte{0});
  m_trailing = 0;
  m_range.Reset();
}

void CalcRequest::FreeOwned() {
  m_name.reset();
  m_condition.reset();
  m_list.reset();
  m_range.ClearInstruments();
}

std::int32_t CalcRequest::CollectPeriodDetails(std::vector<PeriodDetail>* details,
                                               std::vector<std::int16_t>* periods) const {
  if (details == nullptr) return 0;
  const std::size_t before = details->size();
  auto collect = [&](const CFormulaCondition& condition) {
    PeriodDetail detail;
    if (!DetailOf(condition, &detail)) return false;
    details->push_back(detail);
    if (periods != nullptr) periods->push_back(condition.GetPeriod());
    return true;
  };
  if ((m_kind & kRequestOneCondition) != 0 && m_condition) {
    if (!collect(*m_condition)) return 0;
  } else if ((m_kind & kRequestConditionList) != 0 && m_list) {
    for (const auto& group : m_list->GetGroups()) {
      for (const auto& condition : group->GetConditions()) collect(*condition);
    }
  }
  return static_cast<std::int32_t>(details->size() - before);
}

std::int32_t CalcRequest::GetLastPeriod(PeriodDetail* detail, std::int16_t* period) const {
  std::vector<PeriodDetail> details;
  std::vector<std::int16_t> periods;
  if (CollectPeriodDetails(&details, &periods) == 0) return 0;
  if (detail != nullptr) *detail = details.back();
  if (period != nullptr) *period = periods.back();
  return 1;
}

}  // namespace formula
