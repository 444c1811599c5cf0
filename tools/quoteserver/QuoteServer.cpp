#include "tools/quoteserver/QuoteServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <optional>

#include "foundation/LoginAnswer.h"
#include "foundation/PacketTypes.h"
#include "outside/Palomi/WireFrame.h"
#include "platform/Gbk.h"
#include "platform/ByteReader.h"
#include "tools/quoteserver/InfoConnectionLists.h"
#include "tools/quoteserver/MovementFeed.h"
#include "tools/quoteserver/PickAndCommentaryFeed.h"

namespace quoteserver {
namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A client whose unsent answers pile up beyond this is dropped.
constexpr std::size_t kMaxPendingBytes = 256u * 1024 * 1024;
// A file answer: its head, with the file name at 224 and the data length at 416.
constexpr std::size_t kFileAnswerHeadBytes = 420;
constexpr std::size_t kFileNameOffset = 224;
constexpr std::size_t kFileNameBytes = 192;
constexpr std::size_t kFileLengthOffset = 416;
// The log keeps the newest requests only.
constexpr std::size_t kMaxLoggedRequests = 4096;
// The server type of quote connections, the only ones that get pushed commentary.
constexpr std::int32_t kCommentaryServerType = 258;

// A request, or each part of a combined one, appended to the log.
void LogRequest(std::span<const std::byte> request, std::vector<std::string>& log, int depth = 0) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  reader.ReadU16LE(type);
  if (type == kCombinedType && reader.Ok() && depth < kMaxCombinedDepth) {
    std::vector<std::span<const std::byte>> parts;
    if (!foundation::SplitCombinedPacket(request, parts)) return;
    for (std::span<const std::byte> part : parts) LogRequest(part, log, depth + 1);
    return;
  }
  if (log.size() >= kMaxLoggedRequests) log.erase(log.begin());
  log.emplace_back(reinterpret_cast<const char*>(request.data()), request.size());
}

}  // namespace

struct QuoteServer::Client {
  int fd = -1;
  palomi::FrameDecoder decoder;
  std::string out;
  std::size_t sent = 0;
  bool signedIn = false;
  std::vector<foundation::StockCode> watch;
  std::int64_t nextPush = 0;
  std::int32_t pushSequence = 0;
  // The movement list the connection keeps: its kind mask, when new movements are due, and the
  // number of the next one.
  std::optional<std::uint32_t> movementMask;
  std::int64_t nextMovements = 0;
  int nextMovement = 0;
  // The server type the client signed in for; when the next commentary packet is due, and its
  // number. Commentary goes only to quote connections, so a terminal gets each packet once.
  std::int32_t serverType = 0;
  std::int64_t nextCommentary = 0;
  int commentarySequence = 0;
  bool closing = false;
  bool closeWhenSent = false;  // closed once everything queued has gone out (a refusal)
};

QuoteServer::QuoteServer(ServerOptions options) : m_options(std::move(options)) {
  if (m_options.informationSite) {
    m_answers.SetInformationTap([this](std::span<const std::byte> request) {
      std::optional<std::string> list = IntradayInfoListFor(request, kSampleDate);
      if (!list) return false;
      m_infoLists.push_back(std::move(*list));
      return true;
    });
  }
}

QuoteServer::~QuoteServer() { Stop(); }

bool QuoteServer::Start(std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    if (m_listen >= 0) ::close(m_listen);
    m_listen = -1;
    return false;
  };
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (m_listen < 0) return fail("socket");
  const int on = 1;
  ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(m_options.port);
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    return fail("bind");
  }
  if (::listen(m_listen, 16) != 0) return fail("listen");
  socklen_t length = sizeof address;
  ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
  m_port = ntohs(address.sin_port);
  if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) return fail("pipe");
  m_thread = std::thread([this] { Run(); });
  return true;
}

void QuoteServer::Stop() {
  m_stop = true;
  Wake();
  if (m_thread.joinable()) m_thread.join();
  for (int* fd : {&m_listen, &m_wake[0], &m_wake[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void QuoteServer::Wake() {
  if (m_wake[1] >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &b, 1);
  }
}

void QuoteServer::DropConnections() {
  m_drop = true;
  Wake();
}

void QuoteServer::SetStalled(bool stalled) {
  m_stalled = stalled;
  Wake();
}

std::vector<std::string> QuoteServer::ReceivedRequests() const {
  std::lock_guard lock(m_logMutex);
  return m_received;
}

void QuoteServer::SendFile(const std::string& name, const std::string& content) {
  std::string answer(kFileAnswerHeadBytes, '\0');
  answer[0] = 0x05;
  answer[1] = 0x05;
  answer.replace(kFileNameOffset, std::min(name.size(), kFileNameBytes - 1), name.substr(0, kFileNameBytes - 1));
  const auto length = static_cast<std::uint32_t>(content.size());
  for (int i = 0; i < 4; ++i) answer[kFileLengthOffset + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  SendRaw(palomi::EncodeFrame(palomi::FrameKind::kPacket, answer + content));
}

void QuoteServer::SendPopupText(const std::string& text) {
  // Type 0x0104, selector 14 at 4, page 0x0F01 at 8, the length at 16 and the GBK text from 20.
  const std::string gbk = platform::Utf8ToGbk(text);
  std::string answer(20, '\0');
  answer[0] = 0x04;
  answer[1] = 0x01;
  answer[4] = 14;
  answer[8] = 0x01;
  answer[9] = 0x0F;
  const auto length = static_cast<std::uint32_t>(gbk.size());
  for (int i = 0; i < 4; ++i) answer[16 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  SendRaw(palomi::EncodeFrame(palomi::FrameKind::kPacket, answer + gbk));
}

namespace {

void PutQuoteServerI32(std::string& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

// A GBK field of the width, cut to leave room for its zero byte.
void PutQuoteServerText(std::string& bytes, std::size_t at, std::size_t width, const std::string& utf8) {
  const std::string gbk = platform::Utf8ToGbk(utf8);
  const std::size_t n = platform::GbkPrefixLength(gbk, width - 1);
  bytes.replace(at, n, gbk.substr(0, n));
}

}  // namespace

void QuoteServer::SendNoticeText(const std::string& text) {
  // Type 0x0104 without the pop-up page's selector: the text goes to the notice window.
  const std::string gbk = platform::Utf8ToGbk(text);
  std::string answer(20, '\0');
  answer[0] = 0x04;
  answer[1] = 0x01;
  PutQuoteServerI32(answer, 16, static_cast<std::int32_t>(gbk.size()));
  SendRaw(palomi::EncodeFrame(palomi::FrameKind::kPacket, answer + gbk));
}

void QuoteServer::SendInfoPrompt(const std::string& title, const std::string& path, std::int32_t index) {
  std::string answer(340, '\0');
  answer[0] = 0x06;
  answer[1] = 0x09;
  PutQuoteServerI32(answer, 16, index);
  PutQuoteServerText(answer, 20, 67, path);
  PutQuoteServerI32(answer, 87, 20261217);
  PutQuoteServerI32(answer, 91, 93000);
  // The title's 64 bytes need not end in a zero byte.
  const std::string gbk = platform::Utf8ToGbk(title);
  const std::size_t n = platform::GbkPrefixLength(gbk, 64);
  answer.replace(95, n, gbk.substr(0, n));
  SendRaw(palomi::EncodeFrame(palomi::FrameKind::kPacket, answer));
}

void QuoteServer::SendAlarmNotice(const std::vector<AlarmItem>& items) {
  // The notice: kind 1 at 18, the items' length at 20, the items from 24; each an i32 type 1, an
  // i32 length 144 and the item (code, condition at 8, price at 104, extra at 140).
  std::string notice(24, '\0');
  notice[18] = 1;
  std::string area;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string item(8 + 144, '\0');
    PutQuoteServerI32(item, 0, 1);
    PutQuoteServerI32(item, 4, 144);
    std::memcpy(item.data() + 8, &items[i].code, 8);
    PutQuoteServerText(item, 8 + 8, 96, items[i].condition);
    PutQuoteServerText(item, 8 + 104, 36, items[i].price);
    PutQuoteServerI32(item, 8 + 140, static_cast<std::int32_t>(i));
    area += item;
  }
  PutQuoteServerI32(notice, 20, static_cast<std::int32_t>(area.size()));
  std::string payload(4, '\0');
  PutQuoteServerI32(payload, 0, 1032);
  SendRaw(palomi::EncodeFrame(palomi::FrameKind::kNotice, payload + notice + area));
}

void QuoteServer::SendRaw(std::string bytes) {
  {
    std::lock_guard lock(m_rawMutex);
    m_raw += bytes;
  }
  Wake();
}

void QuoteServer::Queue(Client& client, const std::string& packet) {
  const bool compress = m_options.compressAbove != 0 && packet.size() > m_options.compressAbove;
  const std::string body = compress ? CompressAnswer(packet) : packet;
  if (body.size() > palomi::kMaxFramePayload) return;  // never sent: the client would drop us
  client.out += palomi::EncodeFrame(palomi::FrameKind::kPacket, body);
  if (client.out.size() - client.sent > kMaxPendingBytes) client.closing = true;
}

bool QuoteServer::Handle(Client& client, const palomi::Frame& frame) {
  switch (frame.kind) {
    case palomi::FrameKind::kLogin: {
      palomi::LoginRequest login;
      if (!palomi::DecodeLoginRequest(frame.payload, login)) return false;
      if (m_options.refusal) {
        client.out += palomi::EncodeFrame(palomi::FrameKind::kLoginRefused, *m_options.refusal);
        client.closeWhenSent = true;
        return true;
      }
      if (!m_options.requiredUser.empty() && login.user != m_options.requiredUser) {
        client.out += palomi::EncodeFrame(palomi::FrameKind::kLoginRefused,
                                          std::string_view("用户名或密码错误"));
        client.closing = true;
        return true;
      }
      foundation::LoginAnswer answer;
      answer.serverId = m_options.serverId;
      answer.capability = m_options.capability;
      answer.loginFlags = m_options.loginFlags;
      std::string reply = foundation::BuildLoginAnswer(login.serverType, answer);
      if (m_options.load) {
        // The load of a site test: status flag, the variable part's length, the six words.
        reply[11] = static_cast<char>(reply[11] | 0x08);  // 0x0800 of the flag word at 10
        const auto variable = static_cast<std::int32_t>(reply.size() - 24);
        std::string length(4, '\0');
        PutQuoteServerI32(length, 0, variable);
        reply.replace(20, 4, length);
        std::string status(24, '\0');
        PutQuoteServerI32(status, 0, m_options.load->first);
        PutQuoteServerI32(status, 4, m_options.load->second);
        reply += status;
      }
      client.out += palomi::EncodeFrame(palomi::FrameKind::kLoginAnswer, reply);
      client.signedIn = true;
      client.serverType = login.serverType;
      client.nextCommentary = NowMs() + m_options.commentaryIntervalMs;
      ++m_logins;
      // A server with an information side announces the user's services once signed in.
      if (m_answers.ServesInfo()) Queue(client, InfoAnswers::Announcement({}));
      return true;
    }
    case palomi::FrameKind::kKeepAlive:
      client.out += palomi::EncodeFrame(palomi::FrameKind::kKeepAliveAnswer, std::string_view());
      return true;
    case palomi::FrameKind::kPacket: {
      if (!client.signedIn) return false;
      ++m_requests;
      {
        std::lock_guard lock(m_logMutex);
        LogRequest(frame.payload, m_received);
      }
      if (const std::optional<std::uint32_t> mask = MovementMaskOf(frame.payload)) {
        // The list was answered anew: pushed movements follow it, of the kinds now asked for.
        client.movementMask = mask;
        client.nextMovement = kListedMovements;
        client.nextMovements = NowMs() + kMovementPushMs;
      }
      std::vector<foundation::StockCode> watch = client.watch;
      for (const std::string& answer : m_answers.Answer(frame.payload, watch)) {
        Queue(client, answer);
      }
      if (watch != client.watch) {
        client.watch = std::move(watch);
        client.nextPush = NowMs() + m_options.pushIntervalMs;
      }
      return true;
    }
    default:
      return false;  // a client never sends the server's frames
  }
}

void QuoteServer::Run() {
  std::list<Client> clients;
  while (!m_stop) {
    const bool stalled = m_stalled.load();
    std::vector<pollfd> fds{{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (Client& c : clients) {
      short events = 0;
      if (!stalled) events = static_cast<short>(POLLIN | (c.out.size() > c.sent ? POLLOUT : 0));
      fds.push_back({c.fd, events, 0});
    }
    int timeout = 200;
    if (m_options.pushIntervalMs > 0 && !stalled) timeout = std::min(timeout, m_options.pushIntervalMs);
    ::poll(fds.data(), fds.size(), timeout);
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (::read(m_wake[0], drain, sizeof drain) > 0) {
      }
    }
    if (m_stop) break;
    if (m_drop.exchange(false)) {
      for (Client& c : clients) c.closing = true;
    }
    std::string raw;
    {
      std::lock_guard lock(m_rawMutex);
      raw.swap(m_raw);
    }
    if (fds[0].revents & POLLIN) {
      for (;;) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        clients.push_back(Client{});
        clients.back().fd = fd;
        ++m_connections;
      }
    }
    const std::int64_t now = NowMs();
    // Lists taken from this round's requests go out in the next round.
    std::vector<std::string> infoLists;
    infoLists.swap(m_infoLists);
    std::size_t index = 2;
    for (Client& c : clients) {
      const short revents = index < fds.size() ? fds[index].revents : 0;
      ++index;
      if (c.closing || stalled) continue;
      if (!raw.empty()) c.out += raw;
      if (revents & (POLLIN | POLLHUP | POLLERR)) {
        std::byte buffer[65536];
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
          c.closing = true;
          continue;
        }
        if (n > 0 && c.decoder.Feed(std::span<const std::byte>(buffer, static_cast<std::size_t>(n))) !=
                         palomi::FrameDecoder::Status::kOk) {
          c.closing = true;
          continue;
        }
        while (!c.closing && c.decoder.HasFrame()) {
          if (!Handle(c, c.decoder.Take())) c.closing = true;
        }
      }
      if (c.signedIn && c.serverType == kInfoSiteServerType) {
        for (const std::string& list : infoLists) Queue(c, list);
      }
      if (m_options.pushIntervalMs > 0 && !c.watch.empty() && now >= c.nextPush) {
        ++c.pushSequence;
        for (const std::string& push : m_answers.Pushes(c.watch, c.pushSequence)) Queue(c, push);
        if (std::string trades = m_answers.TradeStream(c.watch, c.pushSequence); !trades.empty()) Queue(c, trades);
        c.nextPush = now + m_options.pushIntervalMs;
      }
      if (m_options.pushIntervalMs > 0 && c.movementMask && now >= c.nextMovements) {
        Queue(c, m_answers.MovementPush(*c.movementMask, c.nextMovement));
        c.nextMovement = (c.nextMovement + kPushedMovements) % 100000;
        c.nextMovements = now + kMovementPushMs;
      }
      if (m_options.commentaryIntervalMs > 0 && c.signedIn && c.serverType == kCommentaryServerType &&
          now >= c.nextCommentary) {
        Queue(c, CommentaryPush(c.commentarySequence++));
        c.nextCommentary = now + m_options.commentaryIntervalMs;
      }
      while (c.out.size() > c.sent) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n <= 0) {
          if (n < 0 && errno != EAGAIN && errno != EINTR) c.closing = true;
          break;
        }
        c.sent += static_cast<std::size_t>(n);
      }
      if (c.sent == c.out.size()) {
        c.out.clear();
        c.sent = 0;
        if (c.closeWhenSent) c.closing = true;
      }
    }
    for (auto it = clients.begin(); it != clients.end();) {
      if (it->closing) {
        // Whatever was queued last (a refusal) goes out before the close.
        if (it->out.size() > it->sent) {
          [[maybe_unused]] const ssize_t n =
              ::send(it->fd, it->out.data() + it->sent, it->out.size() - it->sent, MSG_NOSIGNAL);
        }
        ::close(it->fd);
        it = clients.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (Client& c : clients) ::close(c.fd);
}

}  // namespace quoteserver
