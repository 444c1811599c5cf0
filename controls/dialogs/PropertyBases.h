#pragma once
// The bases of the system's property pages and sheets. Pages (COrvPropertyPage and its descendant
// CZQPropertyPageBase, from which every settings page derives) put shaded faces on their plain push
// buttons as the dialog base does. CZQPropertySheetBase skins the sheet's own buttons, shows the
// help mark and answers it from "HelpID.cfg" (key: the sheet caption and the active page's caption),
// lays the sheet out compactly, and trims a modeless sheet to its pages.

#include <QtCore/QPointer>
#include <QtWidgets/QToolButton>

#include "controls/dialogs/ButtonSkinner.h"
#include "controls/dialogs/PropertySheet.h"
#include "platform/RuntimeClass.h"

namespace controls {

class COrvPropertyPage : public CPropertyPage, public platform::CObject {
  Q_OBJECT
 public:
  COrvPropertyPage();
  COrvPropertyPage(int templateId, int captionId);
  ~COrvPropertyPage() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  const CButtonSkinner& ButtonSkinner() const { return m_ButtonSkinner; }

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;

  CButtonSkinner m_ButtonSkinner;
};

class CZQPropertyPageBase : public COrvPropertyPage {
  Q_OBJECT
 public:
  CZQPropertyPageBase() = default;
  CZQPropertyPageBase(int templateId, int captionId);
  // A page with no caption of its own whose dialog parent is `parent`.
  CZQPropertyPageBase(int templateId, QWidget* parent);
  ~CZQPropertyPageBase() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;
};

class CZQPropertySheetBase : public CPropertySheet, public platform::CObject {
  Q_OBJECT
 public:
  CZQPropertySheetBase();
  CZQPropertySheetBase(const std::string& caption, QWidget* parent = nullptr, int selectPage = 0);
  ~CZQPropertySheetBase() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The help key: "sheet-page" with an active page, else the sheet caption; empty without a caption.
  std::string HelpKey() const;
  const CButtonSkinner& ButtonSkinner() const { return m_ButtonSkinner; }
  QToolButton* HelpMark() const { return m_helpMark; }

  // A press outside the client part or on the help mark (screen coordinates): context help.
  virtual void OnNcLButtonDown(std::uint32_t hitTest, QPoint screenPoint);

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;
  void OnSize(int width, int height) override;

  CButtonSkinner m_ButtonSkinner;

 private:
  QPointer<QToolButton> m_helpMark;
};

}  // namespace controls
