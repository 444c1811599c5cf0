#include "platform/Profile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

class ProfileTest : public testing::Test {
 protected:
  std::string Path(const std::string& name = "Setting/test.ini") {
    return testsupport::ProgramFolder() + name;
  }
  // Writes GBK bytes of UTF-8 text as the file, from outside the profile functions.
  std::string WriteGbk(const std::string& utf8, const std::string& name = "Setting/test.ini") {
    return testsupport::WriteFile(name, platform::Utf8ToGbk(utf8));
  }
  std::string ReadUtf8(const std::string& path) {
    return platform::GbkToUtf8(testsupport::ReadFile(path));
  }
};

TEST_F(ProfileTest, MissingFileGivesTheDefaultAndCreatesNothing) {
  const std::string path = Path("Nowhere/x.ini");
  EXPECT_EQ(platform::ReadProfileString(path, "a", "b", "默认"), "默认");
  EXPECT_EQ(platform::ReadProfileValue(path, "a", "b"), std::nullopt);
  EXPECT_EQ(platform::ReadProfileInt(path, "a", "b", -7), -7);
  EXPECT_TRUE(platform::ReadProfileSectionNames(path).empty());
  EXPECT_TRUE(platform::ReadProfileKeyNames(path, "a").empty());
  EXPECT_TRUE(platform::DeleteProfileKey(path, "a", "b"));
  EXPECT_TRUE(platform::DeleteProfileSection(path, "a"));
  EXPECT_FALSE(std::filesystem::exists(testsupport::ProgramFolder() + "Nowhere"));
}

TEST_F(ProfileTest, ChineseSectionsAndKeysAreGbkOnDisk) {
  const std::string path = Path("Setting/新/test.ini");
  ASSERT_TRUE(platform::WriteProfileString(path, "页面风格", "当前风格", "经典"));
  ASSERT_TRUE(platform::WriteProfileString(path, "页面风格", "配色模板", "黑底"));
  ASSERT_TRUE(platform::WriteProfileString(path, "经典", "默认页面", "动态显示牌"));
  EXPECT_EQ(testsupport::ReadFile(path),
            platform::Utf8ToGbk("[页面风格]\r\n当前风格=经典\r\n配色模板=黑底\r\n"
                                "[经典]\r\n默认页面=动态显示牌\r\n"));
  EXPECT_EQ(platform::ReadProfileString(path, "页面风格", "配色模板", ""), "黑底");
  EXPECT_EQ(platform::ReadProfileString(path, "经典", "默认页面", ""), "动态显示牌");
  EXPECT_EQ(platform::ReadProfileSectionNames(path),
            (std::vector<std::string>{"页面风格", "经典"}));
  EXPECT_EQ(platform::ReadProfileKeyNames(path, "页面风格"),
            (std::vector<std::string>{"当前风格", "配色模板"}));
}

// A GBK character whose second byte is ']' (0x5D) or '[' (0x5B) stays inside the name.
TEST_F(ProfileTest, BracketBytesInsideCharactersDoNotEndTheSectionName) {
  const std::string path = WriteGbk("[癩癧]\r\nk=1\r\n");
  EXPECT_EQ(platform::ReadProfileSectionNames(path), std::vector<std::string>{"癩癧"});
  EXPECT_EQ(platform::ReadProfileString(path, "癩癧", "k", ""), "1");
  ASSERT_TRUE(platform::WriteProfileString(path, "繻", "k", "2"));
  EXPECT_EQ(platform::ReadProfileString(path, "繻", "k", ""), "2");
}

TEST_F(ProfileTest, NamesMatchWithoutCaseAndValuesAreTrimmedAsThePlatformDoes) {
  const std::string path = WriteGbk(
      "; a comment=not a key\r\n"
      "orphan=before any section\r\n"
      "[Main]\r\n"
      "Plain=value\r\n"
      "  Spaced  =   padded value  \r\n"
      "Quoted=\"  kept inside  \"\r\n"
      "Single='x'\r\n"
      "Half=\"open\r\n"
      "Empty=\r\n"
      "Eq=a=b\r\n"
      "no equals sign here\r\n"
      "=no key\r\n"
      "  [ Other ]  \r\n"
      "plain=second\r\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"main", "PLAIN", "value"},
      {"MAIN", "spaced", "padded value"},
      {"Main", "Quoted", "  kept inside  "},
      {"Main", "Single", "x"},
      {"Main", "Half", "\"open"},
      {"Main", "Empty", ""},
      {"Main", "Eq", "a=b"},
      {"Main", "no equals sign here", std::nullopt},
      {"Main", "; a comment", std::nullopt},
      {"Main", "orphan", std::nullopt},
      {"other", "plain", "second"},
      {"Main", "missing", std::nullopt},
      {"Missing", "plain", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ReadProfileValue(path, c.section, c.key), c.value)
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(platform::ReadProfileKeyNames(path, "MAIN"),
            (std::vector<std::string>{"Plain", "Spaced", "Quoted", "Single", "Half", "Empty", "Eq"}));
  EXPECT_EQ(platform::ReadProfileSectionNames(path), (std::vector<std::string>{"Main", "Other"}));
  // An empty value reads as present, but the integer reader takes the default for it.
  EXPECT_EQ(platform::ReadProfileString(path, "Main", "Empty", "d"), "");
  EXPECT_EQ(platform::ReadProfileInt(path, "Main", "Empty", 5), 5);
}

TEST_F(ProfileTest, IntegersAreReadAsThePlatformReadsThem) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"12", 12},          {"-12", -12},        {"+7", 7},           {"12abc", 12},
      {"abc", 0},          {"0x1F", 31},        {"0X10", 16},        {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX}, {"4294967295", -1}, {"4294967296", 0}, {"  42", 42},
      {"-", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ParseProfileInt(c.text), c.value) << c.text;
  }
}

TEST_F(ProfileTest, WritingReplacesInPlaceAndKeepsEveryOtherLine) {
  // Comments, odd lines and a byte that is not GBK (0xFF) survive a rewrite untouched.
  const std::string before =
      platform::Utf8ToGbk("; 注释\n[A]\nkey = old\nodd line\n\n[B]\n") + "x=\xFF\xFE raw\n";
  const std::string path = testsupport::WriteFile("Setting/test.ini", before);
  ASSERT_TRUE(platform::WriteProfileString(path, "a", "KEY", "new"));
  ASSERT_TRUE(platform::WriteProfileString(path, "A", "added", "1"));
  ASSERT_TRUE(platform::WriteProfileString(path, "C", "k", "v"));
  const std::string expected = platform::Utf8ToGbk("; 注释\n[A]\nkey =new\nadded=1\nodd line\n\n[B]\n") +
                               "x=\xFF\xFE raw\n[C]\nk=v\n";
  EXPECT_EQ(testsupport::ReadFile(path), expected) << "line endings follow the file";
}

TEST_F(ProfileTest, NullValueDeletesAKeyAndNullKeyDeletesASection) {
  const std::string path = WriteGbk("[A]\r\nk=1\r\nj=2\r\n[B]\r\nk=3\r\n[a]\r\nk=4\r\n");
  ASSERT_TRUE(platform::DeleteProfileKey(path, "A", "K"));
  EXPECT_EQ(platform::ReadProfileValue(path, "A", "k"), std::nullopt)
      << "every entry of the key goes, also in a repeated section";
  EXPECT_EQ(platform::ReadProfileString(path, "A", "j", ""), "2");
  EXPECT_EQ(platform::ReadProfileString(path, "B", "k", ""), "3");
  ASSERT_TRUE(platform::DeleteProfileSection(path, "a"));
  EXPECT_EQ(ReadUtf8(path), "[B]\r\nk=3\r\n");
  const std::string unchanged = testsupport::ReadFile(path);
  EXPECT_TRUE(platform::DeleteProfileKey(path, "B", "nothing"));
  EXPECT_TRUE(platform::DeleteProfileSection(path, "nothing"));
  EXPECT_EQ(testsupport::ReadFile(path), unchanged);
}

// Texts that would change the file's structure are refused and the file is left as it was.
TEST_F(ProfileTest, TextsThatWouldBreakALineAreRefused) {
  const std::string path = WriteGbk("[A]\r\nk=1\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"A", "k", "1\r\n[Injected]\r\nx=y"}, {"A", "k", "a\nb"}, {"A]x", "k", "v"},
      {"A", "k=j", "v"},                    {"A", "k\n", "v"},  {"A", "", "v"},
      {"", "k", "v"},                       {"A", "[k", "v"},   {"A", " k", "v"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(platform::WriteProfileString(path, c.section, c.key, c.value)) << c.value;
  }
  EXPECT_EQ(ReadUtf8(path), "[A]\r\nk=1\r\n");
}

TEST_F(ProfileTest, OutsideChangesAreSeenEvenAtTheSameSize) {
  const std::string path = WriteGbk("[A]\r\nk=1\r\n");
  EXPECT_EQ(platform::ReadProfileString(path, "A", "k", ""), "1");
  // Same size, rewritten in place; the modification time is moved to be sure it differs.
  WriteGbk("[A]\r\nk=2\r\n");
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(platform::ReadProfileString(path, "A", "k", ""), "2");
  std::filesystem::remove(path);
  EXPECT_EQ(platform::ReadProfileString(path, "A", "k", "gone"), "gone");
}

TEST_F(ProfileTest, FailedWritesReportFailure) {
  std::filesystem::create_directories(Path("Setting/folder.ini"));
  EXPECT_FALSE(platform::WriteProfileString(Path("Setting/folder.ini"), "A", "k", "v"));
  const std::string file = WriteGbk("[A]\r\n", "Setting/file");
  EXPECT_FALSE(platform::WriteProfileString(file + "/below.ini", "A", "k", "v"));
  EXPECT_FALSE(platform::WriteProfileString("", "A", "k", "v"));
}

TEST_F(ProfileTest, ConcurrentWritersLoseNoUpdate) {
  const std::string path = Path();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&path, t] {
      for (int i = 0; i < 25; ++i) {
        platform::WriteProfileString(path, "线程" + std::to_string(t), "键" + std::to_string(i),
                                     std::to_string(i * t));
        platform::ReadProfileString(path, "线程0", "键0", "");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 25; ++i) {
      ASSERT_EQ(platform::ReadProfileString(path, "线程" + std::to_string(t),
                                            "键" + std::to_string(i), "missing"),
                std::to_string(i * t));
    }
  }
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileKeyNames(path, "线程3").size(), 25u) << "the same from disk";
}

}  // namespace

namespace {

// Any bytes at all read without harm, and a write keeps them as they were.
TEST_F(ProfileTest, ArbitraryBytesParseAndSurviveAWrite) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<char>(seed >> 24);
  };
  for (int round = 0; round < 20; ++round) {
    std::string bytes;
    for (int i = 0; i < 2000; ++i) {
      const char c = next();
      // Plenty of the characters that matter to the parser.
      bytes += (c & 7) == 0 ? '\n' : (c & 7) == 1 ? '[' : (c & 7) == 2 ? ']' : (c & 7) == 3 ? '=' : c;
    }
    const std::string path = testsupport::WriteFile("Setting/random.ini", bytes + "\n");
    for (const std::string& section : platform::ReadProfileSectionNames(path)) {
      platform::ReadProfileKeyNames(path, section);
    }
    ASSERT_TRUE(platform::WriteProfileString(path, "新节", "键", "值"));
    const std::string after = testsupport::ReadFile(path);
    EXPECT_EQ(after.substr(0, bytes.size()), bytes) << round;
    EXPECT_EQ(platform::ReadProfileString(path, "新节", "键", ""), "值") << round;
  }
}

}  // namespace
