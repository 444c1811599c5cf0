#include "controls/dialogs/PropertyBases.h"

#include "controls/TabCtrl.h"
#include "controls/dialogs/DialogTip.h"
#include "controls/dialogs/HelpMark.h"
#include "foundation/SystemTests.h"

namespace controls {

const platform::CRuntimeClass COrvPropertyPage::kRuntimeClass =
    platform::MakeRuntimeClass<COrvPropertyPage>("COrvPropertyPage", &platform::CObject::kRuntimeClass);
const platform::CRuntimeClass CZQPropertyPageBase::kRuntimeClass =
    platform::MakeRuntimeClass<CZQPropertyPageBase>("CZQPropertyPageBase", &COrvPropertyPage::kRuntimeClass);
const platform::CRuntimeClass CZQPropertySheetBase::kRuntimeClass{"CZQPropertySheetBase", sizeof(CZQPropertySheetBase),
                                                                  0, &platform::CObject::kRuntimeClass, nullptr};
namespace {
[[maybe_unused]] const bool kPropertyPageRegistered = platform::RegisterRuntimeClass(&COrvPropertyPage::kRuntimeClass) &&
                                          platform::RegisterRuntimeClass(&CZQPropertyPageBase::kRuntimeClass) &&
                                          platform::RegisterRuntimeClass(&CZQPropertySheetBase::kRuntimeClass);

// The height the sheet's tab control is cut to before the pages lay it out, in dialog units.
constexpr int kCompactTabHeight = 32;
}  // namespace

// ---- Pages ----

COrvPropertyPage::COrvPropertyPage() = default;
COrvPropertyPage::COrvPropertyPage(int templateId, int captionId) : CPropertyPage(templateId, captionId) {}
COrvPropertyPage::~COrvPropertyPage() = default;

bool COrvPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_ButtonSkinner.Attach(this);
  return true;
}

void COrvPropertyPage::OnDestroy() {
  m_ButtonSkinner.Detach(this);
  CPropertyPage::OnDestroy();
}

CZQPropertyPageBase::CZQPropertyPageBase(int templateId, int captionId) : COrvPropertyPage(templateId, captionId) {}

CZQPropertyPageBase::CZQPropertyPageBase(int templateId, QWidget* parent) : COrvPropertyPage(templateId, 0) {
  SetParentWnd(parent);
}

CZQPropertyPageBase::~CZQPropertyPageBase() = default;

// ---- Sheet ----

CZQPropertySheetBase::CZQPropertySheetBase() = default;

CZQPropertySheetBase::CZQPropertySheetBase(const std::string& caption, QWidget* parent, int selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

CZQPropertySheetBase::~CZQPropertySheetBase() = default;

std::string CZQPropertySheetBase::HelpKey() const {
  const std::string caption = windowTitle().toStdString();
  if (caption.empty()) return {};
  if (const CPropertyPage* page = GetActivePage()) return caption + "-" + page->Caption();
  return caption;
}

bool CZQPropertySheetBase::OnInitDialog() {
  m_ButtonSkinner.Attach(this);
  if (!m_helpMark) {
    m_helpMark = CreateHelpMark(this, [this](QPoint screenPoint) { OnNcLButtonDown(hit::kHelp, screenPoint); });
  }
  CTabCtrl* tab = GetTabControl();
  if (tab != nullptr && !StackedTabs()) tab->ModifyStyle(item_style::kMultiline, 0);
  if (tab != nullptr && !IsWizard()) {
    // Cut the tab control to a short strip first: laying the pages out then grows it only as far
    // as the largest page needs.
    const QRect tabRect = tab->geometry();
    const int compact = MapDialogRect(QRect(0, 0, 0, kCompactTabHeight)).height();
    if (compact < tabRect.top() + tabRect.height()) {
      const int d = tabRect.height() - compact;
      tab->resize(tabRect.width(), compact);
      for (int id : {kIdOk, kIdCancel, kIdApplyNow, kIdHelp}) {
        if (QWidget* button = GetDlgItem(id)) button->move(button->x(), button->y() - d);
      }
      resize(width(), height() - d);
    }
  }
  const bool result = CPropertySheet::OnInitDialog();
  if (foundation::IsWindowsVersion(2)) SetActivePage(GetActiveIndex());
  if (IsModeless() && !IsWizard()) {
    if (QWidget* ok = GetDlgItem(kIdOk)) resize(width(), ok->y());
    for (int id : {kIdOk, kIdCancel, kIdApplyNow, kIdHelp}) {
      if (QWidget* button = GetDlgItem(id)) {
        button->hide();
        button->setEnabled(false);
      }
    }
  }
  if (isWindow()) {
    QWidget* owner = ParentWnd() != nullptr ? ParentWnd()->window() : MainFrameWidget();
    if (owner != nullptr && owner != this) move(owner->frameGeometry().center() - rect().center());
  }
  PlaceHelpMark(m_helpMark, this);
  return result;
}

void CZQPropertySheetBase::OnSize(int width, int height) {
  CPropertySheet::OnSize(width, height);
  PlaceHelpMark(m_helpMark, this);
}

void CZQPropertySheetBase::OnNcLButtonDown(std::uint32_t hitTest, QPoint screenPoint) {
  if (hitTest != hit::kHelp && InHelpColumn(QRect(mapToGlobal(QPoint(0, 0)), size()), screenPoint)) {
    hitTest = hit::kHelp;
  }
  if (hitTest != hit::kHelp) return;
  ShowContextHelp(HelpKey(), screenPoint);
}

void CZQPropertySheetBase::OnDestroy() {
  m_ButtonSkinner.Detach(this);
  CPropertySheet::OnDestroy();
}

}  // namespace controls
