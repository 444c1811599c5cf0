// The tab strip's items, selection, notices to its parent, reordering and archive form.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "grids/controls/COrvCoolTab.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/grids/controls/CoolTabMouse.h"
#include "tests/grids/controls/CoolTabTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using cooltabtest::NoticeWindow;
using grids::COrvCoolTab;
namespace ct = grids::cool_tab;

std::vector<std::byte> ToVector(std::span<const std::byte> bytes) { return {bytes.begin(), bytes.end()}; }

TEST(CoolTabItems, AddFindSetAndDelete) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->AddItem(0, 0, "上证", 7, 100), 0);
  EXPECT_EQ(strip->AddItem(0x2000, 1, "深证", 8, 200), 1);
  EXPECT_EQ(strip->GetItemCount(), 2);
  EXPECT_EQ(strip->FindItemByData(200), 1);
  EXPECT_EQ(strip->FindItemByData(300), -1);
  EXPECT_EQ(strip->FindItemByText("深证"), 1);
  strip->GetItemPtr(0)->command = "page;a.htm";
  EXPECT_EQ(strip->FindItemByText("page;a.htm", 1), 0);
  EXPECT_EQ(strip->FindItemByText("page;a.htm", 0), -1);

  grids::CCoolTabItemQuery query;
  query.mask = grids::CCoolTabItemQuery::kText | grids::CCoolTabItemQuery::kKind | grids::CCoolTabItemQuery::kData;
  query.textSize = 4;  // room for one character and its end
  query.kind = 0;
  query.data = 0;
  ASSERT_EQ(strip->GetItem(1, query), 1);
  EXPECT_EQ(query.text, "深") << "the text is cut at a whole character";
  EXPECT_EQ(query.kind, 8);
  EXPECT_EQ(query.data, 200u);
  EXPECT_EQ(strip->GetItem(5, query), 0);

  grids::CCoolTabItemQuery set;
  set.mask = grids::CCoolTabItemQuery::kText;
  set.text = "";
  ASSERT_EQ(strip->SetItem(0, set), 1);
  EXPECT_EQ(strip->GetItemPtr(0)->text, "未知") << "an empty text shows as unknown";
  EXPECT_EQ(strip->SetItem(-1, set), 0);

  EXPECT_EQ(strip->SetCurSel(1), 1);
  EXPECT_EQ(strip->SetCurSel(1), -1) << "selecting the selected item again does nothing";
  EXPECT_EQ(strip->SetCurSel(1, 1), 1);
  EXPECT_EQ(strip->DeleteItem(0), 1);
  EXPECT_EQ(strip->GetCurSel(), 0) << "the selection stays on its item";
  EXPECT_EQ(strip->DeleteItem(3), 0);
  EXPECT_EQ(strip->DeleteAllItems(), 1);
  EXPECT_EQ(strip->GetCurSel(), -1);
  EXPECT_TRUE(parent.notices.empty()) << "item operations tell nobody";
}

TEST(CoolTabItems, UniqueItemsSkipFixedCaptions) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  strip->AddStandardTabs(0x1 | 0x20);
  EXPECT_EQ(strip->AddItem(ct::kAddUnique | 0x2000, 0, "沪深", 1), -1);
  EXPECT_EQ(strip->GetItemCount(), 0);
  EXPECT_EQ(strip->AddItem(ct::kAddUnique | 0x2000, 0, "沪深", 2), 0) << "another kind is no duplicate";
  EXPECT_EQ(strip->GetItemPtr(0)->flags, 0u) << "a unique item keeps no flags";
}

TEST(CoolTabItems, StandardTabsComeOnceInTheirOrder) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  strip->AddStandardTabs(0x1 | 0x100000);
  strip->AddStandardTabs(0x1 | 0x100000);
  ASSERT_EQ(strip->GetFixedItemCount(), 1);
  EXPECT_EQ(strip->GetFixedItem(0)->text, "沪深");
  EXPECT_EQ(strip->GetFixedItem(0)->flags, 0x100000u);
  strip->AddStandardTabs(0x8000 | 0x20 | 0x40 | 0x2000 | 0x4000);
  std::vector<std::string> left;
  for (int i = 0; i < strip->GetFixedItemCount(); ++i) left.push_back(strip->GetFixedItem(i)->text);
  EXPECT_EQ(left, (std::vector<std::string>{"沪深", "左", "板块", "自定"}));
  ASSERT_EQ(strip->GetRightItemCount(), 2);
  EXPECT_EQ(strip->GetRightItem(0)->text, "操");
  EXPECT_EQ(strip->GetRightItem(0)->image, 43);
  EXPECT_EQ(strip->GetRightItem(1)->image, 49);
  EXPECT_EQ(strip->SetFixedItemText(0x20, "行业"), 1);
  EXPECT_TRUE(strip->HasFixedItemText(0x20, "行业"));
  EXPECT_EQ(strip->SetFixedItemText(0x999, "x"), 0);
}

// Clicks, double clicks, right clicks and hovering on page items, and what the parent hears.
TEST(CoolTabItems, ClicksTellTheParent) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  cooltabtest::AddPages(*strip, 3);
  strip->GetItemPtr(2)->flags = ct::kItemNotifyReselect;
  strip->Layout();
  const QPoint first = strip->GetItemPtr(0)->rect.center();
  const QPoint second = strip->GetItemPtr(1)->rect.center();
  const QPoint third = strip->GetItemPtr(2)->rect.center();
  ASSERT_FALSE(strip->GetItemPtr(2)->rect.isEmpty());

  cooltabtest::Click(*strip, second);
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].message, grids::CoolTabChangeMessage());
  EXPECT_EQ(parent.notices[0].wParam, 1u);
  EXPECT_EQ(parent.notices[0].code, ct::kNotifySelected);
  EXPECT_EQ(strip->GetCurSel(), 1);
  cooltabtest::Click(*strip, second);
  EXPECT_EQ(parent.notices.size(), 1u) << "a click on the selected tab tells nobody";
  cooltabtest::Click(*strip, third);
  cooltabtest::Click(*strip, third);
  EXPECT_EQ(parent.notices.size(), 3u) << "unless the item asks for it (0x2000)";

  parent.notices.clear();
  cooltabtest::DoubleClick(*strip, first);
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].code, ct::kNotifyDoubleClick);
  EXPECT_EQ(strip->GetCurSel(), 0);

  parent.notices.clear();
  cooltabtest::Press(*strip, third, Qt::RightButton);
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].message, grids::CoolTabRightButtonMessage());
  EXPECT_EQ(parent.notices[0].wParam, 2u);
  EXPECT_EQ(parent.notices[0].code, 0) << "the previous selection";
  cooltabtest::Press(*strip, QPoint(strip->width() - 40, 3), Qt::RightButton);
  EXPECT_EQ(parent.notices.back().code, ct::kNotifyMissedRightClick);
  EXPECT_EQ(static_cast<int>(parent.notices.back().wParam), ct::kNotifyMissedRightClick);

  parent.notices.clear();
  cooltabtest::Move(*strip, first);
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].code, ct::kNotifyHover);
  EXPECT_EQ(parent.notices[0].wParam, reinterpret_cast<platform::WParam>(strip->GetItemPtr(0)));
  EXPECT_EQ(strip->GetHotItem(), 0);
}

TEST(CoolTabItems, CloseButtonLeavesTheItemToTheParent) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop | ct::kCloseButton);
  cooltabtest::AddPages(*strip, 2);
  strip->SetCurSel(1, 1);
  strip->OnTabCommand(1203);
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].code, ct::kNotifyClose);
  EXPECT_EQ(parent.notices[0].wParam, 1u);
  EXPECT_EQ(strip->GetItemCount(), 2) << "1203 deletes nothing";
}

// The close box: the page leaves the current group of "WindowTab.ini", the parent hears it, then
// the item goes, even when the parent changed the items meanwhile.
TEST(CoolTabItems, CloseBoxDeletesTheClosedItemAfterTellingTheParent) {
  cooltabtest::WriteFacePicture("label_close.png", QImage(32, 16, QImage::Format_ARGB32), "PNG");
  testsupport::WriteFile("Setting/WindowTab.ini", platform::Utf8ToGbk("[当前打开分组]\n页2=页2\n页3=页3\n"));
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop | ct::kCloseBoxes);
  ASSERT_TRUE(strip->HasPicture(grids::CoolTabPicture::kClose));
  cooltabtest::AddPages(*strip, 3);
  strip->Layout();
  const grids::CCoolTabItem* second = strip->GetItemPtr(1);
  ASSERT_FALSE(second->closeRect.isEmpty());
  // The parent puts a new tab in front while it hears of the close: the old index is wrong now.
  parent.onNotice = [strip](const cooltabtest::Notice& notice) {
    if (notice.code == ct::kNotifyClose) strip->AddItem(0, 0, "新页");
  };
  cooltabtest::Click(*strip, second->closeRect.center());
  ASSERT_FALSE(parent.notices.empty());
  EXPECT_EQ(parent.notices[0].code, ct::kNotifyClose);
  EXPECT_EQ(parent.notices[0].wParam, 1u);
  std::vector<std::string> left;
  for (int i = 0; i < strip->GetItemCount(); ++i) left.push_back(strip->GetItemPtr(i)->text);
  EXPECT_EQ(left, (std::vector<std::string>{"新页", "页1", "页3"})) << "the closed item goes, not its old index";
  const std::string path = testsupport::ProgramFolder() + "Setting/WindowTab.ini";
  EXPECT_EQ(platform::ReadProfileValue(path, "当前打开分组", "页2"), std::nullopt);
  EXPECT_EQ(platform::ReadProfileValue(path, "当前打开分组", "页3"), std::optional<std::string>("页3"));
}

// A press and release on the same tab is a click; a drag onto another tab moves the item and
// writes the order.
TEST(CoolTabItems, DraggingReordersAndSavesTheOrder) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  strip->AddStandardTabs(0x20);
  strip->GetFixedItem(0)->persisted = "fixed";
  for (const char* name : {"甲", "乙", "丙"}) strip->AddItem(0, strip->GetItemCount(), name, -1, 0, 0, std::string(name) + "页");
  strip->GetItemPtr(1)->persisted.clear();
  const std::string file = testsupport::ProgramFolder() + "order.ini";
  strip->SetPersistence(file, "次序");
  strip->Layout();
  int moves = 0;
  QObject::connect(strip, &COrvCoolTab::ItemsReordered, strip, [&](int from, int to) {
    ++moves;
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 2);
  });

  const QPoint first = strip->GetItemPtr(0)->rect.center();
  cooltabtest::Press(*strip, first);
  EXPECT_TRUE(parent.notices.empty()) << "the drag decides at the release";
  cooltabtest::Move(*strip, first + QPoint(2, 1), Qt::LeftButton);
  cooltabtest::Move(*strip, first, Qt::LeftButton);
  cooltabtest::Release(*strip, first);
  ASSERT_EQ(parent.notices.size(), 1u) << "dragged back onto itself it is a click";
  EXPECT_EQ(parent.notices[0].code, ct::kNotifySelected);

  const QPoint third = strip->GetItemPtr(2)->rect.center();
  cooltabtest::Press(*strip, first);
  cooltabtest::Move(*strip, third, Qt::LeftButton);
  cooltabtest::Release(*strip, third);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(strip->GetItemPtr(2)->text, "甲");
  EXPECT_EQ(strip->GetCurSel(), 2) << "the selection moves with its item";
  const auto section = platform::ReadProfileSection(file, "次序");
  EXPECT_EQ(section, (std::vector<std::pair<std::string, std::string>>{
                         {"板块", "fixed"}, {"丙", "丙页"}, {"甲", "甲页"}}))
      << "fixed items first, items without a value left out";
}

TEST(CoolTabItems, SerializeWritesTheUnselectedCaptions) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  strip->AddItem(0, 0, "独页");
  platform::Archive one;
  ASSERT_EQ(strip->Serialize(one), 1);
  EXPECT_EQ(ToVector(one.Bytes()), std::vector<std::byte>{std::byte{0}}) << "one item: a single 0 byte";

  strip->DeleteAllItems();
  cooltabtest::AddPages(*strip, 4);
  strip->SetCurSel(2, 1);
  platform::Archive four;
  ASSERT_EQ(strip->Serialize(four), 1);
  platform::Archive expected;
  expected.WriteByte(1);
  expected.WriteLong(3);
  for (const char* name : {"页1", "页2", "页4"}) {
    expected.WriteString(name);
    expected.WriteByte(0);
  }
  EXPECT_EQ(ToVector(four.Bytes()), ToVector(expected.Bytes()));

  platform::Archive load(ToVector(four.Bytes()));
  EXPECT_EQ(strip->Serialize(load), 1);
  EXPECT_EQ(strip->GetItemCount(), 4) << "loading adds no items itself";
}

TEST(CoolTabItems, SerializeRefusesDamagedTabParts) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  cooltabtest::AddPages(*strip, 3);
  platform::Archive stored;
  ASSERT_EQ(strip->Serialize(stored), 1);
  const std::vector<std::byte> bytes = ToVector(stored.Bytes());
  for (std::size_t n = 1; n < bytes.size(); ++n) {
    platform::Archive load(std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_EQ(strip->Serialize(load), 0) << "prefix of " << n << " bytes";
  }
  struct Case {
    const char* name;
    std::uint8_t flag;
    std::int32_t count;
    std::uint8_t pageByte;
  };
  for (const Case& c : {Case{"a count of 2^31 - 1", 1, 0x7FFFFFFF, 0}, Case{"a negative count", 1, -5, 0},
                        Case{"a flag of 2", 2, 1, 0}, Case{"a page without a tabbed view to read it", 1, 1, 1},
                        Case{"a page byte of 7", 1, 1, 7}}) {
    platform::Archive bad;
    bad.WriteByte(c.flag);
    bad.WriteLong(c.count);
    bad.WriteString("页");
    bad.WriteByte(c.pageByte);
    platform::Archive load(ToVector(bad.Bytes()));
    EXPECT_EQ(strip->Serialize(load), 0) << c.name;
  }
}

}  // namespace
