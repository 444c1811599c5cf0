#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "childframe/MultiPeriodPrompt.h"
#include "dialogs/settings/MultiPeriodInput.h"
#include "dialogs/settings/SmallInputs.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"

namespace {

using settingstest::Click;
using settingstest::Type;
using settingstest::WhenWindowShows;

struct InputCase {
  const char* typed;
  std::uint32_t options;
  std::vector<std::string> names;
  std::vector<std::string> boxes;  // what the first OK says; empty when it closes
};

TEST(PublicInput, ChecksDigitsEmptinessAndTakenNames) {
  const InputCase cases[] = {
      {"0123", dialogs::kInputDigitsOnly, {}, {}},
      {"12a", dialogs::kInputDigitsOnly, {}, {"请输入数字"}},
      {"１２", dialogs::kInputDigitsOnly, {}, {"请输入数字"}},
      {"", dialogs::kInputDigitsOnly, {}, {"不允许空字符串"}},
      {"", 0, {}, {"不允许空字符串"}},
      {"缺省", 0, {"缺省", "趋势"}, {"该命名已经存在，请重新输入"}},
      {"缺省A", 0, {"缺省", "趋势"}, {}},
      {"abc", 0, {"ABC"}, {}},
  };
  for (const InputCase& row : cases) {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    bool stayedOpen = false;
    WhenWindowShows<dialogs::CDlgPublicInput>([&](dialogs::CDlgPublicInput& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新名称"));
      EXPECT_EQ(dialog.GetDlgItemText(dialogs::kPublicInputPrompt), "名称:");
      Type(dialog, dialogs::kPublicInputEdit, row.typed);
      Click(dialog, controls::kIdOk);
      stayedOpen = dialog.ContinueModal();
      if (stayedOpen) Click(dialog, controls::kIdCancel);
    });
    const std::string result =
        dialogs::RunPublicInputDialog("新名称", "名称:", "start", row.names.empty() ? nullptr : &row.names, row.options);
    EXPECT_EQ(boxes.Texts(), row.boxes) << row.typed;
    EXPECT_EQ(stayedOpen, !row.boxes.empty()) << row.typed;
    EXPECT_EQ(result, row.boxes.empty() ? std::string(row.typed) : std::string()) << row.typed;
    if (!boxes.Requests().empty()) EXPECT_EQ(boxes.Requests().front().title, "错误");
  }
}

TEST(PublicInput, OpensWithTheInitialTextSelectedAndKeepsItsOwnCaption) {
  WhenWindowShows<dialogs::CDlgPublicInput>([](dialogs::CDlgPublicInput& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("输入"));
    EXPECT_EQ(dialog.GetDlgItemText(dialogs::kPublicInputPrompt), "请输入");
    auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(dialogs::kPublicInputEdit));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("方案一"));
    Click(dialog, controls::kIdOk);
  });
  EXPECT_EQ(dialogs::RunPublicInputDialog("", "", "方案一", nullptr, 0), "方案一");
}

// ---- CDlgSelDatetime ----

int RunDates(dialogs::SelDatetimeRequest* request, dialogs::StockRangeList* range,
             std::function<void(dialogs::CDlgSelDatetime&)> steps) {
  WhenWindowShows<dialogs::CDlgSelDatetime>(std::move(steps));
  dialogs::CDlgSelDatetime dialog(nullptr, request, range);
  return dialog.DoModal();
}

TEST(SelDatetime, OkUntouchedChangesNothingWhateverTheExRightsFlag) {
  for (const std::uint16_t flags : {std::uint16_t{0x20 | 0x1}, std::uint16_t{0x1}}) {
    dialogs::SelDatetimeRequest request{flags, 20240105, 20231201};
    dialogs::StockRangeList range{{"上证A股", 0x1101}};
    bool exact = false;
    const int result = RunDates(&request, &range, [&](dialogs::CDlgSelDatetime& dialog) {
      exact = qobject_cast<QCheckBox*>(dialog.GetDlgItem(dialogs::kExactExRightsCheck))->isChecked();
      EXPECT_EQ(dialog.GetDlgItemText(dialogs::kRangeNames), "上证A股");
      Click(dialog, controls::kIdOk);
    });
    // The check box shows the request's own choice (it used to open checked whatever it held).
    EXPECT_EQ(exact, (flags & 0x20) != 0);
    EXPECT_EQ(result, controls::kIdCancel) << flags;
    EXPECT_EQ(request.flags, flags);
    EXPECT_EQ(request.endDate, 20240105);
    EXPECT_EQ(request.startDate, 20231201);
  }
}

TEST(SelDatetime, RefusesAStartNotBeforeTheEndAndReportsChanges) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  dialogs::SelDatetimeRequest request{0, 20240105, 20231201};
  dialogs::StockRangeList range{{"上证A股", 0x1101}};
  bool stayedOpen = false;
  const int result = RunDates(&request, &range, [&](dialogs::CDlgSelDatetime& dialog) {
    dialog.StartPicker().setDate(QDate(2024, 1, 5));
    Click(dialog, controls::kIdOk);
    stayedOpen = dialog.ContinueModal();
    dialog.StartPicker().setDate(QDate(2024, 1, 2));
    qobject_cast<QCheckBox*>(dialog.GetDlgItem(dialogs::kExactExRightsCheck))->setChecked(true);
    // The range chooser hands over its choice, then asks for the dialog's copy.
    const dialogs::StockRangeList chosen{{"深证A股", 0x1201}, {"自选股", -1}};
    platform::SendMessage(dialog.Handle(), frame::CompileDataMessage(), 1, reinterpret_cast<platform::LParam>(&chosen));
    const auto* copy = reinterpret_cast<const dialogs::StockRangeList*>(
        platform::SendMessage(dialog.Handle(), frame::CompileDataMessage(), 3, 0));
    EXPECT_EQ(copy, &dialog.WorkingRange());
    EXPECT_EQ(platform::SendMessage(dialog.Handle(), frame::CompileDataMessage(), 7, 0), 0);
    EXPECT_EQ(dialog.GetDlgItemText(dialogs::kRangeNames), "深证A股,自选股");
    Click(dialog, controls::kIdOk);
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"起始时间设置错误。"});
  EXPECT_EQ(result, controls::kIdOk);
  EXPECT_EQ(request.startDate, 20240102);
  EXPECT_EQ(request.flags, 0x20);
  ASSERT_EQ(range.size(), 2u);
  EXPECT_EQ(range[1].text, "自选股");
}

TEST(SelDatetime, OneDateHidesTheStartAndWithoutARangeTheChooserIsNotAnswered) {
  dialogs::SelDatetimeRequest request{0, 20240105, 0};
  const int result = RunDates(&request, nullptr, [](dialogs::CDlgSelDatetime& dialog) {
    EXPECT_TRUE(dialog.StartPicker().isHidden());
    EXPECT_TRUE(dialog.GetDlgItem(dialogs::kFromLabel)->isHidden());
    EXPECT_EQ(dialog.EndPicker().x(), dialog.GetDlgItem(dialogs::kFromLabel)->x());
    EXPECT_EQ(platform::SendMessage(dialog.Handle(), frame::CompileDataMessage(), 3, 0), 0);
    dialog.EndPicker().setDate(QDate(2024, 2, 1));
    Click(dialog, controls::kIdOk);
  });
  EXPECT_EQ(result, controls::kIdOk);
  EXPECT_EQ(request.endDate, 20240201);
  EXPECT_EQ(request.startDate, 0);
  // Without a request OK changes nothing.
  EXPECT_EQ(RunDates(nullptr, nullptr, [](dialogs::CDlgSelDatetime& dialog) { Click(dialog, controls::kIdOk); }),
            controls::kIdCancel);
}

// ---- CInputMultiPeriod ----

std::string Stored(const char* key) {
  return platform::ReadProfileString(frame::AppProfilePath(), dialogs::kMultiPeriodSection, key, "-");
}

int RunMultiPeriod(std::function<void(dialogs::CInputMultiPeriod&)> steps) {
  WhenWindowShows<dialogs::CInputMultiPeriod>(std::move(steps));
  dialogs::CInputMultiPeriod dialog;
  return dialog.DoModal();
}

TEST(MultiPeriodInput, ShowsTheStoredCountOfEachKindAndStoresOnlyOnOk) {
  const int result = RunMultiPeriod([](dialogs::CInputMultiPeriod& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(dialogs::kMultiPeriodCountEdit), "10");
    EXPECT_EQ(dialog.GetDlgItemText(dialogs::kMultiUnitLabel), "日");
    Type(dialog, dialogs::kMultiPeriodCountEdit, "20");
    Click(dialog, dialogs::kMultiMinutesCheck);
    EXPECT_EQ(dialog.GetDlgItemText(dialogs::kMultiPeriodCountEdit), "3");
    EXPECT_EQ(dialog.GetDlgItemText(dialogs::kMultiUnitLabel), "分");
    Click(dialog, dialogs::kMultiMinutesCheck);
    EXPECT_EQ(dialog.GetDlgItemText(dialogs::kMultiPeriodCountEdit), "10") << "the number typed before is dropped";
    Click(dialog, controls::kIdCancel);
  });
  EXPECT_EQ(result, controls::kIdCancel);
  EXPECT_EQ(Stored("多周期类型"), "-");

  RunMultiPeriod([](dialogs::CInputMultiPeriod& dialog) {
    Click(dialog, dialogs::kMultiMinutesCheck);
    Type(dialog, dialogs::kMultiPeriodCountEdit, "7");
    Click(dialog, controls::kIdOk);
  });
  EXPECT_EQ(Stored("多周期类型"), "1");
  EXPECT_EQ(Stored("多分钟"), "7");
  EXPECT_EQ(Stored("多日线天数"), "-");
  // Opened again it starts on minutes.
  RunMultiPeriod([](dialogs::CInputMultiPeriod& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(dialogs::kMultiPeriodCountEdit), "7");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.GetDlgItem(dialogs::kMultiMinutesCheck))->isChecked());
    Click(dialog, controls::kIdCancel);
  });
}

TEST(MultiPeriodInput, RefusesNoWholeNumberAboveZeroAndReadsDamagedCountsAsTheDefault) {
  platform::WriteProfileString(frame::AppProfilePath(), dialogs::kMultiPeriodSection, "多日线天数", "abc");
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  RunMultiPeriod([](dialogs::CInputMultiPeriod& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(dialogs::kMultiPeriodCountEdit), "10");
    for (const char* typed : {"0", "", "99999999999"}) {
      Type(dialog, dialogs::kMultiPeriodCountEdit, typed);
      Click(dialog, controls::kIdOk);
    }
    Type(dialog, dialogs::kMultiPeriodCountEdit, "15");
    Click(dialog, controls::kIdOk);
  });
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请输入一个大于0的整数。", "请输入一个整数。", "请输入一个整数。"}));
  EXPECT_EQ(Stored("多日线天数"), "15");
  EXPECT_EQ(Stored("多周期类型"), "0");
}

TEST(MultiPeriodInput, ThePromptIsOffWhileAGuardLives) {
  EXPECT_TRUE(childframe::IsMultiPeriodPromptOn());
  {
    childframe::MultiPeriodPromptGuard guard;
    EXPECT_FALSE(childframe::IsMultiPeriodPromptOn());
  }
  EXPECT_TRUE(childframe::IsMultiPeriodPromptOn());
}

}  // namespace
