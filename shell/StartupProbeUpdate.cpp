// The probe drives the notice that data a page shows was edited elsewhere, as the dialogs that edit
// memos and ex-rights events send it to the active page frame, and reports the K-line page after it.

#include "shell/StartupProbeUpdate.h"

#include <algorithm>
#include <memory>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineFigureTypes.h"
#include "childframe/CZQChildFrame.h"
#include "marketdata/DayRecord.h"
#include "marketdata/ExRightsData.h"
#include "pages/CViewCutPage.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "shell/RegisteredMessages.h"

namespace startup {
namespace {

// The middle of the lowest 17-pixel strip of a price pane, where ex-rights days are marked.
constexpr int kExRightsStripMiddle = 8;

// The active page's K-line chart with its series; null for none.
charts::CCutTechAnalysis* KLinePageWithSeries() {
  charts::CCutTechAnalysis* cut = startup::ActiveKLinePage();
  return cut != nullptr && cut->MainData() != nullptr ? cut : nullptr;
}

long Marked(const charts::CCutTechAnalysis& cut, std::uint32_t flag) {
  const auto bars = cut.MainData()->Bars();
  return static_cast<long>(
      std::count_if(bars.begin(), bars.end(), [flag](const marketdata::DayRecord& bar) { return (bar.flags & flag) != 0; }));
}

// What the editors do: the notice, with its own number as wParam, to the active page frame.
long SendNotice(std::intptr_t value) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return 0;
  const platform::MessageId notice = shell::CompileUpdateDataMessage();
  return static_cast<long>(platform::SendMessage(frame->Handle(), notice, notice, value));
}

// Where the ex-rights strip under the page's last bar lies on the screen (its tip shows there):
// "X Y", or "- -" when the bar is not in view.
std::string LastBarStripPoint(const charts::CCutTechAnalysis& cut) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  pages::CViewCutPage* view = frame != nullptr ? pages::FramePageView(*frame) : nullptr;
  const charts::CDrawTechKLine* main = cut.GetMainPane();
  const int last = cut.GetBarCount() - 1;
  if (view == nullptr || main == nullptr || last < main->GetStartIndex() || last >= main->GetEndIndex()) return "- -";
  const QRect area = main->GetPainterRect();
  QPoint at(main->GetBarX(last), area.top() + area.height() - kExRightsStripMiddle);
  view->LogicalToDevice(at);
  at = view->mapToGlobal(at);
  return std::to_string(at.x()) + " " + std::to_string(at.y());
}

std::int32_t FirstClose(const charts::CCutTechAnalysis& cut) {
  const auto bars = cut.MainData()->Bars();
  return bars.empty() ? 0 : bars.front().close;
}

}  // namespace

std::string ProbeUpdateNotice() {
  if (KLinePageWithSeries() == nullptr) return "updatenotice -";
  const long views = SendNotice(0);
  // The answer may have replaced the page's chart: it is looked up again.
  const charts::CCutTechAnalysis* cut = KLinePageWithSeries();
  if (cut == nullptr) return "updatenotice -";
  return "updatenotice " + std::to_string(views) + " " + std::to_string(cut->GetBarCount()) + " " +
         std::to_string(Marked(*cut, charts::kMarkerMemo)) + " " + std::to_string(Marked(*cut, marketdata::kBarFlagExRights));
}

std::string ProbeExRightsEdit(double dividend) {
  charts::CCutTechAnalysis* cut = KLinePageWithSeries();
  const foundation::CStockRecord* stock = cut != nullptr ? cut->GetStockRecord() : nullptr;
  marketdata::ExRightsItems* items = stock != nullptr ? marketdata::FindExRightsRecords(&stock->Code()) : nullptr;
  if (items == nullptr || cut->MainData()->Bars().empty()) return "exrightsedit -";
  const long before = Marked(*cut, marketdata::kBarFlagExRights);
  const std::int32_t closeBefore = FirstClose(*cut);
  const std::uint32_t day = marketdata::DayOfDateKey(cut->MainData()->Bars().back().date);
  items->push_back(std::make_unique<marketdata::ExRightsItem>(
      marketdata::ExRightsItem::Make(static_cast<std::int32_t>(day), 0.0f, 0.0f, 0.0f, static_cast<float>(dividend))));
  const long views = SendNotice(reinterpret_cast<std::intptr_t>(items->back().get()));
  cut = KLinePageWithSeries();
  if (cut == nullptr) return "exrightsedit -";
  return "exrightsedit " + std::to_string(views) + " " + std::to_string(before) + " " +
         std::to_string(Marked(*cut, marketdata::kBarFlagExRights)) + " " + std::to_string(closeBefore) + " " +
         std::to_string(FirstClose(*cut)) + " " + LastBarStripPoint(*cut);
}

}  // namespace startup
