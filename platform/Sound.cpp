#include "platform/Sound.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<SoundService*> g_service{nullptr};

SoundService& SilentService() {
  static SoundService silent;
  return silent;
}

}  // namespace

SoundService& GetSoundService() {
  SoundService* service = g_service.load(std::memory_order_acquire);
  return service != nullptr ? *service : SilentService();
}

SoundService* InstallSoundService(SoundService* service) {
  return g_service.exchange(service, std::memory_order_acq_rel);
}

SoundRecorder::SoundRecorder() { m_previous = InstallSoundService(this); }

SoundRecorder::~SoundRecorder() { InstallSoundService(m_previous); }

bool SoundRecorder::Play(const std::string& path) {
  std::lock_guard lock(m_mutex);
  m_played.push_back(path);
  return m_answer;
}

void SoundRecorder::Stop() {
  std::lock_guard lock(m_mutex);
  ++m_stops;
}

std::vector<std::string> SoundRecorder::Played() const {
  std::lock_guard lock(m_mutex);
  return m_played;
}

int SoundRecorder::StopCount() const {
  std::lock_guard lock(m_mutex);
  return m_stops;
}

void SoundRecorder::SetAnswer(bool played) {
  std::lock_guard lock(m_mutex);
  m_answer = played;
}

}  // namespace platform
