#include "charts/trend/CCutStockTrend.h"

#include <QtCore/QFile>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "charts/draw/CChartDC.h"
#include "charts/model/ListedRecords.h"
#include "foundation/PackedDate.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "platform/Profile.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kStockTrendCutRegistered = platform::RegisterRuntimeClass(&CCutStockTrend::kRuntimeClass);

// Painter state bits of the trend pane by style.
constexpr std::uint32_t kTrendCompactSet = 0x2020040;
constexpr std::uint32_t kTrendCompactClear = 0x10010;
constexpr std::uint32_t kTrendMultiDaySet = 0x20000;
constexpr std::uint32_t kTrendMultiDayClear = 0x50000;
constexpr std::uint32_t kTrendPlainSet = 0x40;
constexpr std::uint32_t kTrendAxisRightSet = 0x2060040;
constexpr std::uint32_t kTrendAxisRightClear = 0x14010;
constexpr std::uint32_t kLowerPaneBits = 0x88080;
// The display option that puts the intraday value axis on the right.
constexpr std::uint32_t kOptionTrendAxisRight = 0x800;
constexpr const char* kTopButtonSection = "分时-顶部标签按钮";
constexpr const char* kRightPanelButton = "Right.bmp,0,3,,,隐藏/显示右小图";
// The widths of the value scales and the height of a pane's title line.
constexpr int kScaleBand = 60;
constexpr int kTitleBand = 18;
// The colour item of the compact title.
constexpr int kTrendTitleColour = 30;
constexpr std::int32_t kRightPanelButtonKey = 3;
constexpr std::int32_t kFirstTopButtonKey = 100;
// The share of the cut the trend pane takes at first.
constexpr int kTrendShareNumerator = 2;
constexpr int kTrendShareDenominator = 3;
const char* const kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};

bool SameRecord(const foundation::CStockRecord& a, const foundation::CStockRecord& b) {
  return a.Code().marketType == b.Code().marketType && a.Code().code == b.Code().code && a.Name() == b.Name() &&
         a.GetSecondName() == b.GetSecondName() && a.PreviousClose() == b.PreviousClose() &&
         a.BaseVolume() == b.BaseVolume();
}

}  // namespace

const platform::CRuntimeClass CCutStockTrend::kRuntimeClass =
    platform::MakeRuntimeClass<CCutStockTrend>("CCutStockTrend", &CCutBase::kRuntimeClass);

bool LoadBitmapFile(QImage& bitmap, const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A file far beyond any button picture is not read.
  constexpr qint64 kMaxBitmapBytes = 16 << 20;
  if (file.size() < 14 || file.size() > kMaxBitmapBytes) return false;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  QImage image;
  if (!image.loadFromData(bytes, "BMP") || image.isNull()) return false;
  bitmap = image;
  return true;
}

CCutStockTrend::CCutStockTrend() {
  SetName("[分时走势]");
}

CCutStockTrend::CCutStockTrend(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock,
                               std::uint32_t style)
    : CCutBase(rect) {
  SetName("[分时走势]");
  AddStyle(0x0001 | style);
  m_bPaneRightMargin = HasStyle(kTrendStyleCompact | kTrendStyleMultiDay) ? 1 : 0;
  SetView(view);
  CreatePanes(view);
  ChangeStock(stock);
}

CCutStockTrend::~CCutStockTrend() = default;

void CCutStockTrend::CreatePanes(views::CZQView* view) {
  if (view == nullptr) return;
  const settings::CodeRecord* record = view->GetCodeRecord();
  const int period = record != nullptr ? static_cast<int>(record->flags & 0xFF) : kLowerVolume;
  m_nLowerKind = period >= kLowerVolume && period <= kLowerNewsList ? period : kLowerVolume;
  if (HasStyle(kTrendStyleCompact)) m_nLowerKind = kLowerVolume;
  // The painter keeps its scale bands inside these margins (the compact form shows none).
  const bool compact = HasStyle(kTrendStyleCompact);
  const QMargins trendMargins = compact ? QMargins(0, 0, m_bPaneRightMargin, 0)
                                        : QMargins(kScaleBand, kTitleBand + 2, kScaleBand + m_bPaneRightMargin, 0);
  const QMargins margins = compact ? trendMargins : QMargins(kScaleBand, kTitleBand, kScaleBand + m_bPaneRightMargin, 0);
  settings::CSysConfig* config = settings::GetSysConfig();
  const bool axisRight = config != nullptr && config->TestFlags(kOptionTrendAxisRight, 0);

  auto trend = std::make_unique<CDrawTStockTrend>(QRect(), trendMargins, 0);
  if (view->IsPageMode(2)) trend->SetName("[历史分时走势]");
  if (CIndicatorPainterBase* painter = trend->Painter()) {
    if (HasStyle(kTrendStyleCompact)) {
      painter->SetState(kTrendCompactSet);
      painter->ClearState(kTrendCompactClear);
    } else if (HasStyle(kTrendStyleMultiDay)) {
      painter->SetState(kTrendMultiDaySet);
      painter->ClearState(kTrendMultiDayClear);
    } else {
      painter->SetState(kTrendPlainSet);
    }
    if (axisRight) {
      painter->SetState(kTrendAxisRightSet);
      painter->ClearState(kTrendAxisRightClear);
    }
  }
  trend->SetParent(this);
  trend->SetScaleShare(&m_scaleShare);
  // The page's trend pane is the cut's main price figure: the lines drawn on it are kept in the
  // instrument's drawn-lines file (a compact trend in a panel keeps none).
  if (!compact) trend->SetFixedId(kMainFigureId);
  m_pTrendFigure = trend.get();
  m_pUpperFigure = trend.get();
  m_nFirstVisible = -1;
  AddPane(std::move(trend));

  auto volume = std::make_unique<CDrawTVolume>(QRect(), margins, kLowerPaneBits);
  if (CIndicatorPainterBase* painter = volume->Painter()) {
    if (HasStyle(kTrendStyleCompact)) painter->ClearState(kTrendCompactClear);
    else if (HasStyle(kTrendStyleMultiDay)) painter->ClearState(kTrendMultiDayClear);
    if (axisRight) painter->ClearState(kTrendCompactClear);
  }
  volume->SetParent(this);
  m_pVolumeFigure = volume.get();
  m_pLowerFigure = volume.get();
  AddPane(std::move(volume));
  AddVolumeButton();

  auto ratio = std::make_unique<CDrawTVolumeRatio>(QRect(), margins);
  m_pVolumeRatioFigure = ratio.get();
  auto news = std::make_unique<CDrawTNewsList>(QRect(), margins, kLowerPaneBits);
  m_pNewsListFigure = news.get();
  // The second trend pane shows the second line set.
  auto second = std::make_unique<CDrawTStockTrend>(QRect(), margins, 0);
  second->SetScaleShare(&m_scaleShare);
  m_pSecondTrendFigure = second.get();
  auto buySell = std::make_unique<CDrawTBuySellForce>(QRect(), margins);
  m_pBuySellFigure = buySell.get();
  auto hold = std::make_unique<CDrawTTotalHold>(QRect(), margins);
  m_pTotalHoldFigure = hold.get();
  // Every pane's indicator reads the cut's data source.
  for (CDrawTechKLine* pane : {static_cast<CDrawTechKLine*>(m_pTrendFigure), static_cast<CDrawTechKLine*>(m_pVolumeFigure),
                               static_cast<CDrawTechKLine*>(ratio.get()), static_cast<CDrawTechKLine*>(buySell.get()),
                               static_cast<CDrawTechKLine*>(hold.get()), static_cast<CDrawTechKLine*>(second.get())}) {
    pane->SetDataSource(&m_dataSource);
  }
  std::unique_ptr<CZQDrawObj> lowerPanes[] = {std::move(ratio), std::move(news), std::move(second), std::move(buySell),
                                              std::move(hold)};
  for (auto& pane : lowerPanes) {
    pane->SetParent(this);
    pane->SetVisibleByte(0);
    AddPane(std::move(pane));
  }

  const std::pair<CZQBase*, CZQBase*> neighbours[] = {{m_pTrendFigure, m_pVolumeFigure}, {nullptr, nullptr}};
  for (int n = 0; n < 2; ++n) {
    auto divider = std::make_unique<CDrawHorzSplitter>(QRect(), view, this);
    divider->SetExtent(2, 2);
    if (neighbours[n].first != nullptr) {
      divider->AddUpperPane(neighbours[n].first->GetId());
      divider->AddLowerPane(neighbours[n].second->GetId());
    }
    divider->RestoreId(kFirstDividerId + static_cast<std::uint32_t>(n), kHorzDividerKind);
    m_dividers[n] = divider.get();
    AddDrawObject(std::move(divider));
  }
  if (!HasStyle(kTrendStyleCompact | kTrendStyleHistory)) AddTopButtons(view);
}

void CCutStockTrend::ReloadTopButtons() {
  std::vector<std::string> records;
  for (const auto& [name, value] : platform::ReadProfileSection(foundation::GetAdvanceFileCfgPath(), kTopButtonSection)) {
    if (!value.empty()) records.push_back(value);
  }
  m_buttons.ReplaceTabButtons(records, kFirstTopButtonKey);
}

void CCutStockTrend::AddTopButtons(views::CZQView* view) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kObjectButtomDir);
  ReloadTopButtons();
  SendTopButtonPresses();
  if (view->IsInSplitPage()) return;
  ChartButton* button = m_buttons.Add(kRightPanelButton, kRightPanelButtonKey, folder);
  if (button == nullptr) return;
  QImage second;
  if (LoadBitmapFile(second, folder + "Left.bmp")) button->secondBitmap = second;
}

// --- Instrument ---

SeriesInstrument CCutStockTrend::Instrument() const {
  SeriesInstrument instrument;
  if (m_stockRecord == nullptr) return instrument;
  instrument.type = m_stockRecord->Code().marketType;
  instrument.preClose = m_stockRecord->PreviousClose();
  instrument.volumeBase = m_stockRecord->BaseVolume();
  instrument.volumeUnit = marketdata::GetVolumeUnit(&m_stockRecord->Code(), 0);
  return instrument;
}

std::int32_t CCutStockTrend::MarketDate() const { return TablesDateOf(m_stockRecord.get()); }

void CCutStockTrend::SetDayTitle(std::int32_t date) {
  if (date <= 0) date = MarketDate();
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = 12;
  std::mktime(&when);
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %s", year, month, day, kWeekdays[std::clamp(when.tm_wday, 0, 6)]);
  m_strTitle = text;
}

int CCutStockTrend::ChangeStock(const foundation::CStockRecord* record) {
  if (record == nullptr) return -1;
  if (m_stockRecord != nullptr && SameRecord(*m_stockRecord, *record)) {
    if (OwnView() != nullptr) OwnView()->OnStockShown(*record);
    return 0;
  }
  if (settings::GetMainHost() == nullptr) return 0;
  const int points = marketdata::GetTrendPointCount(record->Code().marketType);
  m_nPointsPerDay = points > 0 ? points : kDefaultPointsPerDay;
  m_series.SetPointsPerDay(m_nPointsPerDay);
  if (HasStyle(kTrendStyleMultiDay)) {
    // Back to one day.
    m_nDayCount = 0;
    m_arrDays.clear();
    RemoveStyle(kTrendStyleMultiDay);
  }
  CZQDrawObj::SetStockRecord(record);
  if (m_pTrendFigure != nullptr) m_pTrendFigure->SetStockRecord(record);
  if (m_pSecondTrendFigure != nullptr) m_pSecondTrendFigure->SetStockRecord(record);
  if (m_pVolumeFigure != nullptr) m_pVolumeFigure->SetStockRecord(record);
  m_timeLabelText.clear();
  m_valueLabelText.clear();
  m_timeLabelRect = QRect();
  m_valueLabelRect = QRect();
  if (OwnView() != nullptr) OwnView()->OnStockShown(*record);
  const int reset = ResetForStock(record);
  // The lines drawn on the instrument before come back; those of the instrument shown before go.
  if (m_pTrendFigure != nullptr && m_pTrendFigure->GetId() == kMainFigureId && OwnView() != nullptr) {
    m_pTrendFigure->DeleteAllStudies(OwnView());
    m_pTrendFigure->LoadSaveDrawLines(record, false);
  }
  return reset;
}

int CCutStockTrend::ResetForStock(const foundation::CStockRecord*) {
  if (m_stockRecord == nullptr || settings::GetMainHost() == nullptr) return 0;
  const foundation::StockCode& code = m_stockRecord->Code();
  m_nPriceDecimals = settings::GetPriceDecimals(code);
  const int unit = marketdata::GetPriceUnitOfCode(&code);
  m_fPriceUnit = static_cast<float>(unit > 0 ? unit : 1000);
  m_nPrevClose = m_stockRecord->PreviousClose();
  SetFloatBoxMode(SmallQuoteKind());
  for (CDrawTStockTrend* pane : {m_pTrendFigure, m_pSecondTrendFigure}) {
    if (pane != nullptr) pane->SetPriceUnit(static_cast<std::int32_t>(m_fPriceUnit), m_nPriceDecimals, false);
  }
  if (marketdata::FindMarketTable(foundation::GetMarketGroup(code.marketType)) == nullptr) return 0;
  const int points = marketdata::GetTrendPointCount(code.marketType);
  ResetCapacity(points > 0 ? points : kDefaultPointsPerDay);
  m_cursorBar = -1;
  if (HasStyle(kTrendStyleCompact | kTrendStyleCompactTitle)) {
    m_dayInfo.date = MarketDate();
    SetDayTitle(m_dayInfo.date);
  }
  m_dayInfo.nowData.fill(std::byte{0});
  m_dayInfo.status.fill(std::byte{0});
  if (m_floatBox != nullptr) m_floatBox->SetVisibleByte(0);
  m_series.Clear();
  m_series.LineSet(1).AddLines({kEtfLinePrice, kEtfLineIopv});
  m_series.LineSet(2).AddLines({kEtfLineCost1});
  m_series.LineSet(2).SetRequestedIds({kEtfLinePrice, kEtfLineIopv, -1, -1});
  m_series.LineSet(1).ClearValues();
  m_series.LineSet(2).ClearValues();
  m_scaleShare.percent = 0.0;
  HandOver(0, m_nPrevClose, m_nPrevClose, OwnView());
  if (m_pNewsListFigure != nullptr && IsNewsPaneAllowed()) m_pNewsListFigure->SetStock(m_stockRecord.get(), OwnView());
  if (m_pTrendFigure != nullptr) m_pTrendFigure->SetPreClose(m_nPrevClose);
  if (m_pSecondTrendFigure != nullptr) m_pSecondTrendFigure->SetPreClose(0);
  m_bBuySellSent = 0;
  m_bHoldSent = 0;
  m_bInfoReceived = 0;
  m_infoGroups.clear();
  m_markGroups.clear();
  m_nFirstVisible = -1;
  Redraw(OwnView());
  return 1;
}

void CCutStockTrend::SetCutStock(const foundation::CStockRecord* stock) {
  const int changed = ChangeStock(stock);
  // Shown again for the instrument it holds, the cut asks anew while it has no point: the answer
  // to its first request may have come while another chart stood in its place, and the chart
  // would stay empty.
  if (changed == 1 || (changed == 0 && m_series.Count() == 0 && !HasStyle(kTrendStyleCompact | kTrendStyleHistory))) {
    RequestData();
  }
}

void CCutStockTrend::SetCutPeriod(int period, const foundation::CStockRecord*) {
  if (period >= kLowerVolume && period <= kLowerNewsList) SetLowerKind(period, false);
}

void CCutStockTrend::SetLowerKind(int kind, bool request) {
  if (kind < kLowerVolume || kind > kLowerNewsList || HasStyle(kTrendStyleCompact)) return;
  m_nLowerKind = kind;
  if (kind != kLowerBuySell) m_bBuySellWanted = 0;
  RecalcLayout(m_rect, OwnView(), 0);
  if (request && kind == kLowerBuySell) RequestData();
}

bool CCutStockTrend::IsNewsPaneAllowed() const {
  const views::CZQView* view = OwnView();
  return (view == nullptr || !view->IsEmbedded()) &&
         !HasStyle(kTrendStyleCompact | kTrendStyleHistory | kTrendStyleMultiDay | kTrendStyleCompactTitle);
}

// --- Series capacity ---

void CCutStockTrend::TellPanesCapacity() {
  for (CDrawTechKLine* pane : {static_cast<CDrawTechKLine*>(m_pTrendFigure), static_cast<CDrawTechKLine*>(m_pVolumeFigure),
                               static_cast<CDrawTechKLine*>(m_pBuySellFigure), static_cast<CDrawTechKLine*>(m_pVolumeRatioFigure),
                               static_cast<CDrawTechKLine*>(m_pNewsListFigure),
                               static_cast<CDrawTechKLine*>(m_pSecondTrendFigure)}) {
    if (pane != nullptr) pane->SetTimeAxis(m_series.Capacity());
  }
  if (m_pBuySellFigure != nullptr) m_pBuySellFigure->AllocDiffSeries(m_series.Capacity());
  for (const auto& [code, overlay] : m_mapOverlays) overlay->SetTimeAxis(m_series.Capacity());
}

void CCutStockTrend::SetCapacity(int n) {
  if (std::max(0, n) == m_series.Capacity()) return;
  m_series.SetCapacity(n);
  TellPanesCapacity();
  HandOver(0, 0, 0, nullptr);
}

void CCutStockTrend::ResetCapacity(int n) {
  m_series.ResetCapacity(n);
  TellPanesCapacity();
  HandOver(0, 0, 0, nullptr);
}

void CCutStockTrend::GrowCapacity(int n, int margin, int position) {
  if (!m_series.GrowCapacity(n, margin, position)) return;
  TellPanesCapacity();
  HandOver(0, 0, 0, nullptr);
  Redraw(OwnView());
}

void CCutStockTrend::HandOver(int firstIndex, std::int32_t high, std::int32_t low, views::CZQView* view) {
  // A new series is marked again: no point keeps the mark of a minute it no longer is.
  MarkInfoMines();
  const bool noAverage = m_stockRecord == nullptr || m_stockRecord->Code().marketType == 0x5600 ||
                         foundation::IsSameMarketClass(m_stockRecord->Code().marketType, foundation::kMarketClassForex);
  TrendDataBlock block;
  block.pointCount = m_series.Count();
  block.firstIndex = std::max(0, firstIndex);
  block.preClose = m_nPrevClose;
  block.high = high;
  block.low = low;
  block.records = m_series.Points();
  if (!noAverage) block.values = m_series.Averages();
  block.averageFlag = m_bAverageFromRatio != 0 && !noAverage;
  if (m_pTrendFigure != nullptr) m_pTrendFigure->SetTrendData(block, view);
  if (m_pSecondTrendFigure != nullptr && m_nLowerKind == kLowerSecondTrend) {
    m_pSecondTrendFigure->SetTrendData(block, view);
  }
  TrendDataBlock volumes = block;
  volumes.values = m_series.Volumes();
  volumes.averageFlag = false;
  if (m_pVolumeFigure != nullptr) {
    m_pVolumeFigure->SetPriceUnit(m_nVolumeUnit > 0 ? m_nVolumeUnit : 1, 0, false);
    m_pVolumeFigure->SetVolumeData(volumes, view);
  }
  TrendDataBlock ratios = volumes;
  ratios.records = {};
  ratios.values = m_series.Ratios();
  if (m_pVolumeRatioFigure != nullptr) {
    m_pVolumeRatioFigure->OnUpdate(ratios, view);
    if (m_nLowerKind == kLowerVolumeRatio && m_cursorBar != -1) m_pVolumeRatioFigure->SetCursorPoint(m_cursorBar, view, nullptr);
  }
  TrendDataBlock holds = ratios;
  holds.values = m_series.OpenInterest();
  if (m_pTotalHoldFigure != nullptr) {
    m_pTotalHoldFigure->OnUpdate(holds, view);
    if (m_cursorBar != -1) m_pTotalHoldFigure->SetCursorPoint(m_cursorBar, view, nullptr);
  }
  TrendDataBlock sums = ratios;
  sums.values = m_series.BuySums();
  sums.second = m_series.SellSums();
  if (m_pBuySellFigure != nullptr) {
    m_pBuySellFigure->SetPriceUnit(m_nVolumeUnit > 0 ? m_nVolumeUnit : 1, 0, false);
    m_pBuySellFigure->OnUpdate(sums, view);
    if (m_nLowerKind == kLowerBuySell && m_cursorBar != -1) m_pBuySellFigure->SetCursorPoint(m_cursorBar, view, nullptr);
  }
  FeedPaneIndicators(0, view);
}

void CCutStockTrend::Redraw(views::CZQView* view) {
  if (view != nullptr) view->InvalidateObject(this);
}

bool CCutStockTrend::MergeDayAnswer(const TrendDayInfo& block, AnswerBytes points, std::size_t stride) {
  if (m_stockRecord == nullptr || marketdata::GetMarketTable(m_stockRecord->Code().marketType) == nullptr) return false;
  const int capacity = m_series.Capacity();
  if (!m_series.MergeDay(block, points, stride, m_stockRecord->PreviousClose(), MarketDate(), m_nPointsPerDay,
                         m_nDayCount, m_arrDays, m_dayInfo)) {
    return false;
  }
  if (capacity != m_series.Capacity()) TellPanesCapacity();
  return true;
}

bool CCutStockTrend::TrimDays(int dayCount) {
  if (!m_series.TrimDays(dayCount, m_nPointsPerDay, m_arrDays)) return false;
  TellPanesCapacity();
  m_nPrevClose = m_stockRecord != nullptr ? m_stockRecord->PreviousClose() : m_nPrevClose;
  HandOver(0, 0, 0, OwnView());
  Redraw(OwnView());
  return true;
}

// --- Layout and menus ---

bool CCutStockTrend::SetRectInView(const QRect& rect, views::CZQView* view) {
  CZQDrawObj::SetRectInView(rect, view);
  RecalcLayout(rect, view, 0);
  return true;
}

CZQMinuteFigure* CCutStockTrend::PaneOfKind(int kind) const {
  CZQMinuteFigure* pane = nullptr;
  switch (kind) {
    case kLowerBuySell: pane = m_pBuySellFigure; break;
    case kLowerVolumeRatio: pane = m_pVolumeRatioFigure; break;
    case kLowerOpenInterest: pane = m_pTotalHoldFigure; break;
    case kLowerSecondTrend: pane = m_pSecondTrendFigure; break;
    case kLowerNewsList: pane = IsNewsPaneAllowed() ? m_pNewsListFigure : nullptr; break;
    default: break;
  }
  return pane != nullptr ? pane : m_pVolumeFigure;
}

void CCutStockTrend::OnDraw(CChartDC& dc, const QRect& rect) {
  CCutBase::OnDraw(dc, rect);
  if (!HasStyle(kTrendStyleCompact) || m_stockRecord == nullptr) return;
  std::string title = m_strTitle;
  if (HasStyle(kTrendStyleCompactTitle)) {
    char text[64];
    std::snprintf(text, sizeof text, "%s-%s", m_stockRecord->GetName().c_str(), m_stockRecord->GetCodeText().c_str());
    title = text;
  }
  dc.SetTextColor(CDrawTechKLine::ItemColour(kTrendTitleColour));
  dc.DrawText(QRect(m_rect.x() + 2, m_rect.y(), m_rect.width() - 4, 18), Qt::AlignLeft | Qt::AlignVCenter,
              QString::fromStdString(title));
}

int CCutStockTrend::UpdateMenuChecks(QMenu* menu) {
  if (menu == nullptr) return 0;
  auto find = [menu](std::uint32_t command) -> QAction* {
    for (QAction* action : menu->actions()) {
      if (action->data().toUInt() == command) return action;
    }
    return nullptr;
  };
  const bool futures = m_stockRecord != nullptr &&
                       foundation::IsSameMarketClass(m_stockRecord->Code().marketType, foundation::kMarketClassFutures);
  if (!futures) {
    if (QAction* hold = find(kCmdLowerOpenInterest)) menu->removeAction(hold);
  }
  const std::uint32_t current = m_nLowerKind == kLowerVolume         ? kCmdLowerVolume
                                : m_nLowerKind == kLowerBuySell      ? kCmdLowerBuySell
                                : m_nLowerKind == kLowerVolumeRatio  ? kCmdLowerVolumeRatio
                                : m_nLowerKind == kLowerOpenInterest ? kCmdLowerOpenInterest
                                : m_nLowerKind == kLowerNewsList     ? kCmdLowerNewsList
                                                                     : 0;
  for (QAction* action : menu->actions()) {
    const std::uint32_t command = action->data().toUInt();
    if (command >= kCmdLowerVolume && command <= kCmdLowerNewsList) {
      action->setCheckable(true);
      action->setChecked(command == current);
    }
    if (HasStyle(kTrendStyleMultiDay) && command >= kCmdOneDay && command <= kCmdDaysLast) {
      const std::uint32_t day =
          m_nDayCount != 0 ? kCmdDaysBase + static_cast<std::uint32_t>(m_nDayCount) : kCmdOneDay;
      action->setCheckable(true);
      action->setChecked(command == day);
    }
  }
  return 0;
}

}  // namespace charts
