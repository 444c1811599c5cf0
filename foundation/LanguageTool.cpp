#include "foundation/LanguageTool.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <mutex>

#include "foundation/ProgramPaths.h"
#include "platform/ByteWriter.h"

namespace foundation {
namespace {

constexpr std::size_t kFileNameBytes = 127;

std::mutex g_languageToolMutex;
LanguageToolServices g_languageToolServices;

LanguageToolServices CurrentLanguageToolServices() {
  std::lock_guard lock(g_languageToolMutex);
  return g_languageToolServices;
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

}  // namespace

void InstallLanguageToolServices(LanguageToolServices services) {
  std::lock_guard lock(g_languageToolMutex);
  g_languageToolServices = std::move(services);
}

std::array<std::byte, kLanguageToolRecordSize> BuildLanguageToolRecord(std::uint32_t window,
                                                                       std::string_view fileName) {
  std::array<std::byte, kLanguageToolRecordSize> record{};
  platform::ByteWriter writer(record);
  writer.WriteI32LE(0);
  writer.WriteU32LE(window);
  writer.WriteGbkText(fileName, kFileNameBytes);  // the last byte stays zero
  return record;
}

std::vector<std::string> LanguageToolArguments(std::string_view fileName, std::uint32_t window) {
  return {"/file:" + std::string(fileName),
          "/HWND:" + std::to_string(static_cast<std::int32_t>(window))};
}

LanguageToolOutcome LaunchLanguageTool(std::string_view fileName, std::uint32_t window) {
  const LanguageToolServices services = CurrentLanguageToolServices();
  const std::string program = GetAppDirectory() + std::string(kLanguageToolFile);
  if (!QFileInfo(QString::fromStdString(program)).isFile()) {
    if (services.showMessage) services.showMessage(kLanguageToolMissing);
    return LanguageToolOutcome::kMissing;
  }
  const ProcessWindowId running = FindProcessWindow(kLanguageToolFile);
  if (running != 0) {
    const auto record = BuildLanguageToolRecord(window, fileName);
    if (services.sendRecord) services.sendRecord(running, kLanguageToolDataKind, record, window);
    if (services.activateWindow) services.activateWindow(running);
    return LanguageToolOutcome::kHandedOver;
  }
  const std::vector<std::string> arguments = LanguageToolArguments(fileName, window);
  const bool started = services.startProgram ? services.startProgram(program, arguments)
                                             : StartDetached(program, arguments);
  return started ? LanguageToolOutcome::kStarted : LanguageToolOutcome::kFailed;
}

}  // namespace foundation
