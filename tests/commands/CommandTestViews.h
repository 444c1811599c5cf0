#pragma once
// Page views of the command tests: base views whose class carries a page-view class name, which
// note every key, command and step back they get, and answer the page mode, period and record the
// test gives them; a page frame that notes its host commands.

#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "platform/RuntimeClass.h"
#include "views/CZQBaseView.h"
#include "views/SyntheticInput.h"

namespace commandtests {

// What the views and the frame were told, in order.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class CNotingView : public views::CZQBaseView {
 public:
  void OnViewKeyDown(int key, int, std::uint32_t flags) override {
    Calls().push_back("key " + std::to_string(key) + (flags != 0 ? " flags " + std::to_string(flags) : "") +
                      (views::IsSyntheticInput() ? " synthetic" : ""));
  }
  bool OnCommand(std::uint32_t id) override {
    Calls().push_back("view command " + std::to_string(id));
    return true;
  }
  bool GoBack() override {
    Calls().push_back("back");
    return true;
  }
  void OnLButtonUp(std::uint32_t, QPoint point) override {
    Calls().push_back("click " + std::to_string(point.x()) + "," + std::to_string(point.y()));
  }
  std::uint32_t GetTableOptions() const override { return tableOptions; }
  int GetPageModeOf(const settings::CodeRecord*) const override { return pageMode; }
  int GetPeriod() const override { return period; }
  const settings::CodeRecord* GetCurrentCodeRecord() override { return &record; }
  const settings::CodeRecord* GetCodeRecord() const override { return &record; }

  int pageMode = 0;
  int period = 6;
  std::uint32_t tableOptions = 0;
  settings::CodeRecord record;
};

// The page views the routing tells apart, by their class names.
#define COMMAND_TEST_VIEW(Name)                                                               \
  class Name : public CNotingView {                                                           \
   public:                                                                                    \
    static const platform::CRuntimeClass kRuntimeClass;                                       \
    const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; } \
  };
COMMAND_TEST_VIEW(CViewCutPage)
COMMAND_TEST_VIEW(CViewMenuPage)
COMMAND_TEST_VIEW(CViewReport)
#undef COMMAND_TEST_VIEW

class CNotingFrame : public childframe::CZQChildFrame {
 public:
  std::intptr_t OnHostCommand(std::int32_t command, std::intptr_t argument) override {
    Calls().push_back("host " + std::to_string(command) + " " + std::to_string(argument));
    return 0;
  }
  bool OnCommand(std::uint32_t id) override {
    if (id >= 27108 && id <= 27400) Calls().push_back("frame command " + std::to_string(id));
    return childframe::CZQChildFrame::OnCommand(id);
  }
};

enum class TestView { kNone, kCutPage, kMenuPage, kReport };

// A view of the kind, or null for none.
std::unique_ptr<CNotingView> MakeTestView(TestView kind);

}  // namespace commandtests
