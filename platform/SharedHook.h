#pragma once
// An upward hook that is read from any thread: a std::function that the start-up sequence (or a
// test) installs whole and callers copy out under a short lock, then call outside it. An empty
// hook answers "not available"; installing an empty function removes the hook.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// A record of hooks (a struct of std::function members) installed and read the same way.
template <typename Record>
class SharedRecord {
 public:
  void Install(Record record) {
    auto installed = std::make_shared<const Record>(std::move(record));
    std::lock_guard lock(m_mutex);
    m_record = std::move(installed);
  }
  void Remove() {
    std::lock_guard lock(m_mutex);
    m_record.reset();
  }
  // The installed record, or null.
  std::shared_ptr<const Record> Get() const {
    std::lock_guard lock(m_mutex);
    return m_record;
  }

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<const Record> m_record;
};

template <typename Signature>
class SharedHook {
 public:
  using Function = std::function<Signature>;

  void Install(Function function) {
    std::shared_ptr<const Function> installed;
    if (function) installed = std::make_shared<const Function>(std::move(function));
    std::lock_guard lock(m_mutex);
    m_function = std::move(installed);
  }

  // The installed function, or null; it stays alive while the caller holds it.
  std::shared_ptr<const Function> Get() const {
    std::lock_guard lock(m_mutex);
    return m_function;
  }

  bool IsInstalled() const { return Get() != nullptr; }

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<const Function> m_function;
};

}  // namespace platform
