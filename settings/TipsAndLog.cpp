#include "settings/TipsAndLog.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "foundation/HelpText.h"
#include "foundation/ProgramPaths.h"
#include "platform/Gbk.h"
#include "platform/Messages.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"

namespace settings {
namespace {

DialogTipShower& TipShower() {
  static DialogTipShower shower;
  return shower;
}

}  // namespace

std::string GetHelpIdText(std::string_view key) {
  return foundation::LookupHelpText(foundation::GetPathByKind(foundation::path_kind::kSetting) + "HelpID.cfg", key);
}

void InstallDialogTipShower(DialogTipShower shower) { TipShower() = std::move(shower); }

void ShowTipText(int x, int y, std::string_view first, std::string_view second, int option) {
  if (TipShower()) TipShower()(x, y, first, second, option, MainWindowHandle());
}

void HideTipText() {
  if (TipShower()) TipShower()(0, 0, "", "", 0, 0);
}

void ShowTipTextById(int x, int y, int firstId, int secondId, int option) {
  const std::optional<std::string> first = LoadStringText(firstId);
  const std::optional<std::string> second = LoadStringText(secondId);
  if (first && second) ShowTipText(x, y, *first, *second, option);
}

std::intptr_t ShowMainFrameTip(std::uintptr_t sender, std::int32_t tipId, std::string_view title,
                               std::string_view body, const QRect& screenRect) {
  const platform::WindowHandle window = MainWindowHandle();
  if (window == 0) return 0;
  RichTipRequest request{tipId, std::string(title), std::string(body), screenRect, sender};
  const std::uint32_t message = OrvGetOrvMainMessage();
  return platform::SendMessage(window, message, message + 500, reinterpret_cast<platform::LParam>(&request));
}

std::string FormatErrorLogRecord(int day, int hour, int minute, int second, std::string_view text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "***%02d%02d%02d%02d***", day, hour, minute, second);
  std::string record(stamp);
  record += text;
  record += "\r\n";
  return record;
}

void AppendErrorLog(std::string_view text, int length) {
  if (length < 1) return;
  text = platform::Utf8Prefix(text, static_cast<std::size_t>(length));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string record =
      platform::Utf8ToGbk(FormatErrorLogRecord(local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, text));
  const std::string path = foundation::GetAppDirectory() + "error.dat";
  // The log is appended to, never rewritten: a record is added at the end in one write.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return;
  std::fwrite(record.data(), 1, record.size(), file);
  std::fclose(file);
}

}  // namespace settings
