#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <thread>

#include "controls/DataTip.h"
#include "controls/OrvButton.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"
#include "tests/controls/Pictures.h"
#include "tests/platform/EventPump.h"

using testpump::PumpUntil;

using controls::CZQDataTip;
namespace tip_flag = controls::tip_flag;

namespace {

class DataTip : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tip.Create(nullptr, 0));
    screen = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(200, 150);
    ASSERT_EQ(QCursor::pos(), QPoint(200, 150));
  }
  void TearDown() override {
    tip.DestroyWindow();
    CZQDataTip::ResetSharedStyle();
  }

  CZQDataTip tip;
  QRect screen;
};

TEST_F(DataTip, RestingMouseShowsTheTipBesideIt) {
  tip.SetTip(0, 0, "标题", "正文", 20, 5, nullptr, 0);
  EXPECT_EQ(tip.Anchor(), QPoint(200, 150));
  EXPECT_TRUE(tip.IsShowPending());
  ASSERT_TRUE(PumpUntil([&] { return tip.isVisible(); }));
  EXPECT_EQ(tip.geometry().topLeft(), QPoint(214, 164));
  EXPECT_EQ(CZQDataTip::ShownTip(), &tip);
  const QImage picture = tip.grab().toImage();
  testpictures::Keep(picture, "data-tip");
}

TEST_F(DataTip, AMovedMouseCancelsThePendingTip) {
  tip.SetTip(0, 0, "标题", "正文", 20, 5, nullptr, 0);
  QCursor::setPos(260, 150);
  ASSERT_TRUE(PumpUntil([&] { return !tip.IsShowPending(); }));
  EXPECT_FALSE(tip.isVisible());
}

// Fault pinned: a request at the same place with another title or body used to be dropped,
// leaving the old text on show.
TEST_F(DataTip, SameAnchorKeepsTheTipButTakesANewText) {
  tip.SetTip(0, 0, "标题", "旧正文", 20, 5, nullptr, 0);
  tip.Hide();
  tip.SetTip(0, 0, "标题", "旧正文", 20, 5, nullptr, 0);
  EXPECT_FALSE(tip.IsShowPending());  // the same request changes nothing
  tip.SetTip(0, 0, "标题", "新正文", 20, 5, nullptr, 0);
  EXPECT_EQ(tip.Body(), "新正文");
  EXPECT_EQ(tip.BodyEdit()->toPlainText(), QStringLiteral("新正文"));
  EXPECT_TRUE(tip.IsShowPending());
}

TEST_F(DataTip, BodyLayoutKeepsAMinimumWidthAndScrollsBeyondEightLines) {
  tip.SetTip(0, 0, "标题", "短", 20, 5, nullptr, 0);
  EXPECT_EQ(tip.TextWidth(), CZQDataTip::kMinWidth);
  EXPECT_FALSE(tip.BodyScrolls());
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += "第" + std::to_string(i) + "行\r\n";
  twelve.resize(twelve.size() - 2);
  QCursor::setPos(201, 150);
  tip.SetTip(0, 0, "标题", twelve, 20, 5, nullptr, 0);
  EXPECT_EQ(tip.VisibleLines(), CZQDataTip::kMaxLines);
  EXPECT_TRUE(tip.BodyScrolls());
  const int cell = QFontMetrics(tip.BodyEdit()->font()).height();
  EXPECT_EQ(tip.TextHeight(), cell * 8 + CZQDataTip::kTitleHeight);
}

TEST_F(DataTip, NearTheRightEdgeTheTipIsPulledInAndStaysOnScreen) {
  QWidget owner;
  owner.setGeometry(0, 0, 400, 300);
  QCursor::setPos(390, 100);
  tip.SetTip(0, 0, "标题", "正文正文正文", 20, 5, &owner, 0);
  const QSize size = tip.WindowSize();
  // It ends 12 pixels inside the owner's right edge, and the mouse may stray 10 pixels beyond it.
  EXPECT_EQ(tip.Anchor().x() + tip.Offset().x() + size.width(), 400 - 12);
  ASSERT_TRUE(PumpUntil([&] { return tip.isVisible(); }));
  EXPECT_EQ(tip.LeaveZone().right(), tip.frameGeometry().right() + 10);

  tip.Hide();
  QCursor::setPos(screen.right() - 3, screen.bottom() - 3);
  tip.SetTip(0, 0, "标题", "一段比较长的正文，放在屏幕右下角", 20, 5, nullptr, 0);
  ASSERT_TRUE(PumpUntil([&] { return tip.isVisible(); }));
  EXPECT_TRUE(screen.contains(tip.geometry())) << tip.geometry().x() << "," << tip.geometry().y();
}

TEST_F(DataTip, FixedAnchorShowsAtOnceOnTheChosenSideInsideItsArea) {
  tip.SetTip(screen.right() - 5, 100, "标题", "正文", 20, 5, nullptr,
             tip_flag::kFixedAnchor | tip_flag::kShowAtOnce | tip_flag::kLeft);
  EXPECT_TRUE(tip.isVisible());
  EXPECT_TRUE(tip.IsPinned());  // shown at once means pinned
  EXPECT_LE(tip.geometry().right(), screen.right());
  EXPECT_LE(tip.geometry().right(), screen.right() - 5);
}

TEST_F(DataTip, KeysHideTheTipExceptShiftAndF1) {
  tip.SetTip(0, 0, "标题", "正文", 20, 5, nullptr, tip_flag::kShowAtOnce | tip_flag::kFixedAnchor);
  ASSERT_TRUE(tip.isVisible());
  QWidget focus;
  for (const int key : {int(Qt::Key_Shift), int(Qt::Key_F1)}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&focus, &press);
    EXPECT_TRUE(tip.isVisible());
  }
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(&focus, &other);
  EXPECT_FALSE(tip.isVisible());  // even pinned
  EXPECT_FALSE(tip.IsPinned());
}

TEST_F(DataTip, PinButtonTogglesAndCloseUnpinsAndHides) {
  controls::COrvButton* pin = tip.GetButton(CZQDataTip::kPinButton);
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->toolTip(), QStringLiteral("打开总是显示锁定"));
  EXPECT_EQ(pin->NormalImage(), controls::LoadBitmapResource(controls::kBitmapPinLying));
  pin->click();
  EXPECT_TRUE(tip.IsPinned());
  EXPECT_EQ(pin->toolTip(), QStringLiteral("取消总是显示锁定"));
  EXPECT_EQ(pin->NormalImage(), controls::LoadBitmapResource(controls::kBitmapPinPushed));
  tip.SetTip(0, 0, "标题", "正文", 20, 5, nullptr, 0);
  EXPECT_TRUE(tip.IsPinned());  // the pin survives new requests
  tip.GetButton(CZQDataTip::kCloseButton)->click();
  EXPECT_FALSE(tip.IsPinned());
  EXPECT_FALSE(tip.isVisible());
  EXPECT_EQ(tip.GetButton(12345), nullptr);
}

TEST_F(DataTip, OpenDataTipMessageSetsATipAtTheCursor) {
  controls::OpenDataTipRecord record;
  record.title = "标题";
  EXPECT_EQ(tip.DispatchMessage(controls::OpenDataTipMessage(), 0, reinterpret_cast<platform::LParam>(&record)), 0);
  record.body = "正文";
  EXPECT_EQ(tip.DispatchMessage(controls::OpenDataTipMessage(), 0, reinterpret_cast<platform::LParam>(&record)), 1);
  EXPECT_EQ(tip.Body(), "正文");
  EXPECT_EQ(tip.Anchor(), QPoint(200, 150));
}

// A dialog that gives its help key, as the dialog base does.
class KeyedDialog : public platform::Window {
 public:
  explicit KeyedDialog(std::string key) : m_key(std::move(key)) {}

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == controls::OpenDataTipMessage() && wParam == 0 && lParam != 0) {
      *reinterpret_cast<std::string*>(lParam) = m_key;
      return lParam;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }

 private:
  std::string m_key;
};

TEST(DialogTip, ControlTipsAreListedWithTheirCaptionAndShownOnceWritten) {
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + "DialogTip.cfg";
  KeyedDialog dialog("FennoStar-2301");
  auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
  controls::SetControlId(ok, 1);

  CZQDataTip* tip = controls::ShowDialogTip(10, 10, "", "", tip_flag::kHelpTip, ok, nullptr);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(platform::ReadProfileString(file, "FennoStar-2301", "1", "?"), "确定");
  EXPECT_FALSE(tip->IsShowPending());  // a tip equal to the caption is no tip

  platform::WriteProfileString(file, "FennoStar-2301", "1", "确认本次设置并关闭");
  tip = controls::ShowDialogTip(10, 10, "", "", tip_flag::kHelpTip, ok, nullptr);
  EXPECT_EQ(tip->Title(), "确定");
  EXPECT_EQ(tip->Body(), "确认本次设置并关闭");

  // A control whose dialog gives no key gets no tip, and nothing is written.
  QWidget silent;
  auto* other = new QPushButton(QStringLiteral("取消"), &silent);
  controls::SetControlId(other, 2);
  EXPECT_EQ(controls::ShowDialogTip(10, 10, "", "", tip_flag::kHelpTip, other, nullptr), nullptr);
  EXPECT_EQ(platform::ReadProfileString(file, "FennoStar-2301", "2", "none"), "none");

  // Asked to hide, it hides and gives nothing back.
  EXPECT_EQ(controls::ShowDialogTip(0, 0, "", "", 0, nullptr, &dialog), nullptr);
  controls::DestroyDialogTipWnd();
}

}  // namespace
