#include "charts/tables/CDrawRIndexInfo.h"

#include <algorithm>

#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/ValueFormat.h"

namespace charts {

const platform::CRuntimeClass CDrawRIndexInfo::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawRIndexInfo>("CDrawRIndexInfo", &CDrawRTable::kRuntimeClass);
namespace {
// One row of the index table: caption, flags, text colour id (0: by value), separator under it.
struct IndexRow {
  const char* caption;
  std::uint16_t flags;
  int colour;
  bool line;
};

constexpr IndexRow kIndexRows[] = {
    {"成交", 0x0A00, 0, false},      {"涨跌", 0x2A00, 0, false},      {"涨幅", 0x0A00, 0, false},
    {"总手", 0x0A00, 0, false},      {"金额", 0x0A00, 0, true},       {"委比", 0x0A00, 0, true},
    {"委买手数", 0x0A00, 9, false},  {"委卖手数", 0x0A00, 10, true},  {"上涨家数", 0x0A00, 9, false},
    {"平盘家数", 0x0A00, 11, false}, {"下跌家数", 0x0A00, 10, true},  {" 昨收", 0x0A00, 0, false},
    {" 开盘", 0x0A00, 0, false},     {" 最高", 0x0A00, 0, false},     {" 最低", 0x0A00, 0, false},
    {" 振幅", 0x0A00, 9, true},      {" 委差", 0x0A00, 0, true},      {"", 0x0A00, 9, false},
    {"", 0x0A00, 10, true},          {"", 0x0A00, 9, false},          {"", 0x0A00, 11, false},
    {"", 0x0A00, 10, false},
};
constexpr int kIndexRowCount = static_cast<int>(std::size(kIndexRows));
constexpr int kFixedTextId = 5;
constexpr int kFixedFontId = 2003;

}  // namespace

CDrawRIndexInfo::CDrawRIndexInfo() : CDrawRIndexInfo(QRect()) {}

CDrawRIndexInfo::CDrawRIndexInfo(const QRect& rect) : CDrawRTable(rect) {
  AddStyle(table_style::kCaptionColumn | table_style::kRowPerLine | table_style::kFrameTop | table_style::kFrameBottom);
  SetName("[大盘-右小图基本信息]");
}

int CDrawRIndexInfo::SetupTable(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem* caption = &config->Color(kFixedTextId);
  const TableLinePen frame{kInsideFramePenStyle, 1, 1, &config->Color(17), &config->Color(18)};
  std::vector<TableLineDesc> rows;
  for (const IndexRow& r : kIndexRows) {
    TableLineDesc desc(r.flags, r.caption, line_align::kRight, caption, r.colour != 0 ? &config->Color(r.colour) : nullptr);
    if (r.line) desc.pen = frame;
    rows.push_back(desc);
  }
  const TableLineDesc column(0x0300, "", line_align::kCentre, caption);
  m_filledRows = kIndexRowCount;
  return InitTable(0, 1, 11, 2, &config->Font(kFixedFontId), kInsideFramePenStyle, 1, 1, &config->Color(17),
                   &config->Color(18), {column}, rows, view);
}

void CDrawRIndexInfo::FillValues(std::span<const std::byte> now, std::int32_t previousClose) {
  using namespace table_text;
  if (now.size() < kIndexNowDataBytes || settings::GetMainHost() == nullptr) return;
  const std::int32_t unit = PriceUnit();
  const std::int16_t decimals = PriceDecimals();
  const std::int32_t p = PreviousCloseOr(previousClose);
  const std::int32_t open = I32At(now, 0);
  const std::int32_t high = I32At(now, 4);
  const std::int32_t low = I32At(now, 8);
  const std::int32_t last = I32At(now, 12);
  const std::int32_t volume = I32At(now, 16);
  const float amount = F32At(now, 20);
  const int rising = I16At(now, 24);
  const int falling = I16At(now, 26);
  const std::int32_t bid = I32At(now, 32);
  const std::int32_t ask = I32At(now, 36);
  const int members = I16At(now, 58) != 0 ? I16At(now, 58) : I16At(now, 28);
  const auto set = [&](int row, const std::string& text) { SetCellText(0, row, text); };
  set(0, Signed(last, p, unit, decimals));
  set(1, last >= 1 ? Signed(last - p, 0, unit, decimals) : Empty());
  set(2, p == 0 ? Empty() : SignedDouble(static_cast<double>(last - p) * 100.0, 0, p, decimals, settings::value_format::kPercent));
  set(3, IndexVolume(volume));
  set(4, IndexAmount(amount));
  set(5, BidAskRatio(bid, ask));
  for (int row = 6; row <= 11; ++row) set(row, " ");
  set(17, Signed(bid, 0, 1, 0));
  set(18, Signed(ask, 0, 1, 0));
  set(19, MemberCount(std::max(0, rising)));
  set(21, MemberCount(std::max(0, falling)));
  set(20, MemberCount(std::max(0, members - rising - falling)));
  set(11, Signed(p, p, unit, decimals));
  set(12, Signed(open, p, unit, decimals));
  set(13, Signed(high, p, unit, decimals));
  set(14, Signed(low, p, unit, decimals));
  set(15, p < 1 ? Empty() : SignedDouble(static_cast<double>(high - low) * 100.0, 0, p, 2, settings::value_format::kPercent));
  set(16, Signed(bid - ask, 0, 1, 0));
}

void CDrawRIndexInfo::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  using table_text::I16At;
  bool taken = false;
  const auto nowOfRow = [](AnswerBytes row) { return row.size() > 32 ? row.subspan(32) : AnswerBytes(); };
  if (IsAnswerType(answer, 0)) {
    AnswerBytes row;
    if (IsHistoryDay() || CollectInAnswer(answer, &row, nullptr, nullptr) < 0) return;
    FillValues(nowOfRow(row), 0);
    if (IsVisible()) RedrawWhole(view);
    return;
  }
  if (!IsAnswerForStock(answer, nullptr)) return;
  const std::uint16_t type = static_cast<std::uint16_t>(I16At(answer, 0));
  if (type >= 0x0702 && type <= 0x0706) {
    if (IsHistoryDay() || answer.size() < 16 + kIndexNowDataBytes) return;
    FillValues(answer.subspan(16, kIndexNowDataBytes), 0);
    taken = true;
  } else if (type == 0x0304 || type == 0x0309) {
    std::int32_t date = 0;
    std::int32_t close = 0;
    if (!IsHistoryDay() || answer.size() < 24 + kIndexNowDataBytes || !table_text::ReadI32(answer, 16, date) ||
        !table_text::ReadI32(answer, 20, close) || !HistoryDayMatches(OwnView(), date)) {
      return;
    }
    FillValues(answer.subspan(24, kIndexNowDataBytes), close);
    taken = true;
  } else if (type == 0x0201) {
    AnswerBytes row;
    if (IsHistoryDay() || CollectInAnswer(answer, &row, nullptr, nullptr) < 0) return;
    FillValues(nowOfRow(row), 0);
    taken = true;
  }
  if (taken) RedrawWhole(view);
}

}  // namespace charts
