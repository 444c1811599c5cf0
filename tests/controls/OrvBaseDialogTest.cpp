#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <vector>

#include "controls/DataTip.h"
#include "controls/OrvShadeButton.h"
#include "controls/dialogs/DialogTip.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/ProgramPaths.h"
#include "platform/Gbk.h"
#include "tests/controls/DialogDriver.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"

using controls::COrvBaseDialog;
using controls::DialogItem;
using controls::DialogTemplate;
using controls::ItemKind;
using dialogdriver::PressKey;
using dialogdriver::WhenShown;
namespace dialog_style = controls::dialog_style;
namespace item_style = controls::item_style;

namespace {

constexpr int kTestTemplate = 9001;
constexpr int kNameEdit = 1001;
constexpr int kCheck = 1002;
constexpr int kRadio = 1003;
constexpr int kGroup = 1004;
constexpr int kApply = 1005;
constexpr int kShade = 1006;
constexpr int kMember = 1007;
constexpr int kHidden = 1008;
constexpr int kSave = 1100;

void RegisterTestTemplate(std::uint32_t style) {
  DialogTemplate t;
  t.id = kTestTemplate;
  t.caption = "测试对话框";
  t.size = {200, 120};
  t.style = style;
  t.items = {
      {-1, ItemKind::Static, "名称:", {7, 9, 30, 8}},
      {kNameEdit, ItemKind::Edit, "", {40, 7, 100, 14}},
      {kCheck, ItemKind::CheckBox, "选中", {7, 26, 60, 10}},
      {kRadio, ItemKind::RadioButton, "单选", {70, 26, 60, 10}},
      {kGroup, ItemKind::GroupBox, "分组", {7, 40, 186, 30}},
      {kApply, ItemKind::PushButton, "应用", {12, 50, 50, 14}},
      {kShade, ItemKind::PushButton, "平面", {70, 50, 50, 14}},
      {kMember, ItemKind::PushButton, "成员", {130, 50, 50, 14}},
      {kHidden, ItemKind::PushButton, "隐藏", {130, 80, 50, 14}, item_style::kHidden},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {91, 100, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {144, 100, 50, 14}},
  };
  controls::RegisterDialogTemplate(t);
}

// A dialog of every kind of control; it keeps the commands it gets and the name it read.
class TestDialog : public COrvBaseDialog {
 public:
  explicit TestDialog(QWidget* parent = nullptr) : COrvBaseDialog(kTestTemplate, parent) {}

  std::vector<std::uint32_t> commands;
  std::string name = "?";
  int exchanges = 0;
  int helpRequests = 0;
  controls::COrvShadeButton shade;
  QPushButton member;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override {
    ++exchanges;
    controls::DDX_ControlEx(exchange, kShade, shade);
    controls::DDX_ControlEx(exchange, kMember, member);
    if (exchange.m_bSaveAndValidate) name = GetDlgItemText(kNameEdit);
  }
  bool OnCommand(std::uint32_t id) override {
    commands.push_back(id);
    return COrvBaseDialog::OnCommand(id);
  }
  bool OnHelpInfo(const controls::HelpInfo* info) override {
    ++helpRequests;
    return COrvBaseDialog::OnHelpInfo(info);
  }
};

QWidget* Item(const COrvBaseDialog& dialog, int id) { return dialog.GetDlgItem(id); }

class BaseDialog : public testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTemplate(dialog_style::kSysMenu | dialog_style::kMinimizeBox | dialog_style::kMaximizeBox |
                         dialog_style::kContextHelp);
  }
  void TearDown() override { controls::DestroyDialogTipWnd(); }
};

TEST_F(BaseDialog, EnterRunsTheDefaultButtonAndReadsTheControls) {
  QWidget owner;
  owner.show();
  TestDialog dialog(&owner);
  bool ownerWasDisabled = false;
  WhenShown(&dialog, [&] {
    ownerWasDisabled = !owner.isEnabled();
    auto* edit = qobject_cast<QLineEdit*>(Item(dialog, kNameEdit));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("自选股"));
    PressKey(edit, Qt::Key_Return);
  });
  EXPECT_EQ(dialog.DoModal(), controls::kIdOk);
  EXPECT_TRUE(ownerWasDisabled);
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_EQ(dialog.name, "自选股");
  EXPECT_EQ(dialog.commands, std::vector<std::uint32_t>{controls::kIdOk});
  EXPECT_FALSE(dialog.IsCreated());  // DoModal destroys the window, the object stays
  EXPECT_FALSE(dialog.isVisible());
}

// Disabling the owner took the focus from its control for good: the keys after a dialog went nowhere.
TEST_F(BaseDialog, TheOwnerGetsItsFocusBackWhenTheDialogEnds) {
  QWidget owner;
  auto* field = new QLineEdit(&owner);
  new QLineEdit(&owner);
  owner.show();
  field->setFocus();
  TestDialog dialog(&owner);
  WhenShown(&dialog, [&] { PressKey(Item(dialog, kNameEdit), Qt::Key_Escape); });
  EXPECT_EQ(dialog.DoModal(), controls::kIdCancel);
  EXPECT_EQ(owner.focusWidget(), field);
}

TEST_F(BaseDialog, EscCancelsAndAFocusedButtonTakesEnter) {
  TestDialog dialog;
  WhenShown(&dialog, [&] {
    QWidget* apply = Item(dialog, kApply);
    apply->setFocus();
    PressKey(apply, Qt::Key_Return);
    PressKey(Item(dialog, kNameEdit), Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.DoModal(), controls::kIdCancel);
  EXPECT_EQ(dialog.commands, (std::vector<std::uint32_t>{kApply, controls::kIdCancel}));
  EXPECT_EQ(dialog.name, "?");  // a cancel reads nothing
}

TEST_F(BaseDialog, AcceleratorsTurnKeysIntoCommandsAndF1NeedsShift) {
  const controls::AcceleratorTable table{{QKeyCombination(Qt::ControlModifier, Qt::Key_S), kSave}};
  TestDialog dialog;
  dialog.SetAccelerators(&table);
  WhenShown(&dialog, [&] {
    QWidget* edit = Item(dialog, kNameEdit);
    PressKey(edit, Qt::Key_S, Qt::ControlModifier);
    PressKey(edit, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));  // typed, not a command
    PressKey(edit, Qt::Key_F1);
    EXPECT_EQ(dialog.helpRequests, 0);
    PressKey(edit, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(dialog.helpRequests, 1);
    dialog.EndDialog(controls::kIdCancel);
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.commands, std::vector<std::uint32_t>{kSave});
}

TEST_F(BaseDialog, PlainPushButtonsAreSkinnedOthersKeepTheirLook) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(kTestTemplate));
  const controls::CButtonSkinner& skinner = dialog.ButtonSkinner();
  struct Row {
    QWidget* control;
    bool skinned;
  };
  const Row rows[] = {
      {Item(dialog, controls::kIdOk), true},   {Item(dialog, controls::kIdCancel), true},
      {Item(dialog, kApply), true},            {Item(dialog, kHidden), true},
      {Item(dialog, kCheck), false},           {Item(dialog, kRadio), false},
      {Item(dialog, kGroup), false},           {&dialog.shade, false},
      {&dialog.member, false},  // bound to a member: belongs to the dialog's code
  };
  for (const Row& row : rows) {
    ASSERT_NE(row.control, nullptr);
    EXPECT_EQ(skinner.IsSkinned(row.control), row.skinned) << controls::ItemText(row.control);
  }
  // The bound objects took their controls' places, ids and texts.
  EXPECT_EQ(Item(dialog, kShade), &dialog.shade);
  EXPECT_EQ(dialog.shade.text(), QStringLiteral("平面"));
  EXPECT_EQ(Item(dialog, kMember), &dialog.member);
  dialog.DestroyWindow();
  EXPECT_EQ(skinner.Count(), 0u);
}

TEST_F(BaseDialog, HelpMarkLooksUpHelpIdCfgAndListsMissingKeys) {
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + "HelpID.cfg";
  TestDialog dialog;
  const std::string key = "[" + COrvBaseDialog::ModuleName() + "-9001]";
  testsupport::WriteFile("Setting/HelpID.cfg",
                         platform::Utf8ToGbk("[other]\r\n别的\r\n" + key + "\r\n输入板块名称。\r\n[next]\r\n"));
  ASSERT_TRUE(dialog.Create(kTestTemplate));
  dialog.show();
  QToolButton* mark = dialog.HelpMark();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->geometry().right() + 1, dialog.width() - 58);
  mark->click();
  controls::CZQDataTip* tip = controls::GetDialogTipWnd();
  EXPECT_EQ(tip->Body(), "输入板块名称。\r\n");
  EXPECT_TRUE(tip->Flags() & controls::tip_flag::kShowAtOnce);

  // A key the file lacks is appended once; asked again, the empty entry gives the stand-in text.
  testsupport::WriteFile("Setting/HelpID.cfg", platform::Utf8ToGbk("[other]\r\n别的\r\n"));
  mark->click();
  EXPECT_EQ(tip->Body(), "这是什么?");
  mark->click();
  EXPECT_EQ(platform::GbkToUtf8(testsupport::ReadFile(file)), "[other]\r\n别的\r\n\r\n" + key + "\r\n");
  dialog.DestroyWindow();
}

// A dialog that makes its top strip a caption, as dialogs without a frame caption do.
class CaptionStripDialog : public TestDialog {
 protected:
  std::uint32_t OnNcHitTest(QPoint screenPoint) override {
    return mapFromGlobal(screenPoint).y() < 22 ? controls::hit::kCaption : controls::hit::kClient;
  }
};

TEST_F(BaseDialog, TheHelpColumnAnswersWithoutADrawnMark) {
  testsupport::WriteFile("Setting/HelpID.cfg", "");
  RegisterTestTemplate(dialog_style::kSysMenu | dialog_style::kContextHelp);
  CaptionStripDialog dialog;
  ASSERT_TRUE(dialog.Create(kTestTemplate));
  dialog.show();
  EXPECT_EQ(dialog.HelpMark(), nullptr);  // no minimise and maximise boxes: no mark drawn
  const int w = dialog.width();
  struct Row {
    int x;
    bool help;
  };
  for (const Row& row : {Row{w - 75, false}, Row{w - 74, true}, Row{w - 59, true}, Row{w - 58, false}}) {
    controls::DestroyDialogTipWnd();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(row.x, 5), dialog.mapToGlobal(QPointF(row.x, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(row.x, 5), dialog.mapToGlobal(QPointF(row.x, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &release);
    EXPECT_EQ(controls::GetDialogTipWnd()->Body() == "这是什么?", row.help) << row.x - w;
  }
  // Without the context-help style the column is only a caption.
  RegisterTestTemplate(dialog_style::kSysMenu);
  CaptionStripDialog plain;
  ASSERT_TRUE(plain.Create(kTestTemplate));
  controls::DestroyDialogTipWnd();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(plain.width() - 66, 5), plain.mapToGlobal(QPointF(plain.width() - 66, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&plain, &press);
  EXPECT_EQ(controls::GetDialogTipWnd()->Body(), "");
  dialog.DestroyWindow();
  plain.DestroyWindow();
}

TEST_F(BaseDialog, AModelessDialogWithAnOwnerSlotDeletesItselfOnce) {
  TestDialog* slot = new TestDialog;
  QPointer<TestDialog> watch(slot);
  slot->SetOwnerSlot(COrvBaseDialog::OwnerSlot(&slot));
  ASSERT_TRUE(slot->Create(kTestTemplate));
  slot->show();
  const int exchangesAtStart = slot->exchanges;
  PressKey(slot->GetDlgItem(kNameEdit), Qt::Key_Return);  // OK of a self-owning dialog: no data exchange
  EXPECT_EQ(slot, nullptr);
  ASSERT_TRUE(watch);  // deleted from the event loop, not inside the key's handler
  EXPECT_FALSE(watch->IsCreated());
  EXPECT_EQ(watch->exchanges, exchangesAtStart);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(watch);

  // Without a slot, or with an empty one, OK reads the controls and the object stays.
  TestDialog kept;
  TestDialog* empty = nullptr;
  kept.SetOwnerSlot(COrvBaseDialog::OwnerSlot(&empty));
  ASSERT_TRUE(kept.Create(kTestTemplate));
  kept.show();
  PressKey(kept.GetDlgItem(kNameEdit), Qt::Key_Return);
  EXPECT_EQ(kept.name, "");
  EXPECT_TRUE(kept.IsCreated());
  EXPECT_FALSE(kept.isVisible());
}

TEST_F(BaseDialog, ShowDialogCmdRunsACreatedDialogModallyLater) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(kTestTemplate));
  // Codes without a meaning do nothing.
  for (int code : {7, 17, 19, 272}) EXPECT_EQ(dialog.ShowDialogCmd(code), 0);
  EXPECT_FALSE(dialog.isVisible());

  EXPECT_EQ(dialog.ShowDialogCmd(controls::sw::kShowMaximized), 0);  // returns at once
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.FlagWord() & controls::wnd_flag::kModalLoop);
  bool looped = false;
  QTimer::singleShot(5, [&] {
    looped = (dialog.FlagWord() & controls::wnd_flag::kModalLoop) != 0;
    dialog.ShowDialogCmd(controls::kDialogCmdEndOk);
  });
  ASSERT_TRUE(testpump::PumpUntil([&] { return dialog.CloseState() == 1; }));
  EXPECT_TRUE(looped);
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  EXPECT_TRUE(dialog.IsCreated());
  // Marked as closing: the next show destroys it.
  dialog.ShowDialogCmd(controls::sw::kShow);
  EXPECT_FALSE(dialog.IsCreated());
}

TEST_F(BaseDialog, ShowDialogRestoresAMinimisedDialogAndNeedsAWindow) {
  TestDialog dialog;
  EXPECT_FALSE(dialog.ShowDialog(controls::sw::kShow));
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_TRUE(dialog.Create(kTestTemplate));
  dialog.ShowDialog(controls::sw::kMinimize);
  EXPECT_TRUE(dialog.isMinimized());
  dialog.ShowDialog(controls::sw::kShow);
  EXPECT_FALSE(dialog.isMinimized());
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(BaseDialog, ADialogRunsAgainAfterItsWindowWasDestroyed) {
  TestDialog dialog;
  for (int round = 0; round < 2; ++round) {
    WhenShown(&dialog, [&] { PressKey(Item(dialog, kNameEdit), Qt::Key_Escape); });
    EXPECT_EQ(dialog.DoModal(), controls::kIdCancel) << round;
  }
  // Bound again on the next creation, in the place of the new template control.
  ASSERT_TRUE(dialog.Create(kTestTemplate));
  EXPECT_EQ(Item(dialog, kMember), &dialog.member);
}

TEST_F(BaseDialog, NoTemplateOrAMissingControlEndsDoModalWithMinusOne) {
  COrvBaseDialog none(4242, nullptr);
  EXPECT_EQ(none.DoModal(), -1);

  // A member bound to an id the template lacks fails the exchange.
  class MissingControl : public COrvBaseDialog {
   public:
    MissingControl() : COrvBaseDialog(kTestTemplate, nullptr) {}
    QPushButton lost;

   protected:
    void DoDataExchange(controls::CDataExchange& exchange) override { controls::DDX_ControlEx(exchange, 7777, lost); }
  };
  MissingControl missing;
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_FALSE(missing.isVisible());
}

TEST_F(BaseDialog, TheHelpKeyIsAnsweredToOpenDataTip) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(kTestTemplate));
  std::string key = "old";
  EXPECT_EQ(platform::SendMessage(dialog.Handle(), controls::OpenDataTipMessage(), 0,
                                  reinterpret_cast<platform::LParam>(&key)),
            reinterpret_cast<platform::LParam>(&key));
  EXPECT_EQ(key, COrvBaseDialog::ModuleName() + "-9001");
  // Control tips in the dialog find their section through it.
  EXPECT_EQ(controls::DialogHelpKeyOf(dialog.GetDlgItem(kApply)), key);
}

}  // namespace

// A drop-down list's template height includes its open list: the closed box stays one line high
// and leaves the buttons below it uncovered.
TEST(DialogItems, ADropDownListTakesOneLineOfItsTemplateHeight) {
  QWidget parent;
  const controls::DialogUnits units(parent.font());
  QWidget* combo = controls::CreateDialogItem({1, ItemKind::ComboBox, "", {0, 0, 100, 80}}, &parent, units);
  QWidget* edit = controls::CreateDialogItem({2, ItemKind::Edit, "", {0, 0, 100, 80}}, &parent, units);
  EXPECT_LT(combo->height(), units.ToPixelsY(20));
  EXPECT_GT(combo->height(), 0);
  EXPECT_EQ(edit->height(), units.ToPixelsY(80));
}
