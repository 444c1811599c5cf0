#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

class BodyEnvironment : public testing::Environment {
 public:
  void SetUp() override { InstallBodyTestEnvironment(); }
};

[[maybe_unused]] testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new BodyEnvironment);

}  // namespace
}  // namespace formulatest
