#include "shell/StartupNewsBar.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolBar>

#include "childframe/CommDataWindows.h"
#include "childframe/FrameAnswerWindows.h"
#include "commands/CommandTargets.h"
#include "dialogs/settings/CommonChoosers.h"
#include "dialogs/settings/SystemSettingsSheet.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"
#include "frame/CMainStatusWnd.h"
#include "info/newsbar/CDynNewsBar.h"
#include "info/newsbar/RealTimeInfoSetting.h"
#include "platform/Profile.h"

namespace {

constexpr std::uint32_t kNewsBarCommand = 29798;
constexpr char kSystemSection[] = "system";
constexpr char kShownKey[] = "滚动条是否显示";

QPointer<QToolBar>& NewsBarArea() {
  static QPointer<QToolBar> area;
  return area;
}

QPointer<newsbar::CDynNewsBar>& TheNewsBar() {
  static QPointer<newsbar::CDynNewsBar> bar;
  return bar;
}

void ShowNewsBar(bool shown) {
  if (QToolBar* area = NewsBarArea()) area->setVisible(shown);
  newsbar::CDynNewsBar* bar = TheNewsBar();
  if (bar != nullptr && bar->isWindow()) bar->setVisible(shown);
}

bool IsNewsBarShown() {
  const newsbar::CDynNewsBar* bar = TheNewsBar();
  if (bar == nullptr) return false;
  if (bar->isWindow()) return bar->isVisible();
  const QToolBar* area = NewsBarArea();
  return area != nullptr && !area->isHidden();
}

// The bars' code lists go with the alarm quotes: at start-up and whenever a bar's instruments change.
void AddNewsBarQuotes() {
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  auto hasAlarms = windows.hasAlarmObjects;
  auto buildAlarms = windows.buildAlarmQuoteRequests;
  windows.hasAlarmObjects = [hasAlarms] { return (hasAlarms && hasAlarms()) || newsbar::HasNewsBarStocks(); };
  windows.buildAlarmQuoteRequests = [buildAlarms](std::vector<childframe::RequestBuffer>& requests) {
    int built = buildAlarms ? buildAlarms(requests) : 0;
    for (std::vector<std::byte>& request : newsbar::BuildNewsBarQuoteRequests(0)) {
      requests.push_back(std::move(request));
      ++built;
    }
    return built;
  };
  childframe::InstallFrameAnswerWindows(std::move(windows));
}

void InstallNewsBarChoosers() {
  newsbar::InstallNewsBarColorChooser(
      [](QWidget* parent, newsbar::ColorRef initial) { return dialogs::ChooseColor(parent, initial); });
  newsbar::InstallNewsBarFontChooser(
      [](QWidget* parent, const settings::LogFont& initial) -> std::optional<settings::LogFont> {
        dialogs::FontChoice choice;
        choice.faceName = initial.faceName;
        choice.height = std::abs(initial.height);
        choice.weight = initial.weight;
        choice.italic = initial.italic != 0;
        choice.underline = initial.underline != 0;
        choice.strikeOut = initial.strikeOut != 0;
        const std::optional<dialogs::FontChoice> chosen = dialogs::ChooseFont(parent, choice);
        if (!chosen) return std::nullopt;
        settings::LogFont font = initial;
        font.faceName = chosen->faceName;
        font.height = -chosen->height;
        font.weight = chosen->weight;
        font.italic = chosen->italic ? 1 : 0;
        font.underline = chosen->underline ? 1 : 0;
        font.strikeOut = chosen->strikeOut ? 1 : 0;
        return font;
      });
}

}  // namespace

void InstallNewsBar(CMainFrame& frame) {
  auto* area = new QToolBar(QStringLiteral("跑马灯"), &frame);
  area->setObjectName(QStringLiteral("CDynNewsBarArea"));
  area->setMovable(false);
  area->setFloatable(false);
  area->setContextMenuPolicy(Qt::PreventContextMenu);
  area->layout()->setContentsMargins(0, 0, 0, 0);
  frame.addToolBar(Qt::BottomToolBarArea, area);
  auto* host = new QWidget(area);
  auto* layout = new QHBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  area->addWidget(host);
  NewsBarArea() = area;

  // The index strip over a floating multi-line bar is the status bar's index cells.
  newsbar::StripPainter indexStrip = [](QPainter& painter, const QRect& rect, int) {
    frame::CMainStatusWnd* status = frame::CMainStatusWnd::Instance();
    if (status == nullptr || rect.width() <= 0) return;
    status->render(&painter, rect.topLeft(), QRegion(0, 0, rect.width(), rect.height()),
                   QWidget::RenderFlags(QWidget::DrawChildren));
  };
  newsbar::CDynNewsBar* bar = newsbar::CreateDynNewsBar(host, frame.MessageHandle(), std::move(indexStrip));
  bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bar->setFixedHeight(newsbar::CDynNewsBar::GetLineHeight());
  TheNewsBar() = bar;
  childframe::AddCommDataWindow(bar);
  ShowNewsBar(platform::ReadProfileInt(frame::AppProfilePath(), kSystemSection, kShownKey, 5) != 0);

  // The sector's stocks come from the active page frame through the main window: the items are
  // built again once the first page is there, and their quotes asked for.
  QTimer::singleShot(0, bar, [bar] {
    bar->BuildItems();
    bar->Layout(nullptr);
    bar->NotifyHost();
  });
  AddNewsBarQuotes();
  InstallNewsBarChoosers();
  commands::InstallCommandTarget(kNewsBarCommand, [](childframe::CZQChildFrame&, std::uint32_t) {
    const bool shown = !IsNewsBarShown();
    ShowNewsBar(shown);
    platform::WriteProfileString(frame::AppProfilePath(), kSystemSection, kShownKey, shown ? "5" : "0");
    return true;
  });
  dialogs::RegisterSystemSettingsPage(newsbar::kRealTimeInfoPageTemplate,
                                      [](QWidget* parent) -> std::unique_ptr<controls::CPropertyPage> {
                                        return std::make_unique<newsbar::CDlgRealTimeInfoSetting>(parent);
                                      });
}

void CloseNewsBar() {
  if (newsbar::CDynNewsBar* bar = TheNewsBar()) childframe::RemoveCommDataWindow(bar);
  newsbar::CloseDynNewsBars(nullptr);
  commands::InstallCommandTarget(kNewsBarCommand, {});
  dialogs::RegisterSystemSettingsPage(newsbar::kRealTimeInfoPageTemplate, {});
  newsbar::InstallNewsBarColorChooser({});
  newsbar::InstallNewsBarFontChooser({});
}
