#include <gtest/gtest.h>

#include <cstring>

#include "foundation/CommParamsFile.h"
#include "foundation/CurrentSite.h"
#include "foundation/IniFile.h"
#include "foundation/NibbleText.h"
#include "foundation/SiteSettings.h"
#include "tests/foundation/CommTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using foundation::CSiteSettings;
using foundation::SitePublicBlock;

std::vector<std::byte> KeyBytes(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

TEST(LetterPairs, DecodeAndEncodeBothForms) {
  EXPECT_EQ(foundation::DecodeLetterPairs("AB"), KeyBytes({0x10}));
  EXPECT_EQ(foundation::DecodeLetterPairs("PP"), KeyBytes({0xFF}));
  EXPECT_EQ(foundation::DecodeLetterPairs("@A"), KeyBytes({0xFF}));
  EXPECT_EQ(foundation::EncodeNibbleText(KeyBytes({0x00, 0x7F, 0x80})), "AAPHA9");
  // Every byte value reads back from the signed form.
  std::vector<std::byte> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::byte>(i));
  EXPECT_EQ(foundation::DecodeLetterPairs(foundation::EncodeNibbleText(all)), all);
}

TEST(LetterPairs, ReadIniBinaryClearsAndBounds) {
  const std::string file = testsupport::ProgramFolder() + "b.ini";
  std::array<std::byte, 4> out;
  out.fill(std::byte{0x55});
  EXPECT_EQ(foundation::ReadIniBinary("s", "k", out, file), 0);  // no file
  EXPECT_EQ(out, (std::array<std::byte, 4>{}));
  ASSERT_EQ(foundation::WriteIniBinary("s", "k", KeyBytes({1, 2, 3, 4, 5, 6}), file), 1);
  out.fill(std::byte{0x55});
  EXPECT_EQ(foundation::ReadIniBinary("s", "k", out, file), 12);
  EXPECT_EQ(out, (std::array<std::byte, 4>{std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}}));
  out.fill(std::byte{0x55});
  EXPECT_EQ(foundation::ReadIniBinary("s", "missing", out, file), 0);
  EXPECT_EQ(out, (std::array<std::byte, 4>{}));
}

TEST(CommParamsFile, FieldsSitAtTheirOffsetsAndRoundTrip) {
  CommParams p;
  p.siteName = "行情主站";
  p.siteOption = 7;
  p.siteText1 = "user";
  p.siteText2 = "desk";
  p.port = 7709;
  p.optionWord = 8;
  p.saveMarker = 100;
  p.serverType = 258;
  p.serverId = 12;
  p.connectValue = 3;
  p.overrideValue = -5;
  p.switchOptionBits = 0x40;
  p.linkTimeoutSeconds = 9;
  p.address = "127.0.0.1";
  p.unused128[5] = std::byte{0xAB};
  int handle = 0;
  p.handleSlot = &handle;
  const auto bytes = foundation::WriteCommParams(p);
  auto u16 = [&](std::size_t at) { return int(bytes[at]) | int(bytes[at + 1]) << 8; };
  EXPECT_EQ(std::memcmp(bytes.data(), "\xD0\xD0\xC7\xE9\xD6\xF7\xD5\xBE", 8), 0);  // GBK
  EXPECT_EQ(int(bytes[192]), 7);
  EXPECT_EQ(std::memcmp(bytes.data() + 193, "user", 4), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 257, "desk", 4), 0);
  EXPECT_EQ(u16(338), 7709);
  EXPECT_EQ(u16(346) | u16(348) << 16, 0);  // no address in the file
  EXPECT_EQ(u16(352), 100);
  EXPECT_EQ(u16(354), 258);
  EXPECT_EQ(u16(486), 12);
  EXPECT_EQ(u16(496), 3);
  EXPECT_EQ(u16(502), 0x40);
  EXPECT_EQ(u16(506), 9);
  EXPECT_EQ(u16(830), 1);
  EXPECT_EQ(std::memcmp(bytes.data() + 834, "127.0.0.1", 9), 0);
  const CommParams back = foundation::ReadCommParams(bytes);
  EXPECT_EQ(back.siteName, p.siteName);
  EXPECT_EQ(back.siteText2, "desk");
  EXPECT_EQ(back.overrideValue, -5);
  EXPECT_EQ(back.unused128[5], std::byte{0xAB});
  EXPECT_EQ(back.handleSlot, nullptr);
  EXPECT_EQ(back.address, "127.0.0.1");
  // A short record reads as if padded with zeros.
  const CommParams shortRead = foundation::ReadCommParams(std::span(bytes).first(340));
  EXPECT_EQ(shortRead.port, 7709);
  EXPECT_EQ(shortRead.version, 0);
  EXPECT_TRUE(shortRead.address.empty());
}

TEST(SiteSettings, WhichSectionsAreSitesOfWhichKind) {
  commtest::WriteSite("行情A", "10.0.0.1", 7709);
  commtest::WriteSite("行情空", "", 7709);
  commtest::WriteSite("代理行情", "10.0.0.2", 7709);
  commtest::WriteSite("期货B", "10.0.0.3", 7710);
  commtest::WriteSite("别名", "10.0.0.4", 7711, "港股C");  // kind by the record's name
  CSiteSettings sites;
  sites.SavePublic(SitePublicBlock());
  struct Row {
    const char* section;
    int kind;
    int result;
  };
  const Row rows[] = {
      {"行情A", 1, 1},  {"行情A", 2, 0},  {"行情A", 20, 1}, {"行情A", 9, 1},
      {"行情空", 1, 0}, {"行情空", 20, 1}, {"代理行情", 1, 0}, {"代理行情", 20, 0},
      {"站点公共信息", 20, 0}, {"期货B", 2, 1}, {"期货B", 1, 0}, {"别名", 5, 1},
      {"别名", 1, 0}, {"没有", 20, 0}, {"", 20, 0},
  };
  for (const Row& row : rows) {
    CommParams out;
    out.port = 1;
    EXPECT_EQ(sites.ReadSite(row.section, out, row.kind), row.result)
        << row.section << " kind " << row.kind;
  }
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(sites.ListSites(names, 1), 1);
  EXPECT_EQ(names, std::vector<std::string>{"行情A"});
  EXPECT_EQ(sites.ListSites(names, 20), 4);
}

TEST(SiteSettings, FirstVersionRecordIsUpgradedAndWrittenBack) {
  CommParams old;
  old.siteName = "行情旧";
  old.legacyAddress = "192.0.2.7";
  old.port = 80;
  old.version = 0;
  CSiteSettings sites;
  sites.WriteSite("行情旧", old);
  CommParams out;
  ASSERT_EQ(sites.ReadSite("行情旧", out, 1), 1);
  EXPECT_EQ(out.address, "192.0.2.7");
  EXPECT_EQ(out.version, 1);
  std::array<std::byte, CommParams::kFileBytes> stored{};
  foundation::ReadIniBinary("行情旧", "行情旧", stored, sites.GetFileName());
  EXPECT_EQ(foundation::ReadCommParams(stored).version, 1);
  EXPECT_EQ(foundation::ReadCommParams(stored).address, "192.0.2.7");
}

TEST(SiteSettings, NextSiteWrapsAndMissesUnknownNames) {
  commtest::WriteSite("行情1", "h1", 1);
  commtest::WriteSite("行情2", "h2", 2);
  commtest::WriteSite("行情3", "h3", 3);
  CSiteSettings sites;
  struct Row {
    const char* current;
    int result;
    const char* next;
  };
  const Row rows[] = {{"行情1", 1, "行情2"}, {"行情3", 1, "行情1"}, {"行情9", 0, "unchanged"}, {"", 0, "unchanged"}};
  for (const Row& row : rows) {
    CommParams out;
    out.siteName = "unchanged";
    std::string section = "unchanged";
    EXPECT_EQ(sites.NextSite(row.current, out, 1, {}, &section), row.result) << row.current;
    EXPECT_EQ(section, row.next);
  }
}

TEST(SiteSettings, PublicBlockLoadingRules) {
  CSiteSettings sites;
  SitePublicBlock block;
  block.SetSiteName(1, "unchanged");
  EXPECT_EQ(sites.LoadPublic(block), 1);  // no file: block kept
  EXPECT_EQ(block.SiteName(1), "unchanged");

  // A block of the first layout, with no kind chosen.
  SitePublicBlock first;
  auto& b = first.Bytes();
  std::fill(b.begin() + 1210, b.begin() + 1214, std::byte{0});
  b[1060] = std::byte{42};
  b[1064] = std::byte{43};
  std::memcpy(b.data() + 915, "one", 3);
  std::memcpy(b.data() + 979, "two", 3);
  std::memcpy(b.data() + 1043, "three", 5);
  ASSERT_EQ(sites.SavePublic(first), 1);
  SitePublicBlock read;
  EXPECT_EQ(sites.LoadPublic(read), 2 * 1606);
  EXPECT_EQ(read.LayoutWord(), 1);
  EXPECT_EQ(int(read.Bytes()[1470]), 42);
  EXPECT_EQ(int(read.Bytes()[1474]), 43);
  EXPECT_EQ(std::memcmp(read.Bytes().data() + 1214, "one", 4), 0);
  EXPECT_EQ(std::memcmp(read.Bytes().data() + 1278, "two", 4), 0);
  EXPECT_EQ(std::memcmp(read.Bytes().data() + 1342, "three", 6), 0);
  EXPECT_EQ(read.KindChoice(0), 1);
  // The file keeps the first layout until the block is saved.
  std::array<std::byte, 1606> stored{};
  foundation::ReadIniBinary("站点公共信息", "站点公共信息", stored, sites.GetFileName());
  EXPECT_EQ(int(stored[1210]), 0);
  EXPECT_EQ(sites.GetPreferredKind(), 1);

  // An empty value reads nothing.
  foundation::WriteIniString("站点公共信息", "站点公共信息", "", sites.GetFileName());
  EXPECT_EQ(sites.LoadPublic(read), 0);
}

TEST(SiteSettings, PublicFieldsByKind) {
  SitePublicBlock block;
  for (int kind = 1; kind <= 7; ++kind) block.SetSiteName(kind, "site" + std::to_string(kind));
  EXPECT_EQ(CSiteSettings::GetPublicField(block, 7), "site7");
  EXPECT_EQ(CSiteSettings::GetPublicField(block, 0), "site1");
  EXPECT_EQ(CSiteSettings::GetPublicField(block, 9), "site1");
  EXPECT_EQ(CSiteSettings::GetPublicField(block, 6), "site6");
  EXPECT_EQ(std::memcmp(block.Bytes().data() + 1478, "site7", 5), 0);
  EXPECT_EQ(std::memcmp(block.Bytes().data() + 128 * 5, "site6", 5), 0);
  block.SetRandomStart(7, 1);
  EXPECT_EQ(int(block.Bytes()[1203]), 1);
  EXPECT_EQ(CSiteSettings::GetRandomStartFlag(block, 7), 1);
  EXPECT_EQ(CSiteSettings::GetRandomStartFlag(block, 0), 0);

  CSiteSettings sites;
  ASSERT_EQ(sites.SetPublicField("行情Z", 1), 1);
  SitePublicBlock saved;
  sites.LoadPublic(saved);
  EXPECT_EQ(saved.SiteName(1), "行情Z");
}

TEST(SiteSettings, LoadSiteForKindAndCommonValues) {
  CSiteSettings sites;
  CommParams params;
  EXPECT_EQ(sites.LoadSiteForKind(params, 1), 0);  // no file, nothing loaded
  params.address = "kept";
  params.port = 1;
  EXPECT_EQ(sites.LoadSiteForKind(params, 1), 1);
  EXPECT_EQ(params.address, "kept");

  CommParams site;
  site.siteName = "行情A";
  site.address = "10.1.1.1";
  site.port = 7000;
  site.siteOption = 2;
  site.siteText1 = "own1";
  sites.WriteSite("行情A", site);
  SitePublicBlock block;
  block.SetSiteName(1, "行情A");
  block.SetCommonValues(true);
  block.SetCommonOption(9);
  block.SetCommonTexts("common1", "common2");
  sites.SavePublic(block);
  CommParams target;
  ASSERT_EQ(sites.LoadSiteForKind(target, 1), 1);
  EXPECT_EQ(target.address, "10.1.1.1");
  EXPECT_EQ(target.siteOption, 9);
  EXPECT_EQ(target.siteText1, "common1");
  EXPECT_EQ(target.siteText2, "common2");
  block.SetCommonValues(false);
  sites.SavePublic(block);
  ASSERT_EQ(sites.LoadSiteForKind(target, 1), 1);
  EXPECT_EQ(target.siteOption, 2);
  EXPECT_EQ(target.siteText1, "own1");
  EXPECT_EQ(sites.LoadSiteForKind(target, 2), 0);  // kind 2 names no site
  EXPECT_EQ(CSiteSettings::ApplySite(target, nullptr, nullptr), 0);
}

TEST(SiteSettings, NumberedSiteListEntries) {
  const std::string file = CSiteSettings().GetFileName();
  foundation::WriteIniString("列表", "Socket/Http/Https_Cur_Server", "当前", file);
  foundation::WriteIniString("当前", "Socket/Http/Https_Name0", "主站", file);
  foundation::WriteIniString("当前", "Socket/Http/Https_Address0", "info.example", file);
  foundation::WriteIniString("当前", "Socket/Http/Https_HttpVirtualPath0", "/v", file);
  foundation::WriteIniString("列表", "Socket/Http/Https_Address3", "h3", file);
  foundation::WriteIniString("列表", "Socket/Http/Https_Port3", "81", file);
  CSiteSettings sites;
  foundation::SiteEntry entry;
  EXPECT_EQ(sites.ReadSiteEntry("列表", entry, -1), 0);
  EXPECT_EQ(entry.name, "主站");
  EXPECT_EQ(entry.address, "info.example");
  EXPECT_EQ(entry.port, 8001);  // a missing port key
  EXPECT_EQ(entry.virtualPath, "/v");
  EXPECT_EQ(sites.ReadSiteEntry("列表", entry, 3), 3);
  EXPECT_EQ(entry.port, 81);
  EXPECT_EQ(sites.ReadSiteEntry("列表", entry, 4), -1);
}

TEST(PasswordText, StoredFormIsOneWayAndVerifies) {
  const std::string a = foundation::ScrambleText("secret密码");
  const std::string b = foundation::ScrambleText("secret密码");
  EXPECT_NE(a, b);  // salted
  EXPECT_EQ(a.size(), 2u * 50);
  EXPECT_TRUE(foundation::VerifyScrambledText("secret密码", a));
  EXPECT_FALSE(foundation::VerifyScrambledText("secret", a));
  EXPECT_FALSE(foundation::VerifyScrambledText("", a));
  EXPECT_FALSE(foundation::VerifyScrambledText("x", "AB"));  // too short for the new form
  EXPECT_FALSE(foundation::VerifyScrambledText("x", ""));
  const std::string twice = foundation::ScrambleTextTwice("pw");
  EXPECT_TRUE(foundation::VerifyScrambledTextTwice("pw", twice));
  EXPECT_FALSE(foundation::VerifyScrambledTextTwice("pX", twice));
  EXPECT_FALSE(foundation::VerifyScrambledText("pw", twice));
}

TEST(PasswordText, OlderReversibleFormStillVerifies) {
  // r = 0x35 before "ab", each byte XOR the plain byte before it: 0x35, 0x35^'a', 'a'^'b'.
  const std::vector<std::byte> old = KeyBytes({0x35, 0x35 ^ 'a', 'a' ^ 'b'});
  EXPECT_TRUE(foundation::VerifyScrambledText("ab", foundation::EncodeNibbleText(old)));
  EXPECT_FALSE(foundation::VerifyScrambledText("ac", foundation::EncodeNibbleText(old)));
}

// The site a window of its own connections switches to: the current site of the kind that the
// count of switched-on kinds names, or of the kind asked for.
TEST(CurrentSite, TheCountedKindsSiteFillsTheSwitchRecord) {
  foundation::CommSiteOverride site;
  EXPECT_EQ(foundation::CountEnabledKinds(), 1) << "no file: the first kind counts as on";
  EXPECT_FALSE(foundation::FillCurrentSite(site, -1));
  commtest::WriteSite("行情A", "10.0.0.1", 7709);
  commtest::WriteSite("期货B", "10.0.0.3", 7710);
  CSiteSettings sites;
  SitePublicBlock block;
  block.SetSiteName(1, "行情A");
  block.SetSiteName(2, "期货B");
  block.SetKindChoice(0, 1);
  block.SetKindChoice(1, 1);
  ASSERT_EQ(sites.SavePublic(block), 1);
  EXPECT_EQ(foundation::CountEnabledKinds(), 2);
  ASSERT_TRUE(foundation::FillCurrentSite(site, -1));
  EXPECT_EQ(site.address, "10.0.0.3");
  EXPECT_EQ(site.port, 7710);
  ASSERT_TRUE(foundation::FillCurrentSite(site, 1));
  EXPECT_EQ(site.address, "10.0.0.1");
  EXPECT_EQ(site.port, 7709);
  // No kind switched on: the first counts.
  block.SetKindChoice(0, 0);
  block.SetKindChoice(1, 0);
  ASSERT_EQ(sites.SavePublic(block), 1);
  EXPECT_EQ(foundation::CountEnabledKinds(), 1);
}

}  // namespace
