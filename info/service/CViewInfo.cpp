#include "info/service/CViewInfo.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/COrvCoolTab.h"
#include "info/service/InfoBrowserPane.h"
#include "info/service/InfoTextCtrl.h"
#include "foundation/OutsideRecords.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"

namespace info {

const platform::CRuntimeClass CViewInfo::kRuntimeClass =
    platform::MakeRuntimeClass<CViewInfo>("CViewInfo", &pages::CViewCutPage::kRuntimeClass);

namespace {

namespace iv = info_view;

InfoBrowserPaneFactory& BrowserPaneFactory() {
  static InfoBrowserPaneFactory factory;
  return factory;
}

// The commands the view takes and does nothing with, and the text pane's index pages.
bool IsIgnoredInfoCommand(std::uint32_t id) {
  return (id >= 16130 && id <= 16133) || id == 33161 || id == 33162 || id == 33165 || id == 33166;
}
constexpr std::uint32_t kInfoIndexPagesFirst = 28464;
constexpr std::uint32_t kInfoIndexPagesLast = 28489;
// The rows the tab strip takes when it cannot say (before its first layout).
constexpr int kInfoStripFallbackHeight = 22;

std::string InfoSettingsFolder() { return foundation::GetPathByKind(foundation::path_kind::kSetting); }

}  // namespace

void InstallInfoBrowserPaneFactory(InfoBrowserPaneFactory factory) { BrowserPaneFactory() = std::move(factory); }

CInfoBrowserPane* MakeInfoBrowserPane(QWidget* parent) {
  return BrowserPaneFactory() ? BrowserPaneFactory()(parent) : nullptr;
}

CViewInfo::CViewInfo(QWidget* parent) : pages::CViewCutPage(parent) {
  setObjectName(QStringLiteral("CViewInfo"));
  m_keyFormat = foundation::kInfoKeyF10;
  CreatePanes();
  // The page tab bar stays hidden unless the page keeps one.
  ShowTabStrip(0, nullptr);
}

CViewInfo::~CViewInfo() {
  m_titles.clear();
  delete m_tabs.data();
  delete m_text.data();
  delete m_browser.data();
  m_listRecords.clear();
  delete m_titleList.data();
}

grids::COrvCoolTab* CViewInfo::TabStrip() const { return m_tabs.data(); }
CInfoTextCtrl* CViewInfo::TextPane() const { return m_text.data(); }
CInfoBrowserPane* CViewInfo::BrowserPane() const { return m_browser.data(); }
QListWidget* CViewInfo::TitleList() const { return m_titleList.data(); }

void CViewInfo::CreatePanes() {
  if (m_tabs != nullptr || m_text != nullptr) return;
  // Two rows when there are many titles.
  m_tabs = grids::COrvCoolTab::CreateTabStrip(this, iv::kTabStripStyle | grids::cool_tab::kTwoRows, "");
  if (m_tabs != nullptr) {
    m_tabs->setObjectName(QStringLiteral("InfoTitleTabs"));
    ApplyTabAppearance();
    m_tabs->AddStandardTabs(static_cast<std::uint32_t>(iv::kTitleMenuItem));
    // The provider menu only when there is a choice.
    if (platform::ReadProfileSectionNames(InfoSettingsFolder() + foundation::kInfoPathFile).size() >= 2) {
      m_tabs->AddStandardTabs(static_cast<std::uint32_t>(iv::kProviderItem));
      m_tabs->SetFixedItemText(iv::kProviderItem, "配置^");
    }
  }
  m_keyFormat = foundation::kInfoKeyF10;
  m_text = new CInfoTextCtrl(this);
  m_text->setObjectName(QStringLiteral("InfoTextPane"));
  m_text->setGeometry(0, 0, 80, 100);
  m_text->show();
}

void CViewInfo::ApplyTabAppearance() {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (m_tabs != nullptr && config != nullptr) m_tabs->SetAppearance(config->FindFontItem(2029));
}

void CViewInfo::OnInitialUpdate() {
  CreatePanes();
  RefreshMainTitle();
}

bool CViewInfo::IsBrowserPage() const { return m_record.flags == info_kind::kBrowserPage; }

CInfoBrowserPane* CViewInfo::GetBrowserPane() {
  if (m_browser != nullptr) return m_browser.data();
  CInfoBrowserPane* pane = MakeInfoBrowserPane(this);
  if (pane == nullptr) return nullptr;
  m_browser = pane;
  pane->setObjectName(QStringLiteral("InfoBrowserPane"));
  pane->SetTitle("[个股资料]");
  pane->hide();
  return pane;
}

int CViewInfo::OrvOpenIE2(const std::string& address, int bars) {
  m_browserBars = bars;
  m_record.kind = info_kind::kF10;
  if (m_record.flags != info_kind::kEmbedded) m_record.flags = info_kind::kBrowserPage;
  m_browserMode = 1;
  CInfoBrowserPane* pane = GetBrowserPane();
  if (pane == nullptr) {
    platform::MessageBox(this, "CViewInfo::OrvOpenIE2");
    return 0;
  }
  pane->SetBarsVisible(bars);
  pane->Navigate(address);
  RecalcLayout(QRect(), -1);
  RefreshMainTitle();
  return 1;
}

void CViewInfo::AssignCodeRecord(const settings::CodeRecord& record) {
  views::CZQView::AssignCodeRecord(record);
  // A page's information by the information paths keeps its title tabs beside either pane; its
  // browser and user items stand alone.
  if (GetPageFrame() != nullptr) {
    SetTabMode(record.flags == info_kind::kIntraday || record.flags == info_kind::kFeatured ? 1 : 0);
  }
  RefreshPageTabs();
  if (record.flags == info_kind::kFeatured && m_tabs != nullptr) m_tabs->SetListMode(true);
  ResetTitles(false);
}

void CViewInfo::RefreshPageTabs() {
  // The page's own tab items come from no menu here: the page tab bar stays hidden.
  if (grids::COrvCoolTab* bar = qobject_cast<grids::COrvCoolTab*>(pages::CViewCutPage::TabStrip())) {
    if (bar->GetItemCount() > 0) {
      bar->SetCurSel(-1);
      return;
    }
  }
  ShowTabStrip(0, nullptr);
  ApplyTabAppearance();
}

void CViewInfo::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                           bool forceIntraday) {
  if (record.kind == info_kind::kF10) TakeBackFromChart();
  views::CZQBaseView::ChangeCode(record, lookup, notify, value, forceIntraday);
  if (record.flags == info_kind::kBrowserPage) {
    if (CInfoBrowserPane* pane = GetBrowserPane()) {
      // A page without a style of its own shows the browser's bars.
      m_browserBars = 1;
      pane->SetBarsVisible(m_browserBars);
    }
  }
  if (record.kind == info_kind::kF10 && record.flags == info_kind::kEmbedded) {
    if (CInfoBrowserPane* pane = GetBrowserPane()) pane->SetViewStyle(0x20006, 1);
    m_browserBars = 0;
    ShowInfoContent("", -1, nullptr);
  }
}

void CViewInfo::TakeBackFromChart() {
  // A chart shown on the page (F7, or a code typed on it) sits in a pane of its own beside the
  // side pane, and that pane became the frame's page: the split goes and this view is the frame's
  // page again, with its tabs and text.
  if (SidePaneChart() == nullptr) return;
  CloseSplit();
  if (childframe::CZQChildFrame* frame = GetPageFrame()) {
    frame->AddView(this);
    frame->SetCurrentView(this);
  }
  if (m_tabs != nullptr) m_tabs->raise();
  if (m_text != nullptr) m_text->raise();
}

int CViewInfo::OnPageCommData(platform::WParam, const CommEvent* event) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength < 420) {
    return 0;
  }
  if (event->receivedLength > 0 && event->receivedLength < event->totalLength) return 0;
  TakeInfoAnswer(std::span<const std::byte>(event->answer, static_cast<std::size_t>(event->totalLength)));
  return 0;
}

void CViewInfo::SetBrowserBars(int bars) {
  m_browserBars = bars;
  if (m_browser != nullptr) m_browser->SetBarsVisible(bars);
  RecalcLayout(QRect(), -1);
}

void CViewInfo::SetTabMode(int mode) {
  m_tabMode = mode;
  if (mode != 0) m_listMode = 0;
}

void CViewInfo::SetListMode(bool on) {
  m_listMode = on ? 1 : 0;
  if (on) m_tabMode = 0;
}

std::string CViewInfo::GetPageTitle() const {
  if (HasViewFlag(pages::kViewFlagBasicAnalysis) != 0) return "基本面分析";
  if (IsBrowserPage() && m_tabMode == 0) return "浏览器";
  if (m_caption.empty()) return "信息浏览";
  return m_caption;
}

void CViewInfo::ApplyColors() {
  ApplyTabAppearance();
  if (m_tabs != nullptr) m_tabs->update();
  if (m_text != nullptr) m_text->ApplyColors();
  settings::CSysConfig* config = settings::GetSysConfig();
  if (m_titleList != nullptr && config != nullptr) {
    QPalette palette = m_titleList->palette();
    const std::uint32_t back = config->Color(83).GetColor();
    const std::uint32_t text = config->Color(84).GetColor();
    const auto colour = [](std::uint32_t c) { return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)); };
    palette.setColor(QPalette::Base, colour(back));
    palette.setColor(QPalette::Window, colour(back));
    palette.setColor(QPalette::Text, colour(text));
    m_titleList->setPalette(palette);
    m_titleList->setFont(config->Font(2009).GetFont());
  }
}

int CViewInfo::OnPageCommand(int command, std::span<const std::byte> data) {
  if (command == iv::kOpenAddressCommand) {
    if (data.size() < 4) return 0;
    std::string address(reinterpret_cast<const char*>(data.data() + 4), data.size() - 4);
    address.resize(std::min(address.size(), address.find('\0')));
    OrvOpenIE2(address, 0);
    if (m_tabs != nullptr) m_tabs->SetCurSel(-1);
    return 1;
  }
  return 0;
}

int CViewInfo::ExportPage(const std::string& file, int kind) {
  if (kind != 2) return ExportData() ? 1 : 0;
  if (CopyViewBitmap(file)) return 1;
  platform::MessageBox(this, "导出文件失败!", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning}, "提示");
  return -1;
}

void CViewInfo::PrintPreview() {
  if (m_text == nullptr) return;
  m_printing = 1;
  m_text->SetTextAttributes(true);
  m_text->SetBackColor(true);
  if (!OnFilePrintPreview()) {
    platform::MessageBox(this, "命令执行失败");
    OnEndPrintPreview();
  }
}

void CViewInfo::OnEndPrintPreview() {
  m_printing = 0;
  if (m_text != nullptr) m_text->ApplyColors();
}

void CViewInfo::RecalcLayout(const QRect&, int) {
  const QRect area = rect();
  const bool listFocused = m_listMode != 0 && m_titleList != nullptr && m_focusPane == m_titleList;
  const bool tabsShown = (m_browserMode == 0 || m_tabMode != 0) && m_listMode == 0;
  if (m_titleList != nullptr) m_titleList->setVisible(listFocused);
  if (m_tabs != nullptr) m_tabs->setVisible(tabsShown);
  if (m_text != nullptr) m_text->setVisible(m_browserMode == 0 && !listFocused);
  if (m_browser != nullptr) {
    m_browser->setVisible(m_browserMode != 0 && !listFocused);
    m_browser->SetBarsVisible(m_browserBars);
  }
  int top = 0;
  if (tabsShown && m_tabs != nullptr) {
    if (m_tabs->IsListMode()) {
      top = area.height();
    } else {
      const QSize wanted = m_tabs->CalcLayout();
      top = wanted.height() > 0 ? wanted.height() : kInfoStripFallbackHeight;
    }
    m_tabs->setGeometry(0, 0, area.width(), std::min(top, area.height()));
  }
  const QRect rest(0, std::min(top, area.height()), area.width(), std::max(0, area.height() - top));
  if (m_browserMode == 0 || m_browser == nullptr) {
    if (m_text != nullptr) m_text->setGeometry(rest);
    if (m_titleList != nullptr) m_titleList->setGeometry(rest);
  } else if (m_tabMode == 0) {
    m_browser->setGeometry(area);
    if (m_titleList != nullptr) m_titleList->setGeometry(area);
  } else {
    m_browser->setGeometry(rest);
    if (m_titleList != nullptr) m_titleList->setGeometry(rest);
  }
}

void CViewInfo::OnSize(int width, int height) {
  pages::CViewCutPage::OnSize(width, height);
  RecalcLayout(QRect(), -1);
}

void CViewInfo::OnPaint(QPainter& painter, const QRect& dirty) {
  // The panes cover the view; it draws nothing of its own.
  painter.fillRect(dirty, palette().color(QPalette::Window));
}

bool CViewInfo::Serialize(platform::Archive& archive) {
  return pages::CViewCutPage::Serialize(archive) && SerializePage(archive);
}

bool CViewInfo::SerializePage(platform::Archive& archive) {
  if (archive.IsStoring()) {
    const auto word = static_cast<std::uint16_t>((m_browserMode & 0xFF) | ((m_tabMode & 0xFF) << 8));
    if (!archive.WriteWord(word)) return false;
  } else {
    std::uint16_t word = 0;
    if (!archive.ReadWord(word)) return false;
    m_browserMode = word & 0xFF;
    m_tabMode = word >> 8;
  }
  if (m_browserMode != 0) {
    CInfoBrowserPane* pane = GetBrowserPane();
    if (pane != nullptr && !pane->Serialize(archive)) return false;
  }
  if (archive.IsLoading()) RecalcLayout(QRect(), -1);
  return true;
}

platform::LResult CViewInfo::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == grids::CoolTabChangeMessage() && lParam != 0) {
    const auto* notify = reinterpret_cast<const grids::CoolTabNotify*>(lParam);
    if (notify->strip == m_tabs.data()) return OnTabNotify(static_cast<std::intptr_t>(wParam), notify);
  }
  if (message == iv::kOpenTitleMessage) return OnOpenTitle(wParam, reinterpret_cast<const void*>(lParam));
  return pages::CViewCutPage::OnMessage(message, wParam, lParam);
}

bool CViewInfo::OnCommand(std::uint32_t id) {
  if (IsIgnoredInfoCommand(id)) return true;
  if (id >= kInfoIndexPagesFirst && id <= kInfoIndexPagesLast && m_text != nullptr) return m_text->RunCommand(id);
  if (id == kCommandFilePrintPreview && m_text != nullptr) {
    PrintPreview();
    return true;
  }
  return pages::CViewCutPage::OnCommand(id);
}

void CViewInfo::SwitchFocusPane() {
  if (m_titleList == nullptr) return;
  if (m_focusPane != m_titleList) {
    m_focusPane = m_titleList.data();
  } else if (m_browserMode != 0 && m_browser != nullptr) {
    m_focusPane = m_browser.data();
  } else {
    m_focusPane = m_text.data();
  }
  RecalcLayout(QRect(), -1);
  if (m_focusPane != nullptr) m_focusPane->setFocus();
}

void CViewInfo::OnViewKeyDown(int key, int repeat, std::uint32_t flags) {
  namespace vk = platform::vk;
  if (key == vk::kReturn) {
    if (m_listMode != 0) {
      SwitchFocusPane();
      return;
    }
    pages::CViewCutPage::OnViewKeyDown(key, repeat, flags);
    return;
  }
  if (key == vk::kEscape && m_text != nullptr) {
    if (m_listMode != 0 && m_focusPane != m_titleList) {
      SwitchFocusPane();
      return;
    }
    pages::CViewCutPage::OnViewKeyDown(key, repeat, flags);
    return;
  }
  if (flags == 0x1000) SetTabMode(1);
  // The text scrolls with the arrow and page keys; every other key is the page's.
  if (m_text != nullptr && m_text->isVisible() &&
      (key == vk::kUp || key == vk::kDown || key == vk::kPrior || key == vk::kNext)) {
    m_text->setFocus();
    const int qtKey = key == vk::kUp ? Qt::Key_Up : key == vk::kDown ? Qt::Key_Down : key == vk::kPrior ? Qt::Key_PageUp : Qt::Key_PageDown;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(m_text.data(), &press);
    return;
  }
  pages::CViewCutPage::OnViewKeyDown(key, repeat, flags);
}

void CViewInfo::OnViewChar(char32_t character) {
  if (character == U'\t' && m_tabs != nullptr && m_tabs->isVisible()) {
    m_tabs->setFocus();
    return;
  }
  pages::CViewCutPage::OnViewChar(character);
}

void CViewInfo::OnLButtonDblClk(std::uint32_t flags, QPoint point) {
  if (m_listMode != 0) {
    SwitchFocusPane();
    return;
  }
  pages::CViewCutPage::OnLButtonDblClk(flags, point);
}

void CViewInfo::contextMenuEvent(QContextMenuEvent* event) {
  OnContextMenu(event->globalPos());
  event->accept();
}

}  // namespace info
