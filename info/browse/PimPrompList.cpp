#include "info/browse/PimPrompList.h"

#include <QtWidgets/QStatusBar>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "childframe/CZQChildFrame.h"
#include "childframe/InfoUserSettings.h"
#include "controls/ListCtrl.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/IniFile.h"
#include "foundation/IniStore.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "info/browse/DlgDownloadAttachFile.h"
#include "info/service/InfoPageViews.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "settings/InfoRights.h"

namespace info {
namespace {

constexpr char kPimRingSection[] = "PROMP";
constexpr char kPimSystemInfoSection[] = "_系统信息_";
// The sub-code of "ORV_GET_ORVMAIN" that has the page frame open the grade application.
constexpr platform::WParam kPimGradeApplicationSubCode = 108;
constexpr platform::LParam kPimGradeApplicationArgument = 38;

ColumnTitlesRequest& PimTitlesRequestSlot() {
  static ColumnTitlesRequest request;
  return request;
}

void PimRegisterPromptListTemplate() {
  controls::DialogTemplate t;
  t.id = kPromptListTemplate;
  t.caption = "信息列表";
  t.size = QSize(300, 180);
  t.items = {controls::DialogItem{kPromptListControl, controls::ItemKind::ListView, "", QRect(0, 0, 300, 180), 0}};
  controls::RegisterDialogTemplate(std::move(t));
}

std::int32_t PimReadI32(const std::array<std::byte, kPromptRecordBytes>& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(value);
}

std::string PimReadText(const std::array<std::byte, kPromptRecordBytes>& bytes, std::size_t offset, std::size_t width) {
  return platform::GbkFieldToUtf8(std::span<const std::byte>(bytes.data() + offset, width));
}

}  // namespace

std::string GetInfoTempPath(std::string_view folderName, int number) {
  if (number < 1 || folderName.empty() || !foundation::IsPlainFileName(folderName)) return {};
  char tail[32];
  std::snprintf(tail, sizeof tail, "/%d/", number);
  const std::string path = foundation::GetAppDirectory() + "Temp/" + std::string(folderName) + tail;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return path;
}

PromptRecord DecodePromptRecord(std::string_view letters) {
  PromptRecord record;
  const std::vector<std::byte> decoded = foundation::DecodeLetterPairs(letters);
  std::copy_n(decoded.begin(), std::min(decoded.size(), kPromptRecordBytes), record.bytes.begin());
  record.itemId = PimReadI32(record.bytes, 16);
  record.path = PimReadText(record.bytes, 20, 67);
  record.date = PimReadI32(record.bytes, 87);
  record.time = PimReadI32(record.bytes, 91);
  record.title = PimReadText(record.bytes, 95, 64);
  record.column = PimReadI32(record.bytes, 283);
  return record;
}

std::string PromptItemText(const PromptRecord& record) {
  char head[96];
  std::snprintf(head, sizeof head, "%4d年%02d月%02d日%02d:%02d:%02d  ", record.date / 10000, record.date / 100 % 100,
                record.date % 100, record.time / 10000, record.time / 100 % 100, record.time % 100);
  return head + record.title;
}

std::vector<PromptRecord> ReadPromptRing(const std::string& file) {
  std::vector<PromptRecord> records;
  int count = 0, next = 0;
  foundation::ReadIniInt(kPimRingSection, "LISTCOUNT", count, file);
  foundation::ReadIniInt(kPimRingSection, "LIST", next, file);
  if (count <= 0) return records;
  // Newest first: LIST - 1 down to 0, then LISTCOUNT - 1 down to LIST; LISTCOUNT slots at most.
  int slot = next - 1;
  for (int walked = 0; walked < count; ++walked, --slot) {
    if (slot < 0) slot = count - 1;
    std::string value;
    if (!foundation::ReadIniString(kPimRingSection, std::to_string(slot), value, file) || value.empty()) continue;
    records.push_back(DecodePromptRecord(value));
  }
  return records;
}

std::string PromptFileTitle(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) path = path.substr(0, dot);
  return std::string(path);
}

std::atomic<std::int32_t>& PendingInfoItemId() {
  static std::atomic<std::int32_t> id{-1};
  return id;
}

int IsInfoColumnBlocked(std::int32_t column) {
  if (!settings::GetInfoChecksOn()) return 0;
  const auto& byNumber = settings::GetInfoRights().byNumber;
  const auto it = byNumber.find(column);
  return it == byNumber.end() || it->second == 0 ? 1 : 0;
}

void InstallColumnTitlesRequest(ColumnTitlesRequest request) { PimTitlesRequestSlot() = std::move(request); }

void RequestInfoColumnTitles(const std::string& section, const std::string& key, QWidget* treePage) {
  if (PimTitlesRequestSlot()) {
    PimTitlesRequestSlot()(section, key, treePage);
    return;
  }
  // The answer's first title goes to the information tree page, which the title download opens.
  (void)treePage;
  OpenColumnTitlesDownload(section, key);
}

CPimPrompList::CPimPrompList(QWidget* parent) : COrvBaseDialog(kPromptListTemplate, parent) {
  if (controls::FindDialogTemplate(kPromptListTemplate) == nullptr) PimRegisterPromptListTemplate();
}

CPimPrompList::~CPimPrompList() = default;

controls::CListCtrl* CPimPrompList::List() const {
  return qobject_cast<controls::CListCtrl*>(GetDlgItem(kPromptListControl));
}

std::string CPimPrompList::RingFilePath() {
  if (childframe::GetActiveChildFrame() == nullptr) return {};
  const std::string folder = GetInfoTempPath(childframe::GetLoginUserName(), 2);
  return folder.empty() ? std::string() : folder + "PrompList.dat";
}

bool CPimPrompList::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  setWindowTitle(QStringLiteral("信息列表"));
  if (controls::CListCtrl* list = List()) {
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OnDblClkList(); });
  }
  FillList();
  return true;
}

int CPimPrompList::FillList() { return FillListFrom(RingFilePath()); }

int CPimPrompList::FillListFrom(const std::string& file) {
  controls::CListCtrl* list = List();
  if (list == nullptr) return 1;
  list->DeleteAllItems();
  m_records.clear();
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setRootIsDecorated(false);
  if (list->GetColumnCount() == 0) list->InsertColumn(0, "标题列表", std::max(40, list->viewport()->width() - 20));
  if (file.empty()) return 1;
  std::vector<PromptRecord> records = ReadPromptRing(file);
  // The list sorts by its text, descending: the newest notice first whatever the slot order.
  std::stable_sort(records.begin(), records.end(),
                   [](const PromptRecord& a, const PromptRecord& b) { return PromptItemText(a) > PromptItemText(b); });
  for (PromptRecord& record : records) {
    const int row = list->InsertItem(list->GetItemCount(), PromptItemText(record));
    m_records.push_back(std::make_unique<PromptRecord>(std::move(record)));
    list->SetItemData(row, static_cast<std::intptr_t>(m_records.size() - 1));
  }
  return 1;
}

void CPimPrompList::OnDblClkList() {
  controls::CListCtrl* list = List();
  if (list == nullptr || list->currentItem() == nullptr || !list->currentItem()->isSelected()) return;
  const int row = list->indexOfTopLevelItem(list->currentItem());
  const std::intptr_t index = list->GetItemData(row);
  if (index < 0 || static_cast<std::size_t>(index) >= m_records.size() || !m_records[static_cast<std::size_t>(index)]) return;
  const PromptRecord& record = *m_records[static_cast<std::size_t>(index)];
  if (record.column != 0 && IsInfoColumnBlocked(record.column)) {
    const platform::MessageBoxAnswer answer = platform::MessageBox(
        this, "您目前的级别已经不够看该条资讯，是否马上提升你的级别？",
        {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 1});
    if (answer == platform::MessageBoxAnswer::Yes) {
      if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
        const platform::MessageId message = frame::GetOrvMainMessage();
        platform::PostMessage(frame->Handle(), message, message + kPimGradeApplicationSubCode, kPimGradeApplicationArgument);
      }
    }
    return;
  }
  QWidget* page = OpenInfoTreePage(InfoBrowseContent{});
  const std::string name = PromptFileTitle(record.path);
  foundation::WriteIniString(kPimSystemInfoSection, name, name + "\\" + name + ";" + name + "\\%s",
                             foundation::GetPathByKind(foundation::path_kind::kSetting) + "InfoTree.ini");
  RequestInfoColumnTitles(kPimSystemInfoSection, name, page);
  PendingInfoItemId() = record.itemId;
  m_records[static_cast<std::size_t>(index)].reset();
  OnOK();
}

namespace {

void PimOpenPromptListFromCell(QWidget* cell) { OpenPromptList(cell != nullptr ? cell->window() : nullptr); }

// The status bar's information cell: a click opens the notice list.
class CPimPromptCell : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      // After the click has ended: the list is modal.
      QPointer<QWidget> self(this);
      QMetaObject::invokeMethod(
          this, [self] { if (self) PimOpenPromptListFromCell(self); }, Qt::QueuedConnection);
    }
  }
};

}  // namespace

void OpenPromptList(QWidget* parent) {
  CPimPrompList dialog(parent);
  dialog.DoModal();
}

// The room (pixels) right of the prompt cell's text, the status bar's last cell.
constexpr int kLastCellRightRoom = 6;

void AddPromptListCell(QStatusBar* statusBar) {
  if (statusBar == nullptr) return;
  // A label like the bar's other cells, so that the bar keeps its height.
  auto* cell = new CPimPromptCell(statusBar);
  cell->setObjectName(QStringLiteral("PromptListCell"));
  cell->setText(QStringLiteral("信息"));
  // The bar's last cell: its text keeps a little room from the window's right edge, where it read as cut.
  cell->setContentsMargins(0, 0, kLastCellRightRoom, 0);
  cell->setToolTip(QStringLiteral("信息列表"));
  cell->setCursor(Qt::PointingHandCursor);
  statusBar->addPermanentWidget(cell);
}

}  // namespace info
