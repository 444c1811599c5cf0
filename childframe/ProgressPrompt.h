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
// Cancel stops the calculation; asks whether to stop the running task; asks, then stops the
// calculation (OnPromptCancel).
inline constexpr int kPromptModeStopCalc = 3;
inline constexpr int kPromptModeTask = 4;
inline constexpr int kPromptModeAskStopCalc = 6;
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
  // Shows the prompt when it is hidden.
  virtual void Show() {}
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
// The second prompt, of the sector statistics (owned by the sector tree window), made by the same
// maker; the same operations.
CProgressPrompt* GetSectorProgressPrompt();
CProgressPrompt* EnsureSectorProgressPrompt(platform::Window* owner);
void DestroySectorProgressPrompt();

// What a prompt's Cancel does, by its mode: 3 stops the calculation; 4 asks
// "当前正在处理，是否终止？" while a task runs and clears the task's run flag on Yes; 6 asks
// "这将导致计算结果不完整甚至错误!\n确实要停止吗?", then stops the calculation. With `ask` false
// nothing is asked (the answer is taken as Yes).
// true when the prompt is to close (false: the user chose to go on).
bool OnPromptCancel(int mode, bool ask);
inline constexpr const char* kTaskCancelQuestion = "当前正在处理，是否终止？";
inline constexpr const char* kCalcCancelQuestion = "这将导致计算结果不完整甚至错误!\n确实要停止吗?";

// A prompt whose window went away by itself (the user closed it) leaves its slot with this; the
// object is its window's to delete.
void ForgetProgressPrompt(CProgressPrompt* prompt);

}  // namespace childframe
