#pragma once
// What the communication manager needs of the windows that receive its events, and of the
// frame that answers requests locally. The child frame implements these; until it exists,
// events go to whatever sink the caller of OnCommMessage passes.

#include <cstdint>
#include <functional>
#include <span>

#include "foundation/OutsideRecords.h"
#include "platform/Messages.h"

namespace foundation {

// The receiver of "ORV Comm Data" events. A sink ignores wParam values other than 0.
class CCommSink {
 public:
  virtual ~CCommSink() = default;
  // Reconnects the kind on the global manager (CCommManager::ReloadSiteAndConnect).
  virtual int ReloadSiteAndConnect(int kind, bool disconnectAllFirst);
  // Events of the quote kinds 1, 2, 4, 5 and 6.
  virtual platform::LResult OnQuoteEvent(platform::WParam wParam, const CommEvent* event) {
    return 0;
  }
  // Events of the information kind 3.
  virtual platform::LResult OnInfoEvent(platform::WParam wParam, const CommEvent* event) {
    return 0;
  }
};

// The local data provider as the request sender reaches it: answers a request packet from the
// local store with answers of the servers' own shapes, sent to the main window as events.
// `answerAll`: answer even what the store may lack. The local communication library installs it
// when the start-up opens the provider; empty: no local answers (not available).
using LocalRequestAnswerer = std::function<int(std::span<const std::byte> packet, bool answerAll)>;
void InstallLocalRequestAnswerer(LocalRequestAnswerer answerer);
const LocalRequestAnswerer& GetLocalRequestAnswerer();

}  // namespace foundation
