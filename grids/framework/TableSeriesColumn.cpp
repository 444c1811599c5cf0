// The indicator series of a report table: the calculator's drawn lines written into their columns,
// one value per row, with the stock's code and name when rows are appended; the widths the series
// columns keep; and the quote-list operations whose base does nothing.

#include <algorithm>

#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/SeriesColumn.h"
#include "marketdata/StockLookup.h"
#include "platform/Threads.h"

namespace grids {
namespace {

// A worker's drawn line on its way to the table's window (lParam: a SeriesLineMessage).
constexpr platform::MessageId kMsgShowSeriesLine = platform::kMsgUser + 0x301;

struct SeriesLineMessage {
  int outputIndex = 0;
  SeriesColumnData series;
  settings::CodeRecord record;
  int* startRow = nullptr;
  std::uint32_t flags = 0;
};

}  // namespace

int CZQGridTable::LoadMarket(const settings::CodeRecord&) {
  if (HasWindow()) Redraw();
  return 1;
}

int CZQGridTable::GetSeriesColumnWidth(int col) const {
  const auto found = m_seriesWidths.find(col);
  return found != m_seriesWidths.end() ? found->second : 0;
}

int CZQGridTable::ShowSeriesColumn(int, const SeriesColumnData& series, const settings::CodeRecord& record,
                                   int* startRow, int pagedArgument, std::uint32_t flags) {
  const formula::FormulaLine* line = series.line;
  int count = line != nullptr && line->GetValues() != nullptr ? line->GetCount() : 0;
  if (count < 0) return 0;
  if (IsVirtualMode()) {
    count += GetFixedRowCount();
    return SetVirtualRowCount(count, -1, static_cast<std::uint32_t>(pagedArgument)) ? 1 : 0;
  }
  int codeCol = -1;
  int nameCol = -1;
  int start = startRow != nullptr && *startRow > 0 ? *startRow : 0;
  if (start <= 0) {
    if ((flags & (series_flags::kAppend | series_flags::kBottomUp)) == 0) return 0;
    if ((flags & series_flags::kAppend) != 0) {
      codeCol = FindColumnByField(field::kCode);
      nameCol = FindColumnByField(field::kName);
      // Appended rows never take the place of the title rows.
      start = std::max(GetRowCount(), GetFixedRowCount());
    } else {
      start = GetFixedRowCount();
    }
    if (startRow != nullptr) *startRow = start;
    if (!SetRowCountReported(start + count)) return 0;
  }
  const int col = FindColumnByField(series.fieldId);
  CGridColumn* column = ColumnAt(col);
  if (column == nullptr || col >= GetColumnCount()) return 0;

  int width = GetSeriesColumnWidth(col);
  if (width == 0) width = std::min(column->GetCharWidth(), kSeriesFirstWidth);
  static std::int32_t defaultMask = kSeriesCellMask;
  static std::int32_t defaultFormat = kSeriesCellFormat;
  const bool hasProperty = column->GetProperty() != nullptr;
  std::int32_t* mask = hasProperty ? column->GetCellMask() : &defaultMask;
  std::int32_t* format = hasProperty ? column->GetCellFormat() : &defaultFormat;
  const auto store = [&](int row, int target, std::string text) {
    CGridItem item;
    item.row = row;
    item.column = target;
    item.mask = mask;
    item.format = format;
    item.text = std::move(text);
    StoreItem(item);
  };

  const bool specialReport = m_market.kind == kSeriesReportKind && m_market.flags == kSeriesReportCommand;
  const foundation::CStockRecord* stock = nullptr;
  if (nameCol >= 0 && !specialReport) stock = marketdata::FindStock(&record.code, false);
  const std::string codeText = record.code.GetCodeText();
  const bool bottomUp = (flags & series_flags::kBottomUp) != 0;
  const int rows = GetRowCount();
  const formula::FormulaValue* values = line != nullptr ? line->GetValues() : nullptr;
  int written = 0;
  for (int i = 0, j = start; j < rows && i < count; ++i, ++j) {
    const int row = bottomUp ? rows - j : j;
    if (row < 0 || row >= rows) continue;
    const std::string text = line->FormatValue(values[i]);
    width = std::max(width, DisplayLength(text) + 1);
    store(row, col, text);
    ++written;
    if (codeCol >= 0) store(row, codeCol, codeText);
    if (nameCol >= 0) {
      if (specialReport) {
        store(row, nameCol, record.GetName());
      } else if (stock != nullptr) {
        store(row, nameCol, stock->GetName());
        AddStockRow(stock);
      }
    }
  }
  m_seriesWidths[col] = width;
  column->SetCharWidth(width);
  AutoSizeColumn(col);
  if (specialReport && rows > 0) RedrawRow(rows - 1);
  return written;
}

bool CZQGridTable::OnSeriesLineMessage(platform::MessageId message, platform::LParam lParam, platform::LResult* result) {
  if (message != kMsgShowSeriesLine || lParam == 0) return false;
  auto* line = reinterpret_cast<SeriesLineMessage*>(lParam);
  *result = ShowSeriesColumn(line->outputIndex, line->series, line->record, line->startRow, 0, line->flags);
  return true;
}

// ---- The table's calculator ----

CTableIndicatorCalc::CTableIndicatorCalc(CZQGridTable& table) : m_table(table) {}

CTableIndicatorCalc::~CTableIndicatorCalc() { StopThread(); }

int CTableIndicatorCalc::FieldOfLine(const formula::FormulaLine* line) const {
  const ResultLines& lines = Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].get() == line) return kFirstLineColumn + static_cast<int>(i);
  }
  return 0;
}

int CTableIndicatorCalc::OnLineValue(int index, formula::FormulaLine* line, const formula::IndicatorCalcRequest& request,
                                     std::map<int, int>&, std::uint32_t flags) {
  // The notices at the start and the end of a run carry no line.
  if (line == nullptr) return 0;
  // The lines of one row share its start row: the row's first drawn line finds it unset.
  if (index == 0) m_startRow = 0;
  SeriesLineMessage message;
  message.outputIndex = index;
  message.series = SeriesColumnData{line, FieldOfLine(line)};
  message.record.code = request.stock;
  message.record.SetName(request.Name());
  message.startRow = &m_startRow;
  message.flags = flags;
  if (platform::IsUiThread()) {
    return m_table.ShowSeriesColumn(index, message.series, message.record, &m_startRow, 0, flags);
  }
  return static_cast<int>(
      platform::SendMessage(m_table.Handle(), kMsgShowSeriesLine, 0, reinterpret_cast<platform::LParam>(&message)));
}

}  // namespace grids
