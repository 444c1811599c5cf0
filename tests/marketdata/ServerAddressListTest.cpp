#include "marketdata/ServerAddressList.h"

#include <gtest/gtest.h>

#include "foundation/IniFile.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

std::string ListPath() { return testsupport::ProgramFolder() + "Setting/userCheckAddr.cfg"; }

void WriteList(const std::string& text) {
  testsupport::WriteFile("Setting/userCheckAddr.cfg", platform::Utf8ToGbk(text));
}

int DefaultEntry() { return foundation::ReadIniIntDefault("TCP/IP", "默认项", -99, ListPath()); }

struct Got {
  int result;
  std::string address;
  std::string port;
};

Got Get(marketdata::ServerAddressList& list) {
  Got got{-1, "stale", "stale"};
  got.result = list.GetServerAddress(got.address, got.port);
  return got;
}

TEST(ServerAddressList, WalksTheEntriesAndRemembersTheLastHandedOut) {
  WriteList("[TCP/IP]\r\nAddress1=127.0.0.1\r\nPort1=7709\r\nAddress2=quote.example\r\nPort2=80\r\n");
  marketdata::ServerAddressList list("userCheckAddr.cfg");
  EXPECT_EQ(list.CurrentEntry(), -1);
  list.NextServerAddress();
  EXPECT_EQ(list.CurrentEntry(), -1) << "no move before the file was read";

  Got got = Get(list);
  EXPECT_EQ(got.result, 1) << "a file without 默认项 starts at entry 1";
  EXPECT_EQ(got.address, "127.0.0.1");
  EXPECT_EQ(got.port, "7709");
  EXPECT_EQ(DefaultEntry(), 1);

  list.NextServerAddress();  // entry 1 failed to connect
  got = Get(list);
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.address, "quote.example");
  EXPECT_EQ(got.port, "80");
  EXPECT_EQ(DefaultEntry(), 2);

  list.NextServerAddress();
  got = Get(list);
  EXPECT_EQ(got.result, 0) << "the list is exhausted";
  EXPECT_EQ(list.CurrentEntry(), 1);
  EXPECT_EQ(DefaultEntry(), 2) << "the entry last handed out stays remembered";

  // The next start begins with the remembered entry.
  marketdata::ServerAddressList again("userCheckAddr.cfg");
  EXPECT_EQ(Get(again).address, "quote.example");
}

TEST(ServerAddressList, RememberedEntryBeyondTheListStartsOver) {
  WriteList("[TCP/IP]\r\n默认项=3\r\nAddress1=a1\r\nPort1=1\r\nAddress2=a2\r\nPort2=2\r\n");
  marketdata::ServerAddressList list("userCheckAddr.cfg");
  EXPECT_EQ(Get(list).result, 0);
  const Got got = Get(list);
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.address, "a1");
  EXPECT_EQ(DefaultEntry(), 1);
}

TEST(ServerAddressList, OddEntries) {
  struct Case {
    const char* name;
    const char* file;
    int result;
    const char* address;
    const char* port;
  };
  const Case cases[] = {
      {"address without a port", "[TCP/IP]\r\nAddress1=a1\r\n", 1, "a1", ""},
      {"empty address ends the list", "[TCP/IP]\r\nAddress1=\r\nAddress2=a2\r\n", 0, "", "stale"},
      // Fault fixed: a stored entry of -1 looked like "not read yet" and the walk never moved.
      {"entry -1 starts at 1", "[TCP/IP]\r\n默认项=-1\r\nAddress-1=neg\r\nAddress1=a1\r\n", 1,
       "a1", ""},
      {"entry 0 starts at 1", "[TCP/IP]\r\n默认项=0\r\nAddress0=zero\r\n", 0, "", "stale"},
  };
  for (const Case& c : cases) {
    WriteList(c.file);
    marketdata::ServerAddressList list("userCheckAddr.cfg");
    const Got got = Get(list);
    EXPECT_EQ(got.result, c.result) << c.name;
    EXPECT_EQ(got.address, c.address) << c.name;
    EXPECT_EQ(got.port, c.port) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(list.CurrentEntry(), 1) << c.name;
    }
  }
}

// Fault fixed: with a missing file, a non-empty address buffer counted as a found entry.
TEST(ServerAddressList, MissingFileIsAnEmptyList) {
  marketdata::ServerAddressList list("userCheckAddr.cfg");
  const Got got = Get(list);
  EXPECT_EQ(got.result, 0);
  EXPECT_EQ(got.address, "");
  EXPECT_EQ(list.CurrentEntry(), 1);
  EXPECT_FALSE(testsupport::FileExists(ListPath())) << "nothing written";
}

TEST(ServerAddressList, LargestEntryNumberMovesOnWithoutOverflow) {
  WriteList("[TCP/IP]\r\n默认项=2147483647\r\nAddress2147483647=last\r\nAddress1=first\r\n");
  marketdata::ServerAddressList list("userCheckAddr.cfg");
  EXPECT_EQ(Get(list).address, "last");
  list.NextServerAddress();
  EXPECT_EQ(list.CurrentEntry(), 1);
  EXPECT_EQ(Get(list).address, "first");
}

}  // namespace
