#include "charts/kline/KLineCutMakers.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineFigureTypes.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "views/MainCutMakers.h"

namespace charts {
namespace {

// A new page shows the price, volume and first indicator panes.
constexpr int kKLinePaneCount = 3;
// 修改颜色... of an indicator pane's menu.
constexpr int kMenuCommandLineColours = 28707;
// The most pane areas and panes per area a daily default may name: more are left out.
constexpr std::size_t kMaxDefaultAreas = 36;
constexpr std::size_t kMaxDefaultPanesPerArea = 32;

// The pane areas of the daily defaults, one text per area: "name,name:kind,...", the first name the
// area's own pane, the others drawn over it.
std::vector<PaneDefinition> DefaultPaneDefinitions(const std::vector<std::string>& areas) {
  std::vector<PaneDefinition> defs;
  for (const std::string& area : areas) {
    if (defs.size() == kMaxDefaultAreas) break;
    PaneDefinition def;
    const QStringList names = QString::fromStdString(area).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& name : names) {
      const std::string text = name.trimmed().toStdString();
      if (text.empty()) continue;
      if (def.name.empty()) {
        def.name = text;
      } else if (def.overlays.size() + 1 < kMaxDefaultPanesPerArea) {
        def.overlays.push_back(text);
      }
    }
    if (!def.name.empty()) defs.push_back(std::move(def));
  }
  return defs;
}

}  // namespace

void InstallKLineCutMakers() {
  views::InstallMainCutMaker(views::MainCut::kKLine, [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
    const int period = args.record != nullptr ? static_cast<int>(args.record->flags & 0xFF) : 6;
    // The pane areas the last saved daily page had, else the standard panes.
    std::vector<PaneDefinition> defs = DefaultPaneDefinitions(args.indicators);
    auto cut = std::make_unique<CCutTechAnalysis>(QRect(), args.view, args.stock, kKLinePaneCount, period, 0, 0,
                                                  defs.empty() ? nullptr : &defs);
    cut->SetMainChartKindByName("");
    cut->RequestData();
    return cut;
  });
  // A choice in a figure's menu is a command of the page the figure lies on, aimed at that figure.
  KLineFigureHooks hooks = GetKLineFigureHooks();
  hooks.menuCommand = [](CDrawTechKLine* figure, int /*menu*/, int command) {
    auto* cut = figure != nullptr ? dynamic_cast<CCutTechAnalysis*>(figure->GetParent()) : nullptr;
    if (cut == nullptr) return;
    QPoint point = figure->GetObjectRect().center();
    views::CZQView* view = figure->OwnView();
    if (view != nullptr && view->ViewWindow() != nullptr) {
      view->LogicalToDevice(point);
      point = view->ViewWindow()->mapToGlobal(point);
    }
    SetContextMenuPoint(point);
    // 修改颜色... is the page's own command: the page asks the cut for the pane's indicator and
    // runs the colour dialog over itself.
    if (command == kMenuCommandLineColours && view != nullptr && view->ViewWindow() != nullptr) {
      platform::SendMessage(view->ViewWindow()->Handle(), platform::kMsgCommand, static_cast<platform::WParam>(command), 0);
      return;
    }
    cut->OnCommand(command, nullptr);
  };
  InstallKLineFigureHooks(hooks);
}

void RemoveKLineCutMakers() {
  views::InstallMainCutMaker(views::MainCut::kKLine, {});
  KLineFigureHooks hooks = GetKLineFigureHooks();
  hooks.menuCommand = {};
  InstallKLineFigureHooks(hooks);
}

}  // namespace charts
