#pragma once
// Sound playback: a sound file played without waiting for it, and stopping what plays.
//
// Callers reach the one service in force through GetSoundService(). Until the application
// installs a player, the service is silent: every play reports that nothing was played, so a
// machine without sound (or a test run) never blocks or fails on a sound. Tests install a
// SoundRecorder, which keeps what was asked instead of playing it.

#include <mutex>
#include <string>
#include <vector>

namespace platform {

class SoundService {
 public:
  virtual ~SoundService() = default;
  // Starts playing the sound file at `path` and returns at once; a sound still playing stops
  // first. false when nothing could be played (no sound device, a missing or unreadable file).
  virtual bool Play(const std::string& path) { return false; }
  // Stops the sound that plays, if any.
  virtual void Stop() {}
};

// The installed service, else the silent one. Any thread.
SoundService& GetSoundService();

// The program installs no player yet: it stays silent until the price-alarm part, which brings
// the sound player, installs one at start-up.
// Installs `service` for every call from now on (null restores the silent one) and returns the one
// installed before (null for the silent one). The service must outlive its installation.
SoundService* InstallSoundService(SoundService* service);

// Keeps every request while it is installed, from any thread, and plays nothing. Installs itself
// when made and restores the service before it when destroyed.
class SoundRecorder : public SoundService {
 public:
  SoundRecorder();
  ~SoundRecorder() override;
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;

  // Records the path and answers as SetAnswer says (true unless told otherwise).
  bool Play(const std::string& path) override;
  void Stop() override;

  // The paths asked to play so far, in order.
  std::vector<std::string> Played() const;
  int StopCount() const;
  void SetAnswer(bool played);

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_played;
  int m_stops = 0;
  bool m_answer = true;
  SoundService* m_previous = nullptr;
};

}  // namespace platform
