#pragma once
// The progress prompt that the page frames show while a connection comes up and the first data
// arrive: one for the whole process, with a message line, a progress bar, a mode that says what
// closing it means and a real-time flag. The prompt window belongs to the settings dialogs, which
// install how it is made; until they do, no prompt is made and the frames show the progress in
// the connection indicator only. User-interface thread only.

#include <functional>
#include <string_view>

namespace platform {
class Window;
}  // namespace platform

namespace childframe {

// Modes of the prompt that the frames read.
inline constexpr int kPromptModeInitialTransfer = 2;
inline constexpr int kPromptModeHideOnly = 999;

class CProgressPrompt {
 public:
  virtual ~CProgressPrompt() = default;
  virtual void SetText(std::string_view text) = 0;
  // fraction: 0.0 to 1.0.
  virtual void SetProgress(float fraction) = 0;
  virtual int Mode() const = 0;
  // A prompt that cannot change its mode keeps the one it has.
  virtual void SetMode(int mode) {}
  // Set while the prompt follows real-time answers (which then move it only when long).
  virtual bool IsRealTime() const = 0;
};

// How the prompt is made for an owner; null when it cannot be.
using ProgressPromptMaker = std::function<CProgressPrompt*(platform::Window* owner)>;
// Installs the maker (an empty one: prompts are no longer made); returns the one before.
ProgressPromptMaker InstallProgressPromptMaker(ProgressPromptMaker maker);

// The prompt of the process, or null.
CProgressPrompt* GetProgressPrompt();
// The prompt, made for the owner when there is none and a maker is installed; null otherwise.
CProgressPrompt* EnsureProgressPrompt(platform::Window* owner);
// Deletes the prompt and clears the slot.
void DestroyProgressPrompt();
// A prompt whose window went away by itself (the user closed it) leaves the slot with this; the
// object is its window's to delete.
void ForgetProgressPrompt(CProgressPrompt* prompt);

}  // namespace childframe
