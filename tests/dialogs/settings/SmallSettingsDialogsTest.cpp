// The small settings dialogs: the cost-distribution groups (list, add, delete, the algorithm and
// the record written whole), the feedback request and form, the agreement, the list of drawn
// lines, and the change-icon dialog over icon files of every shape.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTextEdit>
#include <random>

#include "charts/figures/CostDistribution.h"
#include "charts/studies/StudyFactory.h"
#include "controls/TabCtrl.h"
#include "dialogs/settings/Advance.h"
#include "dialogs/settings/DlgChangeIcon.h"
#include "dialogs/settings/DrawLineListDlg.h"
#include "dialogs/settings/MoveCostDlg.h"
#include "dialogs/settings/SmallInputs.h"
#include "foundation/IniStore.h"
#include "marketdata/MainIcon.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "tests/charts/studies/StudyFixture.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;
namespace mc = move_cost;

// ---- Cost-distribution groups ----

class CostGroups : public testing::Test {
 protected:
  void SetUp() override {
    m_profileBefore = settings::GetProfileFilePath();
    settings::SetProfileFilePath(m_profile);
    charts::GetMoveCostData() = charts::MoveCostData();
    Config().ClearFlags(charts::kCostFlameOption | charts::kCostFiveBandsOption | charts::kCostActivityOption, 0);
  }
  void TearDown() override {
    charts::GetMoveCostData() = charts::MoveCostData();
    settings::SetProfileFilePath(m_profileBefore);
  }
  static settings::CSysConfig& Config() { return *settings::GetSysConfig(); }
  static std::vector<std::string> Rows(CMoveCostDlg& dialog) {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog.List().GetCount(); ++i) rows.push_back(dialog.List().GetText(i));
    return rows;
  }
  // Adds through the input box, typing the text and confirming.
  static void Add(CMoveCostDlg& dialog, const char* text) {
    settingstest::WhenWindowShows<CDlgPublicInput>([text](CDlgPublicInput& input) {
      settingstest::Type(input, kPublicInputEdit, text);
      settingstest::Click(input, controls::kIdOk);
    });
    settingstest::Click(dialog, mc::kAdd);
  }
  std::vector<std::int32_t> Stored() const {
    std::vector<std::byte> bytes;
    struct Profile : foundation::CIniStore {
      std::string GetFileName() const override { return settings::GetProfileFilePath(); }
    };
    Profile().ReadBinary(charts::kCostDataSection, charts::kCostDataKey, bytes);
    charts::MoveCostData read;
    if (!read.FromBytes(bytes)) return {};
    std::vector<std::int32_t> days(read.daysAgo.begin(), read.daysAgo.end());
    days.push_back(read.daysAgoCount);
    return days;
  }

  std::string m_profile = testsupport::ProgramFolder() + "Setting/FennoStar.ini";
  std::string m_profileBefore;
};

TEST(CostGroupLists, AddAndDeleteKeepTheListSortedAndCompact) {
  charts::MoveCostData data;
  ASSERT_TRUE(DeleteMoveCostGroup(data, 0, 2));  // "30天前成本分布"
  EXPECT_EQ(data.daysAgoCount, 9);
  EXPECT_EQ(AddMoveCostGroup(data, 0, 25), AddGroupResult::kAdded);
  EXPECT_EQ(data.daysAgo, (std::array<std::int32_t, 10>{10, 20, 25, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(data.daysAgoCount, 10);
  EXPECT_EQ(AddMoveCostGroup(data, 0, 5), AddGroupResult::kFull);
  EXPECT_EQ(data.daysWithin, charts::MoveCostData().daysWithin);  // the other tab untouched

  const struct {
    std::int64_t days;
    AddGroupResult result;
  } adds[] = {{0, AddGroupResult::kNotPositive},  {-3, AddGroupResult::kNotPositive},
              {4000000000LL, AddGroupResult::kNotPositive}, {7, AddGroupResult::kAdded},
              {7, AddGroupResult::kDuplicate},    {3, AddGroupResult::kAdded}};
  charts::MoveCostData few;
  few.daysWithin = {30, 5, -1, -1, -1, -1, -1, -1, -1, -1};
  few.daysWithinCount = 2;
  for (const auto& add : adds) EXPECT_EQ(AddMoveCostGroup(few, 1, add.days), add.result) << add.days;
  EXPECT_EQ(few.daysWithin, (std::array<std::int32_t, 10>{3, 5, 7, 30, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(few.daysWithinCount, 4);
  EXPECT_FALSE(DeleteMoveCostGroup(few, 1, 10));
  EXPECT_FALSE(DeleteMoveCostGroup(few, 1, -1));
  EXPECT_EQ(MoveCostGroupText(20, 0), "20天前成本分布");
  EXPECT_EQ(MoveCostGroupText(10, 1), "10天内成本分布");
}

TEST(CostGroupLists, ADamagedRecordComesOutWhole) {
  // Slots out of order, a count that disagrees with them, values below -1.
  charts::MoveCostData data;
  data.daysAgo = {50, -7, 20, -1, 3, -1, -1, -1, -1, -1};
  data.daysAgoCount = 1000;
  EXPECT_EQ(AddMoveCostGroup(data, 0, 8), AddGroupResult::kFull);  // the count says ten
  data.daysAgoCount = 2;
  EXPECT_EQ(AddMoveCostGroup(data, 0, 8), AddGroupResult::kAdded);
  EXPECT_EQ(data.daysAgo, (std::array<std::int32_t, 10>{3, 8, 20, 50, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(data.daysAgoCount, 4);
  charts::MoveCostData full;
  full.daysAgoCount = 3;  // ten valid slots and a low count: no free slot to take
  EXPECT_EQ(AddMoveCostGroup(full, 0, 8), AddGroupResult::kFull);
}

TEST_F(CostGroups, OpensOnTheActivityTabUnlessAnOptionAsksForTheFlame) {
  CMoveCostDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kMoveCostTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "成本分布设置");
  EXPECT_EQ(dialog.CurrentTab(), 1);
  ASSERT_EQ(dialog.List().GetCount(), 10);
  EXPECT_EQ(dialog.List().GetText(0), "10天内成本分布");
  EXPECT_EQ(dialog.List().ItemRecord(0)->kind, setting_kind::kCostGroup);
  EXPECT_EQ(dialog.List().ItemRecord(3)->id, 3);
  EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(mc::kTriangle))->isChecked());

  for (const std::uint32_t option : {charts::kCostFlameOption, charts::kCostFiveBandsOption}) {
    Config().SetFlags(option, 0);
    CMoveCostDlg flame(nullptr);
    ASSERT_TRUE(flame.Create(kMoveCostTemplate));
    EXPECT_EQ(flame.CurrentTab(), 0) << option;
    EXPECT_EQ(flame.List().GetText(1), "20天前成本分布");
    Config().ClearFlags(option, 0);
  }
  // With the flame option the painter's group numbers start at 1: the rows' colours follow it.
  Config().SetFlags(charts::kCostFlameOption, 0);
  CMoveCostDlg coloured(nullptr);
  ASSERT_TRUE(coloured.Create(kMoveCostTemplate));
  const settings::ColorRef base = Config().Color(81).GetColor();
  charts::CostColourEntry second{2, 0};
  charts::SetCostEntryColor(second, settings::ColorRed(base), settings::ColorGreen(base), settings::ColorBlue(base),
                            charts::kCostFlameOption);
  EXPECT_EQ(static_cast<settings::ColorRef>(coloured.List().ItemRecord(1)->value), second.colour);
  Config().ClearFlags(charts::kCostFlameOption, 0);
}

TEST_F(CostGroups, DeletingThirtyAndAddingTwentyFiveIsWrittenWhole) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  Config().SetFlags(charts::kCostFlameOption, 0);
  CMoveCostDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kMoveCostTemplate));
  Add(dialog, "25");
  ASSERT_EQ(boxes.Texts(), std::vector<std::string>{kMoveCostFull});
  dialog.List().SetCurSel(2);
  settingstest::Click(dialog, mc::kDelete);
  EXPECT_EQ(dialog.List().GetCount(), 9);
  EXPECT_EQ(dialog.List().GetCurSel(), 1);
  EXPECT_EQ(Stored(), (std::vector<std::int32_t>{10, 20, 40, 50, 60, 70, 80, 90, 100, -1, 9}));
  Add(dialog, "0");  // not positive: nothing happens
  Add(dialog, "40");  // a duplicate: nothing happens
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kMoveCostFull});
  Add(dialog, "25");
  Add(dialog, "40");  // the list is full again: that is told first
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kMoveCostFull, kMoveCostFull}));
  const std::vector<std::string> rows = Rows(dialog);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[1], "20天前成本分布");
  EXPECT_EQ(rows[2], "25天前成本分布");
  EXPECT_EQ(rows[3], "40天前成本分布");
  EXPECT_EQ(Stored(), (std::vector<std::int32_t>{10, 20, 25, 40, 50, 60, 70, 80, 90, 100, 10}));
  // The algorithm takes effect at once and reaches the profile with the next change.
  qobject_cast<QRadioButton*>(dialog.GetDlgItem(mc::kEven))->click();
  EXPECT_EQ(charts::GetMoveCostData().spread, mc::kEvenSpread);
  qobject_cast<QRadioButton*>(dialog.GetDlgItem(mc::kTriangle))->click();
  EXPECT_EQ(charts::GetMoveCostData().spread, mc::kTriangleSpread);
  // The other tab lists its own groups.
  auto* tabs = qobject_cast<controls::CTabCtrl*>(dialog.GetDlgItem(mc::kTabs));
  tabs->Strip()->setCurrentIndex(1);
  EXPECT_EQ(dialog.List().GetText(0), "10天内成本分布");
  Config().ClearFlags(charts::kCostFlameOption, 0);
}

TEST_F(CostGroups, AProfileValueOfRandomLettersOpensAndMendsOnTheNextChange) {
  std::mt19937 random(7);
  std::string letters;
  for (int i = 0; i < 296; ++i) letters += static_cast<char>('A' + random() % 26);
  platform::WriteProfileString(m_profile, charts::kCostDataSection, charts::kCostDataKey, letters);
  charts::LoadMoveCostData();
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  Config().SetFlags(charts::kCostFlameOption, 0);
  CMoveCostDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kMoveCostTemplate));
  EXPECT_LE(dialog.List().GetCount(), 10);
  for (int row = 0; row < dialog.List().GetCount(); ++row) {
    EXPECT_GE(dialog.List().ItemRecord(row)->id, 0);
    EXPECT_LT(dialog.List().ItemRecord(row)->id, 10);
  }
  if (dialog.List().GetCount() > 0) {
    dialog.List().SetCurSel(0);
    settingstest::Click(dialog, mc::kDelete);
    const charts::MoveCostData& held = charts::GetMoveCostData();
    EXPECT_TRUE(std::is_sorted(held.daysAgo.begin(), held.daysAgo.begin() + held.daysAgoCount));
    EXPECT_TRUE(std::all_of(held.daysAgo.begin() + held.daysAgoCount, held.daysAgo.end(), [](int v) { return v == -1; }));
  }
  Config().ClearFlags(charts::kCostFlameOption, 0);
}

// ---- Feedback and agreement ----

TEST(FeedbackPacket, UnitsOfEightBytesAfterTheHead) {
  const struct {
    std::size_t textBytes;  // with the terminating zero
    std::size_t units;
    std::size_t total;
  } cases[] = {{1, 1, 28}, {8, 1, 28}, {9, 2, 36}, {16, 2, 36}, {17, 3, 44}};
  for (const auto& c : cases) {
    std::vector<std::byte> text(c.textBytes, std::byte{'a'});
    text.back() = std::byte{0};
    const std::vector<std::byte> packet = BuildFeedbackPacket(kFeedbackRequestType, text);
    ASSERT_EQ(packet.size(), c.total) << c.textBytes;
    platform::ByteReader reader(packet);
    std::uint16_t type = 0;
    std::uint8_t tag = 9, third = 9;
    std::uint32_t length = 0;
    std::uint64_t zeros = 1;
    std::uint16_t units = 0, after = 1;
    reader.ReadU16LE(type);
    reader.ReadU8(tag);
    reader.ReadU8(third);
    reader.ReadU32LE(length);
    reader.ReadU64LE(zeros);
    reader.ReadU16LE(units);
    reader.ReadU16LE(after);
    EXPECT_EQ(type, 3092);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(length, c.textBytes);
    EXPECT_EQ(zeros, 0u);
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(std::equal(text.begin(), text.end(), packet.begin() + 20));
    EXPECT_TRUE(std::all_of(packet.begin() + 20 + static_cast<std::ptrdiff_t>(c.textBytes), packet.end(),
                            [](std::byte b) { return b == std::byte{0}; }));
  }
  EXPECT_TRUE(BuildFeedbackPacket(kFeedbackRequestType, {}).empty());
  const std::vector<std::byte> huge(kFeedbackMaxBytes + 1, std::byte{'a'});
  EXPECT_TRUE(BuildFeedbackPacket(kFeedbackRequestType, huge).empty());
  EXPECT_EQ(BuildFeedbackPacket(kFeedbackRequestType, std::span(huge).first(kFeedbackMaxBytes)).size(),
            20 + kFeedbackMaxBytes);
  EXPECT_EQ(CAdvance::SendFeedbackPacket(kFeedbackRequestType, {}), 0);
}

TEST(FeedbackForm, ComposesTheMessageAndIgnoresAnEmptyText) {
  CAdvance dialog(nullptr);
  dialog.SetHeaderLine("FennoStar 1.0");
  ASSERT_TRUE(dialog.Create(kAdvanceTemplate));
  EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(advance::kSuggestion))->isChecked());
  const std::string message = dialog.ComposeMessage("第一行\n第二行");
  EXPECT_TRUE(message.starts_with("FennoStar 1.0\r\n我要建议\r\n")) << message;
  EXPECT_TRUE(message.ends_with("\r\n第一行\r\n第二行\r\n\r\n\r\n\r\n")) << message;
  // The time between the kind and the text: "%Y/%m/%d-%H:%M:%S".
  const std::string stamp = message.substr(std::string("FennoStar 1.0\r\n我要建议\r\n").size(), 19);
  EXPECT_EQ(stamp[4], '/');
  EXPECT_EQ(stamp[10], '-');
  EXPECT_EQ(stamp[16], ':');
  qobject_cast<QRadioButton*>(dialog.GetDlgItem(advance::kNoConnection))->setChecked(true);
  EXPECT_NE(dialog.ComposeMessage("x").find("\r\n报告不能连接服务器\r\n"), std::string::npos);

  // Without a page frame nothing is sent, and the text is emptied for the next message.
  dialog.SetDlgItemText(advance::kText, "建议");
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_EQ(dialog.GetDlgItemText(advance::kText), "");
  EXPECT_TRUE(dialog.isVisible() || dialog.ModalResult() != controls::kIdOk);
  settingstest::Click(dialog, controls::kIdOk);  // empty: nothing happens
  EXPECT_NE(dialog.ModalResult(), controls::kIdOk);
  dialog.SetDlgItemText(advance::kText, "abc");
  settingstest::Click(dialog, advance::kClear);
  EXPECT_EQ(dialog.GetDlgItemText(advance::kText), "");
}

TEST(Agreement, ShowsTheTextWrappedAndAnswersWhetherAgreed) {
  CDlgAgreement dialog(nullptr);
  settingstest::WhenWindowShows<CDlgAgreement>([](CDlgAgreement& shown) {
    EXPECT_EQ(shown.windowTitle().toStdString(), "服务协议");
    auto* text = qobject_cast<QTextEdit*>(shown.GetDlgItem(agreement::kText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText().toStdString(), "条款一");
    EXPECT_EQ(text->lineWrapMode(), QTextEdit::WidgetWidth);
    settingstest::Click(shown, controls::kIdOk);
  });
  EXPECT_EQ(dialog.ShowAgreement("服务协议", "条款一"), controls::kIdOk);
  settingstest::WhenWindowShows<CDlgAgreement>([](CDlgAgreement& shown) {
    // A null argument keeps what was stored.
    EXPECT_EQ(shown.windowTitle().toStdString(), "服务协议");
    settingstest::Click(shown, controls::kIdCancel);
  });
  EXPECT_EQ(dialog.ShowAgreement(nullptr, nullptr), controls::kIdCancel);
}

// ---- The list of drawn lines ----

TEST(DrawLineList, ListsTheStudiesAndDeletesThroughTheFigure) {
  charts::studies::InstallLineStudyTools();
  studytest::CStudyView view;
  for (int i = 0; i < 5; ++i) view.Draw(30084, {30 + 20 * i, 50}, {60 + 20 * i, 150});
  auto& figure = *view.figure;
  ASSERT_EQ(figure.Studies().size(), 5u);
  std::vector<const charts::CLineStudy*> before;
  for (const auto& study : figure.Studies()) before.push_back(study.get());

  CDrawLineListDlg dialog(&figure, &view);
  ASSERT_TRUE(dialog.Create(kDrawLineListTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "画线列表");
  ASSERT_EQ(dialog.List().GetCount(), 5);
  EXPECT_EQ(dialog.List().GetCurSel(), 0);
  EXPECT_EQ(dialog.List().GetText(0), figure.Studies()[0]->StudyName());
  EXPECT_EQ(dialog.List().ItemRecord(0)->kind, setting_kind::kLineStudy);

  dialog.List().SetCurSel(2);
  settingstest::Click(dialog, line_list::kDelete);
  EXPECT_EQ(dialog.List().GetCount(), 4);
  ASSERT_EQ(figure.Studies().size(), 4u);
  const std::vector<const charts::CLineStudy*> kept = {before[0], before[1], before[3], before[4]};
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(figure.Studies()[i].get(), kept[i]) << i;
  // The deletion reached the instrument's drawn-lines file (the fault: the line came back with the
  // next load).
  auto reread = studytest::MakeFigure(&view);
  ASSERT_TRUE(reread->LoadSaveDrawLines(&view.stock, false));
  EXPECT_EQ(reread->Studies().size(), 4u);

  settingstest::Click(dialog, line_list::kDeleteAll);
  EXPECT_EQ(dialog.List().GetCount(), 0);
  EXPECT_TRUE(figure.Studies().empty());
  auto emptied = studytest::MakeFigure(&view);
  emptied->LoadSaveDrawLines(&view.stock, false);
  EXPECT_TRUE(emptied->Studies().empty());
  settingstest::Click(dialog, line_list::kDelete);  // nothing chosen: nothing happens

  CDrawLineListDlg none(nullptr, &view);
  ASSERT_TRUE(none.Create(kDrawLineListTemplate));
  EXPECT_EQ(none.List().GetCount(), 0);
  settingstest::Click(none, line_list::kDeleteAll);
}

// ---- Change icon ----

struct IconImage {
  std::uint8_t size;
  std::string bytes;
};

std::string IconFile(const std::vector<IconImage>& images, std::uint16_t type = 1) {
  platform::ByteWriter file;
  file.WriteU16LE(0);
  file.WriteU16LE(type);
  file.WriteU16LE(static_cast<std::uint16_t>(images.size()));
  std::uint32_t at = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const IconImage& image : images) {
    file.WriteU8(image.size);
    file.WriteU8(image.size);
    file.WriteU8(0);
    file.WriteU8(0);
    file.WriteU16LE(1);
    file.WriteU16LE(8);
    file.WriteU32LE(static_cast<std::uint32_t>(image.bytes.size()));
    file.WriteU32LE(at);
    at += static_cast<std::uint32_t>(image.bytes.size());
  }
  for (const IconImage& image : images) file.WriteBytes(image.bytes);
  return file.ToString();
}

class ChangeIcon : public testing::Test {
 protected:
  void SetUp() override {
    m_program = IconFile({{32, std::string(40, 'p')}, {16, std::string(20, 'q')}});
    testsupport::WriteFile("res/main.ico", m_program);
  }
  std::string m_program;
};

TEST_F(ChangeIcon, ReplacesTheImagesOfTheCopyUnderEveryCheck) {
  const std::string target = testsupport::WriteFile("copy.ico", m_program);
  const std::string edited = IconFile({{32, std::string(40, 'E')}, {16, std::string(20, 'F')}});
  const struct {
    const char* name;
    std::string icon;
    int result;
  } cases[] = {
      {"three images", IconFile({{32, std::string(40, 'E')}, {16, std::string(20, 'F')}, {8, "x"}}),
       marketdata::kIconShapeDiffers},
      {"other size", IconFile({{48, std::string(40, 'E')}, {16, std::string(20, 'F')}}), marketdata::kIconShapeDiffers},
      {"other length", IconFile({{32, std::string(41, 'E')}, {16, std::string(20, 'F')}}), marketdata::kIconImageTooLarge},
      {"a cursor", IconFile({{32, std::string(40, 'E')}, {16, std::string(20, 'F')}}, 2), marketdata::kIconShapeDiffers},
      {"no images", IconFile({}), marketdata::kIconShapeDiffers},
      {"edited", edited, marketdata::kIconReplaced},
  };
  for (const auto& c : cases) {
    testsupport::WriteFile("copy.ico", m_program);
    const std::string icon = testsupport::WriteFile("chosen.ico", c.icon);
    EXPECT_EQ(marketdata::ReplaceProgramIcon(target, icon), c.result) << c.name;
    EXPECT_EQ(testsupport::ReadFile(target), c.result == marketdata::kIconReplaced ? edited : m_program) << c.name;
  }
  EXPECT_EQ(marketdata::ReplaceProgramIcon("", target), marketdata::kIconPathMissing);
  EXPECT_EQ(marketdata::ReplaceProgramIcon(target + ".none", target), marketdata::kIconExecutableUnreadable);
  EXPECT_EQ(marketdata::ReplaceProgramIcon(target, target + ".none"), marketdata::kIconFileUnreadable);
  const std::string bad = testsupport::WriteFile("bad.ico", "MZ not an icon");
  EXPECT_EQ(marketdata::ReplaceProgramIcon(bad, target), marketdata::kIconNoResourceSection);
  const std::string empty = testsupport::WriteFile("empty.ico", IconFile({}));
  EXPECT_EQ(marketdata::ReplaceProgramIcon(empty, target), marketdata::kIconNoGroupIcons);
}

TEST_F(ChangeIcon, EveryPrefixHugeCountsAndOffsetsPastTheEndAreRefused) {
  const std::string target = testsupport::ProgramFolder() + "copy.ico";
  std::vector<marketdata::IconFileImage> images;
  ASSERT_TRUE(marketdata::ReadIconFileImages(m_program, images));
  ASSERT_EQ(images.size(), 2u);
  for (std::size_t n = 0; n < m_program.size(); ++n) {
    EXPECT_FALSE(marketdata::ReadIconFileImages(std::string_view(m_program).substr(0, n), images)) << n;
    EXPECT_TRUE(images.empty()) << n;
    testsupport::WriteFile("copy.ico", m_program);
    const std::string icon = testsupport::WriteFile("chosen.ico", m_program.substr(0, n));
    EXPECT_LT(marketdata::ReplaceProgramIcon(target, icon), 0) << n;
    testsupport::WriteFile("copy.ico", m_program.substr(0, n));
    EXPECT_LT(marketdata::ReplaceProgramIcon(target, testsupport::WriteFile("whole.ico", m_program)), 0) << n;
  }
  // 65535 images announced in a file of a few bytes, and an offset past the end.
  std::string many = m_program;
  many[4] = '\xFF';
  many[5] = '\xFF';
  EXPECT_FALSE(marketdata::ReadIconFileImages(many, images));
  std::string past = m_program;
  past[6 + 12] = '\x70';  // the first image's offset
  EXPECT_FALSE(marketdata::ReadIconFileImages(past, images));
  std::string longImage = m_program;
  longImage[6 + 8] = '\xF0';  // the first image's length
  longImage[6 + 11] = '\x7F';
  EXPECT_FALSE(marketdata::ReadIconFileImages(longImage, images));
  testsupport::WriteFile("copy.ico", m_program);
  EXPECT_EQ(marketdata::ReplaceProgramIcon(target, testsupport::WriteFile("many.ico", many)), marketdata::kIconImageTooLarge);
  EXPECT_EQ(marketdata::ReplaceProgramIcon(target, testsupport::WriteFile("past.ico", past)), marketdata::kIconImageTooLarge);
  testsupport::WriteFile("copy.ico", past);
  EXPECT_EQ(marketdata::ReplaceProgramIcon(target, testsupport::WriteFile("whole.ico", m_program)), marketdata::kIconNoIcons);
}

TEST_F(ChangeIcon, TheDialogExportsChangesOnceAndTellsEveryOutcome) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  const std::string chosen = testsupport::WriteFile("chosen.ico", IconFile({{32, std::string(40, 'E')}, {16, std::string(20, 'F')}}));
  platform::FilePickRequest asked;
  platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    asked = request;
    return platform::FilePickReply{true, {chosen}};
  });
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(testsupport::ProgramFolder() + "home"));
  QDir().mkpath(QString::fromStdString(testsupport::ProgramFolder() + "home"));

  CDlgChangeIcon dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kChangeIconTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "更改图标");
  settingstest::Click(dialog, change_icon::kExport);
  const std::string exported = testsupport::ProgramFolder() + "home/hqicon.ico";
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, "成功导出图标到文件：" + exported + "!");
  EXPECT_EQ(boxes.Requests()[0].title, "导出成功");
  EXPECT_EQ(testsupport::ReadFile(exported), m_program);

  // 更改 before a file is chosen: the copy is made, the parameters are refused.
  settingstest::Click(dialog, controls::kIdOk);
  ASSERT_EQ(boxes.Requests().size(), 2u);
  EXPECT_EQ(boxes.Requests()[1].text, "更改失败：参数不合法！");
  EXPECT_EQ(boxes.Requests()[1].title, "更改提示");
  // The copy is there now: a second 更改 is refused by the copy.
  settingstest::Click(dialog, change_icon::kBrowse);
  EXPECT_EQ(asked.defaultExtension, "ico");
  EXPECT_EQ(dialog.GetDlgItemText(change_icon::kPath), chosen);
  settingstest::Click(dialog, controls::kIdOk);
  ASSERT_EQ(boxes.Requests().size(), 3u);
  const std::string copy = testsupport::ProgramFolder() + "NewFenno.ico";
  EXPECT_EQ(boxes.Requests()[2].text,
            "不能将文件" + testsupport::ProgramFolder() + "res/main.ico复制到" + copy);
  EXPECT_EQ(boxes.Requests()[2].title, "失败");
  EXPECT_EQ(testsupport::ReadFile(copy), m_program);
  QFile::remove(QString::fromStdString(copy));
  settingstest::Click(dialog, controls::kIdOk);
  ASSERT_EQ(boxes.Requests().size(), 4u);
  EXPECT_EQ(boxes.Requests()[3].text, "更改成功，更改后的文件是：" + copy + "!");
  EXPECT_EQ(testsupport::ReadFile(copy), testsupport::ReadFile(chosen));
  EXPECT_TRUE(dialog.isVisible() || dialog.ModalResult() != controls::kIdOk);

  EXPECT_EQ(ChangeIconResultText(-8, "a", "b.ico"), "更改失败：b.ico文件不合法(与要求的组图标分类数不一对)!");
  EXPECT_EQ(ChangeIconResultText(-3, "a.ico", "b"), "更改失败：a.ico文件不合法(无资源段)!");
  EXPECT_EQ(ChangeIconResultText(7, "a", "b"), "未知的返回");
  platform::SetFilePickAnswerer({});
  qputenv("HOME", home);
}

}  // namespace

namespace {

TEST(InfoPromptWindow, TheFirstHeldWindowElseANewOneWhenAsked) {
  dialogs::InfoPromptMap map;
  QWidget owner;
  EXPECT_EQ(dialogs::GetInfoPromptWindow(map, &owner, true), nullptr);  // no maker yet
  QWidget made;
  int calls = 0;
  dialogs::InstallInfoPromptMaker([&](dialogs::InfoPromptMap& into, QWidget* forOwner) {
    ++calls;
    EXPECT_EQ(forOwner, &owner);
    into[7] = &made;
    return &made;
  });
  EXPECT_EQ(dialogs::GetInfoPromptWindow(map, &owner, false), nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(dialogs::GetInfoPromptWindow(map, &owner, true), &made);
  EXPECT_EQ(dialogs::GetInfoPromptWindow(map, &owner, true), &made);  // held now: not made again
  EXPECT_EQ(calls, 1);
  QWidget first;
  map[3] = nullptr;
  map[5] = &first;
  EXPECT_EQ(dialogs::GetInfoPromptWindow(map, &owner, false), &first);
  dialogs::InstallInfoPromptMaker({});
}

}  // namespace
