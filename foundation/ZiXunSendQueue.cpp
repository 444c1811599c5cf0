#include "foundation/ZiXunSendQueue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include "foundation/CommChannel.h"
#include "foundation/CommManager.h"

namespace foundation {
namespace {

constexpr int kInfoConnectionKind = 1;

std::chrono::steady_clock::time_point SteadyNow() { return std::chrono::steady_clock::now(); }

void SendOnInfoConnection(std::span<const std::byte> forward) {
  CCommChannel* channel = GetCommManager().FindByKind(kInfoConnectionKind);
  if (channel != nullptr) channel->SendData(forward.data(), static_cast<std::int32_t>(forward.size()));
}

}  // namespace

ZiXunSendQueue::ZiXunSendQueue() : m_clock(SteadyNow), m_sender(SendOnInfoConnection) {}

ZiXunSendQueue::~ZiXunSendQueue() = default;

ZiXunSendQueue& ZiXunSendQueue::Process() {
  static ZiXunSendQueue queue;
  return queue;
}

void ZiXunSendQueue::SetClock(Clock clock) { m_clock = clock ? std::move(clock) : Clock(SteadyNow); }

void ZiXunSendQueue::SetSender(Sender sender) {
  m_sender = sender ? std::move(sender) : Sender(SendOnInfoConnection);
}

void ZiXunSendQueue::Push(std::vector<std::byte> forward) {
  if (forward.empty()) return;
  m_waiting.push_back(std::move(forward));
  Schedule(ReleaseDue());
}

std::int64_t ZiXunSendQueue::ReleaseDue() {
  if (m_waiting.empty()) return -1;
  const auto now = m_clock();
  if (m_sentAny && now < m_lastSent + kSpacing) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_lastSent + kSpacing - now).count() + 1;
  }
  // One packet per release: the next waits its own spacing.
  std::vector<std::byte> packet = std::move(m_waiting.front());
  m_waiting.pop_front();
  m_lastSent = now;
  m_sentAny = true;
  m_sender(packet);
  return m_waiting.empty() ? -1 : kSpacing.count();
}

void ZiXunSendQueue::Schedule(std::int64_t delayMs) {
  if (delayMs < 0 || QCoreApplication::instance() == nullptr) return;
  if (!m_timer) {
    m_timer = std::make_unique<QTimer>();
    m_timer->setSingleShot(true);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { Schedule(ReleaseDue()); });
  }
  if (!m_timer->isActive()) m_timer->start(static_cast<int>(delayMs));
}

}  // namespace foundation
