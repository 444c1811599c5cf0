// The extended list's saved arrangement: which hideable columns show, the widths, the order from
// the left and the sort column, with the list's style, in the owner's section of the profile.

#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/ListCtrl.h"
#include "controls/ListCtrlImpl.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace controls {
namespace {

void PutI32LE(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

std::int32_t GetI32LE(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | bytes[at + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(bits);
}

constexpr std::size_t kStateHead = 8;
constexpr std::size_t kStateColumn = 9;

std::string BlobKey(std::string_view key) { return std::string(key) + "0"; }
std::string StyleKey(std::string_view key) { return std::string(key) + "-Style0"; }

}  // namespace

std::string EncodeProfileBytes(std::span<const std::uint8_t> bytes) {
  std::string letters;
  letters.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    letters.push_back(static_cast<char>('A' + (byte & 0x0F)));
    letters.push_back(static_cast<char>('A' + (byte >> 4)));
  }
  return letters;
}

std::optional<std::vector<std::uint8_t>> DecodeProfileBytes(std::string_view letters) {
  if (letters.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(letters.size() / 2);
  for (std::size_t i = 0; i < letters.size(); i += 2) {
    const int low = letters[i] - 'A';
    const int high = letters[i + 1] - 'A';
    if (low < 0 || low > 15 || high < 0 || high > 15) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(low | (high << 4)));
  }
  return bytes;
}

std::vector<std::uint8_t> CListCtrlImpl::StateBlob() const {
  std::vector<std::uint8_t> blob;
  blob.reserve(kStateHead + kStateColumn * m_columns.size());
  PutI32LE(blob, GetColumnCount());
  PutI32LE(blob, m_sortColumn);
  for (int column = 0; column < GetColumnCount(); ++column) {
    const ListColumnState& state = *m_columns[static_cast<std::size_t>(column)];
    // A column the user cannot hide is saved as shown, so a restore never hides it.
    blob.push_back(state.visible || !state.hideable ? 1 : 0);
    PutI32LE(blob, state.visible ? GetColumnWidth(column) : state.savedWidth);
    PutI32LE(blob, state.order);
  }
  return blob;
}

bool CListCtrlImpl::SaveState(std::string_view section, std::string_view key) const {
  if (m_list == nullptr || m_columns.empty()) return false;
  const std::string path = settings::GetProfileFilePath();
  const bool written = platform::WriteProfileString(path, section, BlobKey(key), EncodeProfileBytes(StateBlob()));
  platform::WriteProfileString(path, section, StyleKey(key), std::to_string(static_cast<std::int32_t>(m_list->Style())));
  return written;
}

bool CListCtrlImpl::RestoreState(std::string_view section, std::string_view key) {
  if (m_list == nullptr) return false;
  const std::string path = settings::GetProfileFilePath();
  bool result = false;
  if (!m_columns.empty()) {
    if (const auto letters = platform::ReadProfileValue(path, section, BlobKey(key))) {
      if (const auto blob = DecodeProfileBytes(*letters)) result = ApplyStateBlob(*blob);
    }
  }
  const int current = static_cast<std::int32_t>(m_list->Style());
  const auto style = static_cast<std::uint32_t>(platform::ReadProfileInt(path, section, StyleKey(key), current));
  m_list->ModifyStyle(m_list->Style(), style);
  HeaderStyleChanged();
  return result;
}

bool CListCtrlImpl::ApplyStateBlob(std::span<const std::uint8_t> blob) {
  const auto count = m_columns.size();
  // A blob of another length or for another number of columns is not ours to apply.
  if (blob.size() < kStateHead || (blob.size() - kStateHead) % kStateColumn != 0) return true;
  const std::int64_t stored = GetI32LE(blob, 0);
  if (stored < 0 || static_cast<std::uint64_t>(stored) != count || blob.size() != kStateHead + kStateColumn * count) return true;
  const std::int64_t sortColumn = GetI32LE(blob, 4);
  if (std::llabs(sortColumn) > static_cast<std::int64_t>(count)) return false;
  SetSortColumn(static_cast<int>(sortColumn));
  std::vector<int> orders(count);
  std::vector<bool> taken(count, false);
  for (std::size_t column = 0; column < count; ++column) {
    const std::size_t at = kStateHead + kStateColumn * column;
    ListColumnState& state = *m_columns[column];
    const bool visible = blob[at] != 0;
    const int c = static_cast<int>(column);
    if (state.hideable && visible != state.visible) ShowColumn(c, visible);
    int width = GetI32LE(blob, at + 1);
    if (width < 1) width = state.visible ? GetColumnWidth(c) : state.savedWidth;
    SetColumnWidth(c, width);
    const std::int32_t order = GetI32LE(blob, at + 5);
    // Orders must stay a permutation of the columns; a blob that breaks it ends the restore
    // before any order is changed.
    if (order < 0 || static_cast<std::size_t>(order) >= count || taken[static_cast<std::size_t>(order)]) return false;
    taken[static_cast<std::size_t>(order)] = true;
    orders[column] = order;
  }
  for (std::size_t column = 0; column < count; ++column) m_columns[column]->order = orders[column];
  SyncHeaderOrder();
  RedrawSortMarks();
  return true;
}

}  // namespace controls
