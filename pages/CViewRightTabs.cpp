// The tab strip of the right-hand page: one-character tabs at the bottom of the page that choose
// its picture, built for the market of the instrument it shows, and a menu on the strip with every
// picture of that market.

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewRight.h"
#include "pages/LayoutUnits.h"
#include "pages/ObjectRequestWindows.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "frame/CommandUi.h"
#include "views/CViewObject.h"

namespace pages {
namespace {

constexpr std::array kRightPictures = {
    RightPicture{40000, "报", "报价"},       RightPicture{40001, "笔", "分笔明细"},   RightPicture{40002, "价", "分价表"},
    RightPicture{40003, "势", "走势"},       RightPicture{40004, "指", "指数"},       RightPicture{40007, "网", "网"},
    RightPicture{40008, "成", "成本分布"},   RightPicture{40010, "笔", "分笔明细"},   RightPicture{40012, "报", "港股报价"},
    RightPicture{40013, "盘", "买卖盘"},     RightPicture{40014, "买", "买-号"},      RightPicture{40015, "卖", "卖-号"},
    RightPicture{40016, "买", "买-名"},      RightPicture{40017, "卖", "卖-名"},      RightPicture{40018, "关", "相关证券"},
    RightPicture{40019, "静", "静态数据"},   RightPicture{40020, "值", "港股值"},     RightPicture{40021, "报", "股证报价"},
    RightPicture{40022, "静", "股证静态数据"}, RightPicture{40023, "值", "股证值"},  RightPicture{40024, "值", "均价值"},
    RightPicture{40025, "笔", "期货分笔明细"}, RightPicture{40026, "报", "期货报价"}, RightPicture{40027, "报", "外汇报价"},
    RightPicture{40028, "多", "多空统计表"}, RightPicture{40030, "财", "财务指标"},   RightPicture{40031, "盘", "委托买卖盘"},
    RightPicture{40032, "配", "配股"},       RightPicture{40033, "单", "大单"},       RightPicture{40034, "值", "指标值"},
    RightPicture{40035, "龙", "龙"},         RightPicture{40036, "预", "预警"},       RightPicture{40037, "选", "选股"},
    RightPicture{40038, "异", "异动"},       RightPicture{40049, "ETF", "ETF"},       RightPicture{40050, "标题", "标题"},
    RightPicture{40051, "庄", "庄"},         RightPicture{40055, "饼", "饼"},         RightPicture{40056, "解", "解"},
};

// The pictures of the strip's menu by market class.
constexpr std::array kStockPictures = {40000, 40001, 40002, 40003, 40004, 40008, 40030, 40031, 40032, 40033, 40034,
                                       40035, 40036, 40037, 40038, 40049, 40050, 40051, 40055, 40056, 40007};
constexpr std::array kHongKongPictures = {40012, 40013, 40014, 40015, 40016, 40017, 40018, 40019, 40020,
                                          40021, 40022, 40023, 40002, 40003, 40050, 40007};
constexpr std::array kFuturesPictures = {40026, 40025, 40002, 40003, 40024, 40028, 40050, 40007};
constexpr std::array kForexPictures = {40027, 40010, 40003, 40050, 40007};

constexpr int kCostDistributionPicture = 40008;

// The page kind of the intraday chart, whose strip has a group of its own in "RightTabFile.cfg".
constexpr int kTrendPageKind = 96;
constexpr const char* kRightTabFileSection = "个股";

// The pictures that show the quote table alone: each market class has its own, and each shows the
// instrument's own quote.
bool IsQuotePicture(int id) { return id == 40000 || id == 40012 || id == 40021 || id == 40026 || id == 40027; }
constexpr int kHtmlPicture = 40007;

// The colour the charts' background is drawn in.
constexpr int kChartBackgroundColour = 4;

QColor RightStripBackground() {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? settings::ToQColor(config->Color(kChartBackgroundColour).colour) : QColor(Qt::black);
}

// The strip paints its whole width in the charts' background before its tabs. The page under it
// draws only its area above the strip, so the pixels right of the last tab kept whatever stood
// there before: the tabs of the previous build (many tabs down to the one 网) and a window laid
// over the strip before its place was known.
class RightTabStripBar final : public QTabBar {
 public:
  explicit RightTabStripBar(QWidget* parent) : QTabBar(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter painter(this);
      painter.fillRect(event->rect(), RightStripBackground());
    }
    QTabBar::paintEvent(event);
  }
};

bool CostInPrice() {
  const settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr && config->TestFlags(settings::display_flag::kCostSwitch, 0);
}

}  // namespace

const RightPicture* FindRightPicture(int id) {
  for (const RightPicture& picture : kRightPictures) {
    if (picture.id == id) return &picture;
  }
  return nullptr;
}

std::vector<int> RightPicturesOfMarket(std::uint16_t marketType) {
  switch (marketType & 0xF000) {
    case 0x2000: return {kHongKongPictures.begin(), kHongKongPictures.end()};
    case 0x4000: case 0x5000: return {kFuturesPictures.begin(), kFuturesPictures.end()};
    case 0x8000: return {kForexPictures.begin(), kForexPictures.end()};
    default: return {kStockPictures.begin(), kStockPictures.end()};
  }
}

std::vector<int> ConfiguredRightTabs(bool trendPage, std::uint16_t marketType) {
  char key[32];
  std::snprintf(key, sizeof key, "%i-%hx", trendPage ? 1 : 0, static_cast<unsigned short>(marketType & 0xF000));
  const std::string value = platform::ReadProfileString(GetRightTabCfgPath(), kRightTabFileSection, key, "");
  std::vector<int> ids;
  std::size_t start = 0;
  while (start < value.size()) {
    const std::size_t end = std::min(value.find(';', start), value.size());
    // A row is "id-name": its leading number names the picture.
    const std::string row = value.substr(start, end - start);
    start = end + 1;
    int id = 0;
    std::size_t at = 0;
    while (at < row.size() && row[at] >= '0' && row[at] <= '9' && id < 1000000) id = id * 10 + (row[at++] - '0');
    if (at == 0 || FindRightPicture(id) == nullptr) continue;
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

std::vector<int> RightTabsOfMarket(std::uint16_t marketType, int style, bool simple) {
  std::vector<int> tabs = RightTabIdsOfMarket(simple, style, marketType);
  if (tabs.size() == 1 && tabs.front() == kHtmlPicture) return tabs;
  // Beside a chart the page shows the instrument's quote alone as its first picture: the tabs of
  // the strip's rule follow it.
  int quote = 40000;
  switch (marketType & 0xF000) {
    case 0x2000: quote = 40012; break;
    case 0x4000: case 0x5000: quote = 40026; break;
    case 0x8000: quote = 40027; break;
    default: break;
  }
  tabs.insert(tabs.begin(), quote);
  return tabs;
}

QWidget* CViewRight::GetSecondBar() const { return m_tabs.data(); }

void CViewRight::LayoutBars() {
  // The strip stands along the bottom whatever the view's initial flags say: the drawing area
  // (ClientLessBar) leaves the strip's height at the bottom, not at the top, so that no panel runs
  // under the tabs and no band above the panels goes undrawn.
  ClearViewFlag(views::kViewFlagBarOnTop, false);
  if (m_tabs == nullptr || m_tabs->isHidden()) return;
  const int height = m_tabs->sizeHint().height();
  m_tabs->setGeometry(0, std::max(this->height() - height, 0), width(), height);
}

bool CViewRight::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tabs && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                            event->type() == QEvent::ContextMenu)) {
    const bool right = event->type() == QEvent::ContextMenu ||
                       static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    if (!right) return false;
    if (event->type() == QEvent::MouseButtonRelease) {
      ShowTabMenu(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    return true;
  }
  return CViewCutPage::eventFilter(watched, event);
}

void CViewRight::RecalcLayout(const QRect& rect, int value) {
  RebuildTabs();
  CViewCutPage::RecalcLayout(rect, value);
}

void CViewRight::RebuildTabs() {
  if (m_tabs == nullptr) {
    m_tabs = new RightTabStripBar(this);
    m_tabs->setObjectName(QStringLiteral("RightTabStrip"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    // A click chooses a picture; the keys stay with the page.
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->setUsesScrollButtons(true);
    // One character each: the tabs of a stock fit the side pane's width. The style draws the tabs
    // not chosen two pixels shorter than the chosen one: the room below the text keeps their
    // characters whole.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 1px 3px 3px 3px; margin: 0px; min-width: 12px; }"));
    m_tabs->installEventFilter(this);
    QFont font = m_tabs->font();
    font.setPointSize(std::max(font.pointSize() - 1, 8));
    m_tabs->setFont(font);
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
      if (index >= 0) ChooseRightPicture(m_tabs->tabData(index).toInt());
    });
  }
  const views::CViewObject* manager = GetRightPanelManager();
  const foundation::CStockRecord* stock = manager != nullptr ? manager->GetStockRecord() : nullptr;
  if (stock == nullptr) stock = marketdata::FindStock(&GetCodeRecord()->code, false);
  const std::uint16_t market = stock != nullptr ? static_cast<std::uint16_t>(stock->Code().marketType & 0xF000) : 0;
  if (!m_usesTabStrip) {
    m_tabs->hide();
    return;
  }
  const bool cost = CostInPrice();
  const bool htmlOnly = RightPageHtmlOnly();
  // The tabs the user laid out for this strip's group (the intraday page's or the other pages', of
  // the instrument's class) in "RightTabFile.cfg"; the market's own tabs without them.
  const CViewCutPage* chart = LinkedPage();
  const bool trendPage = chart != nullptr && chart->GetCodeRecord() != nullptr && chart->GetCodeRecord()->kind == kTrendPageKind;
  const std::uint16_t marketType = stock != nullptr ? stock->Code().marketType : 0x1000;
  std::vector<int> ids = htmlOnly ? std::vector<int>{kHtmlPicture} : ConfiguredRightTabs(trendPage, marketType);
  if (ids.empty()) {
    // An index is the chart's own instrument, not the one a picture shows (the index picture of a
    // stock shows the market's index).
    const foundation::CStockRecord* charted =
        chart != nullptr && chart != this ? marketdata::FindStock(&chart->GetCodeRecord()->code, false) : nullptr;
    const bool simple = foundation::IsIndexOrOtherStock(charted != nullptr ? charted->Code().marketType : marketType);
    ids = RightTabsOfMarket(marketType, GetPageModeOf(nullptr), simple);
  }
  std::vector<int> shownIds;
  for (int i = 0; i < m_tabs->count(); ++i) shownIds.push_back(m_tabs->tabData(i).toInt());
  const bool rebuild = m_tabs->count() == 0 || market != m_tabsMarket || cost != m_tabsCost || htmlOnly != m_tabsHtmlOnly ||
                       shownIds != ids;
  if (rebuild) {
    const bool hadTabs = m_tabs->count() > 0;
    const std::uint16_t formerMarket = m_tabsMarket;
    m_tabsMarket = market;
    m_tabsCost = cost;
    m_tabsHtmlOnly = htmlOnly;
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0) m_tabs->removeTab(0);
    for (int id : ids) {
      // The tabs carry the titles of the strips of the Level-2 bar.
      const std::string tab = GetRightTabTitle(id, true);
      if (tab.empty() || FindRightPicture(id) == nullptr) continue;
      const int index = m_tabs->addTab(QString::fromStdString(tab));
      m_tabs->setTabData(index, id);
      m_tabs->setTabToolTip(index, QString::fromStdString(GetRightTabTitle(id, false)));
    }
    m_tabs->adjustSize();
    m_tabs->show();
    // A picture of the former instrument's class alone (the holdings table of a futures
    // contract) has no place beside an instrument of another class: the page shows the new
    // instrument's first picture instead of laying the old table under its quote.
    if (hadTabs && market != formerMarket && !htmlOnly && m_tabs->count() > 0 && GetRightPanelManager() != nullptr) {
      const int shown = ShownRightPicture(RightPicturesOfMarket(formerMarket));
      const std::vector<int> offered = RightPicturesOfMarket(stock != nullptr ? stock->Code().marketType : 0x1000);
      if (shown != 0 && !IsQuotePicture(shown) && std::find(offered.begin(), offered.end(), shown) == offered.end()) {
        SelectRightPicture(m_tabs->tabData(0).toInt());
      }
    }
  }
  // The option (also switched on while the page runs) takes the page to the HTML page once its
  // panel manager is there: a side pane builds its strip before the manager and has no initial
  // update of its own, so the strip kept from then must not skip this.
  if (htmlOnly && m_picture != kHtmlPicture && GetRightPanelManager() != nullptr) {
    SelectRightPicture(kHtmlPicture);
    SetViewFlag(kViewFlagHtmlOnly, true);
  } else if (!htmlOnly && HasViewFlag(kViewFlagHtmlOnly) != 0 && GetRightPanelManager() != nullptr) {
    // The option switched off again: the page leaves the HTML page the option took it to for the
    // first tab of its instrument.
    ClearViewFlag(kViewFlagHtmlOnly, false);
    if (m_picture == kHtmlPicture && m_tabs->count() > 0) SelectRightPicture(m_tabs->tabData(0).toInt());
  }
  MarkCurrentTab();
  if (rebuild) LayoutBars();
}

int CViewRight::ShownRightPicture(const std::vector<int>& candidates) const {
  const views::CViewObject* manager = GetRightPanelManager();
  for (int id : candidates) {
    frame::CommandUi ui;
    ui.command = static_cast<std::uint32_t>(id);
    if (manager != nullptr && manager->UpdatePageCommandState(ui) && ui.radio) {
      if (*ui.radio) return id;
    } else if (id == m_picture) {
      return id;
    }
  }
  return 0;
}

void CViewRight::MarkCurrentTab() {
  if (m_tabs == nullptr) return;
  const QSignalBlocker quiet(m_tabs);
  // The panel manager knows the picture it shows; the one chosen last stands in without it.
  const views::CViewObject* manager = GetRightPanelManager();
  const auto shown = [this, manager](int id) {
    frame::CommandUi ui;
    ui.command = static_cast<std::uint32_t>(id);
    if (manager != nullptr && manager->UpdatePageCommandState(ui) && ui.radio) return *ui.radio;
    return id == m_picture;
  };
  for (int index = 0; index < m_tabs->count(); ++index) {
    if (shown(m_tabs->tabData(index).toInt())) {
      m_tabs->setCurrentIndex(index);
      return;
    }
  }
}

void CViewRight::ChooseRightPicture(int id) {
  // The keys stay with the chart beside the panel.
  if (CViewCutPage* chart = LinkedPage(); chart != nullptr && chart != this) chart->setFocus();
  const RightPicture* picture = FindRightPicture(id);
  // The windows of the window pictures come from the right-hand panel windows; a picture whose
  // window none of them makes is not available.
  const bool made = id == kHtmlPicture ? static_cast<bool>(GetObjectRequestWindows().smallPage) : HasRightPictureWindowMaker(id);
  if (IsWindowPicture(id) && !made) {
    platform::MessageBox(this, std::string("「") + (picture != nullptr ? picture->title : "右小图") + "」暂不可用");
    MarkCurrentTab();
    return;
  }
  // The cost distribution is the chart page's to feed: its command goes through the chart beside.
  if (id == kCostDistributionPicture && LinkedPage() != nullptr && LinkedPage() != this) {
    LinkedPage()->DispatchMessage(platform::kMsgCommand, static_cast<platform::WParam>(id), 0);
    MarkCurrentTab();
    return;
  }
  SelectRightPicture(id);
  RecalcLayout(QRect(), -1);
  RequestData();
}

void CViewRight::ShowTabMenu(QPoint global) {
  QMenu menu(this);
  for (int id : RightPicturesOfMarket(static_cast<std::uint16_t>(m_tabsMarket == 0 ? 0x1000 : m_tabsMarket))) {
    const RightPicture* picture = FindRightPicture(id);
    if (picture == nullptr) continue;
    QAction* item = menu.addAction(QString::fromUtf8(picture->title));
    platform::SetCommandId(item, static_cast<std::uint32_t>(id));
    item->setCheckable(true);
    frame::CommandUi ui;
    ui.command = static_cast<std::uint32_t>(id);
    const views::CViewObject* manager = GetRightPanelManager();
    item->setChecked(manager != nullptr && manager->UpdatePageCommandState(ui) && ui.radio ? *ui.radio : id == m_picture);
  }
  // The broker tables of a Hong Kong stock show the brokers by Chinese name, English name or code.
  if (m_tabsMarket == 0x2000) {
    menu.addSeparator();
    constexpr std::pair<const char*, std::uint32_t> kBrokerNameItems[] = {
        {"中文经纪名", 29988}, {"English Broker Name", 29989}, {"经纪代码", 29990}};
    for (const auto& [text, command] : kBrokerNameItems) platform::SetCommandId(menu.addAction(QString::fromUtf8(text)), command);
  }
  if (const std::uint32_t chosen = platform::RunPopupMenu(menu, global); chosen != 0) {
    if (chosen >= kCommandBrokerFirst && chosen <= kCommandBrokerLast) {
      OnCutMenuCommand(chosen, 0);
    } else {
      ChooseRightPicture(static_cast<int>(chosen));
    }
  }
}

}  // namespace pages
