// The page view's settings-change operation: "Compile Update Data" (and the number below it) sent
// to a page frame reaches every view, and each page hands it to its objects, the main object first.

#include <gtest/gtest.h>

#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <utility>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "pages/CViewCutPage.h"
#include "platform/Messages.h"
#include "frame/RegisteredMessages.h"
#include "tests/pages/PageTestViews.h"
#include "views/CViewObject.h"

namespace {

// An object that notes the registered messages the page hands it, in the order they came.
class NoticeNotingObject : public views::CViewObject {
 public:
  NoticeNotingObject(std::vector<std::pair<int, std::intptr_t>>& log, int name) : m_log(log), m_name(name) {}
  views::CZQView* GetView() const override { return nullptr; }
  int OnRegisteredMessage(views::CZQView* view, std::uint32_t message, std::intptr_t value) override {
    if (view == nullptr) return 0;
    m_log.emplace_back(m_name, value);
    last = message;
    return takes;
  }
  std::uint32_t last = 0;
  int takes = 1;

 private:
  std::vector<std::pair<int, std::intptr_t>>& m_log;
  int m_name;
};

class PageSettingsChange : public testing::Test {
 protected:
  void SetUp() override {
    page = new pages::CViewCutPage;
    frame = std::make_unique<childframe::CZQChildFrame>();
    auto* layout = new QVBoxLayout(frame.get());
    layout->addWidget(page);
    frame->AddView(page);
    // Added before the main object: the main object still hears first.
    page->AddObject(&other);
    page->AddObject(&main);
    page->SetMainObject(&main);
  }
  void TearDown() override {
    page->RemoveAllObjects();
    page->SetMainObject(nullptr);
  }

  pagetests::PageHost host;
  std::vector<std::pair<int, std::intptr_t>> log;
  NoticeNotingObject main{log, 1};
  NoticeNotingObject other{log, 2};
  std::unique_ptr<childframe::CZQChildFrame> frame;
  pages::CViewCutPage* page = nullptr;
};

TEST_F(PageSettingsChange, TheFramesNoticeReachesEveryObjectOfItsPages) {
  const platform::MessageId notice = frame::CompileUpdateDataMessage();
  ASSERT_NE(notice, 0u);
  int count = 3;
  struct Case {
    const char* what;
    platform::MessageId message;
    std::intptr_t value;
    platform::LResult frameAnswer;
    std::vector<std::pair<int, std::intptr_t>> heard;
  };
  const Case cases[] = {
      {"a memo index changed: value 0", notice, 0, 1, {{1, 0}, {2, 0}}},
      {"an edited record", notice, reinterpret_cast<std::intptr_t>(&count), 1,
       {{1, reinterpret_cast<std::intptr_t>(&count)}, {2, reinterpret_cast<std::intptr_t>(&count)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    EXPECT_EQ(platform::SendMessage(frame->Handle(), c.message, c.message, c.value), c.frameAnswer);
    EXPECT_EQ(log, c.heard);
    EXPECT_EQ(main.last, c.message);
  }
  // Records handed to the page directly come with the number below the notice's.
  log.clear();
  EXPECT_EQ(page->OnSettingsChange(notice - 1, reinterpret_cast<std::intptr_t>(&count)), 1);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(main.last, notice - 1);
}

TEST_F(PageSettingsChange, ThePageAnswersWhetherAnObjectTookIt) {
  const platform::MessageId notice = frame::CompileUpdateDataMessage();
  main.takes = 0;
  other.takes = 0;
  EXPECT_EQ(page->OnSettingsChange(notice, 0), 0);
  other.takes = 1;
  EXPECT_EQ(page->OnSettingsChange(notice, 0), 1);
  // Any other message is not the page's settings change: nobody hears it.
  log.clear();
  // (A message registered later: one registered before may be the number below the notice's.)
  EXPECT_EQ(page->OnSettingsChange(platform::RegisterMessage("A message of another window"), 0), 0);
  EXPECT_EQ(page->OnSettingsChange(notice + 1, 0), 0);
  EXPECT_TRUE(log.empty());
}

}  // namespace
