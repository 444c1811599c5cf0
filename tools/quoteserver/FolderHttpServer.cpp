#include "tools/quoteserver/FolderHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace quoteserver {
namespace {

void SendAll(int connection, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// The page of a folder: its index.html when it has one, else a list of its files, each a link.
std::string FolderPage(const std::string& folder, const std::string& path) {
  std::ifstream index(folder + "/index.html", std::ios::binary);
  if (index) return std::string((std::istreambuf_iterator<char>(index)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string() + (entry.is_directory(error) ? "/" : ""));
  }
  std::sort(names.begin(), names.end());
  std::string base = path.substr(0, path.find('?'));
  if (base.empty() || base.back() != '/') base += '/';
  std::string page = "<html><head><meta charset=\"utf-8\"><title>本机资讯目录</title></head><body><h3>" + base + "</h3><ul>";
  for (const std::string& name : names) page += "<li><a href=\"" + base + name + "\">" + name + "</a></li>";
  return page + "</ul></body></html>";
}

}  // namespace

FolderHttpServer::FolderHttpServer(std::string folder, std::uint16_t port) : m_folder(std::move(folder)), m_port(port) {
  if (!m_folder.empty() && m_folder.back() != '/') m_folder += '/';
}

FolderHttpServer::~FolderHttpServer() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_listen >= 0) ::close(m_listen);
}

bool FolderHttpServer::Listen() {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listen < 0) return false;
  const int on = 1;
  ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(m_port);
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 16) != 0) {
    return false;
  }
  socklen_t length = sizeof address;
  ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
  m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { Run(); });
  return true;
}

std::string FolderHttpServer::FileOfPath(const std::string& folder, const std::string& path) {
  const std::string plain = path.substr(0, path.find('?'));
  if (plain.empty() || plain[0] != '/' || plain.find("..") != std::string::npos ||
      plain.find('\\') != std::string::npos || plain.find('%') != std::string::npos) {
    return {};
  }
  return folder + plain.substr(1);
}

void FolderHttpServer::Run() {
  while (!m_stop) {
    pollfd waiting{m_listen, POLLIN, 0};
    if (::poll(&waiting, 1, 200) <= 0) continue;
    const int connection = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    timeval limit{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    Answer(connection);
    ::close(connection);
  }
}

void FolderHttpServer::Answer(int connection) const {
  std::string request;
  char buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  std::istringstream line(request.substr(0, request.find("\r\n")));
  std::string method;
  std::string path;
  line >> method >> path;
  const std::string file = method == "GET" ? FileOfPath(m_folder, path) : std::string();
  std::error_code error;
  const bool folder = !file.empty() && std::filesystem::is_directory(file, error);
  std::ifstream in(folder ? std::string() : file, std::ios::binary);
  if (file.empty() || (!folder && !in)) {
    SendAll(connection, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  // A folder (the server's root among them) answers its page rather than an empty body.
  const std::string body = folder ? FolderPage(file, path)
                                  : std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char* type = !folder && file.ends_with(".xml") ? "text/xml; charset=utf-8" : "text/html; charset=utf-8";
  SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(type) +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace quoteserver
