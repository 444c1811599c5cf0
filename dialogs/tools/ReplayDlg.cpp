#include "dialogs/tools/ReplayDlg.h"

#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>

#include "charts/cuts/CCutBase.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/tables/CDrawRStockQuote.h"
#include "commands/ViewCommands.h"
#include "controls/Resources.h"
#include "controls/ToolBarEx.h"
#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "pages/CViewCutPage.h"
#include "platform/MessageBox.h"
#include "views/CViewObject.h"
#include "views/CZQBaseView.h"

namespace dialogs {
namespace {

// The quote tables among the objects of a view, inside its cuts too.
void CollectReplayQuoteTables(const std::vector<views::CViewObject*>& objects, std::vector<charts::CDrawRStockQuote*>& out) {
  for (views::CViewObject* object : objects) {
    if (auto* table = dynamic_cast<charts::CDrawRStockQuote*>(object)) {
      if (std::find(out.begin(), out.end(), table) == out.end()) out.push_back(table);
    } else if (auto* cut = dynamic_cast<charts::CCutBase*>(object)) {
      std::vector<views::CViewObject*> panes;
      for (const auto& pane : cut->Panes()) panes.push_back(pane.get());
      CollectReplayQuoteTables(panes, out);
    }
  }
}

using controls::DialogTemplate;
using controls::ItemKind;
namespace rp = replay;

// The buttons of the tool-bar resource in its own order; the last (暂停) only lends its image.
constexpr std::uint32_t kReplayToolBarButtons[] = {rp::kPlay,   rp::kBack,    rp::kFastBack, rp::kFastForward,
                                                   rp::kForward, rp::kToStart, rp::kToEnd,    rp::kPause};
struct ReplayButtonText {
  std::uint32_t command;
  const char* text;
};
constexpr ReplayButtonText kReplayButtonTexts[] = {{rp::kPlay, "播放"},       {rp::kBack, "后退"},
                                                   {rp::kFastBack, "快速后退"}, {rp::kFastForward, "快速前进"},
                                                   {rp::kForward, "前进"},      {rp::kToStart, "到初始位置"},
                                                   {rp::kToEnd, "到结束位置"},  {rp::kPause, "暂停"}};
constexpr int kReplayPlayImage = 0;
constexpr int kReplayPauseImage = 7;
constexpr int kReplayAlpha = 180;
// Only chart pages of these kinds have a date to choose.
constexpr int kReplayFirstDateKind = 4;
constexpr int kReplayLastDateKind = 5;

void RegisterReplayResources() {
  if (controls::FindToolBarResource(kReplayToolBar) == nullptr) {
    controls::ToolBarResource resource;
    resource.bitmapId = kReplayToolBar;
    resource.commands.assign(std::begin(kReplayToolBarButtons), std::end(kReplayToolBarButtons));
    controls::RegisterToolBarResource(kReplayToolBar, std::move(resource));
  }
  if (controls::FindDialogTemplate(kReplayTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kReplayTemplate;
  t.caption = "历史播放器：";
  t.size = {235, 62};
  // The tool bar takes the top strip left of the position text.
  t.items = {
      {rp::kPosition, ItemKind::Static, "0/0", {160, 5, 70, 10}},
      {-1, ItemKind::Static, "每分钟", {4, 24, 26, 8}},
      {rp::kSpeed, ItemKind::Edit, "", {31, 22, 30, 12}},
      {-1, ItemKind::Static, "格", {63, 24, 10, 8}},
      {rp::kTrack, ItemKind::Custom, "", {76, 21, 155, 14}},
      {-1, ItemKind::Static, "日期:", {4, 44, 22, 8}},
      {rp::kDate, ItemKind::Custom, "", {27, 41, 72, 14}},
      {-1, ItemKind::Static, "时间:", {104, 44, 22, 8}},
      {rp::kTime, ItemKind::Custom, "", {127, 41, 66, 14}},
      {rp::kGo, ItemKind::PushButton, "", {199, 40, 24, 16}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

QAction* ReplayPlayAction(const controls::CFrameToolBar* bar) {
  if (bar == nullptr) return nullptr;
  for (QAction* action : bar->actions()) {
    if (!action->isSeparator()) return action;
  }
  return nullptr;
}

}  // namespace

const platform::CRuntimeClass CReplayDlg::kRuntimeClass{"CReplayDlg", sizeof(CReplayDlg), 0,
                                                        &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kReplayRegistered = platform::RegisterRuntimeClass(&CReplayDlg::kRuntimeClass);

std::optional<int> ParseReplaySpeed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::string digits = text.substr(first, last - first + 1);
  // Six digits at most: anything longer is above the fastest speed, and never overflows.
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  int speed = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    speed = speed * 10 + (c - '0');
  }
  if (speed < 1 || speed > rp::kFastestSpeed) return std::nullopt;
  return speed;
}

int ReplayStepOf(std::uint32_t command, int end) {
  switch (command) {
    case rp::kFastBack: return -10;
    case rp::kFastForward: return 10;
    case rp::kForward: return 1;
    case rp::kBack: return -1;
    case rp::kToStart: return -end;
    case rp::kToEnd: return end;
    default: return 0;
  }
}

CReplayDlg::CReplayDlg(views::CZQView* view, QWidget* parent)
    : COrvBaseDialog(kReplayTemplate, parent), m_view(view) {
  RegisterReplayResources();
}

CReplayDlg::~CReplayDlg() { EndReplay(); }

std::vector<CReplayDlg::Figure> CReplayDlg::TakeFigures() const {
  std::vector<Figure> figures;
  if (m_view == nullptr) return figures;
  for (views::CViewObject* object : m_view->GetObjectList()) {
    if (auto* figure = dynamic_cast<charts::CDrawTechKLine*>(object)) figures.push_back({figure, object});
  }
  return figures;
}

std::vector<charts::CKLineReplay*> CReplayDlg::LiveFigures() const {
  std::vector<charts::CKLineReplay*> live;
  for (const Figure& figure : m_figures) {
    if (figure.object == nullptr || views::CViewObject::IsLive(figure.object)) live.push_back(figure.replay);
  }
  return live;
}

void CReplayDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, rp::kTrack, m_track);
  controls::DDX_ControlEx(exchange, rp::kDate, m_date);
  controls::DDX_ControlEx(exchange, rp::kTime, m_time);
  if (exchange.m_bSaveAndValidate) return;
  SetDlgItemText(rp::kSpeed, std::to_string(m_speed));
}

bool CReplayDlg::CreateToolBar() {
  auto* bar = new controls::CFrameToolBar(this);
  bar->setObjectName(QStringLiteral("59392"));  // 0xE800, the standard tool bar's id
  bar->setMovable(false);
  bar->setFloatable(false);
  m_toolBar = bar;
  if (!bar->LoadToolBar(kReplayToolBar)) return false;
  // 播放 | 后退, 快速后退, 快速前进, 前进 | 到初始位置, 到结束位置: 暂停 is the play button's other face.
  QList<QAction*> actions = bar->actions();
  if (actions.size() != static_cast<qsizetype>(std::size(kReplayToolBarButtons))) return false;
  for (QAction* action : actions) {
    for (const ReplayButtonText& button : kReplayButtonTexts) {
      if (action->data().toUInt() == button.command) action->setText(QString::fromUtf8(button.text));
    }
  }
  bar->removeAction(actions.back());
  actions.back()->deleteLater();
  bar->insertSeparator(actions[5]);
  bar->insertSeparator(actions[1]);
  actions[0]->setCheckable(true);
  bar->adjustSize();
  const QRect strip = MapDialogRect(QRect(0, 0, 158, 18));
  bar->setGeometry(0, 0, std::min(strip.width(), bar->sizeHint().width()), std::max(strip.height(), bar->sizeHint().height()));
  bar->show();
  return true;
}

bool CReplayDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  setWindowOpacity(kReplayAlpha / 255.0);
  m_playing = 0;
  m_figures.clear();
  m_track.setAttribute(Qt::WA_TransparentForMouseEvents);  // it only shows the position
  m_track.setOrientation(Qt::Horizontal);
  m_date.setCalendarPopup(true);
  m_date.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  m_time.setDisplayFormat(QStringLiteral("HH:mm:ss"));
  const QDateTime now = QDateTime::currentDateTime();
  m_date.setDate(now.date());
  m_time.setTime(now.time());
  if (auto* position = qobject_cast<QLabel*>(GetDlgItem(rp::kPosition))) position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const bool toolBar = CreateToolBar();
  if (auto* go = qobject_cast<QPushButton*>(GetDlgItem(rp::kGo))) {
    // A picture button: the shaded face of plain buttons would paint over its picture.
    m_ButtonSkinner.DetachButton(go);
    go->setIconSize(QSize(16, 16));
    go->setIcon(QIcon(QPixmap::fromImage(controls::LoadBitmapResource(kReplayGoBitmap))));
    go->setToolTip(QStringLiteral("到指定日期时间"));
  }
  const int kind = m_view != nullptr ? m_view->GetPageModeOf(nullptr) : 0;
  m_date.setEnabled(kind >= kReplayFirstDateKind && kind <= kReplayLastDateKind);
  if (toolBar) {
    m_figures = TakeFigures();
    for (charts::CKLineReplay* figure : LiveFigures()) figure->BeginReplay();
  }
  // Without a figure to replay the player shows "0/0" and offers nothing to press.
  const bool usable = !m_figures.empty();
  if (m_toolBar != nullptr) m_toolBar->setEnabled(usable);
  for (const int id : {rp::kGo, rp::kSpeed}) {
    if (QWidget* control = GetDlgItem(id)) control->setEnabled(usable);
  }
  m_time.setEnabled(usable);
  if (!usable) m_date.setEnabled(false);
  Refresh();
  return true;
}

void CReplayDlg::Refresh() {
  const std::vector<charts::CKLineReplay*> live = LiveFigures();
  if (live.empty()) return;
  const int position = live.front()->GetReplayPos();
  const int end = live.front()->GetReplayEnd();
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", position, end);
  SetDlgItemText(rp::kPosition, text);
  m_track.setRange(0, std::max(end, 0));
  m_track.setValue(position);
  m_track.update();
}

void CReplayDlg::Step(int n) {
  for (charts::CKLineReplay* figure : LiveFigures()) figure->StepReplay(n);
  Refresh();
  ShowReplayedBar();
}

std::vector<charts::CDrawRStockQuote*> CReplayDlg::PageQuoteTables() const {
  std::vector<charts::CDrawRStockQuote*> tables;
  if (m_view == nullptr) return tables;
  CollectReplayQuoteTables(m_view->GetObjectList(), tables);
  // The right-hand panel beside a chart is a page of its own, linked to the chart's.
  if (const auto* page = dynamic_cast<const pages::CViewCutPage*>(m_view)) {
    if (const pages::CViewCutPage* side = page->LinkedPage()) CollectReplayQuoteTables(side->GetObjectList(), tables);
  }
  return tables;
}

void CReplayDlg::ShowReplayedBar() {
  const auto* cut = m_view != nullptr ? dynamic_cast<const charts::CCutTechAnalysis*>(m_view->GetMainObject()) : nullptr;
  const charts::CDrawTechKLine* main = cut != nullptr ? cut->GetMainPane() : nullptr;
  if (main == nullptr || !views::CViewObject::IsLive(main) || !main->IsReplaying() || cut->GetStockRecord() == nullptr) return;
  const std::span<const marketdata::DayRecord> bars = main->FigureBars();
  const int bar = std::min(main->GetReplayPos(), static_cast<int>(bars.size())) - 1;
  if (bar < 0) return;
  const std::int32_t previousClose = bar > 0 ? bars[static_cast<std::size_t>(bar - 1)].close : 0;
  const foundation::StockCode code = cut->GetStockRecord()->Code();
  for (charts::CDrawRStockQuote* table : PageQuoteTables()) {
    const foundation::CStockRecord* stock = table->GetStockRecord();
    if (stock == nullptr || !foundation::IsSameStockCode(&stock->Code(), &code)) continue;
    table->ShowReplayBar(bars[static_cast<std::size_t>(bar)], previousClose, table->OwnView());
    if (std::find(m_quoteTables.begin(), m_quoteTables.end(), table) == m_quoteTables.end()) m_quoteTables.push_back(table);
  }
}

void CReplayDlg::GoToChosenTime() {
  const std::vector<charts::CKLineReplay*> live = LiveFigures();
  if (live.empty()) return;
  const QDate date = m_date.date();
  const QTime time = m_time.time();
  charts::ReplayTime chosen;
  chosen.year = static_cast<std::uint16_t>(date.year());
  chosen.month = static_cast<std::uint16_t>(date.month());
  chosen.dayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7);  // Sunday 0
  chosen.day = static_cast<std::uint16_t>(date.day());
  chosen.hour = static_cast<std::uint16_t>(time.hour());
  chosen.minute = static_cast<std::uint16_t>(time.minute());
  const int position = live.front()->GetReplayPos();
  for (charts::CKLineReplay* figure : live) {
    const int bar = figure->FindBarByTime(chosen);
    if (bar != -1) {
      Step(bar - position);
      return;
    }
  }
}

void CReplayDlg::SetPlaying(bool playing) {
  m_playing = playing ? 1 : 0;
  if (QAction* play = ReplayPlayAction(m_toolBar)) {
    const std::uint32_t command = playing ? rp::kPause : rp::kPlay;
    const auto* resource = controls::FindToolBarResource(kReplayToolBar);
    const std::vector<QPixmap> images =
        resource != nullptr ? controls::LoadImageList(resource->bitmapId, resource->imageWidth, resource->maskColour)
                            : std::vector<QPixmap>{};
    const std::size_t image = playing ? kReplayPauseImage : kReplayPlayImage;
    if (image < images.size()) play->setIcon(QIcon(images[image]));
    play->setData(command);
    play->setText(playing ? QStringLiteral("暂停") : QStringLiteral("播放"));
    play->setChecked(playing);
  }
  if (QWidget* speed = GetDlgItem(rp::kSpeed)) speed->setEnabled(!playing);
}

void CReplayDlg::TogglePlay() {
  if (m_playing != 0) {
    KillTimer(rp::kTimerId);
    m_timerPeriod = 0;
    SetPlaying(false);
    return;
  }
  const std::optional<int> speed = ParseReplaySpeed(GetDlgItemText(rp::kSpeed));
  if (!speed) {
    SetPlaying(false);  // the click checked the button; it stays up
    platform::MessageBox(this, kReplaySpeedRefused, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return;
  }
  m_speed = *speed;
  m_timerPeriod = rp::kFastestSpeed / m_speed;
  SetTimer(rp::kTimerId, m_timerPeriod);
  SetPlaying(true);
}

bool CReplayDlg::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(rp::kGo)) {
    GoToChosenTime();
    return true;
  }
  if (id >= rp::kPlay && id <= rp::kPause) {
    if (id == rp::kPlay || id == rp::kPause) {
      TogglePlay();
      return true;
    }
    const std::vector<charts::CKLineReplay*> live = LiveFigures();
    Step(ReplayStepOf(id, live.empty() ? 0 : live.front()->GetReplayEnd()));
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

void CReplayDlg::OnTimer(platform::TimerId id) {
  if (id == rp::kTimerId) {
    Step(1);
    return;
  }
  COrvBaseDialog::OnTimer(id);
}

void CReplayDlg::OnOK() {}

void CReplayDlg::EndReplay() {
  KillTimer(rp::kTimerId);
  m_playing = 0;
  for (charts::CKLineReplay* figure : LiveFigures()) figure->EndReplay();
  m_figures.clear();
  for (charts::CDrawRStockQuote* table : m_quoteTables) {
    if (views::CViewObject::IsLive(table)) table->EndReplayBar(table->OwnView());
  }
  m_quoteTables.clear();
}

void CReplayDlg::OnCancel() {
  EndReplay();
  COrvBaseDialog::OnCancel();
}

void CReplayDlg::OnDestroy() {
  // However the window goes, no figure is left replaying.
  EndReplay();
  COrvBaseDialog::OnDestroy();
}

bool RunHistoryReplay(childframe::CZQChildFrame& frame, std::uint32_t) {
  views::CZQBaseView* view = commands::GetActiveZQView(frame);
  CReplayDlg dialog(view, view);
  dialog.DoModal();
  return true;
}

}  // namespace dialogs
