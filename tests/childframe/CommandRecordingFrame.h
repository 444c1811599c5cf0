// A page frame for tests that notes the commands it receives and takes each of them.

#pragma once

#include <cstdint>
#include <vector>

#include "childframe/CZQChildFrame.h"

namespace childframetest {

class CommandRecordingFrame : public childframe::CZQChildFrame {
 public:
  std::vector<std::uint32_t> commands;

 protected:
  bool OnCommand(std::uint32_t id) override {
    commands.push_back(id);
    return true;
  }
};

}  // namespace childframetest
