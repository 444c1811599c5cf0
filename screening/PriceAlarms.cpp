#include "screening/PriceAlarms.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>

#include "childframe/AlarmCommands.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/HostCommandState.h"
#include "foundation/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "screening/DlgHQAlarmList.h"
#include "screening/HQAlarmSetSheet.h"
#include "frame/RegisteredMessages.h"

namespace screening {
namespace {

constexpr std::uint16_t kAlarmQuotesRequest = 0x0A03;
constexpr std::size_t kMaxAlarmCodes = 0x7FFF;

struct AlarmGlobals {
  QPointer<CDlgHQAlarmList> list;
  std::string storePath;
};

AlarmGlobals& Globals() {
  static AlarmGlobals globals;
  return globals;
}

std::vector<HQAlarmStockItem*> RunningItems() {
  std::vector<HQAlarmStockItem*> items;
  if (CDlgHQAlarmList* list = AlarmListDialog()) {
    platform::SendMessage(list->Handle(), frame::CompileDataMessage(), alarm_code::kCopyItems,
                          reinterpret_cast<platform::LParam>(&items));
  }
  return items;
}

// One 0x0A03 request for the stocks: the 20-byte head with the count at 16, then their codes.
int BuildAlarmQuoteRequests(std::vector<childframe::RequestBuffer>& requests) {
  const std::vector<HQAlarmStockItem*> items = RunningItems();
  if (items.empty()) return 0;
  const std::size_t n = std::min(items.size(), kMaxAlarmCodes);
  foundation::RequestHeader head;
  head.type = kAlarmQuotesRequest;
  head.count = static_cast<std::int16_t>(n);
  platform::ByteWriter writer;
  head.Write(writer);
  for (std::size_t i = 0; i < n; ++i) foundation::WriteStockCode(writer, items[i]->code);
  requests.push_back(writer.TakeBytes());
  return 1;
}

std::intptr_t RunAlarmCommand(childframe::CZQChildFrame&, std::int32_t command, std::intptr_t value) {
  CDlgHQAlarmList* list = EnsureAlarmListDialog();
  if (list == nullptr) return 0;
  switch (command) {
    case childframe::kHostAlarmSwitch:
      return platform::SendMessage(list->Handle(), frame::CompileDataMessage(),
                                   value != 0 ? alarm_code::kStart : alarm_code::kStop, 0);
    case childframe::kHostAlarmList:
      list->ShowDialog(controls::sw::kShow);
      list->raise();
      list->activateWindow();
      return 1;
    case childframe::kHostAlarmSettings: {
      // Over the list (the window given, or the list itself): the main window stays usable, so the
      // keyboard entry that the stock page opens on the frame takes its keys.
      platform::Window* parent = platform::Window::FromHandle(static_cast<platform::WindowHandle>(value));
      CHQAlarmSetSheet sheet(parent != nullptr ? static_cast<QWidget*>(parent) : static_cast<QWidget*>(list), list->Manager());
      return sheet.DoModal();
    }
    default: return 0;
  }
}

}  // namespace

AlarmNoticeWindow::AlarmNoticeWindow(QWidget* parent) : platform::Window(parent) {
  setToolTip(QStringLiteral("预警"));
}

QSize AlarmNoticeWindow::sizeHint() const {
  return {fontMetrics().horizontalAdvance(QStringLiteral("预警")) + 12, fontMetrics().height() + 4};
}

platform::LResult AlarmNoticeWindow::OnMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  if (message == frame::CompileDataMessage()) {
    const bool marked = wParam == 0;
    if (marked != m_marked) {
      m_marked = marked;
      update();
    }
    return 1;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

void AlarmNoticeWindow::OnPaint(QPainter& painter, const QRect&) {
  const QRect area = rect().adjusted(1, 1, -1, -1);
  if (m_marked) painter.fillRect(area, QColor(255, 0, 0));
  painter.setPen(m_marked ? QColor(255, 255, 0) : palette().color(QPalette::WindowText));
  painter.drawText(area, Qt::AlignCenter, QStringLiteral("预警"));
}

CDlgHQAlarmList* AlarmListDialog() { return Globals().list.data(); }

CDlgHQAlarmList* EnsureAlarmListDialog() {
  AlarmGlobals& globals = Globals();
  if (globals.list) return globals.list.data();
  QWidget* owner = QApplication::activeWindow();
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) owner = frame->window();
  auto* list = new CDlgHQAlarmList(owner, globals.storePath.empty() ? AlarmStorePath() : globals.storePath);
  if (!list->Create(kAlarmListTemplate, owner)) {
    delete list;
    return nullptr;
  }
  list->hide();
  globals.list = list;
  return list;
}

void ClosePriceAlarms() {
  AlarmGlobals& globals = Globals();
  delete globals.list.data();
  globals.list = nullptr;
}

AlarmNoticeWindow* AddAlarmNotice(QStatusBar* bar) {
  if (bar == nullptr) return nullptr;
  auto* notice = new AlarmNoticeWindow(bar);
  bar->addPermanentWidget(notice);
  childframe::GetHostCommandState().alarmIndicator = notice->Handle();
  return notice;
}

void InstallPriceAlarms(std::string storePath) {
  Globals().storePath = std::move(storePath);
  childframe::InstallAlarmCommands(RunAlarmCommand);
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.hasAlarmObjects = [] { return !RunningItems().empty(); };
  windows.buildAlarmQuoteRequests = BuildAlarmQuoteRequests;
  childframe::InstallFrameAnswerWindows(std::move(windows));
}

}  // namespace screening
