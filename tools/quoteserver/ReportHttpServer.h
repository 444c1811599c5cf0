#pragma once
// The research-report server of the test quote server: plain HTTP on the loopback address, on a
// thread of its own. "/YCPJ/YJBGByCodes.aspx?codes=A,B&topcount=N" answers the report list of the
// codes (GBK, one report per code, at most N when N is above 0); "/YCPJ/YCPJYW.aspx?wjs=ID" a report
// file of 48 KiB sent in 1 KiB slices with a pause between them, so that a download shows its
// progress; any other path 404. Every answer carries its Content-Length.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace quoteserver {

class ReportHttpServer {
 public:
  explicit ReportHttpServer(int pauseMs) : m_pauseMs(pauseMs) {}
  ~ReportHttpServer();
  ReportHttpServer(const ReportHttpServer&) = delete;
  ReportHttpServer& operator=(const ReportHttpServer&) = delete;

  bool Start(std::string* error);
  std::uint16_t Port() const { return m_port; }
  // The answer to a request line's path, as it goes on the wire.
  static std::string AnswerFor(const std::string& path);

 private:
  void Run();
  void Serve(int client) const;

  int m_pauseMs = 0;
  int m_listener = -1;
  std::uint16_t m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The report list of the codes, as the server sends it (UTF-8 here).
std::string ReportListOf(const std::string& codes, int topCount);

}  // namespace quoteserver
