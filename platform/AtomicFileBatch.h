#pragma once
// Writing many files whole with one flush to the disk. Each file's new bytes go at once to a
// temporary file beside its target, of the same form and under the same lock as the single
// writer's (AtomicFile.h); Commit makes them all reach the disk together and then renames each
// over its target. Until a file is committed its target stays as it was, readers see either the
// old file or the new one, and a writer killed before leaves only temporary files behind, which
// the next write into their folder removes.
//
// A batch belongs to one thread. It commits by itself before it would hold more than
// kMaxFiles files or kMaxBytes bytes, and when it is destroyed.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class AtomicFileBatch {
 public:
  static constexpr std::size_t kMaxFiles = 256;
  static constexpr std::size_t kMaxBytes = 64u << 20;

  AtomicFileBatch() = default;
  ~AtomicFileBatch();
  AtomicFileBatch(const AtomicFileBatch&) = delete;
  AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;

  // Stages `bytes` as the new content of `path`, creating missing folders; a path staged before
  // in this batch gets the new bytes instead. False on any failure (the target stays as it was).
  bool Stage(const std::string& path, std::string_view bytes);
  // The staged content of `path`; false when the path is not staged or cannot be read back.
  bool ReadStaged(const std::string& path, std::string& out) const;
  bool IsStaged(const std::string& path) const { return m_index.count(path) != 0; }
  bool Empty() const { return m_files.empty(); }
  std::size_t StagedFiles() const { return m_files.size(); }

  // Brings every staged file to the disk and renames it over its target. False when any failed:
  // those keep their old targets; the others are in place.
  bool Commit();
  // Drops every staged file, leaving all targets as they were.
  void Discard();

 private:
  struct Staged {
    std::string path;
    std::string temp;
    int fd = -1;
    dev_t device = 0;
    std::size_t size = 0;
  };
  void Drop(std::size_t index);

  std::vector<Staged> m_files;
  std::unordered_map<std::string, std::size_t> m_index;
  std::size_t m_bytes = 0;
};

}  // namespace platform
