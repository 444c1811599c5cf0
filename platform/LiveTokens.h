#pragma once
// Tokens of live objects for 32-bit fields.
//
// Where a record, packet or message keeps an object in a 32-bit field (request keys that servers
// echo, timer ids, event records), it keeps a token from this registry instead of an address. A
// token is never 0 and never reused while the registry lives; it resolves to its object until the
// object is unregistered, and only as the type it was registered with, so an echoed token of a dead
// or different object resolves to null and its answer is dropped.
//
// Thread-safe. A resolved pointer is only as safe as the object's lifetime: resolve on the thread
// that owns the object (the user-interface thread for windows and chart objects).

#include <cstdint>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace platform {

using LiveToken = std::uint32_t;

class LiveTokenRegistry {
 public:
  // `last`: the token before the first one handed out (tests start near the end of the range).
  explicit LiveTokenRegistry(LiveToken last = 0) : m_last(last) {}
  LiveTokenRegistry(const LiveTokenRegistry&) = delete;
  LiveTokenRegistry& operator=(const LiveTokenRegistry&) = delete;

  // The registry of the whole process, behind the free functions below.
  static LiveTokenRegistry& Process();

  // A new token for `object`, resolvable as T. 0 for a null object or when the tokens are used up.
  template <class T>
  LiveToken Register(T* object) {
    return RegisterAs(const_cast<void*>(static_cast<const void*>(object)), typeid(T));
  }

  // The object of a live token registered as T; null for 0, an ended or unknown token, or a token
  // registered as another type.
  template <class T>
  T* Resolve(LiveToken token) const {
    return static_cast<T*>(ResolveAs(token, typeid(T)));
  }

  // Ends the token: it resolves to null from now on. 0 and unknown tokens are ignored.
  void Unregister(LiveToken token);

 private:
  struct Entry {
    void* object;
    std::type_index type;
  };

  LiveToken RegisterAs(void* object, std::type_index type);
  void* ResolveAs(LiveToken token, std::type_index type) const;

  mutable std::mutex m_mutex;
  std::unordered_map<LiveToken, Entry> m_entries;
  // The last token handed out; tokens only grow, so an ended one never comes back.
  LiveToken m_last;
};

template <class T>
LiveToken RegisterLiveObject(T* object) {
  return LiveTokenRegistry::Process().Register(object);
}

inline void UnregisterLiveObject(LiveToken token) {
  LiveTokenRegistry::Process().Unregister(token);
}

template <class T>
T* ResolveLiveToken(LiveToken token) {
  return LiveTokenRegistry::Process().Resolve<T>(token);
}

// Registers an object in the process registry on construction and ends its token on destruction;
// a member of the object (or of its owner) so the token dies with it.
template <class T>
class ScopedLiveToken {
 public:
  explicit ScopedLiveToken(T* object) : m_token(RegisterLiveObject(object)) {}
  ~ScopedLiveToken() { UnregisterLiveObject(m_token); }
  ScopedLiveToken(const ScopedLiveToken&) = delete;
  ScopedLiveToken& operator=(const ScopedLiveToken&) = delete;

  LiveToken Token() const { return m_token; }

 private:
  LiveToken m_token;
};

}  // namespace platform
