#include "info/browse/DlgInfoSearch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include <system_error>
#include <thread>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "foundation/WindowHelpers.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/browse/InfoSearchThread.h"
#include "info/service/DlgToolBarInfoTree.h"
#include "info/service/NewsTreeCtrl.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"

namespace info {
namespace {

namespace is = info_search;
using controls::DialogItem;
using controls::ItemKind;

void RegisterInfoSearchTemplate() {
  if (controls::FindDialogTemplate(is::kTemplate) != nullptr) return;
  namespace st = controls::item_style;
  controls::DialogTemplate t;
  t.id = is::kTemplate;
  t.caption = is::kCaption;
  t.size = QSize(262, 120);
  t.style = controls::dialog_style::kSysMenu;
  t.items = {
      DialogItem{is::kByDate, ItemKind::RadioButton, "按时间检索：", QRect(8, 10, 62, 10), 0},
      DialogItem{is::kFromDate, ItemKind::Custom, "", QRect(72, 8, 84, 14), 0},
      DialogItem{-1, ItemKind::Static, "到", QRect(160, 10, 10, 10), 0},
      DialogItem{is::kToDate, ItemKind::Custom, "", QRect(172, 8, 84, 14), 0},
      DialogItem{is::kByTitle, ItemKind::RadioButton, "按标题关键字：", QRect(8, 30, 62, 10), 0},
      DialogItem{is::kTitleWords, ItemKind::ComboBox, "", QRect(72, 28, 184, 80), 0},
      DialogItem{-1, ItemKind::Static, "多个关键字之间用“+”连接，表示须同时出现", QRect(72, 44, 184, 10), 0},
      DialogItem{is::kByAuthor, ItemKind::RadioButton, "按发表人：", QRect(8, 60, 62, 10), st::kHidden},
      DialogItem{is::kAuthorWords, ItemKind::ComboBox, "", QRect(72, 58, 110, 80), st::kHidden},
      DialogItem{-1, ItemKind::Static, "(仅对券商发表的资讯有效)", QRect(186, 60, 70, 10), st::kHidden},
      DialogItem{is::kStatus, ItemKind::Static, "", QRect(8, 80, 248, 10), 0},
      DialogItem{is::kProviders, ItemKind::PushButton, "资讯商...", QRect(8, 98, 54, 14), st::kHidden},
      DialogItem{controls::kIdOk, ItemKind::DefPushButton, is::kStart, QRect(146, 98, 54, 14), 0},
      DialogItem{controls::kIdCancel, ItemKind::PushButton, "取消", QRect(204, 98, 52, 14), 0},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

QPointer<CDlgInfoSearch>& LastInfoSearchSlot() {
  static QPointer<CDlgInfoSearch> dialog;
  return dialog;
}

// The worker of the search. It is joined before the next one starts and when the program ends.
struct InfoSearchWorker {
  InfoSearchWorker() { InfoSearchState(); }
  ~InfoSearchWorker() {
    if (!thread.joinable()) return;
    InfoSearchState() = search_state::kStop;
    thread.join();
  }
  std::thread thread;
};

InfoSearchWorker& InfoSearchWorkerSlot() {
  static InfoSearchWorker worker;
  return worker;
}

std::int32_t SearchDateNumber(const QDate& date) {
  if (!date.isValid()) return 0;
  return static_cast<std::int32_t>(date.year() * 10000 + date.month() * 100 + date.day());
}

// Runs on the user-interface thread, when it has one.
template <class F>
void PostToInterface(F&& call) {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, std::forward<F>(call), Qt::QueuedConnection);
  }
}

}  // namespace

CDlgInfoSearch::CDlgInfoSearch(QWidget* parent, CDlgInfoSearch** ownerSlot)
    : controls::COrvBaseDialog(is::kTemplate, parent), m_ownerSlot(ownerSlot) {
  setObjectName(QStringLiteral("InfoSearch"));
  RegisterInfoSearchTemplate();
  for (QDateEdit* picker : {&m_fromDate, &m_toDate}) {
    picker->setDisplayFormat(QString::fromUtf8(is::kDateFormat));
    picker->setCalendarPopup(true);
    picker->setDateTimeRange(QDateTime(QDate(1978, 1, 1), QTime(0, 0)), QDateTime(QDate(2038, 1, 1), QTime(0, 0)));
  }
  if (ownerSlot != nullptr) {
    *ownerSlot = this;
    SetOwnerSlot(controls::COrvBaseDialog::OwnerSlot(ownerSlot));
    Create(is::kTemplate, parent);
  }
}

CDlgInfoSearch::~CDlgInfoSearch() {
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
}

void CDlgInfoSearch::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, is::kFromDate, m_fromDate);
  controls::DDX_ControlEx(exchange, is::kToDate, m_toDate);
}

QComboBox* CDlgInfoSearch::TitleWords() const { return qobject_cast<QComboBox*>(GetDlgItem(is::kTitleWords)); }
QComboBox* CDlgInfoSearch::AuthorWords() const { return qobject_cast<QComboBox*>(GetDlgItem(is::kAuthorWords)); }

std::string CDlgInfoSearch::StatusText() const { return GetDlgItemText(is::kStatus); }

void CDlgInfoSearch::SetStatus(const std::string& text) { SetDlgItemText(is::kStatus, text); }

bool CDlgInfoSearch::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  setAttribute(Qt::WA_QuitOnClose, false);
  for (QComboBox* box : {TitleWords(), AuthorWords()}) {
    if (box == nullptr) continue;
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
  }
  // The pickers take days: a time of day handed to them is turned into another zone's and can
  // land on the day before.
  const QDate today = QDate::currentDate();
  m_fromDate.setDate(today.addDays(-3));
  m_toDate.setDate(today);
  foundation::CenterWindowOnScreen(this);
  EnableByMode(m_mode);
  FillHistory(foundation::GetInfoSearchDir());
  return false;
}

void CDlgInfoSearch::EnableByMode(int mode) {
  m_fromDate.setEnabled(mode == is::kByDate);
  m_toDate.setEnabled(mode == is::kByDate);
  if (QComboBox* box = TitleWords()) box->setEnabled(mode == is::kByTitle);
  if (QComboBox* box = AuthorWords()) box->setEnabled(mode == is::kByAuthor);
  for (const int id : {is::kByDate, is::kByTitle, is::kByAuthor}) {
    if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(id))) radio->setChecked(id == mode);
  }
  QWidget* focus = mode == is::kByDate ? static_cast<QWidget*>(&m_fromDate)
                   : mode == is::kByTitle ? static_cast<QWidget*>(TitleWords())
                                          : static_cast<QWidget*>(AuthorWords());
  if (focus != nullptr) focus->setFocus();
}

void CDlgInfoSearch::FillHistory(const std::string& folder) {
  QString path = QString::fromStdString(folder);
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  const QDir dir(path + QLatin1Char('/'));
  if (path.isEmpty() || !dir.exists()) return;
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString name = file.completeBaseName();
    if (name.contains(QString::fromUtf8(kDateSearchPrefix))) continue;
    for (QComboBox* box : {TitleWords(), AuthorWords()}) {
      if (box != nullptr) box->addItem(name);
    }
  }
}

bool CDlgInfoSearch::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(is::kByDate) || id == static_cast<std::uint32_t>(is::kByTitle) ||
      id == static_cast<std::uint32_t>(is::kByAuthor)) {
    m_mode = static_cast<int>(id);
    EnableByMode(m_mode);
    return true;
  }
  return controls::COrvBaseDialog::OnCommand(id);
}

void CDlgInfoSearch::OnOK() {
  if (QString::fromStdString(GetDlgItemText(controls::kIdOk)).compare(QString::fromUtf8(is::kStopText), Qt::CaseInsensitive) == 0) {
    const platform::MessageBoxAnswer answer = platform::MessageBox(
        this, is::kStopQuestion, {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2});
    if (answer == platform::MessageBoxAnswer::Yes) {
      // Only the search this dialog runs is stopped.
      if (m_searching) {
        int running = search_state::kRunning;
        if (!InfoSearchState().compare_exchange_strong(running, search_state::kStop)) {
          int started = search_state::kStarted;
          InfoSearchState().compare_exchange_strong(started, search_state::kStop);
        }
      }
      SetDlgItemText(controls::kIdOk, is::kStart);
    }
    return;
  }
  if (InfoSearchState().load() != search_state::kIdle) return;
  StartSearch();
}

void CDlgInfoSearch::StartSearch() {
  m_startDate = 0;
  m_endDate = 0;
  std::string text;
  if (m_mode == is::kByDate) {
    m_startDate = SearchDateNumber(m_fromDate.date());
    m_endDate = SearchDateNumber(m_toDate.date());
    if (m_endDate <= 0 || m_startDate <= 0 || m_endDate < m_startDate) {
      platform::MessageBox(this, is::kBadDates);
      m_fromDate.setFocus();
      return;
    }
  } else {
    QComboBox* box = m_mode == is::kByTitle ? TitleWords() : AuthorWords();
    text = box != nullptr ? box->currentText().toStdString() : std::string();
    if (text.empty()) {
      platform::MessageBox(this, is::kNoWords);
      if (box != nullptr) box->setFocus();
      return;
    }
  }
  SetDlgItemText(controls::kIdOk, is::kStopText);
  m_keywords = m_mode == is::kByDate ? std::vector<std::string>() : SplitSearchKeywords(text);
  m_resultPath = foundation::GetInfoSearchDir() +
                 InfoSearchFileName(InfoSearchDescription(m_keywords, m_startDate, m_endDate)) + ".fav";

  InfoSearchJob job;
  job.keywords = m_keywords;
  job.from = m_startDate;
  job.to = m_endDate;
  job.resultPath = m_resultPath;
  job.settingsFolder = foundation::GetPathByKind(foundation::path_kind::kSetting);
  job.infoFolder = foundation::GetPathByKind(foundation::path_kind::kInfoData);
  job.state = &InfoSearchState();
  const QPointer<CDlgInfoSearch> self(this);
  job.status = [self](const std::string& path) {
    PostToInterface([self, path] {
      if (self) self->SetStatus(path);
    });
  };
  // The settings files are read here; the worker only reads index files and writes the result.
  std::vector<InfoSearchPlace> places = ListAllInfoSearchPlaces(job);

  InfoSearchWorker& worker = InfoSearchWorkerSlot();
  if (worker.thread.joinable()) worker.thread.join();
  InfoSearchState() = search_state::kStarted;
  m_searching = true;
  try {
    worker.thread = std::thread([job = std::move(job), places = std::move(places), self] {
      int started = search_state::kStarted;
      InfoSearchState().compare_exchange_strong(started, search_state::kRunning);
      RunInfoSearch(job, places);
      PostToInterface([self] {
        if (self) self->SetStatus(is::kFinished);
      });
      PostToInterface([self] {
        if (self) {
          self->OnSearchDone();
        } else {
          InfoSearchState() = search_state::kIdle;
        }
      });
    });
  } catch (const std::system_error&) {
    // No worker: the dialog is ready for the next try.
    InfoSearchState() = search_state::kIdle;
    m_searching = false;
    SetDlgItemText(controls::kIdOk, is::kStart);
    SetStatus(is::kNothingFound);
  }
}

void CDlgInfoSearch::OnSearchDone() {
  const int state = InfoSearchState().exchange(search_state::kIdle);
  m_searching = false;
  SetDlgItemText(controls::kIdOk, is::kStart);
  std::string bytes;
  const bool found = !m_resultPath.empty() && platform::IsRegularFile(m_resultPath);
  if (found) {
    const std::string name = QFileInfo(QString::fromStdString(m_resultPath)).completeBaseName().toStdString();
    if (CDlgToolBarInfoTree* bar = CDlgToolBarInfoTree::Instance()) {
      QTreeWidgetItem* item =
          bar->AddEntry(news_tree::kSearchesGroup, name, news_tree::kKindFavourites, m_resultPath, true);
      if (item != nullptr && bar->InfoTree() != nullptr) bar->InfoTree()->setCurrentItem(item);
    }
    ShowInfoRecordFile(std::string(is::kResultTitle) + name, m_resultPath);
  }
  if (found || state == search_state::kStopAndClose) {
    DestroyWindow();
    return;
  }
  SetStatus(is::kNothingFound);
}

void CDlgInfoSearch::OnCancel() {
  if (m_searching && InfoSearchState().load() != search_state::kIdle) {
    // The worker ends first; its end closes the dialog.
    InfoSearchState() = search_state::kStopAndClose;
    return;
  }
  controls::COrvBaseDialog::OnCancel();
}

void CDlgInfoSearch::PostNcDestroy() { controls::COrvBaseDialog::PostNcDestroy(); }

CDlgInfoSearch* OpenInfoSearch(QWidget* parent) {
  auto* dialog = new CDlgInfoSearch(parent, nullptr);
  dialog->m_ownSlot = dialog;
  dialog->m_ownerSlot = &dialog->m_ownSlot;
  dialog->SetOwnerSlot(controls::COrvBaseDialog::OwnerSlot(&dialog->m_ownSlot));
  if (!dialog->Create(is::kTemplate, parent)) {
    delete dialog;
    return nullptr;
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  LastInfoSearchSlot() = dialog;
  return dialog;
}

CDlgInfoSearch* LastInfoSearch() { return LastInfoSearchSlot().data(); }

void ShowInfoRecordFile(const std::string& title, const std::string& path) {
  const auto loaded = foundation::LoadFixedRecords520(path);
  if (loaded.empty()) return;
  std::vector<InfoFileRecord> records(loaded.begin(), loaded.end());
  CDlgZQInfoDataBrowse::Open(childframe::GetActiveChildFrame(), std::string(), nullptr, nullptr, nullptr, nullptr,
                             title, path, std::string(), std::string(), records.data(),
                             static_cast<int>(records.size()), 45, 0);
}

}  // namespace info
