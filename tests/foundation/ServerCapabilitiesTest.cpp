#include "foundation/ServerCapabilities.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

// The capability word is process-wide: every test starts and ends with it 0.
class ServerCapabilitiesTest : public testing::Test {
 protected:
  void SetUp() override { SetServerCapabilityWord(0); }
  void TearDown() override { SetServerCapabilityWord(0); }
};

TEST_F(ServerCapabilitiesTest, ServerPeriodsNeedTheCapabilityBit) {
  const struct {
    int kind;
    int multiplier;
    bool served;
  } cases[] = {
      {0x10, 0, true}, {0x10, 1, true}, {0x10, 7, true}, {0x10, 30, true}, {0x10, 90, true},
      {0x10, 360, true}, {0x10, 5, false}, {0x10, 2, false},
      {0x30, 0, true}, {0x30, 1, true}, {0x30, 3, true}, {0x30, 6, true}, {0x30, 12, true},
      {0x30, 2, false}, {0x30, 7, false},
      {0xC0, 0, true}, {0xC0, 1, true}, {0xC0, 5, false},
      {0x20, 1, false}, {0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " x" << c.multiplier);
    SetServerCapabilityWord(0xDFFF);  // every bit but 0x2000
    EXPECT_FALSE(IsServerPeriod(c.kind, c.multiplier));
    SetServerCapabilityWord(0x2000);
    EXPECT_EQ(IsServerPeriod(c.kind, c.multiplier), c.served);
  }
}

}  // namespace
}  // namespace foundation
