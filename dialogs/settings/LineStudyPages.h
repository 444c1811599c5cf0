#pragma once
// The pages of a line study's property sheet "属性": the pen (width, colour, style), the open ends
// and an optional text (CLineStylePage, "线条风格"); twelve optional positive numbers
// (CLineStatPage, "直线状态"); the text of a text study and its font (CTextAndFont). Each page
// holds plain values for one run of the sheet: the sheet copies the study's records in before and
// back after OK.

#include <QtCore/QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/dialogs/PropertyBases.h"
#include "dialogs/settings/LineColorComboBox.h"

class QFont;

namespace dialogs {

// Templates and controls of the pages.
inline constexpr int kLineStyleTemplate = 203;
inline constexpr int kLineStatTemplate = 205;
inline constexpr int kTextAndFontTemplate = 30921;
inline constexpr int kExtendLeftCheck = 1125;
inline constexpr int kExtendRightCheck = 1127;
inline constexpr int kColourCombo = 1135;
inline constexpr int kPenStyleCombo = 1136;
inline constexpr int kExtendLabel = 1141;
inline constexpr int kWidthCombo = 1151;
inline constexpr int kStudyTextLabel = 10315;
inline constexpr int kStudyTextEdit = 10346;
inline constexpr int kFirstStatCheck = 1125;  // check box of value i: 1125 + i
inline constexpr int kFirstStatEdit = 1140;   // edit of value i: 1140 + i
inline constexpr int kChooseFontButton = 10070;
inline constexpr int kLineStatCount = 12;

class CLineStylePage : public controls::COrvPropertyPage {
  Q_OBJECT
 public:
  CLineStylePage();
  ~CLineStylePage() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The first four form the study's 16-byte line-style record.
  std::int32_t m_penStyle = 0;
  std::int32_t m_width = 1;
  std::int32_t m_third = 0;  // carried, never read or changed
  settings::ColorRef m_colour = settings::MakeColorRef(255, 0, 0);
  bool m_extendLeft = false;
  bool m_extendRight = false;
  bool m_extensionAllowed = true;
  bool m_textAllowed = false;
  std::string m_text;

  // Reads the check boxes, then width, style and colour in turn: the first box without a
  // selection refuses (the fields read before it keep their new values); last the text.
  bool OnApply() override;
  CLineColorComboBox& WidthCombo() { return m_widthCombo; }
  CLineColorComboBox& ColourCombo() { return m_colourCombo; }
  CLineColorComboBox& StyleCombo() { return m_styleCombo; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  CLineColorComboBox m_widthCombo;
  CLineColorComboBox m_colourCombo;
  CLineColorComboBox m_styleCombo;
};

class CLineStatPage : public controls::COrvPropertyPage {
  Q_OBJECT
 public:
  CLineStatPage();
  ~CLineStatPage() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // Value i belongs to check box 1125 + i and edit 1140 + i; 0 or less is "not used".
  std::array<double, kLineStatCount> m_values{};

  bool OnApply() override;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
};

// The font fields of a text study: face, character height in pixels, style flags (2 bold,
// 4 italic, 8 underline).
struct StudyFont {
  std::string faceName;
  std::int32_t height = 0;
  std::int32_t flags = 0;
};

class CTextAndFont : public controls::COrvPropertyPage {
  Q_OBJECT
 public:
  // `font` is changed by the font dialog; it must outlive the page.
  explicit CTextAndFont(StudyFont* font);
  ~CTextAndFont() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  std::string m_text;

  // The font dialog on the current font: its choice goes into the font fields and the edit.
  void ChooseFont();
  bool OnApply() override;
  void OnOK() override;
  const QFont* EditFont() const { return m_editFont.get(); }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnDestroy() override;

 private:
  void ApplyFontToEdit();

  StudyFont* m_font;
  std::unique_ptr<QFont> m_editFont;
};

// The style flags of a font choice: 2 for weight 700 exactly, 4 italic, 8 underline.
std::int32_t FontFlagsOf(int weight, bool italic, bool underline);
// A value of the statistics page as the user typed it: a decimal number (text that is none gives
// 0), negative values 0.
double ParseStatValue(const std::string& text);

}  // namespace dialogs
