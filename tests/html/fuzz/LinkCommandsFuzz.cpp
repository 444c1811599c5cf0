// The addresses of a page's links may be any text (GBK bytes up to 4,000 of them): reading them
// as link commands, query keys, code links and chart shortcuts must never crash, and what a text
// asks for stays inside the rules: a file only inside the program folder, addresses only http,
// tool-bar ids only as commands of the main window, no page opened for a code link that chose
// nothing.

#include <QtWidgets/QApplication>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "childframe/ChartShortcut.h"
#include "html/CZQHtmlView.h"
#include "html/LinkCommands.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"
#include "tests/html/FakeHtmlHost.h"
#include "tests/support/FuzzSupport.h"
#include "views/CZQView.h"

namespace {

int g_pagesOpened = 0;

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  testsupport::MakeFuzzApplication<QApplication>("link_commands_fuzz");
  html::LinkServices services;
  services.hasActiveFrame = [] { return true; };
  services.openPageView = [](std::int32_t) -> views::CZQView* {
    ++g_pagesOpened;
    return nullptr;
  };
  services.request = [](platform::WParam code, const settings::ViewRequestBlock* block, bool) {
    // An open request names a file (kind 1) or a web address; a chart shortcut carries its own code.
    if (code == html::kOpenRequestCode && block->kind != 1 && !StartsWith(block->text, "http://")) __builtin_trap();
    if (code == html::kChartShortcutCode && block->kind != static_cast<std::int32_t>(html::kChartShortcutCode)) {
      __builtin_trap();
    }
    if (code != html::kOpenRequestCode && code != html::kChartShortcutCode) __builtin_trap();
  };
  services.mainFrameThere = [] { return true; };
  html::InstallLinkServices(std::move(services));
  // No contract is ever chosen.
  html::InstallContractChooser([](std::uint16_t, settings::CodeRecord&) { return false; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4000) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = platform::GbkToUtf8(bytes);
  const std::string folder = platform::ProgramFolder();
  for (const std::string& address : {text, "x&" + text, "x&file&" + text, "x&url&" + text, "x&工具条&" + text}) {
    if (const auto url = html::LinkCommandUrl::Parse(address)) {
      const html::LinkAction action = html::PlanLinkCommand(*url, folder);
      if (action.kind == html::LinkAction::Kind::kOpenFile) {
        const auto canonical = std::filesystem::weakly_canonical(action.text);
        if (!StartsWith(canonical.string(), std::filesystem::weakly_canonical(folder).string())) __builtin_trap();
      }
      if (action.kind == html::LinkAction::Kind::kOpenAddress && !StartsWith(action.text, "http://")) __builtin_trap();
      if (action.kind == html::LinkAction::Kind::kMainCommand && action.number <= 0) __builtin_trap();
    }
    bool cancel = false;
    html::ExecuteLinkCommand(nullptr, address, 0, &cancel);
    (void)html::GetUrlParam(address, "OrvExpressCommand", '-');
    (void)html::GetUrlParam(address, "", '?');
    (void)html::GetFirstQueryKey(address);
    (void)html::IsInfoLinkAddress(address);
  }
  // One view for the run, on a host without the browser engine.
  // (Both stay for the whole run, the application's too.)
  static auto* hosts = new html_test::FakeHostScope;
  static auto* view = new html::CZQHtmlView;
  (void)hosts;
  g_pagesOpened = 0;
  const bool opened = view->OpenCodeLink(text);
  // Without a chosen contract only kind 80 and the built-in indices (none loaded here) take a record.
  if (opened || g_pagesOpened > 0) {
    if (html::LeadingNumber(text) != 80) __builtin_trap();
  }
  (void)childframe::ReadChartShortcut(bytes);
  return 0;
}
