// Information sites and files: the provider of the quote site, market information names, URL
// templates, information folders, download stamps, request records and the stored entries.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <set>

#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

using namespace foundation;

namespace {

class InfoSites : public testing::Test {
 protected:
  void SetUp() override {
    ResetInfoProviderName();
    platform::ClearProfileCache();
    m_settings = GetPathByKind(path_kind::kSetting);
  }
  void TearDown() override { ResetInfoProviderName(); }
  void SetSite(const std::string& site) {
    WriteIniString("行情站点信息", "Socket/Http/Https_Cur_Server", site, m_settings + "Communication.ini");
  }
  std::string m_settings;
};

TEST_F(InfoSites, TheProviderFollowsTheSiteAndTheListOfProviders) {
  SetSite("站点一");
  // Nothing stored and no list: empty, and nothing written.
  EXPECT_EQ(GetInfoProviderName(), "");
  EXPECT_FALSE(testsupport::FileExists(m_settings + "FennoStar.ini"));
  // A stored provider without a list is taken unchecked.
  WriteIniString("资讯商配置", "站点一", "旧资讯", m_settings + "FennoStar.ini");
  EXPECT_EQ(GetInfoProviderName(), "旧资讯");
  // A provider that the list no longer holds gives way to the list's first, which is stored.
  ResetInfoProviderName();
  WriteIniString("新资讯", "k", "v", m_settings + "infopath.ini");
  WriteIniString("巨潮资讯", "k", "v", m_settings + "infopath.ini");
  EXPECT_EQ(GetInfoProviderName(), "新资讯");
  EXPECT_EQ(ReadIniStringValue("资讯商配置", "站点一", "", m_settings + "FennoStar.ini"), "新资讯");
  SetInfoProviderName("巨潮资讯", false);
  EXPECT_EQ(GetInfoProviderName(), "巨潮资讯");
  EXPECT_EQ(ReadIniStringValue("资讯商配置", "站点一", "", m_settings + "FennoStar.ini"), "新资讯");
}

TEST_F(InfoSites, MarketInformationNames) {
  struct Case {
    MarketType type;
    const char* juchao;
    const char* other;
  };
  const Case cases[] = {
      {0x2101, "港股", "港股"},         {0x1103, "上证债券", "上证"}, {0x110A, "上证权证", "上证"},
      {0x1104, "上证基金", "上证"},     {0x1101, "上证", "上证"},     {0x1203, "深证债券", "深证"},
      {0x120A, "深证权证", "深证"},
      // Shenzhen funds have their own folder, not Shanghai's.
      {0x1204, "深证基金", "深证"},
      {0x1201, "深证", "深证"},         {0x1130, "股票", "股票"},     {0x4101, "期货", "期货"},
      {0x8001, "外汇", "外汇"},         {0x5001, "外盘", "外盘"},     {0x3001, "未知", "未知"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(GetMarketInfoFolderName(c.type, "巨潮资讯"), c.juchao);
    EXPECT_EQ(GetMarketInfoFolderName(c.type, "别家"), c.other);
  }
}

TEST_F(InfoSites, UrlsAndPathFields) {
  const StockCode shanghai(0x1101, "600000");
  EXPECT_EQ(ExpandInfoUrl("HTTP://X/$JYS/$Code.HTM", &shanghai), "http://x/shase/600000.htm");
  const StockCode futures(0x4101, "A0909");
  EXPECT_EQ(ExpandInfoUrl("$jys-$code", &futures), "future-A0909");
  EXPECT_EQ(ExpandInfoUrl("Keep $JYS", nullptr), "Keep $JYS");
  EXPECT_EQ(JoinInfoPathFields("a", "", "c", ""), "a; ;c; ");
  const InfoPathFields three = ParseInfoPathEntry(" a ; b;c");
  EXPECT_EQ(three.keyFormat, "a");
  EXPECT_EQ(three.provider, "b");
  EXPECT_EQ(three.key, "c");
  EXPECT_EQ(three.file, "infopath.ini");
  EXPECT_EQ(ParseInfoPathEntry("a;b;c; other.ini ").file, "other.ini");
}

TEST_F(InfoSites, FoldersAndSettingsFilesStayInTheirPlace) {
  const StockCode code(0x1101, "600000");
  const std::string info = GetPathByKind(path_kind::kInfoData);
  InfoFileLocation location;
  // A missing key is written with an empty value so that the file lists it.
  EXPECT_EQ(MakeInfoFileDir(&code, kInfoKeyF10, location, true, "巨潮资讯", "", "infopath.ini"), 0);
  std::vector<std::string> keys;
  ReadIniKeyNames("巨潮资讯", keys, m_settings + "infopath.ini");
  EXPECT_EQ(keys, std::vector<std::string>{"上证F10资讯路径"});
  WriteIniString("巨潮资讯", "上证F10资讯路径", "http://h/$code/%s.htm;;html", m_settings + "infopath.ini");
  EXPECT_EQ(MakeInfoFileDir(&code, kInfoKeyF10, location, true, "巨潮资讯", "", "infopath.ini"), 1);
  EXPECT_EQ(location.url, "http://h/600000/600000.htm");
  EXPECT_EQ(location.contentKind, "html");
  EXPECT_EQ(location.folder, info + "巨潮资讯/上证F10资讯路径/");
  EXPECT_TRUE(QDir(QString::fromStdString(location.folder)).exists());

  // Names from answers that would leave their folder are refused, and nothing is written.
  struct Case {
    const char* provider;
    const char* key;
    const char* file;
  };
  const Case refused[] = {
      {"..", "k", "infopath.ini"}, {"p/q", "k", "infopath.ini"}, {"p", "../k", "infopath.ini"},
      {"p", "k", "../FennoStar.ini"}, {"p", "k", "/etc/passwd"}, {"p", "k", "a\\b.ini"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.provider) + " " + c.key + " " + c.file);
    InfoFileLocation out;
    out.folder = "untouched";
    EXPECT_EQ(MakeInfoFileDir(&code, kInfoKeyF10, out, true, c.provider, c.key, c.file), 0);
    EXPECT_EQ(out.folder, "untouched");
  }
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "FennoStar.ini"));
  EXPECT_EQ(GetInfoFavoritesPath(""), info + "Favorites/");
  EXPECT_EQ(GetInfoFavoritesPath("../x"), "");
  EXPECT_EQ(GetUserInfoDir(), info + "UsrDefInfo/");
}

TEST_F(InfoSites, RequestRecords) {
  const StockCode code(0x1101, "600000");
  EXPECT_TRUE(BuildInfoFileRequest(&code, 1, 0x0505, kInfoKeyF10, 9, nullptr, "p", "k", "").empty());
  EXPECT_TRUE(BuildInfoFileRequest(&code, 1, 0x0601, kInfoKeyF10, 9, nullptr, "p", "k", "").empty());
  WriteIniString("p", "k", "http://h/$code.htm", m_settings + "SecretTree.ini");
  const std::vector<std::byte> info = BuildInfoFileRequest(&code, 5, 0x0501, kInfoKeyF10, 77, nullptr, "p", "k", "SecretTree.ini");
  ASSERT_EQ(info.size(), 420u);
  platform::ByteReader reader{std::span<const std::byte>(info)};
  std::uint16_t type = 0;
  std::uint8_t tag = 0, kind = 0;
  std::uint32_t key = 0;
  std::int16_t count = 0;
  reader.ReadU16LE(type);
  reader.ReadU8(tag);
  reader.ReadU8(kind);
  reader.ReadU32LE(key);
  reader.Seek(16);
  reader.ReadI16LE(count);
  EXPECT_EQ(type, 0x0501);
  EXPECT_EQ(tag, 5);
  EXPECT_EQ(kind >> 2, 3);
  EXPECT_EQ(key, 77u);
  EXPECT_EQ(count, 50);
  EXPECT_EQ(platform::GbkFieldToUtf8(std::span<const std::byte>(info).subspan(228, 192)), "http://h/600000.htm");
  EXPECT_EQ(platform::GbkFieldToUtf8(std::span<const std::byte>(info).subspan(36, 128)), "%sF10资讯路径;p;k;SecretTree.ini");

  EXPECT_TRUE(BuildConfigFileRequest("", 1, 2, 0x0405, 0).empty());
  WriteIniInt("站点公共信息", "当前版本号", 42, m_settings + "site.ini");
  const std::vector<std::byte> config = BuildConfigFileRequest(m_settings + "site.ini", 1, 0x1234, 0x0405, 0);
  ASSERT_EQ(config.size(), 308u);
  platform::ByteReader configReader{std::span<const std::byte>(config)};
  std::uint16_t value = 0;
  std::int32_t version = 0;
  configReader.Seek(20);
  configReader.ReadU16LE(value);
  configReader.Seek(24);
  configReader.ReadI32LE(version);
  EXPECT_EQ(value, 0x1234);
  EXPECT_EQ(version, 42);

  // A file download request carries the stamp of the file received before.
  const std::string folder = GetPathByKind(path_kind::kDownloadDataTemp);
  testsupport::WriteFile("DownloadDataTemp/a.dat", "x");
  DownloadStamp stamp{};
  for (std::size_t i = 0; i < stamp.size(); ++i) stamp[i] = static_cast<std::byte>(0xA0 + i);
  ASSERT_EQ(WriteDownloadStamp(stamp, folder, "a.dat"), 1);
  const std::vector<std::byte> download = BuildFileDownloadRequest(folder + "a.dat", 2, false, 0, 3);
  ASSERT_EQ(download.size(), 436u);
  EXPECT_EQ(download[20], std::byte{0xA0});
  EXPECT_EQ(download[31], std::byte{0xAB});
  EXPECT_EQ(download[32], std::byte{1});
  EXPECT_EQ(platform::GbkFieldToUtf8(std::span<const std::byte>(download).subspan(228, 192)), "a.dat");
  // Once the file is gone its stamp is forgotten.
  QFile::remove(QString::fromStdString(folder + "a.dat"));
  DownloadStamp read{};
  read[0] = std::byte{0x55};
  EXPECT_EQ(ReadDownloadStamp(read, folder, "a.dat"), 0);
  EXPECT_EQ(read[0], std::byte{0x55});
  testsupport::WriteFile("DownloadDataTemp/a.dat", "x");
  EXPECT_EQ(ReadDownloadStamp(read, folder, "a.dat"), 0);
}

InfoRecord Record(std::uint32_t date, std::uint32_t stamp, const std::string& title) {
  InfoRecord record{};
  platform::ByteWriter writer{std::span<std::byte>(record)};
  writer.Seek(3);
  writer.WriteU32LE(date);
  writer.WriteU32LE(stamp);
  writer.WriteGbkText(title, 64);
  return record;
}

TEST_F(InfoSites, InformationDataLayouts) {
  struct Case {
    std::string data;
    bool found;
    std::size_t offset;
    std::size_t count;
  };
  const Case cases[] = {
      {"zqinfo" + std::string(522, '\0'), true, 16, 2},
      {std::string(768, '\0'), true, 0, 3},
      {std::string(784, '\0'), true, 16, 3},
      {std::string(700, '\0'), false, 0, 0},
      {"NewsSend" + std::string(16, '\0'), false, 0, 0},
      {"TURVELIN" + std::string(8, '\0'), true, 16, 0},
      {"zqinf", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.size());
    std::size_t offset = 99;
    std::size_t count = 99;
    EXPECT_EQ(FindInfoRecords(std::as_bytes(std::span<const char>(c.data)), offset, count), c.found);
    if (c.found) {
      EXPECT_EQ(offset, c.offset);
      EXPECT_EQ(count, c.count);
    }
  }
}

TEST_F(InfoSites, IndexAnswersGroupDatedRecordsByDate) {
  const std::vector<InfoRecord> index{Record(20240105, 1, std::string(30, 'a') + "公司公告年报摘要和其他内容的长标题"),
                                      Record(20240105, 2, "b"), Record(0, 3, "undated"), Record(20240104, 4, "c")};
  const auto answer = [&](std::uint16_t type, const std::string& entry, std::size_t cut) {
    platform::ByteWriter writer;
    writer.WriteU16LE(type);
    writer.Seek(32);
    writer.WriteGbkText(entry, 128);
    writer.Seek(416);
    writer.WriteI32LE(static_cast<std::int32_t>(index.size() * kInfoRecordBytes - cut));
    for (const InfoRecord& r : index) writer.WriteBytes(std::span<const std::byte>(r));
    std::string bytes = writer.ToString();
    bytes.resize(bytes.size() - cut);
    return bytes;
  };
  const auto read = [](int command, const std::string& bytes, std::vector<InfoRecord>& records,
                       std::vector<InfoRecordGroup>& groups) {
    return ReadInfoIndexAnswer(command, std::as_bytes(std::span<const char>(bytes)), &records, &groups);
  };
  std::vector<InfoRecord> records(1);
  std::vector<InfoRecordGroup> groups(1);
  EXPECT_EQ(read(96, answer(0x0501, "%sF10资讯路径;p;k", 0), records, groups), 0);  // another command
  EXPECT_EQ(read(80, answer(0x0503, "%sF10资讯路径;p;k", 0), records, groups), 0);
  EXPECT_EQ(read(80, answer(0x0501, "", 0), records, groups), 0);
  EXPECT_EQ(read(80, answer(0x0501, "%sF10资讯路径;p;k", 100), records, groups), 0);  // cut records
  EXPECT_EQ(records.size(), 1u);
  EXPECT_EQ(groups.size(), 1u);
  ASSERT_EQ(read(80, answer(0x0502, "%sf10资讯路径;p;k", 0), records, groups), 1);
  EXPECT_EQ(records.size(), 4u);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].date, 20240105u);
  ASSERT_EQ(groups[0].items.size(), 2u);
  EXPECT_EQ(platform::Utf8ToGbk(InfoRecordTitle(groups[0].items[0])).size(), 62u);
  EXPECT_EQ(groups[1].date, 20240104u);
  // A length beyond the answer's bytes is refused.
  std::string lying = answer(0x0501, "%sF10资讯路径;p;k", 0);
  lying.resize(lying.size() - 1);
  EXPECT_EQ(read(80, lying, records, groups), 0);
}

TEST_F(InfoSites, SavedEntriesAndFilters) {
  const std::string file = testsupport::ProgramFolder() + "fav.dat";
  const InfoRecord a = Record(20240105, 1, "Market News");
  EXPECT_EQ(SaveInfoRecord(a, nullptr, kInfoKeyF10, "p", "k", "", file), 1);
  EXPECT_EQ(SaveInfoRecord(Record(20240105, 1, "market news"), nullptr, kInfoKeyF10, "p", "k", "", file), 0);
  EXPECT_EQ(SaveInfoRecord(Record(20240105, 2, "Market News"), nullptr, kInfoKeyF10, "p", "k", "", file), 1);
  EXPECT_EQ(LoadFixedRecords520(file).size(), 2u);
  testsupport::WriteFile("bad.dat", std::string(521, 'x'));
  EXPECT_TRUE(LoadFixedRecords520(testsupport::ProgramFolder() + "bad.dat").empty());
  testsupport::WriteFile("empty.dat", "");
  EXPECT_TRUE(LoadFixedRecords520(testsupport::ProgramFolder() + "empty.dat").empty());
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "empty.dat"));
  EXPECT_EQ(RemoveOrEmptyFile(file, false), 1);
  EXPECT_EQ(testsupport::ReadFile(file), "");

  const std::vector<InfoRecord> records{Record(20240101, 1, "公司公告 年报"), Record(20240110, 2, "年报"),
                                        Record(0, 3, "公司公告")};
  EXPECT_EQ(FilterInfoByKeywords(records, {"公司", "年报"}, nullptr).size(), 1u);
  EXPECT_EQ(FilterInfoByDate(records, 20240101, 20240105, nullptr).size(), 1u);
  EXPECT_TRUE(FilterInfoByDate(records, 0, 0, nullptr).empty());
  std::atomic<int> cancel{kInfoCancelStop};
  EXPECT_TRUE(FilterInfoByKeywords(records, {}, &cancel).empty());

  // The local search walks the folder and saves what matches.
  std::string index(16, '\0');
  index.replace(0, 6, "zqinfo");
  for (const InfoRecord& r : records) index.append(reinterpret_cast<const char*>(r.data()), r.size());
  testsupport::WriteFile("InfoData/p/k/sub/x.DAT", index);
  testsupport::WriteFile("InfoData/p/k/y.txt", index);
  std::vector<std::string> seen;
  SearchLocalInfo(GetPathByKind(path_kind::kInfoData), {"年报"}, 0, 0, "p", "k", "", file, ".dat", nullptr,
                  [&](const std::string& path) { seen.push_back(path); });
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(LoadFixedRecords520(file).size(), 2u);
}

TEST_F(InfoSites, MenuNames) {
  EXPECT_TRUE(IsReservedInfoEntryName("$$$$$$abc"));
  EXPECT_TRUE(IsReservedInfoEntryName("添加主菜单"));
  EXPECT_FALSE(IsReservedInfoEntryName("x添加主菜单"));
  EXPECT_FALSE(IsReservedInfoEntryName("$$$$$"));
  EXPECT_FALSE(HasStockInfoLinks());
  WriteIniString("网上个股资料一", "链接", "http://x", m_settings + "InfoTree.ini");
  WriteIniString("其他", "k", "v", m_settings + "InfoTree.ini");
  std::vector<std::string> sections;
  EXPECT_EQ(GetStockInfoSections(sections), 1);
  EXPECT_TRUE(HasStockInfoLinks());
  std::set<std::string> names;
  EXPECT_EQ(ParseNameLines("a\r\nb\r\n", names), 130);
  EXPECT_EQ(names, (std::set<std::string>{"a", "b"}));
}

}  // namespace
