#pragma once
// Top-level windows of the programs of this user, reachable across processes through local
// sockets: each published window listens on a socket named "<process id>-<window handle>" in a
// private folder of the user (mode 0700), and answers what other programs ask of it: its title,
// class and state, the share query "AllProgramShareMsg", activation, and inter-process records
// (delivered to the window as kMsgCopyData). A peer of another user is refused.
//
// The asking side waits at most a short time for each answer, so it is called from a worker
// thread or while the other program is known to be alive.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ProcessHooks.h"
#include "platform/Messages.h"

class QLocalServer;
class QLocalSocket;

namespace platform {
class Window;
}

namespace foundation {

// The message by which a published window receives an inter-process record: wParam the sender's
// window handle, lParam the address of a CopyDataRecord valid during the call.
inline constexpr platform::MessageId kMsgCopyData = 0x004A;
struct CopyDataRecord {
  std::uint32_t dataKind = 0;
  std::uint32_t size = 0;
  const std::byte* data = nullptr;
  // The process that sent the record (from the socket's peer credentials); 0 inside the process.
  std::uint32_t senderProcess = 0;
};

inline constexpr std::string_view kShareMessageName = "AllProgramShareMsg";
// Records larger than this are refused.
inline constexpr std::size_t kMaxWindowRecordBytes = 1024 * 1024;

// The private folder of the window sockets ('/'-terminated); empty when it cannot be made safe.
std::string WindowRecordsFolder();

// Publishes a top-level window while it lives.
class CWindowRecordPublisher {
 public:
  CWindowRecordPublisher(platform::Window* window, std::string className);
  ~CWindowRecordPublisher();
  CWindowRecordPublisher(const CWindowRecordPublisher&) = delete;
  CWindowRecordPublisher& operator=(const CWindowRecordPublisher&) = delete;
  bool IsListening() const;

 private:
  void Serve(QLocalSocket* socket);
  std::string Answer(std::uint32_t kind, std::span<const std::byte> payload, std::uint32_t peerProcess);

  platform::Window* m_window;
  std::string m_className;
  std::unique_ptr<QLocalServer> m_server;
  std::string m_path;
};

struct ProcessWindowInfo {
  ProcessWindowId id = 0;
  std::string title;
  std::string className;
  bool hasParent = false;
  bool visible = false;
};

// The published windows of a process, by handle order.
std::vector<ProcessWindowInfo> ListProcessWindows(std::uint32_t processId);
// The first published window of the process that has no parent, matches the class name (case
// ignored) or, without one and without flag 2, has a title, and, without flag 1, answers the
// share query with non-zero. 0 when none.
ProcessWindowId FindProcessTopWindow(std::uint32_t processId, int flags,
                                     std::string_view className);
// Restores, shows and activates the first titled window of the process; its id, or 0.
ProcessWindowId ActivateProcessWindow(std::uint32_t processId);
// The same for visible titled windows only, never showing a hidden one.
bool ActivateVisibleProcessWindow(std::uint32_t processId);
// Restores, shows and activates one published window; false when it did not answer.
bool ActivateWindowById(ProcessWindowId window);
// Hands an inter-process record to a published window; true when it was delivered.
bool SendWindowRecord(ProcessWindowId target, std::uint32_t dataKind,
                      std::span<const std::byte> record, std::uint32_t senderWindow);

}  // namespace foundation
