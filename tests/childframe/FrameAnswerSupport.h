#pragma once
// Helpers of the tests of the frame-level answers: the other subsystems' windows as a recorder,
// the sample code tables, and file answers in the server's layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "childframe/FrameAnswerWindows.h"
#include "foundation/IniFile.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "settings/CSysConfig.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tools/quoteserver/QuoteAnswers.h"
#include "tools/quoteserver/StartupAnswers.h"

namespace answertest {

inline constexpr std::int32_t kSampleDate = 20240102;

// Records what the frame hands to the windows of other subsystems; answers as told. Installs its
// record while it lives and restores the windows before.
class RecordingWindows {
 public:
  RecordingWindows() {
    childframe::FrameAnswerWindows windows;
    windows.hasMainStatusWindow = [this] { return statusWindow; };
    windows.drawIndex = [this](const foundation::StockCode& code, std::span<const std::byte> quote) {
      calls.push_back("index " + code.GetCodeText() + " " + std::to_string(quote.size()));
    };
    windows.updateIndexQuotes = [this](std::span<const std::byte>) { calls.push_back("index answer"); };
    windows.reloadNews = [this] { calls.push_back("news"); };
    windows.pushCodes = [this] { return pushCodes; };
    windows.reloadInfoTree = [this](const std::string&) {
      calls.push_back("tree");
      return true;
    };
    windows.addMovement = [this](const childframe::MovementItem& item) {
      calls.push_back("movement " + item.stock.GetCodeText() + " " + item.time + " " + item.price +
                      (item.rising != 0 ? " above" : ""));
    };
    windows.gradePrefix = [this] { return gradePrefix; };
    windows.gradeBlockWindow = [this] { return gradeWindow; };
    windows.userName = [this] { return userName; };
    windows.userNumber = [this] { return userName; };
    windows.showAccountNotice = [this](const std::string& text) { calls.push_back("notice " + text); };
    windows.instrumentChanged = [this](childframe::CZQChildFrame*, const foundation::StockCode& code) {
      calls.push_back("changed " + code.GetCodeText());
    };
    windows.requestAllData = [this](childframe::CZQChildFrame*) { calls.push_back("refresh"); };
    m_before = childframe::InstallFrameAnswerWindows(std::move(windows));
  }
  ~RecordingWindows() { childframe::InstallFrameAnswerWindows(std::move(m_before)); }
  RecordingWindows(const RecordingWindows&) = delete;
  RecordingWindows& operator=(const RecordingWindows&) = delete;

  bool statusWindow = false;
  std::string gradePrefix;
  std::string userName;
  platform::WindowHandle gradeWindow = 0;
  childframe::StockItemList pushCodes;
  std::vector<std::string> calls;

 private:
  childframe::FrameAnswerWindows m_before;
};

// The sample Shanghai and Shenzhen code tables of the date.
inline void BuildSampleTables(std::int32_t date = kSampleDate) {
  for (const marketdata::CodeTableMarket& market : quoteserver::SampleMarkets(date)) {
    const std::string record = marketdata::WriteMarketRecord(market);
    ASSERT_EQ(marketdata::BuildMarketTables(roadtest::Bytes(record)), 1);
  }
}

// A file answer of the type for a request head of that type.
inline std::string FileAnswer(std::uint16_t type, const std::string& name, const std::string& data,
                              std::uint32_t pathKind = 0, std::uint32_t stamp = 0) {
  const std::string head = roadtest::Packet(type);
  return quoteserver::FileAnswer(roadtest::Bytes(head), type, stamp, pathKind, name, data);
}

inline int LastUpdated(const std::string& key) {
  return foundation::ReadIniIntDefault("LastUpdated", key, 0, settings::GetProfileFilePath());
}

}  // namespace answertest
