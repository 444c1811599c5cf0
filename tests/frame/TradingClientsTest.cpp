// The trading-client registry: nothing named answers none everywhere; a named client is known
// by its account key and active only while its program has a published window.

#include <gtest/gtest.h>

#include "frame/TradingClients.h"

namespace {

using frame::TradeClientRecord;

class TradingClients : public testing::Test {
 protected:
  void TearDown() override {
    frame::InstallTradeClientSettingsReader({});
    frame::InstallTradeClientWindowFinder({});
  }
  static void Name(std::string program, std::string key, int kind) {
    frame::InstallTradeClientSettingsReader([=]() -> std::optional<TradeClientRecord> {
      return TradeClientRecord{program, key, kind, 0};
    });
  }
  static void Windows(foundation::ProcessWindowId window) {
    frame::InstallTradeClientWindowFinder([window](std::string_view) { return window; });
  }
};

TEST_F(TradingClients, TheDefaultProfileNamesNoClient) {
  TradeClientRecord out{"unset", "unset", 9, 77};
  EXPECT_EQ(frame::FindTradingClientWindow("", &out), 0u);
  EXPECT_EQ(out.programName, "unset");  // left as it was
  EXPECT_FALSE(frame::FindTradingClient("").has_value());
  EXPECT_FALSE(frame::IsTradingClientActive());
  for (int kind : {0, 1, 2, 3, 5, 6}) EXPECT_FALSE(frame::IsTradingClientKind(kind, "")) << kind;
}

TEST_F(TradingClients, ANamedClientIsKnownByItsKeyAndActiveWhileItRuns) {
  Name("trader", "acct-1", 6);
  Windows(0);
  const struct {
    const char* key;
    bool known;
  } keys[] = {{"", true}, {"acct-1", true}, {"acct-2", false}};
  for (const auto& k : keys) {
    EXPECT_EQ(frame::FindTradingClient(k.key).has_value(), k.known) << k.key;
    EXPECT_EQ(frame::IsTradingClientKind(6, k.key), k.known) << k.key;
    EXPECT_FALSE(frame::IsTradingClientKind(5, k.key)) << k.key;
  }
  EXPECT_FALSE(frame::IsTradingClientActive());
  EXPECT_EQ(frame::FindTradingClientWindow("", nullptr), 0u);

  Windows(4242);
  TradeClientRecord out;
  EXPECT_EQ(frame::FindTradingClientWindow("acct-1", &out), 4242u);
  EXPECT_EQ(out.programName, "trader");
  EXPECT_EQ(out.kind, 6);
  EXPECT_TRUE(frame::IsTradingClientActive());
  EXPECT_EQ(frame::FindTradingClientWindow("acct-2", &out), 0u);
}

TEST_F(TradingClients, AClientWithoutProgramNameOrWithANegativeKindIsNone) {
  Windows(4242);
  for (const auto& [program, kind] : {std::pair<std::string, int>{"", 1}, {"trader", -1}}) {
    Name(program, "", kind);
    EXPECT_FALSE(frame::FindTradingClient("").has_value()) << program << kind;
    EXPECT_FALSE(frame::IsTradingClientActive()) << program << kind;
  }
}

}  // namespace
