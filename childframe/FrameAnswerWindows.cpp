#include "childframe/FrameAnswerWindows.h"

#include "childframe/CZQChildFrame.h"

namespace childframe {
namespace {

CFrameAnswerWindows*& Installed() {
  static CFrameAnswerWindows* windows = nullptr;
  return windows;
}

}  // namespace

void CFrameAnswerWindows::RequestAllData(CZQChildFrame* frame) {
  if (frame != nullptr) frame->RequestAllData();
}

CFrameAnswerWindows* InstallFrameAnswerWindows(CFrameAnswerWindows* windows) {
  CFrameAnswerWindows* before = Installed();
  Installed() = windows;
  return before;
}

CFrameAnswerWindows& GetFrameAnswerWindows() {
  static CFrameAnswerWindows none;
  return Installed() != nullptr ? *Installed() : none;
}

}  // namespace childframe
