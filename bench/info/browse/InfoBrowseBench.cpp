// The information browser: ShowInfo of 10,000 items of the information server, sorted newest first
// with the read marks of their service applied (goal: 50 ms or less).

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"

namespace {

info::InfoIndexRecord BenchServerItem(int i) {
  info::InfoIndexRecord record{};
  record[0] = std::byte{127};
  const std::uint32_t date = 20240101 + static_cast<std::uint32_t>(i % 28);
  const std::uint32_t time = 90000 + static_cast<std::uint32_t>(i % 5000);
  const std::uint32_t service = 5;
  for (int b = 0; b < 4; ++b) {
    record[3 + static_cast<std::size_t>(b)] = static_cast<std::byte>((date >> (8 * b)) & 0xFF);
    record[7 + static_cast<std::size_t>(b)] = static_cast<std::byte>((time >> (8 * b)) & 0xFF);
    record[199 + static_cast<std::size_t>(b)] = static_cast<std::byte>((service >> (8 * b)) & 0xFF);
    record[231 + static_cast<std::size_t>(b)] = std::byte{0xFF};
  }
  const std::string title = platform::Utf8ToGbk("第" + std::to_string(i) + "条资讯的标题");
  std::memcpy(record.data() + 11, title.data(), std::min<std::size_t>(64, title.size()));
  std::memcpy(record.data() + 163, "author", 6);
  std::memcpy(record.data() + 171, "source", 6);
  return record;
}

void BM_ShowInfoOf10000ServerItems(benchmark::State& state) {
  QTemporaryDir folder;
  platform::SetProgramFolder(folder.path().toStdString() + "/");
  std::vector<info::InfoIndexRecord> items;
  for (int i = 0; i < 10000; ++i) items.push_back(BenchServerItem(i));
  // Every tenth item was read before.
  for (int i = 0; i < 10000; i += 10) info::MarkInfoItemRead(info::FormatInfoListTitle(items[static_cast<std::size_t>(i)]), 5, "bench");
  info::InfoUserGrade().userNumber = "bench";
  info::CDlgZQInfoDataBrowse::Open(nullptr, "%s盘后资讯路径", nullptr, nullptr, nullptr, &items, "", "", "", "infopath.ini",
                                   nullptr, 0, 0, 0);
  info::CDlgZQInfoDataBrowse* browser = info::InfoBrowserSlot();
  for (auto _ : state) {
    browser->ShowInfo("%s盘后资讯路径", nullptr, nullptr, nullptr, &items, "", "", "", "infopath.ini", nullptr, 0, 0);
    benchmark::DoNotOptimize(browser->TitleList().GetItemCount());
  }
  browser->DestroyWindow();
}
BENCHMARK(BM_ShowInfoOf10000ServerItems)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
