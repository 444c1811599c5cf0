// The indicator series of a report table: the calculator's drawn lines written into their columns,
// one value per row, with the stock's code and name when rows are appended; the widths the series
// columns keep; and the quote-list operations whose base does nothing.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/SeriesColumn.h"
#include "marketdata/StockLookup.h"
#include "platform/Threads.h"

namespace grids {
namespace {

// A worker's drawn line on its way to the table's window (lParam: a SeriesLineMessage).
constexpr platform::MessageId kMsgShowSeriesLine = platform::kMsgUser + 0x301;

// Work of the table's calculator for the table's window (lParam: a std::function<int()>).
constexpr platform::MessageId kMsgIndicatorWork = platform::kMsgUser + 0x302;
// The widest a row-value column starts: its caption, at least this many characters.
constexpr int kRowValueMinWidth = 8;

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
  if (message == kMsgIndicatorWork && lParam != 0) {
    *result = (*reinterpret_cast<const std::function<int()>*>(lParam))();
    return true;
  }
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

int CTableIndicatorCalc::OnUiThread(const std::function<int()>& work) {
  if (platform::IsUiThread()) return work();
  return static_cast<int>(
      platform::SendMessage(m_table.Handle(), kMsgIndicatorWork, 0, reinterpret_cast<platform::LParam>(&work)));
}

void CTableIndicatorCalc::OnLinesChanged(const ResultLines* lines) {
  if (lines == nullptr) {
    OnUiThread([this] {
      ReplaceLineColumns(nullptr);
      return 0;
    });
    return;
  }
  // Each drawn line, by its place among all the result lines.
  std::vector<std::pair<int, std::string>> columns;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const formula::FormulaLine& line = *(*lines)[i];
    if (line.TestFlags(formula::kResultLineDrawn) == 0) continue;
    columns.emplace_back(kFirstLineColumn + static_cast<int>(i), line.GetName());
  }
  OnUiThread([this, &columns] {
    ReplaceLineColumns(&columns);
    return 0;
  });
}

void CTableIndicatorCalc::ReplaceLineColumns(const std::vector<std::pair<int, std::string>>* columns) {
  if (columns == nullptr) {
    // The old indicator goes: in row values its columns and its values go with it.
    if (m_rowValues) {
      for (const auto& [fieldId, caption] : m_lineColumns) {
        const int col = m_table.FindColumnByField(fieldId);
        if (col >= 0) m_table.DeleteColumn(col, true);
      }
      m_rowTexts.clear();
      if (m_table.HasWindow()) m_table.Redraw();
    }
    m_lineColumns.clear();
    return;
  }
  // Right after the fixed columns, where the user sees them without scrolling.
  int place = m_table.GetFixedColumnCount();
  for (const auto& [fieldId, caption] : *columns) {
    const auto id = static_cast<FieldId>(fieldId);
    const int width = std::max(DisplayLength(caption) + 1, kRowValueMinWidth);
    if (CColumnProperty* property = FindColumnProperty(id)) {
      property->caption = caption;
      property->width = static_cast<std::int8_t>(std::min(width, 127));
    }
    int col = m_table.FindColumnByField(fieldId);
    if (col < 0) {
      const int before = m_rowValues && place < m_table.GetColumnCount() ? place : -1;
      col = m_table.InsertGridColumn(std::make_unique<CGridColumn>(id), before, false, nullptr);
    }
    if (col < 0) continue;
    place = col + 1;
    if (CGridCell* header = m_table.GetCell(0, col)) header->text = caption;
    m_table.UpdateColumnTextWidth(col, width);
  }
  m_lineColumns = *columns;
  if (m_rowValues) m_table.LayoutColumnWidths();
  if (m_table.HasWindow()) m_table.Redraw();
}

const std::string* CTableIndicatorCalc::RowText(const foundation::StockCode& code, int fieldId) const {
  const auto stock = m_rowTexts.find(code);
  if (stock == m_rowTexts.end()) return nullptr;
  const auto text = stock->second.find(fieldId);
  return text != stock->second.end() ? &text->second : nullptr;
}

std::vector<std::string> CTableIndicatorCalc::ColumnCaptions() const {
  std::vector<std::string> captions;
  for (const auto& [fieldId, caption] : m_lineColumns) captions.push_back(caption);
  return captions;
}

int CTableIndicatorCalc::StoreRowValue(const foundation::StockCode& code, int fieldId, const std::string& text) {
  m_rowTexts[code][fieldId] = text;
  const int col = m_table.FindColumnByField(fieldId);
  if (col < 0) return 0;
  // Every row that shows the instrument (a list may hold it more than once).
  int written = 0;
  for (int row = m_table.GetFixedRowCount(); row < m_table.GetRowCount(); ++row) {
    const foundation::CStockRecord* stock = m_table.GetRowStock(row);
    if (stock == nullptr || !(stock->Code() == code)) continue;
    CGridCell* cell = m_table.GetCell(row, col);
    if (cell == nullptr) continue;
    cell->text = text;
    cell->previousText = text;
    ++written;
    if (m_table.HasWindow()) m_table.RedrawCell(row, col);
  }
  m_table.UpdateColumnTextWidth(col, DisplayLength(text) + 1);
  return written;
}

int CTableIndicatorCalc::OnLineValue(int index, formula::FormulaLine* line, const formula::IndicatorCalcRequest& request,
                                     std::map<int, int>& widths, std::uint32_t flags) {
  if (m_rowValues) {
    if (line == nullptr) {
      // The end of a run: the columns take the widths of their texts.
      if ((flags & (formula::kCalcSingle | formula::kCalcLastRow)) == 0) return 0;
      return OnUiThread([this] {
        m_table.LayoutColumnWidths();
        if (m_table.HasWindow()) m_table.Redraw();
        return 0;
      });
    }
    // The row's value is the line's value at the last bar.
    const int count = line->GetValues() != nullptr ? line->GetCount() : 0;
    const std::string text = count > 0 ? line->FormatValue(line->GetValues()[count - 1]) : std::string();
    const int fieldId = FieldOfLine(line);
    widths[fieldId] = std::max(widths[fieldId], DisplayLength(text) + 1);
    const foundation::StockCode code = request.stock;
    return OnUiThread([this, &code, fieldId, &text] { return StoreRowValue(code, fieldId, text); });
  }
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

bool RunIndicatorOverRows(CZQGridTable& table, const std::string& name, platform::WindowHandle progress) {
  auto* calc = dynamic_cast<CTableIndicatorCalc*>(&table.IndicatorCalc());
  if (calc == nullptr) return false;
  // The instruments of the list, each once, in the list's order.
  std::vector<foundation::StockCode> codes;
  std::set<foundation::StockCode> listed;
  std::vector<const foundation::CStockRecord*> stocks(table.StockRows());
  if (stocks.empty()) {
    for (int row = table.GetFixedRowCount(); row < table.GetRowCount(); ++row) stocks.push_back(table.GetRowStock(row));
  }
  for (const foundation::CStockRecord* stock : stocks) {
    if (stock == nullptr) continue;
    if (listed.insert(stock->Code()).second) codes.push_back(stock->Code());
  }
  // A run still going ends before its way of showing and its progress window change.
  calc->StopThread();
  calc->SetRowValues(true);
  calc->SetOwner(progress);
  if (calc->SetIndicator(name, 1) != 1 || codes.empty()) return false;
  return calc->StartRunForInstruments(std::move(codes), nullptr);
}

}  // namespace grids
