#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

#include "controls/ColorPalette.h"
#include "dialogs/settings/CommonChoosers.h"
#include "dialogs/settings/SettingListBox.h"
#include "dialogs/settings/SettingsDialogs.h"
#include "dialogs/settings/SmallInputs.h"
#include "settings/CSysConfig.h"
#include "frame/CombinationStore.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"

namespace {

using dialogs::CSettingListBox;
using dialogs::CSettingListItem;
namespace kind = dialogs::setting_kind;

constexpr int kPenColour = 97;     // "缺省指标线1": a pen
constexpr int kTipFont = 2022;
constexpr int kOption = 4000;      // "分时图, 横坐标", flag 0x8
constexpr std::uint32_t kOptionMask = 0x8;

class SettingList : public testing::Test {
 protected:
  void SetUp() override {
    m_config.LoadDefaults();
    m_parent.resize(320, 240);
    m_list = new CSettingListBox(&m_parent);
    m_list->setGeometry(0, 0, 320, 240);
    m_parent.show();
    const settings::ColorRef pen = m_config.FindColorItem(kPenColour)->colour;
    m_list->AddItem(0, {kind::kColour, 0, kPenColour, static_cast<std::int32_t>(pen), "指标线1"});
    m_list->AddItem(1, {kind::kFont, 0, kTipFont, 0, "提示字体"});
    m_list->AddItem(2, {kind::kOption, 1, kOption, m_config.TestFlags(kOptionMask, 0) ? 8 : 0, "分时图, 横坐标"});
    m_list->AddItem(3, {kind::kCostGroup, 0, kPenColour, 0x123456, "成本"});
  }

  QPoint Swatch(int row) const { return m_list->SwatchRect(row).center(); }
  QPoint TextOf(int row) const { return {m_list->ItemRect(row).right() - 10, m_list->ItemRect(row).center().y()}; }
  void Click(QPoint point) { settingstest::ClickAt(m_list->List().viewport(), point); }

  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
  settingstest::MessageSink m_parent;
  CSettingListBox* m_list = nullptr;
};

TEST_F(SettingList, ATextClickOnlySelectsAndTellsTheParentASwatchClickOpensThePalette) {
  Click(TextOf(0));
  EXPECT_EQ(m_list->GetCurSel(), 0);
  const auto selected = m_parent.Of(dialogs::kMsgSettingSelected);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(reinterpret_cast<CSettingListItem*>(selected.front().wParam), m_list->ItemRecord(0));
  EXPECT_EQ(m_parent.Of(dialogs::kMsgParentLeftButtonDown).size(), 1u);
  EXPECT_EQ(m_list->Palette(), nullptr);

  Click(Swatch(0));
  ASSERT_NE(m_list->Palette(), nullptr);
  EXPECT_TRUE(m_list->Palette()->Control()->IsLineStyleEnabled()) << "the colour item is a pen";
  EXPECT_EQ(m_list->Palette()->size(), QSize(dialogs::kPaletteWidth, dialogs::kPaletteHeight));
  EXPECT_EQ(m_parent.Of(dialogs::kMsgSettingSelected).size(), 2u) << "a click on the selected row counts again";
}

TEST_F(SettingList, TogglingAnOptionTwiceRestoresTheFlags) {
  const settings::DisplayFlags before = m_config.Flags();
  Click(Swatch(2));
  EXPECT_NE(m_config.Flags(), before);
  EXPECT_EQ(m_list->ItemRecord(2)->value, m_config.TestFlags(kOptionMask, 0) ? 8 : 0);
  Click(Swatch(2));
  EXPECT_EQ(m_config.Flags(), before);
  // A click on the option's text toggles nothing.
  Click(TextOf(2));
  EXPECT_EQ(m_config.Flags(), before);
}

TEST_F(SettingList, PaletteAnswersChangeOnlyAColourRow) {
  m_list->SetCurSel(1);
  const settings::CItemFont* font = m_config.FindFontItem(kTipFont)->GetItemFont();
  EXPECT_EQ(platform::SendMessage(m_list->Handle(), controls::kMsgPaletteColorChosen, 0x0000FF, 0), 1);
  EXPECT_EQ(m_list->ItemRecord(1)->value, 0);
  EXPECT_EQ(m_config.FindFontItem(kTipFont)->GetItemFont(), font);

  m_list->SetCurSel(0);
  EXPECT_EQ(platform::SendMessage(m_list->Handle(), controls::kMsgPaletteColorChosen, 0x00FF00, 0), 1);
  EXPECT_EQ(m_list->ItemRecord(0)->value, 0x00FF00);
  EXPECT_EQ(m_config.FindColorItem(kPenColour)->colour, 0x00FF00u);

  const dialogs::ColorChooser before = dialogs::InstallColorChooser(
      [](QWidget*, dialogs::ColorRef initial) -> std::optional<dialogs::ColorRef> {
        EXPECT_EQ(initial, 0x00FF00u);
        return 0x0000AA;
      });
  platform::SendMessage(m_list->Handle(), controls::kMsgPaletteMoreColors, 0, 0);
  dialogs::InstallColorChooser(before);
  EXPECT_EQ(m_config.FindColorItem(kPenColour)->colour, 0x0000AAu);
  EXPECT_EQ(m_list->ItemRecord(0)->value, 0x0000AA);

  settingstest::WhenWindowShows<dialogs::CDlgSetLineStyle>([](dialogs::CDlgSetLineStyle& dialog) {
    dialog.WidthCombo().SelectByValue(3);
    settingstest::Click(dialog, controls::kIdOk);
  });
  EXPECT_EQ(platform::SendMessage(m_list->Handle(), controls::kMsgPaletteLineStyle, 0, 0), 0);
  EXPECT_EQ(m_config.FindColorItem(kPenColour)->penWidth, 3);
}

TEST_F(SettingList, SelectedColourMessagesSetAnyRowAndItsColourItem) {
  m_list->SetCurSel(3);
  for (const platform::MessageId message : {dialogs::kMsgSettingColour, dialogs::kMsgSettingColourToo}) {
    const settings::ColorRef colour = message == dialogs::kMsgSettingColour ? 0x010203 : 0x040506;
    EXPECT_EQ(platform::SendMessage(m_list->Handle(), message, colour, 0), 1);
    EXPECT_EQ(m_list->ItemRecord(3)->value, static_cast<std::int32_t>(colour));
    EXPECT_EQ(m_config.FindColorItem(kPenColour)->colour, colour);
  }
  // A click on a cost group's swatch opens nothing.
  Click(Swatch(3));
  EXPECT_EQ(m_list->Palette(), nullptr);
  // 0x7EE frees the entries; the rows stay and draw nothing of their own.
  EXPECT_EQ(platform::SendMessage(m_list->Handle(), dialogs::kMsgSettingFreeItems, 0, 0), 0);
  EXPECT_EQ(m_list->OwnedCount(), 0u);
  EXPECT_EQ(m_list->GetCount(), 4);
  EXPECT_EQ(m_list->ItemRecord(0), nullptr);
  EXPECT_EQ(platform::SendMessage(m_list->Handle(), controls::kMsgPaletteColorChosen, 1, 0), 0);
}

TEST_F(SettingList, AFontClickTakesTheChosenFontAndNamesIt) {
  const dialogs::FontChooser before = dialogs::InstallFontChooser(
      [](QWidget*, const dialogs::FontChoice&) -> std::optional<dialogs::FontChoice> {
        return dialogs::FontChoice{"黑体", 14, 700, false, false, false};
      });
  Click(Swatch(1));
  dialogs::InstallFontChooser(before);
  const settings::CItemFont* font = m_config.FindFontItem(kTipFont)->GetItemFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Logical().faceName, "黑体");
  EXPECT_EQ(font->Logical().weight, 700);
  EXPECT_EQ(m_list->ItemRecord(1)->text, " TIP提示文本字体 ( 黑体,14. ) ");
}

TEST_F(SettingList, RowsDrawTheirSwatchTextAndSelectionFrame) {
  m_list->AddItem(4, {kind::kColour, 0, 26, 0x0000FF, ""});
  const QRect rect(0, 0, 200, m_list->ItemHeight());
  QImage image(rect.size(), QImage::Format_RGB32);
  auto draw = [&](int row, bool selected) {
    image.fill(Qt::white);
    QPainter painter(&image);
    m_list->DrawItem(painter, rect, row, selected);
  };
  draw(4, true);
  EXPECT_EQ(image.pixelColor(100, 0), QColor(0, 125, 250)) << "no text: the frame goes round the whole row";
  EXPECT_EQ(image.pixelColor(30, rect.height() / 2), QColor(255, 0, 0)) << "the swatch shows the value";
  draw(0, true);
  EXPECT_EQ(image.pixelColor(30, 0), QColor(Qt::white)) << "with text: the frame leaves the swatch";
  EXPECT_EQ(image.pixelColor(100, 0), QColor(0, 125, 250));
  EXPECT_EQ(CSettingListBox::CompareItems({0, 0, 0, 5, ""}, {0, 0, 0, 3, ""}), 1);
}

TEST(CombinationPopup, ListsTheNamesSortedAndClosesWhenItLosesTheFocus) {
  const std::string text = "VOL;MACD";
  frame::WriteCombinationText("趋势", &text);
  frame::WriteCombinationText("缺省", &text);
  frame::WriteCombinationText("KDJ组", &text);
  CSettingListBox* popup = dialogs::ShowCombinationPopup(nullptr, QPoint(10, 10));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(dialogs::CombinationPopup(), popup);
  EXPECT_EQ(popup->size(), QSize(dialogs::kCombinationPopupWidth, dialogs::kCombinationPopupHeight));
  ASSERT_EQ(popup->GetCount(), 3);
  EXPECT_EQ(popup->GetText(0), "KDJ组");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&popup->List(), &escape);
  EXPECT_TRUE(popup->isVisible()) << "Escape keeps the list open";
  // A second request replaces the list.
  CSettingListBox* second = dialogs::ShowCombinationPopup(nullptr, QPoint(20, 20));
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(dialogs::CombinationPopup(), second);
  second->OnKillFocus();
  EXPECT_EQ(dialogs::CombinationPopup(), nullptr) << "closing clears the owner's variable";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
