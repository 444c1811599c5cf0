#include "childframe/ProgressPrompt.h"

#include <memory>

namespace childframe {
namespace {

struct PromptSlot {
  ProgressPromptMaker maker;
  std::unique_ptr<CProgressPrompt> prompt;
};

PromptSlot& Slot() {
  static PromptSlot slot;
  return slot;
}

}  // namespace

ProgressPromptMaker InstallProgressPromptMaker(ProgressPromptMaker maker) {
  ProgressPromptMaker before = std::move(Slot().maker);
  Slot().maker = std::move(maker);
  return before;
}

CProgressPrompt* GetProgressPrompt() { return Slot().prompt.get(); }

CProgressPrompt* EnsureProgressPrompt(platform::Window* owner) {
  PromptSlot& slot = Slot();
  if (!slot.prompt && slot.maker) slot.prompt.reset(slot.maker(owner));
  return slot.prompt.get();
}

void DestroyProgressPrompt() { Slot().prompt.reset(); }

void ForgetProgressPrompt(CProgressPrompt* prompt) {
  PromptSlot& slot = Slot();
  if (prompt != nullptr && slot.prompt.get() == prompt) static_cast<void>(slot.prompt.release());
}

}  // namespace childframe
