#include "platform/Sound.h"

#include <utility>

#include "platform/SharedHook.h"

namespace platform {
namespace {

SharedRecord<SoundService>& InstalledSound() {
  static SharedRecord<SoundService> service;
  return service;
}

std::mutex g_soundInstallMutex;  // orders installations that hand back the service before

}  // namespace

SoundService GetSoundService() {
  const std::shared_ptr<const SoundService> service = InstalledSound().Get();
  return service != nullptr ? *service : SoundService{};
}

SoundService InstallSoundService(SoundService service) {
  std::lock_guard lock(g_soundInstallMutex);
  SoundService before = GetSoundService();
  if (service.play || service.stop) {
    InstalledSound().Install(std::move(service));
  } else {
    InstalledSound().Remove();
  }
  return before;
}

SoundRecorder::SoundRecorder() {
  m_previous = InstallSoundService({[this](const std::string& path) { return Play(path); }, [this] { Stop(); }});
}

SoundRecorder::~SoundRecorder() { InstallSoundService(std::move(m_previous)); }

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
