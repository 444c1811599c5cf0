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

std::unique_ptr<CProgressPrompt>& SectorPrompt() {
  static std::unique_ptr<CProgressPrompt> prompt;
  return prompt;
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

CProgressPrompt* GetSectorProgressPrompt() { return SectorPrompt().get(); }

CProgressPrompt* EnsureSectorProgressPrompt(platform::Window* owner) {
  if (!SectorPrompt() && Slot().maker) SectorPrompt().reset(Slot().maker(owner));
  return SectorPrompt().get();
}

void DestroySectorProgressPrompt() { SectorPrompt().reset(); }

void ForgetProgressPrompt(CProgressPrompt* prompt) {
  if (prompt == nullptr) return;
  PromptSlot& slot = Slot();
  if (slot.prompt.get() == prompt) static_cast<void>(slot.prompt.release());
  if (SectorPrompt().get() == prompt) static_cast<void>(SectorPrompt().release());
}

}  // namespace childframe
