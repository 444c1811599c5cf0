#pragma once
// Whether the multi-period command asks for the period's length first ("请输入分析周期"). The
// prompt is on at start; a frame that switches a chart to a multi-period given by a link or a
// command text writes the period itself and holds a MultiPeriodPromptGuard meanwhile.
// User-interface thread only.

namespace childframe {

bool IsMultiPeriodPromptOn();

class MultiPeriodPromptGuard {
 public:
  MultiPeriodPromptGuard();
  ~MultiPeriodPromptGuard();
  MultiPeriodPromptGuard(const MultiPeriodPromptGuard&) = delete;
  MultiPeriodPromptGuard& operator=(const MultiPeriodPromptGuard&) = delete;
};

}  // namespace childframe
