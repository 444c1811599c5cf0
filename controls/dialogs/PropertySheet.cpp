#include "controls/dialogs/PropertySheet.h"

#include <QtWidgets/QTabBar>

#include "controls/TabCtrl.h"
#include "controls/dialogs/DialogTip.h"
#include "settings/StringTable.h"

namespace controls {
namespace {

// The sheet's own layout before it fits its pages: a tall tab control and a row of buttons.
constexpr int kSheetWidth = 226;
constexpr int kTabHeight = 200;
constexpr int kButtonTop = 7 + kTabHeight + 7;
constexpr int kSheetHeight = kButtonTop + 14 + 7;

}  // namespace

// ---- CPropertyPage ----

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(int templateId, int captionId) : CDialog(templateId, nullptr), m_captionId(captionId) {}

CPropertyPage::~CPropertyPage() = default;

std::string CPropertyPage::Caption() const {
  if (!m_caption.empty()) return m_caption;
  if (m_captionId != 0) {
    if (const std::optional<std::string> text = settings::LoadStringText(m_captionId)) return *text;
  }
  const DialogTemplate* own = FindDialogTemplate(TemplateId());
  return own != nullptr ? own->caption : std::string();
}

void CPropertyPage::SetModified(bool changed) {
  m_modified = changed;
  if (m_sheet) {
    if (QWidget* apply = m_sheet->GetDlgItem(kIdApplyNow)) {
      bool any = false;
      for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
        if (const CPropertyPage* page = m_sheet->GetPage(i)) any = any || page->IsModified();
      }
      apply->setEnabled(any);
    }
  }
}

bool CPropertyPage::OnSetActive() { return true; }

bool CPropertyPage::OnKillActive() { return UpdateData(true); }

bool CPropertyPage::OnApply() {
  OnOK();
  return true;
}

void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

bool CPropertyPage::CreatePage(CPropertySheet* sheet) {
  const DialogTemplate* own = FindDialogTemplate(TemplateId());
  if (own == nullptr) return false;
  DialogTemplate page = *own;
  page.style = (page.style | dialog_style::kChild) & ~(dialog_style::kVisible | dialog_style::kCentre);
  m_sheet = sheet;
  return CreateFromTemplate(page, sheet);
}

// ---- CPropertySheet ----

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(const std::string& caption, QWidget* parent, int selectPage)
    : m_caption(caption), m_startPage(selectPage) {
  SetParentWnd(parent);
}

CPropertySheet::~CPropertySheet() {
  // The pages belong to their owners, not to the sheet's window.
  for (const QPointer<CPropertyPage>& page : m_pages) {
    if (page && page->parentWidget() == this) page->setParent(nullptr);
  }
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (page == nullptr) return;
  m_pages.emplace_back(page);
  if (IsCreated()) {
    if (CTabCtrl* tab = GetTabControl()) tab->InsertItem(GetPageCount() - 1, page->Caption());
  }
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
  if (IsCreated()) {
    if (index == m_active) {
      m_active = -1;
      if (GetPageCount() > 1) ActivatePage(index == 0 ? 1 : 0);
    }
    if (CTabCtrl* tab = GetTabControl()) tab->DeleteItem(index);
  }
  if (page != nullptr && page->IsCreated()) page->DestroyWindow();
  if (page != nullptr && page->parentWidget() == this) page->setParent(nullptr);
  m_pages.erase(m_pages.begin() + index);
  if (m_active > index) --m_active;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return m_pages[static_cast<std::size_t>(index)];
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

bool CPropertySheet::SetActivePage(int index) {
  if (!IsCreated()) {
    m_startPage = index;
    return index >= 0 && index < GetPageCount();
  }
  return ActivatePage(index);
}

CTabCtrl* CPropertySheet::GetTabControl() const { return qobject_cast<CTabCtrl*>(GetDlgItem(kIdSheetTab)); }

void CPropertySheet::SetTitle(const std::string& caption) {
  m_caption = caption;
  if (IsCreated()) setWindowTitle(QString::fromStdString(caption));
}

DialogTemplate CPropertySheet::SheetTemplate() const {
  DialogTemplate sheet;
  sheet.caption = m_caption;
  sheet.size = {kSheetWidth, kSheetHeight};
  sheet.style = dialog_style::kSysMenu | dialog_style::kCentre;
  sheet.items = {
      {kIdSheetTab, ItemKind::TabControl, "", {7, 7, kSheetWidth - 14, kTabHeight}, item_style::kMultiline},
      {kIdOk, ItemKind::DefPushButton, "确定", {61, kButtonTop, 50, 14}},
      {kIdCancel, ItemKind::PushButton, "取消", {115, kButtonTop, 50, 14}},
      {kIdApplyNow, ItemKind::PushButton, "应用(&A)", {169, kButtonTop, 50, 14}, item_style::kDisabled},
      {kIdHelp, ItemKind::PushButton, "帮助", {169, kButtonTop, 50, 14}, item_style::kHidden},
  };
  return sheet;
}

int CPropertySheet::DoModal() {
  m_modeless = false;
  InitModalIndirect(SheetTemplate());
  return CDialog::DoModal();
}

bool CPropertySheet::Create(QWidget* parent) {
  m_modeless = true;
  DialogTemplate sheet = SheetTemplate();
  sheet.style |= dialog_style::kVisible;
  return CreateIndirect(sheet, parent);
}

QSize CPropertySheet::LargestPageSize() const {
  QSize largest;
  for (const QPointer<CPropertyPage>& page : m_pages) {
    if (!page) continue;
    const DialogTemplate* own = FindDialogTemplate(page->TemplateId());
    if (own == nullptr) continue;
    largest = largest.expandedTo(DialogUnits(TemplateFont(*own)).ToPixels(own->size));
  }
  return largest;
}

void CPropertySheet::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  // Ctrl+Tab and Ctrl+Page Down turn to the next page, Ctrl+Shift+Tab and Ctrl+Page Up to the one
  // before, round at the ends.
  int step = 0;
  if ((modifiers & Qt::ControlModifier) != 0) {
    if (key == Qt::Key_PageDown || (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier) == 0)) step = 1;
    if (key == Qt::Key_PageUp || key == Qt::Key_Backtab || (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier) != 0)) {
      step = -1;
    }
  }
  const int count = GetPageCount();
  if (step == 0 || count < 2 || m_active < 0) {
    CDialog::OnKeyDown(key, modifiers, autoRepeat);
    return;
  }
  const int index = (m_active + step + count) % count;
  if (ActivatePage(index)) {
    if (CTabCtrl* strip = GetTabControl()) strip->SetCurSel(index);
  }
}

bool CPropertySheet::OnInitDialog() {
  CDialog::OnInitDialog();
  CTabCtrl* tab = GetTabControl();
  if (tab == nullptr) return true;
  if (!m_stacked) tab->ModifyStyle(item_style::kMultiline, 0);
  for (int i = 0; i < GetPageCount(); ++i) {
    if (const CPropertyPage* page = GetPage(i)) tab->InsertItem(i, page->Caption());
  }
  connect(tab, &CTabCtrl::selectionChanged, this, [this](int index) {
    const int before = m_active;
    if (!ActivatePage(index)) {
      if (CTabCtrl* strip = GetTabControl()) strip->SetCurSel(before);
    }
  });
  // The tab control grows to hold the largest page; the buttons and the sheet follow.
  const QSize page = LargestPageSize();
  const QRect display = tab->DisplayRect();
  const int dw = std::max(0, page.width() - display.width());
  const int dh = std::max(0, page.height() - display.height());
  if (dw > 0 || dh > 0) {
    tab->resize(tab->width() + dw, tab->height() + dh);
    for (int id : {kIdOk, kIdCancel, kIdApplyNow, kIdHelp}) {
      if (QWidget* button = GetDlgItem(id)) button->move(button->pos() + QPoint(dw, dh));
    }
    resize(width() + dw, height() + dh);
  }
  m_active = -1;
  ActivatePage(std::clamp(m_startPage, 0, std::max(0, GetPageCount() - 1)));
  return true;
}

void CPropertySheet::PlacePage(CPropertyPage* page) {
  CTabCtrl* tab = GetTabControl();
  if (tab == nullptr || page == nullptr) return;
  const QRect display = tab->DisplayRect();
  page->setGeometry(QRect(tab->geometry().topLeft() + display.topLeft(), display.size()));
}

bool CPropertySheet::ActivatePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (page == nullptr) return false;
  if (index == m_active) return true;
  if (CPropertyPage* old = GetActivePage(); old != nullptr && old->IsCreated()) {
    if (!old->OnKillActive()) return false;
    old->hide();
  }
  if (!page->IsCreated() && !page->CreatePage(this)) return false;
  PlacePage(page);
  if (!page->OnSetActive()) return false;
  page->show();
  page->raise();
  m_active = index;
  if (CTabCtrl* tab = GetTabControl()) tab->SetCurSel(index);
  return true;
}

bool CPropertySheet::OnCommand(std::uint32_t id) {
  switch (id) {
    case kIdOk: {
      if (CPropertyPage* active = GetActivePage(); active != nullptr && !active->OnKillActive()) return true;
      for (const QPointer<CPropertyPage>& page : m_pages) {
        if (page && page->IsCreated()) {
          page->OnOK();
          page->SetModified(false);
        }
      }
      EndDialog(kIdOk);
      return true;
    }
    case kIdCancel:
      for (const QPointer<CPropertyPage>& page : m_pages) {
        if (page && page->IsCreated()) page->OnCancel();
      }
      EndDialog(kIdCancel);
      return true;
    case kIdApplyNow: {
      if (CPropertyPage* active = GetActivePage(); active != nullptr && !active->OnKillActive()) return true;
      for (const QPointer<CPropertyPage>& page : m_pages) {
        if (page && page->IsCreated() && page->IsModified() && page->OnApply()) page->SetModified(false);
      }
      return true;
    }
    case kIdHelp:
      return true;
    default:
      return CDialog::OnCommand(id);
  }
}

void CPropertySheet::OnDestroy() {
  m_active = -1;
  CDialog::OnDestroy();
}

}  // namespace controls
