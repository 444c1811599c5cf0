#include "pages/CZQDoc.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestSender.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/PageFile.h"
#include "pages/SessionPage.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "tests/pages/PageTestViews.h"
#include "tests/support/TestFolder.h"

namespace {

using pagetests::CNotedPageView;

// Two page kinds that show the test view: the split-page kind (through which page files open) and
// a plain one.
class PageDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    host.Manager().AddDocTemplate({pages::kSplitPageCommand, "拆分页面", pagetests::kNotedViewClass});
    host.Manager().AddDocTemplate({29856, "多图组合", pagetests::kNotedViewClass});
  }

  // A new page of the plain kind with a note, a record and a place of its own.
  pages::CZQDoc* NewPage(const std::string& note, QRect place) {
    childframe::CZQChildFrame* frame = pages::OpenPageByCommand(29856, true, 0, nullptr);
    if (frame == nullptr) return nullptr;
    // A second page of the kind: the first no longer names a built-in page.
    pages::CZQDoc* document = pages::CZQDoc::OfFrame(frame);
    settings::CPageInfo record;
    record.m_pageName = "我的页面";
    document->SetPageRecord(record, false);
    View(document)->note = note;
    settings::CodeRecord code;
    code.kind = 105;
    code.code = foundation::StockCode(0x1101, "600000");
    View(document)->AssignCodeRecord(code);
    auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
    sub->showNormal();
    sub->setGeometry(place);
    return document;
  }

  static CNotedPageView* View(pages::CZQDoc* document) {
    return dynamic_cast<CNotedPageView*>(document->Views().front());
  }

  static QRect Place(pages::CZQDoc* document) { return document->Frame()->parentWidget()->geometry(); }

  std::size_t OpenFrames() const { return pages::OpenPageFrames().size(); }

  pagetests::PageHost host;
  const std::string folder = testsupport::ProgramFolder();
};

TEST_F(PageDocumentTest, ThePageLeftAtExitComesBackAtTheNextStart) {
  // Fixed fault: nothing of a session was kept unless the user saved a page file.
  pages::CZQDoc* left = NewPage("离开时", QRect(20, 20, 400, 300));
  ASSERT_NE(left, nullptr);
  settings::CPageInfo leftRecord;
  leftRecord.m_pageName = "离开的页面";
  left->SetPageRecord(leftRecord, true);
  // A changed named page is asked about; "否" keeps its stored page as it was.
  pages::CZQDoc* named = NewPage("有名", QRect(40, 40, 400, 300));
  settings::CPageInfo record;
  record.m_pageName = "我的页面";
  record.m_changeCount = 1;
  named->SetPageRecord(record, true);
  host.Frame().MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(left->Frame()->parentWidget()));
  left->Frame()->NoteActivated();
  {
    const platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
    ASSERT_TRUE(pages::SavePagesAtExit());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"确定是否保存？"});
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pages::PageFilePathOf("我的页面"))));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(pages::PageFilePathOf("离开的页面")))) << "unchanged: written";
  ASSERT_TRUE(QFile::exists(QString::fromStdString(pages::SessionPagePath())));
  pages::SetShuttingDown(true);
  pages::CloseAllPages(nullptr);
  pages::SetShuttingDown(false);
  ASSERT_EQ(OpenFrames(), 0u);

  // The next start: the page left at exit opens again, and the user's last page file stays named.
  childframe::CZQChildFrame* back = pages::ReopenSessionPage();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(View(pages::CZQDoc::OfFrame(back))->note, "离开时");
  EXPECT_EQ(pages::LastOpenDocument(), "");

  // A page left empty brings nothing back, nor what an earlier exit kept.
  childframe::CZQChildFrame* empty = pages::OpenPageByCommand(29856, true, 0, nullptr);
  ASSERT_NE(empty, nullptr);
  host.Frame().MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(empty->parentWidget()));
  empty->NoteActivated();
  ASSERT_NE(empty, back);
  EXPECT_FALSE(pages::SavePagesAtExit());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pages::SessionPagePath())));
  EXPECT_EQ(pages::ReopenSessionPage(), nullptr);
}

// A page saved to a page file opens again in a new page with the same view data and place; the
// path is remembered as the last page file.
TEST_F(PageDocumentTest, SavedPageReopensWithItsViewsAndPlace) {
  pages::CZQDoc* saved = NewPage("第一页", QRect(30, 40, 500, 300));
  ASSERT_NE(saved, nullptr);
  const std::string path = folder + "SelfDir/保存的页面.qte";
  ASSERT_TRUE(saved->OnSaveDocument(path)) << saved->LastError();
  EXPECT_EQ(pages::PageFileVersionInForce(), pages::kPageFileVersion);

  pages::CZQDoc* opened = host.Manager().OpenDocumentFile(path);
  ASSERT_NE(opened, nullptr) << host.Manager().LastError();
  EXPECT_NE(opened, saved);
  EXPECT_EQ(View(opened)->note, "第一页");
  EXPECT_EQ(View(opened)->GetCodeRecord()->kind, 105);
  EXPECT_EQ(View(opened)->GetCodeRecord()->code.marketType, 0x1101);
  EXPECT_EQ(Place(opened), QRect(30, 40, 500, 300));
  EXPECT_EQ(opened->PathName(), path);
  EXPECT_EQ(pages::LastOpenDocument(), path);
  EXPECT_EQ(OpenFrames(), 2u);
}

// A file that is cut short anywhere, names a different number of views, comes from a newer
// version or is far too large is refused with a reason; no page opens and the open page keeps
// what it shows.
TEST_F(PageDocumentTest, RefusesDamagedAndHostilePageFiles) {
  pages::CZQDoc* page = NewPage("原来的", QRect(10, 10, 400, 300));
  ASSERT_NE(page, nullptr);
  const std::string good = folder + "SelfDir/good.qte";
  ASSERT_TRUE(page->OnSaveDocument(good));
  const std::string bytes = testsupport::ReadFile(good);
  ASSERT_GT(bytes.size(), 48u);

  struct Case {
    std::string name;
    std::string content;
    std::string reason;
  };
  std::vector<Case> cases;
  for (std::size_t length : {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{10}, bytes.size() - 44,
                             bytes.size() - 1}) {
    cases.push_back({"cut" + std::to_string(length), bytes.substr(0, length), "不完整"});
  }
  std::string twoViews = bytes;
  twoViews[0] = 2;
  cases.push_back({"two views", twoViews, "个视图"});
  std::string manyViews = bytes;
  manyViews[0] = manyViews[1] = '\xFF';
  cases.push_back({"many views", manyViews, "个视图"});
  std::string newer = bytes;
  newer[2] = 8;
  cases.push_back({"newer version", newer, "版本 8"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = testsupport::WriteFile("SelfDir/" + c.name + ".qte", c.content);
    EXPECT_EQ(host.Manager().OpenDocumentFile(path), nullptr);
    EXPECT_NE(host.Manager().LastError().find(c.reason), std::string::npos) << host.Manager().LastError();
    EXPECT_EQ(OpenFrames(), 1u);
    EXPECT_EQ(View(page)->note, "原来的");
  }

  const std::string huge = folder + "SelfDir/huge.qte";
  QFile file(QString::fromStdString(huge));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(static_cast<qint64>(pages::kMaxPageFileBytes) + 1));
  file.close();
  EXPECT_EQ(host.Manager().OpenDocumentFile(huge), nullptr);
  EXPECT_NE(host.Manager().LastError().find("过大"), std::string::npos);
  EXPECT_EQ(OpenFrames(), 1u);
}

// Loading into an open page is all or nothing: a file whose view data read but whose frame part
// is cut short leaves the view as it was; a file of length 0 leaves the page as it is.
TEST_F(PageDocumentTest, LoadingIntoAPageIsAllOrNothing) {
  pages::CZQDoc* page = NewPage("写入的", QRect(0, 0, 400, 300));
  ASSERT_NE(page, nullptr);
  const std::string path = folder + "SelfDir/p.qte";
  ASSERT_TRUE(page->OnSaveDocument(path));
  const std::string bytes = testsupport::ReadFile(path);
  View(page)->note = "现在的";
  std::vector<childframe::CZQChildFrame*> loaded;
  pages::InstallPageLoadedHook([&](childframe::CZQChildFrame& frame) { loaded.push_back(&frame); });
  const std::string cut = testsupport::WriteFile("SelfDir/cut.qte", bytes.substr(0, bytes.size() - 8));
  EXPECT_FALSE(page->OnOpenDocument(cut));
  EXPECT_EQ(View(page)->note, "现在的");
  EXPECT_NE(page->LastError().find("窗口位置"), std::string::npos) << page->LastError();

  const std::string empty = testsupport::WriteFile("SelfDir/empty.qte", "");
  EXPECT_TRUE(page->OnOpenDocument(empty));
  EXPECT_EQ(View(page)->note, "现在的");

  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(page->OnOpenDocument(path));
  pages::InstallPageLoadedHook({});
  EXPECT_EQ(View(page)->note, "写入的");
  EXPECT_EQ(loaded, std::vector<childframe::CZQChildFrame*>{page->Frame()});
}

// Reading a page file switches the sending of requests off while it reads, and leaves the switch as
// it found it: on stays on, off stays off.
TEST_F(PageDocumentTest, ReadingAPageLeavesTheRequestSwitchAsItWas) {
  pages::CZQDoc* page = NewPage("开关", QRect(0, 0, 400, 300));
  ASSERT_NE(page, nullptr);
  const std::string path = folder + "SelfDir/switch.qte";
  ASSERT_TRUE(page->OnSaveDocument(path));
  const std::string cut = testsupport::WriteFile("SelfDir/switch-cut.qte", testsupport::ReadFile(path).substr(0, 12));
  for (const bool before : {false, true}) {
    for (const std::string& file : {path, cut}) {
      childframe::SetDispatchEnabled(before);
      page->OnOpenDocument(file);
      EXPECT_EQ(childframe::GetDispatchEnabled(), before) << file;
    }
  }
  childframe::SetDispatchEnabled(true);
}

// Save as asks for a file, writes it and remembers it; save then writes to the same file.
TEST_F(PageDocumentTest, SaveAsAsksForTheFileAndRemembersIt) {
  pages::CZQDoc* page = NewPage("另存", QRect(0, 0, 400, 300));
  ASSERT_NE(page, nullptr);
  const std::string chosen = folder + "SelfDir/另存为.qte";
  platform::FilePickRequest asked;
  platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    asked = request;
    return platform::FilePickReply{true, {chosen}};
  });
  EXPECT_TRUE(page->OnFileCommand(pages::kCommandFileSaveAs));
  platform::SetFilePickAnswerer({});
  EXPECT_FALSE(asked.open);
  EXPECT_EQ(asked.defaultExtension, "qte");
  EXPECT_NE(asked.filter.find("*.qte"), std::string::npos);
  EXPECT_TRUE(testsupport::FileExists(chosen));
  EXPECT_EQ(page->PathName(), chosen);
  EXPECT_EQ(pages::LastOpenDocument(), chosen);
}

// The last page stays while the program runs; with another page open it closes; while shutting
// down every page closes. Closing all pages but one keeps that one.
TEST_F(PageDocumentTest, LastPageStaysOpenWhileTheProgramRuns) {
  pages::CZQDoc* first = NewPage("一", QRect(0, 0, 300, 200));
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->OnCloseDocument());
  EXPECT_FALSE(first->Frame()->parentWidget()->close()) << "the page window's own close button";
  EXPECT_EQ(OpenFrames(), 1u);

  pages::CZQDoc* second = NewPage("二", QRect(0, 0, 300, 200));
  pages::CZQDoc* third = NewPage("三", QRect(0, 0, 300, 200));
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(second->OnCloseDocument());
  EXPECT_EQ(OpenFrames(), 2u);

  childframe::CZQChildFrame* kept = first->Frame();
  EXPECT_EQ(pages::CloseAllPages(kept), 1);
  ASSERT_EQ(OpenFrames(), 1u);
  EXPECT_EQ(pages::OpenPageFrames().front(), kept);

  pages::SetShuttingDown(true);
  EXPECT_EQ(pages::CloseAllPages(nullptr), 1);
  EXPECT_EQ(OpenFrames(), 0u);
}

// A page opened by name is written back to its page file in the page folder when it closes.
TEST_F(PageDocumentTest, NamedPageIsWrittenBackWhenItCloses) {
  pages::CZQDoc* other = NewPage("别的", QRect(0, 0, 300, 200));
  pages::CZQDoc* named = NewPage("带名字的", QRect(0, 0, 300, 200));
  ASSERT_NE(other, nullptr);
  ASSERT_NE(named, nullptr);
  settings::CPageInfo record;
  record.m_pageName = "自选页面";
  named->SetPageRecord(record, true);
  ASSERT_TRUE(named->OnCloseDocument());
  const std::string path = folder + "SelfDir/自选页面.qte";
  ASSERT_TRUE(testsupport::FileExists(path));

  pages::CZQDoc* reopened = host.Manager().OpenDocumentFile(path);
  ASSERT_NE(reopened, nullptr) << host.Manager().LastError();
  EXPECT_EQ(View(reopened)->note, "带名字的");
}

// The placement of a restored frame stays on the screen; the names of pages become plain file
// names.
TEST(PageFile, KeepsPlacementsOnScreenAndNamesPlain) {
  struct Case {
    int screenWidth;
    pages::WindowPlacement in;
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {1920, {44, 0, 1, -1, -1, -1, -1, 10, 20, 300, 400}, 10, 20, 300, 400},
      {1920, {44, 0, 1, -1, -1, -1, -1, -5, 20, 300, 400}, 0, 20, 984, 400},
      {1920, {44, 0, 1, -1, -1, -1, -1, 1025, 20, 1300, 400}, 0, 20, 984, 400},
      {1920, {44, 0, 1, -1, -1, -1, -1, 10, 769, 300, 900}, 10, 0, 300, 638},
      {800, {44, 0, 1, -1, -1, -1, -1, 801, -1, 900, 50}, 0, 0, 760, 470},
      // A page file's rectangle of two billion pixels made views allocate back buffers of that size.
      {1920, {44, 0, 1, -1, -1, -1, -1, 10, 20, 2147483647, 2147483647}, 10, 20, 994, 658},
      {1920, {44, 0, 1, -1, -1, -1, -1, 10, 20, 4106, 4116}, 10, 20, 4106, 4116},
  };
  for (const Case& c : cases) {
    pages::WindowPlacement placement = c.in;
    pages::KeepPlacementOnScreen(placement, c.screenWidth);
    EXPECT_EQ(placement.left, c.left);
    EXPECT_EQ(placement.top, c.top);
    EXPECT_EQ(placement.right, c.right);
    EXPECT_EQ(placement.bottom, c.bottom);
  }

  const std::pair<std::string, std::string> names[] = {
      {"我的页面", "我的页面"}, {"../../etc/passwd", "....etcpasswd"}, {"a/b\\c:d", "abcd"}, {"..", ""}, {"/", ""}};
  for (const auto& [name, plain] : names) EXPECT_EQ(pages::PlainPageFileName(name), plain) << name;
  EXPECT_EQ(pages::PageFilePathOf("../x"), testsupport::ProgramFolder() + "SelfDir/..x.qte");
}

// Views nested inside views may go only so deep while a page loads.
TEST(PageFile, BoundsTheNestingOfViews) {
  std::vector<std::unique_ptr<pages::PageNestingGuard>> levels;
  for (int i = 0; i < pages::kMaxPageNesting; ++i) {
    levels.push_back(std::make_unique<pages::PageNestingGuard>());
    EXPECT_TRUE(levels.back()->Entered());
  }
  pages::PageNestingGuard tooDeep;
  EXPECT_FALSE(tooDeep.Entered());
  levels.clear();
  EXPECT_EQ(pages::PageNestingGuard::Depth(), 1);
}

}  // namespace
