#include "pages/COrvDlgNewPage.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"
#include "marketdata/PinyinInitials.h"
#include "pages/CPageConfigStore.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"

namespace pages {
namespace {

using controls::DialogItem;
using controls::ItemKind;
namespace is = controls::item_style;

constexpr const char* kEmptyNameText = "页面名称不能为空，请输入。";
constexpr const char* kEmptyHotKeyText = "键盘精灵不能为空，请输入。";
constexpr const char* kSystemNameText = "\r\n1、抱歉！\" %s \"是系统页面名称，请换一个名称。\r\n\r\n2、%s";
constexpr const char* kPageOpenText = "该页面已经打开,无法产生";
constexpr const char* kCurrentPageText = "当前页面不能删除!";
constexpr const char* kDeleteQuestionText = "您确定删除页面\" %s \"吗？";
constexpr const char* kSystemPageText = "系统页面，不能删除!";

// Latin letters typed into an edit become capitals, the caret staying where it was.
void MakeUpperCase(QLineEdit* edit) {
  if (edit == nullptr) return;
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    QString upper = text;
    for (QChar& c : upper) {
      if (c >= u'a' && c <= u'z') c = c.toUpper();
    }
    if (upper == text) return;
    const int caret = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(caret);
  });
}

QLineEdit* EditOf(const controls::CTemplateWnd& window, int id) { return qobject_cast<QLineEdit*>(window.GetDlgItem(id)); }
QCheckBox* CheckOf(const controls::CTemplateWnd& window, int id) { return qobject_cast<QCheckBox*>(window.GetDlgItem(id)); }

// Whether a page window of the name is open.
bool IsPageOpen(const std::string& name) {
  for (childframe::CZQChildFrame* frame : OpenPageFrames()) {
    const CZQDoc* document = CZQDoc::OfFrame(frame);
    if (document != nullptr && SamePageName(document->PageRecord().m_pageName, name)) return true;
  }
  return false;
}

// The first form of the pinyin abbreviation of a name: what the 16-byte buffer reads as a text.
std::string HotKeyOfName(const QString& name) {
  const std::string utf8 = name.toStdString();
  const marketdata::PinyinAbbreviation letters =
      marketdata::BuildPinyinAbbreviation(utf8, platform::Utf8ToGbk(utf8).size());
  const char* first = letters.data();
  return std::string(first, strnlen(first, 4));
}

}  // namespace

void EnsureNewPageTemplate() {
  if (controls::FindDialogTemplate(kNewPageTemplate) != nullptr) return;
  controls::DialogTemplate page;
  page.id = kNewPageTemplate;
  page.caption = "新建页面";
  page.size = {241, 175};
  page.fontName = "MS Shell Dlg";
  page.pointSize = 8;
  page.items = {
      {kNewPageIcon, ItemKind::Static, "", {8, 8, 21, 20}},
      {-1, ItemKind::Static, "名称：", {38, 11, 40, 8}},
      {kNewPageNameBox, ItemKind::ComboBox, "", {82, 9, 150, 60}},
      {kNewPageHotKey, ItemKind::Edit, "", {82, 28, 150, 12}, is::kAutoHScroll},
      {10271, ItemKind::Static, "键盘精灵：", {38, 30, 42, 8}},
      {kNewPageDescription, ItemKind::Edit, "", {82, 46, 150, 12}, is::kAutoHScroll},
      {10270, ItemKind::Static, "描述：", {38, 48, 40, 8}},
      {kNewPageDelete, ItemKind::PushButton, "删除", {82, 66, 46, 14}, is::kHidden},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {134, 66, 46, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {186, 66, 46, 14}},
      {kNewPageOptionGroup, ItemKind::GroupBox, "其他选项：", {8, 88, 225, 80}},
      {kNewPageNoAutoSave, ItemKind::CheckBox, "页面关闭时，不自动保存。", {18, 102, 200, 10}},
      {kNewPageFixedSize, ItemKind::CheckBox, "不允拆分窗口大小拖动。", {18, 118, 200, 10}},
      {kNewPageFixedTabLabel, ItemKind::Static, "报价分类名：", {18, 137, 50, 8}},
      {kNewPageFixedTab, ItemKind::Edit, "", {70, 135, 80, 12}, is::kAutoHScroll},
  };
  controls::RegisterDialogTemplate(std::move(page));
}

COrvDlgNewPage::COrvDlgNewPage(QWidget* parent)
    : controls::COrvBaseDialog((EnsureNewPageTemplate(), kNewPageTemplate), parent) {}

bool COrvDlgNewPage::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (!m_caption.empty()) setWindowTitle(QString::fromStdString(m_caption));
  // Without the option group (modes 0 and 2) the dialog ends below its buttons.
  if (m_mode != kModeSaveAs && m_mode != kModeProperties) {
    if (QWidget* group = GetDlgItem(kNewPageOptionGroup)) setFixedHeight(group->geometry().top());
  }
  MakeNameBox();
  const int icon = m_mode == kModeSaveAs ? kNewPageIconSaveAs : m_mode == kModeOpenPage ? kNewPageIconOpen : kNewPageIconNew;
  if (auto* label = qobject_cast<QLabel*>(GetDlgItem(kNewPageIcon))) {
    m_icon = label;
    const QImage picture = controls::LoadBitmapResource(icon);
    if (!picture.isNull()) label->setPixmap(QPixmap::fromImage(picture));
  }
  if (m_mode == kModeProperties) {
    m_nameBox->setEditText(QString::fromStdString(m_page.m_pageName));
    m_nameAtStart = m_page.m_pageName;
  } else if (m_mode == kModeNewPage) {
    m_nameBox->setEditText(QString::fromStdString(m_page.m_pageName));
  }
  UpdateData(false);
  if (m_mode == kModeOpenPage) {
    for (int id : {kNewPageHotKey, kNewPageDescription}) {
      if (QLineEdit* edit = EditOf(*this, id)) edit->setReadOnly(true);
    }
    FillPageList();
  }
  QLineEdit* hotKey = EditOf(*this, kNewPageHotKey);
  if (hotKey != nullptr) {
    hotKey->setMaxLength(kPageHotKeyLength);
    MakeUpperCase(hotKey);
  }
  m_nameBox->setFocus();
  if (QLineEdit* edit = m_nameBox->lineEdit()) edit->selectAll();
  // The focus is set: the dialog does not move it to its first control.
  return false;
}

void COrvDlgNewPage::MakeNameBox() {
  QWidget* old = GetDlgItem(kNewPageNameBox);
  QRect place = old != nullptr ? old->geometry() : MapDialogRect({82, 9, 150, 12});
  delete old;
  auto* box = new QComboBox;
  // Modes 0, 1 and 3 type a name (with the list below it); mode 2 only chooses from the list.
  box->setEditable(m_mode != kModeOpenPage);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMaxVisibleItems(20);
  place.setHeight(box->sizeHint().height());
  controls::CreateControlWindow(box, 0, place, this, kNewPageNameBox, [] { return 0; });
  box->setFont(font());
  m_nameBox = box;
  if (QWidget* hotKey = GetDlgItem(kNewPageHotKey)) setTabOrder(box, hotKey);
  if (QLineEdit* edit = box->lineEdit()) {
    MakeUpperCase(edit);
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { ShowTypedName(text); });
  }
  connect(box, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (m_mode == kModeOpenPage) ShowChosenPage(text);
  });
}

void COrvDlgNewPage::ShowTypedName(const QString& text) {
  QLineEdit* hotKey = EditOf(*this, kNewPageHotKey);
  if (hotKey == nullptr) return;
  hotKey->setText(text.isEmpty() ? QString() : QString::fromStdString(HotKeyOfName(text)).left(kPageHotKeyLength));
}

void COrvDlgNewPage::ShowChosenPage(const QString& name) {
  settings::CPageInfo record;
  if (name.isEmpty() || GetPageConfigStore().LoadPageRecord(name.toStdString(), &record) != 1) return;
  if (QLineEdit* hotKey = EditOf(*this, kNewPageHotKey)) hotKey->setText(QString::fromStdString(record.m_hotKey));
  if (QLineEdit* text = EditOf(*this, kNewPageDescription)) text->setText(QString::fromStdString(record.m_description));
}

void COrvDlgNewPage::FillPageList() {
  const CZQDoc* current = CZQDoc::OfFrame(childframe::GetActiveChildFrame());
  const std::string currentName = current != nullptr ? current->PageRecord().m_pageName : std::string();
  QStringList names;
  CPageConfigStore& store = GetPageConfigStore();
  for (const std::string& name : store.PageNames()) {
    settings::CPageInfo record;
    if (store.LoadPageRecord(name, &record) == 0 || record.m_showInMainMenu == 0) continue;
    if (!currentName.empty() && SamePageName(name, currentName)) continue;
    names.push_back(QString::fromStdString(name));
  }
  names.sort(Qt::CaseInsensitive);
  {
    const QSignalBlocker block(m_nameBox.data());
    m_nameBox->clear();
    m_nameBox->addItems(names);
  }
  if (names.isEmpty()) {
    if (QWidget* ok = GetDlgItem(controls::kIdOk)) ok->setEnabled(false);
    return;
  }
  m_nameBox->setCurrentIndex(0);
  ShowChosenPage(m_nameBox->currentText());
  if (QWidget* remove = GetDlgItem(kNewPageDelete)) remove->show();
}

void COrvDlgNewPage::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  QLineEdit* hotKey = EditOf(*this, kNewPageHotKey);
  QLineEdit* description = EditOf(*this, kNewPageDescription);
  const bool options = m_mode == kModeNewPage || m_mode == kModeProperties;
  QCheckBox* noAutoSave = CheckOf(*this, kNewPageNoAutoSave);
  QCheckBox* fixedSize = CheckOf(*this, kNewPageFixedSize);
  QLineEdit* fixedTab = EditOf(*this, kNewPageFixedTab);
  if (exchange.m_bSaveAndValidate) {
    if (hotKey != nullptr) m_page.m_hotKey = hotKey->text().trimmed().toStdString();
    if (description != nullptr) m_page.m_description = description->text().toStdString();
    if (options) {
      if (noAutoSave != nullptr) m_page.m_noOverwrite = noAutoSave->isChecked() ? 1 : 0;
      if (fixedSize != nullptr) m_page.m_fixedSize = fixedSize->isChecked() ? 1 : 0;
      if (fixedTab != nullptr) m_page.m_fixedTabName = fixedTab->text().trimmed().toStdString();
    }
    return;
  }
  if (hotKey != nullptr) hotKey->setText(QString::fromStdString(m_page.m_hotKey));
  if (description != nullptr) description->setText(QString::fromStdString(m_page.m_description));
  if (options) {
    if (noAutoSave != nullptr) noAutoSave->setChecked(m_page.m_noOverwrite != 0);
    if (fixedSize != nullptr) fixedSize->setChecked(m_page.m_fixedSize != 0);
    if (fixedTab != nullptr) fixedTab->setText(QString::fromStdString(m_page.m_fixedTabName));
  }
}

void COrvDlgNewPage::Refuse(const std::string& text, int focusId) {
  platform::MessageBox(this, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
  if (QWidget* control = GetDlgItem(focusId)) control->setFocus();
  if (focusId == kNewPageNameBox && m_nameBox != nullptr && m_nameBox->lineEdit() != nullptr) {
    m_nameBox->lineEdit()->selectAll();
  }
}

void COrvDlgNewPage::OnOK() {
  if (!UpdateData(true)) return;
  const std::string name = m_nameBox != nullptr ? m_nameBox->currentText().trimmed().toStdString() : std::string();
  m_page.m_pageName = name;
  if (m_mode == kModeOpenPage) {
    EndDialog(controls::kIdOk);
    return;
  }
  if (name.empty()) return Refuse(kEmptyNameText, kNewPageNameBox);
  if (const std::string problem = PageNameProblem(name); !problem.empty()) return Refuse(problem, kNewPageNameBox);
  if (m_page.m_hotKey.empty()) return Refuse(kEmptyHotKeyText, kNewPageHotKey);
  std::string listing;
  if (settings::IsSystemPageName(name, &listing) != 0) {
    // The name, then the list of the system page names.
    std::string text = kSystemNameText;
    for (const std::string* part : std::initializer_list<const std::string*>{&name, &listing}) {
      if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, *part);
    }
    return Refuse(text, kNewPageNameBox);
  }
  if (m_mode == kModeProperties) {
    settings::CPageInfo other;
    if (!SamePageName(name, m_nameAtStart) && GetPageConfigStore().LoadPageRecord(name, &other) != 0) {
      platform::MessageBox(this, FormatPageText(kPageNameTakenText, name));
      return;
    }
    EndDialog(controls::kIdOk);
    return;
  }
  if (IsPageOpen(name)) return Refuse(kPageOpenText, kNewPageNameBox);
  EndDialog(controls::kIdOk);
}

bool COrvDlgNewPage::PreTranslateMessage(const controls::KeyMessage& message) {
  // Enter in the name box confirms the dialog as its default button does (the box would keep it).
  const bool enter = message.key == Qt::Key_Return || message.key == Qt::Key_Enter;
  if (enter && message.message == controls::key_msg::kKeyDown && m_nameBox != nullptr &&
      (message.target == m_nameBox.data() || m_nameBox->isAncestorOf(message.target)) && !m_nameBox->view()->isVisible()) {
    DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
    return true;
  }
  return controls::COrvBaseDialog::PreTranslateMessage(message);
}

bool COrvDlgNewPage::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(kNewPageDelete)) {
    OnDelete();
    return true;
  }
  return controls::COrvBaseDialog::OnCommand(id);
}

void COrvDlgNewPage::OnDelete() {
  if (m_mode != kModeOpenPage || m_nameBox == nullptr || m_nameBox->currentIndex() < 0) return;
  const std::string name = m_nameBox->currentText().toStdString();
  // The page's window closes only once the user has said yes.
  if (ClosePageForDeletion(name, false) == 0) {
    platform::MessageBox(this, kCurrentPageText, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return;
  }
  const platform::MessageBoxStyle question{platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2};
  if (platform::MessageBox(this, FormatPageText(kDeleteQuestionText, name), question) != platform::MessageBoxAnswer::Yes) {
    return;
  }
  CPageConfigStore& store = GetPageConfigStore();
  settings::CPageInfo record;
  const int found = store.LoadPageRecord(name, &record);
  if (record.m_noOverwrite != 0) {
    platform::MessageBox(this, kSystemPageText, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return;
  }
  if (ClosePageForDeletion(name) == 0) return;
  if (found == 1) {
    const CKeyboardEntry entry{record.m_hotKey, record.m_pageName};
    SendKeyboardEntry(&entry, kWithdrawEntry);
  }
  if (store.DeletePageByName(name) == 0) return;
  {
    const QSignalBlocker block(m_nameBox.data());
    m_nameBox->removeItem(m_nameBox->currentIndex());
  }
  if (m_nameBox->count() == 0) {
    m_nameBox->update();
    for (int id : {kNewPageDelete, controls::kIdOk}) {
      if (QWidget* button = GetDlgItem(id)) button->setEnabled(false);
    }
    for (int id : {kNewPageHotKey, kNewPageDescription}) {
      if (QLineEdit* edit = EditOf(*this, id)) edit->clear();
    }
    return;
  }
  m_nameBox->setCurrentIndex(0);
  ShowChosenPage(m_nameBox->currentText());
}

}  // namespace pages
