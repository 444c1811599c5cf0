#include "grids/reports/AnalysisReports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "childframe/CZQChildFrame.h"
#include "childframe/HostCommandState.h"
#include "controls/dialogs/TemplateWnd.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/WaitCursor.h"
#include "grids/reports/CGridBlockReport.h"
#include "grids/reports/CTableParamSetting.h"
#include "frame/CSuperTitle.h"
#include "platform/MessageBox.h"

namespace grids {

const platform::CRuntimeClass CGridIntensityReport::kRuntimeClass =
    platform::MakeRuntimeClass<CGridIntensityReport>("CGridIntensityReport", &CGridReportAnalysisBase::kRuntimeClass);
const platform::CRuntimeClass CGridPhaseReport::kRuntimeClass =
    platform::MakeRuntimeClass<CGridPhaseReport>("CGridPhaseReport", &CGridReportAnalysisBase::kRuntimeClass);
const platform::CRuntimeClass CGridTechSortResult::kRuntimeClass =
    platform::MakeRuntimeClass<CGridTechSortResult>("CGridTechSortResult", &CGridReportAnalysisBase::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kIntensityRegistered = platform::RegisterRuntimeClass(&CGridIntensityReport::kRuntimeClass);
[[maybe_unused]] const bool kPhaseRegistered = platform::RegisterRuntimeClass(&CGridPhaseReport::kRuntimeClass);
[[maybe_unused]] const bool kTechSortRegistered = platform::RegisterRuntimeClass(&CGridTechSortResult::kRuntimeClass);

constexpr std::uint16_t kRankingKind = 0x400;
constexpr std::uint16_t kIntervalKind = 0x480;
constexpr int kChangeProperty = 10057;
constexpr int kTurnoverProperty = 10122;
constexpr int kVolumeRatioProperty = 10060;
constexpr int kVolumeProperty = 10051;
constexpr int kAmountProperty = 10067;
constexpr std::int32_t kPercentFallback = 117 | 0x20000 | 0x40000 | 0x800;
constexpr std::int32_t kTurnoverFallback = 117 | 0x10000 | 0x100;
constexpr std::int32_t kRatioFlags = 117 | 0x20000 | 0x40000 | 0x100;
constexpr std::int32_t kDateFlags = 117 | 0x10000 | 0x100;
constexpr int kReportSequenceField = 10073;
constexpr int kReportCodeField = 10058;
constexpr int kReportNameField = 10047;

std::int32_t FlagsOr(int property, std::int32_t fallback) {
  const std::int32_t* flags = IsColumnDefined(static_cast<FieldId>(property))
                                  ? GetColumnPropertyFlags(static_cast<FieldId>(property))
                                  : nullptr;
  return flags != nullptr && *flags != kUnset ? *flags : fallback;
}

// The caption colour of a property; none when the property is missing.
std::optional<std::int32_t> ColourOf(int property) {
  if (!IsColumnDefined(static_cast<FieldId>(property))) return std::nullopt;
  return FindColumnProperty(static_cast<FieldId>(property))->captionColour;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string Format(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool IsNumberColumn(std::int32_t flags) {
  return flags != kUnset && (flags & (column_flags::kTypeNumber | column_flags::kTypeFloat)) != 0;
}

}  // namespace

// ---- The strength report ----

CGridIntensityReport::CGridIntensityReport() { SetCurrentCommand(kCommandStrength); }

std::int32_t CGridIntensityReport::PeriodAt(std::size_t position) const {
  static constexpr std::int32_t kDefaults[] = {3, 5, 10, 20, 60};
  if (position >= m_periods.size()) return 3;
  return m_periods[position] >= 1 ? m_periods[position] : kDefaults[position];
}

void CGridIntensityReport::GetAnalysisColumns() {
  m_analysisColumns.clear();
  const auto add = [this](const std::string& caption, const char* key, int argument) {
    m_analysisColumns.push_back({-1, caption, key, std::vector<double>{static_cast<double>(argument)}});
  };
  for (std::size_t i = 0; i < m_periods.size(); ++i) add(Format("%d日强度(%%)", PeriodAt(i)), "QIANGDU", PeriodAt(i));
  add("当日涨跌(%)", "ZHANGDIEFUDU", 1);
  add("当日换手(%)", "HUANSHOULV", 1);
  for (std::size_t i = 0; i < m_periods.size(); ++i) {
    add(Format("%d日涨跌(%%)", PeriodAt(i)), "ZHANGDIEFUDU", PeriodAt(i));
    add(Format("%d日换手(%%)", PeriodAt(i)), "HUANSHOULV", PeriodAt(i));
  }
}

platform::LResult CGridIntensityReport::OnCompileData(platform::WParam wParam, platform::LParam lParam) {
  if (wParam != static_cast<platform::WParam>(kCommandStrength)) return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
  if (lParam == -1) {
    ReinitTable();
    return 1;
  }
  if (lParam < 0) return 1;
  MarkRunning();
  SetStockRange(&m_range, false);
  ShowPeriodText();
  return reinterpret_cast<platform::LResult>(FillRequest(kRankingKind, false));
}

void CGridIntensityReport::ReinitTable() {
  ClearForRun();
  PostRunRequest(kCommandStrength);
}

int CGridIntensityReport::OnReportCommand(int command) {
  if (CGridReportAnalysisBase::OnReportCommand(command) < 0) return -1;
  if (command == kCommandReportParameters) {
    bool changed = false;
    if (periodDialog) {
      changed = periodDialog(m_periods);
    } else {
      std::vector<std::int32_t> lengths(m_periods.begin(), m_periods.end());
      CTableParamSetting dialog(this, &lengths);
      if (dialog.DoModal() == controls::kIdOk) {
        for (std::size_t i = 0; i < m_periods.size() && i < lengths.size(); ++i) m_periods[i] = lengths[i];
        changed = true;
      }
    }
    if (changed) {
      GetAnalysisColumns();
      ReinitTable();
    }
  } else if (command == kCommandPeriodAndRange) {
    ChoosePeriod();
  }
  return 1;
}

std::int32_t CGridIntensityReport::GetColumnFlags(const std::string& caption) const {
  if (Contains(caption, "日强度") || Contains(caption, "日涨跌")) return FlagsOr(kChangeProperty, kPercentFallback);
  if (Contains(caption, "日换手")) return FlagsOr(kTurnoverProperty, kTurnoverFallback);
  return CGridReportAnalysisBase::GetColumnFlags(caption);
}

std::int32_t CGridIntensityReport::GetColumnColorItem(const std::string& caption) const {
  std::optional<std::int32_t> colour;
  if (Contains(caption, "日强度") || Contains(caption, "日涨跌")) colour = ColourOf(kChangeProperty);
  if (Contains(caption, "日换手")) colour = ColourOf(kTurnoverProperty);
  return colour ? *colour : CGridReportAnalysisBase::GetColumnColorItem(caption);
}

void CGridIntensityReport::OnTitleClick(const CGridCellId& cell, int direction) {
  if (cell.col < 0 || cell.col >= GetColumnCount() || cell.row < 0 || cell.row >= GetRowCount()) return;
  const WaitCursor wait;
  if (direction == -1) {
    SetSortColumn(cell.col, cell.col == GetSortColumn() ? !GetSortAscending() : true);
  } else {
    SetSortColumn(cell.col, direction != 0);
  }
  SortTextItems(cell.col, GetSortAscending(), -1, -1);
  if (IsVirtualMode() && GetPageCount() > 0) {
    ShowRows(GetCurrentPage());
  } else {
    ShowRows(nullptr);
  }
}

std::string CGridIntensityReport::SortText(const foundation::CStockRecord* stock, int fieldId) const {
  if (stock == nullptr) return "0";
  if (fieldId == kReportNameField) return stock->GetName();
  if (fieldId == kReportCodeField) return stock->GetCodeText();
  const AnalysisValueMap* row = FindRow(stock);
  if (row == nullptr) return "0";
  const auto found = row->find(fieldId);
  return found != row->end() ? found->second.Text() : "0";
}

bool CGridIntensityReport::SortTextItems(int col, bool ascending, int first, int last) {
  CGridColumn* column = ColumnAt(col);
  if (column == nullptr) return false;
  const int fixed = GetFixedRowCount();
  const int size = GetStockRowCount();
  if (first < fixed) first = fixed;
  if (last < 0 || last >= size) last = size - 1;
  if (first >= last) return false;
  const int fieldId = column->GetFieldId();
  const CColumnProperty* property = column->GetProperty();
  const std::int32_t flags = property != nullptr ? property->flags : kUnset;
  const bool numeric = IsNumberColumn(flags);
  const bool absolute = flags != kUnset && (flags & column_flags::kSortAbsolute) != 0;
  struct Entry {
    const foundation::CStockRecord* stock;
    std::string text;
    double number;
  };
  std::vector<Entry> entries;
  for (int i = first; i <= last; ++i) {
    const foundation::CStockRecord* stock = m_stockRows[static_cast<std::size_t>(i)];
    std::string text = SortText(stock, fieldId);
    double number = 0.0;
    if (numeric) {
      AnalysisCell cell;
      // The text of a cell reads back through its unit, so "1.20万" sorts above "999.00".
      const std::string units[] = {"亿", "万", "千"};
      cell.number = text;
      for (const std::string& unit : units) {
        if (text.size() > unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0) {
          cell.number = text.substr(0, text.size() - unit.size());
          cell.unit = unit;
          break;
        }
      }
      number = cell.Value();
      if (absolute) number = std::fabs(number);
    }
    entries.push_back({stock, std::move(text), number});
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (numeric) return ascending ? a.number < b.number : b.number < a.number;
    return ascending ? a.text < b.text : b.text < a.text;
  });
  for (std::size_t i = 0; i < entries.size(); ++i) m_stockRows[static_cast<std::size_t>(first) + i] = entries[i].stock;
  return true;
}

// ---- The interval report ----

namespace {

struct IntervalColumn {
  const char* caption;
  const char* key;
  bool hasArgument;
};
constexpr IntervalColumn kIntervalColumns[] = {
    {"开盘价", "BetweenOpen", true},           {"收盘价", "BetweenClose", false},
    {"最低价", "BetweenLow", true},            {"最高价", "BetweenHigh", true},
    {"成交量", "BetweenVol", true},            {"成交额", "BetweenAmount", true},
    {"涨跌(%)", "ZHANGDIEFUDU", true},         {"换手(%)", "HUANSHOULV", true},
    {"震荡幅度(%)", "ZHENGDANGFUDU", true},    {"市场比例(%)", "BetweenShiChangBiLi", true},
    {"相对强度(%)", "QIANGDU", true},          {"量比幅度", "LIANGBIFUDU", true},
    {"开始日期", "BETWEENBEGINDATE", true},    {"结束日期", "BETWEENENDDATE", true},
};

const char* SortCaptionOf(std::int32_t command) {
  switch (command) {
    case kCommandIntervalChange: return "涨跌(%)";
    case kCommandIntervalTurnover: return "换手(%)";
    case kCommandIntervalVolumeRatio: return "量比幅度";
    case kCommandIntervalSwing: return "震荡幅度(%)";
    default: return nullptr;
  }
}

bool IsDateCaption(const std::string& caption) { return caption == "开始日期" || caption == "结束日期"; }

}  // namespace

CGridPhaseReport::CGridPhaseReport() {
  SetCurrentCommand(kCommandIntervalChange);
  const std::int32_t end = m_request.GetEndDate();
  m_request.SetStartDate(end > 0 ? DaysBefore(end, 30) : 0);
}

void CGridPhaseReport::GetAnalysisColumns() {
  m_analysisColumns.clear();
  for (const IntervalColumn& column : kIntervalColumns) {
    AnalysisColumn made{-1, column.caption, column.key, std::nullopt};
    if (column.hasArgument) made.arguments = std::vector<double>{1.0};
    m_analysisColumns.push_back(std::move(made));
  }
}

platform::LResult CGridPhaseReport::OnCompileData(platform::WParam wParam, platform::LParam lParam) {
  const auto command = static_cast<std::int32_t>(wParam);
  if (command < kCommandIntervalChange || command > kCommandStageSort) {
    return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
  }
  if (lParam == 0) {
    SetStockRange(&m_range, false);
    ShowPeriodText();
    ShowResultLine();
    MarkRunning();
    return reinterpret_cast<platform::LResult>(FillRequest(kIntervalKind, true));
  }
  if (lParam == -1) {
    ReinitTable();
    return 0;
  }
  if (lParam == -2) {
    SetCurrentCommand(command);
    SortByLastColumn(0);
    return 0;
  }
  if (lParam < 0) return 0;
  StartWithParameters(*reinterpret_cast<const IntervalParameters*>(lParam));
  return 1;
}

void CGridPhaseReport::StartWithParameters(const IntervalParameters& parameters) {
  SetCurrentCommand(parameters.command);
  m_request.SetStartDate(parameters.startDate);
  m_request.SetEndDate(parameters.endDate == -1 ? DefaultAnalysisEndDate() : parameters.endDate);
  m_range.clear();
  if (parameters.range != nullptr) {
    for (const settings::ObjectPair& item : *parameters.range) m_range.push_back(item);
  }
  const std::uint16_t kind = m_request.GetKind();
  m_request.SetKind(static_cast<std::uint16_t>(parameters.exRights != 0 ? kind | formula::kRequestAdjusted
                                                                        : kind & ~formula::kRequestAdjusted));
  ClearIndicators();
  if (parameters.indicator != nullptr) AddIndicator(*parameters.indicator);
  ReinitTable();
}

void CGridPhaseReport::ReinitTable() {
  ClearForRun();
  PostRunRequest(GetCurrentCommand());
}

void CGridPhaseReport::AddResult(const foundation::CalcResultItem* result) {
  CGridReportAnalysisBase::AddResult(result);
  if (m_lastRow == nullptr || result->holders == nullptr) return;
  // A date is a date: it keeps its eight digits instead of a signed percentage.
  for (const foundation::CalcResultHolder& holder : *result->holders) {
    for (const int fieldId : {m_beginField, m_endField}) {
      const double* value = fieldId >= 0 ? holder.FindValue(fieldId) : nullptr;
      if (value == nullptr || *value == kAnalysisInvalidValue || !std::isfinite(*value)) continue;
      (*m_lastRow)[fieldId] = AnalysisCell{false, FixedText(*value, 0), ""};
    }
  }
}

void CGridPhaseReport::SetupColumnKinds() {
  CGridReportAnalysisBase::SetupColumnKinds();
  m_beginField = FieldIdFromCaption("开始日期");
  m_endField = FieldIdFromCaption("结束日期");
  for (const char* caption : {"涨跌(%)", "换手(%)", "震荡幅度(%)", "相对强度(%)", "量比幅度", "开始日期", "结束日期"}) {
    const int fieldId = FieldIdFromCaption(caption);
    if (fieldId >= 0) m_columnKinds[fieldId] = AnalysisKind::kSignedPercent;
  }
}

std::int32_t CGridPhaseReport::GetColumnFlags(const std::string& caption) const {
  if (caption == "涨跌(%)") return FlagsOr(kChangeProperty, kPercentFallback);
  if (caption == "换手(%)") return FlagsOr(kTurnoverProperty, kTurnoverFallback);
  if (caption == "市场比例(%)" || caption == "相对强度(%)") return kRatioFlags;
  if (caption == "量比幅度") return FlagsOr(kVolumeRatioProperty, kRatioFlags);
  if (IsDateCaption(caption)) return kDateFlags;
  return CGridReportAnalysisBase::GetColumnFlags(caption);
}

std::int32_t CGridPhaseReport::GetColumnColorItem(const std::string& caption) const {
  std::optional<std::int32_t> colour;
  if (caption == "涨跌(%)") colour = ColourOf(kChangeProperty);
  if (caption == "成交量") colour = ColourOf(kVolumeProperty);
  if (caption == "成交额") colour = ColourOf(kAmountProperty);
  return colour ? *colour : CGridReportAnalysisBase::GetColumnColorItem(caption);
}

int CGridPhaseReport::OnReportCommand(int command) {
  if (CGridReportAnalysisBase::OnReportCommand(command) < 0) return -1;
  if (command == kCommandPeriodAndRange) ChoosePeriod();
  return 1;
}

int CGridPhaseReport::GetSortField() const {
  const std::int32_t command = GetCurrentCommand();
  if (const char* caption = SortCaptionOf(command)) return FieldIdFromCaption(caption);
  if (command != kCommandStageSort || Indicators().empty()) return -1;
  // The engine announces the drawn lines of the indicator as "NAME.LINE" columns, in the order of
  // the formula's lines: the first of them is the first drawn line.
  const std::string prefix = Indicators().front().GetFormulaName() + ".";
  for (int col = kFixedColumns; col < GetColumnObjectCount(); ++col) {
    CGridColumn* column = ColumnAt(col);
    const CColumnProperty* property = column != nullptr ? column->GetProperty() : nullptr;
    if (property != nullptr && property->caption.rfind(prefix, 0) == 0) return column->GetFieldId();
  }
  return -1;
}

void CGridPhaseReport::SortByLastColumn(int mode) {
  const int sortField = GetSortField();
  if (sortField < 0) {
    CGridReportAnalysisBase::SortByLastColumn(mode);
    return;
  }
  const bool stage = GetCurrentCommand() == kCommandStageSort;
  std::vector<std::pair<int, std::string>> remembered;
  for (int col = 0; col < GetColumnObjectCount(); ++col) {
    CGridColumn* column = ColumnAt(col);
    const CColumnProperty* property = column != nullptr ? column->GetProperty() : nullptr;
    remembered.emplace_back(column != nullptr ? column->GetFieldId() : -1, property != nullptr ? property->caption : "");
  }
  const int analysisCount = static_cast<int>(m_analysisColumns.size());
  if (!stage) {
    ClearIndicators();
    const int keep = kFixedColumns + analysisCount;
    if (GetColumnCount() > keep) {
      for (int col = GetColumnCount() - 1; col >= keep; --col) DeleteColumn(col, false);
      if (GetColumnObjectCount() > keep) m_columns.erase(m_columns.begin() + keep, m_columns.end());
      remembered.resize(static_cast<std::size_t>(std::min<int>(keep, static_cast<int>(remembered.size()))));
    }
  }
  int extra = GetColumnCount() - analysisCount - kFixedColumns;
  if (extra < 0 || !stage) extra = 1;
  bool sortWasAnalysis = false;
  int next = kFixedColumns + extra;
  for (const AnalysisColumn& column : m_analysisColumns) {
    if (column.fieldId < 0) continue;
    if (column.fieldId == sortField) {
      LayOutColumn(kFixedColumns, column.fieldId, column.caption);
      sortWasAnalysis = true;
    } else {
      if (next >= GetColumnCount()) break;
      LayOutColumn(next++, column.fieldId, column.caption);
    }
  }
  if (stage && !sortWasAnalysis) {
    const int count = static_cast<int>(remembered.size());
    for (int i = 0; i < extra && count - extra + i >= 0; ++i) {
      const auto& [fieldId, caption] = remembered[static_cast<std::size_t>(count - extra + i)];
      if (fieldId >= 0) LayOutColumn(kFixedColumns + i, fieldId, caption);
    }
  }
  RebuildColumnIndex();
  SetSortColumn(kFixedColumns, GetSortColumn() >= 0 ? GetSortAscending() : false);
  SortRows(sortField);
  if (HasWindow()) Redraw();
}

void CGridPhaseReport::SortRows(int fieldId) {
  int index = -1;
  CGridColumn* column = FindColumnObject(fieldId, &index);
  const CColumnProperty* property = column != nullptr ? column->GetProperty() : nullptr;
  const bool text = property != nullptr && IsDateCaption(property->caption);
  if (!text || m_rows.empty()) {
    if (fieldId == kReportSequenceField || m_rows.empty()) return;
    // Numbers sort by their values, never by magnitude.
    std::vector<const foundation::CStockRecord*> stocks = RowStocks();
    const bool ascending = GetSortAscending();
    if (fieldId == kReportNameField || fieldId == kReportCodeField) {
      CGridReportAnalysisBase::SortRows(fieldId);
      return;
    }
    std::vector<std::pair<double, const foundation::CStockRecord*>> records;
    for (const foundation::CStockRecord* stock : stocks) records.emplace_back(GetCellValue(FindRow(stock), fieldId), stock);
    std::stable_sort(records.begin(), records.end(), [ascending](const auto& a, const auto& b) {
      return ascending ? a.first < b.first : b.first < a.first;
    });
    m_stockRows.assign(static_cast<std::size_t>(GetFixedRowCount()), nullptr);
    for (const auto& record : records) m_stockRows.push_back(record.second);
  } else {
    const bool ascending = GetSortAscending();
    std::vector<std::pair<std::string, const foundation::CStockRecord*>> records;
    for (const foundation::CStockRecord* stock : RowStocks()) {
      records.emplace_back(GetCellText(FindRow(stock), fieldId).substr(0, 64), stock);
    }
    std::stable_sort(records.begin(), records.end(), [ascending](const auto& a, const auto& b) {
      return ascending ? a.first < b.first : b.first < a.first;
    });
    m_stockRows.assign(static_cast<std::size_t>(GetFixedRowCount()), nullptr);
    for (const auto& record : records) m_stockRows.push_back(record.second);
  }
  if (IsVirtualMode() && GetPageCount() > 0) {
    ShowRows(GetCurrentPage());
  } else {
    ShowRows(nullptr);
  }
}

// ---- The indicator ranking ----

platform::LResult CGridTechSortResult::OnCompileData(platform::WParam wParam, platform::LParam lParam) {
  const auto command = static_cast<std::int32_t>(wParam);
  if (command != kCommandChooseIndicator && command != kCommandAddIndicator) {
    return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
  }
  if (lParam < 0) {
    if (QWidget* top = window()) top->activateWindow();
    return 0;
  }
  ClearForRun();
  const auto* chosen = reinterpret_cast<const formula::CFormulaCondition*>(lParam);
  if (chosen != nullptr) {
    if (command == kCommandChooseIndicator) ClearIndicators();
    AddIndicator(*chosen);
  }
  SetStockRange(&m_range, false);
  ShowPeriodText();
  ShowResultLine();
  if (Indicators().empty()) {
    Warn(kChooseIndicatorFirstText, "提示");
    return 0;
  }
  MarkRunning();
  return reinterpret_cast<platform::LResult>(FillRequest(kRankingKind, true));
}

void CGridTechSortResult::ReinitTable() {
  ClearForRun();
  PostRunRequest(kCommandChooseIndicator);
}

void CGridTechSortResult::ShowResultLine() {
  std::string text = "指标:";
  for (std::size_t i = 0; i < Indicators().size(); ++i) {
    if (i > 0) text += ",";
    text += Indicators()[i].GetFormulaName();
  }
  SetTitleText(frame::kTitleItemThird, text);
}

int CGridTechSortResult::OnReportCommand(int command) {
  if (CGridReportAnalysisBase::OnReportCommand(command) < 0) return -1;
  switch (command) {
    case kCommandAddAnalysisIndicator:
    case kCommandReportParameters: ChooseIndicator(command == kCommandAddAnalysisIndicator ? 10224 : 10228); break;
    case kCommandPeriodAndRange: ChoosePeriod(); break;
    default: break;
  }
  return 0;
}

std::unique_ptr<CGridReportAnalysisBase> MakeAnalysisReport(int kind) {
  switch (kind) {
    case 134: return std::make_unique<CGridTechSortResult>();
    case 135: return std::make_unique<CGridIntensityReport>();
    case 136: return std::make_unique<CGridPhaseReport>();
    case 144: return std::make_unique<CGridBlockReport>();
    default: return nullptr;
  }
}

}  // namespace grids
