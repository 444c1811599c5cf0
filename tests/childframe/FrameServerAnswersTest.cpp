// The page frame's program-wide answers: files and archives land in their folders, hostile names
// and counts change nothing outside them, and "LastUpdated" follows only a completed write.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "childframe/CZQChildFrame.h"
#include "childframe/ServerDataUpdates.h"
#include "childframe/ServerFiles.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "tests/childframe/FrameAnswerSupport.h"
#include "tests/support/TestFolder.h"
#include "tests/support/ZipArchive.h"

namespace {

namespace fs = std::filesystem;
using answertest::FileAnswer;
using answertest::LastUpdated;

std::string Zip(const testsupport::ZipEntries& entries) {
  const std::string path = testsupport::ProgramFolder() + "made.zip";
  EXPECT_TRUE(testsupport::WriteZip(path, entries));
  const std::string bytes = testsupport::ReadFile(path);
  fs::remove(path);
  return bytes;
}

std::set<std::string> Listing(const fs::path& folder, bool recursive) {
  std::set<std::string> names;
  if (recursive) {
    for (const auto& e : fs::recursive_directory_iterator(folder)) names.insert(e.path().string());
  } else {
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().string());
  }
  return names;
}

// The names of a shared folder that the hostile answers below would write ("evil..."): other
// programs create and remove their own files there meanwhile.
std::set<std::string> HostileNamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const std::string& name : Listing(folder, false)) {
    if (fs::path(name).filename().string().find("evil") != std::string::npos) names.insert(name);
  }
  return names;
}

// A counted answer: the count at 16, then the records from `first`.
std::string Counted(std::uint16_t type, std::int16_t count, const std::string& records, std::size_t first = 20) {
  platform::ByteWriter w;
  w.WriteU16LE(type);
  w.WriteZeros(14);
  w.WriteI16LE(count);
  w.WriteZeros(first - 18);
  w.WriteBytes(records);
  return w.ToString();
}

std::string CodeBytes(std::uint16_t market, const char* code) {
  platform::ByteWriter w;
  foundation::WriteStockCode(w, foundation::StockCode(market, code));
  return w.ToString();
}

class FrameServerAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override { answertest::BuildSampleTables(); }
  void TearDown() override {
    marketdata::DestroyAllTables();
    marketdata::ReleaseCurrentFinance(true);
    marketdata::ReleaseExRights(true);
  }
  void Dispatch(const std::string& bytes, std::int32_t serverType = 258) {
    CommEvent event = roadtest::AnswerEvent(bytes);
    event.serverType = serverType;
    frame.DispatchAnswer(&event);
  }
  std::string Setting(const std::string& name) const {
    return foundation::GetPathByKind(foundation::path_kind::kSetting) + name;
  }

  answertest::RecordingWindows windows;
  childframe::CZQChildFrame frame;
};

TEST_F(FrameServerAnswersTest, HostileNamesAndCountsChangeNothingOutsideTheirFolders) {
  const fs::path root = fs::path(testsupport::ProgramFolder()).parent_path();
  const std::set<std::string> around = HostileNamesIn(root.parent_path());
  std::string hugeLength = FileAnswer(0x0808, "_selfSetting.zip", "x", 4);
  hugeLength[416] = hugeLength[417] = hugeLength[418] = hugeLength[419] = '\xff';
  const std::string slip = Zip({{"../../evil-slip.txt", "x"}, {"/tmp/evil-abs.txt", "x"}, {"fine.ini", "[a]\r\n"}});
  const struct {
    const char* name;
    std::string answer;
  } cases[] = {
      {"archive named out of its folder", FileAnswer(0x0808, "../../evil.zip", slip, 4)},
      {"archive paired with another folder", FileAnswer(0x0808, "_selfSetting.zip", slip, 23)},
      {"archive of zip-slip entries", FileAnswer(0x0808, "_selfSetting.zip", slip, 4)},
      {"length beyond the answer", hugeLength},
      {"system sectors of zip-slip entries", FileAnswer(0x0806, "sysblock", slip)},
      {"sector named out of its folder", [] {
         platform::ByteWriter w;
         w.WriteU16LE(0x0408);
         w.WriteZeros(2);
         w.WriteU32LE(childframe::kSectorFileKey);
         w.WriteZeros(8);
         w.WriteGbkText("../../evil-sector", 32, platform::ByteWriter::TextField::kTerminated);
         w.WriteU32LE(3);
         w.WriteBytes(std::string_view("abc"));
         return w.ToString();
       }()},
      {"library as a formula file", [] {
         platform::ByteWriter w;
         w.WriteU16LE(0x0708);
         w.WriteZeros(22);
         w.WriteGbkText("../../evil.so", 256, platform::ByteWriter::TextField::kTerminated);
         w.WriteU32LE(4);
         w.WriteBytes(std::string_view("\x7f" "ELF"));
         return w.ToString();
       }()},
      {"finance records beyond the answer", Counted(0x0801, 32767, CodeBytes(0x1101, "600000") + std::string(160, '\0'))},
      {"ex-rights stream beyond the answer", Counted(0x0803, 0, std::string(16, '6'))},
      {"instrument records beyond the answer", Counted(0x0105, 32767, CodeBytes(0x1101, "600000"), 36)},
      {"movements beyond the answer", Counted(0x0A0C, 32767, CodeBytes(0x1101, "600000") + "12345678")},
      {"index quotes beyond the answer", Counted(0x0A02, 32767, CodeBytes(0x1100, "000001"))},
      {"disconnect text beyond the answer", [] {
         platform::ByteWriter w;
         w.WriteU16LE(0x080C);
         w.WriteZeros(18);
         w.WriteI32LE(0x7FFFFFFF);
         w.WriteBytes(std::string_view("bye"));
         return w.ToString();
       }()},
  };
  for (const auto& c : cases) {
    Dispatch(c.answer);
    // Every prefix too: refused cleanly.
    for (std::size_t n = 0; n < c.answer.size(); n += 37) Dispatch(c.answer.substr(0, n));
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HostileNamesIn(root.parent_path()), around);
  }
  // A name is reduced to its plain file name in its own folder.
  const std::string reduced = foundation::GetPathByKind(foundation::path_kind::kBlock) + "evil-sector.blk";
  EXPECT_TRUE(fs::exists(reduced));
  for (const std::string& path : Listing(root, true)) {
    if (path != fs::path(reduced).lexically_normal().string()) EXPECT_EQ(path.find("evil"), std::string::npos) << path;
  }
  EXPECT_FALSE(fs::exists("/tmp/evil-abs.txt"));
  EXPECT_EQ(LastUpdated("../../evil.zip"), 0);
}

TEST_F(FrameServerAnswersTest, ArchivesLandInTheirFoldersAndLastUpdatedFollowsTheWrite) {
  Dispatch(FileAnswer(0x0808, "_selfSetting.zip", Zip({{"mine.ini", "[a]\r\nb=1\r\n"}, {"sub/more.ini", "x"}}), 4, 777));
  EXPECT_EQ(testsupport::ReadFile(Setting("mine.ini")), "[a]\r\nb=1\r\n");
  EXPECT_TRUE(fs::exists(Setting("sub/more.ini")));
  EXPECT_TRUE(fs::exists(Setting("_selfSetting.zip")));
  EXPECT_EQ(LastUpdated("_selfSetting.zip"), 777);

  // The user's outside-function folder takes no program library from a server.
  Dispatch(FileAnswer(0x0808, "_selfExternDll.zip",
                      Zip({{"mine.fun", "f"}, {"evil.so", "x"}, {"wrapped", "DllFile\0\0\0x"}, {"elf", "\x7f" "ELF.."}}),
                      23, 5));
  const std::string externDll = foundation::GetPathByKind(foundation::path_kind::kExternDll);
  EXPECT_TRUE(fs::exists(externDll + "mine.fun"));
  for (const char* refused : {"evil.so", "wrapped", "elf"}) EXPECT_FALSE(fs::exists(externDll + refused)) << refused;

  // A damaged archive leaves "LastUpdated" as it was: the next start-up asks again.
  Dispatch(FileAnswer(0x0808, "_selfFace.zip", "not a zip", 28, 9));
  EXPECT_EQ(LastUpdated("_selfFace.zip"), 0);

  Dispatch(FileAnswer(0x0806, "sysblock", "damaged"));
  EXPECT_EQ(LastUpdated("sysblock"), 0);
  Dispatch(FileAnswer(0x0806, "sysblock", Zip({{"block.def", "[板块]\r\n"}})));
  EXPECT_TRUE(fs::exists(foundation::GetPathByKind(foundation::path_kind::kBlock) + "block.def"));
  EXPECT_EQ(LastUpdated("sysblock"), answertest::kSampleDate);

  // The full finance file: a file without a readable record changes nothing.
  Dispatch(FileAnswer(0x0811, "curfinance.fin", "garbage"));
  EXPECT_EQ(LastUpdated("curfinance.fin"), 0);
  marketdata::LoadCurrentFinance("");
  marketdata::SetFinanceRecord(foundation::StockCode(0x1101, "600000"), marketdata::FinanceRecord{});
  marketdata::SaveCurrentFinance();
  const std::string finance = testsupport::ReadFile(marketdata::GetDefaultFinancePath());
  marketdata::ReleaseCurrentFinance(false);
  Dispatch(FileAnswer(0x0811, "curfinance.fin", finance));
  EXPECT_EQ(marketdata::CountFinanceRecords(), 1);
  EXPECT_EQ(LastUpdated("curfinance.fin"), answertest::kSampleDate);

  // "hkstatic.dat" goes to the settings folder whatever folder its path names.
  Dispatch(FileAnswer(0x0505, "../../hkstatic.dat", "hk"));
  EXPECT_EQ(testsupport::ReadFile(Setting("hkstatic.dat")), "hk");
}

TEST_F(FrameServerAnswersTest, SectorAndFormulaFiles) {
  const auto sectorAnswer = [](std::uint32_t key, const char* name) {
    platform::ByteWriter w;
    w.WriteU16LE(0x0408);
    w.WriteZeros(2);
    w.WriteU32LE(key);
    w.WriteZeros(8);
    w.WriteGbkText(name, 32, platform::ByteWriter::TextField::kTerminated);
    w.WriteU32LE(3);
    w.WriteBytes(std::string_view("abc"));
    return w.ToString();
  };
  const std::string block = foundation::GetPathByKind(foundation::path_kind::kBlock);
  Dispatch(sectorAnswer(27191, "别的板块"));
  EXPECT_FALSE(fs::exists(block + "别的板块.blk"));
  Dispatch(sectorAnswer(childframe::kSectorFileKey, "我的板块"));
  EXPECT_EQ(testsupport::ReadFile(block + "我的板块.blk"), "abc");

  const auto formulaAnswer = [](const char* name) {
    platform::ByteWriter w;
    w.WriteU16LE(0x0708);
    w.WriteZeros(22);
    w.WriteGbkText(name, 256, platform::ByteWriter::TextField::kTerminated);
    w.WriteU32LE(2);
    w.WriteBytes(std::string_view("ab"));
    return w.ToString();
  };
  const std::string externDll = foundation::GetPathByKind(foundation::path_kind::kExternDll);
  std::intptr_t result = -1;
  std::string answer = formulaAnswer("new.fun");
  EXPECT_EQ(frame.SaveFormulaFile(roadtest::Bytes(answer), 0, &result, 0), 1);
  EXPECT_EQ(result, 0);  // no formula library here
  EXPECT_FALSE(fs::exists(externDll + "new.fun"));  // handed over, then deleted
  answer = formulaAnswer("tool.dll");
  EXPECT_EQ(frame.SaveFormulaFile(roadtest::Bytes(answer), 0, nullptr, 0), 0);
  EXPECT_FALSE(fs::exists(externDll + "tool.dll"));
}

TEST_F(FrameServerAnswersTest, FinanceUpdatesReplaceOrAddRecords) {
  const auto update = [](const char* code, float firstField) {
    std::string record = CodeBytes(0x1101, code);
    platform::ByteWriter w;
    w.WriteU32LE(20240105);
    w.WriteF32LE(firstField);
    w.WriteZeros(152);
    return Counted(0x0801, 1, record + w.ToString());
  };
  // Never loaded: a new code is dropped, but the date is still noted.
  Dispatch(update("600000", 1.5f));
  foundation::StockCode code(0x1101, "600000");
  EXPECT_EQ(marketdata::FindFinanceRecord(&code), nullptr);
  EXPECT_EQ(LastUpdated("curfinance.fin"), answertest::kSampleDate);

  marketdata::LoadCurrentFinance("");
  Dispatch(update("600000", 1.5f));
  ASSERT_NE(marketdata::FindFinanceRecord(&code), nullptr);
  EXPECT_EQ(marketdata::FindFinanceRecord(&code)->stamp, 20240105);
  EXPECT_FLOAT_EQ(marketdata::FindFinanceRecord(&code)->words[1], 1.5f);
  Dispatch(update("600000", 2.5f));
  EXPECT_FLOAT_EQ(marketdata::FindFinanceRecord(&code)->words[1], 2.5f);
  EXPECT_TRUE(fs::exists(marketdata::GetDefaultFinancePath()));
}

TEST_F(FrameServerAnswersTest, ExRightsUpdatesAreAddedOnceAndNewCodesGetAList) {
  marketdata::LoadExRights("");
  const auto stream = [](const std::vector<std::pair<const char*, int>>& groups) {
    platform::ByteWriter w;
    for (const auto& [code, events] : groups) {
      w.WriteGbkText(code, 16, platform::ByteWriter::TextField::kTerminated);
      for (int i = 0; i < events; ++i) {
        w.WriteU32LE(1704153600u + static_cast<std::uint32_t>(i) * 86400u);  // 2024-01-02 on
        w.WriteF32LE(0.1f);
        w.WriteF32LE(0.0f);
        w.WriteF32LE(0.0f);
        w.WriteF32LE(0.2f);
      }
      w.WriteI32LE(-1);
    }
    w.WriteI32LE(-1);
    platform::ByteWriter answer;
    answer.WriteU16LE(0x0803);
    answer.WriteZeros(14);
    answer.WriteI32LE(static_cast<std::int32_t>(w.Size()));
    answer.WriteBytes(w.ToString());
    return answer.ToString();
  };
  const std::string first = stream({{"600000", 2}, {"000002", 1}});
  Dispatch(first);
  Dispatch(first);  // sent again: nothing is appended twice
  foundation::StockCode pufa(0x1101, "600000"), vanke(0x1201, "000002");
  ASSERT_NE(marketdata::FindExRightsRecords(&pufa), nullptr);
  EXPECT_EQ(marketdata::FindExRightsRecords(&pufa)->size(), 2u);
  EXPECT_EQ(marketdata::FindExRightsRecords(&vanke)->size(), 1u);
  EXPECT_EQ(marketdata::FindExRightsRecords(&pufa)->front()->date, 20240102);

  // A stream that ends at once still notes the date and writes the set back.
  fs::remove(marketdata::GetDefaultExRightsPath());
  Dispatch(stream({}));
  EXPECT_EQ(LastUpdated("exright.dat"), answertest::kSampleDate);
  EXPECT_TRUE(fs::exists(marketdata::GetDefaultExRightsPath()));
}

TEST_F(FrameServerAnswersTest, InstrumentIntegersChangeOnlyWhenBothDiffer) {
  const foundation::StockCode pufa(0x1101, "600000");
  foundation::CStockRecord* stock = marketdata::FindStock(&pufa, false);
  ASSERT_NE(stock, nullptr);
  const std::int32_t close = stock->PreviousClose();
  const std::int32_t volume = stock->BaseVolume();
  const auto answer = [](const char* code, std::int32_t a, std::int32_t b) {
    platform::ByteWriter w;
    w.WriteBytes(CodeBytes(0x1101, code));
    w.WriteI32LE(a);
    w.WriteI32LE(b);
    w.WriteZeros(16);
    return Counted(0x0105, 1, w.ToString(), 36);
  };
  const struct {
    const char* name;
    std::string answer;
    std::int32_t close, volume;
    std::vector<std::string> calls;
  } cases[] = {
      {"only one differs", answer("600000", close + 1, volume), close, volume, {}},
      {"unknown code", answer("699999", 1, 2), close, volume, {}},
      {"both differ", answer("600000", close + 5, volume + 7), close + 5, volume + 7, {"changed 600000", "refresh"}},
  };
  for (const auto& c : cases) {
    windows.calls.clear();
    Dispatch(c.answer);
    EXPECT_EQ(stock->PreviousClose(), c.close) << c.name;
    EXPECT_EQ(stock->BaseVolume(), c.volume) << c.name;
    EXPECT_EQ(windows.calls, c.calls) << c.name;
  }
}

TEST_F(FrameServerAnswersTest, IndexQuotesAndMovementsReachTheirWindows) {
  platform::ByteWriter quote;
  quote.WriteBytes(CodeBytes(0x1100, "000001"));
  for (std::uint32_t v : {11u, 12u, 13u}) quote.WriteU32LE(v);
  for (std::uint16_t v = 1; v <= 6; ++v) quote.WriteU16LE(v);
  const std::string push = Counted(0x0A02, 1, quote.ToString());
  childframe::IndexQuote found;
  ASSERT_TRUE(childframe::FindIndexQuote(foundation::StockCode(0x1100, "000001"), found, roadtest::Bytes(push)));
  EXPECT_EQ(found.values[2], 13u);
  EXPECT_EQ(found.shorts[5], 6);
  EXPECT_FALSE(childframe::FindIndexQuote(foundation::StockCode(0x1200, "399001"), found, roadtest::Bytes(push)));

  Dispatch(push);
  EXPECT_TRUE(windows.calls.empty());  // no status window
  windows.statusWindow = true;
  Dispatch(push);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"index 000001 24", "index answer"}));

  windows.calls.clear();
  platform::ByteWriter moves;
  for (const char* code : {"600000", "699999"}) {
    moves.WriteBytes(CodeBytes(0x1101, code));
    moves.WriteU32LE(1);
    moves.WriteI32LE(10 * 3600 + 5 * 60 + 9);
    moves.WriteI32LE(7200000);  // 7200.000
    moves.WriteZeros(4);
  }
  Dispatch(Counted(0x0A0C, 2, moves.ToString()));
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"movement 600000 10:05:09 7200.000 above"}));
}

// Movement answers are read within their bytes: every cut of a good answer, counts beyond the
// records present, and random bytes under the movement type list only whole records of known
// stocks; each listed row carries the movement text the installed reader gives.
TEST_F(FrameServerAnswersTest, MovementAnswersAreReadWithinTheirBytes) {
  childframe::FrameAnswerWindows texts = childframe::GetFrameAnswerWindows();
  int textCalls = 0;
  texts.movementText = [&textCalls](std::span<const std::byte> record) {
    ++textCalls;
    return "text of " + std::to_string(record.size());
  };
  std::vector<std::string> rows;
  texts.addMovement = [&rows](const childframe::MovementItem& item) {
    rows.push_back(item.stock.GetCodeText() + " " + item.condition + " " + item.time + " " + item.price +
                   (item.rising != 0 ? " rising" : "") + " " + std::to_string(item.first) + "," +
                   std::to_string(item.second));
  };
  childframe::FrameAnswerWindows before = childframe::InstallFrameAnswerWindows(std::move(texts));
  platform::ByteWriter moves;
  for (const char* code : {"600000", "699999", "600036"}) {
    moves.WriteBytes(CodeBytes(0x1101, code));
    moves.WriteU32LE(0x10);
    moves.WriteI32LE(9 * 3600 + 31 * 60);
    moves.WriteI32LE(1000);  // 1.000
    moves.WriteF32LE(1200.0F);
  }
  const std::string good = Counted(0x0A0C, 3, moves.ToString());
  const std::string first = "600000 text of 24 09:31:00 1.000 -1,-1";
  const std::string third = "600036 text of 24 09:31:00 1.000 -1,-1";
  const auto listed = [&](const std::string& answer) {
    rows.clear();
    return childframe::ListAbnormalMovements(roadtest::Bytes(answer), childframe::GetFrameAnswerWindows());
  };

  // Whole: the unknown stock in the middle is skipped.
  EXPECT_EQ(listed(good), 2);
  EXPECT_EQ(rows, (std::vector<std::string>{first, third}));
  // Every cut: only the whole records before the cut.
  for (std::size_t size = 0; size < good.size(); ++size) {
    const std::size_t whole = size < 20 ? 0 : (size - 20) / 24;
    const int expected = (whole >= 1 ? 1 : 0) + (whole >= 3 ? 1 : 0);
    EXPECT_EQ(listed(good.substr(0, size)), expected) << size;
  }
  // Counts beyond the records, below zero or zero.
  const struct {
    std::int16_t count;
    int listed;
  } counts[] = {{32767, 2}, {4, 2}, {1, 1}, {0, 0}, {-1, 0}, {-32768, 0}};
  for (const auto& c : counts) EXPECT_EQ(listed(Counted(0x0A0C, c.count, moves.ToString())), c.listed) << c.count;
  // Random bytes under the movement head: never more rows than whole records.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string records(static_cast<std::size_t>(round * 7 % 170), '\0');
    for (char& c : records) {
      seed = seed * 1103515245u + 12345u;
      c = static_cast<char>(seed >> 16);
    }
    const int count = listed(Counted(0x0A0C, static_cast<std::int16_t>(seed & 0x7FFF), records));
    EXPECT_LE(count, static_cast<int>(records.size() / 24)) << round;
  }
  childframe::InstallFrameAnswerWindows(std::move(before));
}

}  // namespace
