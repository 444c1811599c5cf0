// The buttons in the title line of a K-line indicator pane: add a pane of its indicator,
// maximise its area or bring the others back, delete it.

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechPageCommands.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/DataFolders.h"
#include "settings/FormulaHostTable.h"
#include "platform/Window.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// The three buttons: picture, image index, command and tip.
constexpr const char* kPaneButtonAdd = "techAdd.bmp,0,11,,,添加新的指标图";
constexpr const char* kPaneButtonMax = "techMax.bmp,0,13,,,最大化/最小化指标图";
constexpr const char* kPaneButtonRemove = "techSub.bmp,0,12,,,删除指标图";
// The page's own button above its first area.
constexpr const char* kPageButtonQuickAlarm = "techAlarm.bmp,0,8,,,快速预警";
// The restore picture of the maximise button.
constexpr const char* kPaneButtonRestorePicture = "techMin.bmp";
constexpr int kPaneButtonNew = 11;
constexpr int kPaneButtonDelete = 12;
constexpr int kPaneButtonAlone = 13;
// The title line above the plot and the gap the buttons keep from its edges.
constexpr int kButtonTitleLine = 14;
constexpr int kButtonInset = 1;

// One button from its descriptor "file,index,command,,,tip"; null when its picture is missing.
ChartButton* AddPaneButton(CButtonStrip& strip, const char* descriptor) {
  const QStringList parts = QString::fromUtf8(descriptor).split(',');
  if (parts.size() < 3) return nullptr;
  const std::string file = marketdata::datafolders::PlainFileName(parts[0].trimmed().toStdString());
  const int command = parts[2].trimmed().toInt();
  ChartButton* button = strip.Add(file + "," + parts[1].trimmed().toStdString() + ",1", command, ButtonPictureFolder(file));
  if (button != nullptr) button->tipText = parts.back().toStdString();
  return button;
}

}  // namespace

platform::MessageId ChartButtonMessage() {
  static const platform::MessageId message = platform::RegisterMessage("Chart Page Button");
  return message;
}

CButtonStrip* CDrawTechKLine::CreatePaneButtons() {
  if (m_paneButtons != nullptr) return m_paneButtons.get();
  m_paneButtons = std::make_unique<CButtonStrip>();
  AddPaneButton(*m_paneButtons, kPaneButtonAdd);
  if (ChartButton* alone = AddPaneButton(*m_paneButtons, kPaneButtonMax)) {
    // A missing restore picture leaves the button with its first picture only.
    const QImage restore(QString::fromStdString(ButtonPictureFolder(kPaneButtonRestorePicture) + kPaneButtonRestorePicture));
    if (!restore.isNull()) alone->pressedBitmap = restore;
  }
  AddPaneButton(*m_paneButtons, kPaneButtonRemove);
  m_paneButtons->SetPressHandler([this](const ChartButton& button) { OnPaneButton(button.key); });
  return m_paneButtons.get();
}

int CDrawTechKLine::LayoutPaneButtons(CChartDC& dc) {
  const auto* cut = dynamic_cast<const CCutTechAnalysis*>(m_parent);
  if (cut != nullptr && cut->IsInFirstGroup(this)) {
    // The page's first area has the page's own buttons above it: the quick alarms.
    if (m_paneButtons == nullptr) {
      m_paneButtons = std::make_unique<CButtonStrip>();
      AddPaneButton(*m_paneButtons, kPageButtonQuickAlarm);
      m_paneButtons->SetPressHandler([this](const ChartButton& button) {
        auto* page = dynamic_cast<CCutTechAnalysis*>(m_parent);
        views::CZQView* view = page != nullptr ? page->OwnView() : nullptr;
        platform::Window* window = view != nullptr ? view->ViewWindow() : nullptr;
        if (window == nullptr) return;
        QRect rect = button.rect;
        platform::SendMessage(window->Handle(), ChartButtonMessage(), static_cast<platform::WParam>(button.key),
                              reinterpret_cast<platform::LParam>(&rect));
      });
    }
    const QRect area = GetPainterRect();
    const int top = std::max(m_rect.top() + kButtonInset, area.top() - kButtonTitleLine + kButtonInset);
    const QRect line(area.left(), top, std::max(0, area.width() - kButtonInset), kButtonTitleLine - kButtonInset);
    m_paneButtons->Draw(dc, line);
    m_buttonLayout = 0;
    return 0;
  }
  if (m_paneButtons == nullptr) {
    CreatePaneButtons();
    // A pane made while one area is shown alone shows that state from its first paint on.
    if (auto* page = dynamic_cast<CCutTechAnalysis*>(m_parent)) page->UpdateGroupButtons();
  }
  const QRect area = GetPainterRect();
  const int top = std::max(m_rect.top() + kButtonInset, area.top() - kButtonTitleLine + kButtonInset);
  const QRect line(area.left(), top, std::max(0, area.width() - kButtonInset), kButtonTitleLine - kButtonInset);
  m_buttonLayout = m_paneButtons->Draw(dc, line);
  return m_buttonLayout;
}

int CDrawTechKLine::OnPaneButton(int key) {
  auto* cut = dynamic_cast<CCutTechAnalysis*>(m_parent);
  if (cut == nullptr) return 0;
  switch (key) {
    case kPaneButtonNew:
      return cut->DuplicatePane(*this, kDropFromMenu);
    case kPaneButtonAlone:
      cut->ToggleGroupView(this);
      return 1;
    case kPaneButtonDelete:
      // The last thing done: the pane and its buttons go with it.
      return cut->DeletePane(static_cast<std::int32_t>(GetId()), 0) != 0 ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace charts
