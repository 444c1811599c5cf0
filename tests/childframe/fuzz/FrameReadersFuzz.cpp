// The readers of the page frame and the skin layer that no other target reaches, one per value of
// the input's first byte: the server's copy of "Communication.ini", the file and archive answers
// (user-data and system-sector archives, sector member files, the full finance and ex-rights
// files), the version blocks of program files, the answer of an HTTP server to the download
// client, and the skin's colour scheme and images. Whatever the bytes, no reader may read or
// write outside them nor write outside the program folder. The seeds are the settings files of a
// prepared program folder.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "childframe/HttpDownload.h"
#include "childframe/ServerFiles.h"
#include "childframe/ServerSiteConfig.h"
#include "childframe/VersionList.h"
#include "controls/skin/MenuColorScheme.h"
#include "controls/skin/SkinImages.h"
#include "foundation/ProgramPaths.h"
#include "platform/ByteWriter.h"
#include "tests/support/FuzzSupport.h"

namespace {

enum Reader : std::uint8_t {
  kSiteConfig,
  kUserArchive,
  kSectorArchive,
  kSectorFile,
  kFullFinance,
  kFullExRights,
  kVersionBlocks,
  kHttpAnswer,
  kMenuColors,
  kSkinImage,
  kReaderCount
};

const std::string& Folder() { return testsupport::FuzzProgramFolder("frame_readers_fuzz"); }

// The download client waits for a server that says nothing no longer than a fuzz run may.
childframe::HttpLimits FuzzLimits() {
  childframe::HttpLimits limits;
  limits.connectTimeoutMs = 2000;
  limits.stallTimeoutMs = 500;
  limits.maxBodyBytes = 1 << 20;
  limits.attempts = 1;
  return limits;
}

bool Prepare() {
  static QApplication* application = testsupport::MakeFuzzApplication<QApplication>("frame_readers_fuzz");
  (void)application;
  Folder();
  return testsupport::WriteSmallSample(true);
}

// A server's site list (0x0405) that carries a settings file of the sample: the path at 20, the
// length at 276, the text from 280.
QByteArray SiteAnswer(const QString& name, const QByteArray& bytes) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0405);
  writer.WriteZeros(18);
  writer.WriteGbkText("Setting\\" + name.toStdString(), 256, platform::ByteWriter::TextField::kTerminated);
  writer.WriteU32LE(static_cast<std::uint32_t>(bytes.size()));
  const std::string head = writer.ToString();
  return QByteArray(head.data(), static_cast<qsizetype>(head.size())) + bytes;
}

// Serves one connection on loopback: reads the request, answers with the bytes, closes. The port,
// or 0.
class OneShotServer {
 public:
  explicit OneShotServer(std::span<const std::byte> answer) : m_answer(answer.begin(), answer.end()) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 1) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
      const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      char request[4096];
      [[maybe_unused]] const ssize_t got = ::recv(client, request, sizeof request, 0);
      std::size_t sent = 0;
      while (sent < m_answer.size()) {
        const ssize_t n = ::send(client, m_answer.data() + sent, m_answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    });
  }
  ~OneShotServer() {
    if (m_listen >= 0) ::shutdown(m_listen, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    if (m_listen >= 0) ::close(m_listen);
  }
  std::uint16_t Port() const { return m_port; }

 private:
  std::vector<std::byte> m_answer;
  int m_listen = -1;
  std::uint16_t m_port = 0;
  std::thread m_thread;
};

}  // namespace

// The font configuration library keeps caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!Prepare()) return 0;
  const auto site = [](const QString& name, const QByteArray& bytes) { return SiteAnswer(name, bytes); };
  const auto http = [](const QString&, const QByteArray& bytes) {
    return QByteArray("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n") + bytes;
  };
  const testsupport::FuzzSeed seeds[] = {
      {kSiteConfig, "Setting/*.ini", 3, site},
      {kHttpAnswer, "Setting/*.ini", 2, http},
      {kMenuColors, "Setting/*.cfg", 2},
      {kSkinImage, "**/*.bmp", 2},
      {kVersionBlocks, "Setting/*.dat", 1},
  };
  return testsupport::SeedFirstCorpus(Folder(), argc, argv, seeds);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Prepare();
  const std::optional<testsupport::ReaderInput> input = testsupport::SplitReaderInput(data, size, kReaderCount);
  if (!ready || !input) return 0;
  const std::span<const std::byte> bytes = input->bytes;
  const std::string& folder = Folder();
  switch (input->reader) {
    case kSiteConfig:
      childframe::ApplyServerSiteConfig(bytes);
      break;
    case kUserArchive:
      childframe::ApplyUserDataArchive(bytes);
      break;
    case kSectorArchive:
      childframe::ApplySystemSectorArchive(bytes);
      break;
    case kSectorFile: {
      const std::string path = childframe::WriteSectorFile(bytes);
      if (!path.empty()) QFile::remove(QString::fromStdString(path));
      break;
    }
    case kFullFinance:
      childframe::ApplyFullFinanceFile(bytes);
      break;
    case kFullExRights:
      childframe::ApplyFullExRightsFile(bytes);
      break;
    case kVersionBlocks: {
      const std::string programs = folder + "programs/";
      testsupport::WriteFuzzFile(programs + "program", bytes);
      std::vector<childframe::FileVersionRecord> list;
      childframe::CollectFileVersions(programs, "*", list);
      childframe::CollectFileVersions(programs, "*.exe", list);
      break;
    }
    case kHttpAnswer: {
      OneShotServer server(bytes);
      if (server.Port() == 0) break;
      childframe::HttpFetchResult result;
      std::string error;
      childframe::HttpGetFile("http://127.0.0.1:" + std::to_string(server.Port()) + "/file", "", {}, result, &error,
                              FuzzLimits());
      break;
    }
    case kMenuColors:
      testsupport::WriteFuzzFile(foundation::GetAdvanceFileCfgPath(), bytes);
      controls::LoadMenuColorScheme(true);
      controls::GetMenuColor("菜单-背景颜色", 0);
      controls::GetMenuBorderWidth();
      break;
    case kSkinImage: {
      const std::string path = controls::GetSkinImagePath("fuzz.bmp");
      testsupport::WriteFuzzFile(path, bytes);
      controls::ClearSkinImageCache();
      QSize imageSize;
      controls::GetSkinImageSize("fuzz.bmp", controls::kSkinFace, imageSize);
      break;
    }
    default:
      break;
  }
  return 0;
}
