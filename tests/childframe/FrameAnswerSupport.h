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

// Records what the frame hands to the windows of other subsystems; answers as told.
class RecordingWindows : public childframe::CFrameAnswerWindows {
 public:
  RecordingWindows() { m_before = childframe::InstallFrameAnswerWindows(this); }
  ~RecordingWindows() override { childframe::InstallFrameAnswerWindows(m_before); }

  bool HasMainStatusWindow() override { return statusWindow; }
  void DrawIndex(const foundation::StockCode& code, std::span<const std::byte> quote) override {
    calls.push_back("index " + code.GetCodeText() + " " + std::to_string(quote.size()));
  }
  void UpdateIndexQuotes(std::span<const std::byte>) override { calls.push_back("index answer"); }
  void ReloadNews() override { calls.push_back("news"); }
  childframe::StockItemList PushCodes() override { return pushCodes; }
  bool ReloadInfoTree(const std::string& treeFile) override {
    calls.push_back("tree");
    return true;
  }
  void AddMovement(const childframe::MovementItem& item) override {
    calls.push_back("movement " + item.stock->GetCodeText() + " " + item.time + " " + item.value +
                    (item.aboveReference ? " above" : ""));
  }
  std::string GradePrefix() override { return gradePrefix; }
  platform::WindowHandle GradeBlockWindow() override { return gradeWindow; }
  std::string UserName() override { return userName; }
  std::string UserNumber() override { return userName; }
  void ShowAccountNotice(const std::string& text) override { calls.push_back("notice " + text); }
  void InstrumentChanged(childframe::CZQChildFrame*, const foundation::StockCode& code) override {
    calls.push_back("changed " + code.GetCodeText());
  }
  void RequestAllData(childframe::CZQChildFrame*) override { calls.push_back("refresh"); }

  bool statusWindow = false;
  std::string gradePrefix;
  std::string userName;
  platform::WindowHandle gradeWindow = 0;
  childframe::StockItemList pushCodes;
  std::vector<std::string> calls;

 private:
  childframe::CFrameAnswerWindows* m_before = nullptr;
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
