#include "charts/panels/CDrawRHKBroker.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "charts/model/AnswerHelpers.h"
#include "charts/panels/HKPanelShared.h"
#include "charts/tables/TableTexts.h"
#include "marketdata/BrokerTable.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/TipsAndLog.h"
#include "settings/ValueFormat.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr settings::ColorRef kBrokerTitleBackground = 0x00FFCECE;
// "Compile Drag Data" with a seat number: the page frame opens the broker window at the seat.
constexpr platform::WParam kBrokerSeatCode = 4111;
int g_listRows = 7;

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

int CDrawRHKBroker::ListRowCount() { return g_listRows; }

CDrawRHKBroker::CDrawRHKBroker(const QRect& rect, int side) : CDrawRListTable(rect), m_side(side) {
  AddStyle(0x10001000);
  SetTitleBackground(kBrokerTitleBackground);
  SetName("[港股-经纪龙虎榜]");
  settings::CSysConfig* config = settings::GetSysConfig();
  g_listRows = config != nullptr && config->TestModeBits(0x84) != 0 ? 10 : 7;
}

int CDrawRHKBroker::BuildLayout(views::CZQView* view, int mode) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  m_mode = mode;
  const int columns = mode == 0 ? 4 : 2;
  std::vector<TableLineDesc> columnDescs(static_cast<std::size_t>(columns),
                                         TableLineDesc(0x0A00, "123456", line_align::kLeft));
  const TableLineDesc row(0, "", line_align::kRight);
  const int rows = g_listRows + 1;
  SetEntriesPerPage(columns * g_listRows);
  SetFilledRows(rows);
  return InitTable(0, columns, rows, 1, &config->Font(hk_item::kBrokerFont), kInsideFramePenStyle, 1, 1, &config->Color(17),
                   &config->Color(18), columnDescs, {row}, view);
}

void CDrawRHKBroker::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  CDrawRListTable::SetTableStock(records, view);
  ResetCells(g_listRows + 1);
  ClearList();
  m_queue.clear();
}

childframe::RequestBuffer CDrawRHKBroker::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                       childframe::StockItemList&) {
  const foundation::CStockRecord* own = GetStockRecord();
  if (own == nullptr) return {};
  return BuildHKCodeRequest(kHKBrokerQueueType, tag, RequestKey(), own->Code());
}

void CDrawRHKBroker::OnCommData(const CommEvent* event, views::CZQView*) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty() || !IsAnswerForStock(answer, nullptr)) return;
  if (IsAnswerType(answer, kHKBrokerQueueType)) TakeBrokerAnswer(answer);
}

void CDrawRHKBroker::TakeBrokerAnswer(std::span<const std::byte> answer) {
  if (table_text::I32At(answer, 16) <= 0 || GetStockRecord() == nullptr) return;
  const std::int64_t offset = charts::FindInAnswer(answer, GetStockRecord()->Code());
  if (offset < 0) return;
  const std::span<const std::byte> record = answer.subspan(20 + static_cast<std::size_t>(offset));
  const std::int32_t n = table_text::I32At(record, 16);
  m_queue.clear();
  if (n >= 1 && n <= kMaxEntries) {
    const std::size_t bytes = kQueueHeadBytes + kEntryBytes * static_cast<std::size_t>(n);
    // FindInAnswer has checked that the record's entries lie within the answer.
    if (record.size() >= bytes) m_queue.assign(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(bytes));
  }
  RebuildList();
}

void CDrawRHKBroker::RebuildList() {
  const int rows = g_listRows;
  const std::int32_t stated = table_text::I32At(m_queue, 16);
  ResetCells(rows + 1);
  if (m_queue.size() < kQueueHeadBytes || stated <= 0 || rows <= 0) {
    ClearList();
    RedrawWhole(OwnView());
    return;
  }
  const int n = std::min<int>(stated, kMaxEntries);
  const auto entry = [&](int k) {
    return std::span<const std::byte>(m_queue).subspan(kQueueHeadBytes + kEntryBytes * static_cast<std::size_t>(k), kEntryBytes);
  };
  // Entries of this side and the level lines before them: the pages hold both.
  int entries = 0;
  int lines = 0;
  int lastLevel = 0;
  for (int k = 0; k < n && kQueueHeadBytes + kEntryBytes * static_cast<std::size_t>(k + 1) <= m_queue.size(); ++k) {
    if (table_text::I16At(entry(k), 4) != m_side) continue;
    ++entries;
    const int level = table_text::I16At(entry(k), 6);
    if (level != lastLevel || lines == 0) ++lines;
    lastLevel = level;
  }
  ClearList();
  AddListPages(entries + lines);
  m_seats.assign(ListStrings().size(), std::string());
  int p = 0;
  int g = 0;
  lastLevel = 0;
  const char* sign = m_side == 1 ? " -" : " +";
  char text[96];
  for (int k = 0; k < n && kQueueHeadBytes + kEntryBytes * static_cast<std::size_t>(k + 1) <= m_queue.size(); ++k) {
    const auto e = entry(k);
    if (table_text::I16At(e, 4) != m_side) continue;
    const int level = table_text::I16At(e, 6);
    if (level != lastLevel || p == 0) {
      ++g;
      lastLevel = level;
      std::snprintf(text, sizeof text, "%c %s%ds", settings::RotatingMarkChar(g), sign, std::abs(level));
      SetListItem(p / rows, p % rows, text);
      ++p;
    }
    std::string number(reinterpret_cast<const char*>(e.data()), 4);
    if (number.find_first_not_of('\0') == std::string::npos) continue;
    number = Trimmed(number.substr(0, number.find('\0')));
    const marketdata::BrokerRecord* broker = m_mode == 0 ? nullptr : marketdata::FindBroker(number);
    std::string shown = number;
    if (broker != nullptr) shown = m_mode == 1 ? broker->chineseName.substr(0, 36) : broker->englishName;
    std::snprintf(text, sizeof text, "%c %s", settings::RotatingMarkChar(g), shown.c_str());
    SetListItem(p / rows, p % rows, text);
    if (const int at = ListIndex(p / rows, p % rows); at >= 0 && static_cast<std::size_t>(at) < m_seats.size()) {
      m_seats[static_cast<std::size_t>(at)] = number;
    }
    ++p;
  }
  ShowPage(-1);
}

void CDrawRHKBroker::CopyFrom(const CDrawRHKBroker& other) {
  if (&other != this) {
    const foundation::CStockRecord* own = GetStockRecord();
    if (own == nullptr || other.m_queue.size() < kQueueHeadBytes || table_text::I32At(other.m_queue, 16) < 1) return;
    const foundation::StockCode code = foundation::StockCode::FromBytes(std::span<const std::byte>(other.m_queue).first<8>());
    if (!foundation::IsSameStockCode(&code, &own->Code())) return;
    m_queue = other.m_queue;
  }
  RebuildList();
}

std::string CDrawRHKBroker::SeatAt(QPoint point) const {
  const int at = ListIndexAt(point);
  if (at < 0 || static_cast<std::size_t>(at) >= m_seats.size()) return {};
  return m_seats[static_cast<std::size_t>(at)];
}

int CDrawRHKBroker::OnLButtonDblClk(std::uint32_t, int x, int y, views::CZQView*) {
  const std::string seat = SeatAt(QPoint(x, y));
  const platform::WindowHandle main = settings::MainWindowHandle();
  if (seat.empty() || main == 0) return 0;
  // The frame reads exactly four characters; the seat is sent (not posted) so that the text it
  // points at lives while the frame reads it.
  std::array<char, 5> number{};
  for (std::size_t n = 0; n < 4 && n < seat.size(); ++n) number[n] = seat[n];
  platform::SendMessage(main, platform::RegisterMessage("Compile Drag Data"), kBrokerSeatCode,
                        reinterpret_cast<platform::LParam>(number.data()));
  return 1;
}

std::string CDrawRHKBroker::BrokerTipText(const std::string& seat) {
  const marketdata::BrokerRecord* broker = marketdata::FindBroker(seat);
  const auto named = [](const std::string& name) { return name.empty() ? std::string("无") : name; };
  std::string text = "经纪名：" + named(broker != nullptr ? broker->chineseName : std::string()) +
                     "\r\nName:" + named(broker != nullptr ? broker->englishName : std::string()) + "\r\n代码：";
  if (broker != nullptr) {
    for (const std::string& number : broker->seats) text += number + " ";
  }
  return text;
}

int CDrawRHKBroker::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (OnPageClick(flags, QPoint(x, y)) != 0) return 1;
  const std::string seat = SeatAt(QPoint(x, y));
  if (seat.empty()) return 0;
  QPoint at(x, y);
  if (view != nullptr && view->ViewWindow() != nullptr) at = view->ViewWindow()->mapToGlobal(at);
  settings::ShowTipText(at.x(), at.y(), "经纪信息", BrokerTipText(seat), 0);
  return 1;
}

int CDrawRHKBroker::OnLButtonUp(std::uint32_t, int, int, views::CZQView*) {
  settings::HideTipText();
  return 1;
}

void CDrawRHKBroker::OnDraw(CChartDC& dc, const QRect& clip) {
  SetTitle(m_side == 1 ? "买入经纪" : "卖出经纪");
  CDrawRListTable::OnDraw(dc, clip);
  QRect title;
  if (dc.Painter() == nullptr || !TitleRect(title)) return;
  if (!clip.isNull() && (!title.intersects(clip) || clip.bottom() < title.bottom())) return;
  dc.Painter()->save();
  DrawColumnLines(*dc.Painter(), title.bottom() + 1, clip.isNull() ? m_rect.bottom() : clip.bottom());
  dc.Painter()->restore();
}

}  // namespace charts
