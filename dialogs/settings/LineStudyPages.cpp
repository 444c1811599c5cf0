#include "dialogs/settings/LineStudyPages.h"

#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <cstdio>
#include <cstdlib>

#include "dialogs/settings/CommonChoosers.h"
#include "foundation/FontByName.h"
#include "platform/MessageBox.h"

namespace dialogs {

const platform::CRuntimeClass CLineStylePage::kRuntimeClass =
    platform::MakeRuntimeClass<CLineStylePage>("CLineStylePage", &controls::COrvPropertyPage::kRuntimeClass);
const platform::CRuntimeClass CLineStatPage::kRuntimeClass =
    platform::MakeRuntimeClass<CLineStatPage>("CLineStatPage", &controls::COrvPropertyPage::kRuntimeClass);
const platform::CRuntimeClass CTextAndFont::kRuntimeClass{"CTextAndFont", sizeof(CTextAndFont), 0,
                                                          &controls::COrvPropertyPage::kRuntimeClass, nullptr};

namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace item_style = controls::item_style;

void RegisterLineStudyTemplates() {
  if (controls::FindDialogTemplate(kLineStyleTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kLineStyleTemplate;
    t.caption = "线条风格";
    t.size = {200, 120};
    t.style = controls::dialog_style::kChild;
    t.items = {
        {-1, ItemKind::Static, "宽度:", {10, 12, 30, 8}},
        {kWidthCombo, ItemKind::ComboBox, "", {44, 10, 70, 60}},
        {-1, ItemKind::Static, "颜色:", {10, 32, 30, 8}},
        {kColourCombo, ItemKind::ComboBox, "", {44, 30, 100, 120}},
        {-1, ItemKind::Static, "风格:", {10, 52, 30, 8}},
        {kPenStyleCombo, ItemKind::ComboBox, "", {44, 50, 70, 60}},
        {kExtendLabel, ItemKind::Static, "延伸：", {10, 72, 30, 8}},
        {kExtendLeftCheck, ItemKind::CheckBox, "向左", {44, 71, 40, 10}},
        {kExtendRightCheck, ItemKind::CheckBox, "向右", {90, 71, 40, 10}},
        {kStudyTextLabel, ItemKind::Static, "文字：", {10, 92, 30, 8}},
        {kStudyTextEdit, ItemKind::Edit, "", {44, 90, 146, 14}, item_style::kAutoHScroll},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kLineStatTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kLineStatTemplate;
    t.caption = "直线状态";
    t.size = {228, 100};
    t.style = controls::dialog_style::kChild;
    for (int i = 0; i < kLineStatCount; ++i) {
      const int row = i / 3;
      const int column = i % 3;
      const int x = 8 + column * 72;
      const int y = 10 + row * 20;
      t.items.push_back({kFirstStatCheck + i, ItemKind::CheckBox, std::to_string(i + 1), {x, y + 2, 22, 10}});
      t.items.push_back({kFirstStatEdit + i, ItemKind::Edit, "", {x + 24, y, 42, 14}, item_style::kAutoHScroll});
    }
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kTextAndFontTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kTextAndFontTemplate;
    t.caption = "文字";
    t.size = {200, 100};
    t.style = controls::dialog_style::kChild;
    t.items = {
        {-1, ItemKind::Static, "文字：", {10, 10, 60, 8}},
        {kStudyTextEdit, ItemKind::Edit, "", {10, 22, 180, 40}, item_style::kAutoHScroll},
        {kChooseFontButton, ItemKind::PushButton, "字体...", {140, 72, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
}

QCheckBox* CheckBoxOf(controls::CTemplateWnd& window, int id) { return qobject_cast<QCheckBox*>(window.GetDlgItem(id)); }

void Enable(controls::CTemplateWnd& window, int id, bool enabled) {
  if (QWidget* control = window.GetDlgItem(id)) control->setEnabled(enabled);
}

void ExchangeCheck(controls::CDataExchange& exchange, int id, bool& value) {
  QCheckBox* box = CheckBoxOf(*exchange.m_pDlgWnd, id);
  if (box == nullptr) return;
  if (exchange.m_bSaveAndValidate) {
    value = box->isChecked();
  } else {
    box->setChecked(value);
  }
}

}  // namespace

std::int32_t FontFlagsOf(int weight, bool italic, bool underline) {
  return (weight == 700 ? foundation::kFontBold : 0) | (italic ? foundation::kFontItalic : 0) |
         (underline ? foundation::kFontUnderline : 0);
}

double ParseStatValue(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  // Not a number, or not a finite one, counts as nothing typed.
  if (!(value > 0.0) || value > 1e300) return 0.0;
  return value;
}

// ---- CLineStylePage ----

CLineStylePage::CLineStylePage() : controls::COrvPropertyPage(kLineStyleTemplate, 0) { RegisterLineStudyTemplates(); }
CLineStylePage::~CLineStylePage() = default;

void CLineStylePage::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvPropertyPage::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kWidthCombo, m_widthCombo);
  controls::DDX_ControlEx(exchange, kColourCombo, m_colourCombo);
  controls::DDX_ControlEx(exchange, kPenStyleCombo, m_styleCombo);
  ExchangeCheck(exchange, kExtendLeftCheck, m_extendLeft);
  ExchangeCheck(exchange, kExtendRightCheck, m_extendRight);
}

bool CLineStylePage::OnInitDialog() {
  controls::COrvPropertyPage::OnInitDialog();
  m_widthCombo.FillWidths(kWidestOfferedPen);
  m_widthCombo.SelectByValue(m_width);
  m_colourCombo.FillLineColours();
  m_colourCombo.SelectByValue(static_cast<std::int32_t>(m_colour));
  m_styleCombo.FillPenStyles();
  m_styleCombo.SelectByValue(m_penStyle);
  Enable(*this, kExtendLeftCheck, m_extensionAllowed);
  Enable(*this, kExtendLabel, m_extensionAllowed);
  Enable(*this, kExtendRightCheck, m_extensionAllowed);
  Enable(*this, kStudyTextEdit, m_textAllowed);
  Enable(*this, kStudyTextLabel, m_textAllowed);
  if (m_textAllowed) SetDlgItemText(kStudyTextEdit, m_text);
  return true;
}

bool CLineStylePage::OnCommand(std::uint32_t id) {
  if (id == kExtendLeftCheck || id == kExtendRightCheck) {
    if (QCheckBox* box = CheckBoxOf(*this, static_cast<int>(id))) {
      (id == kExtendLeftCheck ? m_extendLeft : m_extendRight) = box->isChecked();
    }
    SetModified();
    return true;
  }
  return controls::COrvPropertyPage::OnCommand(id);
}

bool CLineStylePage::OnApply() {
  if (IsCreated() && !UpdateData(true)) return false;
  const struct {
    CLineColorComboBox& combo;
    std::int32_t& field;
    const char* name;
  } reads[] = {{m_widthCombo, m_width, "宽度"},
               {m_styleCombo, m_penStyle, "风格"},
               {m_colourCombo, reinterpret_cast<std::int32_t&>(m_colour), "颜色"}};
  for (const auto& read : reads) {
    const LineComboItem* chosen = read.combo.SelectedRecord();
    if (chosen == nullptr) {
      // The user is told what is missing rather than left with a sheet that will not close.
      platform::MessageBox(this, std::string("请选择线条的") + read.name + "。",
                           {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
      read.combo.setFocus();
      return false;
    }
    read.field = chosen->value;
  }
  if (IsCreated() && m_textAllowed) m_text = GetDlgItemText(kStudyTextEdit);
  return true;
}

// ---- CLineStatPage ----

CLineStatPage::CLineStatPage() : controls::COrvPropertyPage(kLineStatTemplate, 0) { RegisterLineStudyTemplates(); }
CLineStatPage::~CLineStatPage() = default;

void CLineStatPage::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvPropertyPage::DoDataExchange(exchange);
  for (int i = 0; i < kLineStatCount; ++i) {
    double& value = m_values[static_cast<std::size_t>(i)];
    if (exchange.m_bSaveAndValidate) {
      value = ParseStatValue(GetDlgItemText(kFirstStatEdit + i));
    } else if (value <= 0.0) {
      SetDlgItemText(kFirstStatEdit + i, "");
    } else {
      char text[64];
      std::snprintf(text, sizeof text, "%lf", value);
      SetDlgItemText(kFirstStatEdit + i, text);
    }
  }
}

bool CLineStatPage::OnInitDialog() {
  controls::COrvPropertyPage::OnInitDialog();
  for (int i = 0; i < kLineStatCount; ++i) {
    const bool used = m_values[static_cast<std::size_t>(i)] > 0.0;
    if (QCheckBox* box = CheckBoxOf(*this, kFirstStatCheck + i)) box->setChecked(used);
    Enable(*this, kFirstStatEdit + i, used);
  }
  return true;
}

bool CLineStatPage::OnCommand(std::uint32_t id) {
  const int i = static_cast<int>(id) - kFirstStatCheck;
  if (i >= 0 && i < kLineStatCount) {
    QCheckBox* box = CheckBoxOf(*this, kFirstStatCheck + i);
    QWidget* edit = GetDlgItem(kFirstStatEdit + i);
    if (box != nullptr && edit != nullptr) {
      if (box->isChecked()) {
        edit->setEnabled(true);
        edit->setFocus();
      } else {
        SetDlgItemText(kFirstStatEdit + i, "");
        edit->setEnabled(false);
      }
    }
    SetModified();
    return true;
  }
  return controls::COrvPropertyPage::OnCommand(id);
}

bool CLineStatPage::OnApply() { return !IsCreated() || UpdateData(true); }

// ---- CTextAndFont ----

CTextAndFont::CTextAndFont(StudyFont* font) : controls::COrvPropertyPage(kTextAndFontTemplate, 0), m_font(font) {
  RegisterLineStudyTemplates();
}

CTextAndFont::~CTextAndFont() = default;

void CTextAndFont::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvPropertyPage::DoDataExchange(exchange);
  if (exchange.m_bSaveAndValidate) {
    m_text = GetDlgItemText(kStudyTextEdit);
  } else {
    SetDlgItemText(kStudyTextEdit, m_text);
  }
}

bool CTextAndFont::OnInitDialog() {
  controls::COrvPropertyPage::OnInitDialog();
  ApplyFontToEdit();
  return true;
}

void CTextAndFont::ApplyFontToEdit() {
  if (m_font == nullptr) return;
  m_editFont = foundation::CreateFontByName(m_font->faceName, m_font->height, m_font->flags);
  if (QWidget* edit = GetDlgItem(kStudyTextEdit); edit != nullptr && m_editFont != nullptr) {
    edit->setFont(*m_editFont);
    edit->update();
  }
}

void CTextAndFont::ChooseFont() {
  if (m_font == nullptr) return;
  FontChoice initial;
  initial.faceName = m_font->faceName;
  initial.height = m_font->height;
  initial.weight = (m_font->flags & foundation::kFontBold) != 0 ? 700 : 400;
  initial.italic = (m_font->flags & foundation::kFontItalic) != 0;
  initial.underline = (m_font->flags & foundation::kFontUnderline) != 0;
  const std::optional<FontChoice> chosen = dialogs::ChooseFont(this, initial);
  if (!chosen) return;
  m_font->faceName = chosen->faceName;
  m_font->height = chosen->height < 0 ? -chosen->height : chosen->height;
  m_font->flags = FontFlagsOf(chosen->weight, chosen->italic, chosen->underline);
  ApplyFontToEdit();
  SetModified();
}

bool CTextAndFont::OnCommand(std::uint32_t id) {
  if (id == kChooseFontButton) {
    ChooseFont();
    return true;
  }
  return controls::COrvPropertyPage::OnCommand(id);
}

bool CTextAndFont::OnApply() {
  if (IsCreated()) m_text = GetDlgItemText(kStudyTextEdit);
  return controls::COrvPropertyPage::OnApply();
}

void CTextAndFont::OnOK() {
  if (IsCreated()) m_text = GetDlgItemText(kStudyTextEdit);
  controls::COrvPropertyPage::OnOK();
}

void CTextAndFont::OnDestroy() {
  m_editFont.reset();
  controls::COrvPropertyPage::OnDestroy();
}

}  // namespace dialogs
