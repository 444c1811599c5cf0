// The Gann parameter dialogs: the number check, the record shown, the checks on 确定 in their order
// with what they leave stored, and 取消.

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>

#include "dialogs/tools/GannParamDlg.h"
#include "pages/CViewCutPage.h"
#include "platform/MessageBox.h"

namespace {

using namespace dialogs;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;
namespace sq = gann_square;
namespace hx = gann_hexagon;

TEST(GannNumberText, AcceptsDigitsSignsAndPointsAnywhere) {
  const struct {
    const char* text;
    bool integerOnly;
    bool ok;
    double value;
  } cases[] = {
      {"", false, true, 0.0},        {"   ", false, true, 0.0},    {" 12.5 ", false, true, 12.5},
      {"-5", false, true, -5.0},     {"1-2", false, true, 1.0},    {"+3", true, true, 3.0},
      {"0,5", false, false, 0.0},    {"1.5", true, false, 0.0},    {"1e3", false, false, 0.0},
      {"12 3", false, false, 0.0},   {"..", false, true, 0.0},     {"七", false, false, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNumberText(c.text, c.integerOnly), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(NumberTextValue(c.text), c.value) << c.text;
    }
  }
}

class GannSquare : public testing::Test {
 protected:
  static QComboBox* Combo(CDlgGannSquareParam& dialog, int id) { return qobject_cast<QComboBox*>(dialog.GetDlgItem(id)); }
  static QLineEdit* Price(CDlgGannSquareParam& dialog) { return qobject_cast<QLineEdit*>(dialog.GetDlgItem(sq::kStartPrice)); }
  static void Ok(controls::CTemplateWnd& dialog) {
    qobject_cast<QAbstractButton*>(dialog.GetDlgItem(controls::kIdOk))->click();
  }
  charts::GannSquareParams params{12.5, 0.1, 7, 1, 1, 1};
};

TEST_F(GannSquare, ShowsTheRecordAndStoresItOnConfirm) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDlgGannSquareParam dialog(nullptr, &params);
  ASSERT_TRUE(dialog.Create(kGannSquareTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "江恩正方参数设置");
  EXPECT_EQ(Combo(dialog, sq::kGridCount)->currentText().toStdString(), "7 *");
  EXPECT_EQ(Combo(dialog, sq::kStep)->currentText().toStdString(), "0.100");
  EXPECT_EQ(Combo(dialog, sq::kStep)->count(), 7);
  EXPECT_EQ(Price(dialog)->text().toStdString(), "12.500");
  EXPECT_EQ(Combo(dialog, sq::kAlgorithm)->currentText().toStdString(), "支撑位");
  EXPECT_EQ(Combo(dialog, sq::kArrangement)->currentText().toStdString(), "普通排列");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.GetDlgItem(sq::kShowNumbers))->isChecked());

  Combo(dialog, sq::kStep)->setEditText("10");
  Combo(dialog, sq::kGridCount)->setCurrentIndex(9);  // "25 *"
  Combo(dialog, sq::kAlgorithm)->setCurrentIndex(0);
  Combo(dialog, sq::kArrangement)->setCurrentIndex(0);
  qobject_cast<QCheckBox*>(dialog.GetDlgItem(sq::kShowNumbers))->setChecked(false);
  Price(dialog)->setText("");
  params.startPrice = -1;  // an empty price must still be written
  Ok(dialog);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  EXPECT_DOUBLE_EQ(params.step, 10.0);
  EXPECT_EQ(params.cellsPerSide, 25);
  EXPECT_EQ(params.support, 0);
  EXPECT_EQ(params.normalArrangement, 0);
  EXPECT_EQ(params.showNumbers, 0);
  EXPECT_DOUBLE_EQ(params.startPrice, 0.0);
}

TEST_F(GannSquare, RefusesEachBadFieldAndKeepsWhatWasStoredBefore) {
  const struct {
    const char* step;
    const char* grid;
    const char* price;
    const char* message;
    double storedStep;
    int storedGrid;
  } cases[] = {
      {"0,5", "9", "1", kGannStepRefused, 0.1, 7},
      {"2", "9.5", "1", kGannGridRefused, 2.0, 7},
      {"2", "x *", "1", kGannGridRefused, 2.0, 7},
      {"2", "11", "1;", kGannStartPriceRefused, 2.0, 11},
      {"2", "13 *", "1-2", nullptr, 2.0, 13},
  };
  for (const auto& c : cases) {
    charts::GannSquareParams record{12.5, 0.1, 7, 0, 0, 0};
    MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
    CDlgGannSquareParam dialog(nullptr, &record);
    ASSERT_TRUE(dialog.Create(kGannSquareTemplate));
    Combo(dialog, sq::kStep)->setEditText(c.step);
    Combo(dialog, sq::kGridCount)->setEditable(true);
    Combo(dialog, sq::kGridCount)->setEditText(c.grid);
    Price(dialog)->setText(c.price);
    Ok(dialog);
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.Texts().empty()) << c.step;
      EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
      EXPECT_DOUBLE_EQ(record.startPrice, 1.0);
    } else {
      ASSERT_EQ(boxes.Texts().size(), 1u) << c.step << " " << c.grid << " " << c.price;
      EXPECT_EQ(boxes.Texts().front(), c.message);
      EXPECT_EQ(boxes.Requests().front().style.icon, platform::MessageBoxIcon::Warning);
      EXPECT_NE(dialog.ModalResult(), controls::kIdOk);
      EXPECT_DOUBLE_EQ(record.startPrice, 12.5);
    }
    EXPECT_DOUBLE_EQ(record.step, c.storedStep) << c.step;
    EXPECT_EQ(record.cellsPerSide, c.storedGrid) << c.grid;
  }
}

TEST_F(GannSquare, AGridCountOffTheListSelectsNothingNew) {
  params.cellsPerSide = 8;
  CDlgGannSquareParam dialog(nullptr, &params);
  ASSERT_TRUE(dialog.Create(kGannSquareTemplate));
  EXPECT_EQ(Combo(dialog, sq::kGridCount)->currentIndex(), 0);
  params.cellsPerSide = 21;
  CDlgGannSquareParam second(nullptr, &params);
  ASSERT_TRUE(second.Create(kGannSquareTemplate));
  EXPECT_EQ(Combo(second, sq::kGridCount)->currentText().toStdString(), "21");
}

TEST(GannHexagon, ShowsAndStoresTheRecordAndRefusesBadNumbers) {
  charts::GannHexagonParams record{8.25, 1.0, 20240614};
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDlgGannHexagon dialog(nullptr, &record);
  ASSERT_TRUE(dialog.Create(kGannHexagonTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "江恩六角参数设置");
  auto* price = qobject_cast<QLineEdit*>(dialog.GetDlgItem(hx::kStartPrice));
  auto* coefficient = qobject_cast<QComboBox*>(dialog.GetDlgItem(hx::kCoefficient));
  auto* date = qobject_cast<QDateEdit*>(dialog.GetDlgItem(hx::kStartDate));
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(price->text().toStdString(), "8.250");
  EXPECT_EQ(coefficient->currentText().toStdString(), "1.000");
  EXPECT_EQ(date->date(), QDate(2024, 6, 14));

  coefficient->setEditText("1/2");
  qobject_cast<QAbstractButton*>(dialog.GetDlgItem(controls::kIdOk))->click();
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts().front(), kGannCoefficientRefused);
  EXPECT_DOUBLE_EQ(record.coefficient, 1.0);

  price->setText("abc");
  qobject_cast<QAbstractButton*>(dialog.GetDlgItem(controls::kIdOk))->click();
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts().back(), kGannStartPriceRefused);

  price->setText("9");
  coefficient->setEditText("0.01");
  date->setDate(QDate(2023, 12, 29));
  qobject_cast<QAbstractButton*>(dialog.GetDlgItem(controls::kIdOk))->click();
  EXPECT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  EXPECT_DOUBLE_EQ(record.startPrice, 9.0);
  EXPECT_DOUBLE_EQ(record.coefficient, 0.01);
  EXPECT_EQ(record.startDate, 20231229);
}

TEST(GannDialogs, WithoutARecordConfirmDoesNothingAndCancelTouchesNothing) {
  CDlgGannSquareParam none(nullptr, nullptr);
  ASSERT_TRUE(none.Create(kGannSquareTemplate));
  qobject_cast<QAbstractButton*>(none.GetDlgItem(controls::kIdOk))->click();
  EXPECT_NE(none.ModalResult(), controls::kIdOk);

  charts::GannHexagonParams record{8.0, 2.0, 0};
  CDlgGannHexagon dialog(nullptr, &record);
  ASSERT_TRUE(dialog.Create(kGannHexagonTemplate));
  qobject_cast<QLineEdit*>(dialog.GetDlgItem(hx::kStartPrice))->setText("99");
  qobject_cast<QAbstractButton*>(dialog.GetDlgItem(controls::kIdCancel))->click();
  EXPECT_DOUBLE_EQ(record.startPrice, 8.0);
  EXPECT_EQ(record.startDate, 0);
}

}  // namespace
