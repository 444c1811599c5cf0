#pragma once
// The publishing side of the loopback information server: the columns, departments and items of
// the information entry dialog. It answers the action texts ("Action=getdepartment",
// "Action=getservicedetail", sent as forward text packets 0x0C0A) with the requester's token, the
// index lists (0x0502, path "N\N" of column N), the items' content (0x0503) and attachments
// (0x0507) by their server paths, takes published items (3078) into the column named by their
// title's "[column]" prefix for the department of the served user, and marks voided items (3080).
// Every read of a request stays within its bytes. Thread-safe.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quoteserver {

// The department of the served user, whose published items it takes.
inline constexpr std::int32_t kPublishDepartment = 10000;

class PublishAnswers {
 public:
  PublishAnswers();

  // The answers to a request of the publishing side; nullopt for any other request.
  std::optional<std::vector<std::string>> Answer(std::span<const std::byte> request) const;

  // How many items were published and voided.
  int PublishedCount() const;
  int VoidedCount() const;

 private:
  struct Item {
    std::array<std::byte, 256> record{};
    std::string content;  // the content body (GBK)
    std::map<std::int32_t, std::string> attachments;
  };
  std::string ListAnswer(std::span<const std::byte> request, const std::string& path) const;
  std::string DataAnswer(std::span<const std::byte> request, const std::string& data) const;
  void AddItem(std::uint32_t column, std::uint32_t date, std::uint32_t time, const std::string& title,
               std::int32_t state, std::int32_t star, std::int32_t department, std::int32_t operatorNo,
               const std::string& content, const std::vector<std::pair<std::string, std::string>>& attachments);
  bool TakePublished(std::span<const std::byte> data) const;
  bool TakeVoided(std::span<const std::byte> data) const;

  mutable std::mutex m_mutex;
  mutable std::vector<Item> m_items;
  mutable int m_published = 0;
  mutable int m_voided = 0;
  mutable std::int32_t m_nextNumber = 3001;
};

}  // namespace quoteserver
