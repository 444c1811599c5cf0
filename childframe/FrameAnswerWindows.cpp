#include "childframe/FrameAnswerWindows.h"

#include <utility>

#include "childframe/CZQChildFrame.h"

namespace childframe {
namespace {

FrameAnswerWindows& Installed() {
  static FrameAnswerWindows windows;
  return windows;
}

}  // namespace

void FrameAnswerWindows::RequestAllData(CZQChildFrame* frame) const {
  if (requestAllData) {
    requestAllData(frame);
  } else if (frame != nullptr) {
    frame->RequestAllData();
  }
}

FrameAnswerWindows InstallFrameAnswerWindows(FrameAnswerWindows windows) {
  return std::exchange(Installed(), std::move(windows));
}

const FrameAnswerWindows& GetFrameAnswerWindows() { return Installed(); }

}  // namespace childframe
