#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <array>
#include <cstring>

#include "dialogs/settings/CommonChoosers.h"
#include "dialogs/settings/LineColorComboBox.h"
#include "dialogs/settings/LineStudyPages.h"
#include "dialogs/settings/LineStudySheet.h"
#include "dialogs/settings/SmallInputs.h"
#include "platform/MessageBox.h"
#include "settings/CColorItem.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"
#include "views/DrawObjectProperties.h"

namespace {

using dialogs::CLineColorComboBox;
using dialogs::LineComboItem;
using settingstest::Click;
using settingstest::Type;
using settingstest::WhenWindowShows;

// The 16-byte line-style record of a study.
struct Pen {
  std::int32_t style = 0;
  std::int32_t width = 1;
  std::int32_t third = 77;
  std::uint32_t colour = 0x0000FF;
};

QImage Draw(const CLineColorComboBox& box, int index, QSize size, bool selected = false) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  box.DrawItem(painter, QRect(QPoint(0, 0), size), index, selected);
  return image;
}

TEST(LineColorComboBox, KeepsItsOwnCopiesAndSelectsByValueOrData) {
  CLineColorComboBox box;
  box.SetMode(CLineColorComboBox::kColours);
  LineComboItem item{0x00FF00, "绿色", 11};
  EXPECT_EQ(box.AddItem(item), 0);
  item.value = 0x0000FF;
  item.text = "一个很长很长很长很长很长很长很长的名字";
  item.data = 12;
  EXPECT_EQ(box.AddItem(item), 1);
  EXPECT_EQ(box.currentIndex(), -1) << "adding selects nothing";
  EXPECT_EQ(box.ItemRecord(0)->value, 0x00FF00) << "the caller's record was copied";
  // Labels keep 31 GBK bytes of whole characters: 15 characters (45 bytes of UTF-8).
  EXPECT_EQ(box.ItemRecord(1)->text.size(), 45u);
  EXPECT_EQ(box.SelectByData(12), 1);
  EXPECT_EQ(box.SelectByValue(0x00FF00), 0);
  EXPECT_EQ(box.SelectByValue(0x123456), -1);
  EXPECT_EQ(box.currentIndex(), -1) << "no match clears the selection";
  EXPECT_EQ(box.SelectedRecord(), nullptr);
  box.DeleteItem(0);
  EXPECT_EQ(box.count(), 1);
  EXPECT_EQ(box.ItemRecord(0)->data, 12u);
  EXPECT_EQ(CLineColorComboBox::CompareItems({1, {}, 0}, {2, {}, 0}), -1);
  EXPECT_EQ(CLineColorComboBox::CompareItems({2, {}, 0}, {2, {}, 9}), 0);
}

TEST(LineColorComboBox, SamplesFillTheEntryWithoutALabelAndASquareBesideOne) {
  CLineColorComboBox widths;
  widths.SetMode(CLineColorComboBox::kWidths);
  widths.AddItem({0, {}, 0});
  const QImage bar = Draw(widths, 0, {80, 16});
  // A width of 0 is a one-pixel bar across the entry.
  EXPECT_EQ(bar.pixelColor(40, 7), QColor(Qt::black));
  EXPECT_EQ(bar.pixelColor(40, 6), QColor(Qt::white));
  EXPECT_EQ(bar.pixelColor(40, 8), QColor(Qt::white));

  CLineColorComboBox colours;
  colours.SetMode(CLineColorComboBox::kColours);
  colours.AddItem({static_cast<std::int32_t>(settings::MakeColorRef(0, 0, 255)), {}, 0});
  colours.AddItem({static_cast<std::int32_t>(settings::MakeColorRef(0, 0, 255)), "蓝色", 0});
  const QImage plain = Draw(colours, 0, {80, 16});
  EXPECT_EQ(plain.pixelColor(70, 8), QColor(0, 0, 255)) << "no label: the swatch spans the entry";
  const QImage labelled = Draw(colours, 1, {80, 16});
  EXPECT_EQ(labelled.pixelColor(7, 8), QColor(0, 0, 255));
  EXPECT_NE(labelled.pixelColor(20, 8), QColor(0, 0, 255)) << "with a label the swatch is square";
  // The selection frame.
  const QImage selected = Draw(colours, 1, {80, 16}, true);
  EXPECT_EQ(selected.pixelColor(40, 0), QColor(0, 125, 250));
}

TEST(LineColorComboBox, OffersTheSixteenNamedColours) {
  ASSERT_EQ(dialogs::kLineColours.size(), 16u);
  EXPECT_STREQ(dialogs::kLineColours[0].label, "黑色");
  EXPECT_EQ(dialogs::kLineColours[2].colour, settings::MakeColorRef(0, 255, 255));
  EXPECT_STREQ(dialogs::kLineColours[15].label, "亮灰色");
  EXPECT_EQ(dialogs::kLineColours[13].colour, settings::MakeColorRef(128, 128, 0));
}

// A sheet run over records; `steps` act on it once it shows and end it.
int RunSheet(std::vector<views::PropertyRecord>& records, std::function<void(dialogs::CLineStudyPropertySheet&)> steps) {
  WhenWindowShows<dialogs::CLineStudyPropertySheet>(std::move(steps));
  return dialogs::ShowPropertiesSheet(nullptr, records);
}

template <class Page>
Page* PageOf(dialogs::CLineStudyPropertySheet& sheet) {
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    if (auto* page = dynamic_cast<Page*>(sheet.GetPage(i))) return page;
  }
  return nullptr;
}

TEST(LineStudySheet, CopiesThePenInAndBackOnlyAfterOk) {
  Pen pen{1, 3, 77, settings::MakeColorRef(255, 0, 0)};
  std::uint32_t style = 0x1000 | 0x7;
  std::vector<views::PropertyRecord> records{{2, &pen, sizeof pen}, {16, &style, sizeof style}};
  int pages = 0;
  const int result = RunSheet(records, [&](dialogs::CLineStudyPropertySheet& sheet) {
    pages = sheet.GetPageCount();
    auto* page = PageOf<dialogs::CLineStylePage>(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->WidthCombo().SelectedRecord()->value, 3);
    EXPECT_EQ(page->StyleCombo().SelectedRecord()->value, 1);
    EXPECT_EQ(page->ColourCombo().SelectedRecord()->text, "红色");
    page->WidthCombo().SelectByValue(5);
    page->ColourCombo().SelectByValue(static_cast<std::int32_t>(settings::MakeColorRef(0, 0, 255)));
    qobject_cast<QCheckBox*>(page->GetDlgItem(dialogs::kExtendLeftCheck))->setChecked(false);
    qobject_cast<QCheckBox*>(page->GetDlgItem(dialogs::kExtendRightCheck))->setChecked(true);
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(result, controls::kIdOk);
  EXPECT_EQ(pages, 1) << "the pen page alone";
  EXPECT_EQ(pen.width, 5);
  EXPECT_EQ(pen.style, 1);
  EXPECT_EQ(pen.third, 77) << "the third word is carried";
  EXPECT_EQ(pen.colour, settings::MakeColorRef(0, 0, 255));
  EXPECT_EQ(style, 0x2000u | 0x7) << "the open ends follow the check boxes; other bits stay";

  const Pen before = pen;
  RunSheet(records, [](dialogs::CLineStudyPropertySheet& sheet) {
    PageOf<dialogs::CLineStylePage>(sheet)->WidthCombo().SelectByValue(7);
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(std::memcmp(&pen, &before, sizeof pen), 0) << "Cancel leaves the record";
}

TEST(LineStudySheet, AColourOutsideTheSixteenKeepsThePageOpenUntilOneIsChosen) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  Pen pen{0, 2, 0, settings::MakeColorRef(1, 2, 3)};
  std::vector<views::PropertyRecord> records{{2, &pen, sizeof pen}};
  bool stayedOpen = false;
  const int result = RunSheet(records, [&](dialogs::CLineStudyPropertySheet& sheet) {
    auto* page = PageOf<dialogs::CLineStylePage>(sheet);
    EXPECT_EQ(page->ColourCombo().currentIndex(), -1);
    page->WidthCombo().SelectByValue(4);
    Click(sheet, controls::kIdOk);
    stayedOpen = sheet.ContinueModal();
    page->ColourCombo().SelectByValue(static_cast<std::int32_t>(settings::MakeColorRef(0, 128, 0)));
    Click(sheet, controls::kIdOk);
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"请选择线条的颜色。"});
  EXPECT_EQ(result, controls::kIdOk);
  EXPECT_EQ(pen.colour, settings::MakeColorRef(0, 128, 0));
  EXPECT_EQ(pen.width, 4);
}

TEST(LineStudySheet, StatisticsPageStoresPositiveNumbersPackedToTheFront) {
  std::array<double, 12> values{0.5, 0, 2.25, 0, 0, 0, 0, 0, 0, 0, 0, 1.5};
  std::vector<views::PropertyRecord> records{{4, values.data(), sizeof values}};
  int pages = 0;
  RunSheet(records, [&](dialogs::CLineStudyPropertySheet& sheet) {
    pages = sheet.GetPageCount();
    auto* page = PageOf<dialogs::CLineStatPage>(sheet);
    ASSERT_NE(page, nullptr);
    sheet.SetActivePage(1);
    EXPECT_EQ(page->GetDlgItemText(dialogs::kFirstStatEdit), "0.500000");
    EXPECT_EQ(page->GetDlgItemText(dialogs::kFirstStatEdit + 1), "");
    EXPECT_FALSE(page->GetDlgItem(dialogs::kFirstStatEdit + 1)->isEnabled());
    Type(*page, dialogs::kFirstStatEdit, "-3");
    Type(*page, dialogs::kFirstStatEdit + 2, "abc");
    Click(*page, dialogs::kFirstStatCheck + 4);
    EXPECT_TRUE(page->GetDlgItem(dialogs::kFirstStatEdit + 4)->isEnabled());
    Type(*page, dialogs::kFirstStatEdit + 4, "7.5");
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(values, (std::array<double, 12>{7.5, 1.5}));

  // Opened again, an emptied value shows an empty, disabled edit.
  RunSheet(records, [](dialogs::CLineStudyPropertySheet& sheet) {
    sheet.SetActivePage(1);
    auto* page = PageOf<dialogs::CLineStatPage>(sheet);
    EXPECT_EQ(page->GetDlgItemText(dialogs::kFirstStatEdit + 2), "");
    EXPECT_FALSE(page->GetDlgItem(dialogs::kFirstStatEdit + 2)->isEnabled());
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_DOUBLE_EQ(dialogs::ParseStatValue("-3"), 0.0);
  EXPECT_DOUBLE_EQ(dialogs::ParseStatValue("abc"), 0.0);
  EXPECT_DOUBLE_EQ(dialogs::ParseStatValue("12.5x"), 12.5);
  EXPECT_DOUBLE_EQ(dialogs::ParseStatValue("nan"), 0.0);
}

TEST(LineStudySheet, TextAndFontPageTakesTheChosenFontOnlyOnOk) {
  std::string face = "宋体";
  std::int32_t height = 12;
  std::int32_t flags = 0;
  views::PropertyFontRecord font{&face, &height, &flags};
  std::array<char, 256> text{};
  std::strcpy(text.data(), "abc");
  Pen pen;
  std::vector<views::PropertyRecord> records{{2, &pen, sizeof pen}, {48, text.data(), text.size()}, {96, &font, sizeof font}};
  dialogs::FontChoice offered{"黑体", 20, 700, true, false, true};
  const dialogs::FontChooser before = dialogs::InstallFontChooser(
      [&offered](QWidget*, const dialogs::FontChoice&) -> std::optional<dialogs::FontChoice> { return offered; });
  // Cancel after choosing a font: nothing changes.
  RunSheet(records, [](dialogs::CLineStudyPropertySheet& sheet) {
    ASSERT_EQ(sheet.GetPageCount(), 2);
    sheet.SetActivePage(1);
    PageOf<dialogs::CTextAndFont>(sheet)->ChooseFont();
    Click(sheet, controls::kIdCancel);
  });
  EXPECT_EQ(face, "宋体");
  EXPECT_EQ(flags, 0);
  // OK: bold italic gives 6 (strike-out is dropped); the text comes back as GBK.
  RunSheet(records, [](dialogs::CLineStudyPropertySheet& sheet) {
    sheet.SetActivePage(1);
    auto* page = PageOf<dialogs::CTextAndFont>(sheet);
    EXPECT_EQ(page->GetDlgItemText(dialogs::kStudyTextEdit), "abc");
    Click(*page, dialogs::kChooseFontButton);
    EXPECT_EQ(page->EditFont()->family(), QStringLiteral("黑体"));
    Type(*page, dialogs::kStudyTextEdit, "支撑位");
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(face, "黑体");
  EXPECT_EQ(height, 20);
  EXPECT_EQ(flags, 6);
  EXPECT_EQ(std::string(text.data()), "\xD6\xA7\xB3\xC5\xCE\xBB");
  // A semi-bold weight is no bold.
  offered = {"黑体", 20, 600, false, true, false};
  RunSheet(records, [](dialogs::CLineStudyPropertySheet& sheet) {
    sheet.SetActivePage(1);
    PageOf<dialogs::CTextAndFont>(sheet)->ChooseFont();
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(flags, 8);
  dialogs::InstallFontChooser(before);
}

TEST(LineStudySheet, RecordsShorterThanTheirKindAreLeftOut) {
  std::array<std::int32_t, 2> shortPen{1, 2};
  std::array<double, 3> shortList{1, 2, 3};
  std::string face;
  views::PropertyFontRecord brokenFont{&face, nullptr, nullptr};
  std::vector<views::PropertyRecord> records{{2, shortPen.data(), sizeof shortPen},
                                             {4, shortList.data(), sizeof shortList},
                                             {96, &brokenFont, sizeof brokenFont},
                                             {48, nullptr, 256},
                                             {2, nullptr, 16}};
  int pages = 0;
  const int result = RunSheet(records, [&](dialogs::CLineStudyPropertySheet& sheet) {
    pages = sheet.GetPageCount();
    Click(sheet, controls::kIdOk);
  });
  EXPECT_EQ(result, controls::kIdOk);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(shortPen, (std::array<std::int32_t, 2>{1, 2}));
  EXPECT_EQ(shortList, (std::array<double, 3>{1, 2, 3}));
}

TEST(SetLineStyleDialog, AWidthNotOfferedStaysUnselectedAndOkKeepsIt) {
  settings::CColorItem item(settings::MakeColorRef(1, 2, 3), 2, 9);
  WhenWindowShows<dialogs::CDlgSetLineStyle>([](dialogs::CDlgSetLineStyle& dialog) {
    EXPECT_EQ(dialog.WidthCombo().currentIndex(), -1);
    EXPECT_EQ(dialog.StyleCombo().SelectedRecord()->value, 2);
    dialog.StyleCombo().SelectByValue(4);
    Click(dialog, controls::kIdOk);
  });
  dialogs::CDlgSetLineStyle dialog(&item, nullptr);
  EXPECT_EQ(dialog.DoModal(), controls::kIdOk);
  EXPECT_EQ(item.penWidth, 9);
  EXPECT_EQ(item.penStyle, 4);

  WhenWindowShows<dialogs::CDlgSetLineStyle>([](dialogs::CDlgSetLineStyle& again) {
    again.WidthCombo().SelectByValue(3);
    Click(again, controls::kIdCancel);
  });
  dialogs::CDlgSetLineStyle cancelled(&item, nullptr);
  EXPECT_EQ(cancelled.DoModal(), controls::kIdCancel);
  EXPECT_EQ(item.penWidth, 9);
}

}  // namespace
