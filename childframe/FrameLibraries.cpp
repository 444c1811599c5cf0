#include "childframe/FrameLibraries.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "childframe/RequestSender.h"
#include "foundation/OutsideLibraries.h"
#include "marketdata/CLocalCommLibrary.h"
#include "settings/CSysConfig.h"

namespace childframe {
namespace {

struct FrameLibraries {
  std::unique_ptr<foundation::CFormulaEditorLibrary> formula;
  std::unique_ptr<foundation::CDownloadLibrary> download;
  std::unique_ptr<foundation::CTradeWindowLibrary> tradeWindow;
  std::unique_ptr<foundation::CZipLibrary> zip;
  std::unique_ptr<marketdata::CLocalCommLibrary> local;
  std::int32_t localHandle = 0;
  // The buffers the download library keeps pointers to: the information-site name and the
  // site kind.
  std::array<char, 128> infoSiteName{};
  std::array<char, 64> infoSiteKind{};
  std::string profilePath;
};

FrameLibraries& Libraries() {
  static FrameLibraries libraries;
  return libraries;
}

template <std::size_t N>
void CopyText(std::array<char, N>& buffer, const char* text) {
  buffer.fill('\0');
  std::strncpy(buffer.data(), text, N - 1);
}

}  // namespace

foundation::CFormulaEditorLibrary* GetFormulaEditorLibrary() {
  FrameLibraries& libraries = Libraries();
  if (!libraries.formula) libraries.formula = std::make_unique<foundation::CFormulaEditorLibrary>();
  return libraries.formula.get();
}

foundation::CDownloadLibrary* GetDownloadLibrary() {
  FrameLibraries& libraries = Libraries();
  if (libraries.download) return libraries.download.get();
  libraries.download = std::make_unique<foundation::CDownloadLibrary>();
  libraries.download->Bind();
  CopyText(libraries.infoSiteName, "资讯站点");
  CopyText(libraries.infoSiteKind, "资讯");
  libraries.profilePath = settings::GetProfileFilePath();
  DownloadRequest first;
  first.text1 = libraries.profilePath.c_str();
  first.siteName = libraries.infoSiteName.data();
  first.operationBits = 0x000A0000;
  libraries.download->OperatorA(&first);
  return libraries.download.get();
}

foundation::CTradeWindowLibrary* GetTradeWindowLibrary() {
  FrameLibraries& libraries = Libraries();
  if (!libraries.tradeWindow) libraries.tradeWindow = std::make_unique<foundation::CTradeWindowLibrary>();
  return libraries.tradeWindow.get();
}

foundation::CZipLibrary* GetZipLibrary() {
  FrameLibraries& libraries = Libraries();
  if (!libraries.zip) {
    libraries.zip = std::make_unique<foundation::CZipLibrary>();
    libraries.zip->Bind();
  }
  return libraries.zip.get();
}

void ReleaseZipLibrary() { Libraries().zip.reset(); }

marketdata::CLocalCommLibrary* GetLocalCommLibrary() {
  FrameLibraries& libraries = Libraries();
  if (!libraries.local) libraries.local = std::make_unique<marketdata::CLocalCommLibrary>();
  return libraries.local.get();
}

int OpenLocalHandle(std::uint32_t ownerWindow) {
  FrameLibraries& libraries = Libraries();
  if (libraries.localHandle != 0) return 1;
  CommParams params;
  params.siteName = "行情站点信息";
  params.siteText1 = "Socket/Http/Https";
  params.ownerWindow = ownerWindow;
  params.handleSlot = &libraries.localHandle;
  marketdata::CLocalCommLibrary* library = GetLocalCommLibrary();
  if (library->Open(&params) == 0 || libraries.localHandle == 0) return 0;
  const std::int32_t handle = libraries.localHandle;
  SetLocalProviderHandle(handle);
  // Answers that the options let into the store go there through the same handle (0x0C11).
  SetLocalAnswerStore([library, handle](std::span<const std::byte> answer, std::uint32_t marketDate) {
    marketdata::LocalSendBlock block;
    block.command = 0x0C11;
    block.tradingDate = marketDate;
    block.length = static_cast<std::uint32_t>(answer.size());
    block.data = answer.data();
    block.value = static_cast<std::uint32_t>(answer.size());
    return library->Send(handle, &block, 4);
  });
  return 1;
}

void CloseLocalHandle() {
  FrameLibraries& libraries = Libraries();
  SetLocalAnswerStore({});
  SetLocalProviderHandle(0);
  if (libraries.local && libraries.localHandle != 0) libraries.local->Close(libraries.localHandle);
  libraries.localHandle = 0;
  libraries.local.reset();
}

void ReleaseFrameLibraries() {
  FrameLibraries& libraries = Libraries();
  if (libraries.formula) libraries.formula->CloseCompile(0);
  libraries.formula.reset();
  libraries.tradeWindow.reset();
  libraries.download.reset();
}

}  // namespace childframe
