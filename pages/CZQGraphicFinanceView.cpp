#include "pages/CZQGraphicFinanceView.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

#include <algorithm>
#include <cstring>

#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "childframe/RequestTag.h"
#include "controls/Resources.h"
#include "controls/SkinScrollBar.h"
#include "frame/CMainFrame.h"
#include "grids/reports/CTableBaseWnd.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "pages/CZQDocManager.h"
#include "pages/FinanceItemNames.h"
#include "platform/ByteWriter.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "foundation/StockCode.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/TipsAndLog.h"

namespace pages {

const platform::CRuntimeClass CZQGraphicFinanceView::kRuntimeClass =
    platform::MakeRuntimeClass<CZQGraphicFinanceView>(kFinanceGraphicsPageClass, &CViewCutPage::kRuntimeClass);

namespace {

namespace vk = platform::vk;
namespace sc = controls::scroll_code;

constexpr int kScrollTop = 6;
constexpr int kScrollBottom = 7;
constexpr int kWheelNotch = 120;
constexpr int kFinanceTipFlags = 0x20000;
constexpr char kFinanceTipKey[] = "财务图示提示";
constexpr int kKeyF2 = vk::kF1 + 1;
constexpr int kKeyF3 = vk::kF1 + 2;
constexpr int kKeyF4 = vk::kF1 + 3;
constexpr int kKeyF5 = vk::kF1 + 4;
constexpr int kKeyF10 = vk::kF1 + 9;

struct SequenceRow {
  int item;
  settings::ColorRef colour;
};

// The eleven chart colours, 0x00BBGGRR; position p takes colour p % 11.
constexpr std::array<settings::ColorRef, 11> kPalette = {0x008000, 0xD46E3A, 0x00C0C0, 0xC00080, 0x808000, 0xFF00FF,
                                                         0x008080, 0x808000, 0x4080FF, 0x090980, 0xFFFF00};
constexpr std::array<int, kFinanceItemSequenceLength> kSequence = {1,  22, 30, 23, 31, 32, 12, 19, 20, 35,
                                                                   36, 37, 21, 26, 38, 39, 16, 17, 18};

struct UnitRow {
  std::int32_t divisor;
  const char* unit;
};
constexpr UnitRow kThousand{1000, "千元"};
constexpr UnitRow kShares{10000, "万股"};
constexpr UnitRow kYuan{1, "元"};
constexpr UnitRow kPercent{1, "％"};
// Item k at k - 1.
constexpr std::array<UnitRow, FinanceItemNames::kLast> kUnits = {
    kThousand, UnitRow{1000000, "百万"}, kShares,   kShares,   kShares,   kShares,   kShares,   kShares,
    kShares,   kShares,   kShares,   kThousand, kThousand, kThousand, kThousand, kThousand, kThousand,
    kThousand, kThousand, kYuan,     kThousand, kThousand, kThousand, kThousand, kThousand, kThousand,
    kThousand, kThousand, kThousand, kThousand, kThousand, kThousand, kThousand, kYuan,     kYuan,
    kYuan,     kYuan,     kPercent,  kPercent};

QColor QColorOf(std::uint32_t word) {
  return QColor(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF), static_cast<int>((word >> 16) & 0xFF));
}

std::int32_t I32At(std::span<const std::byte> bytes, std::size_t at) {
  std::int32_t value = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

}  // namespace

int FinanceSequenceItem(int position) {
  if (position < 0 || position >= kFinanceItemSequenceLength) return 0;
  return kSequence[static_cast<std::size_t>(position)];
}

settings::ColorRef FinanceSequenceColour(int position) {
  if (position < 0) return kPalette[0];
  return kPalette[static_cast<std::size_t>(position) % kPalette.size()];
}

charts::FinanceUnitRecord FinanceItemUnit(int k) {
  if (k < FinanceItemNames::kFirst || k > FinanceItemNames::kLast) return {};
  const UnitRow& row = kUnits[static_cast<std::size_t>(k - 1)];
  return {row.divisor, row.unit};
}

std::vector<std::byte> BuildFinanceRequest(const foundation::StockCode& code, std::int8_t tag, std::uint32_t key) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kFinanceRequestType);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, code);
  writer.WriteI16LE(1);
  writer.WriteZeros(2);
  foundation::WriteStockCode(writer, code);
  return writer.TakeBytes();
}

std::vector<std::span<const std::byte>> FinanceAnswerRecords(std::span<const std::byte> answer) {
  std::vector<std::span<const std::byte>> records;
  if (answer.size() < kFinanceAnswerRecordsAt) return records;
  std::int16_t count = 0;
  std::memcpy(&count, answer.data() + 16, 2);
  if (count <= 0) return records;
  // The count counts only as far as the answer holds whole records.
  const std::size_t held = (answer.size() - kFinanceAnswerRecordsAt) / kFinanceRecordBytes;
  const std::size_t n = std::min(static_cast<std::size_t>(count), held);
  records.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    records.push_back(answer.subspan(kFinanceAnswerRecordsAt + i * kFinanceRecordBytes, kFinanceRecordBytes));
  }
  return records;
}

std::int32_t FinanceRecordDate(const FinanceRecord& record) { return I32At(record, 0); }

std::vector<FinanceRecord> KeepLatestReportOfEachYear(const std::vector<FinanceRecord>& records) {
  // The reports of a year are grouped by their year only when they come in date order; a server
  // that sends them newest first would otherwise leave only its oldest report.
  std::vector<FinanceRecord> sorted = records;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const FinanceRecord& a, const FinanceRecord& b) { return FinanceRecordDate(a) < FinanceRecordDate(b); });
  std::vector<FinanceRecord> kept;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const bool lastOfYear = i + 1 == sorted.size() || FinanceRecordDate(sorted[i + 1]) / 10000 > FinanceRecordDate(sorted[i]) / 10000;
    if (lastOfYear) kept.push_back(sorted[i]);
  }
  return kept;
}

std::string FinancePageTitle(const std::string& name, const std::string& code) {
  std::string title = name;
  if (!code.empty()) {
    if (!title.empty()) title += ' ';
    title += code;
  }
  if (!title.empty()) title += " - ";
  return title + "多股财务图";
}

CZQGraphicFinanceView::CZQGraphicFinanceView(QWidget* parent) : CViewCutPage(parent) {
  setObjectName(QString::fromUtf8(kFinanceGraphicsPageClass));
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_nameFont = QFont(QStringLiteral("FixedSys"));
  m_nameFont.setPointSize(12);
  m_codeFont = QFont(QStringLiteral("Arial"));
  m_codeFont.setPointSize(12);
  m_nCellCount = m_nRows * m_nCols;
  m_record.kind = kFinanceGraphicsKind;

  // The scroll bar, told to send its notices to this page.
  m_scrollBar = new controls::CSkinScrollBar(Qt::Vertical, this);
  m_scrollBar->setObjectName(QStringLiteral("finance scroll bar"));
  const QImage skin = controls::LoadBitmapResource(grids::kTableBarSkin);
  if (!skin.isNull()) m_scrollBar->SetBitmap(skin);
  m_scrollBar->setGeometry(QRect());
  m_scrollBar->show();
  // Until the page has a size: the screen's height as the page of the scroll sizes.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int h = screen != nullptr ? screen->geometry().height() : 768;
  const int pages = (m_nItemCount + m_nCellCount - 1) / m_nCellCount;
  m_scrollPage = h;
  m_scrollLine = h * pages / (m_nItemCount - m_nCellCount + 1);
  UpdateScrollBar();
  for (int i = 0; i < m_nCellCount; ++i) {
    m_figures.emplace_back(CreateFigure(i));
  }
}

CZQGraphicFinanceView::~CZQGraphicFinanceView() {
  DeleteFigures();
  ClearRecords();
}

charts::CZQGraphicFinanceFigure* CZQGraphicFinanceView::CreateFigure(int) {
  auto* figure = new charts::CZQGraphicFinanceFigure;
  figure->SetView(this);
  return figure;
}

int CZQGraphicFinanceView::DeleteFigures() {
  m_figures.clear();
  return 1;
}

int CZQGraphicFinanceView::GetHeaderHeight() const {
  const QString sample = QStringLiteral("ABCDEFGH  01234567");
  int tallest = 0;
  for (const QFont& font : {m_nameFont, m_codeFont, this->font()}) {
    tallest = std::max(tallest, QFontMetrics(font).boundingRect(sample).height());
  }
  return tallest + 30;
}

void CZQGraphicFinanceView::GetDrawRect(QRect& out) {
  out = rect();
  out.setWidth(std::max(0, out.width() - kFinanceScrollBarWidth));
}

void CZQGraphicFinanceView::ClearRecords() {
  m_records.clear();
  m_nFirstItem = 0;
}

void CZQGraphicFinanceView::OnSize(int width, int height) {
  CViewCutPage::OnSize(width, height);
  const int header = GetHeaderHeight();
  if (height >= header) {
    const int c = height - header;
    m_scrollPage = c;
    m_scrollLine = c / m_nRows;
    UpdateScrollBar();
    m_scrollBar->setGeometry(width - kFinanceScrollBarWidth, 0, kFinanceScrollBarWidth, height);
    if (m_scrollBar->isHidden()) m_scrollBar->show();
  }
  LayoutFigures(nullptr);
}

int CZQGraphicFinanceView::LayoutFigures(const QRect* given) {
  QRect area;
  if (given != nullptr) {
    area = *given;
  } else {
    GetDrawRect(area);
    area.setTop(area.top() + GetHeaderHeight());
  }
  if (m_pStock == nullptr) return 1;
  const int cellWidth = area.width() / m_nCols;
  const int cellHeight = area.height() / m_nRows;
  std::vector<std::span<const std::byte>> records;
  records.reserve(m_records.size());
  for (const FinanceRecord& record : m_records) records.emplace_back(record);
  int previousBottom = area.top();
  for (int row = 0; row < m_nRows; ++row) {
    const int top = previousBottom;
    const int bottom = previousBottom + cellHeight - 1;
    // Adjacent rows share their border line.
    previousBottom = bottom;
    if (bottom < top) break;
    for (int column = 0; column < m_nCols; ++column) {
      const int d = row * m_nCols + column;
      if (d >= m_nCellCount || d >= static_cast<int>(m_figures.size())) break;
      charts::CZQGraphicFinanceFigure& figure = *m_figures[static_cast<std::size_t>(d)];
      figure.SetRectInView(QRect(QPoint(column * cellWidth, top), QPoint(column * cellWidth + cellWidth - 1, bottom)), this);
      figure.SetFinanceStock(m_pStock.get());
      figure.SetState(1);
      const int p = m_nFirstItem + d;
      if (p >= m_nItemCount) {
        figure.SetData({});
        figure.SetTitle({});
        break;
      }
      const int k = FinanceSequenceItem(p);
      figure.SetColumn(k - 1);
      const charts::FinanceUnitRecord unit = FinanceItemUnit(k);
      figure.SetUnit(&unit);
      figure.SetData(records);
      figure.SetTitle(std::string(FinanceItemNames::Caption(k)));
      figure.SetBarColors(-1, FinanceSequenceColour(p), settings::kNoColor, settings::kNoColor);
    }
  }
  update();
  return 0;
}

void CZQGraphicFinanceView::UpdateScrollBar() {
  controls::ScrollInfo info;
  info.mask = controls::scroll_mask::kRange | controls::scroll_mask::kPage | controls::scroll_mask::kPos;
  info.min = 0;
  info.max = m_nItemCount;
  info.page = 1;
  info.pos = m_nFirstItem;
  m_scrollBar->SetScrollInfo(info, true);
}

void CZQGraphicFinanceView::OnVScroll(int code, int position) {
  if (m_scrollLine <= 0 || m_scrollPage <= 0) return;
  int n = m_nFirstItem;
  switch (code) {
    case sc::kLineUp: n -= m_nCols; break;
    case sc::kLineDown: n += m_nCols; break;
    case sc::kPageUp: n -= m_nCellCount; break;
    case sc::kPageDown: n += m_nCellCount; break;
    case sc::kThumbPosition:
    case sc::kThumbTrack:
      if (position != m_nFirstItem) n = position;
      break;
    case kScrollTop: n = 0; break;
    case kScrollBottom: n = m_nItemCount - 1; break;
    default: break;
  }
  m_nFirstItem = std::max(0, std::min(n, m_nItemCount - 1));
  LayoutFigures(nullptr);
  update(m_headerRect);
  UpdateScrollBar();
}

platform::LResult CZQGraphicFinanceView::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                   platform::LParam lParam) {
  if (message == controls::kMsgVScroll) {
    OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
    return 0;
  }
  return CViewCutPage::OnMessage(message, wParam, lParam);
}

void CZQGraphicFinanceView::OnPaint(QPainter& painter, const QRect& dirty) { DrawPage(painter, dirty); }

void CZQGraphicFinanceView::DrawPage(QPainter& painter, const QRect& clip) {
  const QRect box = clip.isEmpty() ? rect() : clip;
  if (!m_bDoubleBuffer || painter.device() == nullptr || painter.device()->devType() == QInternal::Printer) {
    DrawContent(painter);
    return;
  }
  // One off-screen picture of the clip box per paint: nothing flickers while the charts change.
  QImage picture(box.size(), QImage::Format_RGB32);
  picture.fill(Qt::black);
  {
    QPainter offscreen(&picture);
    offscreen.translate(-box.topLeft());
    DrawContent(offscreen);
  }
  painter.drawImage(box.topLeft(), picture);
}

void CZQGraphicFinanceView::DrawContent(QPainter& painter) {
  QRect area;
  GetDrawRect(area);
  painter.fillRect(area, Qt::black);
  DrawHeader(painter);
  for (int i = 0; i < static_cast<int>(m_figures.size()); ++i) DrawFigure(painter, i);
}

void CZQGraphicFinanceView::DrawHeader(QPainter& painter) {
  if (m_pStock == nullptr) return;
  QRect draw;
  GetDrawRect(draw);
  m_headerRect = QRect(QPoint(draw.left(), 0), QPoint(draw.right(), GetHeaderHeight() - 1));
  // The band's colour word carries a flag in its top byte; the colour is its low three bytes.
  painter.fillRect(m_headerRect, QColorOf(m_headerBackColor));
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  const int centre = m_headerRect.center().x();
  const std::string name = m_pStock->GetName();
  if (!name.empty()) {
    const QRect left(QPoint(m_headerRect.left(), m_headerRect.top()), QPoint(centre - 2, m_headerRect.bottom()));
    painter.setFont(m_nameFont);
    painter.setPen(QColorOf(m_nameColor));
    painter.drawText(left, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(name));
  }
  const std::string code = m_pStock->Code().GetCodeText();
  if (!code.empty()) {
    const QRect right(QPoint(centre + 2, m_headerRect.top()), QPoint(m_headerRect.right(), m_headerRect.bottom()));
    painter.setFont(m_codeFont);
    painter.setPen(QColorOf(m_codeColor));
    painter.drawText(right, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(code));
  }
  painter.restore();
}

void CZQGraphicFinanceView::DrawFigure(QPainter& painter, int index) {
  if (index < 0 || index >= static_cast<int>(m_figures.size())) return;
  charts::CZQGraphicFinanceFigure& figure = *m_figures[static_cast<std::size_t>(index)];
  if (!figure.IsVisible()) return;
  figure.SetState(m_nFigureDrawMode);
  figure.SetView(this);
  if (m_pStock != nullptr) figure.SetFinanceStock(m_pStock.get());
  figure.Draw(painter, QRect());
}

void CZQGraphicFinanceView::OnPreDraw(QPainter& painter) { DrawContent(painter); }

charts::CZQGraphicFinanceFigure* CZQGraphicFinanceView::FigureAtPoint(QPoint point) const {
  const int visible = std::min(m_nCellCount, static_cast<int>(m_figures.size()));
  for (int i = 0; i < visible; ++i) {
    charts::CZQGraphicFinanceFigure* figure = m_figures[static_cast<std::size_t>(i)].get();
    if (figure->GetObjectRect().normalized().contains(point)) return figure;
  }
  return nullptr;
}

void CZQGraphicFinanceView::ChangeCode(const settings::CodeRecord& record, bool, bool, int, bool) {
  // The page shows its own kind whatever record opened it; it keeps the code only.
  m_record.code = record.code;
  m_record.kind = kFinanceGraphicsKind;
}

void CZQGraphicFinanceView::SetStock(const foundation::CStockRecord* stock, int) {
  if (stock == nullptr) return;
  m_record.code = stock->Code();
  if (m_pStock == nullptr) m_pStock = std::make_unique<foundation::CStockRecord>();
  *m_pStock = *stock;
  m_titleText = FinancePageTitle(m_pStock->GetName(), m_pStock->Code().GetCodeText());
  RequestFinanceData();
  RefreshMainTitle();
  update();
}

void CZQGraphicFinanceView::ShowFinanceStock(const foundation::CStockRecord* stock, bool clearItems) {
  if (clearItems) ClearRecords();
  SetStock(stock, 1);
}

int CZQGraphicFinanceView::RequestFinanceData() {
  ClearRecords();
  LayoutFigures(nullptr);
  OnVScroll(kScrollTop, 0);
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return 0;
  foundation::StockCode code = m_pStock != nullptr ? m_pStock->Code() : foundation::StockCode{};
  if (code.IsNull()) code = m_record.code;
  if (code.IsNull()) return 0;
  m_requestTag = childframe::AdvanceRequestTag(1);
  m_requested = true;
  const std::vector<std::byte> request = BuildFinanceRequest(code, m_requestTag, RequestKey());
  frame->SendRequestAutoKind(request, 0, 0);
  return 1;
}

int CZQGraphicFinanceView::OnPageCommData(platform::WParam, const CommEvent* event) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return 0;
  const std::span<const std::byte> answer = childframe::AnswerBytes(*event);
  if (answer.size() < 8) return 0;
  std::uint16_t type = 0;
  std::memcpy(&type, answer.data(), 2);
  const auto tag = static_cast<std::int8_t>(answer[2]);
  // Only the answer of the page's own last request: its tag and its key.
  if (type != kFinanceRequestType || !m_requested || tag != m_requestTag ||
      static_cast<std::uint32_t>(I32At(answer, 4)) != RequestKey()) {
    return 0;
  }
  return StoreFinanceRecords(answer);
}

int CZQGraphicFinanceView::StoreFinanceRecords(std::span<const std::byte> answer) {
  const std::vector<std::span<const std::byte>> records = FinanceAnswerRecords(answer);
  if (records.empty()) return 0;
  ClearRecords();
  for (const std::span<const std::byte> record : records) {
    FinanceRecord copy{};
    std::memcpy(copy.data(), record.data(), kFinanceRecordBytes);
    m_records.push_back(copy);
  }
  KeepOneRecordPerYear();
  UpdateFigureRecords();
  return 1;
}

int CZQGraphicFinanceView::KeepOneRecordPerYear() {
  std::vector<FinanceRecord> kept = KeepLatestReportOfEachYear(m_records);
  if (!kept.empty()) {
    ClearRecords();
    m_records = std::move(kept);
  }
  return 1;
}

void CZQGraphicFinanceView::UpdateFigureRecords() {
  std::vector<std::span<const std::byte>> records;
  for (const FinanceRecord& record : m_records) records.emplace_back(record);
  for (const auto& figure : m_figures) figure->SetData(records);
  OnSize(width(), height());
  update();
}

void CZQGraphicFinanceView::OnInitialUpdate() {
  CViewCutPage::OnInitialUpdate();
  if (!m_record.code.IsNull() && m_pStock == nullptr) {
    if (CMainFrame::Instance() == nullptr) return;
    const std::string text = m_record.code.GetCodeText();
    const foundation::CStockRecord* stock =
        marketdata::FindStockByText(text, m_record.code.marketType, marketdata::kFindByCode, true);
    SetStock(stock, 1);
  }
  // A second request supersedes the first one's answer.
  if (GetPageFrame() != nullptr && m_pStock != nullptr) RequestData();
}

void CZQGraphicFinanceView::PassKeyToDefaultPage(int key) {
  childframe::CZQChildFrame* frame = OpenPageByCommand(-1, true, 0, nullptr);
  CViewCutPage* page = frame != nullptr ? FramePageView(*frame) : nullptr;
  if (page == nullptr || page == this) return;
  if (m_pStock != nullptr) {
    // A copy: the page may close this one meanwhile.
    const foundation::CStockRecord stock = *m_pStock;
    page->ChangeStock(&stock, 1, nullptr);
  }
  page->OnViewKeyDown(key, 0, 0);
}

int CZQGraphicFinanceView::OnEntryKey(int key, int repeat, std::uint32_t modifiers) {
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) return 0;
  auto* active = dynamic_cast<views::CZQView*>(platform::Window::FromHandle(frame->ActiveView()));
  if (active == nullptr || active->GetCodeRecord() == nullptr) return 0;
  const childframe::KeyboardEntryResult& entry = childframe::GetKeyboardEntryResult();
  const std::string text(entry.text.data(), strnlen(entry.text.data(), entry.text.size()));
  const std::size_t length = text.size();
  if (length != 1 && length != 2 && key != kKeyF10) {
    const foundation::CStockRecord* stock = entry.HasCode() ? marketdata::FindStock(&entry.code, false) : nullptr;
    if (stock == nullptr) stock = settings::GetStockInfo(nullptr, false);
    if (stock == nullptr) stock = marketdata::FindStockByText(text, 0, marketdata::kFindByCode, true);
    SetStock(stock, 1);
    RequestData();
    return 1;
  }
  const int n = std::atoi(text.c_str());
  int asKey = 0;
  if (n == 3 && length != 1) asKey = kKeyF3;
  if (n == 4 && length == 2) asKey = kKeyF4;
  if (n == 5 && length != 1) asKey = kKeyF5;
  if (asKey == 0) {
    views::CZQBaseView::OnViewKeyDown(key, repeat, modifiers);
    return 1;
  }
  childframe::ClearKeyboardEntryResult();
  PassKeyToDefaultPage(asKey);
  return 1;
}

int CZQGraphicFinanceView::OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) {
  if (repeat == kEntryKeyFlags && modifiers == 0) return OnEntryKey(key, repeat, modifiers);
  // F10 (个股资料) too: the instrument's information opens from its default page.
  if (key == kKeyF2 || key == kKeyF3 || key == kKeyF4 || key == kKeyF5 || key == kKeyF10) {
    PassKeyToDefaultPage(key);
    return 1;
  }
  switch (key) {
    case vk::kPrior: OnVScroll(sc::kPageUp, 0); break;
    case vk::kNext: OnVScroll(sc::kPageDown, 0); break;
    case vk::kEnd: OnVScroll(kScrollBottom, 0); break;
    case vk::kHome: OnVScroll(kScrollTop, 0); break;
    case vk::kUp: OnVScroll(sc::kLineUp, 0); break;
    case vk::kDown: OnVScroll(sc::kLineDown, 0); break;
    default: break;
  }
  views::CZQBaseView::OnViewKeyDown(key, repeat, modifiers);
  return 1;
}

void CZQGraphicFinanceView::OnMouseWheel(int delta, QPoint point, Qt::KeyboardModifiers modifiers) {
  const int count = static_cast<std::int16_t>(std::clamp(delta, -32768, 32767)) / kWheelNotch;
  const platform::WParam code = count > 0 ? sc::kPageUp : sc::kPageDown;
  for (int i = 0; i < std::abs(count); ++i) platform::PostMessage(Handle(), controls::kMsgVScroll, code, 0);
  CViewCutPage::OnMouseWheel(delta, point, modifiers);
}

void CZQGraphicFinanceView::OnViewMouseMove(std::uint32_t flags, QPoint point) {
  const charts::CZQGraphicFinanceFigure* figure = FigureAtPoint(point);
  if (figure == nullptr) {
    CViewCutPage::OnViewMouseMove(flags, point);
    return;
  }
  std::string tip;
  figure->GetTipText(tip, point);
  const QPoint screen = mapToGlobal(point);
  settings::ShowTipText(screen.x(), screen.y(), kFinanceTipKey, tip, kFinanceTipFlags);
}

void CZQGraphicFinanceView::OnLButtonUp(std::uint32_t, QPoint point) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr || !config->TestFlags(settings::display_flag::kContextHelp, 0) || m_figures.empty()) return;
  const std::string key = m_figures.front()->GetNameAt(point);
  const std::string text = key.empty() ? std::string() : settings::GetHelpIdText(key);
  if (!text.empty()) {
    const QPoint screen = mapToGlobal(point);
    settings::ShowTipText(screen.x(), screen.y(), key, text, kHelpTipKind);
  }
  config->ClearFlags(settings::display_flag::kContextHelp, 0);
}

bool CZQGraphicFinanceView::ExportData() {
  std::string path;
  // Only the picture format: the page is written whole as a bitmap.
  if (!AskExportPath(kExportPictureOnly, path)) return false;
  return CopyViewBitmap(path);
}

void RegisterFinanceGraphicsView() {
  if (platform::FindRuntimeClass(CZQGraphicFinanceView::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CZQGraphicFinanceView::kRuntimeClass);
  }
}

}  // namespace pages
