#include "charts/panels/CDrawRHKRelated.h"

#include "charts/panels/HKPanelShared.h"
#include <QtGui/QPainter>

#include "charts/draw/CChartDC.h"
#include "marketdata/HKStaticData.h"
#include "marketdata/StockLookup.h"
#include "platform/Messages.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace charts {
namespace {

// "Compile Drag Data" with a code record: the page frame shows the instrument.
constexpr platform::WParam kShowStockCode = 0x1000;

}  // namespace

CDrawRHKRelated::CDrawRHKRelated(const QRect& rect) : CDrawRListTable(rect) {
  RemoveStyle(0xFFFFFFFFu);
  AddStyle(0x10001000);
  SetTitle("相关证券");
  SetName("[港股-相关股票页]");
}

int CDrawRHKRelated::BuildLayout(views::CZQView* view, int listRows) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr || listRows <= 0) return 0;
  m_listRows = listRows;
  const std::vector<TableLineDesc> columns(4, TableLineDesc(0x0B00, "123456", line_align::kLeft));
  const TableLineDesc row(0, "", line_align::kRight);
  SetEntriesPerPage(4 * listRows);
  SetFilledRows(listRows + 3);
  return InitTable(0, 4, listRows + 3, 1, &config->Font(hk_item::kTableFont), kInsideFramePenStyle, 1, 1, &config->Color(17),
                   &config->Color(18), columns, {row}, view);
}

void CDrawRHKRelated::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  CDrawRListTable::SetTableStock(records, view);
  const foundation::CStockRecord* own = GetStockRecord();
  RebuildList(own != nullptr ? marketdata::FindHKStaticRecord(&own->Code()) : std::span<const std::byte>());
}

std::string CDrawRHKRelated::GetGroupName(std::span<const std::byte> record) {
  marketdata::HKStaticRecord parsed;
  if (record.empty() || !marketdata::ParseHKStaticRecord(record, parsed)) return {};
  return parsed.title;
}

void CDrawRHKRelated::RebuildList(std::span<const std::byte> record) {
  ResetCells(m_listRows + 1);
  ClearList();
  m_codes.clear();
  marketdata::HKStaticRecord parsed;
  const bool known = !record.empty() && marketdata::ParseHKStaticRecord(record, parsed);
  m_groupName = known ? parsed.title : std::string();
  if (!known) {
    AddListPages(m_listRows);
    ShowPage(0);
    return;
  }
  const std::size_t count = parsed.stocks.size() + parsed.callWarrants.size() + parsed.putWarrants.size();
  AddListPages(static_cast<int>(count) + 3);
  m_codes.assign(ListStrings().size(), std::nullopt);
  int p = 0;
  const auto put = [&](const std::string& text, const foundation::StockCode* code) {
    SetListItem(p / m_listRows, p % m_listRows, text);
    if (const int at = ListIndex(p / m_listRows, p % m_listRows); code != nullptr && at >= 0 &&
                                                                   static_cast<std::size_t>(at) < m_codes.size()) {
      m_codes[static_cast<std::size_t>(at)] = *code;
    }
    ++p;
  };
  const auto group = [&](const std::vector<foundation::StockCode>& codes, char marker, const char* name) {
    if (codes.empty()) return;
    put(std::string(1, marker) + " " + name, nullptr);
    for (const foundation::StockCode& code : codes) {
      std::string text = code.GetCodeText();
      while (!text.empty() && text.back() == ' ') text.pop_back();
      put(std::string(1, marker) + " " + text, &code);
    }
  };
  group(parsed.stocks, '~', "股票");
  group(parsed.callWarrants, '`', "认购证");
  group(parsed.putWarrants, '^', "认沽证");
  ShowPage(0);
}

std::optional<foundation::StockCode> CDrawRHKRelated::CodeAt(QPoint point) const {
  const int at = ListIndexAt(point);
  if (at < 0 || static_cast<std::size_t>(at) >= m_codes.size()) return std::nullopt;
  return m_codes[static_cast<std::size_t>(at)];
}

int CDrawRHKRelated::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView*) {
  if (OnPageClick(flags, QPoint(x, y)) != 0) return 1;
  // The entry's own code: its text alone could name an instrument of another market.
  const std::optional<foundation::StockCode> code = CodeAt(QPoint(x, y));
  const platform::WindowHandle main = settings::MainWindowHandle();
  if (!code || main == 0 || marketdata::FindStock(&*code, false) == nullptr) return 0;
  // Sent, not posted: the record lives only during the call.
  settings::CodeRecord record;
  record.code = *code;
  platform::SendMessage(main, platform::RegisterMessage("Compile Drag Data"), kShowStockCode,
                        reinterpret_cast<platform::LParam>(&record));
  return 1;
}

void CDrawRHKRelated::OnDraw(CChartDC& dc, const QRect& clip) {
  CDrawRListTable::OnDraw(dc, clip);
  QPainter* painter = dc.Painter();
  settings::CSysConfig* config = settings::GetSysConfig();
  QRect title, nameCell;
  if (painter == nullptr || config == nullptr || !TitleRect(title) || !GetCellRect(0, m_listRows + 1, nameCell)) return;
  painter->save();
  const int line = nameCell.top();
  painter->setPen(QPen(ColourOf(config->Color(hk_item::kHorizontal).GetColor()), 1));
  painter->drawLine(m_rect.left(), line, m_rect.right(), line);
  DrawColumnLines(*painter, title.bottom() + 1, line);
  painter->setFont(config->Font(hk_item::kTableFont).GetFont());
  painter->setPen(ColourOf(config->Color(hk_item::kFixedText).GetColor()));
  const QRect area(QPoint(m_rect.left() + 2, line + 2), m_rect.bottomRight());
  painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(m_groupName));
  painter->restore();
}

}  // namespace charts
