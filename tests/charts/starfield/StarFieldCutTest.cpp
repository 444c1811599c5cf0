// The star-field cut over the sample program folder: stars from the test quote server's answer,
// answers that change nothing, ranges, the stars near a point, the axis choice kept in the
// profile, keys, selection, the picture and the text export.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtWidgets/QMenu>
#include <fstream>
#include <sstream>

#include "charts/starfield/CCutStarField.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/RequestBatch.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "settings/StringTable.h"
#include "platform/PopupMenu.h"
#include "settings/FinanceAccess.h"
#include "platform/Profile.h"
#include "tests/charts/tables/TableFixture.h"

namespace {

using namespace tabletest;

const foundation::StockCode kOther{0x1101, "600004"};

std::vector<std::pair<double, double>> Values(const charts::CCutStarField& cut) {
  std::vector<std::pair<double, double>> values;
  for (const charts::StarRecord& star : cut.Stars()) values.emplace_back(star.x, star.y);
  return values;
}

class StarFieldCutTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    m_category.code = foundation::StockCode(0x1101, "");
    // The axis captions come from the report column table, as in the running program.
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    grids::InitColumnPropertyTable();
    charts::InstallStarFieldCaptions(
        [](int field) { return grids::GetColumnCaption(static_cast<grids::FieldId>(field)); });
  }
  void TearDown() override {
    childframe::DiscardPendingBatches();
    charts::InstallStarFieldCaptions({});
    grids::DestroyColumnPropertyTable();
    settings::InstallStringTableLookup({});
    TableFixture::TearDown();
  }

  // The cut's request through the test quote server, every answer handed back.
  void AskServer(charts::CCutStarField& cut) {
    childframe::StockItemList items;
    const childframe::RequestBuffer request = cut.BuildRequest(nullptr, childframe::AdvanceRequestTag(0), 0, items);
    ASSERT_FALSE(request.empty());
    for (const std::string& answer : Ask(AsString(request))) {
      CommEvent event = Event(answer);
      cut.OnCommData(&event, &m_view);
    }
  }

  // A star of a stock of the sample folder.
  static charts::StarRecord Star(const char* code, double x, double y) {
    const foundation::StockCode wanted(0x1101, code);
    charts::StarRecord star;
    star.x = x;
    star.y = y;
    star.stock = marketdata::FindStock(&wanted, false);
    return star;
  }

  views::CZQView m_view;
  settings::CodeRecord m_category;
};

TEST_F(StarFieldCutTest, TheServersAnswerMakesOneStarPerStockAndHostileAnswersChangeNothing) {
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  cut.SetCodeRecord(&m_category);
  const std::size_t members = cut.Members().size();
  ASSERT_GT(members, 2u);
  AskServer(cut);
  ASSERT_EQ(cut.Stars().size(), members);
  for (std::size_t i = 0; i < cut.Stars().size(); ++i) {
    const charts::StarRecord& star = cut.Stars()[i];
    ASSERT_NE(star.stock, nullptr);
    EXPECT_GT(star.y, 0.0) << "the last price of " << star.stock->GetCodeText();
    if (i > 0) EXPECT_LE(cut.Stars()[i - 1].x, star.x) << "sorted by x";
  }
  const auto before = Values(cut);

  // A 0x0202 answer stating more than it holds, and code-list rows that run past the bytes.
  std::string longer = Answer(0x0202, cut.RequestKey(), foundation::StockCode(), std::string(16, '\0'));
  PutI32(longer, 16, 0x8);
  PutI32(longer, 24, 4000);
  longer += std::string(12, '\x01');
  std::string rows = Answer(0x0A01, 0, foundation::StockCode(), "");
  PutI32(rows, 16, 1000);
  rows += CodeBody(kShare) + std::string(40, '\0');
  for (const std::string& hostile : {longer, rows}) {
    CommEvent event = Event(hostile);
    cut.OnCommData(&event, &m_view);
    EXPECT_EQ(Values(cut), before);
  }

  // A whole row of one stock refills its star in place: 99.99 as its last price.
  std::string row = Answer(0x0A01, 0, foundation::StockCode(), "");
  PutI32(row, 16, 1);
  row += CodeBody(kShare) + std::string(24 + 112, '\0');
  PutI32(row, 20 + 32 + 12, 99990);
  CommEvent event = Event(row);
  cut.OnCommData(&event, &m_view);
  EXPECT_EQ(cut.Stars().size(), members);
  const auto refilled = std::find_if(cut.Stars().begin(), cut.Stars().end(),
                                     [](const charts::StarRecord& s) { return s.stock->Code() == kShare; });
  ASSERT_NE(refilled, cut.Stars().end());
  EXPECT_DOUBLE_EQ(refilled->y, 99.99);
}

TEST_F(StarFieldCutTest, FinanceAxesNeedNoRequestAndShowTheStarsAtOnce) {
  const std::string path = settings::GetProfileFilePath();
  platform::WriteProfileString(path, charts::kStarXSection, charts::kStarCurrentKey, "11151");
  platform::WriteProfileString(path, charts::kStarYSection, charts::kStarCurrentKey, "11172");
  // The finance records of the sample folder, as the program reads them.
  settings::FinanceAccess finance;
  finance.findFinanceRecord = [](const foundation::StockCode& code) -> const void* {
    return marketdata::FindFinanceRecord(&code);
  };
  finance.financeFloat = [](const void* record, int fieldId) {
    return marketdata::GetFinanceFloat(static_cast<const marketdata::FinanceRecord*>(record), fieldId);
  };
  settings::InstallFinanceAccess(std::move(finance));
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  cut.SetCodeRecord(&m_category);
  ASSERT_FALSE(cut.Members().empty());
  EXPECT_TRUE(cut.Stars().empty());
  childframe::StockItemList items;
  EXPECT_TRUE(cut.BuildRequest(nullptr, childframe::AdvanceRequestTag(0), 0, items).empty());
  ASSERT_EQ(cut.Stars().size(), cut.Members().size());
  EXPECT_GT(cut.Stars().back().x, 0.0) << "the total share capital of the finance records";
  settings::InstallFinanceAccess({});
}

TEST_F(StarFieldCutTest, IndexesAndOtherCodesOfAnAnswerMakeNoStar) {
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  cut.SetCodeRecord(&m_category);
  std::string answer = Answer(0x0202, cut.RequestKey(), foundation::StockCode(), std::string(8, '\0'));
  PutI32(answer, 16, 0x8);
  PutI32(answer, 24, 4 * 12);
  for (const foundation::StockCode& code : {kIndex, kShare, foundation::StockCode(0x5101, "IF0001"), kOther}) {
    answer += CodeBody(code) + std::string(4, '\x10');
  }
  CommEvent event = Event(answer);
  cut.OnCommData(&event, &m_view);
  ASSERT_EQ(cut.Stars().size(), 2u);
  EXPECT_EQ(cut.Members().size(), 2u);
  for (const charts::StarRecord& star : cut.Stars()) EXPECT_EQ(star.stock->Code().marketType, 0x1101);
}

TEST_F(StarFieldCutTest, RangesCoverTheStarsWithinTheirLimits) {
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  const struct {
    const char* name;
    std::uint32_t command;
    std::vector<charts::StarRecord> stars;
    double minX, maxX, minY, maxY;
  } cases[] = {
      {"none", charts::kStarPriceField, {}, 0, 0, 0, 0},
      {"plain", charts::kStarPriceField, {Star("600000", 1, 10), Star("600004", 3, 20), Star("600006", 2, 30)}, 1, 3, 10, 30},
      {"one x", charts::kStarPriceField, {Star("600000", 5, 1), Star("600004", 5, 2)}, 5, 6, 1, 2},
      {"one point", charts::kStarPriceField, {Star("600000", 5, 1)}, 5, 6, 1, 2},
      {"change clamped", charts::kStarChangeField, {Star("600000", 1, 15), Star("600004", 2, -20), Star("600006", 3, 3)}, 1, 3, -11.1, 11.1},
  };
  for (const auto& c : cases) {
    cut.OnMenuCommand(c.command);
    cut.SetStars(c.stars);
    charts::CDrawTStarField& chart = *cut.Chart();
    chart.ComputeRange(-1, -1);
    EXPECT_DOUBLE_EQ(chart.MinX(), c.minX) << c.name;
    EXPECT_DOUBLE_EQ(chart.MaxX(), c.maxX) << c.name;
    EXPECT_DOUBLE_EQ(chart.MinY(), c.minY) << c.name;
    EXPECT_DOUBLE_EQ(chart.MaxY(), c.maxY) << c.name;
  }
}

TEST_F(StarFieldCutTest, StarsNearAPointLieWithinEightPixels) {
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  // An inner area 399 by 400 pixels over 0 .. 399 and 0 .. 400: 8 pixels are 8 value units.
  cut.SetRectInView(QRect(0, 0, 486, 456), &m_view);
  ASSERT_EQ(cut.Chart()->InnerArea().width(), 399);
  ASSERT_EQ(cut.Chart()->InnerArea().height(), 400);
  const struct {
    const char* name;
    std::uint32_t command;
    double x, y;
    std::vector<int> found;
  } cases[] = {
      {"two stars", charts::kStarPriceField, 100, 100, {1, 2}},
      {"the right one", charts::kStarPriceField, 110, 100, {2}},
      {"none", charts::kStarPriceField, 50, 50, {}},
      {"the corner", charts::kStarPriceField, 0, 0, {0}},
      {"the stars held at the top edge", charts::kStarChangeField, 100, 11.1, {1, 2}},
  };
  for (const auto& c : cases) {
    cut.OnMenuCommand(c.command);
    const double high = c.command == charts::kStarChangeField ? 20 : 104;
    cut.SetStars({Star("600000", 0, 0), Star("600004", 100, c.command == charts::kStarChangeField ? 20 : 100),
                  Star("600006", 105, high), Star("600007", 399, 400)});
    cut.Chart()->RecalAxisScalePos(0);
    std::vector<int> found;
    EXPECT_EQ(cut.Chart()->FindStarsNear(found, c.x, c.y), static_cast<int>(c.found.size())) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
}

TEST_F(StarFieldCutTest, TheAxisChoiceIsKeptInTheProfile) {
  const std::string path = settings::GetProfileFilePath();
  platform::WriteProfileString(path, charts::kStarYSection, "29211", "10049");
  platform::WriteProfileString(path, charts::kStarYSection, "29212", "10050");
  platform::WriteProfileString(path, charts::kStarXSection, charts::kStarCurrentKey, "11151");
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  EXPECT_EQ(cut.XField(), 11151);
  EXPECT_EQ(cut.YField(), 10049) << "the default";
  EXPECT_EQ(platform::ReadProfileInt(path, charts::kStarXSection, "29196", 0), 11182) << "defaults written";
  EXPECT_EQ(platform::ReadProfileInt(path, charts::kStarYSection, "29213", 0), 0) << "a list kept";

  EXPECT_EQ(cut.OnMenuCommand(charts::kStarChangeField), 1);
  EXPECT_EQ(cut.XField(), 11157);
  EXPECT_EQ(cut.YField(), 10057);
  EXPECT_EQ(platform::ReadProfileInt(path, charts::kStarXSection, charts::kStarCurrentKey, 0), 11157);
  EXPECT_EQ(platform::ReadProfileInt(path, charts::kStarYSection, charts::kStarCurrentKey, 0), 10057);
  EXPECT_EQ(cut.OnMenuCommand(29212), 1);
  EXPECT_EQ(cut.YField(), 10050);
  EXPECT_EQ(cut.OnMenuCommand(29225), 1) << "an empty entry changes nothing";
  EXPECT_EQ(cut.YField(), 10050);
  EXPECT_EQ(cut.OnMenuCommand(12345), 0);

  QMenu menu;
  cut.FillMenu(menu);
  const QAction* checked = platform::FindCommandAction(menu, 29212);
  ASSERT_NE(checked, nullptr);
  EXPECT_TRUE(checked->isChecked());
  EXPECT_EQ(checked->text(), QStringLiteral("涨跌"));
  EXPECT_FALSE(platform::FindCommandAction(menu, charts::kStarChangeField)->isChecked());

  // 参数设置... opens the axis dialog where one is installed; the fields stay as they were.
  const QAction* settings = platform::FindCommandAction(menu, charts::kStarAxisSettings);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->text(), QStringLiteral("参数设置..."));
  int opened = 0;
  charts::InstallStarAxisDialog([&opened](QWidget*) { return ++opened > 0; });
  EXPECT_EQ(cut.OnMenuCommand(charts::kStarAxisSettings), 1);
  charts::InstallStarAxisDialog({});
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(cut.YField(), 10050);
}

TEST_F(StarFieldCutTest, KeysMoveTheCrossWithinTheInnerArea) {
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  cut.SetRectInView(QRect(0, 0, 486, 456), &m_view);
  const QRect inner = cut.Chart()->InnerArea();
  const int right = inner.x() + inner.width();
  const struct {
    int key;
    std::uint32_t flags;
    QPoint expected;
  } steps[] = {
      {36, 0, QPoint(inner.x(), inner.center().y())},
      {39, 0, QPoint(inner.x() + 1, inner.center().y())},
      {39, childframe::kKeyModifierShift, QPoint(inner.x() + 81, inner.center().y())},
      {37, childframe::kKeyModifierShift, QPoint(inner.x() + 1, inner.center().y())},
      {37, childframe::kKeyModifierShift, QPoint(inner.x(), inner.center().y())},
      {35, 0, QPoint(right, inner.center().y())},
      {39, childframe::kKeyModifierShift, QPoint(right, inner.center().y())},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(cut.OnCursorKey(step.key, 1, step.flags, &m_view), 1);
    EXPECT_EQ(cut.CrossPoint(), step.expected) << step.key;
  }
}

// Stars that arrive after the cross cursor was placed change the scale: the cursor's labels read
// the new scale, not the one they were made on.
TEST_F(StarFieldCutTest, TheCrossLabelsFollowANewScale) {
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  cut.SetRectInView(QRect(0, 0, 486, 456), &m_view);
  cut.SetStars({Star("600000", 0, 0), Star("600004", 100, 100)});
  ASSERT_EQ(cut.OnCursorKey(36, 1, 0, &m_view), 1);
  const std::string before = cut.TipInfo().yText;
  cut.SetStars({Star("600000", 0, 1000), Star("600004", 100, 3000)});
  charts::StarTipInfo fresh;
  ASSERT_EQ(cut.Chart()->FillStarTip(&fresh, cut.CrossPoint()), 1);
  EXPECT_NE(cut.TipInfo().yText, before);
  EXPECT_EQ(cut.TipInfo().yText, fresh.yText);
  EXPECT_EQ(cut.TipInfo().xText, fresh.xText);
}

TEST_F(StarFieldCutTest, ADoubleClickSelectsTheNearestStarAndThePictureMarksIt) {
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  cut.SetRectInView(QRect(0, 0, 486, 456), &m_view);
  cut.Chart()->SetCategoryName("上证A股  ");
  cut.SetStars({Star("600000", 0, 0), Star("600004", 100, 100), Star("600006", 200, 60), Star("600007", 399, 400)});
  cut.Chart()->RecalAxisScalePos(0);
  charts::CDrawTStarField& chart = *cut.Chart();
  EXPECT_EQ(chart.OnLButtonDblClk(0, 300, 300, &m_view), 0) << "an empty area";
  const QPoint at = chart.ValueToPoint(200, 60);
  EXPECT_EQ(chart.OnLButtonDblClk(0, at.x() + 2, at.y() - 2, &m_view), 1);
  ASSERT_NE(cut.GetStockRecord(), nullptr);
  EXPECT_EQ(cut.GetStockRecord()->GetCodeText(), "600006");
  int selected = 0;
  for (const charts::StarRecord& star : cut.Stars()) selected += (star.flags & charts::kStarSelected) != 0 ? 1 : 0;
  EXPECT_EQ(selected, 1);

  charts::StarTipInfo tip;
  ASSERT_EQ(chart.FillStarTip(&tip, at), 1);
  EXPECT_NE(tip.text.find("代码:600006"), std::string::npos) << tip.text;

  QImage image(486, 456, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    chart.OnDraw(dc, QRect());
  }
  QDir().mkpath(QStringLiteral("starfield-pictures"));
  EXPECT_TRUE(image.save(QStringLiteral("starfield-pictures/star-field.png")));
  // The selected star's picture has a white frame 6 pixels from its centre.
  const QPoint centre = chart.StarPosition(cut.Stars()[2]);
  EXPECT_EQ(image.pixelColor(centre.x() - 6, centre.y() - 6), QColor(Qt::white));
}

TEST_F(StarFieldCutTest, TheExportWritesTheStarsWholeInGbkAndNothingWithoutStars) {
  charts::CCutStarField cut(QRect(), &m_view, &m_category);
  std::string shown;
  platform::SetMessageBoxAnswerer([&shown](const platform::MessageBoxRequest& request) {
    shown = std::string(request.text);
    return platform::MessageBoxReply();
  });
  const std::string file = testsupport::ProgramFolder() + "stars.txt";
  EXPECT_EQ(cut.SaveDataAsText(file, 1), -1);
  EXPECT_EQ(shown, "没有任何星空图数据");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));

  cut.Chart()->SetCategoryName("上证A股");
  cut.SetStars({Star("600004", 2.5, 10.126), Star("600000", 1, 12.345)});
  EXPECT_EQ(cut.SaveDataAsText(file, 1), 1);
  platform::SetMessageBoxAnswerer({});
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string text = platform::GbkToUtf8(bytes.str());
  // The time of the export changes from run to run.
  const std::size_t time = text.find("导出时间:"), end = text.find("\r\n", time);
  ASSERT_NE(end, std::string::npos);
  text.replace(time, end - time, "导出时间:-");
  const std::string golden =
      "标    题:星空图数据文本导出文件\r\n导出时间:-\r\n分类名称:上证A股; 总:2个\r\n横轴(X) :流通A股\r\n纵轴(Y) :现价\r\n\r\n"
      "代码   \t名称   \t\t横轴数值\t纵轴数值\r\n" +
      cut.Stars()[0].stock->GetCodeText() + "\t" + cut.Stars()[0].stock->GetName() + "\t1.00\t12.35\r\n" +
      cut.Stars()[1].stock->GetCodeText() + "\t" + cut.Stars()[1].stock->GetName() + "\t2.50\t10.13\r\n";
  EXPECT_EQ(text, golden);
  EXPECT_EQ(cut.Stars()[0].stock->GetCodeText(), "600000");
}

}  // namespace
