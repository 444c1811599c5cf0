// The page store at start-up: 500 user pages in "页面设置.cfg" (each with its page file) announced
// under their hot keys, and a work space of 50 of them loaded as the tabs of the page tab bar.
// One iteration is both. Goal: at most 50 ms together, so that the first page is not held up.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/WidgetBenchMain.h"
#include "pages/CPageConfigStore.h"
#include "pages/CTabManagerWnd.h"
#include "pages/PageStoreCommands.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"

namespace {

constexpr int kPages = 500;
constexpr int kGroupPages = 50;
constexpr const char* kGroup = "工作区";

void WriteText(const std::string& path, const std::string& utf8) {
  std::ofstream out(path, std::ios::binary);
  out << platform::Utf8ToGbk(utf8);
}

void BM_PageStoreAtStart(benchmark::State& state) {
  QTemporaryDir folder;
  const std::string root = folder.path().toStdString() + "/";
  platform::SetProgramFolder(root);
  platform::ClearProfileCache();
  std::filesystem::create_directories(root + "SelfDir");
  std::filesystem::create_directories(root + "Setting");
  std::string settings;
  std::string group = "[" + std::string(kGroup) + "]\r\n";
  for (int i = 0; i < kPages; ++i) {
    const std::string name = "用户页面" + std::to_string(i);
    settings += "[" + name + "]\r\n快键=YH" + std::to_string(i) + "\r\n描述=第" + std::to_string(i) +
                "个\r\n页面ID=26043\r\n打开类型=4096\r\n所属组别=0\r\n不可覆盖=0\r\n";
    std::ofstream(root + "SelfDir/" + platform::Utf8ToGbk(name) + ".qte") << "page";
    if (i % (kPages / kGroupPages) == 0) group += name + "=" + name + "\r\n";
  }
  WriteText(root + "SelfDir/页面设置.cfg", settings);
  WriteText(root + "Setting/WindowTab.ini", group);
  platform::WriteProfileString(frame::AppProfilePath(), pages::kGroupSection, pages::kGroupKey, kGroup);

  CMainFrame frame;
  pages::InstallPageStoreServices();
  pages::CTabManagerWnd bar;
  bar.Attach(frame);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pages::GetPageConfigStore().RegisterHotKeys(nullptr));
    bar.LoadGroup(kGroup, false);
  }
  state.counters["tabs"] = bar.TabCount();
  bar.Detach();
  pages::UninstallPageStoreServices();
}
BENCHMARK(BM_PageStoreAtStart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
