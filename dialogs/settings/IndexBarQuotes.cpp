// The index bar's live values: the instruments of its shown groups join the codes the page frame
// asks the server to push, and each pushed index answer hands their quotes to the status window's
// cells, the way the status bar's other index cells get theirs.

#include <bit>
#include <cstdint>
#include <span>
#include <utility>

#include "childframe/CodeListRequest.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestSender.h"
#include "childframe/RequestTag.h"
#include "childframe/ServerDataUpdates.h"
#include "childframe/StartupRequests.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "frame/CMainStatusWnd.h"

namespace dialogs {

void AskIndexBarQuotes() {
  childframe::RequestList requests;
  const std::int8_t tag = childframe::AdvanceRequestTag(0);
  if (childframe::BuildPushCodeRequests(tag, requests) == 0) return;
  childframe::SendRequestBatch(tag, requests, {}, childframe::kBatchSendNow | childframe::send_flag::kAlsoLocal);
}

void InstallIndexBarQuotes() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Hooks that others installed before still run.
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.hasMainStatusWindow = [before = std::move(windows.hasMainStatusWindow)] {
    return frame::CMainStatusWnd::Instance() != nullptr || (before && before());
  };
  windows.updateIndexQuotes = [before = std::move(windows.updateIndexQuotes)](std::span<const std::byte> answer) {
    if (before) before(answer);
    frame::CMainStatusWnd* status = frame::CMainStatusWnd::Instance();
    if (status == nullptr) return;
    for (const foundation::CStockRecord* stock : status->ShownInstruments()) {
      childframe::IndexQuote quote;
      if (!childframe::FindIndexQuote(stock->Code(), quote, answer)) continue;
      status->TakeIndexQuote(stock->Code(), static_cast<std::int32_t>(quote.values[0]),
                             std::bit_cast<float>(quote.values[2]));
    }
  };
  windows.pushCodes = [before = std::move(windows.pushCodes)] {
    childframe::StockItemList codes = before ? before() : childframe::StockItemList{};
    if (const frame::CMainStatusWnd* status = frame::CMainStatusWnd::Instance()) {
      for (const foundation::CStockRecord* stock : status->ShownInstruments()) {
        if (!childframe::ContainsStockCode(stock, codes)) codes.push_back(stock);
      }
    }
    return codes;
  };
  childframe::InstallFrameAnswerWindows(std::move(windows));
}

}  // namespace dialogs
