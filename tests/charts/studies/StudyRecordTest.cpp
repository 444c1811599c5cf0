// The record of each study in the ".dawline" file, and files that are refused whole.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <array>
#include <cstring>

#include "charts/studies/CDrawLTrade.h"
#include "charts/studies/StudyLines.h"
#include "charts/studies/StudyMarks.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "tests/charts/studies/StudyFixture.h"
#include "tests/support/TestFolder.h"

namespace {

// Little-endian bytes written by hand.
struct Bytes {
  std::string data;
  Bytes& I32(std::int64_t value) {
    for (int at = 0; at < 4; ++at) data += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * at)) & 0xFF);
    return *this;
  }
  Bytes& F64(double value) {
    char raw[8];
    std::memcpy(raw, &value, 8);
    data.append(raw, 8);
    return *this;
  }
  Bytes& Zeros(std::size_t count) {
    data.append(count, '\0');
    return *this;
  }
};

std::string Saved(charts::CLineStudy& study) {
  platform::Archive archive;
  EXPECT_TRUE(study.Serialize(archive));
  return std::string(reinterpret_cast<const char*>(archive.Bytes().data()), archive.Bytes().size());
}

TEST(StudyRecord, EachToolWritesTheBaseRecordAndItsOwnFields) {
  studytest::CStudyView view;
  std::string text = platform::Utf8ToGbk("请输入文本");
  text.resize(256, '\0');
  Bytes golden;
  for (double ratio : {0.236, 0.382, 0.5, 0.618, 1.618, 2.618}) golden.F64(ratio);
  golden.Zeros(6 * 8);
  Bytes percent, band;
  for (double fraction : {0.125, 0.25, 0.33, 0.375, 0.5, 0.625, 0.667, 0.75, 0.875}) percent.F64(fraction);
  percent.Zeros(3 * 8);
  for (double fraction : {0.25, 0.33, 0.5}) band.F64(fraction);
  band.Zeros(9 * 8);
  Bytes gann, speed;
  for (double fraction : {0.125, 0.25, 0.333, 0.5}) gann.F64(fraction);
  gann.Zeros(8 * 8);
  speed.F64(0.5).F64(0.75).Zeros(10 * 8);
  Bytes cycle, fibonacci;
  for (int multiple = 1; multiple <= 12; ++multiple) cycle.F64(multiple);
  for (int bars : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233}) fibonacci.F64(bars);
  // A figure without bars fits nothing: the lines keep the anchors they were made with.
  Bytes regression, regressionBand;
  regression.F64(30).F64(17.5).F64(130).F64(15);
  regressionBand.data = regression.data;
  regressionBand.F64(0).F64(0).Zeros(8 * 8);
  Bytes halfArc;
  for (double ratio : {0.666666, 0.611111, 0.5, 0.388888, 0.333333}) halfArc.F64(ratio);
  halfArc.Zeros(7 * 8).F64(1.0);
  struct Case {
    std::uint32_t tool;
    std::uint32_t style;
    std::string tail;
  } cases[] = {
      {30084, 0x7, ""},
      {30085, 0x3007, ""},
      {30101, 0x3007, ""},
      {30087, 0x3007, golden.data},
      {30098, 0x7, Bytes().I32(0).data + text},
      {30099, 0x7, ""},
      {30100, 0x7, ""},
      {30095, 0x7, ""},
      {30086, 0x3007, Bytes().Zeros(12 * 8).I32(20).data},
      {30089, 0x3007, percent.data},
      {30088, 0x3007, band.data},
      {30096, 0x7, ""},
      {30083, 0x2007, gann.data},
      {30082, 0x2007, speed.data},
      {30097, 0x7, halfArc.data},
      {30093, 0x3007, cycle.data},
      {30094, 0x3007, fibonacci.data},
      {30090, 0x7, regression.data},
      {30091, 0x7, regressionBand.data},
      {30092, 0x2007, regressionBand.data},
  };
  // The rectangle (40, 60)-(140, 110): anchors (30, 17.5) and (130, 15).
  for (const Case& row : cases) {
    std::unique_ptr<charts::CLineStudy> study =
        charts::studies::MakeLineStudy(row.tool, QRect(40, 60, 100, 50), view.figure.get());
    ASSERT_NE(study, nullptr) << row.tool;
    study->SetToolId(row.tool);
    Bytes expected;
    expected.I32(study->GetId()).I32(40).I32(60).I32(140).I32(110).Zeros(16).Zeros(8).I32(row.style);
    expected.data += '\x01';
    expected.I32(0).I32(1).I32(0).I32(0x0000FF).I32(-1).I32(-1);
    expected.F64(30).F64(17.5).F64(130).F64(15).I32(4).Zeros(32).I32(row.tool).I32(20).I32(10);
    ASSERT_EQ(expected.data.size(), 153u);
    EXPECT_EQ(Saved(*study), expected.data + row.tail) << row.tool;
    // Read back into a study of the same tool, it writes the same bytes.
    std::unique_ptr<charts::CLineStudy> copy = charts::studies::MakeLineStudy(row.tool, QRect(), view.figure.get());
    const std::string whole = expected.data + row.tail;
    platform::Archive in{std::string_view(whole)};
    ASSERT_TRUE(copy->Serialize(in)) << row.tool;
    EXPECT_EQ(Saved(*copy), expected.data + row.tail) << row.tool;
  }
}

TEST(StudyRecord, ADamagedOrHostileFileIsRefusedWholeAndLeftAsItIs) {
  studytest::ScopedTools tools;
  std::string path, saved;
  {
    studytest::CStudyView view;
    view.Draw(30084, {40, 40}, {140, 100});
    view.Draw(30098, {60, 150}, {60, 150});
    view.Draw(30087, {150, 50}, {220, 120});
    view.Draw(30099, {100, 180}, {100, 180});
    ASSERT_EQ(view.figure->Studies().size(), 4u);
    path = view.figure->DrawLinesPath(view.stock);
    saved = testsupport::ReadFile(path);
  }
  ASSERT_FALSE(saved.empty());
  studytest::CStudyView view;
  view.Draw(30084, {30, 30}, {90, 60});
  ASSERT_EQ(view.figure->Studies().size(), 1u);
  const charts::CLineStudy* kept = view.figure->Studies().front().get();
  auto refused = [&](const std::string& bytes, const std::string& name) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    EXPECT_FALSE(view.figure->LoadSaveDrawLines(&view.stock, false)) << name;
    ASSERT_EQ(view.figure->Studies().size(), 1u) << name;
    EXPECT_EQ(view.figure->Studies().front().get(), kept) << name;
    EXPECT_EQ(testsupport::ReadFile(path), bytes) << name;
  };
  for (std::size_t length = 0; length < saved.size(); ++length) refused(saved.substr(0, length), std::to_string(length));
  // The first record starts after the header (16 bytes), the count and its tool id.
  const std::size_t first = 24;
  std::string beyond = saved;
  beyond[16] = '\x7F';
  std::string unknown = saved;
  unknown[20] = static_cast<char>(30081 & 0xFF);
  unknown[21] = static_cast<char>(30081 >> 8);
  std::string otherTool = saved;
  otherTool[first + 141] = static_cast<char>(30085 & 0xFF);
  std::string keyStep = saved;
  keyStep[first + 105] = '\0';
  for (const auto& [bytes, name] : {std::pair{beyond, "count beyond the bytes"}, std::pair{unknown, "unknown tool"},
                                    std::pair{otherTool, "record of another tool"}, std::pair{keyStep, "key step 0"}}) {
    refused(bytes, name);
  }
}

}  // namespace

namespace {

TEST(StudySettings, EachToolReadsItsTypeKeyAndThePropertySheetWritesItBack) {
  studytest::CStudyView view;
  const std::string ini = frame::AppProfilePath();
  platform::WriteProfileString(ini, "trendline", "LeftOpen", "1");
  platform::WriteProfileString(ini, "trendline", "PenWidth", "3");
  platform::WriteProfileString(ini, "LongLine", "RightOpen", "yes");
  platform::WriteProfileString(ini, "GoldenLine", "Percent", "0.5;;0.25;x;");
  // The band reads the line's settings, then its own; the channel those and then its own.
  platform::WriteProfileString(ini, "HGLine", "PenWidth", "2");
  platform::WriteProfileString(ini, "HGDLine", "LeftOpen", "1");
  platform::WriteProfileString(ini, "HGChannel", "PenWidth", "4");
  struct Case {
    std::uint32_t tool;
    std::uint32_t openBits;
    int penWidth;
  } cases[] = {{30084, charts::studies::kLeftOpen, 3}, {30085, charts::studies::kLeftOpen, 1}, {30101, 0x3000, 1},
               {30090, 0, 2}, {30091, charts::studies::kLeftOpen, 2}, {30092, 0x3000, 4}};
  for (const Case& row : cases) {
    auto study = charts::studies::MakeLineStudy(row.tool, QRect(40, 60, 100, 50), view.figure.get());
    auto* base = dynamic_cast<charts::studies::CDrawLBase*>(study.get());
    ASSERT_NE(base, nullptr) << row.tool;
    EXPECT_EQ(base->GetStyle() & 0x3000, row.openBits) << row.tool;
    EXPECT_EQ(base->Pen().width, row.penWidth) << row.tool;
  }
  charts::studies::CDrawLGolden golden(QRect(40, 60, 100, 50), view.figure.get());
  EXPECT_EQ(golden.Ratios()[0], 0.5);
  EXPECT_EQ(golden.Ratios()[1], 0.25);
  EXPECT_EQ(golden.Ratios()[2], 0.0);
  EXPECT_EQ(golden.GetHandleCount(), 4);
  std::array<double, 12> ratios{0.236, 0, 0.5};
  charts::studies::CDrawLBase::SavePercentList("GoldenLine", ratios.data(), 12);
  EXPECT_EQ(platform::ReadProfileString(ini, "GoldenLine", "Percent", ""), "0.236000;0.500000;");

  // A confirmed sheet stores the pen it was handed under the tool's type key.
  std::vector<int> kinds;
  views::InstallPropertySheet([&](views::CZQView*, std::vector<views::PropertyRecord>& records) {
    for (const views::PropertyRecord& record : records) {
      kinds.push_back(record.kind);
      if (record.kind == 2) static_cast<charts::studies::StudyPen*>(record.data)->colour = 0x00FF00;
    }
    return 1;
  });
  studytest::ScopedTools tools;
  view.Draw(30084, {40, 40}, {140, 100});
  view.figure->DoStudyCommand(&view, 0, 0);
  views::InstallPropertySheet({});
  EXPECT_EQ(kinds, (std::vector<int>{16, 3, 2, 1, 32}));
  EXPECT_EQ(platform::ReadProfileString(ini, "trendline", "PenColor", ""), "65280");
  auto next = charts::studies::MakeLineStudy(30084, QRect(40, 60, 100, 50), view.figure.get());
  EXPECT_EQ(dynamic_cast<charts::studies::CDrawLBase*>(next.get())->Pen().colour, 0x00FF00u);
}

}  // namespace
