#pragma once
// Sound playback: a sound file played without waiting for it, and stopping what plays.
//
// The player is an upward hook: a record of functions that a sound player installs. The program
// installs none, so it stays silent. Without a player every play reports that nothing was
// played, so a machine without sound (or a test run) never blocks or fails on a sound. Tests
// install a SoundRecorder, which keeps what was asked instead of playing it.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct SoundService {
  // Starts playing the sound file at `path` and returns at once; a sound still playing stops
  // first. false when nothing could be played (no sound device, a missing or unreadable file).
  std::function<bool(const std::string& path)> play;
  // Stops the sound that plays, if any.
  std::function<void()> stop;

  // The calls through the record: an empty member plays nothing (false) and stops nothing.
  bool Play(const std::string& path) const { return play ? play(path) : false; }
  void Stop() const {
    if (stop) stop();
  }
};

// A copy of the installed service; the empty (silent) one when none is installed. Any thread.
SoundService GetSoundService();

// Installs `service` for every call from now on (an empty record restores silence) and returns the
// one installed before. Any thread.
SoundService InstallSoundService(SoundService service);

// Keeps every request while it is installed, from any thread, and plays nothing. Installs itself
// when made and restores the service before it when destroyed.
class SoundRecorder {
 public:
  SoundRecorder();
  ~SoundRecorder();
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;

  // Records the path and answers as SetAnswer says (true unless told otherwise).
  bool Play(const std::string& path);
  void Stop();

  // The paths asked to play so far, in order.
  std::vector<std::string> Played() const;
  int StopCount() const;
  void SetAnswer(bool played);

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_played;
  int m_stops = 0;
  bool m_answer = true;
  SoundService m_previous;
};

}  // namespace platform
