#include "info/newsbar/RealTimeInfoSetting.h"
#include "info/newsbar/ScollSetSheet.h"

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

#include "controls/dialogs/PropertySheet.h"
#include "frame/AppProfile.h"
#include "info/newsbar/CDynNewsBar.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"
#include "tests/controls/DialogDriver.h"

namespace {

void ClickButton(QWidget* dialog, int id) {
  auto* window = dynamic_cast<controls::CTemplateWnd*>(dialog);
  ASSERT_NE(window, nullptr);
  auto* button = qobject_cast<QAbstractButton*>(window->GetDlgItem(id));
  ASSERT_NE(button, nullptr);
  button->click();
}

class NewsBarSettingsTest : public testing::Test {
 protected:
  void SetUp() override { newsbar::ResetNewsBarShared(); }
  void TearDown() override {
    newsbar::CloseDynNewsBars(nullptr);
    QApplication::processEvents();
    newsbar::InstallNewsBarColorChooser({});
    newsbar::InstallNewsBarFontChooser({});
    newsbar::InstallSiteNameLookup({});
    newsbar::ResetNewsBarShared();
  }
};

TEST_F(NewsBarSettingsTest, SpeedColoursFontAndClickRuleGoIntoTheRecordAtOnce) {
  QWidget parent;
  parent.setLayout(new QHBoxLayout);
  newsbar::CDynNewsBar* bar = newsbar::CreateDynNewsBar(&parent, 0, {});
  newsbar::NewsBarProfile& profile = newsbar::GetNewsBarShared().profile;
  ASSERT_EQ(profile.timerPeriod, 80);
  ASSERT_TRUE(bar->IsScrollTimerRunning());
  newsbar::InstallNewsBarColorChooser([](QWidget*, newsbar::ColorRef) { return newsbar::ColorRef{0x0000FF}; });
  {
    newsbar::CScollSetSheet sheet("设置", bar);
    newsbar::CSetProperty& page = sheet.Page();
    dialogdriver::WhenShown(&sheet, [&] {
      ASSERT_NE(page.SpeedBar(), nullptr);
      EXPECT_EQ(page.SpeedBar()->value(), 21);
      EXPECT_EQ(page.GetDlgItemText(newsbar::set_property::kFontButton), "宋体,14");
      page.SpeedBar()->setValue(0);
      page.OnSpeedReleased();
      EXPECT_EQ(profile.timerPeriod, 0);
      EXPECT_FALSE(bar->IsScrollTimerRunning());
      auto* swatch = qobject_cast<QLabel*>(page.GetDlgItem(newsbar::set_property::kTextSwatch));
      ASSERT_NE(swatch, nullptr);
      EXPECT_TRUE(page.ChooseSwatchColour(swatch->geometry().center()));
      EXPECT_EQ(profile.textColor, 0x0000FFu);
      ClickButton(&page, newsbar::set_property::kDoubleClick);
      EXPECT_EQ(profile.singleClick, 0);
      ClickButton(&sheet, controls::kIdCancel);
    });
    sheet.DoModal();
  }
  // Cancel keeps what was changed.
  EXPECT_EQ(profile.textColor, 0x0000FFu);
  EXPECT_EQ(profile.singleClick, 0);
  {
    newsbar::CScollSetSheet sheet("设置", bar);
    dialogdriver::WhenShown(&sheet, [&] {
      // A stopped strip opens at the middle, 51 ms, while the bars stay still.
      EXPECT_EQ(sheet.Page().SpeedBar()->value(), 50);
      EXPECT_EQ(profile.timerPeriod, 51);
      EXPECT_FALSE(bar->IsScrollTimerRunning());
      sheet.Page().SpeedBar()->setValue(100);
      sheet.Page().OnSpeedReleased();
      EXPECT_EQ(profile.timerPeriod, 1);
      EXPECT_TRUE(bar->IsScrollTimerRunning());
      ClickButton(&sheet, controls::kIdOk);
    });
    sheet.DoModal();
  }
  // The fastest speed still ticks no faster than every 10 ms: the record keeps 1.
  EXPECT_EQ(profile.timerPeriod, 1);
}

class CommentaryPageTest : public NewsBarSettingsTest {
 protected:
  void SetUp() override {
    NewsBarSettingsTest::SetUp();
    testsupport::WriteFile("Setting/serversetting.ini",
                           platform::Utf8ToGbk("[实时解盘-267]\r\n12=盘中解盘;x;y\r\n13=\r\n[实时解盘-258]\r\n5=早盘提示;z\r\n"));
    platform::ClearProfileCache();
    ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), "UserData", "实时解盘", " 5 ;99"));
    newsbar::InstallSiteNameLookup([](int kind) { return kind == 3 ? std::string("资讯主站") : std::string(); });
  }
  // Runs the page in a sheet; `step` runs while it is shown, then the sheet closes with `button`.
  void RunPage(const std::function<void(newsbar::CDlgRealTimeInfoSetting&)>& step, int button) {
    controls::CPropertySheet sheet("系统设置");
    newsbar::CDlgRealTimeInfoSetting page;
    sheet.AddPage(&page);
    dialogdriver::WhenShown(&sheet, [&] {
      step(page);
      ClickButton(&sheet, button);
    });
    sheet.DoModal();
  }
  int Open() { return platform::ReadProfileInt(frame::AppProfilePath(), "UserData", "RealtimeInfoOpen", 1); }
  std::string Hidden() { return platform::ReadProfileString(frame::AppProfilePath(), "UserData", "实时解盘", "?"); }
};

TEST_F(CommentaryPageTest, CategoriesComeFromTheServerSettingsWithTheirSites) {
  RunPage(
      [](newsbar::CDlgRealTimeInfoSetting& page) {
        controls::COrvListCtrlBase& list = page.List();
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetColumnCount(), 2);
        EXPECT_EQ(list.GetItemText(0, 0), "早盘提示");
        EXPECT_EQ(list.GetItemText(0, 1), "未知");
        EXPECT_EQ(list.GetItemText(1, 0), "盘中解盘");
        EXPECT_EQ(list.GetItemData(1), 12);
        EXPECT_EQ(list.GetItemText(1, 1), "资讯主站");
        int image = -1;
        ASSERT_TRUE(list.GetItemImage(0, image));
        EXPECT_EQ(image, 0);  // listed as hidden
        ASSERT_TRUE(list.GetItemImage(1, image));
        EXPECT_EQ(image, 1);
        EXPECT_TRUE(list.isEnabled());
      },
      controls::kIdOk);
  // The hidden list is written from the rows: 99 is listed nowhere and goes.
  EXPECT_EQ(Hidden(), "5");
  EXPECT_EQ(Open(), 1);
  EXPECT_FALSE(newsbar::IsCommentaryCategoryShown(5, false));
  EXPECT_TRUE(newsbar::IsCommentaryCategoryShown(12, false));
}

TEST_F(CommentaryPageTest, NoCategoryShownOrTheBoxCheckedSwitchesPopUpsOff) {
  RunPage([](newsbar::CDlgRealTimeInfoSetting& page) { page.List().SetItemImage(1, 0); }, controls::kIdOk);
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(Hidden(), "5;12");
  EXPECT_FALSE(newsbar::IsCommentaryCategoryShown(7, false));
  EXPECT_TRUE(newsbar::IsCommentaryCategoryShown(7, true));

  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), "UserData", "RealtimeInfoOpen", "1"));
  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), "UserData", "实时解盘", ""));
  RunPage(
      [](newsbar::CDlgRealTimeInfoSetting& page) {
        auto* box = qobject_cast<QCheckBox*>(page.GetDlgItem(newsbar::kRealTimeInfoOff));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        box->click();
        EXPECT_FALSE(page.List().isEnabled());
      },
      controls::kIdOk);
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(Hidden(), "");
  // Opened again, the box shows the switch and the list is disabled.
  RunPage(
      [](newsbar::CDlgRealTimeInfoSetting& page) {
        auto* box = qobject_cast<QCheckBox*>(page.GetDlgItem(newsbar::kRealTimeInfoOff));
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(page.List().isEnabled());
      },
      controls::kIdCancel);
}

TEST_F(CommentaryPageTest, AMissingFileGivesAnEmptyListAndTheSwitchIsStillSaved) {
  testsupport::WriteFile("Setting/serversetting.ini", std::string("\xff\xfe[\x01=\n=;;\n[实时解盘-267\n", 22));
  platform::ClearProfileCache();
  RunPage([](newsbar::CDlgRealTimeInfoSetting& page) { EXPECT_EQ(page.List().GetItemCount(), 0); }, controls::kIdOk);
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(Hidden(), "");
}

}  // namespace
