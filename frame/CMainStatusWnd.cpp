#include "frame/CMainStatusWnd.h"

#include <QtCore/QPointer>
#include <algorithm>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "frame/IndexBarSettings.h"
#include "platform/MessageBox.h"

namespace frame {
namespace {

constexpr int kNameRetryMs = 1000;

IndexBarEditorHook& InstalledEditor() {
  static IndexBarEditorHook hook;
  return hook;
}

QPointer<CMainStatusWnd>& LastStatusWnd() {
  static QPointer<CMainStatusWnd> window;
  return window;
}

}  // namespace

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
    return name + " " + codeText;
  }
  return {};
}

void CMainStatusWnd::Refresh() {
  const IndexBarSettings& settings = GetIndexBarSettings();
  m_namesMissing = false;
  for (int group = 0; group < IndexBarSettings::kGroupCount; ++group) {
    QLabel* cell = m_cells[static_cast<std::size_t>(group)];
    const std::string text = settings.IsGroupShown(group) ? GroupText(settings, group) : std::string();
    cell->setText(QString::fromStdString(text));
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

}  // namespace frame
