#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "controls/ListColumnDialogs.h"
#include "platform/MessageBox.h"
#include "tests/controls/Pictures.h"

namespace list_column_dialogs_test {

using controls::CListColumnChooserDlg;
using controls::CListColumnFormatDlg;
using controls::CListColumnSet;
namespace kind = controls::column_kind;
namespace cc = controls::column_chooser;
namespace cfd = controls::column_format_dlg;

class Choices : public controls::ListLookupSource {
 public:
  std::vector<std::vector<std::string>> Records() const override { return {}; }
};

CListColumnSet MakeSet() {
  CListColumnSet set;
  set.AddColumn(0, std::nullopt, std::nullopt, 0, 20, 0, -1, std::nullopt);
  set.AddColumn(1, "代码", "code", 0, 60, kind::kEdit, -1, std::nullopt);
  set.AddColumn(2, "名称", std::nullopt, 1, 80, kind::kNumeric, -1, std::nullopt);
  set.AddColumn(3, "图", std::nullopt, 2, 30, kind::kImage, -1, "状态图");
  set.AddColumn(4, "金额", std::nullopt, 2, 70, kind::kCurrency | kind::kDropDown, -1, std::nullopt);
  set.AddColumn(5, "备注", std::nullopt, 0, 70, 0, -1, std::nullopt);
  set.SetVisibleColumns({0, 1, 2, 3});
  return set;
}

std::vector<std::string> Rows(const QListWidget* list) {
  std::vector<std::string> rows;
  for (int row = 0; row < list->count(); ++row) rows.push_back(list->item(row)->text().toStdString());
  return rows;
}

void Select(QListWidget* list, const std::vector<int>& rows) {
  list->clearSelection();
  for (int row : rows) list->item(row)->setSelected(true);
}

bool Enabled(controls::COrvBaseDialog& dialog, int id) { return dialog.GetDlgItem(id)->isEnabled(); }

TEST(ListColumnChooser, OpensWithBothListsAndButtonsDisabled) {
  CListColumnSet set = MakeSet();
  CListColumnChooserDlg dialog;
  dialog.m_columns = &set;
  ASSERT_TRUE(dialog.Create(controls::kListColumnChooserTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "列/字段定制");
  // Sorted, without the captionless anchor; the image column under its description.
  EXPECT_EQ(Rows(dialog.Available()), (std::vector<std::string>{"备注", "金额"}));
  EXPECT_EQ(Rows(dialog.Shown()), (std::vector<std::string>{"代码", "名称", "状态图"}));
  for (int id : {cc::kAdd, cc::kRemove, cc::kUp, cc::kDown, controls::kIdOk}) EXPECT_FALSE(Enabled(dialog, id)) << id;
  EXPECT_TRUE(Enabled(dialog, controls::kIdCancel));
  EXPECT_TRUE(Enabled(dialog, cc::kRestoreDefaults));
  testpictures::Keep(dialog.grab().toImage(), "report-list-column-chooser");
}

TEST(ListColumnChooser, ButtonsFollowTheSelection) {
  CListColumnSet set = MakeSet();
  CListColumnChooserDlg dialog;
  dialog.m_columns = &set;
  ASSERT_TRUE(dialog.Create(controls::kListColumnChooserTemplate));
  const struct {
    std::vector<int> available;
    std::vector<int> shown;
    bool add, remove, up, down;
  } cases[] = {
      {{0}, {}, true, false, false, false},     {{}, {0}, false, true, false, true},
      {{}, {1}, false, true, true, true},       {{}, {2}, false, true, true, false},
      {{}, {0, 1}, false, true, false, false},  {{0, 1}, {2}, true, true, true, false},
  };
  for (const auto& c : cases) {
    Select(dialog.Available(), c.available);
    Select(dialog.Shown(), c.shown);
    EXPECT_EQ(Enabled(dialog, cc::kAdd), c.add);
    EXPECT_EQ(Enabled(dialog, cc::kRemove), c.remove);
    EXPECT_EQ(Enabled(dialog, cc::kUp), c.up);
    EXPECT_EQ(Enabled(dialog, cc::kDown), c.down);
  }
}

TEST(ListColumnChooser, MovingColumnsAndAcceptingSetsTheOrderAfterTheAnchor) {
  CListColumnSet set = MakeSet();
  CListColumnChooserDlg dialog;
  dialog.m_columns = &set;
  ASSERT_TRUE(dialog.Create(controls::kListColumnChooserTemplate));
  Select(dialog.Available(), {1});  // 金额
  dialog.OnAdd();
  EXPECT_TRUE(Enabled(dialog, controls::kIdOk));
  EXPECT_EQ(Rows(dialog.Shown()), (std::vector<std::string>{"代码", "名称", "状态图", "金额"}));
  Select(dialog.Shown(), {0});  // 代码 back
  dialog.OnRemove();
  EXPECT_EQ(Rows(dialog.Available()), (std::vector<std::string>{"代码", "备注"}));
  Select(dialog.Shown(), {2});
  dialog.OnUp();
  EXPECT_EQ(Rows(dialog.Shown()), (std::vector<std::string>{"名称", "金额", "状态图"}));
  EXPECT_TRUE(dialog.Shown()->item(1)->isSelected());
  // The last row down and the first row up change nothing.
  Select(dialog.Shown(), {2});
  dialog.OnDown();
  Select(dialog.Shown(), {0});
  dialog.OnUp();
  EXPECT_EQ(Rows(dialog.Shown()), (std::vector<std::string>{"名称", "金额", "状态图"}));
  dialog.OnCommand(controls::kIdOk);
  EXPECT_EQ(set.VisibleOrder(), (std::vector<int>{0, 2, 4, 3}));
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
}

TEST(ListColumnChooser, DoubleClicksMoveARowAcross) {
  CListColumnSet set = MakeSet();
  CListColumnChooserDlg dialog;
  dialog.m_columns = &set;
  ASSERT_TRUE(dialog.Create(controls::kListColumnChooserTemplate));
  Select(dialog.Available(), {0});
  Q_EMIT dialog.Available()->itemDoubleClicked(dialog.Available()->item(0));
  EXPECT_EQ(Rows(dialog.Shown()), (std::vector<std::string>{"代码", "名称", "状态图", "备注"}));
  Select(dialog.Shown(), {1});
  Q_EMIT dialog.Shown()->itemDoubleClicked(dialog.Shown()->item(1));
  EXPECT_EQ(Rows(dialog.Available()), (std::vector<std::string>{"名称", "金额"}));
  EXPECT_TRUE(Enabled(dialog, controls::kIdOk));
}

TEST(ListColumnChooser, AnEmptyShownListIsRefusedAndTheDialogStays) {
  CListColumnSet set = MakeSet();
  CListColumnChooserDlg dialog;
  dialog.m_columns = &set;
  ASSERT_TRUE(dialog.Create(controls::kListColumnChooserTemplate));
  dialog.show();
  Select(dialog.Shown(), {0, 1, 2});
  dialog.OnRemove();
  std::vector<std::string> asked;
  const platform::MessageBoxAnswerer before = platform::SetMessageBoxAnswerer([&asked](const platform::MessageBoxRequest& r) {
    asked.push_back(r.text);
    return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
  });
  dialog.OnCommand(controls::kIdOk);
  platform::SetMessageBoxAnswerer(before);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "至少要显示一列。");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(set.VisibleOrder(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(ListColumnChooser, RestoringDefaultsClosesWithOkAndKeepsTheOrder) {
  CListColumnSet set = MakeSet();
  CListColumnChooserDlg dialog;
  dialog.m_columns = &set;
  ASSERT_TRUE(dialog.Create(controls::kListColumnChooserTemplate));
  Select(dialog.Shown(), {0});
  dialog.OnRemove();
  dialog.OnCommand(cc::kRestoreDefaults);
  EXPECT_TRUE(dialog.RestoreDefaults());
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  EXPECT_EQ(set.VisibleOrder(), (std::vector<int>{0, 1, 2, 3}));
}

// ---- The format dialog ----

QLineEdit* Field(controls::COrvBaseDialog& dialog, int id) { return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)); }
QComboBox* KindBox(controls::COrvBaseDialog& dialog) { return qobject_cast<QComboBox*>(dialog.GetDlgItem(cfd::kKind)); }
bool Checked(controls::COrvBaseDialog& dialog, int id) {
  return qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id))->isChecked();
}

TEST(ListColumnFormat, ShowsEachColumnAsItsKindWants) {
  CListColumnSet set = MakeSet();
  set.SetVisibleColumns({0, 1, 2, 3, 4});
  CListColumnFormatDlg dialog;
  dialog.m_columns = &set;
  ASSERT_TRUE(dialog.Create(controls::kListColumnFormatTemplate));
  const int average = dialog.AverageCharWidth();
  const struct {
    int row;
    const char* caption;
    const char* text2;
    bool text2Enabled;
    std::vector<std::string> kinds;
    int kind;
    int radio;
    bool alignEnabled;
    const char* editKind;
    int width;
  } cases[] = {
      {0, "代码", "code", true, {"文本", "数值", "金额"}, 0, cfd::kLeft, true, "编辑", 60},
      {1, "名称", "", true, {"文本", "数值", "金额"}, 1, cfd::kRight, true, "", 80},
      {2, "状态图", "", false, {"图像"}, 0, cfd::kCentre, false, "", 30},
      {3, "金额", "", true, {"文本", "数值", "金额"}, 2, cfd::kCentre, true, "下拉输入", 70},
  };
  auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(cfd::kColumns));
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"代码", "名称", "状态图", "金额"}));
  for (const auto& c : cases) {
    list->setCurrentRow(c.row);
    EXPECT_EQ(dialog.GetDlgItemText(cfd::kCaption), c.caption);
    EXPECT_EQ(dialog.GetDlgItemText(cfd::kText2), c.text2);
    EXPECT_EQ(Field(dialog, cfd::kText2)->isEnabled(), c.text2Enabled);
    std::vector<std::string> kinds;
    for (int i = 0; i < KindBox(dialog)->count(); ++i) kinds.push_back(KindBox(dialog)->itemText(i).toStdString());
    EXPECT_EQ(kinds, c.kinds) << c.caption;
    EXPECT_EQ(KindBox(dialog)->currentIndex(), c.kind) << c.caption;
    for (int id : {cfd::kRight, cfd::kCentre, cfd::kLeft}) EXPECT_EQ(Checked(dialog, id), id == c.radio) << c.caption;
    EXPECT_EQ(dialog.GetDlgItem(cfd::kRight)->isEnabled(), c.alignEnabled);
    EXPECT_EQ(Field(dialog, cfd::kWidth)->isEnabled(), c.alignEnabled);
    EXPECT_EQ(dialog.GetDlgItemText(cfd::kEditKind), c.editKind);
    EXPECT_EQ(dialog.GetDlgItemText(cfd::kWidth), std::to_string(c.width / average)) << c.caption;
  }
  list->setCurrentRow(3);
  testpictures::Keep(dialog.grab().toImage(), "report-list-column-format");
}

TEST(ListColumnFormat, EditsGoToTheCopyAndReachTheSetOnlyOnOk) {
  for (const bool accept : {true, false}) {
    CListColumnSet set = MakeSet();
    const Choices source;
    set.BindDropList(2, &source, 1, 2);
    CListColumnFormatDlg dialog;
    dialog.m_columns = &set;
    ASSERT_TRUE(dialog.Create(controls::kListColumnFormatTemplate));
    auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(cfd::kColumns));
    list->setCurrentRow(1);  // 名称
    dialog.SetDlgItemText(cfd::kCaption, "简称");
    dialog.OnCaptionLeft();
    EXPECT_EQ(list->item(1)->text().toStdString(), "简称");
    EXPECT_EQ(list->currentRow(), 1);
    dialog.SetDlgItemText(cfd::kText2, "");  // an empty text is ignored
    dialog.OnText2Left();
    dialog.SetDlgItemText(cfd::kWidth, "10");
    EXPECT_TRUE(dialog.OnWidthLeft());
    KindBox(dialog)->setCurrentIndex(2);
    dialog.OnKindLeft();
    qobject_cast<QAbstractButton*>(dialog.GetDlgItem(cfd::kCentre))->click();
    list->setCurrentRow(2);  // the image column: its description changes
    dialog.SetDlgItemText(cfd::kCaption, "新图");
    dialog.OnCaptionLeft();
    EXPECT_EQ(set.Columns()[2].text, "名称");
    dialog.OnCommand(accept ? controls::kIdOk : controls::kIdCancel);
    const controls::ListColumnDef& name = set.Columns()[2];
    if (accept) {
      EXPECT_EQ(name.text, "简称");
      EXPECT_EQ(name.text2, std::nullopt);
      EXPECT_EQ(name.width, 10 * dialog.AverageCharWidth());
      EXPECT_EQ(name.flags & (kind::kNumeric | kind::kCurrency), kind::kCurrency);
      EXPECT_EQ(name.align, controls::column_align::kCentre);
      EXPECT_EQ(set.Columns()[3].descr, "新图");
      EXPECT_EQ(set.Columns()[3].text, "图");
    } else {
      EXPECT_EQ(name.text, "名称");
      EXPECT_EQ(name.width, 80);
      EXPECT_EQ(name.flags, (kind::kNumeric | kind::kDropList));
      EXPECT_EQ(name.align, controls::column_align::kRight);
      EXPECT_EQ(set.Columns()[3].descr, "状态图");
    }
    // Either way the binding stays as the caller made it.
    EXPECT_EQ(name.lookup, &source) << accept;
    EXPECT_EQ(name.lookupKeyField, 1);
    EXPECT_EQ(name.lookupTextField, 2);
  }
}

TEST(ListColumnFormat, WidthsOutsideZeroToTenTwentyFourCharactersAreRefused) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"0", true}, {"1024", true}, {"1025", false}, {"-1", false}, {"abc", false}, {"", false}};
  for (const auto& c : cases) {
    CListColumnSet set = MakeSet();
    CListColumnFormatDlg dialog;
    dialog.m_columns = &set;
    ASSERT_TRUE(dialog.Create(controls::kListColumnFormatTemplate));
    int boxes = 0;
    const platform::MessageBoxAnswerer before = platform::SetMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest&) {
      ++boxes;
      return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
    });
    dialog.SetDlgItemText(cfd::kWidth, c.typed);
    EXPECT_EQ(dialog.OnWidthLeft(), c.accepted) << c.typed;
    EXPECT_EQ(boxes, c.accepted ? 0 : 1) << c.typed;
    // A refused width keeps the column's width, and OK is refused with it.
    dialog.OnCommand(controls::kIdOk);
    platform::SetMessageBoxAnswerer(before);
    EXPECT_EQ(set.Columns()[1].width, c.accepted ? std::atoi(c.typed) * dialog.AverageCharWidth() : 60) << c.typed;
  }
}

}  // namespace list_column_dialogs_test
