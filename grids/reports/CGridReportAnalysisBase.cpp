#include "grids/reports/CGridReportAnalysisBase.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
#include "childframe/FrameGlobals.h"
#include "controls/dialogs/TemplateWnd.h"
#include "childframe/ProgressPrompt.h"
#include "controls/OrvMenu.h"
#include "foundation/OutsideLibraries.h"
#include "frame/CSuperTitle.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/WaitCursor.h"
#include "grids/reports/AnalysisEvaluators.h"
#include "foundation/StockCode.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "settings/MarketNames.h"
#include "sectors/SelectRangeDlg.h"

namespace grids {

const platform::CRuntimeClass CGridReportAnalysisBase::kRuntimeClass =
    platform::MakeRuntimeClass<CGridReportAnalysisBase>("CGridReportAnalysisBase", &CZQGridTable::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kAnalysisBaseRegistered =
    platform::RegisterRuntimeClass(&CGridReportAnalysisBase::kRuntimeClass);

constexpr std::uint16_t kBaseByField = 0x01;
constexpr std::uint16_t kBaseWiden = 0x10;
constexpr int kBaseSequenceField = 10073;
constexpr int kBaseMarkField = 10075;
constexpr int kBaseCodeField = 10058;
constexpr int kBaseNameField = 10047;
constexpr int kBaseFixedFields[] = {kBaseSequenceField, kBaseMarkField, kBaseCodeField, kBaseNameField};
constexpr std::int32_t kDefaultComputedFlags = 117 | 0x20000 | 0x40000 | 0x100;
constexpr std::int32_t kBestFit = 0x400000;
constexpr int kRangeSectorKind = -1;
constexpr int kSortAscendingCommand = 27433;
constexpr int kSortDescendingCommand = 27434;

PeriodChooser& Chooser() {
  static PeriodChooser chooser;
  return chooser;
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
  return text.substr(begin, end - begin);
}

std::string UpperTrimmed(const std::string& text) {
  std::string out = Trimmed(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

QDate DateOf(std::int32_t date) { return QDate(date / 10000, date / 100 % 100, date % 100); }

bool IsDateNumber(std::int32_t date) {
  const int year = date / 10000;
  const int month = date / 100 % 100;
  const int day = date % 100;
  return year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::int32_t NumberOf(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

std::string MarketNameOf(foundation::MarketType type) {
  return settings::GetMarketName(foundation::GetMarketGroup(type), foundation::GetMarketSubType(type));
}

// The command a report record keeps: the first four bytes of its code.
std::int32_t CommandOfRecord(const settings::CodeRecord& record) {
  const auto bytes = record.code.ToBytes();
  std::int32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::int32_t>(bytes[static_cast<std::size_t>(i)]);
  return value;
}

// The caption-colour and column-flag sources of the six base columns.
struct BaseColumnSource {
  const char* caption;
  int property;
};
constexpr BaseColumnSource kBaseSources[] = {{"开盘价", 10048}, {"收盘价", 10059}, {"最低价", 10054},
                                             {"最高价", 10053}, {"成交量", 10051}, {"成交额", 10067}};

}  // namespace

PeriodChooser InstallPeriodChooser(PeriodChooser chooser) {
  PeriodChooser before = std::move(Chooser());
  Chooser() = std::move(chooser);
  return before;
}

std::int32_t WeekdayBefore(std::int32_t date) {
  if (!IsDateNumber(date)) return -1;
  const QDate day = DateOf(date);
  if (!day.isValid()) return -1;
  const int weekday = day.dayOfWeek();  // 1 Monday .. 7 Sunday
  const int back = weekday == 1 ? 3 : weekday == 7 ? 2 : 1;
  return NumberOf(day.addDays(-back));
}

std::int32_t DaysBefore(std::int32_t date, int days) {
  if (!IsDateNumber(date)) return 0;
  const QDate day = DateOf(date);
  return day.isValid() ? NumberOf(day.addDays(-days)) : 0;
}

// The day of the last stored day bar of the Shanghai composite index (000001 of the index market),
// 0 without one.
std::int32_t LastStoredIndexDay() {
  platform::ByteWriter record;
  record.WriteZeros(20);
  foundation::WriteStockCode(record, foundation::StockCode(0x1100, "000001"));
  const std::vector<marketdata::DayRecord>* bars = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
  return bars != nullptr && !bars->empty() ? static_cast<std::int32_t>(bars->back().date) : 0;
}

std::int32_t DefaultAnalysisEndDate() {
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(0x1100);
  if (table == nullptr || table->Head().date < 1) return 0;
  const std::int32_t end = WeekdayBefore(table->Head().date);
  // The weekday before the trading date may be a day without trading (the trading date follows a
  // holiday): the last day of the stored history before it is the day the reports end on, since a
  // report ending after the last bar finds no bars to compute.
  const std::int32_t stored = IsDateNumber(end) ? LastStoredIndexDay() : 0;
  return IsDateNumber(stored) && stored < end ? stored : end;
}

CGridReportAnalysisBase::CGridReportAnalysisBase() {
  m_request.Clear();
  SetVirtualMode(true);
  SetDefaults(0, -1, {0x1101, 0x1201});
}

CGridReportAnalysisBase::~CGridReportAnalysisBase() {
  // A report that goes while its run lasts stops the run: the engine's later reports find no
  // window and are dropped.
  if (m_running) childframe::StopRunningCalc();
  ClearResults(true, -1);
}

int CGridReportAnalysisBase::CreateReport(const QRect& rect, QWidget* parent, int id, std::uint32_t style) {
  const int created = Create(rect, parent, id, style);
  if (created == 0) return 0;
  ApplyGridLineStyle(false);
  GetAnalysisColumns();
  childframe::SetAnalysisReportWindow(Handle());
  return created;
}

void CGridReportAnalysisBase::SetDefaults(std::int32_t start, std::int32_t end,
                                          const std::vector<foundation::MarketType>& markets) {
  m_request.SetStartDate(start);
  m_request.SetEndDate(end == -1 ? DefaultAnalysisEndDate() : end);
  for (const foundation::MarketType type : markets) {
    m_range.push_back({MarketNameOf(type), static_cast<std::intptr_t>(type)});
  }
}

// ---- "Compile Data" ----

platform::LResult CGridReportAnalysisBase::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                     platform::LParam lParam) {
  if (message == frame::CompileDataMessage()) return OnCompileData(wParam, lParam);
  if (message == kMsgAnalysisCommand) return OnUserCommand(static_cast<int>(wParam), lParam);
  return CZQGridTable::OnMessage(message, wParam, lParam);
}

platform::LResult CGridReportAnalysisBase::OnCompileData(platform::WParam wParam, platform::LParam lParam) {
  namespace code = analysis_code;
  if (wParam == static_cast<platform::WParam>(Handle())) {
    return TakeRangeRecord(reinterpret_cast<const settings::CodeRecord*>(lParam));
  }
  switch (wParam) {
    case code::kNewRange: {
      const auto* items = reinterpret_cast<const std::vector<settings::ObjectPair>*>(lParam);
      if (items == nullptr) return 0;
      m_range.clear();
      for (const settings::ObjectPair& item : *items) m_range.push_back(item);
      return 1;
    }
    case code::kSaveAsSector: {
      const auto* name = reinterpret_cast<const std::string*>(lParam);
      const std::vector<const foundation::CStockRecord*> stocks = RowStocks();
      // The sector store refuses a name that could not be a sector file's name.
      if (name != nullptr && !stocks.empty() && settings::GetSysConfig() != nullptr) {
        settings::GetSysConfig()->UpdateBlock(*name, settings::BlockOperation::kAddList, stocks);
      }
      return 1;
    }
    case code::kGetRange: return reinterpret_cast<platform::LResult>(&m_range);
    case code::kResult: OnProgress(reinterpret_cast<const foundation::CalcProgressEvent*>(lParam)); return 1;
    case code::kRunEnded: OnRunEnded(); return 1;
    case code::kReinit: ReinitTable(); return 1;
    case code::kColumns: {
      const auto* event = reinterpret_cast<const foundation::CalcProgressEvent*>(lParam);
      if (event != nullptr && event->holder != nullptr) ApplyAnalysisColumns(event->holder);
      return 1;
    }
    default: return 0;
  }
}

platform::LResult CGridReportAnalysisBase::TakeRangeRecord(const settings::CodeRecord* record) {
  if (record == nullptr) return 0;
  // A running calculation keeps its range: the command is refused, and handled.
  if (CGridReportAnalysisBase::OnReportCommand(0) < 0) return 1;
  const std::int32_t flags = record->flags;
  const std::int32_t list = flags & 0xF00;
  if (list == 0x100) {
    m_range.clear();
    if ((flags & 0x40) != 0) {
      for (const std::int32_t type : {(flags & 0xF) | 0x1100, (flags & 0xF) | 0x1200}) {
        m_range.push_back({MarketNameOf(static_cast<foundation::MarketType>(type)), type});
      }
    } else {
      // A page's list record names its market in its code; a bare report record in its flags.
      const foundation::MarketType type = record->code.marketType != 0
                                              ? record->code.marketType
                                              : static_cast<foundation::MarketType>(static_cast<std::int16_t>(flags));
      m_range.push_back({MarketNameOf(type), static_cast<std::intptr_t>(type)});
    }
  } else if (list == 0x200 || list == 0x300) {
    const std::string name = Trimmed(record->GetName());
    if (name.empty()) return 0;
    m_range.clear();
    m_range.push_back({name, kRangeSectorKind});
  }
  SetStockRange(&m_range, false);
  ReinitTable();
  return 1;
}

void CGridReportAnalysisBase::OnProgress(const foundation::CalcProgressEvent* event) {
  if (event == nullptr) return;
  const foundation::CalcResultItem* item = event->item;
  const foundation::CStockRecord* stock = item != nullptr ? item->instrument : nullptr;
  if (childframe::CProgressPrompt* prompt = childframe::GetProgressPrompt()) {
    char text[160];
    if (stock != nullptr) {
      std::snprintf(text, sizeof text, "进行中: %i / %i %s", event->receivedLength, event->totalLength,
                    stock->GetName().c_str());
    } else {
      std::snprintf(text, sizeof text, "进行中: %i / %i", event->receivedLength, event->totalLength);
    }
    prompt->SetText(text);
    prompt->SetProgress(event->totalLength > 0
                            ? static_cast<float>(event->receivedLength) / static_cast<float>(event->totalLength)
                            : 0.0F);
  }
  if (item != nullptr) AddResult(item);
}

void CGridReportAnalysisBase::OnRunEnded() {
  CTableInitParam param;
  param.mask = init_mask::kRows;
  param.rows = ResultRowCount();
  InitTable(&param);
  childframe::DestroyProgressPrompt();
  ShowResultLine();
  SortByLastColumn(0);
  OnCalcFinished();
}

void CGridReportAnalysisBase::OnCalcFinished() { m_running = false; }

// ---- Columns ----

void CGridReportAnalysisBase::GetAnalysisColumns() {
  m_analysisColumns.clear();
  static constexpr std::pair<const char*, const char*> kBase[] = {{"开盘价", "OPEN"}, {"收盘价", "CLOSE"},
                                                                  {"最低价", "LOW"},  {"最高价", "HIGH"},
                                                                  {"成交量", "VOL"},  {"成交额", "AMOUNT"}};
  for (const auto& [caption, key] : kBase) m_analysisColumns.push_back({-1, caption, key, std::nullopt});
}

formula::CalcRequest* CGridReportAnalysisBase::FillRequest(std::uint16_t kind, bool withIndicators) {
  const std::uint16_t adjusted = m_request.GetKind() & formula::kRequestAdjusted;
  m_request.SetKind(static_cast<std::uint16_t>(kind | adjusted));
  m_request.Columns().clear();
  for (const AnalysisColumn& column : m_analysisColumns) m_request.Columns().push_back(MakeAnalysisEvaluator(column));
  auto ranking = std::make_unique<formula::RankingSet>();
  if (withIndicators) ranking->indicators = m_indicators;
  m_request.SetRankingSet(std::move(ranking));
  m_request.GetRange().ClearInstruments();
  return &m_request;
}

void CGridReportAnalysisBase::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  for (const int field : kBaseFixedFields) AddFieldColumn(field);
  CZQGridTable::SetColumnSet(name);
}

void CGridReportAnalysisBase::ApplyAnalysisColumns(const foundation::CalcResultHolder* columns) {
  std::vector<std::pair<int, std::string>> entries;
  if (columns != nullptr) {
    for (const auto& column : columns->Columns()) entries.emplace_back(column.key, column.title);
  } else {
    for (const AnalysisColumn& column : m_analysisColumns) {
      if (column.fieldId >= 0) entries.emplace_back(column.fieldId, column.caption);
    }
  }
  for (const auto& [fieldId, caption] : entries) {
    if (fieldId <= 0 || fieldId > 0xFFFF) continue;
    // The engine numbers the analysis columns in their order: the report learns their ids here.
    if (columns != nullptr) {
      for (AnalysisColumn& own : m_analysisColumns) {
        if (own.caption == caption) own.fieldId = fieldId;
      }
    }
    CColumnProperty* property = FindColumnProperty(static_cast<FieldId>(fieldId));
    if (property != nullptr && !caption.empty()) {
      property->caption = caption;
      property->flags = GetColumnFlags(caption) & ~kBestFit;
      property->captionColour = GetColumnColorItem(caption);
      property->width = static_cast<std::int8_t>(std::clamp(DisplayLength(caption) + 1, 4, 60));
    }
    int col = FindColumnByField(fieldId);
    if (col < 0) col = InsertFieldColumn(fieldId, -1, true);
    if (col >= 0 && property != nullptr) {
      SetCellText(0, col, property->caption);
      SetColumnWidthByField(col, DisplayLength(property->caption) + 1, 0, 1);
    }
    AutoSizeFieldColumn(fieldId);
  }
  if (columns != nullptr) SetupColumnKinds();
  if (HasWindow()) Redraw();
}

void CGridReportAnalysisBase::LayOutColumn(int col, int fieldId, const std::string& caption) {
  if (col < 0 || col >= GetColumnObjectCount() || col >= GetColumnCount()) return;
  CColumnProperty* property = FindColumnProperty(static_cast<FieldId>(fieldId));
  if (property != nullptr) {
    property->caption = caption;
    property->width = static_cast<std::int8_t>(std::clamp(DisplayLength(caption) + 4, 4, 60));
    property->captionColour = GetColumnColorItem(caption);
    property->flags = GetColumnFlags(caption);
  }
  // The column object of the place is made anew for the field; a field laid out twice on the way
  // is overwritten by the later place, and the index is rebuilt by the caller.
  auto column = std::make_unique<CGridColumn>(static_cast<FieldId>(fieldId));
  column->row = 0;
  column->column = col;
  CGridColumn& placed = *column;
  m_columns[static_cast<std::size_t>(col)] = std::move(column);
  if (CGridCell* cell = GetCell(0, col)) cell->data = reinterpret_cast<std::uintptr_t>(&placed);
  SetCellText(0, col, caption);
  SetColumnWidthByField(col, DisplayLength(caption) + 4, 0, 1);
}

std::string CGridReportAnalysisBase::GetRangeText() const {
  std::string text = "股票:";
  for (std::size_t i = 0; i < m_range.size(); ++i) {
    if (i > 0) text += ",";
    text += m_range[i].text;
  }
  return text;
}

int CGridReportAnalysisBase::FieldIdFromCaption(const std::string& caption) const {
  const std::string wanted = UpperTrimmed(caption);
  for (int col = 0; col < GetColumnObjectCount(); ++col) {
    CGridColumn* column = ColumnAt(col);
    if (column == nullptr) continue;
    const CColumnProperty* property = column->GetProperty();
    if (property != nullptr && UpperTrimmed(property->caption) == wanted) return column->GetFieldId();
  }
  for (const AnalysisColumn& column : m_analysisColumns) {
    if (UpperTrimmed(column.caption) == wanted) return column.fieldId;
  }
  return -1;
}

AnalysisKind CGridReportAnalysisBase::GetColumnKind(int fieldId) const {
  if (const auto found = m_columnKinds.find(fieldId); found != m_columnKinds.end()) return found->second;
  if (m_indicators.empty()) return AnalysisKind::kPlain;
  int index = -1;
  CGridColumn* column = FindColumnObject(fieldId, &index);
  const CColumnProperty* property = column != nullptr ? column->GetProperty() : nullptr;
  if (property != nullptr) {
    for (const formula::CFormulaCondition& indicator : m_indicators) {
      if (!indicator.GetFormulaName().empty() && property->caption.find(indicator.GetFormulaName()) != std::string::npos) {
        return AnalysisKind::kSignedPercent;
      }
    }
  }
  return AnalysisKind::kPlain;
}

void CGridReportAnalysisBase::SetupColumnKinds() {
  m_columnKinds.clear();
  m_amountField = FieldIdFromCaption("成交额");
  for (const char* caption : {"开盘价", "收盘价", "最低价", "最高价"}) {
    const int fieldId = FieldIdFromCaption(caption);
    if (fieldId >= 0) m_columnKinds[fieldId] = AnalysisKind::kPrice;
  }
}

std::int32_t CGridReportAnalysisBase::GetColumnFlags(const std::string& caption) const {
  for (const BaseColumnSource& source : kBaseSources) {
    if (caption != source.caption) continue;
    const std::int32_t* flags = GetColumnPropertyFlags(static_cast<FieldId>(source.property));
    if (flags != nullptr && *flags != kUnset) return *flags | column_flags::kSortAbsolute;
    break;
  }
  return kDefaultComputedFlags;
}

std::int32_t CGridReportAnalysisBase::GetColumnColorItem(const std::string& caption) const {
  for (const BaseColumnSource& source : kBaseSources) {
    if (caption != source.caption) continue;
    if (!IsColumnDefined(static_cast<FieldId>(source.property))) return -1;
    return FindColumnProperty(static_cast<FieldId>(source.property))->captionColour;
  }
  return -1;
}

// ---- Results ----

const foundation::CStockRecord* CGridReportAnalysisBase::KeepStock(const foundation::CStockRecord& stock) {
  const foundation::StockCode code = stock.Code();
  if (const foundation::CStockRecord* known = marketdata::FindStock(&code, false)) return known;
  // The market type and the six code characters packed into one key.
  std::uint64_t key = code.marketType;
  for (const char c : code.code) key = (key << 8) | static_cast<unsigned char>(c);
  if (const auto found = m_ownStockIndex.find(key); found != m_ownStockIndex.end()) return found->second;
  m_ownStocks.push_back(stock);
  m_ownStockIndex[key] = &m_ownStocks.back();
  return &m_ownStocks.back();
}

AnalysisValueMap* CGridReportAnalysisBase::AddRowStock(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return nullptr;
  if (m_stockRows.empty()) {
    for (int i = 0; i < GetFixedRowCount(); ++i) m_stockRows.push_back(nullptr);
  }
  m_stockRows.push_back(stock);
  return &m_rows[stock];
}

const AnalysisValueMap* CGridReportAnalysisBase::FindRow(const foundation::CStockRecord* stock) const {
  const auto found = m_rows.find(stock);
  return found != m_rows.end() ? &found->second : nullptr;
}

void CGridReportAnalysisBase::AddResult(const foundation::CalcResultItem* result) {
  m_lastRow = nullptr;
  if (result == nullptr || result->instrument == nullptr) return;
  const foundation::CStockRecord* stock = KeepStock(*result->instrument);
  AnalysisValueMap* row = AddRowStock(stock);
  m_lastRow = row;
  if (row == nullptr || result->holders == nullptr) return;
  const int amountField = m_amountField;
  const foundation::StockCode code = stock->Code();
  const int priceUnit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  for (const foundation::CalcResultHolder& holder : *result->holders) {
    for (const auto& [fieldId, value] : holder.Values()) {
      if (value == kAnalysisInvalidValue) continue;
      const double shown = fieldId == amountField ? value * priceUnit : value;
      (*row)[fieldId] = FormatAnalysisCell(GetColumnKind(fieldId), shown, stock->PreviousClose());
    }
    for (const auto& [fieldId, text] : holder.Texts()) {
      if (text.empty()) continue;
      AnalysisCell cell;
      cell.isText = true;
      cell.number = text;
      (*row)[fieldId] = std::move(cell);
    }
  }
}

void CGridReportAnalysisBase::ClearResults(bool clearRows, int mode) {
  m_lastRow = nullptr;
  if (mode == -1) m_rows.clear();
  if (clearRows) m_stockRows.clear();
}

std::vector<const foundation::CStockRecord*> CGridReportAnalysisBase::RowStocks() const {
  std::vector<const foundation::CStockRecord*> stocks;
  for (const foundation::CStockRecord* stock : m_stockRows) {
    if (stock != nullptr) stocks.push_back(stock);
  }
  return stocks;
}

double CGridReportAnalysisBase::GetCellValue(const AnalysisValueMap* row, int fieldId) const {
  return AnalysisSortValue(row, fieldId);
}

std::string CGridReportAnalysisBase::GetCellText(const AnalysisValueMap* row, int fieldId) const {
  if (row == nullptr) return {};
  const auto found = row->find(fieldId);
  return found != row->end() ? found->second.Text() : std::string();
}

// ---- Rows on screen ----

childframe::RequestBuffer CGridReportAnalysisBase::MakeDataRequest(std::int8_t tag, int pageMode,
                                                                  childframe::StockItemList* stockList,
                                                                  childframe::RequestList* requests) {
  const int sortColumn = GetSortColumn();
  if (sortColumn < 0 || IsLocalSortField()) return CZQGridTable::MakeDataRequest(tag, pageMode, stockList, requests);
  // A computed column: the server knows no such field. The request is built as for an unsorted
  // table and the sort mark stays on the column the rows are sorted by.
  const bool ascending = GetSortAscending();
  SetSortColumn(-1, ascending);
  childframe::RequestBuffer request = CZQGridTable::MakeDataRequest(tag, pageMode, stockList, requests);
  SetSortColumn(sortColumn, ascending);
  return request;
}

int CGridReportAnalysisBase::OnPageChanged(const PageEntry* page) {
  ShowRows(page);
  return 1;
}

void CGridReportAnalysisBase::ShowRows(const PageEntry* page) {
  if (!HasWindow()) return;
  const int fixed = GetFixedRowCount();
  const int listSize = GetStockRowCount();
  int first = fixed;
  int last = listSize - 1;
  if (page != nullptr) {
    first = page->first;
    last = page->last;
  }
  const int rows = last >= first ? last - first + 1 : 0;
  if (!SetRowCountReported(rows + fixed)) return;
  if (rows > 0 && GetFocusCell().row < fixed) SetFocusCell(fixed, GetFixedColumnCount());
  for (int i = 0; i < rows; ++i) {
    const int row = fixed + i;
    for (int col = 0; col < GetColumnCount(); ++col) SetCellText(row, col, "");
    const int index = first + i;
    const foundation::CStockRecord* stock = index >= 0 && index < listSize ? m_stockRows[static_cast<std::size_t>(index)] : nullptr;
    if (stock == nullptr) continue;
    RefillRow(row, stock, 1);
    if (const int col = FindColumnByField(kBaseSequenceField); col >= 0) {
      SetCellText(row, col, std::to_string(index - fixed + 1));
    }
    FillRowValues(stock, row);
  }
  LayoutColumnWidths();
  Redraw();
}

void CGridReportAnalysisBase::FillRowValues(const foundation::CStockRecord* stock, int row) {
  const AnalysisValueMap* values = FindRow(stock);
  if (values == nullptr) return;
  for (const auto& [fieldId, cell] : *values) {
    if (FindColumnByField(fieldId) < 0) continue;
    SetCellString(row, fieldId, cell.Text(), static_cast<std::uint16_t>(kBaseByField | kBaseWiden), nullptr);
  }
}

// ---- Sorting ----

void CGridReportAnalysisBase::OnTitleClick(const CGridCellId& cell, int direction) {
  if (cell.col < 0 || cell.col >= GetColumnCount()) return;
  CGridColumn* column = ColumnAt(cell.col);
  if (column == nullptr) return;
  const int fieldId = column->GetFieldId();
  if (fieldId == kBaseSequenceField || fieldId == kBaseMarkField) return;
  if (direction == -1) {
    SetSortColumn(cell.col, cell.col == GetSortColumn() ? !GetSortAscending() : true);
  } else {
    SetSortColumn(cell.col, direction != 0);
  }
  const WaitCursor wait;
  Redraw();
  SortRows(fieldId);
}

void CGridReportAnalysisBase::SortRows(int fieldId) {
  if (m_rows.empty() || fieldId == kBaseSequenceField || fieldId == kBaseMarkField) return;
  std::vector<const foundation::CStockRecord*> stocks = RowStocks();
  const bool ascending = GetSortAscending();
  if (fieldId == kBaseNameField || fieldId == kBaseCodeField) {
    std::vector<std::pair<std::string, const foundation::CStockRecord*>> records;
    records.reserve(stocks.size());
    for (const foundation::CStockRecord* stock : stocks) {
      records.emplace_back(fieldId == kBaseNameField ? stock->GetName() : stock->GetCodeText(), stock);
    }
    std::stable_sort(records.begin(), records.end(), [ascending](const auto& a, const auto& b) {
      return ascending ? a.first < b.first : b.first < a.first;
    });
    for (std::size_t i = 0; i < records.size(); ++i) stocks[i] = records[i].second;
  } else {
    int index = -1;
    CGridColumn* column = FindColumnObject(fieldId, &index);
    const CColumnProperty* property = column != nullptr ? column->GetProperty() : nullptr;
    const bool absolute = property != nullptr && property->flags != kUnset &&
                          (property->flags & column_flags::kSortAbsolute) != 0;
    std::vector<std::pair<double, const foundation::CStockRecord*>> records;
    records.reserve(stocks.size());
    for (const foundation::CStockRecord* stock : stocks) {
      const double value = GetCellValue(FindRow(stock), fieldId);
      records.emplace_back(absolute ? std::fabs(value) : value, stock);
    }
    std::stable_sort(records.begin(), records.end(), [ascending](const auto& a, const auto& b) {
      return ascending ? a.first < b.first : b.first < a.first;
    });
    for (std::size_t i = 0; i < records.size(); ++i) stocks[i] = records[i].second;
  }
  m_stockRows.clear();
  for (int i = 0; i < GetFixedRowCount(); ++i) m_stockRows.push_back(nullptr);
  m_stockRows.insert(m_stockRows.end(), stocks.begin(), stocks.end());
  if (IsVirtualMode() && GetPageCount() > 0) {
    ShowRows(GetCurrentPage());
  } else {
    ShowRows(nullptr);
  }
}

void CGridReportAnalysisBase::SortByLastColumn(int) {
  const int last = GetColumnCount() - 1;
  if (last < 0) return;
  SetSortColumn(last, false);
  if (CGridColumn* column = ColumnAt(last)) SortRows(column->GetFieldId());
}

// ---- Runs and settings ----

void CGridReportAnalysisBase::ClearForRun() {
  if (GetRowCount() > GetFixedRowCount()) DeleteNonFixedRows();
  ClearResults(true, -1);
  CTableInitParam param;
  InitTable(&param);
}

void CGridReportAnalysisBase::ReinitTable() {
  ClearForRun();
}

void CGridReportAnalysisBase::PostRunRequest(std::int32_t command) {
  childframe::CZQChildFrame* frame = GetParentChildFrame();
  if (frame == nullptr) frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  frame->update();
  platform::PostMessage(frame->Handle(), frame::CompileDataMessage(), static_cast<platform::WParam>(command), 0);
}

int CGridReportAnalysisBase::OnReportCommand(int) {
  if (m_running) {
    Warn(kRunningRefusalText, kRunningRefusalTitle);
    return -1;
  }
  return 1;
}

void CGridReportAnalysisBase::Warn(const std::string& text, const std::string& title) {
  platform::MessageBoxStyle style;
  style.icon = platform::MessageBoxIcon::Warning;
  platform::MessageBox(this, text, style, title);
}

int CGridReportAnalysisBase::OnUserCommand(int command, platform::LParam) {
  switch (command) {
    case 10095: ChooseSectorCategory(); break;
    case 10220: ChooseStockRange(); break;
    case 10222: ChoosePeriod(); break;
    case 10224:
    case 10228: ChooseIndicator(command); break;
    case 10229: OnCommand10229(); break;
    case 10237: OpenConditionSelection(); break;
    case 29864: case 29865: case 29866: case 29867:
      OpenLibraryWindow(0x0900 + (command - 29864) * 0x10, nullptr);
      break;
    case 29870: ChooseIndicator(10228); break;
    case 29871: ChooseIndicator(10224); break;
    default: break;
  }
  return 0;
}

void CGridReportAnalysisBase::ChooseStockRange() {
  controls::CSelectRangeDlg dialog(this);
  if (dialog.DoModal() != controls::kIdOk) return;
  SetStockRange(&m_range, false);
  ReinitTable();
}

void CGridReportAnalysisBase::ChoosePeriod() {
  if (!Chooser()) {
    platform::MessageBox(this, "「时间股票设置」暂不可用");
    return;
  }
  PeriodChoice choice;
  choice.flags = m_request.GetKind();
  choice.endDate = m_request.GetEndDate();
  choice.startDate = m_request.GetStartDate();
  choice.range = m_range;
  if (!Chooser()(this, choice)) return;
  m_request.SetKind(static_cast<std::uint16_t>((m_request.GetKind() & ~formula::kRequestAdjusted) |
                                               (choice.flags & formula::kRequestAdjusted)));
  m_request.SetEndDate(choice.endDate);
  m_request.SetStartDate(choice.startDate);
  m_range = std::move(choice.range);
  ShowPeriodText();
  SetStockRange(&m_range, false);
  ReinitTable();
}

void CGridReportAnalysisBase::ChooseIndicator(int command) {
  // 10224 adds an indicator, any other command chooses the indicators anew; the library's chooser
  // answers through the page frame with 29871 or 29870.
  static char addPrompt[] = "请选择添加技术指标";
  static char choosePrompt[] = "请选择技术指标";
  const bool add = command == 10224;
  OpenLibraryWindow(add ? 0x0731 : 0x0721, add ? addPrompt : choosePrompt);
}

void CGridReportAnalysisBase::OpenConditionSelection() { OpenLibraryWindow(0x0900, nullptr); }

void CGridReportAnalysisBase::OpenLibraryWindow(std::int32_t code, char* prompt) {
  // The slot in which the library keeps its selection window.
  static void* selectionWindowSlot = nullptr;
  foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  FormulaEditorRequest request;
  request.code = code;
  request.data1 = prompt;
  if (prompt == nullptr) request.data2 = &selectionWindowSlot;
  request.window = frame != nullptr ? static_cast<std::uint32_t>(frame->Handle()) : 0;
  if (frame == nullptr || !library.IsLoaded() || library.OpenExpress(0, &request) == 0) {
    platform::MessageBox(this, prompt != nullptr ? "公式库没有打开选择指标的窗口。" : "公式库没有打开条件选股的窗口。");
  }
}

// ---- Title strip ----

void CGridReportAnalysisBase::SetTitleText(int id, const std::string& text) {
  m_titles[id] = text;
  for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* strip = up->findChild<frame::CSuperTitle*>(QString(), Qt::FindDirectChildrenOnly)) {
      strip->SetItemText(id, text);
      return;
    }
  }
}

std::string CGridReportAnalysisBase::TitleText(int id) const {
  const auto found = m_titles.find(id);
  return found != m_titles.end() ? found->second : std::string();
}

void CGridReportAnalysisBase::SetStockRange(const std::vector<settings::ObjectPair>* items, bool copy) {
  if (items == nullptr) return;
  std::string text = "股票:";
  std::vector<settings::ObjectPair> copies;
  for (std::size_t i = 0; i < items->size(); ++i) {
    if (i > 0) text += ",";
    text += (*items)[i].text;
    if (copy) copies.push_back((*items)[i]);
  }
  for (settings::ObjectPair& item : copies) m_range.push_back(std::move(item));
  SetTitleText(frame::kTitleItemFirst, text);
}

void CGridReportAnalysisBase::ShowPeriodText() {
  const std::int32_t end = m_request.GetEndDate();
  if (!IsDateNumber(end)) return;
  char endText[64];
  std::snprintf(endText, sizeof endText, "%04d年%02d月%02d日", end / 10000, end / 100 % 100, end % 100);
  const std::int32_t start = m_request.GetStartDate();
  if (start < 1) {
    SetTitleText(frame::kTitleItemSecond, std::string("时间：") + endText);
    return;
  }
  char startText[96];
  std::snprintf(startText, sizeof startText, "时间：从%d年%d月%d日 到 ", start / 10000, start / 100 % 100, start % 100);
  SetTitleText(frame::kTitleItemSecond, std::string(startText) + endText);
}

void CGridReportAnalysisBase::ShowResultLine() { SetTitleText(frame::kTitleItemThird, ""); }

// ---- Indicators ----

void CGridReportAnalysisBase::AddIndicator(const formula::CFormulaCondition& indicator) {
  if (indicator.GetFormulaName().empty() || HasIndicator(indicator.GetFormulaName())) return;
  formula::CFormulaCondition copy;
  copy.SetFormulaName(indicator.GetFormulaName());
  copy.SetKind(indicator.GetKind());
  m_indicators.push_back(std::move(copy));
}

bool CGridReportAnalysisBase::HasIndicator(const std::string& name) const {
  return std::any_of(m_indicators.begin(), m_indicators.end(),
                     [&](const formula::CFormulaCondition& indicator) { return indicator.GetFormulaName() == name; });
}

// ---- Closing ----

void CGridReportAnalysisBase::SetCurrentMarket(const settings::CodeRecord& record) {
  CZQGridTable::SetCurrentMarket(record);
  m_command = CommandOfRecord(record);
}

int CGridReportAnalysisBase::OnTableKey(std::uint32_t key) {
  if (key == platform::vk::kEscape) return 0;
  return CZQGridTable::OnTableKey(key);
}

QMenu* CGridReportAnalysisBase::ShowHeaderMenu(QPoint point) {
  controls::COrvMenu& menu = EmptyHeaderMenu();
  menu.AppendMenu(0, kSortAscendingCommand, "升序排列");
  menu.AppendMenu(0, kSortDescendingCommand, "降序排列");
  menu.AppendMenu(controls::mf::kSeparator, 0);
  for (const auto& [command, text] : ReportMenuItems()) menu.AppendMenu(0, command, text);
  const QPoint at = mapToGlobal(point);
  const int chosen = menu.TrackPopupMenu(controls::tpm::kReturnCmd | controls::tpm::kNoNotify |
                                             controls::tpm::kRightButton, at.x(), at.y(), this);
  if (chosen != 0) RunHeaderMenuCommand(chosen);
  return menu.Menu();
}

std::vector<std::pair<int, std::string>> CGridReportAnalysisBase::ReportMenuItems() const {
  return {{29920, "时间股票设置"}};
}

void CGridReportAnalysisBase::RunHeaderMenuCommand(int command) {
  if (command == kSortAscendingCommand || command == kSortDescendingCommand) {
    OnTableCommand(static_cast<std::uint32_t>(command));
    return;
  }
  OnReportCommand(command);
}

bool CGridReportAnalysisBase::CanClose() {
  if (!m_running) return true;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) frame = GetParentChildFrame();
  if (frame == nullptr) {
    // No frame to cancel through: the run is stopped directly, so nothing runs on for a window
    // that goes.
    childframe::StopRunningCalc();
    m_running = false;
    return true;
  }
  // The frame stops the run through its processing prompt; without a prompt to stop it the run
  // goes on and the report stays.
  if (platform::SendMessage(frame->Handle(), frame::CompileDataMessage(), analysis_code::kCancelCalc, 0) == 0) {
    return false;
  }
  m_running = false;
  return true;
}

void CGridReportAnalysisBase::StopOnClose() {
  if (CanClose()) return;
  // The window goes whatever the frame answered: its run may not outlive it.
  childframe::StopRunningCalc();
  m_running = false;
}

bool CGridReportAnalysisBase::DestroyReport() {
  if (!CanClose()) return false;
  DestroyWindow();
  return true;
}

void CGridReportAnalysisBase::OnDestroy() {
  StopOnClose();
  childframe::ForgetAnalysisReportWindow(Handle());
  CZQGridTable::OnDestroy();
}

}  // namespace grids
