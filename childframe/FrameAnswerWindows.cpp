#include "childframe/FrameAnswerWindows.h"

namespace childframe {
namespace {

CFrameAnswerWindows*& Installed() {
  static CFrameAnswerWindows* windows = nullptr;
  return windows;
}

}  // namespace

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
