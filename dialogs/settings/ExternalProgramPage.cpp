#include "dialogs/settings/ExternalProgramPage.h"

#include "dialogs/settings/DragListBox.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "controls/dialogs/DialogTemplate.h"
#include "frame/AppProfile.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace dialogs {

const platform::CRuntimeClass CDlgAddExpPro::kRuntimeClass{
    "CDlgAddExpPro", sizeof(CDlgAddExpPro), 0, &controls::CZQPropertyPageBase::kRuntimeClass, nullptr};

namespace {

using controls::ItemKind;
namespace ep = external_page;

constexpr int kEditIds[] = {ep::kTitle, ep::kCommandLine, ep::kStartPosition, ep::kParameters, ep::kIdentifier};

bool IsPlaceholderTitle(const std::string& title) {
  return title.empty() || title == frame::kUntitledProgram || title == frame::kNoValue;
}

}  // namespace

void RegisterExternalProgramTemplate() {
  if (controls::FindDialogTemplate(kExternalProgramPageTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kExternalProgramPageTemplate;
  t.caption = "外部程序";
  t.size = {300, 196};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {-1, ItemKind::Static, "菜单文本:", {8, 6, 100, 10}},
      {ep::kList, ItemKind::ListBox, "", {8, 18, 210, 84}},
      {ep::kAdd, ItemKind::PushButton, "添加(&A)", {228, 18, 64, 14}},
      {ep::kDelete, ItemKind::PushButton, "删除(&R)", {228, 38, 64, 14}},
      {ep::kUp, ItemKind::PushButton, "上移(&U)", {228, 58, 64, 14}},
      {ep::kDown, ItemKind::PushButton, "下移(&D)", {228, 78, 64, 14}},
      {-1, ItemKind::Static, "标题：", {8, 110, 44, 10}},
      {ep::kTitle, ItemKind::Edit, "", {54, 108, 164, 13}},
      {-1, ItemKind::Static, "命令行：", {8, 128, 44, 10}},
      {ep::kCommandLine, ItemKind::Edit, "", {54, 126, 164, 13}},
      {ep::kBrowse, ItemKind::PushButton, "浏览(&B)", {228, 126, 64, 14}},
      {-1, ItemKind::Static, "起始位置：", {8, 146, 44, 10}},
      {ep::kStartPosition, ItemKind::Edit, "", {54, 144, 164, 13}},
      {-1, ItemKind::Static, "参数：", {8, 164, 44, 10}},
      {ep::kParameters, ItemKind::Edit, "", {54, 162, 164, 13}},
      {-1, ItemKind::Static, "标识：", {8, 182, 44, 10}},
      {ep::kIdentifier, ItemKind::Edit, "", {54, 180, 164, 13}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

CDlgAddExpPro::CDlgAddExpPro(QWidget* parent) : controls::CZQPropertyPageBase(kExternalProgramPageTemplate, parent) {
  RegisterExternalProgramTemplate();
}

CDlgAddExpPro::~CDlgAddExpPro() = default;

QListWidget* CDlgAddExpPro::List() const { return qobject_cast<QListWidget*>(GetDlgItem(ep::kList)); }

int CDlgAddExpPro::RowCount() const {
  QListWidget* list = List();
  return list != nullptr ? list->count() : 0;
}

frame::ExternalProgramEntry* CDlgAddExpPro::EntryAt(int row) const {
  QListWidget* list = List();
  const QListWidgetItem* item = list != nullptr ? list->item(row) : nullptr;
  return item != nullptr ? reinterpret_cast<frame::ExternalProgramEntry*>(item->data(Qt::UserRole).toULongLong()) : nullptr;
}

bool CDlgAddExpPro::OnInitDialog() {
  controls::CZQPropertyPageBase::OnInitDialog();
  QListWidget* list = List();
  if (list != nullptr) {
    list->clear();
    FreeEntries();
    for (const std::string& key :
         platform::ReadProfileKeyNames(frame::AppProfilePath(), frame::kExternalProgramSection)) {
      auto entry = std::make_unique<frame::ExternalProgramEntry>();
      if (frame::ReadExternalProgram(key, entry.get()).empty()) continue;
      AppendRow(std::move(entry));
    }
    connect(list, &QListWidget::currentRowChanged, this, [this] {
      if (!m_showing) OnSelChange();
    });
  }
  for (const int id : {ep::kTitle, ep::kCommandLine, ep::kParameters, ep::kStartPosition}) {
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
      connect(edit, &QLineEdit::textEdited, this, [this] { OnEditChange(); });
    }
  }
  OnSelChange();
  return true;
}

void CDlgAddExpPro::OnDestroy() {
  controls::CZQPropertyPageBase::OnDestroy();
}

void CDlgAddExpPro::FreeEntries() { m_entries.clear(); }

bool CDlgAddExpPro::OnCommand(std::uint32_t id) {
  switch (id) {
    case ep::kAdd: OnAdd(); return true;
    case ep::kDelete: OnDelete(); return true;
    case ep::kUp: MoveEntry(-1); return true;
    case ep::kDown: MoveEntry(1); return true;
    case ep::kBrowse: OnBrowse(); return true;
    default: return controls::CZQPropertyPageBase::OnCommand(id);
  }
}

bool CDlgAddExpPro::ReadControls() {
  std::string* members[] = {&m_title, &m_commandLine, &m_startPosition, &m_parameters, &m_identifier};
  for (std::size_t i = 0; i < std::size(kEditIds); ++i) {
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kEditIds[i]));
    if (edit == nullptr) return false;
    *members[i] = edit->text().toStdString();
  }
  return true;
}

void CDlgAddExpPro::UpdateControls() {
  const std::string* members[] = {&m_title, &m_commandLine, &m_startPosition, &m_parameters, &m_identifier};
  for (std::size_t i = 0; i < std::size(kEditIds); ++i) {
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kEditIds[i]));
    if (edit == nullptr) continue;
    const QString text = QString::fromStdString(*members[i]);
    if (edit->text() != text) edit->setText(text);
  }
}

void CDlgAddExpPro::ShowEntry(const frame::ExternalProgramEntry& entry) {
  m_title = entry.title;
  m_commandLine = entry.commandLine;
  m_startPosition = entry.startPosition;
  m_parameters = entry.parameters;
  m_identifier = entry.identifier;
}

void CDlgAddExpPro::CommitEdits(frame::ExternalProgramEntry& entry) const {
  entry.title = m_title;
  entry.commandLine = m_commandLine;
  entry.startPosition = m_startPosition;
  entry.parameters = m_parameters;
  entry.identifier = m_identifier;
}

int CDlgAddExpPro::AppendRow(std::unique_ptr<frame::ExternalProgramEntry> entry) {
  QListWidget* list = List();
  if (list == nullptr) return -1;
  auto* item = new QListWidgetItem(QString::fromStdString(entry->title));
  item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(entry.get())));
  m_entries.push_back(std::move(entry));
  m_showing = true;
  list->addItem(item);
  m_showing = false;
  return list->count() - 1;
}

void CDlgAddExpPro::SelectRow(int row) {
  QListWidget* list = List();
  if (list == nullptr) return;
  m_showing = true;
  list->setCurrentRow(row);
  m_showing = false;
}

void CDlgAddExpPro::OnSelChange() {
  QListWidget* list = List();
  const int row = list != nullptr ? list->currentRow() : -1;
  if (frame::ExternalProgramEntry* entry = EntryAt(row)) {
    ShowEntry(*entry);
    list->setFocus();
    UpdateControls();
  }
  for (const int id : {ep::kTitle, ep::kCommandLine, ep::kStartPosition, ep::kParameters, ep::kIdentifier, ep::kAdd,
                       ep::kDelete, ep::kUp, ep::kDown, ep::kBrowse}) {
    if (QWidget* control = GetDlgItem(id)) control->setEnabled(true);
  }
}

void CDlgAddExpPro::OnEditChange() {
  ReadControls();
  QListWidget* list = List();
  const int row = list != nullptr ? list->currentRow() : -1;
  frame::ExternalProgramEntry* entry = EntryAt(row);
  if (entry == nullptr) return;
  QWidget* focus = focusWidget();
  CommitEdits(*entry);
  if (!m_title.empty() && list->item(row)->text().toStdString() != m_title) {
    list->item(row)->setText(QString::fromStdString(m_title));
    SelectRow(row);
  }
  if (entry->IsDllTitle()) {
    entry->flags &= ~frame::program_flag::kProgram;
  } else {
    entry->flags |= frame::program_flag::kProgram;
  }
  OnSelChange();
  UpdateControls();
  if (focus != nullptr) focus->setFocus();
}

void CDlgAddExpPro::OnAdd() {
  if (!ReadControls()) return;
  if (RowCount() > frame::kMaxExternalPrograms - 1) {
    std::string text = kTooManyProgramsText;
    text.replace(text.find("%d"), 2, std::to_string(frame::kMaxExternalPrograms));
    platform::MessageBox(this, text);
    return;
  }
  auto entry = std::make_unique<frame::ExternalProgramEntry>();
  entry->Normalize();
  frame::ExternalProgramEntry* made = entry.get();
  const int row = AppendRow(std::move(entry));
  ShowEntry(*made);
  UpdateControls();
  SelectRow(row);
  OnSelChange();
  if (auto* title = qobject_cast<QLineEdit*>(GetDlgItem(ep::kTitle))) {
    title->setFocus();
    title->selectAll();
  }
}

void CDlgAddExpPro::OnDelete() {
  if (!ReadControls()) return;
  QListWidget* list = List();
  const int row = list != nullptr ? list->currentRow() : -1;
  frame::ExternalProgramEntry* entry = EntryAt(row);
  if (entry == nullptr) return;
  if (entry->IsValid()) {
    platform::MessageBoxStyle style;
    style.buttons = platform::MessageBoxButtons::YesNo;
    style.icon = platform::MessageBoxIcon::Question;
    if (platform::MessageBox(this, "您确定要删除条目“" + entry->title + "”吗？", style) !=
        platform::MessageBoxAnswer::Yes) {
      return;
    }
  }
  m_showing = true;
  delete list->takeItem(row);
  m_showing = false;
  std::erase_if(m_entries, [entry](const auto& held) { return held.get() == entry; });
  const int count = list->count();
  SelectRow(row < count ? row : count - 1);
  OnSelChange();
}

void CDlgAddExpPro::MoveEntry(int step) {
  QListWidget* list = List();
  const int row = list != nullptr ? list->currentRow() : -1;
  const int other = row + step;
  if (row < 0 || other < 0 || other >= list->count()) return;
  SwapListItems(*list, row, other);
  SelectRow(other);
  OnSelChange();
  UpdateControls();
}

void CDlgAddExpPro::OnBrowse() {
  if (!ReadControls()) return;
  platform::FilePickRequest request;
  request.open = true;
  request.filter = kProgramFileFilter;
  request.mustExist = true;
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (reply.accepted && !reply.paths.empty()) {
    m_commandLine = reply.paths.front();
    const std::size_t slash = m_commandLine.rfind('/');
    if (slash != std::string::npos) {
      if (IsPlaceholderTitle(m_title)) {
        m_title = m_commandLine.substr(slash + 1);
        UpdateControls();
        if (auto* title = qobject_cast<QLineEdit*>(GetDlgItem(ep::kTitle))) {
          title->setFocus();
          title->selectAll();
        }
      }
      if (m_startPosition.empty() || m_startPosition == frame::kNoValue) {
        m_startPosition = m_commandLine.substr(0, slash);
      }
    }
  }
  UpdateControls();
  QListWidget* list = List();
  if (frame::ExternalProgramEntry* entry = EntryAt(list != nullptr ? list->currentRow() : -1)) {
    CommitEdits(*entry);
    OnEditChange();
  }
}

void CDlgAddExpPro::SaveEntries() {
  QListWidget* list = List();
  if (list == nullptr) return;
  if (frame::ExternalProgramEntry* entry = EntryAt(list->currentRow())) {
    ReadControls();
    CommitEdits(*entry);
  }
  std::vector<frame::ExternalProgramEntry> entries;
  for (int row = 0; row < list->count(); ++row) {
    if (const frame::ExternalProgramEntry* entry = EntryAt(row)) entries.push_back(*entry);
  }
  frame::SaveExternalPrograms(entries);
}

void CDlgAddExpPro::OnOK() {
  SaveEntries();
  controls::CZQPropertyPageBase::OnOK();
}

}  // namespace dialogs
