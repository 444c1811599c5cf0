#include "charts/tables/CDrawRSmallQuote.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "childframe/RequestSender.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

using namespace small_quote;

constexpr int kCodeTextColour = 7;
constexpr int kHorizontalLineColour = 17;
constexpr int kVerticalLineColour = 18;
constexpr int kOpenInterestColour = 35;
constexpr int kAxisFontId = 2011;
constexpr int kNumberFontId = 2030;
constexpr int kImageShown = 102;
constexpr int kImageHidden = 101;
constexpr int kToggleSize = 16;
constexpr std::uint32_t kTwoLineStyle = 0x9F40;
constexpr const char* kProfileSection = "system";

bool Has(std::uint32_t kind, std::uint32_t bits) { return (kind & bits) != 0; }
bool IsBarKind(std::uint32_t kind) { return Has(kind, kBars | kNetValue | kInterestRate); }
bool IsValueKind(std::uint32_t kind) { return Has(kind, kMarketValue) && !IsBarKind(kind); }

// The show option: read once from the profile, shared by every box.
std::uint8_t& ShowOption() {
  static std::uint8_t option = static_cast<std::uint8_t>(
      platform::ReadProfileInt(settings::GetProfileFilePath(), kProfileSection, kSmallQuoteShowKey, 1) != 0 ? 1 : 0);
  return option;
}

}  // namespace

std::vector<SmallQuoteItem> SmallQuoteItems(std::uint32_t kind) {
  const bool bar = IsBarKind(kind);
  const bool value = IsValueKind(kind);
  std::vector<SmallQuoteItem> items;
  if (!Has(kind, kNoDate)) items.push_back({"日期", 0x0A00, kCodeTextColour});
  if (Has(kind, kMinutes | kNoDate) || (Has(kind, kNoVolume) && !Has(kind, kBars))) {
    items.push_back({"时间", 0x0A00, kCodeTextColour});
  }
  if (bar) {
    items.push_back({"开盘"});
  } else if (value) {
    items.push_back({"市值"});
  } else if (!Has(kind, kMinutes | kNoVolume)) {
    items.push_back({"指数"});
  } else {
    items.push_back({"最新"});
  }
  const std::uint16_t changeFlags = kind == kBars ? 0x0A00 : 0x2A00;
  if (bar) {
    items.push_back({"最高", changeFlags});
  } else if (value) {
    items.push_back({"净值", changeFlags});
  } else if (!Has(kind, kNoVolume)) {
    items.push_back({"涨跌", changeFlags});
  } else {
    items.push_back({"涨跌    ", changeFlags});
  }
  if (bar) {
    items.push_back({"最低"});
    items.push_back({"收盘"});
  } else if (value) {
    items.push_back({"成本"});
  } else if (Has(kind, kMinutes)) {
    items.push_back({"均价"});
  }
  if (!(Has(kind, kBars) && Has(kind, kNoVolume))) {
    const char* volume = bar ? "成交" : value ? "利率" : Has(kind, kNoVolume) ? "跳动量" : !Has(kind, kNoDate) ? "手数" : "成交";
    items.push_back({volume, 0x0A00, kCodeTextColour});
  }
  if (Has(kind, kMinutes) && Has(kind, kOpenInterest)) items.push_back({"总持", 0x0A00, kOpenInterestColour});
  if (bar) {
    if (!Has(kind, kNoVolume)) items.push_back({Has(kind, kOpenInterest) ? "总持" : "金额"});
    items.push_back({"涨跌"});
    if (!Has(kind, kOpenInterest | kNoVolume | kNoTurnover)) items.push_back({"换手"});
    if (Has(kind, kNetValue)) items.push_back({"净值"});
    if (Has(kind, kInterestRate)) items.push_back({"利率"});
    items.push_back({"振幅"});
  }
  return items;
}

std::vector<SmallQuoteColumn> SmallQuoteColumns(std::uint32_t kind) {
  const bool bar = IsBarKind(kind);
  const bool value = IsValueKind(kind);
  const std::string wide = "1234567890";
  std::vector<SmallQuoteColumn> columns;
  columns.push_back({"时", wide, 0x0200, kCodeTextColour});
  const std::string priceSample = value ? "1234" : wide;
  if (bar) {
    columns.push_back({"开", priceSample});
  } else if (value) {
    columns.push_back({"市", priceSample});
  } else if (!Has(kind, kMinutes | kNoVolume)) {
    columns.push_back({"指", priceSample});
  } else {
    columns.push_back({"新", priceSample});
  }
  columns.push_back({bar ? "高" : !Has(kind, kMarketValue) ? "涨跌" : "净", priceSample});
  if (bar) {
    columns.push_back({"低", wide});
    columns.push_back({"收", wide});
  } else if (value) {
    columns.push_back({"本", wide});
  } else if (Has(kind, kMinutes)) {
    columns.push_back({"均", wide});
  }
  const std::uint16_t volumeFlags = Has(kind, kMarketValue | kMinutes | kNoDate | kNoVolume) ? 0x0300 : 0x0200;
  const char* volume = bar                       ? "成"
                       : value                   ? "率"
                       : Has(kind, kMinutes)     ? "手"
                       : Has(kind, kNoVolume)    ? "跳动量"
                       : Has(kind, kNoDate)      ? "手"
                                                 : nullptr;
  if (volume != nullptr) columns.push_back({volume, wide, volumeFlags, kCodeTextColour});
  if (bar) {
    columns.push_back({"涨", "12345678000", 0x0300});
    columns.push_back({"金", "12345678000", 0x0300});
    if (!Has(kind, kNetValue | kInterestRate | kOpenInterest | kNoVolume | kNoTurnover)) {
      columns.push_back({"换", "12345678", 0x0300});
    }
    columns.push_back({"振", "12345678", 0x0300});
    if (Has(kind, kNetValue)) columns.push_back({"净", "12345678", 0x0A00});
    if (Has(kind, kInterestRate)) columns.push_back({"利", "12345678", 0x0A00});
  }
  return columns;
}

CDrawRSmallQuote::CDrawRSmallQuote(const QRect& rect) : CDrawRTable(rect) {
  // The box stands over the chart's scale labels and lines: it covers them rather than mixing its
  // values with theirs.
  AddStyle(kTwoLineStyle | table_style::kFillBackground);
  SetVisibleByte(0);
  ShowOption();
}

CDrawRSmallQuote::~CDrawRSmallQuote() = default;

bool CDrawRSmallQuote::IsShown() { return ShowOption() != 0; }

void CDrawRSmallQuote::SetShown(bool shown) {
  ShowOption() = shown ? 1 : 0;
  platform::WriteProfileString(settings::GetProfileFilePath(), kProfileSection, kSmallQuoteShowKey, shown ? "1" : "0");
}

int CDrawRSmallQuote::BuildLayout(views::CZQView* view, std::uint32_t kind) {
  m_kind = kind;
  m_captions.clear();
  return Has(kind, kOneLine) ? BuildOneLine(view) : BuildTwoLines(view);
}

int CDrawRSmallQuote::BuildTwoLines(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem* captionColour = &config->Color(kCodeTextColour);
  AddStyle(kTwoLineStyle);
  std::vector<TableLineDesc> rows;
  for (const SmallQuoteItem& item : SmallQuoteItems(m_kind)) {
    rows.emplace_back(0x0800, item.caption, line_align::kRight, captionColour);
    rows.emplace_back(item.valueFlags, "", line_align::kRight, captionColour,
                      item.colourId != 0 ? &config->Color(item.colourId) : nullptr);
    m_captions.push_back(item.caption);
  }
  const TableLineDesc column(0x0100, "", line_align::kCentre, captionColour);
  m_filledRows = static_cast<int>(rows.size());
  return InitTable(0, 1, static_cast<int>(rows.size()), 1, &config->Font(kAxisFontId), kInsideFramePenStyle, 1, 1,
                   &config->Color(kHorizontalLineColour), &config->Color(kVerticalLineColour), {column}, rows, view);
}

int CDrawRSmallQuote::BuildOneLine(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem* captionColour = &config->Color(kCodeTextColour);
  RemoveStyle(table_style::kCaptionColumn | table_style::kFrameAny);
  AddStyle(table_style::kFrameBottom);
  std::vector<TableLineDesc> columns;
  for (const SmallQuoteColumn& column : SmallQuoteColumns(m_kind)) {
    // The sample text sizes the column; the short caption goes before the value.
    columns.emplace_back(column.flags, column.sample, line_align::kRight, captionColour,
                         column.colourId != 0 ? &config->Color(column.colourId) : nullptr);
    m_captions.push_back(column.caption);
  }
  TableLineDesc row(line_flag::kPercent | 100, "", line_align::kRight, captionColour);
  row.pen = TableLinePen{kInsideFramePenStyle, 1, 1, &config->Color(kHorizontalLineColour),
                         &config->Color(kVerticalLineColour)};
  m_filledRows = 1;
  return InitTable(0, static_cast<int>(columns.size()), 1, 1, &config->Font(kAxisFontId), kInsideFramePenStyle, 1, 1,
                   &config->Color(kHorizontalLineColour), &config->Color(kVerticalLineColour), columns, {row}, view);
}

std::string CDrawRSmallQuote::RelayText(const std::vector<std::string>& values) const {
  std::string text;
  const std::size_t count = std::min(values.size(), m_captions.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (values[i].empty()) continue;
    text += "|" + m_captions[i] + "=" + values[i];
  }
  return text;
}

void CDrawRSmallQuote::FillValues(const std::vector<std::string>& values, views::CZQView* view, QPainter* painter) {
  if (view == nullptr) return;
  if (IsOneLine()) {
    for (std::size_t i = 0; i < m_captions.size(); ++i) {
      SetCellText(static_cast<int>(i), 0, i < values.size() ? " " + m_captions[i] : " ");
    }
    // Each value stays in its caption's column, so an empty value leaves that column with its
    // caption alone instead of shifting the later values under the wrong captions.
    const std::size_t count = std::min(values.size(), m_captions.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (values[i].empty()) continue;
      // The code character stays first: code, caption, blank, value.
      std::string text = values[i];
      text.insert(1, m_captions[i] + " ");
      SetCellText(static_cast<int>(i), 0, text);
    }
    const QFontMetrics metrics(TableFont());
    int height = metrics.height();
    height += height / 2;
    if (m_rect.height() != height) {
      const int right = m_rect.x() + m_rect.width();
      SetRectInView(QRect(QPoint(2, 1), QPoint(right - 1, 1 + height)), view);
    }
  } else {
    for (std::size_t i = 0; i < values.size(); ++i) SetCellText(0, static_cast<int>(2 * i + 1), values[i]);
  }
  if (const platform::WindowHandle relay = childframe::GetRelayWindow(); relay != 0) {
    const std::string text = RelayText(values);
    if (!text.empty()) {
      static const platform::MessageId compileData = platform::RegisterMessage("Compile Data");
      platform::SendMessage(relay, compileData, static_cast<platform::WParam>(text.size()),
                            reinterpret_cast<platform::LParam>(text.c_str()));
    }
    return;
  }
  if (painter != nullptr) {
    CChartDC dc(*painter);
    OnDraw(dc, m_rect);
  } else {
    view->InvalidateObject(this);
  }
}

bool CDrawRSmallQuote::SetRectInView(const QRect& rect, views::CZQView* view) {
  QRect fitted = rect;
  if (!IsOneLine() && !m_rowDescs.empty()) {
    int height = 2 * m_framePen.widthY;
    for (const TableLineDesc& row : m_rowDescs) height += row.size;
    if (fitted.height() > height || fitted.height() <= 0) fitted.setHeight(height);
  }
  return CDrawRTable::SetRectInView(fitted, view);
}

QRect CDrawRSmallQuote::ToggleRect() const {
  const int right = m_rect.x() + m_rect.width();
  return QRect(right - kToggleSize, m_rect.y(), kToggleSize, kToggleSize);
}

void CDrawRSmallQuote::OnDraw(CChartDC& dc, const QRect& rect) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  if (IsVisible() && IsShown()) CDrawRTable::OnDraw(dc, rect);
  // The picture stays when the box is off, so that the user can switch it on again.
  const QImage& image = CIndicatorPainter::ChartImage(IsShown() ? kImageShown : kImageHidden);
  if (!image.isNull()) painter->drawImage(ToggleRect().topLeft(), image);
}

void CDrawRSmallQuote::DrawCellText(CChartDC& dc, const std::string& text, const QRect& rect, int format) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  if (!IsOneLine()) {
    CDrawRTable::DrawCellText(dc, text, rect, format);
    return;
  }
  // The number font as the table fitted it to the cell (smaller when the cell is narrow), and the
  // caption's font made smaller alike.
  const QFont ownNumberFont = settings::GetSysConfig()->Font(kNumberFontId).GetFont();
  const QFont numberFont = painter->font();
  const double ownSize = ownNumberFont.pixelSize() > 0 ? ownNumberFont.pixelSize() : ownNumberFont.pointSizeF();
  const double size = numberFont.pixelSize() > 0 ? numberFont.pixelSize() : numberFont.pointSizeF();
  const double shrink = ownSize > 0 && size > 0 ? std::min(1.0, size / ownSize) : 1.0;
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) {
    painter->setFont(numberFont);
    dc.DrawText(rect, format | Qt::AlignVCenter | Qt::TextDontClip, QString::fromStdString(text));
    return;
  }
  const QString caption = QString::fromStdString(text.substr(0, blank));
  painter->setFont(text_fit::ScaledFont(TableFont(), shrink));
  const int captionWidth = painter->fontMetrics().horizontalAdvance(caption);
  dc.DrawText(rect, Qt::AlignLeft | Qt::AlignVCenter, caption);
  QRect rest = rect;
  rest.setLeft(rect.left() + captionWidth);
  rest.setTop(rect.top() - 1);
  rest.setBottom(rect.bottom() - 2);
  painter->setFont(numberFont);
  dc.DrawText(rest, format | Qt::AlignVCenter | Qt::TextDontClip, QString::fromStdString(text.substr(blank)));
}

int CDrawRSmallQuote::OnLButtonDown(std::uint32_t, int x, int y, views::CZQView* view) {
  if (!ToggleRect().contains(QPoint(x, y))) return 0;
  SetShown(!IsShown());
  if (view != nullptr) view->InvalidateObject(this);
  return 1;
}

}  // namespace charts
