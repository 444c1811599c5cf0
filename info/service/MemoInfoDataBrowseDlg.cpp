#include "info/service/MemoInfoDataBrowseDlg.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "childframe/KeyboardWizard.h"
#include "commands/ViewCommands.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/CStockRecord.h"
#include "foundation/RunLog.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "pages/CViewCutPage.h"
#include "platform/MessageBox.h"

namespace info {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace mb = memo_book;

// A list's double-click report carries a row record.
constexpr platform::WParam kListRowReport = 515;
// The list reports a new selection with its style (21) and the row's record.
constexpr platform::WParam kListSelection = 21;
// The lower edge of the window below the list, and above it when the list is folded away.
constexpr int kBelowList = 32;
constexpr int kAboveList = 2;
// The initial instrument until one is set.
constexpr foundation::MarketType kFirstMarket = 4609;

void RegisterMemoBookTemplate() {
  DialogTemplate t;
  t.id = kMemoBookTemplate;
  t.caption = kMemoBookCaption;
  t.size = {310, 262};
  constexpr std::uint32_t hidden = controls::item_style::kHidden;
  t.items.push_back({-1, ItemKind::Static, "标题:", {7, 8, 24, 10}});
  t.items.push_back({mb::kSubject, ItemKind::Edit, "", {32, 6, 152, 13}, hidden});
  t.items.push_back({-1, ItemKind::Static, "时间:", {190, 8, 22, 10}});
  t.items.push_back({mb::kDate, ItemKind::Custom, "", {212, 6, 91, 13}});
  t.items.push_back({mb::kPlaceholder, ItemKind::Static, "", {7, 23, 296, 110}, hidden});
  t.items.push_back({mb::kSave, ItemKind::PushButton, "保存(&S)", {7, 138, 50, 14}});
  t.items.push_back({mb::kNew, ItemKind::PushButton, "新建(&N)", {61, 138, 50, 14}});
  t.items.push_back({mb::kDelete, ItemKind::PushButton, "删除(&D)", {115, 138, 50, 14}});
  t.items.push_back({mb::kMore, ItemKind::PushButton, "更多记录(&H)", {169, 138, 60, 14}});
  t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "关闭(&C)", {253, 138, 50, 14}});
  t.items.push_back({mb::kPrevious, ItemKind::PushButton, "前", {233, 138, 8, 14}, hidden});
  t.items.push_back({mb::kNext, ItemKind::PushButton, "后", {243, 138, 8, 14}, hidden});
  t.items.push_back({-1, ItemKind::Static, "查找代码(&F):", {7, 160, 52, 10}});
  t.items.push_back({mb::kCodes, ItemKind::Custom, "", {60, 158, 140, 13}});
  t.items.push_back({mb::kList, ItemKind::ListView, "", {7, 175, 296, 80}});
  controls::RegisterDialogTemplate(std::move(t));
}

std::uint32_t DateOf(const QDate& date) {
  return date.isValid() ? static_cast<std::uint32_t>(date.year() * 10000 + date.month() * 100 + date.day()) : 0;
}

QDate DateFrom(std::uint32_t date) {
  return QDate(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
}

std::string ListDate(std::uint32_t date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u/%02u/%02u", date / 10000, date / 100 % 100, date % 100);
  return text;
}

std::uint32_t Now() { return static_cast<std::uint32_t>(QDateTime::currentSecsSinceEpoch()); }

// "code name" of a code text, the name only when the instrument is known.
std::string CodeEntry(const std::string& codeText) {
  const foundation::CStockRecord* stock =
      marketdata::FindStockByText(codeText, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  return stock != nullptr ? codeText + " " + stock->GetName() : codeText;
}

}  // namespace

CMemoInfoDataBrowseDlg::CMemoInfoDataBrowseDlg(QWidget* parent)
    : controls::COrvBaseDialog(kMemoBookTemplate, parent),
      m_stock(foundation::StockCode(kFirstMarket, "000001")) {
  if (controls::FindDialogTemplate(kMemoBookTemplate) == nullptr) RegisterMemoBookTemplate();
}

CMemoInfoDataBrowseDlg::~CMemoInfoDataBrowseDlg() = default;

void CMemoInfoDataBrowseDlg::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, mb::kList, m_list);
  controls::DDX_ControlEx(exchange, mb::kDate, m_date);
  controls::DDX_ControlEx(exchange, mb::kCodes, m_codes);
}

bool CMemoInfoDataBrowseDlg::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  m_date.setDisplayFormat(QStringLiteral("yyyy-MM-dd dddd"));
  m_date.setDateRange(QDate(1978, 1, 1), QDate(2038, 1, 1));
  m_date.setCalendarPopup(true);
  // Their places in the template are plain place holders, which take no focus.
  m_date.setFocusPolicy(Qt::StrongFocus);
  m_codes.setFocusPolicy(Qt::StrongFocus);
  m_date.setDate(QDate::currentDate());
  m_list.SetListStyle(21);
  m_list.SetDragEnabled(false);
  m_list.header()->setStretchLastSection(false);
  m_codes.setEditable(true);
  m_codes.setInsertPolicy(QComboBox::NoInsert);
  // The editors take the places of the hidden subject edit and placeholder.
  m_content = new CRichEditViewExt(this, false);
  m_title = new CRichEditViewExt(this, true);
  controls::SetControlId(m_content, mb::kContentEditor);
  controls::SetControlId(m_title, mb::kTitleEditor);
  for (CRichEditViewExt* editor : {m_content.data(), m_title.data()}) {
    editor->setFont(font());
    editor->show();
    connect(editor, &QTextEdit::textChanged, this, [this] { OnEdited(); });
  }
  setTabOrder(m_title, &m_date);
  setTabOrder(&m_date, m_content);
  connect(&m_date, &QDateEdit::dateChanged, this, [this] { OnEdited(); });
  connect(&m_codes, &QComboBox::activated, this, [this](int index) {
    const std::string text = m_codes.itemText(index).toStdString();
    const foundation::CStockRecord* stock =
        marketdata::FindStockByText(text.substr(0, 6), 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
    if (stock != nullptr) ChooseInstrument(stock->Code());
  });
  FillCodeCombo();
  m_fullHeight = height();
  Layout();
  UpdateButtons(nullptr);
  m_recordListFlag = false;
  return true;
}

std::string CMemoInfoDataBrowseDlg::CodeText() const { return m_stock.GetCodeText(); }

void CMemoInfoDataBrowseDlg::SetStock(const foundation::StockCode* code, bool noLoad) {
  if (code != nullptr && !code->IsNull()) m_stock = *code;
  const std::string entry = CodeEntry(CodeText());
  m_loading = true;
  m_codes.setEditText(QString::fromStdString(entry));
  m_loading = false;
  setWindowTitle(QString::fromStdString("备忘录 [ " + entry + " ] "));
  ResetList(noLoad);
}

void CMemoInfoDataBrowseDlg::ResetList(bool noLoad) {
  m_loading = true;
  m_shown = nullptr;
  m_shownText.clear();
  m_list.DeleteAllItems();
  if (m_content) m_content->clear();
  if (m_title) m_title->clear();
  SetDlgItemText(mb::kSubject, "");
  m_loading = false;
  if (noLoad) return;
  if (m_list.GetColumnCount() == 0) {
    const int width = std::max(0, m_list.width() - 20);
    m_list.InsertColumn(0, "标题", width * 80 / 100);
    m_list.InsertColumn(1, "时间", width * 20 / 100);
  }
  LoadIndex();
}

bool CMemoInfoDataBrowseDlg::LoadIndex() {
  std::vector<MemoRecord> records;
  MemoIndexRepair repair;
  m_userDeleted = false;
  const std::string code = CodeText();
  const bool read = LoadMemoIndex(code, records, &repair);
  if (repair.rebuilt) {
    // A damaged index once cost the instrument's memo texts: the book rebuilt it from them.
    const std::string name = MemoFolderName(code) + ".idx";
    const std::string text = "备忘录索引“" + name + "”已损坏，已根据找到的备忘录正文重建：共 " +
                             std::to_string(records.size()) + " 篇（其中 " + std::to_string(repair.recovered) +
                             " 篇由正文恢复）。原索引另存为 " + name + ".damaged。";
    foundation::WriteRunLog(text);
    m_repairNotice = text;
    // Told once the list shows what was found, after the caller's own work.
    QTimer::singleShot(0, this, [self = QPointer<CMemoInfoDataBrowseDlg>(this)] {
      if (self.isNull() || self->m_repairNotice.empty()) return;
      const std::string notice = std::exchange(self->m_repairNotice, std::string());
      platform::MessageBox(self.data(), notice, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    });
  }
  for (const MemoRecord& record : records) {
    m_records.push_back(std::make_unique<MemoRecord>(record));
    PutListItem(m_records.back().get(), -1);
  }
  if (m_list.GetItemCount() > 0) SelectRow(0);
  else UpdateButtons(nullptr);
  return read;
}

void CMemoInfoDataBrowseDlg::SaveIndex() {
  const std::string code = CodeText();
  const bool hadFolder = !MemoFolderPath(code).empty() && QDir(QString::fromStdString(MemoFolderPath(code))).exists();
  if (m_list.GetItemCount() == 0) {
    // The folder goes only when the user deleted its last memos here: a list that came up empty
    // (an index that could not be read) deletes nothing.
    if (code.empty() || !m_userDeleted) return;
    RemoveMemoFolder(code);
  } else {
    std::vector<MemoRecord> kept;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
      MemoRecord* record = RecordOfRow(row);
      if (record == nullptr || MemoState(*record) == kMemoNew) continue;
      SetMemoState(*record, kMemoSaved);
      kept.push_back(*record);
    }
    if (WriteMemoRecords(code, kept) && !hadFolder && !code.empty()) AddCodeToCombo(m_codes, code);
  }
  // The page that shows the instrument reads its memo marks again.
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  views::CZQBaseView* view = frame != nullptr ? commands::GetActiveZQView(*frame) : nullptr;
  auto* page = dynamic_cast<pages::CViewCutPage*>(view);
  const foundation::CStockRecord* stock = page != nullptr ? page->GetStockForMode() : nullptr;
  if (page == nullptr || page->IsTableMode() || stock == nullptr || stock->Code().GetCodeText() != code) return;
  page->OnSettingsChange(frame::CompileUpdateDataMessage(), 0);
}

std::string CMemoInfoDataBrowseDlg::ReadContent(const MemoRecord* record) const {
  return record != nullptr ? ReadMemoContent(CodeText(), *record) : std::string();
}

int CMemoInfoDataBrowseDlg::WriteContent(MemoRecord* record, const std::string& text) {
  if (record == nullptr) return -1;
  const std::string code = CodeText();
  const std::string folder = MemoFolderPath(code);
  const bool hadFolder = !folder.empty() && QDir(QString::fromStdString(folder)).exists();
  if (!WriteMemoContent(code, *record, text)) return 0;
  if (!hadFolder && !code.empty()) AddCodeToCombo(m_codes, code);
  SetMemoState(*record, kMemoSaved);
  UpdateButtons(record);
  return 1;
}

int CMemoInfoDataBrowseDlg::PutListItem(MemoRecord* record, int row) {
  if (record == nullptr) return -1;
  if (row < 0 || row >= m_list.GetItemCount()) {
    row = m_list.InsertItem(m_list.GetItemCount(), MemoTitle(*record));
    if (row < 0) return -1;
  }
  m_list.SetItemText(row, 0, MemoTitle(*record));
  m_list.SetItemText(row, 1, ListDate(MemoDate(*record)));
  m_list.SetItemData(row, reinterpret_cast<std::intptr_t>(record));
  return row;
}

void CMemoInfoDataBrowseDlg::SaveCurrent(bool keepDate) {
  std::string text = m_content ? m_content->Text() : std::string();
  if (text.empty()) text = kMemoEmptyText;
  std::string title = m_title ? m_title->Text() : std::string();
  if (title.empty()) {
    title = TitleOfText(text);
    m_loading = true;
    if (m_title) m_title->SetText(title);
    m_loading = false;
  }
  MemoRecord* record = m_shown;
  if (record == nullptr) record = NewRecord(0);
  if (!keepDate) SetMemoDate(*record, PickerDate());
  SetMemoTitle(*record, title);
  if (WriteContent(record, text) != 1) return;
  const int row = RowOf(record);
  const int put = PutListItem(record, row);
  m_shownText = text;
  if (row < 0 && put >= 0) {
    m_shown = record;
    SelectRow(put);
  }
}

void CMemoInfoDataBrowseDlg::AddMemo(const std::string& title, const std::string& text) {
  MemoRecord* record = NewRecord(DateOf(QDate::currentDate()));
  SetMemoTitle(*record, title.empty() ? TitleOfText(text) : TitleOfText(title));
  const int row = PutListItem(record, -1);
  if (row < 0) return;
  SelectRow(row);
  SetMemoState(*record, kMemoNew);
  UpdateButtons(record);
  if (m_content) m_content->SetText(text);
}

void CMemoInfoDataBrowseDlg::UpdateButtons(const MemoRecord* record) {
  const bool text = EditorsHoldText();
  if (QWidget* save = GetDlgItem(mb::kSave)) save->setEnabled(text);
  if (QWidget* remove = GetDlgItem(mb::kDelete)) remove->setEnabled(record != nullptr);
}

void CMemoInfoDataBrowseDlg::FillCodeCombo() {
  m_loading = true;
  m_codes.clear();
  for (const std::string& name : MemoFolderNames()) {
    // The memos of no instrument are no instrument to choose.
    if (name != kMemoDefaultFolder) AddCodeToCombo(m_codes, name);
  }
  m_loading = false;
}

int CMemoInfoDataBrowseDlg::AddCodeToCombo(QComboBox& combo, const std::string& codeText) {
  for (int i = 0; i < combo.count(); ++i) {
    if (combo.itemText(i).toStdString().substr(0, 6) == codeText.substr(0, 6)) return i;
  }
  const QString edit = combo.currentText();
  combo.addItem(QString::fromStdString(CodeEntry(codeText)));
  // Adding an item to an empty box would show it in place of what the box showed.
  if (combo.isEditable()) combo.setEditText(edit);
  return combo.count() - 1;
}

bool CMemoInfoDataBrowseDlg::ShownNeedsSaving() const {
  if (m_shown == nullptr) return false;
  // A new memo with nothing typed yet is no memo: it is not saved as "请输入".
  return MemoState(*m_shown) == kMemoChanged || (MemoState(*m_shown) == kMemoNew && EditorsHoldText());
}

bool CMemoInfoDataBrowseDlg::EditorsHoldText() const {
  return (m_title && !m_title->toPlainText().isEmpty()) || (m_content && !m_content->toPlainText().isEmpty());
}

std::uint32_t CMemoInfoDataBrowseDlg::PickerDate() const { return DateOf(m_date.date()); }

void CMemoInfoDataBrowseDlg::SetPickerDate(std::uint32_t date) {
  const QDate shown = date != 0 ? DateFrom(date) : QDate::currentDate();
  m_date.setDate(shown.isValid() ? shown : QDate::currentDate());
}

int CMemoInfoDataBrowseDlg::RowOf(const MemoRecord* record) const {
  if (record == nullptr) return -1;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (m_list.GetItemData(row) == reinterpret_cast<std::intptr_t>(record)) return row;
  }
  return -1;
}

MemoRecord* CMemoInfoDataBrowseDlg::RecordOfRow(int row) const {
  if (row < 0 || row >= m_list.GetItemCount()) return nullptr;
  const auto data = m_list.GetItemData(row);
  for (const auto& record : m_records) {
    if (reinterpret_cast<std::intptr_t>(record.get()) == data) return record.get();
  }
  return nullptr;
}

MemoRecord* CMemoInfoDataBrowseDlg::NewRecord(std::uint32_t date) {
  std::vector<const MemoRecord*> taken;
  for (const auto& record : m_records) taken.push_back(record.get());
  m_records.push_back(std::make_unique<MemoRecord>());
  MemoRecord* record = m_records.back().get();
  SetMemoStamp(*record, NewMemoStamp(CodeText(), taken, Now()));
  SetMemoDate(*record, date);
  return record;
}

void CMemoInfoDataBrowseDlg::SelectRow(int row) {
  if (row < 0 || row >= m_list.GetItemCount()) return;
  m_list.SetSelectionMark(row);
  if (QTreeWidgetItem* item = m_list.topLevelItem(row)) {
    m_list.setCurrentItem(item);
    m_list.scrollToItem(item);
  }
  // The list reports the selection itself; a row that was current already is shown here.
  ShowMemo(RecordOfRow(row));
}

void CMemoInfoDataBrowseDlg::ShowMemo(MemoRecord* record) {
  if (record != nullptr && record == m_shown) return;
  if (ShownNeedsSaving()) SaveCurrent(true);
  m_loading = true;
  if (record != nullptr) {
    m_shownText = ReadContent(record);
    if (m_content) m_content->SetText(m_shownText);
    const std::string title = MemoTitle(*record);
    if (m_title) m_title->SetText(title);
    SetDlgItemText(mb::kSubject, title);
    SetPickerDate(MemoDate(*record));
  } else {
    m_shownText.clear();
    if (m_content) m_content->clear();
    if (m_title) m_title->clear();
    SetDlgItemText(mb::kSubject, "");
    SetPickerDate(0);
  }
  m_loading = false;
  m_shown = record;
  UpdateButtons(record);
}

void CMemoInfoDataBrowseDlg::OnEdited() {
  if (m_loading || m_title == nullptr || m_content == nullptr) return;
  // Any change counts, also one to the text while the title is still empty: it is saved when the
  // user moves on.
  if (m_shown == nullptr) {
    UpdateButtons(nullptr);
    return;
  }
  if (MemoState(*m_shown) != kMemoNew) {
    const bool changed = m_title->Text() != MemoTitle(*m_shown) || PickerDate() != MemoDate(*m_shown) ||
                         m_content->Text() != m_shownText;
    if (changed) SetMemoState(*m_shown, kMemoChanged);
  }
  UpdateButtons(m_shown);
}

void CMemoInfoDataBrowseDlg::OnNew() {
  // What was typed into an empty book becomes its first memo.
  if (m_list.GetItemCount() == 0 && EditorsHoldText()) SaveCurrent(false);
  const std::uint32_t date = PickerDate() != 0 ? PickerDate() : DateOf(QDate::currentDate());
  MemoRecord* record = NewRecord(date);
  const int row = PutListItem(record, -1);
  if (row >= 0) {
    SelectRow(row);
    SetPickerDate(date);
    SetMemoState(*record, kMemoNew);
  }
  UpdateButtons(record);
  if (m_title) m_title->setFocus();
}

void CMemoInfoDataBrowseDlg::OnDelete() {
  const int row = RowOf(m_shown);
  if (row < 0) return;
  const platform::MessageBoxAnswer answer = platform::MessageBox(
      this, kMemoDeleteQuestion, {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question});
  if (answer != platform::MessageBoxAnswer::Yes) return;
  // The memo goes from the list; its content file stays, the index forgets it at the next write.
  m_userDeleted = true;
  m_shown = nullptr;
  m_loading = true;
  m_list.DeleteItem(row);
  m_loading = false;
  if (m_list.GetItemCount() > 0) {
    SelectRow(std::max(0, row - 1));
  } else {
    ShowMemo(nullptr);
  }
}

void CMemoInfoDataBrowseDlg::OnMore() {
  m_recordListFlag = !m_recordListFlag;
  Layout();
  if (m_recordListFlag) {
    m_list.setFocus();
  } else if (m_title && (focusWidget() == nullptr || focusWidget() == &m_list)) {
    m_title->setFocus();
  }
}

void CMemoInfoDataBrowseDlg::SaveAndSwitch(const foundation::StockCode& code) {
  if (ShownNeedsSaving() || (m_shown == nullptr && EditorsHoldText())) SaveCurrent(false);
  SaveIndex();
  SetStock(&code, false);
}

void CMemoInfoDataBrowseDlg::ChooseInstrument(const foundation::StockCode& code) {
  if (code.IsNull() || code == m_stock) return;
  SaveAndSwitch(code);
}

void CMemoInfoDataBrowseDlg::CloseBook() {
  if (m_closing) return;
  m_closing = true;
  if (ShownNeedsSaving() || (m_shown == nullptr && EditorsHoldText())) SaveCurrent(false);
  SaveIndex();
  m_shown = nullptr;
  m_list.DeleteAllItems();
  m_records.clear();
  DestroyWindow();
}

void CMemoInfoDataBrowseDlg::Layout() {
  if (!IsCreated() || m_content == nullptr || m_title == nullptr) return;
  if (QWidget* subject = GetDlgItem(mb::kSubject)) m_title->setGeometry(subject->geometry());
  if (QWidget* placeholder = GetDlgItem(mb::kPlaceholder)) m_content->setGeometry(placeholder->geometry());
  const QFontMetrics metrics(font());
  const int w = std::max(1, metrics.horizontalAdvance(u'A'));
  if (m_list.GetColumnCount() >= 2) {
    m_list.setColumnWidth(0, std::max(40, m_list.width() - 26 * w - 20));
    m_list.setColumnWidth(1, 15 * w);
  }
  const int bottom = m_recordListFlag ? m_codes.geometry().top() - kAboveList : m_list.geometry().bottom() + kBelowList;
  if (bottom > 0 && height() != bottom) resize(width(), bottom);
  update();
}

void CMemoInfoDataBrowseDlg::OnSize(int width, int height) {
  controls::COrvBaseDialog::OnSize(width, height);
  if (width + height > 0 && m_content != nullptr && m_title != nullptr) {
    if (QWidget* subject = GetDlgItem(mb::kSubject)) m_title->setGeometry(subject->geometry());
    if (QWidget* placeholder = GetDlgItem(mb::kPlaceholder)) m_content->setGeometry(placeholder->geometry());
  }
}

bool CMemoInfoDataBrowseDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case mb::kNew: OnNew(); return true;
    case mb::kDelete: OnDelete(); return true;
    case mb::kSave:
      // The index too: a memo saved stays listed even when the program ends before the book closes,
      // and the page marks its day at once.
      SaveCurrent(false);
      if (m_shown != nullptr && MemoState(*m_shown) == kMemoSaved) SaveIndex();
      return true;
    case mb::kMore: OnMore(); return true;
    case mb::kPrevious:
    case mb::kNext: {
      const int row = RowOf(m_shown) + (id == mb::kNext ? 1 : -1);
      if (row >= 0 && row < m_list.GetItemCount()) SelectRow(row);
      m_list.setFocus();
      return true;
    }
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

bool CMemoInfoDataBrowseDlg::PreTranslateMessage(const controls::KeyMessage& message) {
  if (message.message != controls::key_msg::kKeyDown) return controls::COrvBaseDialog::PreTranslateMessage(message);
  QWidget* focus = QApplication::focusWidget();
  const bool enter = message.key == Qt::Key_Return || message.key == Qt::Key_Enter;
  if (enter && (message.modifiers & Qt::ControlModifier) != 0) {
    CloseBook();
    return true;
  }
  const auto within = [focus](const QWidget* control) {
    return focus != nullptr && (focus == control || control->isAncestorOf(focus));
  };
  if (enter && within(&m_date)) {
    if (m_content) m_content->setFocus();
    return true;
  }
  if (enter && within(&m_list)) {
    if (m_title) m_title->setFocus();
    return true;
  }
  if (within(&m_codes)) {
    const bool plain = (message.modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && childframe::HandleKeyboardWizardKey(this, {childframe::kKeyMessageDown, message.key, 0}) != 0) {
      return true;
    }
  }
  if (message.key == Qt::Key_Delete && within(&m_list)) {
    OnDelete();
    return true;
  }
  // Inside the editors Enter is theirs.
  if (enter && (within(m_content) || within(m_title))) return false;
  return controls::COrvBaseDialog::PreTranslateMessage(message);
}

platform::LResult CMemoInfoDataBrowseDlg::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                    platform::LParam lParam) {
  if (message == controls::kMsgListNotify && wParam == kListSelection) {
    auto* record = reinterpret_cast<MemoRecord*>(lParam);
    // Only a record this window owns and lists.
    if (!m_loading && RowOf(record) >= 0) ShowMemo(RecordOfRow(RowOf(record)));
    return 1;
  }
  if (message == frame::CompileDragDataMessage() && lParam != 0) {
    // The memo list's own reports (a row record, not an instrument block) are no instruments.
    if (wParam == kListRowReport || wParam == static_cast<platform::WParam>(reinterpret_cast<std::uintptr_t>(static_cast<QWidget*>(this)))) {
      return 1;
    }
    foundation::StockCode code;
    if (!childframe::HandedStockCode(lParam, code)) return 0;
    if (!code.IsNull() && !(code == m_stock)) SaveAndSwitch(code);
    m_codes.setFocus();
    return 1;
  }
  if (message == frame::CompileDataMessage() && wParam == static_cast<platform::WParam>(kHostKeyboardEntryChosen)) {
    foundation::StockCode code;
    if (!childframe::ChosenStockCode(reinterpret_cast<const KeyboardEntryChoice*>(lParam), code)) return 0;
    if (marketdata::FindStock(&code, false) == nullptr) return 0;
    ChooseInstrument(code);
    activateWindow();
    return 1;
  }
  return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CMemoInfoDataBrowseDlg::OnOK() {}

void CMemoInfoDataBrowseDlg::OnCancel() { CloseBook(); }

}  // namespace info
