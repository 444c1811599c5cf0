#pragma once
// A plain HTTP server of one folder on 127.0.0.1, beside the quote server: GET of a path answers
// the file below the folder (the query is ignored), a folder its index.html or a list of its
// files, 404 for anything else. A path with ".." or a backslash is refused. One connection at a
// time, on a thread of its own.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace quoteserver {

class FolderHttpServer {
 public:
  FolderHttpServer(std::string folder, std::uint16_t port);
  ~FolderHttpServer();
  FolderHttpServer(const FolderHttpServer&) = delete;
  FolderHttpServer& operator=(const FolderHttpServer&) = delete;
  // Starts listening; false when the port cannot be had.
  bool Listen();
  std::uint16_t Port() const { return m_port; }

  // The file of a request path below the folder, or empty when it is refused.
  static std::string FileOfPath(const std::string& folder, const std::string& path);

 private:
  void Run();
  void Answer(int connection) const;

  std::string m_folder;
  std::uint16_t m_port = 0;
  int m_listen = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace quoteserver
