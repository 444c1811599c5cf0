#pragma once
// Set while a command hands a view or table a key or a double-click on the user's behalf, so the
// receiver can tell such input from the user's own. User-interface thread only.

namespace views {

bool IsSyntheticInput();

// Sets the flag for its lifetime.
class SyntheticInputScope {
 public:
  SyntheticInputScope();
  ~SyntheticInputScope();
  SyntheticInputScope(const SyntheticInputScope&) = delete;
  SyntheticInputScope& operator=(const SyntheticInputScope&) = delete;
};

}  // namespace views
