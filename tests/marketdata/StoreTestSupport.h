#pragma once
// Helpers of the local-store tests: the market-data fixture with the store's process-wide state
// (finance, ex-rights, snapshot stores, data folders) reset before and after each test.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "marketdata/DayRecord.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HisFinance.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "platform/ByteReader.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "tests/support/TestFolder.h"
#include "tools/sampledata/SampleData.h"

// Puts the sample data of `options` into the current test's program folder. The first call for a
// key generates it and keeps a copy for the rest of the process; later calls copy that, so every
// test still starts from fresh files of its own without generating them again.
inline ::testing::AssertionResult WriteKeptSampleData(const std::string& key,
                                                      const sampledata::SampleOptions& options) {
  static std::map<std::string, std::unique_ptr<QTemporaryDir>> kept;
  namespace fs = std::filesystem;
  const fs::path folder = testsupport::ProgramFolder();
  constexpr auto kCopy = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  std::error_code error;
  std::unique_ptr<QTemporaryDir>& copy = kept[key];
  if (copy) {
    fs::copy(copy->path().toStdString(), folder, kCopy, error);
    if (error) return ::testing::AssertionFailure() << error.message();
    return ::testing::AssertionSuccess();
  }
  std::string failure;
  if (!sampledata::WriteSampleData(options, nullptr, &failure)) return ::testing::AssertionFailure() << failure;
  auto made = std::make_unique<QTemporaryDir>();
  fs::copy(folder, made->path().toStdString(), kCopy, error);
  if (error) return ::testing::AssertionFailure() << error.message();
  copy = std::move(made);
  return ::testing::AssertionSuccess();
}

class StoreTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ResetStore();
  }
  void TearDown() override {
    ResetStore();
    MarketDataTest::TearDown();
  }

 public:
  // Little-endian values read out of answer or file bytes at an offset (0 past their end).
  template <typename Value, bool (platform::ByteReader::*Read)(Value&)>
  static Value ValueAt(std::span<const std::byte> bytes, std::size_t offset) {
    platform::ByteReader reader(bytes);
    Value value = 0;
    reader.Seek(offset);
    (reader.*Read)(value);
    return value;
  }
  static std::int32_t I32(std::span<const std::byte> bytes, std::size_t offset) {
    return ValueAt<std::int32_t, &platform::ByteReader::ReadI32LE>(bytes, offset);
  }
  static std::int16_t I16(std::span<const std::byte> bytes, std::size_t offset) {
    return ValueAt<std::int16_t, &platform::ByteReader::ReadI16LE>(bytes, offset);
  }
  static float F32(std::span<const std::byte> bytes, std::size_t offset) {
    return ValueAt<float, &platform::ByteReader::ReadF32LE>(bytes, offset);
  }

 protected:
  static void ResetStore() {
    ReleaseMarketStores();
    ReleaseCurrentFinance(true);
    ReleaseExRights(true);
    ReleaseFinanceFieldMap();
    ResetLocalDataPaths();
  }

  static std::span<const std::byte> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
  }

  static DayRecord Bar(std::uint32_t date, std::int32_t open, std::int32_t high, std::int32_t low,
                       std::int32_t close, std::uint32_t volume = 100, std::int32_t amount = 10) {
    DayRecord bar;
    bar.date = date;
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.volume = volume;
    bar.amount = amount;
    return bar;
  }
};
