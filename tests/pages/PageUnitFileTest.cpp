// The unit part of a page view, the titles layout units give the tabs of their pages, and plain
// page files, which open as plain pages with their chart again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDoc.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/LayoutUnits.h"
#include "pages/PageChartPart.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "tests/pages/PageTestViews.h"
#include "tests/support/TestFolder.h"
#include "views/CViewObject.h"
#include "views/MainCutMakers.h"
#include "views/ViewTypes.h"

namespace {

using pagetests::TextRecordCut;

std::vector<std::byte> BytesOf(const platform::Archive& archive) {
  const auto bytes = archive.Bytes();
  return {bytes.begin(), bytes.end()};
}

class PageUnitFileTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行"), Instrument(0x1101, "600001", "邯郸钢铁")})), 1);
    for (views::MainCut cut : {views::MainCut::kKLine, views::MainCut::kTrend}) {
      views::InstallMainCutMaker(cut, [](const views::CutMakerArgs& args) { return std::make_unique<TextRecordCut>(args.stock); });
    }
    pages::RegisterSplitPageViews();
    pages::SetPageFileVersionInForce(pages::kPageFileVersion);
  }
  void TearDown() override {
    for (views::MainCut cut : {views::MainCut::kKLine, views::MainCut::kTrend}) views::InstallMainCutMaker(cut, {});
    pages::ClearLayoutUnits();
    MarketDataTest::TearDown();
  }
  static const foundation::CStockRecord* Stock(const char* code) {
    const foundation::StockCode key(0x1101, code);
    return marketdata::FindStock(&key, false);
  }
  static std::unique_ptr<platform::Archive> Reading(std::vector<std::byte> bytes) {
    auto archive = std::make_unique<platform::Archive>(std::move(bytes));
    archive->SetLoadVersion(pages::kPageFileVersion);
    return archive;
  }
  static void AddLayoutUnit(int number, int panelKind, const std::string& text) {
    auto unit = std::make_unique<pages::LayoutUnit>();
    unit->panelKind = panelKind;
    unit->text = text;
    pages::RegisterLayoutUnit(number, std::move(unit));
  }

  pagetests::PageHost host;
  const std::string folder = testsupport::ProgramFolder();
};

TEST_F(PageUnitFileTest, TheUnitPartKeepsTheInstrumentClassContentAndUnitId) {
  pages::CViewCutPage saved;
  ASSERT_TRUE(saved.ShowMainCut(views::MainCut::kKLine, Stock("600001"), 0));
  saved.SetLayoutUnit(5);
  platform::Archive archive;
  ASSERT_TRUE(saved.SerializeUnit(archive));
  const std::vector<std::byte> bytes = BytesOf(archive);

  // The record carries the current instrument's code, then the class name.
  const std::unique_ptr<platform::Archive> reading = Reading(bytes);
  settings::CodeRecord record;
  ASSERT_TRUE(views::SerializeCodeRecord(*reading, record));
  EXPECT_EQ(record.code.GetCodeText(), "600001");
  std::string className;
  ASSERT_TRUE(reading->ReadString(className));
  EXPECT_EQ(className, "CViewCutPage");

  // Read into a page of the same class: the page takes the part itself.
  pages::CViewCutPage again;
  const std::unique_ptr<platform::Archive> back = Reading(bytes);
  std::unique_ptr<views::CZQBaseView> unit;
  ASSERT_TRUE(again.LoadUnitPart(*back, unit));
  EXPECT_EQ(unit, nullptr);
  EXPECT_EQ(again.LayoutUnit(), 5);
  EXPECT_EQ(again.GetCodeRecord()->code.GetCodeText(), "600001");
  EXPECT_EQ(back->Remaining(), 0u);
  platform::Archive resaved;
  ASSERT_TRUE(again.SerializeUnit(resaved));
  EXPECT_EQ(BytesOf(resaved), bytes);

  // Every shorter part is refused and the page keeps its layout unit.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    pages::CViewCutPage page;
    page.SetLayoutUnit(9);
    const std::unique_ptr<platform::Archive> shortPart = Reading({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)});
    EXPECT_FALSE(page.SerializeUnit(*shortPart)) << length;
    EXPECT_EQ(page.LayoutUnit(), 9) << length;
  }
}

TEST_F(PageUnitFileTest, UnitPartsOfOtherClasses) {
  auto part = [](const std::string& className) {
    platform::Archive archive;
    settings::CodeRecord record;
    views::SerializeCodeRecord(archive, record);
    archive.WriteString(className);
    archive.WriteLong(3);
    archive.WriteByte(0);
    archive.WriteWord(0xFFFF);
    return BytesOf(archive);
  };
  struct Case {
    const char* className;
    bool read;
    bool made;
  };
  const Case cases[] = {
      {"CViewCutPage", true, false},
      {"CViewRight", true, true},
      // A page-view class that keeps no content part.
      {"CZQSplitViewBase", false, false},
      {"CMainFrame", false, false},
      {"CNoSuchView", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    pages::CViewCutPage page;
    const std::unique_ptr<platform::Archive> input = Reading(part(c.className));
    std::unique_ptr<views::CZQBaseView> unit;
    EXPECT_EQ(page.LoadUnitPart(*input, unit), c.read);
    EXPECT_EQ(unit != nullptr, c.made);
    auto* made = dynamic_cast<pages::CViewCutPage*>(unit.get());
    EXPECT_EQ(c.made ? made != nullptr && made->LayoutUnit() == 3 : page.LayoutUnit() == (c.read ? 3 : -1), true);
  }
}

TEST_F(PageUnitFileTest, LayoutUnitsTitleTheTabsOfTheirPages) {
  struct TitleCase {
    int kind;
    const char* brief;
    const char* full;
  };
  const TitleCase titles[] = {
      {40001, "笔", "分笔明细"}, {40008, "成", "成本分布"}, {40049, "ETF", "ETF"}, {40005, "", ""}, {0, "", ""},
      {40035, "龙", "龙"},       {40036, "预", "预"},       {40037, "选", "选股"},   {40038, "异", "异动"},
      {40006, "", ""},           {40029, "", ""},           {40057, "", ""},
  };
  for (const TitleCase& t : titles) {
    EXPECT_EQ(pages::GetRightTabTitle(t.kind, true), t.brief) << t.kind;
    EXPECT_EQ(pages::GetRightTabTitle(t.kind, false), t.full) << t.kind;
  }
  EXPECT_EQ(pages::GetRightTabCfgPath(), foundation::GetPathByKind(foundation::path_kind::kSetting) + "RightTabFile.cfg");
  AddLayoutUnit(7, 40008, "成本");
  AddLayoutUnit(8, 0, "自选股");
  EXPECT_EQ(pages::LayoutUnitTitle(*pages::CViewCutPage::FindLayoutUnit(7)), "成");
  EXPECT_EQ(pages::LayoutUnitTitle(*pages::CViewCutPage::FindLayoutUnit(8)), "自选股");
  EXPECT_EQ(pages::CViewCutPage::FindLayoutUnit(9), nullptr);

  // A page outside an analysis unit has no tab to name.
  pages::CViewCutPage alone;
  EXPECT_EQ(alone.ForwardToSplitView("成", &alone), 0);

  pages::CZQSplitViewBase unit;
  auto* page = dynamic_cast<pages::CViewCutPage*>(unit.AddTab("CViewCutPage", "单元", 0));
  ASSERT_NE(page, nullptr);
  page->SetLayoutUnit(7);
  page->ForwardLayoutUnitTitle();
  EXPECT_EQ(unit.TabCaption(0), "成");

  // Read from a page file, a unit container's page names its tab by its layout unit's title as it
  // stands then; a layout unit that is gone leaves the saved caption.
  auto unitWithContainer = [](int layoutUnit) {
    platform::Archive archive;
    pages::CZQSplitViewBase blankUnit;
    blankUnit.views::CZQBaseView::Serialize(archive);
    archive.WriteDword(0);
    archive.WriteByte(1);
    archive.WriteWord(1);
    archive.WriteShort(0);
    archive.WriteString("CViewCutPage");
    archive.WriteString("单元");
    archive.WriteLong(0);
    pages::CViewCutPage blankPage;
    blankPage.views::CZQBaseView::Serialize(archive);
    archive.WriteLong(pages::kSplitContainer);
    archive.WriteString("CViewCutPage");
    archive.WriteByte(0);
    archive.WriteLong(layoutUnit);
    archive.WriteByte(0);
    archive.WriteWord(0xFFFF);
    return BytesOf(archive);
  };
  AddLayoutUnit(7, 0, "自选股");
  struct LoadCase {
    int layoutUnit;
    const char* caption;
  };
  for (const LoadCase& c : {LoadCase{7, "自选股"}, LoadCase{8, "自选股"}, LoadCase{3, "单元"}, LoadCase{-1, "单元"}}) {
    SCOPED_TRACE(c.layoutUnit);
    pages::CZQSplitViewBase again;
    const std::unique_ptr<platform::Archive> back = Reading(unitWithContainer(c.layoutUnit));
    ASSERT_TRUE(again.Serialize(*back));
    ASSERT_EQ(again.TabCount(), 1);
    EXPECT_EQ(again.TabCaption(0), c.caption);
  }
}

TEST_F(PageUnitFileTest, PlainPageFilesAreToldFromSplitPageFiles) {
  auto file = [](std::uint16_t count, const std::function<void(platform::Archive&)>& views) {
    platform::Archive archive;
    archive.WriteWord(count);
    archive.WriteWord(pages::kPageFileVersion);
    views(archive);
    return BytesOf(archive);
  };
  auto plainPart = [](std::int32_t mode) {
    return [mode](platform::Archive& archive) {
      pages::CViewCutPage page;
      page.views::CZQBaseView::Serialize(archive);
      archive.WriteLong(mode);
    };
  };
  const auto unitPart = [](platform::Archive& archive) {
    pages::CZQSplitViewBase unit;
    unit.Serialize(archive);
  };
  struct Case {
    const char* what;
    std::vector<std::byte> bytes;
    bool plain;
  };
  const Case cases[] = {
      {"a page that is not split", file(1, plainPart(pages::kSplitNone)), true},
      {"a page with its chart part", file(1, plainPart(pages::kSplitNone | pages::kChartPartFlag)), true},
      {"a page split in two rows", file(1, plainPart(pages::kSplitRows)), true},
      {"a split page's analysis unit", file(1, unitPart), false},
      {"a chart flag on a split", file(1, plainPart(pages::kSplitRows | pages::kChartPartFlag)), false},
      {"an unknown split mode", file(1, plainPart(7)), false},
      {"two views", file(2, plainPart(pages::kSplitNone)), false},
      {"a file cut before the mode", file(1, [](platform::Archive& archive) { archive.WriteLong(0); }), false},
  };
  const std::string path = folder + "SelfDir/kind.qte";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteFile("SelfDir/kind.qte", std::string(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()));
    EXPECT_EQ(pages::CViewCutPage::IsPlainPageFile(path), c.plain);
  }
  EXPECT_FALSE(pages::CViewCutPage::IsPlainPageFile(folder + "SelfDir/none.qte"));
}

TEST_F(PageUnitFileTest, AChartRecordGoesOverToTheSameKindOfChart) {
  pages::CViewCutPage from;
  ASSERT_TRUE(from.ShowMainCut(views::MainCut::kKLine, Stock("600000"), 0));
  dynamic_cast<TextRecordCut*>(from.GetMainObject())->record = "KLINE;KDJ;MACD";
  struct Case {
    const char* what;
    views::MainCut cut;
    bool copied;
  };
  for (const Case& c : {Case{"the same kind", views::MainCut::kKLine, true}, Case{"another kind", views::MainCut::kTrend, false}}) {
    SCOPED_TRACE(c.what);
    pages::CViewCutPage to;
    ASSERT_TRUE(to.ShowMainCut(c.cut, Stock("600001"), 0));
    EXPECT_EQ(pages::CopyChartRecord(from, to), c.copied);
    EXPECT_EQ(dynamic_cast<TextRecordCut*>(to.GetMainObject())->record, c.copied ? "KLINE;KDJ;MACD" : "areas");
  }
  // A view without a chart hands nothing over.
  pages::CViewCutPage blank;
  pages::CViewCutPage to;
  ASSERT_TRUE(to.ShowMainCut(views::MainCut::kKLine, Stock("600001"), 0));
  EXPECT_FALSE(pages::CopyChartRecord(blank, to));
  EXPECT_FALSE(pages::CopyChartRecord(to, blank));
}

// A chart page alone in its frame, saved and opened again, comes back as a plain page with its
// chart, its instrument and its record; the split page kind still opens split page files.
TEST_F(PageUnitFileTest, APlainChartPageReopensWithItsChart) {
  host.Manager().AddDocTemplate({pages::kDefaultPageCommand, "技术分析", "CViewQuote", pages::PageFrameKind::kPage});
  host.Manager().AddDocTemplate({pages::kSplitPageCommand, "拆分页面", "CZQSplitViewBase", pages::PageFrameKind::kSplit});
  struct Case {
    views::MainCut cut;
    const char* code;
  };
  for (const Case& c : {Case{views::MainCut::kKLine, "600000"}, Case{views::MainCut::kTrend, "600001"}}) {
    SCOPED_TRACE(c.code);
    std::string error;
    pages::CZQDoc* document =
        host.Manager().FindCommandTemplate(pages::kDefaultPageCommand)->OpenDocumentFile({}, true, &error);
    ASSERT_NE(document, nullptr) << error;
    auto* page = dynamic_cast<pages::CViewCutPage*>(document->Views().front());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->ShowMainCut(c.cut, Stock(c.code), 0));
    dynamic_cast<TextRecordCut*>(page->GetMainObject())->record = std::string("record of ") + c.code;
    const std::string path = folder + "SelfDir/plain-" + c.code + ".qte";
    ASSERT_TRUE(document->OnSaveDocument(path)) << document->LastError();
    EXPECT_TRUE(pages::CViewCutPage::IsPlainPageFile(path));

    pages::CZQDoc* reopened = host.Manager().OpenDocumentFile(path);
    ASSERT_NE(reopened, nullptr) << host.Manager().LastError();
    EXPECT_FALSE(reopened->Frame()->IsMultiViewFrame());
    auto* again = dynamic_cast<pages::CViewCutPage*>(reopened->Views().front());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetMainObject(), again->OwnedCut(c.cut));
    auto* cut = dynamic_cast<TextRecordCut*>(again->GetMainObject());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->record, std::string("record of ") + c.code);
    EXPECT_EQ(cut->GetStockRecord()->GetCodeText(), c.code);
  }
  // A split page's file still opens as a split page.
  std::string error;
  pages::CZQDoc* split = host.Manager().FindCommandTemplate(pages::kSplitPageCommand)->OpenDocumentFile({}, true, &error);
  ASSERT_NE(split, nullptr) << error;
  const std::string path = folder + "SelfDir/split.qte";
  ASSERT_TRUE(split->OnSaveDocument(path)) << split->LastError();
  EXPECT_FALSE(pages::CViewCutPage::IsPlainPageFile(path));
  pages::CZQDoc* reopened = host.Manager().OpenDocumentFile(path);
  ASSERT_NE(reopened, nullptr) << host.Manager().LastError();
  EXPECT_TRUE(reopened->Frame()->IsMultiViewFrame());
}

}  // namespace
