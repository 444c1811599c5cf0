#include "frame/CMainStatusWnd.h"

#include <QtCore/QPointer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "controls/OrvMenu.h"
#include "foundation/AsciiText.h"
#include "foundation/CommManager.h"
#include "foundation/MarketType.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "frame/IndexBarSettings.h"
#include "marketdata/MarketStores.h"
#include "marketdata/QuoteFieldValues.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteReader.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include "platform/MessageBox.h"

namespace frame {
namespace {

constexpr int kNameRetryMs = 1000;
constexpr int kFiguresRefreshMs = 1000;

IndexBarEditorHook& InstalledEditor() {
  static IndexBarEditorHook hook;
  return hook;
}

QPointer<CMainStatusWnd>& LastStatusWnd() {
  static QPointer<CMainStatusWnd> window;
  return window;
}

std::string IndexBarCodeKey(const foundation::StockCode& code) {
  return std::string(foundation::TrimWhiteSpace(code.GetCodeText()));
}

std::string IndexBarNumber(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string IndexBarValueText(std::int32_t last, std::int32_t previousClose, double amount, int priceUnit) {
  if (last <= 0) last = previousClose;  // before the first trade the price stands at the previous close
  if (last <= 0) return {};
  const double unit = priceUnit > 0 ? priceUnit : 1;
  const std::int64_t change = previousClose > 0 ? static_cast<std::int64_t>(last) - previousClose : 0;
  const std::string sign = change > 0 ? "+" : change < 0 ? "-" : "";
  const double magnitude = static_cast<double>(change < 0 ? -change : change) / unit;
  // A wild amount shows as 0.
  const double hundredMillions = std::isfinite(amount) && amount > 0 && amount < 1e18 ? amount / 1e8 : 0.0;
  return IndexBarNumber("%.2f", last / unit) + " " + sign + IndexBarNumber("%.2f", magnitude) + " " +
         IndexBarNumber("%.1f", hundredMillions) + "亿";
}

IndexBarEditorHook InstallIndexBarEditor(IndexBarEditorHook hook) {
  IndexBarEditorHook previous = std::move(InstalledEditor());
  InstalledEditor() = std::move(hook);
  return previous;
}

CMainStatusWnd::CMainStatusWnd(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CMainStatusWnd"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (QLabel*& cell : m_cells) {
    cell = new QLabel(this);
    cell->setObjectName(QStringLiteral("IndexBarCell"));
    layout->addWidget(cell);
  }
  setToolTip(QStringLiteral("双击设置指数条"));
  connect(&m_timer, &QTimer::timeout, this, &CMainStatusWnd::Step);
  m_nameRetry.setSingleShot(true);
  m_nameRetry.setInterval(kNameRetryMs);
  connect(&m_nameRetry, &QTimer::timeout, this, &CMainStatusWnd::Refresh);
  m_figures.setInterval(kFiguresRefreshMs);
  connect(&m_figures, &QTimer::timeout, this, &CMainStatusWnd::Refresh);
  m_figures.start();
  LastStatusWnd() = this;
  Refresh();
  RestartTimer();
}

CMainStatusWnd::~CMainStatusWnd() = default;

CMainStatusWnd* CMainStatusWnd::Instance() { return LastStatusWnd().data(); }

std::string CMainStatusWnd::GroupText(const IndexBarSettings& settings, int group) {
  const int start = settings.currentSlot % IndexBarSettings::kGroupSize;
  for (int offset = 0; offset < IndexBarSettings::kGroupSize; ++offset) {
    const IndexBarSlot& slot = settings.Slot(group, (start + offset) % IndexBarSettings::kGroupSize);
    if (slot.IsEmpty()) continue;
    const foundation::StockCode code = slot.record.Code();
    const foundation::CStockRecord* known = FindIndexBarStock(code);
    // The code tables may come after the bar: their names are looked up again shortly.
    if (known == nullptr) m_namesMissing = true;
    std::string name = known != nullptr ? known->GetName() : slot.record.GetName();
    const std::string codeText = known != nullptr ? known->GetCodeText() : code.GetCodeText();
    if (name.empty()) name = codeText;
    const std::string values = known != nullptr ? ValueText(*known) : std::string();
    return name + " " + codeText + (values.empty() ? "" : " " + values);
  }
  return {};
}

std::string CMainStatusWnd::ValueText(const foundation::CStockRecord& stock) const {
  const foundation::StockCode code = stock.Code();
  std::int32_t previousClose = stock.PreviousClose();
  std::int32_t last = 0;
  double amount = 0;
  // The figures of one source go together: a pushed price counts from the code tables' previous
  // close (the server's, which its tables and rows bring), the store's last price from the
  // store's.
  const auto pushed = m_pushed.find(IndexBarCodeKey(code));
  if (pushed != m_pushed.end()) {
    last = pushed->second.last;
    amount = pushed->second.amount;
  } else if (const marketdata::StockSummary* summary = marketdata::GetStockSummary(code)) {
    platform::ByteReader reader{std::span<const std::byte>(summary->bytes)};
    std::int32_t close = 0;
    float summaryAmount = 0;
    reader.Seek(marketdata::summary_field::kPreviousClose);
    reader.ReadI32LE(close);
    reader.Seek(marketdata::summary_field::kLast);
    reader.ReadI32LE(last);
    reader.Seek(marketdata::summary_field::kAmount);
    reader.ReadF32LE(summaryAmount);
    if (close > 0) previousClose = close;
    amount = summaryAmount;
  }
  // An index counts its amount in hundreds of yuan, in its quote rows and pushes alike.
  if (foundation::IsIndexOrOtherStock(code.marketType)) amount *= 100.0;
  return IndexBarValueText(last, previousClose, amount, marketdata::GetPriceUnit(code.marketType));
}

void CMainStatusWnd::TakeIndexQuote(const foundation::StockCode& code, std::int32_t last, double amount) {
  m_pushed[IndexBarCodeKey(code)] = {last, amount};
  Refresh();
}

std::vector<const foundation::CStockRecord*> CMainStatusWnd::ShownInstruments() const {
  const IndexBarSettings& settings = GetIndexBarSettings();
  std::vector<const foundation::CStockRecord*> shown;
  for (int group = 0; group < IndexBarSettings::kGroupCount; ++group) {
    if (!settings.IsGroupShown(group)) continue;
    for (int position = 0; position < IndexBarSettings::kGroupSize; ++position) {
      const IndexBarSlot& slot = settings.Slot(group, position);
      if (slot.IsEmpty()) continue;
      const foundation::CStockRecord* known = FindIndexBarStock(slot.record.Code());
      if (known != nullptr && std::find(shown.begin(), shown.end(), known) == shown.end()) shown.push_back(known);
    }
  }
  return shown;
}

void CMainStatusWnd::Refresh() {
  const IndexBarSettings& settings = GetIndexBarSettings();
  m_namesMissing = false;
  for (int group = 0; group < IndexBarSettings::kGroupCount; ++group) {
    QLabel* cell = m_cells[static_cast<std::size_t>(group)];
    const std::string text = settings.IsGroupShown(group) ? GroupText(settings, group) : std::string();
    const QString shown = QString::fromStdString(text);
    if (cell->text() != shown) cell->setText(shown);
    cell->setVisible(!text.empty());
  }
  if (m_namesMissing && !m_nameRetry.isActive()) m_nameRetry.start();
}

void CMainStatusWnd::Step() {
  IndexBarSettings& settings = GetIndexBarSettings();
  settings.currentSlot = (settings.currentSlot + 1) % IndexBarSettings::kGroupSize;
  Refresh();
}

void CMainStatusWnd::RestartTimer() {
  m_timer.stop();
  const IndexBarSettings& settings = GetIndexBarSettings();
  if (settings.intervalMs > 0) m_timer.start(settings.intervalMs);
}

int CMainStatusWnd::CellCount() const { return static_cast<int>(m_cells.size()); }

std::string CMainStatusWnd::CellText(int cell) const {
  if (cell < 0 || cell >= CellCount()) return {};
  const QLabel* label = m_cells[static_cast<std::size_t>(cell)];
  return label->isVisibleTo(this) ? label->text().toStdString() : std::string();
}

bool CMainStatusWnd::EditIndexBarSettings() {
  const IndexBarEditorHook& editor = InstalledEditor();
  if (!editor) {
    platform::MessageBox(this, "「指数条设置」暂不可用", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information},
                         "提示");
    return false;
  }
  IndexBarSettings& settings = GetIndexBarSettings();
  IndexBarDialogValues values;
  values.seconds = settings.intervalMs / 1000;
  values.showGroup3 = settings.showGroup3 != 0;
  values.showGroup4 = settings.showGroup4 != 0;
  if (!editor(window(), values)) return false;
  m_timer.stop();
  constexpr int kMaxSeconds = 24 * 3600;
  settings.intervalMs = values.seconds > 0 ? std::min(values.seconds, kMaxSeconds) * 1000 : 0;
  settings.currentSlot = 0;
  SaveIndexBarSettings(settings, IndexBarFilePath());
  Refresh();
  RestartTimer();
  return true;
}

void CMainStatusWnd::mouseDoubleClickEvent(QMouseEvent*) { EditIndexBarSettings(); }

namespace {

constexpr std::uint32_t kCommandCommSettings = 30022;
constexpr std::uint32_t kCommandSignIn = 30046;

// The menu's items carry their ids as data: they become the items' commands.
void TakeDataAsCommands(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) {
      TakeDataAsCommands(*action->menu());
    } else if (!action->isSeparator()) {
      platform::SetCommandId(action, static_cast<std::uint32_t>(action->data().toInt()));
    }
  }
}

QAction* FindByCommand(QMenu& menu, std::uint32_t command) {
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) {
      if (QAction* found = FindByCommand(*action->menu(), command)) return found;
    } else if (!action->isSeparator() && platform::CommandIdOf(action) == command) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

void CMainStatusWnd::ShowConnectMenu(QPoint screenPoint) {
  foundation::CCommManager& manager = foundation::GetCommManager();
  auto* popup = new QMenu;
  manager.BuildConnectMenu(popup, true);
  TakeDataAsCommands(*popup);
  CMainFrame* main = CMainFrame::Instance();
  const bool pageThere = main != nullptr && main->MdiArea() != nullptr && main->MdiArea()->activeSubWindow() != nullptr;
  for (const std::uint32_t command : {static_cast<std::uint32_t>(foundation::kMenuCommSettings),
                                      static_cast<std::uint32_t>(foundation::kMenuReconnectAll)}) {
    if (QAction* action = FindByCommand(*popup, command)) action->setEnabled(pageThere);
  }
  controls::COrvMenu menu;
  menu.Attach(popup);
  const int chosen = menu.TrackPopupMenu(controls::tpm::kReturnCmd, screenPoint.x(), screenPoint.y(), this);
  QAction* item = chosen > 0 ? FindByCommand(*popup, static_cast<std::uint32_t>(chosen)) : nullptr;
  const std::string itemText = item != nullptr ? item->text().toStdString() : std::string();
  menu.DestroyMenu();
  if (chosen <= 0) return;
  const auto toPage = [main](std::uint32_t command) {
    if (main != nullptr) platform::SendMessage(main->MessageHandle(), platform::kMsgCommand, command, 0);
  };
  if (chosen == foundation::kMenuDisconnectAll) {
    manager.SetKindTimer(false, -1, true);
    manager.ToggleConnection(-1);
  } else if (chosen == foundation::kMenuCommSettings) {
    toPage(kCommandCommSettings);
  } else if (chosen == foundation::kMenuReconnectAll) {
    toPage(kCommandSignIn);
  } else {
    const std::string options = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
    if (platform::ReadProfileInt(options, "选项", "是否允许切换地址", 1) == 0) return;
    manager.SetKindTimer(false, chosen & 0xF, true);
    manager.ToggleConnection(chosen, itemText);
  }
}

}  // namespace frame
