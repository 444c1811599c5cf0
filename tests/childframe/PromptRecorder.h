#pragma once
// Progress prompts that keep what they are told: the last text, the bar, the mode, whether they
// were shown, and every text in order. Installed as the prompt maker while the recorder lives.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "childframe/ProgressPrompt.h"

namespace prompttest {

struct PromptState {
  std::vector<std::string> texts;
  float progress = -1.0F;
  int mode = 0;
  bool shown = false;
  bool alive = false;
  int made = 0;
};

class CStatePrompt : public childframe::CProgressPrompt {
 public:
  explicit CStatePrompt(std::shared_ptr<PromptState> state) : m_state(std::move(state)) {
    m_state->alive = true;
    ++m_state->made;
  }
  ~CStatePrompt() override { m_state->alive = false; }
  void SetText(std::string_view text) override { m_state->texts.emplace_back(text); }
  void SetProgress(float fraction) override { m_state->progress = fraction; }
  int Mode() const override { return m_state->mode; }
  void SetMode(int mode) override { m_state->mode = mode; }
  void Show() override { m_state->shown = true; }
  bool IsRealTime() const override { return false; }

 private:
  std::shared_ptr<PromptState> m_state;
};

// Each prompt made records into `main`, or into `sector` while the test routes new prompts there
// (the maker cannot tell which slot it fills).
class PromptRecorder {
 public:
  PromptRecorder() {
    childframe::InstallProgressPromptMaker([this](platform::Window*) -> childframe::CProgressPrompt* {
      return new CStatePrompt(m_toSector ? sector : main);
    });
  }
  ~PromptRecorder() {
    childframe::DestroyProgressPrompt();
    childframe::DestroySectorProgressPrompt();
    childframe::InstallProgressPromptMaker({});
  }
  PromptRecorder(const PromptRecorder&) = delete;
  PromptRecorder& operator=(const PromptRecorder&) = delete;

  void RouteToSector(bool on) { m_toSector = on; }

  std::shared_ptr<PromptState> main = std::make_shared<PromptState>();
  std::shared_ptr<PromptState> sector = std::make_shared<PromptState>();

 private:
  bool m_toSector = false;
};

}  // namespace prompttest
