#include "tools/quoteserver/ReportHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/Gbk.h"

namespace quoteserver {
namespace {

constexpr std::size_t kReportFileBytes = 48 * 1024;
constexpr std::size_t kReportSlice = 1024;

std::string QueryValue(const std::string& path, const std::string& key) {
  const std::size_t query = path.find('?');
  if (query == std::string::npos) return {};
  std::size_t pos = query + 1;
  while (pos <= path.size()) {
    std::size_t end = path.find('&', pos);
    if (end == std::string::npos) end = path.size();
    const std::string pair = path.substr(pos, end - pos);
    if (pair.compare(0, key.size() + 1, key + "=") == 0) return pair.substr(key.size() + 1);
    pos = end + 1;
  }
  return {};
}

std::string HttpAnswer(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

bool SendAll(int socket, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

std::string ReportListOf(const std::string& codes, int topCount) {
  std::string list = "WJ,BT,BBRQ,CC,ZZ,PJ,CODE,JC,LX\r\n";
  int count = 0;
  std::size_t pos = 0;
  while (pos < codes.size() && (topCount <= 0 || count < topCount)) {
    std::size_t end = codes.find(',', pos);
    if (end == std::string::npos) end = codes.size();
    const std::string code = codes.substr(pos, end - pos);
    pos = end + 1;
    if (code.empty()) continue;
    ++count;
    list += std::to_string(9000 + count) + ",\"" + code + "深度报告:业绩,估值与展望\"," + std::to_string(20240100 + count) +
            ",研究所,分析师" + std::to_string(count) + ",买入," + code + ",," + "2\r\n";
  }
  return list;
}

std::string ReportHttpServer::AnswerFor(const std::string& path) {
  if (path.rfind("/YCPJ/YJBGByCodes.aspx", 0) == 0) {
    int top = 0;
    for (char c : QueryValue(path, "topcount")) {
      if (c < '0' || c > '9' || top > 100000) break;
      top = top * 10 + (c - '0');
    }
    return HttpAnswer(200, platform::Utf8ToGbk(ReportListOf(QueryValue(path, "codes"), top)));
  }
  if (path.rfind("/YCPJ/YCPJYW.aspx", 0) == 0 && !QueryValue(path, "wjs").empty()) {
    std::string body = "%PDF-1.4\n% report " + QueryValue(path, "wjs") + "\n";
    body.resize(kReportFileBytes, '.');
    return HttpAnswer(200, body);
  }
  return HttpAnswer(404, "no such report");
}

ReportHttpServer::~ReportHttpServer() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) ::close(m_listener);
}

bool ReportHttpServer::Start(std::string* error) {
  m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (error != nullptr) *error = "the report server cannot listen";
    return false;
  }
  m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { Run(); });
  return true;
}

void ReportHttpServer::Run() {
  while (!m_stop) {
    pollfd wait{m_listener, POLLIN, 0};
    if (::poll(&wait, 1, 100) <= 0) continue;
    const int client = ::accept(m_listener, nullptr, nullptr);
    if (client < 0) continue;
    // One request at a time, each on its own short thread so that a slow file does not hold the list.
    std::thread([this, client] {
      Serve(client);
      ::close(client);
    }).detach();
  }
}

void ReportHttpServer::Serve(int client) const {
  std::string request;
  char buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd wait{client, POLLIN, 0};
    if (::poll(&wait, 1, 5000) <= 0) return;
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t first = request.find(' ');
  const std::size_t second = first == std::string::npos ? std::string::npos : request.find(' ', first + 1);
  if (second == std::string::npos) return;
  const std::string answer = AnswerFor(request.substr(first + 1, second - first - 1));
  // The head and the first slice at once, the rest slice by slice.
  const std::size_t head = answer.find("\r\n\r\n") + 4;
  std::size_t sent = 0;
  while (sent < answer.size() && !m_stop) {
    const std::size_t size = std::min(answer.size() - sent, sent == 0 ? head + kReportSlice : kReportSlice);
    if (!SendAll(client, answer.data() + sent, size)) return;
    sent += size;
    if (m_pauseMs > 0 && sent < answer.size()) std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
  }
}

}  // namespace quoteserver
