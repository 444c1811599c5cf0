#pragma once
// CProcessingPromptDlg: "请等待...", the modeless wait window of long work (sector refreshes,
// connecting, downloads, calculations): a message line, a progress bar, an optional details box with
// every message, and a stop button whose effect depends on the kind of work. It is the page frames'
// progress prompt (InstallProcessingPrompt). Closed by the user it goes away by itself and tells its
// opener; the opener may delete it at any time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "childframe/ProgressPrompt.h"
#include "controls/dialogs/OrvBaseDialog.h"

namespace dialogs {

inline constexpr int kProcessingPromptTemplate = 102;

namespace prompt_ids {
inline constexpr int kProgress = 1000;
inline constexpr int kMessage = 1003;
inline constexpr int kDetails = 10320;
inline constexpr int kDetailsButton = 10321;
}  // namespace prompt_ids

// Kinds of the stop button's work (the prompt's mode).
inline constexpr int kPromptKindDefault = 1;
inline constexpr int kPromptKindHideOnly = childframe::kPromptModeHideOnly;

// Set by the worker of a kind-4 prompt while it works; the prompt clears it when the user stops the
// work and when it goes away.
std::atomic<int>& ProcessingBusyFlag();

// How workers report to the prompt.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // 1 to go on, 0 when the prompt was cancelled.
  virtual int Report(std::int64_t done, std::int64_t total, bool finished, std::string_view text) = 0;
  virtual int Note(std::string_view text) = 0;
};

class CProcessingPromptDlg : public controls::COrvBaseDialog, public childframe::CProgressPrompt {
  Q_OBJECT
 public:
  // Creates the window at once. `gone` runs when the window goes away by the user's stop.
  CProcessingPromptDlg(std::intptr_t tag, std::function<void()> gone, QWidget* parent, bool details);
  ~CProcessingPromptDlg() override;

  void AddMessage(std::string_view text);
  void SetProgress(float fraction) override;
  void ShowCloseButton(bool show);
  bool IsCancelled() const { return m_cancelled; }
  bool IsTrackedAnswer(std::span<const std::byte> answer) const;
  void SetTracking(bool on) { m_track = on; }
  void SetNoStopWarning(bool on) { m_noStopWarning = on; }
  void SetGone(std::function<void()> gone) { m_gone = std::move(gone); }
  ProgressSink& Sink() { return m_sink; }
  std::intptr_t Tag() const { return m_tag; }
  // The value the bar shows, 0 to 1000.
  int ProgressValue() const;
  // The stop button (Esc does the same).
  void OnStop();
  void OnToggleDetails();

  // CProgressPrompt
  void SetText(std::string_view text) override { AddMessage(text); }
  int Mode() const override { return m_kind; }
  void SetMode(int mode) override { m_kind = mode; }
  void Show() override;
  bool IsRealTime() const override { return m_track; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  class PromptSink final : public ProgressSink {
   public:
    explicit PromptSink(CProcessingPromptDlg& owner) : m_owner(owner) {}
    int Report(std::int64_t done, std::int64_t total, bool finished, std::string_view text) override;
    int Note(std::string_view) override { return 1; }

   private:
    CProcessingPromptDlg& m_owner;
  };

  void GoAway();

  std::intptr_t m_tag = 0;
  std::function<void()> m_gone;
  int m_kind = kPromptKindDefault;
  bool m_details = false;
  bool m_stopAllowed = true;
  bool m_noStopWarning = false;
  bool m_track = false;
  bool m_cancelled = false;
  PromptSink m_sink{*this};
};

// Makes the page frames' progress prompts from this window (and takes the maker back).
void InstallProcessingPrompt();
void RemoveProcessingPrompt();

}  // namespace dialogs
