#include "pages/CZQDocManager.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "childframe/CZQChildFrame.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "tests/pages/PageTestViews.h"
#include "tests/support/TestFolder.h"

namespace {

std::size_t OpenFrames() { return pages::OpenPageFrames().size(); }

// Every built-in page kind is registered under its command; while its page view is not there,
// opening it opens nothing and says so.
TEST(DocManager, BuiltInKindsSayPlainlyThatTheyAreNotThereYet) {
  pagetests::PageHost host;
  host.Manager().RegisterSystemTemplates();
  ASSERT_EQ(pages::SystemPageKinds().size(), 20u);
  for (const pages::PageKind& kind : pages::SystemPageKinds()) {
    SCOPED_TRACE(kind.name);
    pages::CZQMultiDocTemplate* pageTemplate = host.Manager().FindCommandTemplate(kind.command);
    ASSERT_NE(pageTemplate, nullptr);
    EXPECT_STREQ(pageTemplate->Name(), kind.name);
    // Page views registered by other tests of this program open their kinds (see below).
    if (pageTemplate->IsAvailable()) continue;
    EXPECT_EQ(pages::OpenPageByCommand(kind.command, true, 0, nullptr), nullptr);
    EXPECT_EQ(host.Manager().LastError(), std::string("「") + kind.name + "」页面暂不可用");
    EXPECT_EQ(pages::LookupSystemPageKind(std::string(kind.name) + ".qte"), kind.command);
  }
  EXPECT_EQ(OpenFrames(), 0u);
  // A kind whose page view is not registered says so plainly.
  pages::CZQMultiDocTemplate* missing = host.Manager().AddDocTemplate({29856, "多图组合", "CViewNotRegisteredHere"});
  ASSERT_NE(missing, nullptr);
  std::string error;
  EXPECT_EQ(missing->OpenDocumentFile("", true, &error), nullptr);
  EXPECT_EQ(error, "「多图组合」页面暂不可用");
  EXPECT_EQ(pages::LookupSystemPageKind("我的页面"), 0);
  std::string listing;
  EXPECT_EQ(pages::IsSystemPageKindName("level2走势", &listing), 1);
  EXPECT_NE(listing.find("(20)、锐进股票池"), std::string::npos) << listing;
}

// Opening the page of a command whose page shows a built-in page activates that page again; a
// page of the kind that holds a user page does not count, and a new page opens.
TEST(DocManager, OpeningACommandPageAgainActivatesIt) {
  pagetests::PageHost host;
  host.Manager().AddDocTemplate({pages::kQuoteBoardCommand, "动态显示牌", pagetests::kNotedViewClass});
  childframe::CZQChildFrame* first = pages::OpenPageByCommand(pages::kQuoteBoardCommand, true, 0, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pages::OpenPageByCommand(pages::kQuoteBoardCommand, true, 0, nullptr), first);
  EXPECT_EQ(OpenFrames(), 1u);
  // Without activation nothing new opens for a kind with no page.
  host.Manager().AddDocTemplate({29856, "多图组合", pagetests::kNotedViewClass});
  EXPECT_EQ(pages::OpenPageByCommand(29856, false, 0, nullptr), nullptr);

  settings::CPageInfo user;
  user.m_pageName = "用户页面";
  pages::CZQDoc::OfFrame(first)->SetPageRecord(user, true);
  childframe::CZQChildFrame* second = pages::OpenPageByCommand(pages::kQuoteBoardCommand, true, 0, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(OpenFrames(), 2u);
}

// A new page of the default kind opened with a value and no page command switches to the intraday
// trend; a page command given is passed on as it is.
TEST(DocManager, DefaultPageWithAValueOpensTheIntradayTrend) {
  struct Case {
    std::int32_t given;  // 0: none
    int value;
    std::int32_t switchedTo;  // 0: no command
  };
  const Case cases[] = {{0, 5, pages::kIntradayTrendCommand}, {0, 0, 0}, {30012, 5, 30012}};
  for (const Case& c : cases) {
    pagetests::PageHost host;
    host.Manager().AddDocTemplate({pages::kDefaultPageCommand, "技术分析", pagetests::kNotedViewClass});
    std::vector<std::pair<std::int32_t, int>> switched;
    pages::InstallPageSwitch([&](childframe::CZQChildFrame&, std::int32_t* command, int value) {
      switched.emplace_back(command != nullptr ? *command : 0, value);
      return true;
    });
    std::int32_t given = c.given;
    ASSERT_NE(pages::OpenPageByCommand(pages::kDefaultPageCommand, true, c.value, c.given != 0 ? &given : nullptr),
              nullptr);
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0], std::make_pair(c.switchedTo, c.value));
  }
}

// The start pages follow "FilterMenu.cfg": a named page when it opens, else the quote board
// switched to the start command with the market of "报价类别" in its list.
TEST(DocManager, OpensTheStartPagesOfTheFilterMenuFile) {
  struct Case {
    const char* pageName;
    const char* market;
    std::int32_t openedKind;
    int marketType;  // of the board's view record; -1: untouched
    const char* reason;
  };
  const Case cases[] = {
      {"", "", pages::kQuoteBoardCommand, -1, ""},
      {"", "1100", pages::kQuoteBoardCommand, 0x1100, ""},
      {"多图组合", "1100", 29856, -1, ""},
      {"没有的页面", "", pages::kQuoteBoardCommand, -1, "没有的页面"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pageName) + "/" + c.market);
    pagetests::PageHost host;
    host.Manager().AddDocTemplate({pages::kQuoteBoardCommand, "动态显示牌", pagetests::kNotedViewClass});
    host.Manager().AddDocTemplate({29856, "多图组合", pagetests::kNotedViewClass});
    std::vector<std::int32_t> switched;
    pages::InstallPageSwitch([&](childframe::CZQChildFrame&, std::int32_t* command, int) {
      switched.push_back(command != nullptr ? *command : 0);
      return true;
    });
    const std::string cfg = pages::GetFilterMenuCfgPath();
    platform::WriteProfileString(cfg, pages::kStartPageSection, pages::kStartPageNameKey, c.pageName);
    platform::WriteProfileString(cfg, pages::kStartPageSection, pages::kStartMarketKey, c.market);
    host.Manager().SetFirstShowDeferred(true);
    childframe::CZQChildFrame* frame = host.Manager().OpenStartPages();
    ASSERT_NE(frame, nullptr) << host.Manager().LastError();
    pages::CZQDoc* document = pages::CZQDoc::OfFrame(frame);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Template()->CommandId(), c.openedKind);
    if (c.openedKind == pages::kQuoteBoardCommand) {
      EXPECT_EQ(switched.back(), pages::kStartCommand);
    }
    const settings::CodeRecord* record =
        &dynamic_cast<pagetests::CNotedPageView*>(document->Views().front())->changedTo;
    if (c.marketType >= 0) {
      EXPECT_EQ(record->kind, 130);
      EXPECT_EQ(record->flags, 0x8100);
      EXPECT_EQ(record->code.marketType, c.marketType);
    } else {
      EXPECT_EQ(record->kind, 0);
    }
    EXPECT_NE(host.Manager().LastError().find(c.reason), std::string::npos);
    pages::SetShuttingDown(true);
    pages::CloseAllPages(nullptr);
  }
}

// A user page whose file cannot be read is reported by name and stays in the page store with its
// file; a readable one opens with its page record and is written back under its name.
TEST(DocManager, UnreadableUserPageIsReportedAndKept) {
  pagetests::PageHost host;
  host.Manager().AddDocTemplate({pages::kSplitPageCommand, "拆分页面", pagetests::kNotedViewClass});
  std::vector<std::string> written;
  pages::PageStoreHooks store;
  store.loadPageRecord = [](const std::string& name, settings::CPageInfo& record) {
    record.m_pageName = name;
    record.m_pageId = pages::kSplitPageCommand;
    return 1;
  };
  store.writePageRecord = [&](const settings::CPageInfo& record) {
    written.push_back(record.m_pageName);
    return true;
  };
  pages::InstallPageStore(store);

  const std::string damaged = testsupport::WriteFile("SelfDir/坏页面.qte", std::string("\x01\x00\x07", 3));
  childframe::CZQChildFrame* frame = nullptr;
  EXPECT_FALSE(host.Manager().OpenPageByName("坏页面", &frame));
  EXPECT_EQ(frame, nullptr);
  EXPECT_NE(host.Manager().LastError().find("坏页面"), std::string::npos);
  EXPECT_NE(host.Manager().LastError().find("不完整"), std::string::npos) << host.Manager().LastError();
  EXPECT_TRUE(testsupport::FileExists(damaged));
  EXPECT_FALSE(host.Manager().OpenPageByName("缺少文件的页面", &frame));
  EXPECT_NE(host.Manager().LastError().find("不存在"), std::string::npos) << host.Manager().LastError();
  EXPECT_EQ(OpenFrames(), 0u);
  EXPECT_TRUE(written.empty());
}

// Fixed fault: a user page opened by name (its hot key, 打开页面, its tab) while it was open opened a
// second window of the same page file. The open window comes to the front instead.
TEST(DocManager, AUserPageOpenAlreadyIsShownNotOpenedAgain) {
  pagetests::PageHost host;
  host.Manager().AddDocTemplate({pages::kSplitPageCommand, "拆分页面", pagetests::kNotedViewClass});
  pages::PageStoreHooks store;
  store.loadPageRecord = [](const std::string& name, settings::CPageInfo& record) {
    record.m_pageName = name;
    record.m_pageId = pages::kSplitPageCommand;
    return 1;
  };
  pages::InstallPageStore(store);
  childframe::CZQChildFrame* mine = pages::OpenPageByCommand(pages::kSplitPageCommand, true, 0, nullptr);
  ASSERT_NE(mine, nullptr);
  settings::CPageInfo record;
  record.m_pageName = "我的页面";
  record.m_pageId = pages::kSplitPageCommand;
  pages::CZQDoc::OfFrame(mine)->SetPageRecord(record, true);
  childframe::CZQChildFrame* other = pages::OpenPageByCommand(pages::kSplitPageCommand, true, 0, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, mine);
  ASSERT_EQ(OpenFrames(), 2u);

  childframe::CZQChildFrame* frame = nullptr;
  ASSERT_TRUE(host.Manager().OpenPageByName("我的页面", &frame)) << host.Manager().LastError();
  EXPECT_EQ(frame, mine);
  EXPECT_EQ(OpenFrames(), 2u);
  EXPECT_EQ(host.Frame().MdiArea()->activeSubWindow()->widget(), mine);
  pages::InstallPageStore({});
}

// A quoted path opens the file inside the quotes, while the last page file keeps the argument.
TEST(DocManager, OpensAQuotedPathAndRemembersTheArgument) {
  pagetests::PageHost host;
  host.Manager().AddDocTemplate({pages::kSplitPageCommand, "拆分页面", pagetests::kNotedViewClass});
  const std::string path = testsupport::WriteFile("SelfDir/空白.qte", "");
  const std::string quoted = "\"" + path + "\"";
  pages::CZQDoc* document = host.Manager().OpenDocumentFile(quoted);
  ASSERT_NE(document, nullptr) << host.Manager().LastError();
  EXPECT_EQ(document->PathName(), path);
  const std::string profile = platform::GbkToUtf8(testsupport::ReadFile(frame::AppProfilePath()));
  EXPECT_NE(profile.find("LastOpenDoc=" + quoted), std::string::npos) << profile;
}

}  // namespace
