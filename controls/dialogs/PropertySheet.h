#pragma once
// Property sheets and their pages, over the framework dialog. A sheet shows one page at a time in
// the display area of its tab control (id 0x3020), one tab per page, and the buttons OK (1),
// Cancel (2), Apply (0x3021) and Help (9) below it. Pages are dialogs of their own templates
// (dialog_style::kChild), made when first shown. The sheet grows its tab control to hold its largest
// page. OK and Apply ask every page made so far to take its changes; Cancel tells them to drop them.

#include <QtCore/QPointer>
#include <string>
#include <vector>

#include "controls/dialogs/Dialog.h"

namespace controls {

class CTabCtrl;
class CPropertySheet;

inline constexpr int kIdSheetTab = 0x3020;
inline constexpr int kIdApplyNow = 0x3021;

class CPropertyPage : public CDialog {
  Q_OBJECT
 public:
  CPropertyPage();
  // The caption comes from the string table (captionId), else from the template.
  CPropertyPage(int templateId, int captionId);
  ~CPropertyPage() override;

  std::string Caption() const;
  void SetCaption(const std::string& caption) { m_caption = caption; }
  CPropertySheet* Sheet() const { return m_sheet; }
  // Marks the page as changed (the sheet's Apply button follows) or unchanged.
  void SetModified(bool changed = true);
  bool IsModified() const { return m_modified; }

  // The page becomes the shown one; false keeps the previous page.
  virtual bool OnSetActive();
  // The page is left; false (its data does not validate) keeps it shown.
  virtual bool OnKillActive();
  // Apply: the base takes the page's changes (OnOK) and answers true.
  virtual bool OnApply();
  void OnOK() override;
  void OnCancel() override;

 private:
  friend class CPropertySheet;
  bool CreatePage(CPropertySheet* sheet);

  int m_captionId = 0;
  std::string m_caption;
  QPointer<CPropertySheet> m_sheet;
  bool m_modified = false;
};

class CPropertySheet : public CDialog {
  Q_OBJECT
 public:
  CPropertySheet();
  CPropertySheet(const std::string& caption, QWidget* parent = nullptr, int selectPage = 0);
  ~CPropertySheet() override;

  // Pages stay their owners'; the sheet only shows them.
  void AddPage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return m_active; }
  bool SetActivePage(int index);
  CTabCtrl* GetTabControl() const;

  void SetTitle(const std::string& caption);
  std::string Caption() const { return m_caption; }
  void SetWizardMode() { m_wizard = true; }
  bool IsWizard() const { return m_wizard; }
  // Stacked tabs wrap into rows; off keeps one row.
  void EnableStackedTabs(bool stacked) { m_stacked = stacked; }
  bool StackedTabs() const { return m_stacked; }
  bool IsModeless() const { return m_modeless; }

  int DoModal() override;
  // Creates the sheet modeless and shows it.
  using CDialog::Create;
  bool Create(QWidget* parent = nullptr);

  // The template the sheet's window is made from.
  DialogTemplate SheetTemplate() const;

 protected:
  // The framework's sheet set-up: the tabs, the layout around the largest page, the first page.
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnDestroy() override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;

 private:
  bool ActivatePage(int index);
  void PlacePage(CPropertyPage* page);
  QSize LargestPageSize() const;

  std::string m_caption;
  std::vector<QPointer<CPropertyPage>> m_pages;
  int m_startPage = 0;
  int m_active = -1;
  bool m_wizard = false;
  bool m_stacked = true;
  bool m_modeless = false;
};

}  // namespace controls
