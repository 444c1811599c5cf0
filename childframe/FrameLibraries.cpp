#include "childframe/FrameLibraries.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "childframe/FrameGlobals.h"
#include "foundation/OutsideLibraries.h"
#include "foundation/OutsideRecords.h"
#include "frame/CMainFrame.h"
#include "settings/CSysConfig.h"

namespace childframe {
namespace {

struct FrameLibraries {
  std::unique_ptr<foundation::CDownloadLibrary> download;
  std::unique_ptr<foundation::CTradeWindowLibrary> tradeWindow;
  std::unique_ptr<foundation::CZipLibrary> zip;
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

// The request that tells the formula library the main window closes (its second pointer the main
// window).
constexpr std::int32_t kLibraryClosing = 0x09D0;

template <std::size_t N>
void CopyText(std::array<char, N>& buffer, const char* text) {
  buffer.fill('\0');
  std::strncpy(buffer.data(), text, N - 1);
}

}  // namespace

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
  libraries.download->RunOperation(&first);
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

void TellFormulaLibraryClosing(platform::WindowHandle frame) {
  if (!GetFormulaLibrary().IsLoaded()) return;
  FormulaEditorRequest closing;
  closing.code = kLibraryClosing;
  closing.window = static_cast<std::uint32_t>(frame);
  if (CMainFrame* main = CMainFrame::Instance()) {
    closing.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(main->MessageHandle()));
  }
  GetFormulaLibrary().OpenExpress(0, &closing);
}

void ReleaseFrameLibraries() {
  FrameLibraries& libraries = Libraries();
  GetFormulaLibrary().CloseCompile(0);
  libraries.tradeWindow.reset();
  libraries.download.reset();
}

}  // namespace childframe
