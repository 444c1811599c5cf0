#include "foundation/ServerCapabilities.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "foundation/LoginAnswer.h"

namespace foundation {
namespace {

// The capability word is process-wide: every test starts and ends with it 0.
class ServerCapabilitiesTest : public testing::Test {
 protected:
  void SetUp() override {
    SetServerCapabilityWord(0);
    SetHKDelaySetting(0);
  }
  void TearDown() override {
    SetServerCapabilityWord(0);
    SetHKDelaySetting(0);
  }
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

TEST_F(ServerCapabilitiesTest, TheHongKongLoginAnswerGivesTheQueueDelay) {
  const struct {
    std::int32_t serverType;
    std::int32_t flags;
    unsigned char byte3;
    int delay;
  } cases[] = {
      {263, 0x80, 3, 30},     // delayed: byte 3 × 10
      {263, 0x82, 5, 50},     // other flags beside it
      {263, 0x80, 0, 1},      // a byte that is not positive still delays
      {263, 0x80, 0xF0, 1},   // (signed: −16)
      {263, 0x02, 5, 0},      // no delay flag
      {258, 0x80, 5, 0},      // the quote login is not the Hong Kong one
      {264, 0x80, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.serverType << " flags " << c.flags << " byte " << int(c.byte3));
    LoginAnswer login;
    login.loginFlags = c.flags;
    std::string bytes = BuildLoginAnswer(c.serverType, login);
    bytes[3] = static_cast<char>(c.byte3);
    EXPECT_EQ(HKDelayOfLoginAnswer(std::as_bytes(std::span(bytes.data(), bytes.size()))), c.delay);
  }
  // A short answer is no login answer.
  LoginAnswer delayed;
  delayed.loginFlags = 0x80;
  const std::string whole = BuildLoginAnswer(263, delayed);
  EXPECT_EQ(HKDelayOfLoginAnswer(std::as_bytes(std::span(whole.data(), 20))), 0);
  SetHKDelaySetting(30);
  EXPECT_EQ(HKDelaySetting(), 30);
}

}  // namespace
}  // namespace foundation
