#include "charts/kline/CCutTechAnalysis.h"

#include <QtCore/QStringList>
#include <algorithm>

#include "foundation/MarketType.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/TradingSessions.h"
#include "marketdata/StartupFiles.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "views/CZQView.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kTechCutRegistered = platform::RegisterRuntimeClass(&CCutTechAnalysis::kRuntimeClass);

constexpr const char* kTechTopTabSection = "技术-顶部标签按钮";
constexpr const char* kTechRightPanelButton = "Right.bmp,0,3,,,隐藏/显示右小图";
constexpr std::int32_t kTechRightPanelKey = 3;
constexpr std::int32_t kTechFirstTabKey = 100;
constexpr const char* kInitialSection = "日线初始指标组合";
constexpr const char* kRatioKey = "日线初始比例";
constexpr const char* kMainKindKey = "主图类型";
// Where the parts of the period block lie.
constexpr std::size_t kBlockCodeOffset = 12;

RawBarStoreHook& RawBarStore() {
  static RawBarStoreHook hook;
  return hook;
}

std::string TechProfileValue(const char* key) {
  return platform::ReadProfileString(frame::AppProfilePath(), kInitialSection, key, "");
}

int ValidPeriod(int period) { return period >= 1 && period <= 9 ? period : 6; }

// The caption of the period a page is built with (a week page says "周线"); the multi-period's
// own caption comes with its setting.
std::string InitialCaption(int period) { return period == kPeriodCustom ? "日线" : PeriodCaption(period); }

}  // namespace

const platform::CRuntimeClass CCutTechAnalysis::kRuntimeClass =
    platform::MakeRuntimeClass<CCutTechAnalysis>("CCutTechAnalysis", &CCutBase::kRuntimeClass);

void InstallRawBarStore(RawBarStoreHook hook) { RawBarStore() = std::move(hook); }

// --- Free helpers ---

bool ReadUnitPaneList(const TechUnitRecord& record, std::vector<PaneDefinition>& out) {
  out.clear();
  if (record.paneCount < 0) return false;
  platform::ByteReader reader(std::span<const std::byte>(record.paneList));
  std::vector<PaneDefinition> defs;
  for (std::int32_t run = 0; run < record.paneCount; ++run) {
    std::int32_t n = 0;
    if (!reader.ReadI32LE(n) || n <= 0 || static_cast<std::size_t>(n) > reader.Remaining() / kUnitPaneNameBytes) return false;
    PaneDefinition def;
    for (std::int32_t i = 0; i < n; ++i) {
      std::string name;
      if (!reader.ReadGbkText(kUnitPaneNameBytes, name)) return false;
      if (i == 0) {
        def.name = std::move(name);
      } else {
        def.overlays.push_back(std::move(name));
      }
    }
    defs.push_back(std::move(def));
  }
  out = std::move(defs);
  return true;
}

bool WriteUnitPaneList(const std::vector<PaneDefinition>& defs, TechUnitRecord& record) {
  record.paneList.fill(std::byte{0});
  record.paneCount = 0;
  std::size_t needed = 0;
  for (const PaneDefinition& def : defs) needed += 4 + (1 + def.overlays.size()) * kUnitPaneNameBytes;
  if (needed > record.paneList.size()) return false;
  platform::ByteWriter writer;
  for (const PaneDefinition& def : defs) {
    writer.WriteI32LE(static_cast<std::int32_t>(1 + def.overlays.size()));
    writer.WriteGbkText(def.name, kUnitPaneNameBytes, platform::ByteWriter::TextField::kTerminated);
    for (const std::string& overlay : def.overlays) writer.WriteGbkText(overlay, kUnitPaneNameBytes, platform::ByteWriter::TextField::kTerminated);
  }
  const std::span<const std::byte> bytes = writer.Bytes();
  std::copy(bytes.begin(), bytes.end(), record.paneList.begin());
  record.paneCount = static_cast<std::int32_t>(defs.size());
  return true;
}

std::array<float, kPaneRatioCount> DefaultPaneRatios(int areas) {
  std::array<float, kPaneRatioCount> ratios{};
  if (areas <= 0) return ratios;
  const float share = 1.0f / static_cast<float>(areas + 2);
  ratios.fill(share);
  ratios[0] = (areas <= 2 ? 2.0f : 3.0f) * share;
  return ratios;
}

bool ParsePaneRatios(const std::string& text, int areas, std::array<float, kPaneRatioCount>& out) {
  if (text.empty()) return false;
  const QStringList parts = QString::fromStdString(text).split(u',');
  bool ok = false;
  if (parts.isEmpty() || parts[0].trimmed().toInt(&ok) != areas || !ok) return false;
  std::array<float, kPaneRatioCount> ratios = out;
  for (int j = 0; j < kPaneRatioCount && j < parts.size() - 1; ++j) {
    ratios[static_cast<std::size_t>(j)] = parts[j + 1].trimmed().toFloat();
  }
  out = ratios;
  return true;
}

void SplitPaneName(const std::string& text, std::string& name, int& parameter) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    name = text;
    parameter = 1;
    return;
  }
  name = text.substr(0, colon);
  const std::size_t end = text.find(':', colon + 1);
  parameter = QString::fromStdString(text.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1)).trimmed().toInt();
}

// --- Construction ---

CCutTechAnalysis::CCutTechAnalysis() { InitMembers(); }

CCutTechAnalysis::CCutTechAnalysis(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock,
                                   int paneCount, int period, const foundation::CStockRecord* indexStock)
    : CCutBase(rect) {
  InitMembers();
  SetView(view);
  AddStyle(0x1);
  m_bIndexVariant = 1;
  m_nCustomPeriod = 0;
  m_nPeriod = ValidPeriod(period);
  m_strPeriodName = InitialCaption(m_nPeriod);
  (void)paneCount;
  if (stock != nullptr) {
    SetStockRecord(stock);
    TakeInstrumentUnits(stock->Code());
  }
  m_pData = AddSeries(stock != nullptr ? stock->Code() : foundation::StockCode{});
  PaneRequest main{"KLINE", m_pData, kPaneKLine, true, true, false, nullptr};
  m_pMainPane = AddPane(main);
  m_pSecondPane = m_pMainPane;
  if (m_pData != nullptr) m_pData->SetFigure(m_pMainPane);
  AddIndexPane(indexStock);
  ResetPaneRatios(false);
  LoadLocalBars();
  StepZoom(0, view, true);
}

CCutTechAnalysis::CCutTechAnalysis(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock,
                                   int paneCount, int period, std::uint8_t pageFlag, std::uint8_t pageMode,
                                   std::vector<PaneDefinition>* defs)
    : CCutBase(rect) {
  InitMembers();
  SetView(view);
  m_strPeriodName = "日线";
  if (view != nullptr) AddTopButtons(view);
  if (defs != nullptr && !defs->empty()) {
    TechUnitRecord unit;
    unit.flagByte = pageFlag;
    unit.period = period;
    unit.caption = m_strPeriodName;
    BuildFromUnit(rect, view, stock, unit, defs);
    defs->clear();
    SetMainChartKindByName("");
    StepZoom(0, view, true);
    return;
  }
  m_nPageMode = pageMode;
  m_bInversePrice = 0;
  m_bytePageFlag = pageFlag;
  AddStyle(0x1);
  m_nCustomPeriod = 0;
  m_nPeriod = ValidPeriod(period);
  m_strPeriodName = InitialCaption(m_nPeriod);
  if (paneCount < 1 || paneCount > 3) paneCount = 3;
  if (stock != nullptr) {
    SetStockRecord(stock);
    TakeInstrumentUnits(stock->Code());
  }
  m_pData = AddSeries(stock != nullptr ? stock->Code() : foundation::StockCode{});
  CreateStandardPanes(paneCount, MarketClass());
  ResetPaneRatios(false);
  LoadLocalBars();
  // The page opens at the first zoom level, as every instrument or period load does.
  StepZoom(0, view, true);
}

CCutTechAnalysis::~CCutTechAnalysis() {
  // Only the bars as they were read or received go to the store; the shown bars may be adjusted
  // for ex-rights, inverted or merged into longer periods.
  if (const RawBarStoreHook& store = RawBarStore()) {
    for (const auto& series : m_klineData) {
      if (series == nullptr || series->SavedCount() <= 0) continue;
      std::array<std::byte, 20> block = m_periodBlock;
      const auto code = series->Code().ToBytes();
      std::copy(code.begin(), code.end(), block.begin() + kBlockCodeOffset);
      store(series->Code(), block, series->SavedBars());
    }
  }
  for (const auto& series : m_klineData) {
    if (series != nullptr) series->SetFigure(nullptr);
  }
  m_pMainPane = nullptr;
  m_pSecondPane = nullptr;
  m_paneAreas.clear();
  m_dividers.clear();
  CCutBase::FreeStockRecord();
}

void CCutTechAnalysis::InitMembers() {
  m_nPeriod = 6;
  m_nVolumeUnit = 1;
  m_nPriceUnit = 1000;
  m_nPriceDecimals = 3;
  m_nZoomLevel = -1;
  m_strPeriodName = "日线";
  m_nCustomPeriod = 0;
  m_paneRatio.fill(0.0f);
  m_periodBlock.fill(std::byte{0});
  m_nPaneCount = 0;
  m_nBarMode = 28748;
  m_dMaxValue = 50.0;
  m_dMinValue = -50.0;
  m_nPageMode = 0;
  m_bInversePrice = 0;
  m_bIndexVariant = 0;
  SetName("[技术分析]");
  AddStyle(0x4);
  m_cursorBar = -1;
}

int CCutTechAnalysis::BuildFromUnit(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock,
                                    const TechUnitRecord& unit, std::vector<PaneDefinition>* defs) {
  if (!rect.isEmpty()) m_rect = rect;
  if (view != nullptr) SetView(view);
  m_nPageMode = 0;
  m_bInversePrice = 0;
  m_bytePageFlag = unit.flagByte;
  AddStyle(0x1);
  // The caption is kept to 32 bytes, cut at a whole character.
  QString caption = QString::fromStdString(unit.caption);
  while (caption.toUtf8().size() > 32) caption.chop(1);
  m_nPeriod = ValidPeriod(unit.period);
  // Only the user's multi-period is named by its record; a fixed period always by its own name.
  m_strPeriodName = m_nPeriod == kPeriodCustom ? caption.toStdString() : std::string(PeriodCaption(m_nPeriod));
  if (stock != nullptr) {
    SetStockRecord(stock);
    TakeInstrumentUnits(stock->Code());
  }
  if (m_pData == nullptr) m_pData = AddSeries(stock != nullptr ? stock->Code() : foundation::StockCode{});
  std::vector<PaneDefinition> none;
  BuildPaneSet(true, defs != nullptr ? defs : &none);
  LoadLocalBars();
  return 1;
}

void CCutTechAnalysis::ReloadTopButtons() {
  std::vector<std::string> records;
  for (const auto& [name, value] : platform::ReadProfileSection(foundation::GetAdvanceFileCfgPath(), kTechTopTabSection)) {
    if (!value.empty()) records.push_back(value);
  }
  m_buttons.ReplaceTabButtons(records, kTechFirstTabKey);
}

void CCutTechAnalysis::AddTopButtons(views::CZQView* view) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kObjectButtomDir);
  ReloadTopButtons();
  SendTopButtonPresses();
  if (view->IsInSplitPage()) return;
  ChartButton* button = m_buttons.Add(kTechRightPanelButton, kTechRightPanelKey, folder);
  if (button == nullptr) return;
  QImage second;
  if (marketdata::LoadBitmapFile(second, folder + "Left.bmp", nullptr) == 1) button->secondBitmap = second;
  button->currentBitmap = button->normalBitmap;
}

void CCutTechAnalysis::SetMainChartKindByName(const std::string& name) {
  const std::string kind = name.empty() ? TechProfileValue(kMainKindKey) : name;
  if (kind.empty()) return;
  SetMainChartKind(kind, OwnView());
}

void CCutTechAnalysis::ResetPaneRatios(bool fromAreas) {
  const int n = static_cast<int>(m_paneAreas.size());
  if (n == 0) return;
  views::CZQView* view = OwnView();
  if (m_paneRatio[0] <= 0.0f && view != nullptr && !view->IsPageMode(2)) {
    if (ParsePaneRatios(TechProfileValue(kRatioKey), n, m_paneRatio)) {
      m_ratioAreaCount = n;
      return;
    }
  }
  m_ratioAreaCount = n;
  const QRect area = PaneArea();
  if (fromAreas && area.height() > 0) {
    for (int i = 0; i < n && i < kPaneRatioCount; ++i) {
      m_paneRatio[static_cast<std::size_t>(i)] =
          static_cast<float>(m_paneAreas[static_cast<std::size_t>(i)]->GetObjectRect().height()) / static_cast<float>(area.height());
    }
    return;
  }
  m_paneRatio = DefaultPaneRatios(n);
}

CKLineData* CCutTechAnalysis::AddSeries(const foundation::StockCode& code) {
  auto series = std::make_unique<CKLineData>();
  series->Init(this, static_cast<std::int16_t>(m_klineData.size()), &code);
  m_klineData.push_back(std::move(series));
  return m_klineData.back().get();
}

std::uint32_t CCutTechAnalysis::MarketClass() const {
  const foundation::CStockRecord* stock = GetStockRecord();
  return stock != nullptr ? foundation::GetMarketClass(stock->Code().marketType) : 0;
}

void CCutTechAnalysis::CreateStandardPanes(int paneCount, std::uint32_t marketClass) {
  m_pMainPane = AddPane({"KLINE", m_pData, kPaneKLine, true, true, false, nullptr});
  if (m_pData != nullptr) m_pData->SetFigure(m_pMainPane);
  m_pSecondPane = m_pMainPane;
  if (m_nPageMode == 1) {
    if (m_pMainPane != nullptr) m_pMainPane->SetWideZoom(true);
    return;
  }
  const bool forex = marketClass == foundation::kMarketClassForex;
  if (!forex && paneCount > 1) AddPane({"VOL", m_pData, kPaneVolume, true, true, false, nullptr});
  if (paneCount > 2) {
    CDrawTechKLine* third = marketClass == foundation::kMarketClassFutures
                                ? AddPane({"OPI", m_pData, 0, true, true, false, nullptr})
                                : AddPane({"MACD", m_pData, kPaneFirstIndicator, false, true, false, nullptr});
    if (third != nullptr) m_pSecondPane = third;
    if (forex) AddPane({"KDJ", m_pData, 0, true, true, false, nullptr});
  }
  CDrawTechKLine* last = m_pSecondPane;
  if (CDrawTechKLine* average = AddPane({"MA", m_pData, 0, true, true, false, nullptr})) {
    average->AddStyle(kOverlayPaneStyle);
    JoinArea(average, kPaneKLine);
  }
  if (CDrawTechKLine* net = AddPane({"净值", m_pData, kPaneNetValue, true, true, false, nullptr})) {
    net->SetVisibleByte(0);
    net->AddStyle(kOverlayPaneStyle);
    JoinArea(net, kPaneKLine);
  }
  // The time axis lies under the last pane of the lowest area.
  m_pSecondPane = last;
  if (CDragObjManager* lowest = GetLastGroup()) {
    if (auto* pane = dynamic_cast<CDrawTechKLine*>(lowest->GetFirstObject())) m_pSecondPane = pane;
  }
  RelinkGroups();
}

// --- Local bars ---

bool CCutTechAnalysis::LoadLocalBars() {
  if (m_pData == nullptr || GetStockRecord() == nullptr) return false;
  m_pData->SetCode(&GetStockRecord()->Code());
  if (!LoadLocalPeriodBars(*m_pData)) return false;
  // The local bars carry the memo book's and the outside lists' marks from the start, read anew
  // at every load of an instrument or period.
  m_markListsRead = false;
  MarkMemosAndOutside(m_pData->MutableBars());
  HandBarsToPanes();
  // The lines drawn on the instrument in this period come with its first bars (those of another
  // instrument or period go).
  if (m_pMainPane != nullptr && OwnView() != nullptr) {
    m_pMainPane->DeleteAllStudies(OwnView());
    m_pMainPane->LoadSaveDrawLines(GetStockRecord(), false);
    // The placed order lines of the instrument come back over its loaded bars.
    LoadOrderLines(*GetStockRecord(), m_pMainPane);
  }
  return true;
}

void CCutTechAnalysis::PrepareSourceForBars() {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (m_pData == nullptr || stock == nullptr) return;
  formula::PeriodRecord period;
  period.periodCode = m_nPeriod;
  period.count = 1;
  m_dataSource.SetCurrentStock(formula::StockCode{stock->Code().marketType, stock->GetCodeText()}, period);
  // Pushed ticks of the instrument are kept beside its bars.
  if (!m_dataSource.HasTickList()) m_dataSource.OpenTickList();
  const foundation::StockCode code = stock->Code();
  const std::span<const marketdata::DayRecord> bars = m_pData->Bars();
  m_dataSource.Prepare(bars.data(), static_cast<std::int32_t>(bars.size()), 1, 1, 0, marketdata::GetPriceUnitOfCode(&code),
                       static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code)));
  TakeInstrumentUnits(code);
}

void CCutTechAnalysis::TakeInstrumentUnits(const foundation::StockCode& code) {
  // The page opens with the configured limit of decimals; its first bars are already the
  // instrument's, and so are its scale, its last-close tag and its title values.
  const auto decimals = static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code));
  const std::int32_t unit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  if (decimals == m_nPriceDecimals && unit == m_nPriceUnit) return;
  m_nPriceDecimals = decimals;
  m_nPriceUnit = unit;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    // An overlaid instrument keeps its own units.
    if (pane != nullptr && pane->Name().find("VOL") == std::string::npos && pane->GetKLineData() == m_pData) {
      pane->SetPriceUnit(m_nPriceUnit, m_nPriceDecimals, true);
    }
  }
}

void CCutTechAnalysis::HandBarsToPanes() {
  PrepareSourceForBars();
  const bool held = m_windowsHeld;
  m_windowsHeld = true;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || pane->GetKLineData() == nullptr) continue;
    const std::span<const marketdata::DayRecord> bars = pane->GetKLineData()->Bars();
    if (bars.empty()) continue;
    BarDataUpdate update;
    update.count = static_cast<std::int32_t>(bars.size());
    update.bars = bars.data();
    pane->SetDataSource(&m_dataSource);
    pane->SetPeriodType(m_nPeriod);
    pane->SetBarData(update, OwnView(), false, -1);
  }
  m_windowsHeld = held;
  RelinkGroups();
  FollowMainWindow();
}

// --- The series' page ---

std::uint32_t CCutTechAnalysis::DataSourceFlags() const { return m_dataSource.GetOptions(); }

void CCutTechAnalysis::TakeBars(CKLineData& series, std::span<const marketdata::DayRecord> bars) {
  if (series.SetBars(bars) == nullptr) return;
  series.SetCount(static_cast<std::int32_t>(bars.size()));
  HandBarsToPanes();
}

void CCutTechAnalysis::InvalidatePage() {
  if (OwnView() != nullptr) Invalidate(OwnView());
}

}  // namespace charts
