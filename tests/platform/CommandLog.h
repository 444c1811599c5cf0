#pragma once
// A window that keeps the commands it is sent, in order: it stands for the window a control, a
// frame or a tool bar sends its commands to.

#include <cstdint>
#include <vector>

#include "platform/Window.h"

namespace testwindows {

class CommandLog : public platform::Window {
 public:
  using platform::Window::Window;
  std::vector<std::uint32_t> commands;

 protected:
  bool OnCommand(std::uint32_t id) override {
    commands.push_back(id);
    return true;
  }
};

}  // namespace testwindows
