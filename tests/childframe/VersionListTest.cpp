// The version list of the program files, and the information addresses and commands.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

#include "childframe/CZQChildFrame.h"
#include "childframe/InfoAddresses.h"
#include "childframe/VersionList.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SiteSettings.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// A program file of the folder carrying the version text (none: no block).
void ProgramFile(const std::string& name, const std::string& version, bool executable) {
  std::string bytes = "\x7f" "ELF" + std::string(100, 'x');
  if (!version.empty()) {
    std::string text = version;
    text.resize(childframe::kVersionTextBytes, '\0');
    bytes += childframe::VersionBlockMarker() + text + "tail";
  }
  const std::string path = testsupport::WriteFile(name, bytes);
  if (executable) fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
}

TEST(VersionList, ListsEveryProgramFileWithItsVersion) {
  ProgramFile("FennoStar", "FN 1.2.3.4", true);
  ProgramFile("Palomi.so", "XX 123456", false);  // nine characters: the last six are kept
  ProgramFile("Plain.so", "", false);           // no version block: no keys
  ProgramFile("notes", "FN 9.9.9.9", false);     // not a program file
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + "HqVersion.dat";
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  std::string first;
  for (int run = 0; run < 2; ++run) {
    std::vector<childframe::FileVersionRecord> records;
    EXPECT_EQ(childframe::WriteVersionList(records, 1), 0);
    EXPECT_TRUE(records.empty());
    const std::string bytes = testsupport::ReadFile(file);
    if (run == 0) first = bytes;
    EXPECT_EQ(bytes, first) << "a second run gives the same file";
  }
  const std::string text = platform::GbkToUtf8(first);
  EXPECT_EQ(text.rfind(";说明\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\n\r\n;\r\n\r\n"), std::string::npos);  // no "AdvanceFile.cfg": ";" alone
  EXPECT_EQ(foundation::ReadIniStringValue("version", "FennoStar", "-", file), "1.2.3.4");
  EXPECT_EQ(foundation::ReadIniStringValue("version", "Palomi.so", "-", file), "123456");
  EXPECT_EQ(foundation::ReadIniStringValue("HTTP", "Palomi.so", "-", file), "http://127.0.0.1/exe/Palomi.so");
  EXPECT_EQ(foundation::ReadIniStringValue("TCP", "FennoStar", "-", file), "FennoStar");
  for (const char* none : {"Plain.so", "notes"}) {
    EXPECT_EQ(foundation::ReadIniStringValue("version", none, "-", file), "-") << none;
  }
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], "文件产生成功: " + file);
}

TEST(InfoAddresses, TheSiteDecidesTheAddress) {
  EXPECT_EQ(childframe::BuildInfoUrl("q", "p?"), "http://127.0.0.1/info/Info.dll?Info&");  // no site
  const auto site = [](const char* address, const char* virtualPath) {
    const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + "Communication.ini";
    foundation::WriteIniString(childframe::kInfoSiteList, "Socket/Http/Https_Cur_Server", "资讯一", file);
    foundation::WriteIniString("资讯一", "Socket/Http/Https_Address0", address, file);
    foundation::WriteIniString("资讯一", "Socket/Http/Https_HttpVirtualPath0", virtualPath, file);
  };
  const struct {
    const char* address;
    const char* virtualPath;
    const char* query;
    const char* path;
    const char* url;
  } cases[] = {
      {"info.host", "", "q", "", "http://info.host/"},
      {"info.host", "", "", "info/Info.dll?", "http://info.host/info/Info.dll?"},
      {"info.host", "", "OrvInfoCommand", "info/Info.dll?", "http://info.host/info/Info.dll?OrvInfoCommand&"},
      {"info.host", "site/Do?", "OrvInfoCommand", "info/Info.dll?", "http://info.host/site/Do?OrvInfoCommand&"},
  };
  for (const auto& c : cases) {
    site(c.address, c.virtualPath);
    EXPECT_EQ(childframe::BuildInfoUrl(c.query, c.path), c.url) << c.url;
  }
}

TEST(InfoAddresses, InformationCommandsNameTheirItems) {
  fs::copy_file(FOUNDATION_SAMPLE_OUTSIDE, testsupport::ProgramFolder() + "Vantor.so");
  ASSERT_NE(childframe::GetInfoSiteLibrary(), nullptr);
  void* handle = dlopen((testsupport::ProgramFolder() + "Vantor.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  const auto last = reinterpret_cast<const char* (*)()>(dlsym(handle, "SampleLast"));
  ASSERT_NE(last, nullptr);
  const auto record = [](std::uint16_t type, const std::string& tail) {
    platform::ByteWriter w;
    w.WriteU16LE(type);
    w.WriteZeros(14);
    w.WriteBytes(tail);
    w.WriteZeros(40);
    return w.ToString();
  };
  platform::ByteWriter codes;
  codes.WriteZeros(4);
  codes.WriteI16LE(2);
  foundation::WriteStockCode(codes, foundation::StockCode(0x1101, "600000"));
  foundation::WriteStockCode(codes, foundation::StockCode(0x1201, "000002"));
  platform::ByteWriter one;
  foundation::WriteStockCode(one, foundation::StockCode(0x1101, "600036"));
  platform::ByteWriter none;
  none.WriteZeros(4);
  none.WriteI16LE(0);
  const struct {
    const char* name;
    std::string record;
    const char* items;
  } cases[] = {
      {"formula download", record(0x1209, ""), " [下载公式]"},
      {"one code", record(0x1202, one.ToString()), " [600036]"},
      {"a code list", record(0x1102, codes.ToString()), " [600000] [000002]"},
      {"an empty code list", record(0x1102, none.ToString()), ""},
      {"a named item", record(0x0900, platform::Utf8ToGbk("研究报告")), " [研究报告]"},
  };
  childframe::CZQChildFrame frame;
  // The information views reach the command through the host of their frame.
  settings::CMainHost& host = frame;
  for (const auto& c : cases) {
    const std::string& bytes = c.record;
    EXPECT_EQ(host.OnInfoCommand(std::as_bytes(std::span(bytes.data(), bytes.size()))), 1) << c.name;
    EXPECT_EQ(std::string(last()), "operator http://127.0.0.1/info/Info.dll?Info& 65536" + std::string(c.items))
        << c.name;
  }
  dlclose(handle);
}

}  // namespace
