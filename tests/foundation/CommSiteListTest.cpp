#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

#include "foundation/CommParamsFile.h"
#include "foundation/CommSiteList.h"
#include "foundation/CommSiteWindows.h"
#include "foundation/SiteSettings.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace {

using foundation::CommSiteList;
using foundation::CSiteSettings;

// A site file with two quote sites (the second current), one information site and a section of
// something else between them.
std::string TwoQuoteSites() {
  const std::string file = testsupport::ProgramFolder() + "Setting/Communication.ini";
  CSiteSettings settings;
  for (const auto& [name, port] : {std::pair{"行情一号", 7001}, std::pair{"资讯一号", 7101}, std::pair{"行情二号", 7002}}) {
    CommParams site = foundation::MakeCommParams();
    site.siteName = name;
    site.address = "127.0.0.1";
    site.port = static_cast<std::uint16_t>(port);
    site.siteText1 = "用户";
    EXPECT_EQ(settings.WriteSite(name, site, file), 1);
  }
  EXPECT_TRUE(platform::WriteProfileString(file, "其他", "键", "值"));
  foundation::SitePublicBlock block;
  block.SetSiteName(1, "行情二号");
  block.SetSiteName(3, "资讯一号");
  EXPECT_EQ(settings.SavePublic(block, file), 1);
  return file;
}

std::vector<std::string> Names(const CommSiteList& list) {
  std::vector<std::string> names;
  for (const CommSiteList::Site& site : list.Sites()) names.push_back(site.params.siteName);
  return names;
}

TEST(CommSiteList, ReadsTheKindsSitesInOrderWithTheCurrentOne) {
  const std::string file = TwoQuoteSites();
  CommSiteList quotes;
  quotes.Load(file, 1);
  EXPECT_EQ(Names(quotes), (std::vector<std::string>{"行情一号", "行情二号"}));
  EXPECT_EQ(quotes.CurrentIndex(), 1);
  CommSiteList info;
  info.Load(file, 3);
  EXPECT_EQ(Names(info), (std::vector<std::string>{"资讯一号"}));
  EXPECT_EQ(info.CurrentIndex(), 0);
  CommSiteList none;
  none.Load(testsupport::ProgramFolder() + "missing.ini", 1);
  EXPECT_TRUE(none.Sites().empty());
  EXPECT_EQ(none.CurrentIndex(), -1);
}

// Bad input is refused with its reason and changes nothing.
TEST(CommSiteList, RefusesSitesItCannotStore) {
  CommSiteList list;
  list.Load(TwoQuoteSites(), 1);
  struct Case {
    const char* name;
    const char* address;
    const char* port;
    const char* reason;
  };
  const Case cases[] = {
      {"", "127.0.0.1", "7003", "请输入站点名称。"},
      {"行情", "127.0.0.1", "7003", "请输入站点名称。"},
      {"a]b", "127.0.0.1", "7003", "站点名称不能含有 [ ] = 或换行。"},
      {"一号", "127.0.0.1", "7003", "已有名为「行情一号」的站点。"},
      {"三号", "", "7003", "请输入有效的服务器地址（IP地址或主机名）。"},
      {"三号", "bad host/x", "7003", "请输入有效的服务器地址（IP地址或主机名）。"},
      {"三号", "127.0.0.1", "0", "端口须为1到65535之间的整数。"},
      {"三号", "127.0.0.1", "65536", "端口须为1到65535之间的整数。"},
      {"三号", "127.0.0.1", "70x", "端口须为1到65535之间的整数。"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(list.Add(row.name, row.address, row.port), row.reason) << row.name << " " << row.address << " " << row.port;
  }
  EXPECT_EQ(list.Change(5, "三号", "127.0.0.1", "7003"), "请先选择一个站点。");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"行情一号", "行情二号"}));
  EXPECT_FALSE(list.Changed());
  // A site keeps its own name when it is changed.
  EXPECT_EQ(list.Change(0, "行情一号", "localhost", "7009"), "");
}

// Added, moved, made current, one deleted: saved, the next connection of the kind finds the new
// current site, the order tried is the new one, and the other sections stay.
TEST(CommSiteList, SavesTheOrderAndTheCurrentSiteForTheNextConnection) {
  const std::string file = TwoQuoteSites();
  CommSiteList list;
  list.Load(file, 1);
  ASSERT_EQ(list.Add(" 备用 ", "127.0.0.2", "7003"), "");
  EXPECT_EQ(Names(list).back(), "行情备用");
  ASSERT_TRUE(list.Move(2, -1));
  EXPECT_FALSE(list.Move(0, -1));
  ASSERT_TRUE(list.SetCurrent(1));
  ASSERT_TRUE(list.Remove(0));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"行情备用", "行情二号"}));
  std::string error = "unchanged";
  ASSERT_TRUE(list.Save(file, &error));
  EXPECT_EQ(error, "unchanged");

  CSiteSettings settings;
  std::vector<std::string> names;
  settings.ListSites(names, 1, file);
  EXPECT_EQ(names, (std::vector<std::string>{"行情备用", "行情二号"}));
  CommParams params = foundation::MakeCommParams();
  ASSERT_EQ(settings.LoadSiteForKind(params, 1, nullptr, file), 1);
  EXPECT_EQ(params.siteName, "行情备用");
  EXPECT_EQ(params.address, "127.0.0.2");
  EXPECT_EQ(params.port, 7003);
  // The second site kept the fields the window does not show.
  CommParams second;
  ASSERT_EQ(settings.ReadSite("行情二号", second, 1, file), 1);
  EXPECT_EQ(second.siteText1, "用户");
  EXPECT_EQ(platform::ReadProfileString(file, "其他", "键", ""), "值");
  names.clear();
  settings.ListSites(names, 3, file);
  EXPECT_EQ(names, (std::vector<std::string>{"资讯一号"}));
  // Deleting the current site makes the next one current.
  list.Load(file, 1);
  ASSERT_TRUE(list.Remove(0));
  EXPECT_EQ(list.CurrentIndex(), 0);
}

// The window over the list: a site typed in and added, OK writes it; Cancel writes nothing.
TEST(CommSiteWindow, AddsATypedSiteAndWritesItOnOk) {
  namespace ids = foundation::comm_window_ids;
  const std::string file = TwoQuoteSites();
  const auto control = [](QWidget& window, int id) {
    for (QWidget* child : window.findChildren<QWidget*>()) {
      if (child->property("controlId").toInt() == id) return child;
    }
    return static_cast<QWidget*>(nullptr);
  };
  for (const bool confirm : {false, true}) {
    foundation::CCommSiteWindow window(nullptr, file, 1, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("通讯设置"));
    auto* sites = qobject_cast<QListWidget*>(control(window, ids::kSites));
    ASSERT_NE(sites, nullptr);
    ASSERT_EQ(sites->count(), 2);
    EXPECT_EQ(sites->item(1)->text(), QStringLiteral("行情二号  127.0.0.1:7002（当前）"));
    qobject_cast<QLineEdit*>(control(window, ids::kName))->setText(QStringLiteral("三号"));
    qobject_cast<QLineEdit*>(control(window, ids::kPort))->setText(QStringLiteral("99999"));
    qobject_cast<QPushButton*>(control(window, ids::kAdd))->click();
    EXPECT_EQ(sites->count(), 2);
    EXPECT_EQ(qobject_cast<QLabel*>(control(window, ids::kMessage))->text(), QStringLiteral("端口须为1到65535之间的整数。"));
    qobject_cast<QLineEdit*>(control(window, ids::kPort))->setText(QStringLiteral("7003"));
    qobject_cast<QPushButton*>(control(window, ids::kAdd))->click();
    ASSERT_EQ(sites->count(), 3);
    qobject_cast<QPushButton*>(control(window, ids::kCurrent))->click();
    EXPECT_EQ(sites->item(2)->text(), QStringLiteral("行情三号  127.0.0.1:7003（当前）"));
    qobject_cast<QPushButton*>(control(window, confirm ? ids::kOk : ids::kCancel))->click();
    foundation::SitePublicBlock block;
    CSiteSettings().LoadPublic(block, file);
    EXPECT_EQ(block.SiteName(1), confirm ? "行情三号" : "行情二号");
  }
  foundation::CCommSiteWindow info(nullptr, file, 3, true);
  EXPECT_EQ(info.windowTitle(), QStringLiteral("资讯站点"));
  EXPECT_EQ(qobject_cast<QListWidget*>(control(info, ids::kSites))->count(), 1);
}

}  // namespace
