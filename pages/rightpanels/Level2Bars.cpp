#include "pages/rightpanels/Level2Bars.h"

#include <QtGui/QPainter>
#include <QtWidgets/QDockWidget>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstring>

#include "charts/rightpanel/CCutRBottom.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/IniStore.h"
#include "foundation/MarketType.h"
#include "foundation/SiteSettings.h"
#include "frame/AppProfile.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewQuote.h"
#include "pages/CViewRight.h"
#include "pages/FrameBarHost.h"
#include "pages/rightpanels/CTabRight.h"
#include "platform/Profile.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "views/CViewObject.h"

namespace pages::rightpanels {

const platform::CRuntimeClass CLvl2Right::kRuntimeClass =
    platform::MakeRuntimeClass<CLvl2Right>("CLvl2Right", &controls::CDialogBarBase::kRuntimeClass);
const platform::CRuntimeClass CLvl2Simple::kRuntimeClass =
    platform::MakeRuntimeClass<CLvl2Simple>("CLvl2Simple", &controls::CDialogBarBase::kRuntimeClass);
const platform::CRuntimeClass CLvl2Bottom::kRuntimeClass =
    platform::MakeRuntimeClass<CLvl2Bottom>("CLvl2Bottom", &controls::CDialogBarBase::kRuntimeClass);

namespace {

// The longest stored value read (letters).
constexpr std::size_t kMaxValueLetters = 4095;
constexpr int kBackgroundColour = 4;    // "背景"
constexpr int kVerticalLineColour = 18;  // "竖线"
constexpr int kTickPicture = 40054;      // 逐
constexpr int kDragonPicture = 40035;    // 龙
constexpr int kStandardTicks = 40001;
constexpr int kFirstPanelWindow = 40029;
constexpr int kLastPanelWindow = 40048;

settings::CSysConfig* Config() { return settings::GetSysConfig(); }

void SetRightBarFlag(bool set) {
  settings::CSysConfig* config = Config();
  if (config == nullptr) return;
  if (set) {
    config->SetFlags(settings::display_flag::kRightInfoBar, 0);
  } else {
    config->ClearFlags(settings::display_flag::kRightInfoBar, 0);
  }
}

QColor ColourItem(int id, QColor fallback) {
  settings::CSysConfig* config = Config();
  const settings::CColorItem* item = config != nullptr ? config->FindColorItem(id) : nullptr;
  return item != nullptr ? settings::ToQColor(item->GetColor()) : fallback;
}

std::int32_t LittleEndian32(const std::byte* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::to_integer<std::uint32_t>(bytes[i]);
  return static_cast<std::int32_t>(value);
}

void PutLittleEndian32(std::byte* bytes, std::int32_t value) {
  const auto raw = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::byte>((raw >> (8 * i)) & 0xFF);
}

// Kinds 0 and 2 of the Level-2 bars' sizing edges (the rectangle in the bar's coordinates).
std::optional<Qt::CursorShape> Level2SizingEdge(const CDlgToolBarBase& bar, QRect& rect, int size, int kind) {
  if (kind == 0) {
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    rect = QRect(right - size, bottom - size, size, size);
    return std::nullopt;
  }
  // kind 2: the pixel on the edge facing the page is the bar's border.
  switch (bar.DockSide()) {
    case bar_style::kAlignLeft: rect.setRight(rect.right() - 1); break;
    case bar_style::kAlignTop: rect.setBottom(rect.bottom() - 1); break;
    case bar_style::kAlignRight: rect.setLeft(rect.left() + 1); break;
    case bar_style::kAlignBottom: rect.setTop(rect.top() + 1); break;
    default: break;
  }
  return std::nullopt;
}

// The bar's background in "背景" (the whole client area when `fill`) and its one-pixel separator
// line in "竖线" on the edge that faces the page.
void PaintBarBackground(const CDlgToolBarBase& bar, QPainter& painter, bool fill) {
  const QRect client = bar.rect();
  if (fill) painter.fillRect(client, ColourItem(kBackgroundColour, Qt::black));
  painter.setPen(ColourItem(kVerticalLineColour, QColor(128, 0, 0)));
  switch (bar.DockSide()) {
    case bar_style::kAlignTop: painter.drawLine(0, client.height() - 1, client.width() - 1, client.height() - 1); break;
    case bar_style::kAlignLeft: painter.drawLine(client.width() - 1, 0, client.width() - 1, client.height() - 1); break;
    case bar_style::kAlignRight: painter.drawLine(0, 0, 0, client.height() - 2); break;
    case bar_style::kAlignBottom: painter.drawLine(0, 0, client.width() - 2, 0); break;
    default: break;
  }
}

// The right-hand page inside a Level-2 bar: a change of instrument first gives the bar the size
// stored for the instrument's market class.
class CLvl2PanelPage : public CViewRight {
 public:
  explicit CLvl2PanelPage(CLvl2SizedBar* bar) : CViewRight(bar), m_bar(bar) {}

  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override {
    if (m_bar != nullptr) m_bar->TakeSizeOfMarket(record.code.marketType);
    CViewRight::ChangeCode(record, lookup, notify, value, forceIntraday);
    charts::CCutRBottom* bottom = ShownBottom();
    const int mode = bottom != nullptr ? bottom->Mode() : 0;
    if (m_bar != nullptr) m_bar->OnHostedInstrument();
    // No chart of this page carries the panel's requests: the panel asks for its own, unless a
    // picture chosen just now has asked already.
    bottom = ShownBottom();
    if (bottom != nullptr && bottom->Mode() == mode) bottom->RequestModeData();
  }

 private:
  charts::CCutRBottom* ShownBottom() const {
    auto* manager = dynamic_cast<charts::CCutRMainManager*>(GetRightPanelManager());
    return manager != nullptr ? dynamic_cast<charts::CCutRBottom*>(manager->CurrentPanel()) : nullptr;
  }

 private:
  QPointer<CLvl2SizedBar> m_bar;
};

}  // namespace

std::string PanelSizeFile() { return frame::AppProfilePath(); }

// ---- CLvl2SizedBar ----

CLvl2SizedBar::CLvl2SizedBar(int panelKind) : m_panelKind(panelKind) {
  LoadPanelSizes();
  m_size = m_previousSize = GetDefaultSize();
}

CLvl2SizedBar::~CLvl2SizedBar() {
  DestroyContent();
  SavePanelSizes();
  FreePanelSizes();
}

void CLvl2SizedBar::LoadPanelSizes() {
  const std::string file = PanelSizeFile();
  if (file.empty()) return;
  for (const auto& [key, value] : platform::ReadProfileSection(file, kPanelSizeSection)) {
    bool ok = false;
    const long long number = QString::fromStdString(key).trimmed().toLongLong(&ok, 10);
    const auto market = static_cast<std::uint16_t>(static_cast<unsigned long long>(number) & 0xFFFF);
    if (!ok || market == 0) continue;
    // As the binary reader: zeros first, then at most 8 bytes of what the letters give.
    std::array<std::byte, 8> bytes{};
    const std::vector<std::byte> decoded =
        foundation::DecodeLetterPairs(std::string_view(value).substr(0, std::min(value.size(), kMaxValueLetters)));
    std::copy_n(decoded.begin(), std::min(decoded.size(), bytes.size()), bytes.begin());
    SetSizeForMarket(market, QSize(LittleEndian32(bytes.data()), LittleEndian32(bytes.data() + 4)));
  }
}

void CLvl2SizedBar::SavePanelSizes() {
  const std::string file = PanelSizeFile();
  if (file.empty()) return;
  for (const auto& [market, size] : m_sizes) {
    if (size == nullptr) continue;
    std::array<std::byte, 8> bytes{};
    PutLittleEndian32(bytes.data(), size->width);
    PutLittleEndian32(bytes.data() + 4, size->height);
    foundation::WriteIniBinary(kPanelSizeSection, std::to_string(market), bytes, file);
  }
}

std::uint16_t CLvl2SizedBar::MarketOfShown() const {
  if (m_view == nullptr) return 0;
  views::CViewObject* cut = m_view->GetRightPanelManager();
  if (cut == nullptr || !views::CViewObject::IsLive(cut)) return 0;
  const foundation::CStockRecord* stock = cut->GetStockRecord();
  if (stock != nullptr) return stock->Code().marketType;
  // A panel kind that keeps no instrument of its own shows the page's.
  return m_view->GetCodeRecord()->code.marketType;
}

int CLvl2SizedBar::SetSizeForMarket(std::uint16_t marketType, QSize size) {
  if (marketType == 0) marketType = MarketOfShown();
  if (marketType == 0) return 0;
  const std::uint16_t key = foundation::GetMarketClass(marketType);
  std::unique_ptr<PanelSize>& stored = m_sizes[key];
  if (stored == nullptr) stored = std::make_unique<PanelSize>();
  stored->width = size.width();
  stored->height = size.height();
  return 1;
}

QSize CLvl2SizedBar::GetSizeForMarket(std::uint16_t marketType) {
  if (marketType == 0) marketType = MarketOfShown();
  if (marketType == 0) return m_size;
  const auto found = m_sizes.find(foundation::GetMarketClass(marketType));
  if (found != m_sizes.end() && found->second != nullptr) return {found->second->width, found->second->height};
  SetSizeForMarket(marketType, m_size);
  return m_size;
}

void CLvl2SizedBar::FreePanelSizes() { m_sizes.clear(); }

int CLvl2SizedBar::TakeSizeOfMarket(std::uint16_t marketType) {
  if (marketType == 0) marketType = MarketOfShown();
  if (marketType == 0) return 0;
  const std::uint16_t marketClass = foundation::GetMarketClass(marketType);
  if (marketClass == m_lastMarketClass) return 0;
  m_lastMarketClass = marketClass;
  const QSize size = GetSizeForMarket(marketClass);
  if (size == m_size) return 0;
  m_previousSize = m_size;
  m_size = size;
  ApplySizeToDock();
  return 1;
}

std::optional<Qt::CursorShape> CLvl2SizedBar::CalcSizingEdge(QRect& rect, int size, int kind) {
  if (kind == 1) return CDlgToolBarBase::CalcSizingEdge(rect, size, kind);
  return Level2SizingEdge(*this, rect, size, kind);
}

int CLvl2SizedBar::OnCreate() {
  if (CDlgToolBarBase::OnCreate() != 0) return -1;
  auto* view = new CLvl2PanelPage(this);
  m_view = view;
  controls::SetControlId(view, kFirstPaneId);
  view->setGeometry(QRect());
  view->show();
  view->CreatePanelManager(m_panelKind);
  AfterCreate();
  return 0;
}

bool CLvl2SizedBar::OnEraseBkgnd(QPainter&) { return true; }

void CLvl2SizedBar::LayoutContent() {
  if (m_view == nullptr || m_view->IsDestroyed()) return;
  QRect content = rect();
  CalcSizingEdge(content, 0, 2);
  m_view->setGeometry(ViewRect(content));
  m_view->update();
  const int extent = IsDockedHorizontally() ? m_size.height() : IsDockedVertically() ? m_size.width() : 1;
  if (extent <= 1) SetRightBarFlag(false);
  SetSizeForMarket(0, m_size);
}

void CLvl2SizedBar::DestroyContent() {
  if (m_view == nullptr) return;
  CViewRight* view = m_view.data();
  m_view = nullptr;
  view->ReleasePanels();
  delete view;
}

// ---- CLvl2Right ----

CLvl2Right::CLvl2Right() : CLvl2SizedBar(kLevel2FullPanel) { setObjectName(QStringLiteral("CLvl2Right")); }
CLvl2Right::~CLvl2Right() = default;

// ---- CLvl2Simple ----

CLvl2Simple::CLvl2Simple() : CLvl2SizedBar(kLevel2SimplePanel) { setObjectName(QStringLiteral("CLvl2Simple")); }
CLvl2Simple::~CLvl2Simple() = default;

void CLvl2Simple::AfterCreate() {
  CViewRight* view = HostedView();
  if (view == nullptr) return;
  auto* tabs = new CTabRight;
  if (!tabs->Create(this, 0, -1)) {
    delete tabs;
    return;
  }
  m_tabs = tabs;
  tabs->BuildTabs(view, nullptr);
  tabs->AddTab("逐", kTickPicture, 0);
  tabs->AddTab("龙", kDragonPicture, 1);
  tabs->RemoveTab(kStandardTicks);
  tabs->SetCurSel(0);
  tabs->show();
  OnHostedInstrument();
}

void CLvl2Simple::OnHostedInstrument() {
  CViewRight* view = HostedView();
  if (m_pictureChosen || view == nullptr || view->GetRightPanelManager() == nullptr || m_tabs == nullptr) return;
  const grids::CCoolTabItem* item = m_tabs->GetCurSelItem();
  if (item == nullptr) return;
  m_pictureChosen = true;
  view->SelectRightPicture(static_cast<int>(item->data));
}

QRect CLvl2Simple::ViewRect(const QRect& content) {
  if (m_tabs == nullptr) return content;
  QRect strip;
  QRect area = content;
  m_tabs->CalcLayout(strip, &area);
  m_tabs->setGeometry(content.left(), area.bottom() + 2, content.width(), strip.height());
  return area;
}

platform::LResult CLvl2Simple::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == grids::CoolTabChangeMessage() && m_tabs != nullptr && HostedView() != nullptr) {
    // A tab chosen by the user shows its picture.
    if (const grids::CCoolTabItem* item = m_tabs->GetCurSelItem()) HostedView()->SelectRightPicture(static_cast<int>(item->data));
    return 0;
  }
  return CLvl2SizedBar::OnMessage(message, wParam, lParam);
}

bool CLvl2Simple::OnEraseBkgnd(QPainter& painter) {
  // Docked, the hosted page covers all but the separator line.
  PaintBarBackground(*this, painter, DockSide() == 0);
  return true;
}

void CLvl2Simple::ShowBar(int how) {
  CLvl2SizedBar::ShowBar(how);
  SetRightBarFlag(!IsBarShown());
}

int CLvl2Simple::OnMarketChanged(std::uint16_t marketType) { return TakeSizeOfMarket(marketType); }

int CLvl2Simple::OnPageNotify(int code, int panelKind, const foundation::CStockRecord* stock) {
  CViewRight* view = HostedView();
  if (code == 2) {
    const int flag = stock != nullptr && foundation::IsIndexOrOtherStock(stock->Code().marketType) ? 1 : 0;
    if (view != nullptr && m_tabs != nullptr) {
      m_tabs->BuildTabsForMarket(flag, panelKind, stock != nullptr ? stock->Code().marketType : 4096);
    }
    return 0;
  }
  CLvl2SizedBar::OnPageNotify(code, panelKind, stock);
  settings::CSysConfig* config = Config();
  const bool stockKind = panelKind == 3 || panelKind == 4 || panelKind == 15;
  if (stockKind && code != 0) {
    SetRightBarFlag(true);
  } else if (stockKind || panelKind == 8) {
    SetRightBarFlag(config != nullptr && config->TestFlags(settings::display_flag::kWantRightInfoBar, 0));
  } else if (view != nullptr) {
    for (int command = kFirstPanelWindow; command <= kLastPanelWindow; ++command) {
      if (view->DoPageCommand(command, nullptr) == 0) break;
    }
  }
  return 0;
}

// ---- CLvl2Bottom ----

CLvl2Bottom::CLvl2Bottom() {
  setObjectName(QStringLiteral("CLvl2Bottom"));
  m_size = m_previousSize = GetDefaultSize();
}
CLvl2Bottom::~CLvl2Bottom() = default;

bool CLvl2Bottom::OnEraseBkgnd(QPainter& painter) {
  // Nothing covers the empty bar: left unpainted it stood as a grey block under the page.
  PaintBarBackground(*this, painter, true);
  return true;
}

std::optional<Qt::CursorShape> CLvl2Bottom::CalcSizingEdge(QRect& rect, int size, int kind) {
  if (kind == 1) return CDlgToolBarBase::CalcSizingEdge(rect, size, kind);
  return Level2SizingEdge(*this, rect, size, kind);
}

// ---- The factory ----

CDlgToolBarBase* FindFrameBar(const childframe::CZQChildFrame& frame, int id) {
  const platform::WindowHandle handle = frame.FindControlBar(id);
  return handle != 0 ? dynamic_cast<CDlgToolBarBase*>(platform::Window::FromHandle(handle)) : nullptr;
}

namespace {

bool IsLevel2Page(const childframe::CZQChildFrame& frame) {
  const auto* page = dynamic_cast<const views::CZQBaseView*>(platform::Window::FromHandle(frame.ActiveView()));
  return page != nullptr && page->GetRuntimeClass()->IsDerivedFrom(&CViewLevel2Quote::kRuntimeClass);
}

constexpr std::array<int, 3> kLevel2BarIds = {kLevel2RightBarId, kLevel2SimpleBarId, kLevel2BottomBarId};

}  // namespace

CDlgToolBarBase* CreateControlBar(childframe::CZQChildFrame& frame, int id) {
  if (CDlgToolBarBase* existing = FindFrameBar(frame, id); existing != nullptr && !existing->IsDestroyed()) {
    return existing;
  }
  if (std::find(kLevel2BarIds.begin(), kLevel2BarIds.end(), id) == kLevel2BarIds.end() || !IsLevel2Page(frame)) {
    return nullptr;
  }
  CFrameBarHost* host = FrameBarHost(frame, true);
  if (host == nullptr) return nullptr;
  CDlgToolBarBase* bar = nullptr;
  std::uint32_t style = kLevel2RightStyle;
  if (id == kLevel2RightBarId) bar = new CLvl2Right;
  if (id == kLevel2SimpleBarId) bar = new CLvl2Simple;
  if (id == kLevel2BottomBarId) {
    bar = new CLvl2Bottom;
    style = kLevel2BottomStyle;
  }
  bar->setParent(host);
  if (!bar->CreateBar(host, id, style)) {
    delete bar;
    return nullptr;
  }
  frame.SetControlBar(id, bar->Handle());
  QPointer<childframe::CZQChildFrame> owner(&frame);
  host->SetResizeEndHandler([owner](QPoint released) {
    if (owner == nullptr) return;
    // The bar whose sizing edge the user let go of saves last (the bars share their stored sizes).
    CDlgToolBarBase* dragged = nullptr;
    int nearest = 0;
    for (const int barId : kLevel2BarIds) {
      CDlgToolBarBase* each = FindFrameBar(*owner, barId);
      QDockWidget* dock = each != nullptr ? each->DockWidget() : nullptr;
      if (dock == nullptr || dock->isFloating()) continue;
      const QRect area = dock->geometry();
      int distance = 0;
      switch (each->DockSide()) {
        case bar_style::kAlignRight: distance = std::abs(released.x() - area.left()); break;
        case bar_style::kAlignLeft: distance = std::abs(released.x() - area.right()); break;
        case bar_style::kAlignBottom: distance = std::abs(released.y() - area.top()); break;
        default: distance = std::abs(released.y() - area.bottom()); break;
      }
      if (dragged == nullptr || distance < nearest) {
        dragged = each;
        nearest = distance;
      }
    }
    for (const int barId : kLevel2BarIds) {
      CDlgToolBarBase* each = FindFrameBar(*owner, barId);
      if (each != nullptr && each != dragged) each->EndUserResize();
    }
    if (dragged != nullptr) dragged->EndUserResize();
  });
  host->SetResizeHandler([owner] {
    if (owner == nullptr) return;
    for (const int barId : kLevel2BarIds) {
      if (CDlgToolBarBase* each = FindFrameBar(*owner, barId)) each->ApplyPendingSize();
    }
  });
  return bar;
}

void CreatePageBars(childframe::CZQChildFrame& frame, views::CZQBaseView& page) {
  auto* level2 = dynamic_cast<CViewLevel2Quote*>(&page);
  if (level2 == nullptr) return;
  for (const int id : kLevel2BarIds) CreateControlBar(frame, id);
  auto* right = dynamic_cast<CLvl2SizedBar*>(FindFrameBar(frame, kLevel2RightBarId));
  auto* simple = dynamic_cast<CLvl2SizedBar*>(FindFrameBar(frame, kLevel2SimpleBarId));
  // The full panel keeps the outer edge, the simple one stands beside it.
  if (CFrameBarHost* host = FrameBarHost(frame, false); host != nullptr && right != nullptr && simple != nullptr &&
                                                          right->DockWidget() != nullptr && simple->DockWidget() != nullptr) {
    host->splitDockWidget(simple->DockWidget(), right->DockWidget(), Qt::Horizontal);
    right->ApplySizeToDock();
    simple->ApplySizeToDock();
  }
  for (CLvl2SizedBar* bar : {right, simple}) {
    if (bar != nullptr && bar->HostedView() != nullptr) level2->AddChildPage(bar->HostedView());
  }
}

void InstallLevel2Bars() { pages::InstallControlBarFactory(&CreatePageBars); }

}  // namespace pages::rightpanels
