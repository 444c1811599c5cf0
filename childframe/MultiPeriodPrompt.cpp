#include "childframe/MultiPeriodPrompt.h"

namespace childframe {
namespace {

int& PromptFlag() {
  static int flag = 1;
  return flag;
}

}  // namespace

bool IsMultiPeriodPromptOn() { return PromptFlag() != 0; }

MultiPeriodPromptGuard::MultiPeriodPromptGuard() { PromptFlag() = 0; }
MultiPeriodPromptGuard::~MultiPeriodPromptGuard() { PromptFlag() = 1; }

}  // namespace childframe
