#include "screening/DlgHQAlarmList.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <cstdio>

#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/AnswerQueue.h"
#include "childframe/HostCommandState.h"
#include "controls/ControlText.h"
#include "controls/ListCtrl.h"
#include "controls/Resources.h"
#include "foundation/CStockRecord.h"
#include "foundation/PacketTypes.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "platform/Sound.h"
#include "settings/CurrentStock.h"
#include "frame/RegisteredMessages.h"

namespace screening {
namespace {

using controls::DialogItem;
using controls::ItemKind;

constexpr std::uint16_t kRealTimeAnswer = 0x0201;
constexpr std::uint16_t kAlarmQuotesAnswer = 0x0A03;
constexpr std::uint16_t kCodeListAnswer = 0x0A01;
constexpr std::uint32_t kTradeStreamKey = 0x0A01;
constexpr int kRenewQuotes = 43;
constexpr int kAskQuotesAgain = 44;
constexpr platform::TimerId kAskAgainTimer = 44;
constexpr int kAskAgainMs = 5000;
constexpr int kGiveFocusBackMs = 500;
constexpr int kOpenSettings = 42;
constexpr int kNoticeMark = 0;
constexpr int kNoticeClear = 1;
constexpr platform::WParam kShowStockChart = 4096;
constexpr int kOldRowImage = 0;
constexpr int kNewRowImage = 3;
constexpr int kAlarmImages = 7107;
constexpr char kAlarmSoundFile[] = "AlarmSound.wav";

platform::WindowHandle ActiveFrame() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  return frame != nullptr ? frame->Handle() : 0;
}

void TellNotice(platform::WParam wParam, platform::LParam lParam) {
  const platform::WindowHandle notice = childframe::GetHostCommandState().alarmIndicator;
  if (platform::IsWindowAlive(notice)) platform::SendMessage(notice, frame::CompileDataMessage(), wParam, lParam);
}

void Warn(QWidget* parent, const std::string& text) {
  platform::MessageBox(parent, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void RegisterAlarmTemplates() {
  if (controls::FindDialogTemplate(kAlarmListTemplate) != nullptr) return;
  controls::DialogTemplate list;
  list.id = kAlarmListTemplate;
  list.caption = "预警列表";
  list.size = {330, 190};
  list.items = {
      {kAlarmList, ItemKind::ListView, "", {0, 0, 330, 165}},
      {kAlarmHint, ItemKind::Static, "注意:双击股票看走势或K线!", {5, 172, 130, 10}},
      {kAlarmClearButton, ItemKind::PushButton, "清空", {170, 170, 45, 14}},
      {kAlarmSettingsButton, ItemKind::PushButton, "设置", {222, 170, 45, 14}},
      {controls::kIdCancel, ItemKind::DefPushButton, "关闭", {274, 170, 45, 14}},
  };
  controls::RegisterDialogTemplate(std::move(list));

  controls::DialogTemplate param;
  param.id = kAlarmParamTemplate;
  param.caption = "修改绝对预警条件";
  param.size = {180, 92};
  param.items = {
      {kAlarmParamStock, ItemKind::Static, "", {10, 8, 160, 10}},
      {-1, ItemKind::Static, "上破价:", {10, 27, 40, 10}},
      {kAlarmParamUpper, ItemKind::Edit, "", {52, 25, 90, 13}},
      {-1, ItemKind::Static, "元", {148, 27, 15, 10}},
      {-1, ItemKind::Static, "下破价:", {10, 47, 40, 10}},
      {kAlarmParamLower, ItemKind::Edit, "", {52, 45, 90, 13}},
      {-1, ItemKind::Static, "元", {148, 47, 15, 10}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {68, 70, 48, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {122, 70, 48, 14}},
  };
  controls::RegisterDialogTemplate(std::move(param));
}

CDlgHQAlarmList::CDlgHQAlarmList(QWidget* parent, std::string storePath)
    : COrvBaseDialog(kAlarmListTemplate, parent), m_manager(std::move(storePath)) {
  RegisterAlarmTemplates();
}

CDlgHQAlarmList::~CDlgHQAlarmList() {
  if (childframe::GetAnswerWindow(childframe::AnswerWindow::kAlarmList) == Handle()) {
    childframe::SetAnswerWindow(childframe::AnswerWindow::kAlarmList, 0);
  }
}

controls::CListCtrl* CDlgHQAlarmList::List() const {
  return qobject_cast<controls::CListCtrl*>(GetDlgItem(kAlarmList));
}

bool CDlgHQAlarmList::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  childframe::SetAnswerWindow(childframe::AnswerWindow::kAlarmList, Handle());
  if (controls::CListCtrl* list = List()) {
    list->SetExtendedStyle(list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
    list->SetImageList(controls::LoadImageList(kAlarmImages, 16, 0xFFFFFF));
    int column = 0;
    for (const char* heading : {"代  码", "名  称", "时  间", "价  格", "手  数"}) list->InsertColumn(column++, heading, 60);
    list->InsertColumn(column, "预警原因", 100);
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this, list](QTreeWidgetItem* item) { OpenRow(list->indexOfTopLevelItem(item)); });
  }
  FillList(false);
  Layout();
  return true;
}

platform::LResult CDlgHQAlarmList::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  if (message == frame::CompileDataMessage()) return OnCompileData(wParam, lParam);
  if (message == frame::CommDataMessage()) return OnCommData(wParam, lParam);
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

platform::LResult CDlgHQAlarmList::OnCompileData(platform::WParam wParam, platform::LParam lParam) {
  switch (static_cast<int>(wParam)) {
    case alarm_code::kStart:
    case alarm_code::kStop: {
      const platform::WindowHandle frame = ActiveFrame();
      if (frame == 0) return -1;
      SetAlarmRunState(wParam == alarm_code::kStart ? 1 : -1);
      platform::SendMessage(frame, frame::CompileDataMessage(), kRenewQuotes, -1);
      if (wParam == alarm_code::kStart) {
        SetTimer(kAskAgainTimer, kAskAgainMs);
      } else {
        KillTimer(kAskAgainTimer);
      }
      return 1;
    }
    case alarm_code::kQuery: return AlarmRunState();
    case alarm_code::kSet:
      SetAlarmRunState(lParam == 1 ? 1 : -1);
      return 0;
    case alarm_code::kCopyItems: {
      auto* items = reinterpret_cast<std::vector<HQAlarmStockItem*>*>(lParam);
      return items != nullptr ? m_manager.CopyItemsTo(*items) : 0;
    }
    default: return 0;
  }
}

platform::LResult CDlgHQAlarmList::OnCommData(platform::WParam, platform::LParam lParam) {
  const auto* event = reinterpret_cast<const CommEvent*>(lParam);
  if (event == nullptr || event->state != comm_event::kAnswerComplete || !IsAlarmRunning()) return 0;
  const std::span<const std::byte> answer = childframe::AnswerBytes(*event);
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  // The pushed rows of the watched codes come as code-list answers of the same layout; the
  // trade stream shares their type but carries trades, keyed apart.
  if (type != kRealTimeAnswer && type != kAlarmQuotesAnswer && type != kCodeListAnswer) return 0;
  if (type == kCodeListAnswer && foundation::PacketKeyOf(answer) == kTradeStreamKey) return 0;
  if (m_manager.EvaluateAnswer(answer) != 0) {
    if (AlarmPopupOnHit() != 0) {
      FillList(true);
      // Shown without taking the focus from what the user is typing.
      if (!isVisible()) ShowKeepingTheFocus();
    } else {
      TellNotice(kNoticeMark, 0);
    }
  }
  return 1;
}

void CDlgHQAlarmList::AddRow(const AlarmHit& hit, int image) {
  controls::CListCtrl* list = List();
  if (list == nullptr) return;
  const int row = list->InsertItem(list->GetItemCount(), hit.code.GetCodeText(), image);
  const foundation::CStockRecord* stock = marketdata::FindStock(&hit.code, false);
  std::string name = stock != nullptr ? stock->GetName() : "";
  list->SetItemText(row, 1, name);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d", (hit.time / 100) % 100, hit.time % 100);
  list->SetItemText(row, 2, time);
  list->SetItemText(row, 3, Format("%.3f", hit.price));
  list->SetItemText(row, 4, std::to_string(hit.hands));
  list->SetItemText(row, 5, hit.reasons);
}

void CDlgHQAlarmList::FillList(bool newHits) {
  controls::CListCtrl* list = List();
  if (list == nullptr) return;
  const std::vector<AlarmHit>& hits = m_manager.Hits();
  int focus = 0;
  if (newHits) {
    const int kept = std::min(list->GetItemCount(), static_cast<int>(hits.size()));
    list->DeleteAllItems();
    for (int i = 0; i < static_cast<int>(hits.size()); ++i) AddRow(hits[static_cast<std::size_t>(i)], i < kept ? kOldRowImage : kNewRowImage);
    focus = std::min(kept, static_cast<int>(hits.size()) - 1);
    platform::GetSoundService().Play(foundation::GetPathByKind(foundation::path_kind::kSetting) + kAlarmSoundFile);
  } else {
    list->DeleteAllItems();
    for (const AlarmHit& hit : hits) AddRow(hit, kOldRowImage);
    focus = static_cast<int>(hits.size()) - 1;
  }
  if (focus >= 0 && focus < list->GetItemCount()) {
    list->SetItemState(focus, controls::lvis::kSelected | controls::lvis::kFocused,
                       controls::lvis::kSelected | controls::lvis::kFocused);
    list->scrollToItem(list->topLevelItem(focus));
  }
  if (QWidget* clear = GetDlgItem(kAlarmClearButton)) clear->setEnabled(!hits.empty());
}

void CDlgHQAlarmList::OnClear() {
  const platform::MessageBoxAnswer answer = platform::MessageBox(
      this, "确实在清空所有预警信息吗？", {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Warning});
  if (answer != platform::MessageBoxAnswer::Yes) return;
  m_manager.ClearHits();
  FillList(false);
}

void CDlgHQAlarmList::OnSettings() {
  const platform::WindowHandle frame = ActiveFrame();
  if (frame != 0) platform::SendMessage(frame, frame::CompileDataMessage(), kOpenSettings, static_cast<platform::LParam>(Handle()));
}

void CDlgHQAlarmList::OpenRow(int row) {
  const std::vector<AlarmHit>& hits = m_manager.Hits();
  const platform::WindowHandle frame = ActiveFrame();
  if (frame == 0 || row < 0 || row >= static_cast<int>(hits.size())) return;
  settings::CodeRecord record;
  record.code = hits[static_cast<std::size_t>(row)].code;
  platform::SendMessage(frame, frame::CompileDragDataMessage(), kShowStockChart, reinterpret_cast<platform::LParam>(&record));
}

bool CDlgHQAlarmList::OnCommand(std::uint32_t id) {
  switch (id) {
    case kAlarmSettingsButton: OnSettings(); return true;
    case kAlarmClearButton: OnClear(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CDlgHQAlarmList::OnCancel() { hide(); }

void CDlgHQAlarmList::showEvent(QShowEvent* event) {
  COrvBaseDialog::showEvent(event);
  FillList(true);
  TellNotice(kNoticeClear, 1);
}

void CDlgHQAlarmList::ShowKeepingTheFocus() {
  // The keys stay where they go now; when no window has them, with the main window.
  m_windowBefore = QApplication::activeWindow();
  if (m_windowBefore == nullptr) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) m_windowBefore = frame->window();
  }
  m_focusBefore = QApplication::focusWidget();
  m_givingFocusBack = m_windowBefore != nullptr && m_windowBefore != this;
  ShowDialog(controls::sw::kShowNoActivate);
  // Where the desktop activates a window it shows whatever it is asked, the activation that the
  // showing brings is given back at once (changeEvent); later ones are the user's.
  QTimer::singleShot(kGiveFocusBackMs, this, [this] { m_givingFocusBack = false; });
}

void CDlgHQAlarmList::changeEvent(QEvent* event) {
  COrvBaseDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !m_givingFocusBack || !isActiveWindow()) return;
  m_givingFocusBack = false;
  if (m_windowBefore != nullptr && m_windowBefore->isVisible()) {
    m_windowBefore->activateWindow();
    if (m_focusBefore != nullptr && m_focusBefore->window() == m_windowBefore) m_focusBefore->setFocus();
  }
}

void CDlgHQAlarmList::OnTimer(platform::TimerId id) {
  if (id != kAskAgainTimer) {
    COrvBaseDialog::OnTimer(id);
    return;
  }
  if (!IsAlarmRunning()) {
    KillTimer(kAskAgainTimer);
    return;
  }
  const platform::WindowHandle frame = ActiveFrame();
  if (frame != 0) platform::SendMessage(frame, frame::CompileDataMessage(), kAskQuotesAgain, 0);
}

void CDlgHQAlarmList::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  Layout();
}

void CDlgHQAlarmList::Layout() {
  QWidget* list = GetDlgItem(kAlarmList);
  QWidget* clear = GetDlgItem(kAlarmClearButton);
  if (list == nullptr || clear == nullptr) return;
  const int width = this->width();
  const int height = this->height();
  list->setGeometry(0, 0, width, std::max(0, height - 40));
  const int buttonWidth = clear->width();
  const int buttonHeight = clear->height();
  const int top = height - 32;
  int right = width - 8;
  for (int id : {controls::kIdCancel, kAlarmSettingsButton, kAlarmClearButton}) {
    if (QWidget* button = GetDlgItem(id)) button->setGeometry(right - buttonWidth, top, buttonWidth, buttonHeight);
    right -= buttonWidth + 8;
  }
  if (QWidget* hint = GetDlgItem(kAlarmHint)) hint->move(8, top + 4);
}

CDlgHQAlarmParam::CDlgHQAlarmParam(HQAlarmStockItem& item, QWidget* parent)
    : COrvBaseDialog(kAlarmParamTemplate, parent), m_item(item), m_upper(item.upper), m_lower(item.lower) {
  RegisterAlarmTemplates();
}

bool CDlgHQAlarmParam::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  SetDlgItemText(kAlarmParamUpper, Format("%.3f", m_upper));
  SetDlgItemText(kAlarmParamLower, Format("%.3f", m_lower));
  const foundation::CStockRecord* stock = marketdata::FindStock(&m_item.code, false);
  SetDlgItemText(kAlarmParamStock, (stock != nullptr ? stock->GetName() : std::string()) + " " + m_item.code.GetCodeText());
  return true;
}

void CDlgHQAlarmParam::OnOK() {
  std::string texts[2];
  controls::GetDlgItemTextTrimmed(this, kAlarmParamUpper, texts[0]);
  controls::GetDlgItemTextTrimmed(this, kAlarmParamLower, texts[1]);
  const char* names[2] = {"上破价", "下破价"};
  for (int i = 0; i < 2; ++i) {
    const std::string& text = texts[i];
    if (!text.empty() && text.front() == '-') {
      Warn(this, std::string(names[i]) + "不能小于0,请重新输入!");
      return;
    }
    if (!IsDecimalText(text)) {
      Warn(this, std::string(names[i]) + "输入不合法!");
      return;
    }
  }
  m_item.upper = std::atof(texts[0].c_str());
  m_item.lower = std::atof(texts[1].c_str());
  EndDialog(controls::kIdOk);
}

}  // namespace screening
