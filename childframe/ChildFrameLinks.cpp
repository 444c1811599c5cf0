// The page frame's open requests and chart shortcuts ("Compile Drag Data" 4107, 4116, 4117 and
// 4119), which the links of the terminal's HTML pages and the information windows send.

#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "childframe/ChartShortcut.h"
#include "childframe/FrameHooks.h"
#include "childframe/FrameKeys.h"
#include "marketdata/StockLookup.h"
#include "platform/MessageBox.h"
#include "platform/WebLinks.h"

namespace childframe {
namespace {

constexpr std::int32_t kCommandTechPage = 30012;
constexpr std::int32_t kCommandTrendPage = 30013;
constexpr int kKindDesktopBrowser = 2;
constexpr int kKindTextOnly = 3;
constexpr int kKindCloseAfter = 6;
constexpr std::int32_t kTechKind = 105;

}  // namespace

platform::LResult CZQChildFrame::OnOpenRequest(const settings::ViewRequestBlock& block) {
  // The desktop's browser takes only web addresses.
  if (block.kind == kKindDesktopBrowser) return platform::OpenWebLink(block.text) ? 1 : 0;
  CZQChildFrame* browser = OpenPageByCommand(kCommandBrowserPage);
  if (browser == nullptr) return 0;
  if (block.kind == kKindTextOnly) return 1;
  if (!ShowInBrowserPage(*browser, block.text)) return 0;
  if (block.kind == kKindCloseAfter) {
    if (platform::Window* view = platform::Window::FromHandle(browser->ActiveView())) view->hide();
    browser->ArmClosingTimer();
  }
  return 1;
}

platform::LResult CZQChildFrame::OnChartShortcut(std::string_view text) {
  const ChartShortcut shortcut = ReadChartShortcut(text);
  if (shortcut.kind == ChartShortcut::Kind::kRefused) {
    platform::MessageBox(this, kCustomMinutesRefusal);
    return 0;
  }
  KeyboardEntryResult entry;
  entry.code = GetCurrentCodeRecord().code;
  if (shortcut.instrumentText && !text.empty()) {
    // A text that names an instrument opens that instrument.
    if (const foundation::CStockRecord* stock =
            marketdata::FindStockByText(text, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false)) {
      entry.code = stock->Code();
    }
  }
  std::int32_t command = shortcut.kind == ChartShortcut::Kind::kTrend ? kCommandTrendPage : kCommandTechPage;
  const int opened = OpenPageWithCode(&command, nullptr, 0, &entry);
  if (shortcut.period == 0 || opened == 0) return opened;
  // The K-line page takes the period with its instrument record.
  CZQChildFrame* frame = GetActiveChildFrame();
  platform::Window* view = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
  const PageViewHooks& hooks = GetPageViewHooks();
  settings::CodeRecord record;
  if (view == nullptr || !hooks.currentCodeRecord || !hooks.switchCode || !hooks.currentCodeRecord(view, record)) {
    return opened;
  }
  record.kind = kTechKind;
  record.flags = (record.flags & ~0xFF) | shortcut.period;
  hooks.switchCode(view, record);
  return 1;
}

platform::LResult CZQChildFrame::OnLookedUpShortcut(const settings::ViewRequestBlock& block) {
  // The value in the first four bytes of the text is the shortcut's number.
  std::uint32_t value = 0;
  if (block.text.size() < sizeof value) return 0;
  std::memcpy(&value, block.text.data(), sizeof value);
  return OnChartShortcut(std::to_string(value));
}

}  // namespace childframe
