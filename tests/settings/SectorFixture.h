#pragma once
// Shared set-up of the sector tests: code tables with a few instruments, the built-in sector and
// former-name tables, a configuration object of the test's own, and the bytes of member files in
// each of their forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CodeTables.h"
#include "marketdata/MarketTables.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"

namespace sectortest {

using foundation::CStockRecord;
using foundation::StockCode;

inline const StockCode kPufa(0x1101, "600000");
inline const StockCode kZhaoshang(0x1101, "600036");
inline const StockCode kMaotai(0x1101, "600519");
inline const StockCode kPingan(0x1201, "000001");
// A code that no table knows.
inline const StockCode kUnknown(0x1101, "123456");

class SectorTest : public testing::Test {
 protected:
  void SetUp() override {
    settingstest::ResetTables();
    ASSERT_EQ(settingstest::Build(settingstest::Market(
                  "上海", 0x1100, settingstest::NamedEntries(0x1100, 1),
                  {settingstest::Instrument(0x1101, "600000", "浦发银行"), settingstest::Instrument(0x1101, "600036", "招商银行"),
                   settingstest::Instrument(0x1101, "600519", "贵州茅台")})),
              1);
    ASSERT_EQ(settingstest::Build(settingstest::Market("深圳", 0x1200, settingstest::NamedEntries(0x1200, 1),
                                                       {settingstest::Instrument(0x1201, "000001", "平安银行")})),
              1);
    marketdata::CreateBuiltInTables();
  }
  void TearDown() override { settingstest::ResetTables(); }

  static CStockRecord* Stock(const StockCode& code) { return settingstest::Record(code.marketType, code.GetCodeText()); }
  static std::string BlockPath(const std::string& file) { return testsupport::ProgramFolder() + "Block/" + file; }
  // The files of the sector folder, sorted.
  static std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(BlockPath(""))) {
      files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  static std::string ReadBlock(const std::string& file) { return testsupport::ReadFile(BlockPath(file)); }
  static std::string WriteBlock(const std::string& file, const std::string& bytes) {
    return testsupport::WriteFile("Block/" + file, bytes);
  }
  // A definition file written in GBK, as the program keeps it.
  static void WriteDefinitions(const std::string& file, const std::string& utf8) {
    testsupport::WriteFile("Block/" + file, platform::Utf8ToGbk(utf8));
    platform::ClearProfileCache();
  }
  static std::string ReadDefinitions(const std::string& file) { return platform::GbkToUtf8(ReadBlock(file)); }

  // The 888 form.
  static std::string Codes(const std::vector<StockCode>& codes, const std::string& trailing = {}) {
    platform::ByteWriter writer;
    writer.WriteI32LE(888);
    for (const StockCode& code : codes) foundation::WriteStockCode(writer, code);
    writer.WriteBytes(trailing);
    return writer.ToString();
  }
  // The 1974 form: each entry's five floats are 1 to 5 times its place + 1.
  static std::string Entries(const std::vector<StockCode>& codes) {
    platform::ByteWriter writer;
    writer.WriteI32LE(1974);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      foundation::WriteStockCode(writer, codes[i]);
      for (int f = 1; f <= 5; ++f) writer.WriteF32LE(static_cast<float>(f * (i + 1)));
      writer.WriteZeros(16);
    }
    return writer.ToString();
  }
  // The legacy form with the given tag.
  static std::string Legacy(const std::vector<const char*>& codes, std::int16_t tag = 165) {
    platform::ByteWriter writer;
    writer.WriteI16LE(tag);
    writer.WriteZeros(2);
    for (const char* code : codes) {
      writer.WriteZeros(2);
      writer.WriteBytes(std::string_view(code, 6));
      writer.WriteZeros(4);
    }
    return writer.ToString();
  }

  // The code texts of records.
  static std::vector<std::string> Texts(const std::vector<CStockRecord*>& records) {
    std::vector<std::string> texts;
    for (const CStockRecord* record : records) texts.push_back(record == nullptr ? "null" : record->GetCodeText());
    return texts;
  }

  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
};

// A list control that records its rows.
class RecordingList : public settings::BlockListControl {
 public:
  struct Row {
    std::string text;
    int image;
    CStockRecord* data;
  };
  void DeleteAllItems() override {
    rows.clear();
    ++clears;
  }
  void AppendRow(std::string_view text, int image, CStockRecord* itemData) override {
    rows.push_back({std::string(text), image, itemData});
  }
  std::vector<Row> rows;
  int clears = 0;
};

}  // namespace sectortest
