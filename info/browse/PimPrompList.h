#pragma once
// CPimPrompList, "信息列表": the notices that the information server pushed and the pop-up prompt
// stored in the small ring "PrompList.dat" of the signed-in user, newest first. A double click
// opens a notice: when the user's grade does not open its column it offers the grade application,
// otherwise it enters the column in "InfoTree.ini", has its titles fetched and closes. Opened from
// the status bar's information cell. Modal; user-interface thread only.

#include <QtCore/QPointer>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"

class QStatusBar;
class QWidget;

namespace controls {
class CListCtrl;
}  // namespace controls

namespace info {

inline constexpr int kPromptListTemplate = 10293;
inline constexpr int kPromptListControl = 10427;
inline constexpr std::size_t kPromptRecordBytes = 340;
inline constexpr std::int16_t kPromptRecordType = 2310;

// The per-user temporary folder "<program>/Temp/<folder>/<number>/", created; "" for a number
// below 1 or a folder name that is empty or not a plain file name (no separators, not "." or "..").
std::string GetInfoTempPath(std::string_view folderName, int number);

// A pushed notice as the ring keeps it (the fields the list reads).
struct PromptRecord {
  std::array<std::byte, kPromptRecordBytes> bytes{};
  std::int32_t itemId = 0;
  std::string path;   // the item's information file
  std::int32_t date = 0;
  std::int32_t time = 0;
  std::string title;
  std::int32_t column = 0;
};
// Decodes a slot's letter pairs into a record; bytes missing from a short value stay 0.
PromptRecord DecodePromptRecord(std::string_view letters);
// The list text: "YYYY年MM月DD日hh:mm:ss  " followed by the title.
std::string PromptItemText(const PromptRecord& record);
// The records of a ring file, newest slot first; empty slots give none.
std::vector<PromptRecord> ReadPromptRing(const std::string& file);
// The bare file name of a path: no folders, no extension.
std::string PromptFileTitle(std::string_view path);

// The program-wide id of the information item that the browser selects when it next lists titles;
// -1 when none.
std::atomic<std::int32_t>& PendingInfoItemId();

// Whether the user's grade keeps the column closed: 1 while the rights checks are on and the column
// is not granted (not listed, or listed with 0).
int IsInfoColumnBlocked(std::int32_t column);

// Fetching the titles of an information-tree entry into the information tree page (the title
// download dialog "下载资讯标题"); tests install their own.
using ColumnTitlesRequest = std::function<void(const std::string& section, const std::string& key, QWidget* treePage)>;
void InstallColumnTitlesRequest(ColumnTitlesRequest request);
void RequestInfoColumnTitles(const std::string& section, const std::string& key, QWidget* treePage);

class CPimPrompList : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CPimPrompList(QWidget* parent = nullptr);
  ~CPimPrompList() override;

  bool OnInitDialog() override;
  int FillList();
  // FillList's reading of a ring file (empty: the list stays empty).
  int FillListFrom(const std::string& file);
  void OnDblClkList();

  // The ring file read by FillList ("" when there is no signed-in user).
  static std::string RingFilePath();
  controls::CListCtrl* List() const;

 private:
  std::vector<std::unique_ptr<PromptRecord>> m_records;
};

// The information cell of the status bar: a click opens "信息列表".
void AddPromptListCell(QStatusBar* statusBar);
// Opens "信息列表" modally over the parent.
void OpenPromptList(QWidget* parent);

}  // namespace info
