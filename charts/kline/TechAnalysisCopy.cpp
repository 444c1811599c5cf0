// The copies of a main-chart object's data to the clipboard, as tab-separated text for pasting
// into a spreadsheet: every bar, or the bars of the figure's screen window with formatted prices.

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdio>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "platform/MessageBox.h"
#include "settings/ValueFormat.h"

namespace charts {
namespace {

constexpr const char* kTimeHeader = " 时  间  \t";
constexpr const char* kBarHeaders = "开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t";
constexpr const char* kCopiedText = "数据已复制到剪贴板上！";
// The price unit and decimals of a figure without an instrument.
constexpr int kDefaultPriceUnit = 1000;
constexpr int kDefaultPriceDecimals = 2;

void AppendInt(std::string& out, long long value) {
  char cell[32];
  std::snprintf(cell, sizeof cell, "%lld\t", value);
  out += cell;
}

// A price as the range copy writes it: formatted against 0, without its sign character.
void AppendPrice(std::string& out, std::int32_t value, int unit, int decimals) {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t length =
      settings::FormatSignedValue(value, 0, unit, static_cast<std::int16_t>(decimals), text, 0);
  if (length > 0) out.append(text.data() + 1, length - 1);
  out += '\t';
}

// Puts the text on the clipboard; false when there is no clipboard to take it.
bool PutOnClipboard(const std::string& text) {
  if (QGuiApplication::instance() == nullptr) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(QString::fromStdString(text));
  return true;
}

}  // namespace

std::string CTechAnalysisObj::LineHeaderCells() const {
  std::string text;
  for (const auto& line : m_lines) {
    text += line->GetName().empty() ? m_formula.name : line->GetName();
    text += '\t';
  }
  return text;
}

void CTechAnalysisObj::AppendLineCells(std::string& out, int index, const char* format) const {
  for (const auto& line : m_lines) {
    const formula::FormulaValue* values = line->GetValues();
    // Every value is written; only a missing one leaves its cell empty.
    if (values != nullptr && index >= 0 && index < line->GetCount() && values[index].IsValid()) {
      char cell[64];
      std::snprintf(cell, sizeof cell, format, values[index].GetValue());
      out += cell;
    }
    out += '\t';
  }
}

std::string CTechAnalysisObj::ClipboardText(std::span<const marketdata::DayRecord> bars) const {
  std::string text = kTimeHeader;
  const int rows = std::min(m_valueLength, static_cast<int>(bars.size()));
  if (!m_lines.empty()) {
    text += LineHeaderCells();
    text += "\r\n";
    for (int i = 0; i < rows; ++i) {
      AppendInt(text, bars[static_cast<std::size_t>(i)].date);
      AppendLineCells(text, i, "%f");
      text += "\r\n";
    }
    return text;
  }
  text += kBarHeaders;
  text += "\r\n";
  for (int i = 0; i < rows; ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    for (long long value : {static_cast<long long>(bar.date), static_cast<long long>(bar.open),
                            static_cast<long long>(bar.high), static_cast<long long>(bar.low),
                            static_cast<long long>(bar.close), static_cast<long long>(bar.volume),
                            static_cast<long long>(bar.amount)}) {
      AppendInt(text, value);
    }
    text += "\r\n";
  }
  return text;
}

std::string CTechAnalysisObj::RangeClipboardText(std::span<const marketdata::DayRecord> bars, int start, int size,
                                                 int unit, int decimals) const {
  std::string text = kTimeHeader;
  text += kBarHeaders;
  text += LineHeaderCells();
  text += "\r\n";
  const int end = std::min(start + size, static_cast<int>(bars.size()));
  for (int i = std::max(start, 0); i < end; ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    AppendInt(text, bar.date);
    for (std::int32_t price : {bar.open, bar.high, bar.low, bar.close}) AppendPrice(text, price, unit, decimals);
    AppendInt(text, bar.volume);
    AppendInt(text, bar.amount);
    AppendLineCells(text, i, "%f");
    text += "\r\n";
  }
  return text;
}

int CTechAnalysisObj::CopyToClipboard() {
  const CKLineData* data = m_figure != nullptr ? m_figure->GetKLineData() : nullptr;
  if (data == nullptr || data->Count() <= 0) return 0;
  if (!PutOnClipboard(ClipboardText(data->Bars()))) return 0;
  platform::MessageBox(nullptr, kCopiedText);
  return 1;
}

int CTechAnalysisObj::CopyRangeToClipboard(CDrawTechKLine* figure) {
  if (figure == nullptr) return 0;
  const CKLineData* data = figure->GetKLineData();
  if (data == nullptr || data->Count() <= 0) return 0;
  double fit = 0.0;
  double rightmost = 0.0;
  figure->GetScreenWindow(fit, rightmost);
  int end = static_cast<int>(rightmost + 2.0);
  int size = static_cast<int>(fit);
  if (size < 1) return 0;
  const int endIndex = std::min(figure->GetEndIndex(), data->Count());
  int start = end - size;
  if (start >= endIndex) return 0;
  start = std::max(start, 0);
  if (end >= endIndex) end = endIndex - 1;
  const int n = end - start + 1;
  if (n < size) size = std::min(n, endIndex);
  if (size < 1) return 0;
  int unit = figure->InstrumentPriceUnit();
  if (unit == 0) unit = kDefaultPriceUnit;
  const int decimals = figure->GetStockRecord() != nullptr ? figure->PriceDecimals() : kDefaultPriceDecimals;
  if (!PutOnClipboard(RangeClipboardText(data->Bars(), start, size, unit, decimals))) return 0;
  const std::span<const marketdata::DayRecord> bars = data->Bars();
  const int last = std::min(start + size, static_cast<int>(bars.size())) - 1;
  char message[128];
  std::snprintf(message, sizeof message, "已复制%d至%d数据到剪贴板上!", static_cast<int>(bars[static_cast<std::size_t>(start)].date),
                static_cast<int>(bars[static_cast<std::size_t>(last)].date));
  platform::MessageBox(nullptr, message);
  return 1;
}

}  // namespace charts
