#include "datamaint/DataBuildPage.h"

#include <QtCore/QDateTime>
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QRadioButton>
#include <algorithm>
#include <array>
#include <unordered_set>

#include "childframe/CZQChildFrame.h"
#include "childframe/KeyboardWizard.h"
#include "controls/OrvFileDialog.h"
#include "datamaint/DataMaintTemplates.h"
#include "datamaint/DownloadData.h"
#include "foundation/StockCode.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "platform/MessageBox.h"
#include "settings/StockRange.h"

namespace datamaint {

const platform::CRuntimeClass CDataBuildData::kRuntimeClass =
    platform::MakeRuntimeClass<CDataBuildData>("CDataBuildData", &controls::COrvPropertyPage::kRuntimeClass);

namespace {

// The market tables the page offers no types of: the sector indexes and every key whose top bits
// are all set (the former names among them).
constexpr foundation::MarketType kSectorIndexKey = 0x1400;
constexpr std::uint32_t kReservedKeyMask = 0xFFFFF000;
constexpr int kTypeNameLength = 20;
const QDateTime kFirstPickerTime(QDate(1978, 1, 1), QTime(0, 0, 0));
const QDateTime kLastPickerTime(QDate(2038, 1, 1), QTime(0, 0, 0));

bool IsOfferedKey(foundation::MarketType key) {
  const auto extended = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(key)));
  return key != kSectorIndexKey && (extended & kReservedKeyMask) != kReservedKeyMask;
}

std::string LeftTrimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string FirstCharacters(const std::string& text, int count) {
  const QString whole = QString::fromStdString(text);
  return whole.left(count).toStdString();
}

foundation::CalendarTime TimeOf(const QDateTimeEdit& picker) { return picker.dateTime().toSecsSinceEpoch(); }

bool IsChecked(const controls::CTemplateWnd& page, int id) {
  const auto* radio = qobject_cast<const QRadioButton*>(page.GetDlgItem(id));
  return radio != nullptr && radio->isChecked();
}

void Check(controls::CTemplateWnd& page, int id) {
  if (auto* radio = qobject_cast<QRadioButton*>(page.GetDlgItem(id))) radio->setChecked(true);
}

}  // namespace

CDataBuildData::CDataBuildData() : controls::COrvPropertyPage(kDataBuildTemplate, 0) {
  RegisterDataMaintTemplates();
  for (QDateTimeEdit* picker : {&m_end, &m_start}) {
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    picker->setDateTimeRange(kFirstPickerTime, kLastPickerTime);
    picker->setDateTime(QDateTime::currentDateTime());
  }
}

CDataBuildData::~CDataBuildData() = default;

void CDataBuildData::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvPropertyPage::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kBuildTypeList, m_list);
  controls::DDX_ControlEx(exchange, kEndPicker, m_end);
  controls::DDX_ControlEx(exchange, kStartPicker, m_start);
  if (exchange.m_bSaveAndValidate) {
    m_period = IsChecked(*this, kFiveMinuteRadio) ? 1 : 0;
    m_rangeMode = IsChecked(*this, kDaysModeRadio) ? 1 : 0;
  } else {
    Check(*this, m_period == 1 ? kFiveMinuteRadio : kDailyRadio);
    Check(*this, m_rangeMode == 1 ? kDaysModeRadio : kRangeModeRadio);
  }
}

bool CDataBuildData::OnInitDialog() {
  controls::COrvPropertyPage::OnInitDialog();
  m_list.SetListStyle(18);
  if (m_list.GetColumnCount() == 0) m_list.InsertColumn(0, "品种", m_list.width() - 4);
  m_list.setHeaderHidden(true);
  m_list.setRootIsDecorated(false);
  if (auto* days = qobject_cast<QLineEdit*>(GetDlgItem(kDayCountEdit))) {
    days->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), days));
  }
  // The period and the range mode are two choices of their own, though their buttons share the page.
  for (const auto& ids : {std::array{kDailyRadio, kFiveMinuteRadio}, std::array{kRangeModeRadio, kDaysModeRadio}}) {
    auto* group = new QButtonGroup(this);
    for (const int id : ids) {
      if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(id))) group->addButton(radio, id);
    }
  }
  FillMarketTypes();
  DispatchMessage(platform::kMsgCommand, kRangeModeRadio, 0);
  UpdateData(false);
  return true;
}

void CDataBuildData::FillMarketTypes() {
  for (const marketdata::CMarketTable* table : marketdata::GetMarketTableMap().Tables()) {
    if (table == nullptr || !IsOfferedKey(table->Key())) continue;
    const marketdata::MarketTableHead& head = table->Head();
    const int count = std::clamp<int>(head.entryCount, 0, marketdata::MarketTableHead::kMaxEntries);
    for (int i = 0; i < count; ++i) {
      const marketdata::MarketTypeEntry& entry = head.entries[static_cast<std::size_t>(i)];
      const std::string name = LeftTrimmed(FirstCharacters(entry.name, kTypeNameLength));
      if (name.empty()) continue;
      const int row = m_list.InsertItem(m_nextEntry, name, 1);
      if (row < 0) continue;
      m_list.SetItemData(row, static_cast<std::int16_t>(entry.marketType));
      ++m_nextEntry;
    }
  }
}

bool CDataBuildData::OnCommand(std::uint32_t id) {
  switch (id) {
    case kRunButton: OnBuild(); return true;
    case kBrowseButton: OnBrowse(); return true;
    case kAddStockButton: OnAddStock(); return true;
    case kRangeModeRadio: OnRangeMode(); return true;
    case kDaysModeRadio: OnDaysMode(); return true;
    case kResetButton: OnReset(); return true;
    case kOtherFormatButton:
    case kBuildHiddenText:
    case kDailyRadio:
    case kFiveMinuteRadio: return true;
    default: return controls::COrvPropertyPage::OnCommand(id);
  }
}

void CDataBuildData::ShowRangeControls(bool range) {
  for (const int id : {kStartPicker, kEndPicker, kStartLabel, kEndLabel}) {
    if (QWidget* item = GetDlgItem(id)) item->setVisible(range);
  }
  for (const int id : {kDayCountEdit, kDayCountNote}) {
    if (QWidget* item = GetDlgItem(id)) item->setVisible(!range);
  }
}

void CDataBuildData::OnRangeMode() { ShowRangeControls(true); }
void CDataBuildData::OnDaysMode() { ShowRangeControls(false); }

void CDataBuildData::OnReset() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetItemImage(row, 0);
}

void CDataBuildData::OnCancel() {
  OnReset();
  controls::COrvPropertyPage::OnCancel();
}

void CDataBuildData::OnBrowse() {
  // A save-style chooser, so that a new file's name can be typed; the build asks before it
  // overwrites, so the chooser does not ask as well.
  controls::COrvFileDialogBase chooser(false, kDataExtension, "", controls::ofn::kHideReadOnly, kBuildFilter, this);
  chooser.SetTitle(kSaveDataTitle);
  chooser.DoModal();
  SetDlgItemText(kOutputPathEdit, chooser.GetPathName());
}

void CDataBuildData::OnAddStock() { childframe::OpenKeyboardEntryFor(*this, ""); }

foundation::CalendarTime CDataBuildData::Now() const { return QDateTime::currentSecsSinceEpoch(); }

void CDataBuildData::SendRequest(const DataFileRequest& request) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  platform::SendMessage(frame->Handle(), frame::DownloadDataMessage(), kSendBuild,
                        reinterpret_cast<platform::LParam>(&request));
}

void CDataBuildData::FillStockRange() {
  std::vector<settings::ObjectPair> types;
  std::vector<const foundation::CStockRecord*> instruments;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    int image = 0;
    if (!m_list.GetItemImage(row, image) || image != 1) continue;
    const std::intptr_t data = m_list.GetItemData(row);
    if (data != kAddedInstrument) {
      types.push_back({m_list.GetItemText(row, 0), data});
      continue;
    }
    // An added instrument stands in the list under its name; the range takes the record itself,
    // as its code text alone may name an instrument of another market.
    const auto added = std::find_if(m_added.begin(), m_added.end(), [row](const auto& e) { return e.first == row; });
    if (added != m_added.end() && added->second != nullptr) instruments.push_back(added->second);
  }
  settings::BuildStockRange(&types);
  std::vector<foundation::CStockRecord*>& range = settings::CalcStockRange();
  std::unordered_set<std::string> present;
  for (const foundation::CStockRecord* stock : range) present.insert(settings::RangeKey(*stock));
  for (const foundation::CStockRecord* stock : instruments) {
    if (present.insert(settings::RangeKey(*stock)).second) range.push_back(const_cast<foundation::CStockRecord*>(stock));
  }
}

void CDataBuildData::OnBuild() {
  if (!UpdateData(true)) return;
  const std::int64_t days = ParseDayCount(GetDlgItemText(kDayCountEdit));
  std::string path = GetDlgItemText(kOutputPathEdit);
  if (path.empty()) {
    OnBrowse();
    path = GetDlgItemText(kOutputPathEdit);
    if (path.empty()) return;
  }
  if (QFileInfo::exists(QString::fromStdString(path))) {
    std::string question = kOverwriteQuestion;
    question.replace(question.find("%s"), 2, path);
    const platform::MessageBoxStyle style{platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question};
    if (platform::MessageBox(this, question, style) != platform::MessageBoxAnswer::Yes) return;
  }
  const foundation::CalendarTime now = Now();
  const foundation::CalendarTime start = TimeOf(m_start);
  const foundation::CalendarTime end = TimeOf(m_end);
  FillStockRange();
  const bool dayCountMode = m_rangeMode == 1;
  const BuildDates dates = settings::CalcStockRange().empty()
                               ? BuildDates{0, 0, kBadSettingsText}
                               : ComputeBuildDates(dayCountMode, now, start, end, days);
  if (dates.refusal != nullptr) {
    platform::MessageBox(this, dates.refusal);
    return;
  }
  const DataFileRequest request = MakeBuildRequest(dates.start, dates.end, path, m_period);
  SendRequest(request);
  CloseParentSheet(*this);
}

bool CDataBuildData::AddInstrument(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return false;
  const int row = m_list.InsertItem(m_list.GetItemCount(), stock->GetName(), 1);
  if (row < 0) return false;
  m_list.SetItemData(row, kAddedInstrument);
  m_added.emplace_back(row, stock);
  return true;
}

platform::LResult CDataBuildData::OnCompileDragData(platform::WParam wParam, platform::LParam lParam) {
  if (wParam == static_cast<platform::WParam>(Handle()) || wParam == kListDoubleClick) return 0;
  if (lParam == 0 || childframe::GetActiveChildFrame() == nullptr) return 0;
  platform::ByteReader reader(
      std::span<const std::byte>(reinterpret_cast<const std::byte*>(lParam), kDraggedRecordBytes));
  reader.Seek(kDraggedCodeAt);
  foundation::StockCode code;
  if (!foundation::ReadStockCode(reader, code)) return 0;
  return AddInstrument(marketdata::FindStock(&code, false)) ? 1 : 0;
}

platform::LResult CDataBuildData::OnMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  if (message == frame::CompileDragDataMessage()) return OnCompileDragData(wParam, lParam);
  if (message == frame::CompileDataMessage() && wParam == static_cast<platform::WParam>(kHostKeyboardEntryChosen)) {
    // The keyboard entry's choice.
    const auto* choice = reinterpret_cast<const KeyboardEntryChoice*>(lParam);
    if (choice == nullptr || choice->marketType == 0) return 0;
    foundation::StockCode code;
    code.marketType = choice->marketType;
    std::copy(choice->code.begin(), choice->code.end(), code.code.begin());
    const bool added = AddInstrument(marketdata::FindStock(&code, false));
    // Back on the button, so that the next instrument is added the same way.
    if (QWidget* add = GetDlgItem(kAddStockButton)) add->setFocus();
    return added ? 1 : 0;
  }
  return controls::COrvPropertyPage::OnMessage(message, wParam, lParam);
}

bool CDataBuildData::PreTranslateMessage(const controls::KeyMessage& message) {
  const bool keyMessage =
      message.message >= controls::key_msg::kFirstKeyMessage && message.message <= controls::key_msg::kLastKeyMessage;
  if (!keyMessage || message.target == nullptr) return controls::COrvPropertyPage::PreTranslateMessage(message);
  // Ctrl+Page Down and Ctrl+Page Up turn the sheet's pages even from the list, which would take
  // them as its own paging.
  const bool turnPage = (message.modifiers & Qt::ControlModifier) != 0 &&
                        (message.key == Qt::Key_PageDown || message.key == Qt::Key_PageUp);
  if (turnPage && message.message == controls::key_msg::kKeyDown) {
    if (QWidget* sheet = parentWidget()) {
      QKeyEvent press(QEvent::KeyPress, message.key, message.modifiers);
      QCoreApplication::sendEvent(sheet, &press);
      return true;
    }
  }
  const auto within = [&message](const QWidget* control) {
    return control != nullptr && (control == message.target || control->isAncestorOf(message.target));
  };
  const bool typingField = within(GetDlgItem(kOutputPathEdit)) || within(GetDlgItem(kDayCountEdit)) ||
                           within(&m_start) || within(&m_end);
  const bool spaceOnList = message.key == Qt::Key_Space && within(&m_list);
  if (typingField || spaceOnList) return controls::COrvPropertyPage::PreTranslateMessage(message);
  std::uint32_t modifiers = 0;
  if (message.modifiers & Qt::ShiftModifier) modifiers |= childframe::kKeyModifierShift;
  if (message.modifiers & Qt::ControlModifier) modifiers |= childframe::kKeyModifierCtrl;
  if (message.modifiers & Qt::AltModifier) modifiers |= childframe::kKeyModifierAlt;
  const childframe::KeyMessage key{message.message == controls::key_msg::kKeyDown ? childframe::kKeyMessageDown : 0,
                                   message.key, modifiers};
  if (key.message != 0 && childframe::HandleKeyboardWizardKey(this, key) != 0) return true;
  return controls::COrvPropertyPage::PreTranslateMessage(message);
}

}  // namespace datamaint
