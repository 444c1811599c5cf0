#pragma once
// The property dialogs of the editor tool bar: a horizontal rule (CHyperHrProperties, 30870), a
// table, also for a new one (CHyperTableProperties, 30871), and a paragraph (CHyperParagraphProp
// "段落属性", 10278) and a link (CHyperLinkDialog "超链接", 30872). Each only exchanges its values with its controls; the tool bar fills the
// values before it runs a dialog and reads them after OK. The layouts are made in code.

#include <QtWidgets/QComboBox>
#include <functional>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "platform/RuntimeClass.h"

namespace htmleditor {

inline constexpr int kHrPropertiesTemplate = 30870;
inline constexpr int kTablePropertiesTemplate = 30871;
inline constexpr int kParagraphPropertiesTemplate = 10278;
inline constexpr int kHyperlinkTemplate = 30872;

// Control ids.
namespace hrdlg {
inline constexpr int kShade = 1010;
inline constexpr int kWidth = 1012;
inline constexpr int kSize = 1013;
inline constexpr int kColour = 1014;
}  // namespace hrdlg
namespace tabledlg {
inline constexpr int kBorder = 1002;
inline constexpr int kBorderColour = 1003;
inline constexpr int kCellPadding = 1004;
inline constexpr int kCellSpacing = 1005;
inline constexpr int kBgColour = 1006;
inline constexpr int kHeight = 1007;
inline constexpr int kRows = 1008;
inline constexpr int kColumns = 1009;
inline constexpr int kWidth = 1012;
inline constexpr int kRules = 1389;
}  // namespace tabledlg
namespace paradlg {
inline constexpr int kIndent = 10040;
inline constexpr int kLetterSpacing = 10041;
inline constexpr int kAlign = 10042;
inline constexpr int kLineSpacing = 10043;
inline constexpr int kLineHeight = 10044;
inline constexpr int kMarginTop = 10419;
inline constexpr int kMarginBottom = 10420;
inline constexpr int kMarginLeft = 10421;
inline constexpr int kMarginRight = 10422;
}  // namespace paradlg
namespace linkdlg {
inline constexpr int kAddress = 1001;
inline constexpr int kText = 1002;
inline constexpr int kTarget = 1003;
}  // namespace linkdlg

// Enters the four layouts in the program's dialog table (once).
void RegisterHyperDialogTemplates();

class CHyperHrProperties : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CHyperHrProperties(QWidget* parent = nullptr);
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  std::string m_width;
  std::string m_colour;
  std::string m_size;
  int m_shade = 0;  // the list index; 1 = shaded

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
};

class CHyperTableProperties : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CHyperTableProperties(QWidget* parent = nullptr);
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  std::string m_border;
  std::string m_borderColour;
  std::string m_bgColour;
  std::string m_cellPadding;
  std::string m_cellSpacing;
  std::string m_width;
  std::string m_height;
  int m_rules = 0;  // 0 all, 1 rows, 2 cols, 3 none
  int m_insert = 0;  // enables the rows and columns
  std::string m_rows = "4";
  std::string m_columns = "4";

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
};

// The drop-down of the line-spacing presets: tells when its list opens and closes.
class CLineSpacingCombo : public QComboBox {
 public:
  std::function<void()> onDropDown;
  std::function<void()> onCloseUp;
  void showPopup() override;
  void hidePopup() override;
};

class CHyperParagraphProp : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CHyperParagraphProp(QWidget* parent = nullptr);
  ~CHyperParagraphProp() override;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The values written into a style attribute (no caller uses this text).
  std::string GetStyleText() const;

  void OnLineSpacingSelect();
  void OnLineSpacingDropDown();
  void OnLineSpacingCloseUp();
  void OnOkButton();

  std::string m_marginTop;
  std::string m_marginBottom;
  std::string m_marginLeft;
  std::string m_marginRight;
  int m_align = -1;
  std::string m_textIndent;
  std::string m_letterSpacing;
  std::string m_lineHeight;
  int m_lineSpacing = -1;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void ShowLineHeight();
  CLineSpacingCombo m_lineSpacingCombo;
};

// The link of 超链接: its address, the text it shows (the selection's when the user keeps it) and
// the window it opens in. OK stays only with an address of the web or of mail.
class CHyperLinkDialog : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CHyperLinkDialog(QWidget* parent = nullptr);
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The target of a list index: "" (the same window), "_blank", "_self", "_parent", "_top".
  static std::string TargetOf(int index);

  std::string m_address;
  std::string m_text;
  int m_target = 0;  // the list index

  void OnOK() override;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
};

}  // namespace htmleditor
