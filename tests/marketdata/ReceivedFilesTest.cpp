// Files received from the servers: where each one goes, the refusal of names that would leave
// their folder, download stamps, the finance and ex-rights tables, the follow-ups and the
// commentary lists.

#include <QDir>
#include <QFile>

#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/ReceivedFiles.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/Window.h"

#include "tests/marketdata/StoreTestSupport.h"

namespace {

class ReceivedFiles : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetReceivedFiles();
    ResetInfoProviderName();
    m_settings = GetPathByKind(path_kind::kSetting);
  }
  void TearDown() override {
    ResetReceivedFiles();
    ResetInfoProviderName();
    StoreTest::TearDown();
  }

  static std::string Answer(std::uint16_t type, const std::string& name, const std::string& data,
                            std::uint32_t key = 0, StockCode code = {}, const std::string& entry = "",
                            const std::string& prefix = "", std::uint8_t stampByte = 7) {
    platform::ByteWriter writer;
    writer.WriteU16LE(type);
    writer.WriteZeros(2);
    writer.WriteU32LE(key);
    WriteStockCode(writer, code);
    for (int i = 0; i < 16; ++i) writer.WriteU8(static_cast<std::uint8_t>(stampByte + i));
    writer.WriteGbkText(entry, 128, platform::ByteWriter::TextField::kTerminated);
    writer.WriteGbkText(prefix, 64, platform::ByteWriter::TextField::kTerminated);
    writer.WriteGbkText(name, 192, platform::ByteWriter::TextField::kTerminated);
    writer.WriteI32LE(static_cast<std::int32_t>(data.size()));
    writer.WriteBytes(data);
    return writer.ToString();
  }

  static ReceivedFileResult Receive(const std::string& answer) { return HandleReceivedFile(Bytes(answer)); }

  bool HasStamp(const std::string& folder, const std::string& name) const {
    DownloadStamp stamp{};
    return ReadDownloadStamp(stamp, folder, name) == 1 && stamp[0] == std::byte{7};
  }

  std::string m_settings;
};

TEST_F(ReceivedFiles, ServerNamesStayInsideTheirFolder) {
  const std::string profileBefore = testsupport::WriteFile("Setting/FennoStar.ini", "[A]\r\nb=1\r\n");
  QDir().mkpath(QString::fromStdString(m_settings + "Data"));
  struct Case {
    const char* sent;
    bool written;
    const char* where;  // below the program folder
  };
  const Case cases[] = {
      {"condition.ini", true, "Setting/condition.ini"},
      {"Data\\condition.ini", true, "Setting/Data/condition.ini"},
      {"Data/hkstatic.dat", true, "Setting/Data/hkstatic.dat"},
      {"Missing\\condition.ini", false, ""},  // no folder is made for a server
      {"../FennoStar.ini", false, ""},
      {"..\\..\\FennoStar.ini", false, ""},
      {"/etc/x.ini", false, ""},
      {"a\\..\\b.ini", false, ""},
      {"Data\\\\x.ini", false, ""},
      {"C:x.ini", false, ""},
      {"..", false, ""},
      {"report.dat", true, "DownloadDataTemp/report.dat"},
      {"../../outside.dat", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    const ReceivedFileResult result = Receive(Answer(0x0505, c.sent, "[A]\r\nb=1\r\n"));
    EXPECT_EQ(result.written, c.written);
    EXPECT_EQ(result.refused, !c.written);
    if (c.written) {
      EXPECT_EQ(result.path, testsupport::ProgramFolder() + c.where);
      EXPECT_EQ(testsupport::ReadFile(result.path), "[A]\r\nb=1\r\n");
      const std::string folder = result.path.substr(0, result.path.find('/', testsupport::ProgramFolder().size()) + 1);
      EXPECT_TRUE(HasStamp(folder, result.path.substr(folder.size())));
    }
  }
  EXPECT_EQ(testsupport::ReadFile(profileBefore), "[A]\r\nb=1\r\n");
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "../outside.dat"));
  EXPECT_FALSE(QDir(QString::fromStdString(m_settings + "Missing")).exists());
}

TEST_F(ReceivedFiles, TheStampIsRecordedOnlyForAFileWritten) {
  // A folder in the file's place: the write fails, so no stamp says the file is there.
  QDir().mkpath(QString::fromStdString(m_settings + "sjsxxn.ini"));
  EXPECT_FALSE(Receive(Answer(0x0505, "sjsxxn.ini", "x")).written);
  DownloadStamp stamp{};
  EXPECT_EQ(ReadDownloadStamp(stamp, m_settings, "sjsxxn.ini"), 0);
  // Data longer than the answer holds is not readable: nothing is written or stamped.
  std::string answer = Answer(0x0505, "condition.ini", "0123456789");
  answer.resize(answer.size() - 1);
  EXPECT_FALSE(Receive(answer).written);
  EXPECT_FALSE(testsupport::FileExists(m_settings + "condition.ini"));
  EXPECT_EQ(ReadDownloadStamp(stamp, m_settings, "condition.ini"), 0);
  // An answer shorter than its head is ignored.
  EXPECT_FALSE(Receive(answer.substr(0, 300)).written);
  // "welcome.htm" is neither stored nor stamped.
  EXPECT_FALSE(Receive(Answer(0x0505, "Welcome.HTM", "x")).written);
  EXPECT_FALSE(testsupport::FileExists(m_settings + "Welcome.HTM"));
}

// A server replaces only the settings files it sends: a "DovuRev.INI" naming a store folder
// outside the program folder made the next start write the store there. The settings files it
// may replace keep only their well-formed sections, keys and values.
TEST_F(ReceivedFiles, AServerReplacesOnlyTheSettingsFilesItSends) {
  testsupport::WriteFile("Setting/NegativeIndex.ini", "[SHOWVALUE]\r\n1100=neg1100.ini\r\n1200=\r\n9999=FennoStar.ini\r\n");
  const std::string dovuRev = testsupport::WriteFile("Setting/DovuRev.INI", "[数据读取路径]\r\n盘后数据=\r\n");
  const struct Row {
    const char* sent;
    bool written;
  } rows[] = {
      {"DovuRev.INI", false},        {"dovurev.ini", false},       {"FennoStar.ini", false},
      {"Communication.ini", false},  {"DownLoadCfg.cfg", false},   {"notes.ini", false},
      {"ColorTempl.cfg", false},     {"default.htm", false},       {"NegativeIndex.ini", false},
      {"dynnews.ini", true},         {"SelectStockTree.ini", true}, {"InfoTree.ini", true},
      {"neg1100.ini", true},         {"1200.ini", true},           {"hkstatic.dat", true},
      {"SysBlock.dat", true},
  };
  for (const Row& row : rows) {
    QFile::remove(QString::fromStdString(m_settings + "runlog.dat"));
    const ReceivedFileResult result = Receive(Answer(0x0505, row.sent, "[数据读取路径]\r\n盘后数据=/tmp\r\n"));
    EXPECT_EQ(result.written, row.written) << row.sent;
    EXPECT_EQ(result.refused, !row.written) << row.sent;
    const std::string log = platform::GbkToUtf8(testsupport::ReadFile(m_settings + "runlog.dat"));
    EXPECT_EQ(log.find(row.sent) != std::string::npos, !row.written) << row.sent << ": " << log;
  }
  EXPECT_EQ(testsupport::ReadFile(dovuRev), "[数据读取路径]\r\n盘后数据=\r\n");

  const std::string sent =
      "odd line\r\nbefore=any section\r\n[节]\r\n =blank key\r\n键=1\r\n键=2\r\n;comment\r\n[second]\r\nb=x\r\n";
  const ReceivedFileResult result = Receive(Answer(0x0505, "condition.ini", platform::Utf8ToGbk(sent)));
  ASSERT_TRUE(result.written);
  EXPECT_EQ(platform::GbkToUtf8(testsupport::ReadFile(result.path)), "[节]\r\n键=1\r\n[second]\r\nb=x\r\n");
  // The other files are taken as sent.
  const std::string bytes("\x01\x02\x00\x03", 4);
  ASSERT_TRUE(Receive(Answer(0x0505, "hkstatic.dat", bytes)).written);
  EXPECT_EQ(testsupport::ReadFile(m_settings + "hkstatic.dat"), bytes);
}

// The trading client hears of every code-information file written, whoever waits for it.
TEST_F(ReceivedFiles, EveryWrittenCodeInformationFileIsAnnounced) {
  std::vector<std::string> written;
  ReceivedFileHooks hooks;
  hooks.moniCodeWritten = [&](const std::string& path) { written.push_back(path); };
  InstallReceivedFileHooks(hooks);
  EXPECT_TRUE(Receive(Answer(0x0505, "monicodedata.dat", "m", 12345)).written);
  EXPECT_TRUE(Receive(Answer(0x0505, "MoniCodeData.dat", "n")).written);
  EXPECT_TRUE(Receive(Answer(0x0505, "clientversion.ini", "v")).written);
  const std::string path = GetAppDirectory() + "Exchange/JySetting/MoniCodeData.dat";
  EXPECT_EQ(written, (std::vector<std::string>{path, path}));
}

TEST_F(ReceivedFiles, FollowUpsGoToTheHooksAndNothingIsOpenedOrRun) {
  std::vector<std::string> events;
  ReceivedFileHooks hooks;
  hooks.startSectorUpdate = [&](const std::string& ini, const std::string& dat) { events.push_back("sector " + ini + " " + dat); };
  hooks.clientVersion = [&](const std::string& path) { events.push_back("version " + path); };
  hooks.helpFile = [&](const std::string& path) { events.push_back("help " + path); };
  hooks.listFile = [&](std::span<const std::byte> answer) { events.push_back("list " + std::to_string(answer.size())); };
  hooks.moniCodeData = [&](platform::WindowHandle, const std::string& path) { events.push_back("moni " + path); };
  InstallReceivedFileHooks(hooks);

  EXPECT_TRUE(Receive(Answer(0x0505, "sysblock.dat", "d")).written);
  EXPECT_EQ(PendingSysBlockPair(), 0x0001);
  EXPECT_TRUE(Receive(Answer(0x0505, "SysBlock.ini", "i")).written);
  EXPECT_EQ(PendingSysBlockPair(), 0);
  EXPECT_TRUE(Receive(Answer(0x0505, "sysblock.dat", "d")).written);
  EXPECT_TRUE(Receive(Answer(0x0505, "clientversion.ini", "v")).written);
  EXPECT_TRUE(Receive(Answer(0x0505, "guide.chm", "h")).written);
  const std::string list = Answer(0x0505, "AmberladList.ini", "l");
  EXPECT_FALSE(Receive(list).written);
  // A key that names no waiting window: the file is written, nobody is told.
  EXPECT_TRUE(Receive(Answer(0x0505, "monicodedata.dat", "m", 12345)).written);
  EXPECT_EQ(testsupport::ReadFile(GetAppDirectory() + "Exchange/JySetting/MoniCodeData.dat"), "m");
  EXPECT_TRUE(HasStamp(GetAppDirectory() + "Exchange/JySetting/", "MoniCodeData.dat"));

  const std::vector<std::string> expected{
      "sector " + m_settings + "SysBlock.ini " + m_settings + "SysBlock.dat",
      "version " + m_settings + "clientversion.ini",
      "help " + m_settings + "guide.chm",
      "list " + std::to_string(list.size()),
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(PendingSysBlockPair(), 0x0001);

  // A registered live window hears of the file once.
  platform::Window window;
  ExpectMoniCodeData(window.Handle());
  events.clear();
  Receive(Answer(0x0505, "MoniCodeData.dat", "n", window.Handle()));
  Receive(Answer(0x0505, "MoniCodeData.dat", "o", window.Handle()));
  EXPECT_EQ(events, (std::vector<std::string>{"moni " + GetAppDirectory() + "Exchange/JySetting/MoniCodeData.dat"}));
}

TEST_F(ReceivedFiles, InformationFilesGoBelowTheirProviderAndColumn) {
  ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行")})), 1);
  const StockCode code(0x1101, "600000");
  const std::string info = GetPathByKind(path_kind::kInfoData);
  struct Case {
    std::uint16_t type;
    const char* entry;
    const char* name;
    const char* prefix;
    const char* where;  // below the information folder; empty: refused
  };
  const Case cases[] = {
      {0x0501, "%sF10资讯路径;巨潮资讯;公司资料", "dir\\f10.txt", "", "巨潮资讯/公司资料/f10.txt"},
      {0x0502, "%sF10资讯路径;巨潮资讯;", "x.txt", "", "巨潮资讯/上证F10资讯路径/x.txt"},
      {0x0503, "%s特色资讯路径;巨潮资讯;col", "a/b.htm", "P", "巨潮资讯/col/P-b.htm"},
      {0x0504, "", "../../user.txt", "", "UsrDefInfo/user.txt"},
      {0x0501, "%sF10资讯路径;../..;col", "x.txt", "", ""},
      {0x0501, "%sF10资讯路径;巨潮资讯;a/b", "x.txt", "", ""},
      {0x0503, "%sF10资讯路径;巨潮资讯;col", "x.txt", "../", ""},
      {0x0501, "%sF10资讯路径;巨潮资讯;col", "..", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReceivedFileResult result = Receive(Answer(c.type, c.name, "info", 0, code, c.entry, c.prefix));
    if (std::string(c.where).empty()) {
      EXPECT_FALSE(result.written);
      continue;
    }
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.path, info + c.where);
    EXPECT_EQ(testsupport::ReadFile(info + c.where), "info");
  }
  // An unknown instrument: nothing is stored.
  EXPECT_FALSE(Receive(Answer(0x0501, "y.txt", "info", 0, StockCode(0x1101, "600009"), cases[0].entry)).written);
}

TEST_F(ReceivedFiles, FinanceTablesAreReplacedAndSavedNotStored) {
  ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行")}, 20240105)), 1);
  platform::ByteWriter finance;
  finance.WriteZeros(16);
  WriteStockCode(finance, StockCode(0x1101, "600000"));
  finance.WriteZeros(4);
  for (int i = 1; i < 40; ++i) finance.WriteF32LE(static_cast<float>(i));
  Receive(Answer(0x0505, "CurFinance.FIN", finance.ToString()));
  EXPECT_FALSE(testsupport::FileExists(m_settings + "CurFinance.FIN"));
  const StockCode code(0x1101, "600000");
  const FinanceRecord* record = FindFinanceRecord(&code);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->words[1], 1.f);
  EXPECT_EQ(record->words[39], 39.f);
  EXPECT_TRUE(testsupport::FileExists(GetDefaultFinancePath()));
  EXPECT_EQ(ReadIniIntDefault("LastUpdated", "CurFinance.FIN", 0, m_settings + "FennoStar.ini"), 20240105);

  // Two blocks: one without records, one with the event of 15 June 2009; then the end marker.
  platform::ByteWriter rights;
  WriteStockCode(rights, StockCode(0x1101, "600001"));
  rights.WriteZeros(8);
  rights.WriteI32LE(-1);
  WriteStockCode(rights, StockCode(0x1101, "600000"));
  rights.WriteZeros(8);
  rights.WriteU32LE((2009u << 20) | (6u << 16) | (15u << 11));
  rights.WriteF32LE(0.5f);
  rights.WriteF32LE(0.f);
  rights.WriteF32LE(0.f);
  rights.WriteF32LE(0.2f);
  rights.WriteI32LE(-1);
  rights.WriteI32LE(-1);
  EXPECT_EQ(ApplyFinanceFile(Bytes(rights.ToString()), "exright.dat"), 1);
  ExRightsItems* items = FindExRightsRecords(&code);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ((*items)[0]->date, 20090615);
  EXPECT_FLOAT_EQ((*items)[0]->divisor, 1.5f);
  const StockCode empty(0x1101, "600001");
  EXPECT_TRUE(FindExRightsRecords(&empty)->empty());
  EXPECT_EQ(ApplyFinanceFile(Bytes(rights.ToString()), "other.dat"), 0);
}

std::string CommentaryAnswer(std::uint16_t column, const std::vector<std::tuple<int, int, std::string, int, std::string>>& items) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0A08);
  writer.WriteZeros(14);
  writer.WriteU16LE(column);
  writer.WriteI16LE(static_cast<std::int16_t>(items.size()));
  for (const auto& [first, second, title, kind, text] : items) {
    writer.WriteI32LE(first);
    writer.WriteI32LE(second);
    writer.WriteGbkText(title, 64);
    writer.WriteU16LE(static_cast<std::uint16_t>(kind));
    const std::string gbk = platform::Utf8ToGbk(text);
    writer.WriteU16LE(static_cast<std::uint16_t>(gbk.size()));
    writer.WriteBytes(gbk);
    if (gbk.empty()) writer.WriteZeros(1);  // an empty item takes one byte more
  }
  return writer.ToString();
}

TEST_F(ReceivedFiles, CommentaryListsKeepOneDayPerColumn) {
  testsupport::WriteFile("Setting/serversetting.ini",
                         platform::Utf8ToGbk("[实时解盘-258]\r\n7=行情栏;x\r\n[实时解盘-263]\r\n7=港股栏 ; y\r\n8=../evil\r\n"));
  int type = 0;
  std::vector<std::string> all;
  EXPECT_EQ(GetServerSettingPath(7, &all, &type), "港股栏");
  EXPECT_EQ(type, 263);
  EXPECT_EQ(all, (std::vector<std::string>{"港股栏", "../evil", "行情栏"}));
  EXPECT_EQ(GetServerSettingPath(9, nullptr, &type), "");
  EXPECT_EQ(type, -1);

  const std::string folder = GetInfoFavoritesPath("实时解盘");
  StoreCommentaryItems(Bytes(CommentaryAnswer(7, {{20240105, 1, "", 2, ""}, {20240105, 2, "标题", 1, "短评"},
                                                  {20240105, 3, "长", 2, "长文内容"}})));
  auto saved = LoadFixedRecords520(folder + "港股栏.fav");
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(testsupport::ReadFile(folder + "港股栏/202401053.cnt"), platform::Utf8ToGbk("长文内容"));
  EXPECT_EQ(testsupport::ReadFile(folder + "港股栏/202401051.cnt"), "");
  // The same item again is not added; an item of another day starts the list anew.
  StoreCommentaryItems(Bytes(CommentaryAnswer(7, {{20240105, 2, "标题", 1, "短评"}})));
  EXPECT_EQ(LoadFixedRecords520(folder + "港股栏.fav").size(), 3u);
  StoreCommentaryItems(Bytes(CommentaryAnswer(7, {{20240108, 1, "新", 1, "x"}})));
  EXPECT_EQ(LoadFixedRecords520(folder + "港股栏.fav").size(), 1u);
  // A column name that is not a plain name stores nothing; an unknown column goes to "none".
  StoreCommentaryItems(Bytes(CommentaryAnswer(8, {{20240105, 1, "t", 2, "x"}})));
  EXPECT_FALSE(testsupport::FileExists(folder + "../evil.fav"));
  StoreCommentaryItems(Bytes(CommentaryAnswer(99, {{20240105, 1, "t", 2, "x"}})));
  EXPECT_EQ(LoadFixedRecords520(folder + "none.fav").size(), 1u);
  // An item cut short ends the answer without a crash.
  const std::string whole = CommentaryAnswer(99, {{20240106, 5, "t", 2, "abcdef"}});
  StoreCommentaryItems(Bytes(whole.substr(0, whole.size() - 2)));
  EXPECT_EQ(LoadFixedRecords520(folder + "none.fav").size(), 1u);
}

}  // namespace
