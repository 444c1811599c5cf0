#include "htmleditor/HyperPropertyDialogs.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <vector>

#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/TemplateWnd.h"
#include "htmleditor/HtmlText.h"
#include "platform/MessageBox.h"

namespace htmleditor {

namespace {

using controls::DialogItem;
using controls::DialogTemplate;
using controls::ItemKind;

DialogItem HyperDlgItem(int id, ItemKind kind, const char* text, int x, int y, int w, int h,
                        std::uint32_t style = 0) {
  DialogItem item;
  item.id = id;
  item.kind = kind;
  item.text = text;
  item.rect = QRect(x, y, w, h);
  item.style = style;
  return item;
}

// A label on the left and its edit on the right, one row of a form.
void HyperDlgRow(DialogTemplate& dialog, const char* label, int id, int x, int y, int labelWidth = 44,
                 int editWidth = 60) {
  dialog.items.push_back(HyperDlgItem(-1, ItemKind::Static, label, x, y + 2, labelWidth, 10));
  dialog.items.push_back(
      HyperDlgItem(id, ItemKind::Edit, "", x + labelWidth, y, editWidth, 13, controls::item_style::kAutoHScroll));
}

DialogTemplate HrTemplate() {
  DialogTemplate dialog;
  dialog.id = kHrPropertiesTemplate;
  dialog.caption = "水平线属性";
  dialog.size = QSize(180, 104);
  HyperDlgRow(dialog, "宽度", hrdlg::kWidth, 10, 10);
  HyperDlgRow(dialog, "高度", hrdlg::kSize, 10, 28);
  HyperDlgRow(dialog, "颜色", hrdlg::kColour, 10, 46);
  dialog.items.push_back(HyperDlgItem(-1, ItemKind::Static, "阴影", 10, 66, 44, 10));
  dialog.items.push_back(HyperDlgItem(hrdlg::kShade, ItemKind::ComboBox, "", 54, 64, 60, 60));
  dialog.items.push_back(HyperDlgItem(controls::kIdOk, ItemKind::DefPushButton, "确定", 124, 10, 48, 14));
  dialog.items.push_back(HyperDlgItem(controls::kIdCancel, ItemKind::PushButton, "取消", 124, 28, 48, 14));
  return dialog;
}

DialogTemplate TableTemplate() {
  DialogTemplate dialog;
  dialog.id = kTablePropertiesTemplate;
  dialog.caption = "表格属性";
  dialog.size = QSize(250, 150);
  HyperDlgRow(dialog, "行数", tabledlg::kRows, 10, 10, 40, 60);
  HyperDlgRow(dialog, "列数", tabledlg::kColumns, 130, 10, 40, 60);
  HyperDlgRow(dialog, "宽度", tabledlg::kWidth, 10, 28, 40, 60);
  HyperDlgRow(dialog, "高度", tabledlg::kHeight, 130, 28, 40, 60);
  HyperDlgRow(dialog, "单元格间距", tabledlg::kCellSpacing, 10, 46, 40, 60);
  HyperDlgRow(dialog, "单元格边距", tabledlg::kCellPadding, 130, 46, 40, 60);
  HyperDlgRow(dialog, "边框", tabledlg::kBorder, 10, 64, 40, 60);
  HyperDlgRow(dialog, "边框颜色", tabledlg::kBorderColour, 130, 64, 40, 60);
  HyperDlgRow(dialog, "背景颜色", tabledlg::kBgColour, 10, 82, 40, 60);
  dialog.items.push_back(HyperDlgItem(-1, ItemKind::Static, "网格线", 130, 102, 40, 10));
  dialog.items.push_back(HyperDlgItem(tabledlg::kRules, ItemKind::ComboBox, "", 170, 100, 60, 60));
  dialog.items.push_back(HyperDlgItem(controls::kIdOk, ItemKind::DefPushButton, "确定", 130, 128, 48, 14));
  dialog.items.push_back(HyperDlgItem(controls::kIdCancel, ItemKind::PushButton, "取消", 184, 128, 48, 14));
  return dialog;
}

DialogTemplate ParagraphTemplate() {
  DialogTemplate dialog;
  dialog.id = kParagraphPropertiesTemplate;
  dialog.caption = "段落属性";
  dialog.size = QSize(236, 170);
  dialog.items.push_back(HyperDlgItem(-1, ItemKind::GroupBox, "空白", 6, 4, 224, 50));
  HyperDlgRow(dialog, "段前", paradlg::kMarginTop, 12, 16, 40, 60);
  HyperDlgRow(dialog, "段后", paradlg::kMarginBottom, 122, 16, 40, 60);
  HyperDlgRow(dialog, "文本左边", paradlg::kMarginLeft, 12, 34, 40, 60);
  HyperDlgRow(dialog, "文本右边", paradlg::kMarginRight, 122, 34, 40, 60);
  dialog.items.push_back(HyperDlgItem(-1, ItemKind::GroupBox, "其他", 6, 58, 224, 84));
  dialog.items.push_back(HyperDlgItem(-1, ItemKind::Static, "对齐方式", 12, 72, 40, 10));
  dialog.items.push_back(HyperDlgItem(paradlg::kAlign, ItemKind::ComboBox, "", 52, 70, 60, 80));
  HyperDlgRow(dialog, "首行缩进", paradlg::kIndent, 122, 70, 40, 60);
  HyperDlgRow(dialog, "单字间距", paradlg::kLetterSpacing, 12, 88, 40, 60);
  HyperDlgRow(dialog, "行距大小", paradlg::kLineHeight, 122, 88, 40, 48);
  dialog.items.push_back(HyperDlgItem(paradlg::kLineSpacing, ItemKind::ComboBox, "", 210, 88, 12, 80));
  dialog.items.push_back(HyperDlgItem(controls::kIdOk, ItemKind::DefPushButton, "确定", 122, 150, 48, 14));
  dialog.items.push_back(HyperDlgItem(controls::kIdCancel, ItemKind::PushButton, "取消", 178, 150, 48, 14));
  return dialog;
}

DialogTemplate LinkTemplate() {
  DialogTemplate dialog;
  dialog.id = kHyperlinkTemplate;
  dialog.caption = "超链接";
  dialog.size = QSize(240, 84);
  HyperDlgRow(dialog, "地址", linkdlg::kAddress, 10, 10, 36, 190);
  HyperDlgRow(dialog, "文字", linkdlg::kText, 10, 28, 36, 190);
  dialog.items.push_back(HyperDlgItem(-1, ItemKind::Static, "打开于", 10, 48, 36, 10));
  dialog.items.push_back(HyperDlgItem(linkdlg::kTarget, ItemKind::ComboBox, "", 46, 46, 90, 80));
  dialog.items.push_back(HyperDlgItem(controls::kIdOk, ItemKind::DefPushButton, "确定", 126, 64, 48, 14));
  dialog.items.push_back(HyperDlgItem(controls::kIdCancel, ItemKind::PushButton, "取消", 182, 64, 48, 14));
  return dialog;
}

constexpr const char* kLinkTargetTexts[] = {"当前窗口", "新窗口 (_blank)", "本框架 (_self)", "父框架 (_parent)",
                                            "整个窗口 (_top)"};
constexpr const char* kLinkTargets[] = {"", "_blank", "_self", "_parent", "_top"};

QComboBox* HyperDlgCombo(const controls::CTemplateWnd& window, int id) {
  return qobject_cast<QComboBox*>(window.GetDlgItem(id));
}

void HyperDlgFillCombo(QComboBox* combo, const std::vector<const char*>& texts) {
  if (combo == nullptr || combo->count() != 0) return;
  for (const char* text : texts) combo->addItem(QString::fromUtf8(text));
}

// A text value with its edit.
void HyperDdxText(controls::CDataExchange& exchange, int id, std::string& value) {
  controls::CTemplateWnd* window = exchange.m_pDlgWnd;
  if (window->GetDlgItem(id) == nullptr) return;
  if (exchange.m_bSaveAndValidate) {
    value = window->GetDlgItemText(id);
  } else {
    window->SetDlgItemText(id, value);
  }
}

// A list index with its list; -1 is no selection.
void HyperDdxIndex(controls::CDataExchange& exchange, int id, int& value) {
  QComboBox* combo = HyperDlgCombo(*exchange.m_pDlgWnd, id);
  if (combo == nullptr) return;
  if (exchange.m_bSaveAndValidate) {
    value = combo->currentIndex();
  } else {
    combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
  }
}

}  // namespace

void RegisterHyperDialogTemplates() {
  static const bool registered = [] {
    controls::RegisterDialogTemplate(HrTemplate());
    controls::RegisterDialogTemplate(TableTemplate());
    controls::RegisterDialogTemplate(ParagraphTemplate());
    controls::RegisterDialogTemplate(LinkTemplate());
    return true;
  }();
  (void)registered;
}

// ---- The rule ----

const platform::CRuntimeClass CHyperHrProperties::kRuntimeClass =
    platform::MakeRuntimeClass<CHyperHrProperties>("CHyperHrProperties", &controls::COrvBaseDialog::kRuntimeClass);

CHyperHrProperties::CHyperHrProperties(QWidget* parent) : COrvBaseDialog(kHrPropertiesTemplate, parent) {
  RegisterHyperDialogTemplates();
}

void CHyperHrProperties::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  HyperDlgFillCombo(HyperDlgCombo(*this, hrdlg::kShade), {"无阴影", "阴影"});
  HyperDdxText(exchange, hrdlg::kWidth, m_width);
  HyperDdxText(exchange, hrdlg::kColour, m_colour);
  HyperDdxText(exchange, hrdlg::kSize, m_size);
  HyperDdxIndex(exchange, hrdlg::kShade, m_shade);
}

// ---- The table ----

const platform::CRuntimeClass CHyperTableProperties::kRuntimeClass = platform::MakeRuntimeClass<CHyperTableProperties>(
    "CHyperTableProperties", &controls::COrvBaseDialog::kRuntimeClass);

CHyperTableProperties::CHyperTableProperties(QWidget* parent) : COrvBaseDialog(kTablePropertiesTemplate, parent) {
  RegisterHyperDialogTemplates();
}

void CHyperTableProperties::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  HyperDdxText(exchange, tabledlg::kBorder, m_border);
  HyperDdxText(exchange, tabledlg::kBorderColour, m_borderColour);
  HyperDdxText(exchange, tabledlg::kBgColour, m_bgColour);
  HyperDdxText(exchange, tabledlg::kCellPadding, m_cellPadding);
  HyperDdxText(exchange, tabledlg::kCellSpacing, m_cellSpacing);
  HyperDdxText(exchange, tabledlg::kWidth, m_width);
  HyperDdxText(exchange, tabledlg::kHeight, m_height);
  HyperDdxText(exchange, tabledlg::kRows, m_rows);
  HyperDdxText(exchange, tabledlg::kColumns, m_columns);
}

bool CHyperTableProperties::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (QWidget* rows = GetDlgItem(tabledlg::kRows)) rows->setEnabled(m_insert != 0);
  if (QWidget* columns = GetDlgItem(tabledlg::kColumns)) columns->setEnabled(m_insert != 0);
  if (QComboBox* rules = HyperDlgCombo(*this, tabledlg::kRules)) {
    // The list index is the rule (all, rows, cols, none); the names are the user's language.
    HyperDlgFillCombo(rules, {"全部", "行", "列", "无"});
    rules->setCurrentIndex(m_rules >= 0 && m_rules < rules->count() ? m_rules : -1);
  }
  return true;
}

void CHyperTableProperties::OnOK() {
  if (QComboBox* rules = HyperDlgCombo(*this, tabledlg::kRules)) m_rules = rules->currentIndex();
  COrvBaseDialog::OnOK();
}

// ---- The paragraph ----

void CLineSpacingCombo::showPopup() {
  if (onDropDown) onDropDown();
  QComboBox::showPopup();
}

void CLineSpacingCombo::hidePopup() {
  QComboBox::hidePopup();
  if (onCloseUp) onCloseUp();
}

const platform::CRuntimeClass CHyperParagraphProp::kRuntimeClass = platform::CRuntimeClass{
    "CHyperParagraphProp", sizeof(CHyperParagraphProp), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};

CHyperParagraphProp::CHyperParagraphProp(QWidget* parent) : COrvBaseDialog(kParagraphPropertiesTemplate, parent) {
  RegisterHyperDialogTemplates();
  m_lineSpacingCombo.setEditable(true);
  m_lineSpacingCombo.setInsertPolicy(QComboBox::NoInsert);
  for (const char* text : {"多倍行距", "默认", "单倍行距", "1.5 倍行距", "2 倍行距"}) {
    m_lineSpacingCombo.addItem(QString::fromUtf8(text));
  }
  m_lineSpacingCombo.setCurrentIndex(-1);
  m_lineSpacingCombo.onDropDown = [this] { OnLineSpacingDropDown(); };
  m_lineSpacingCombo.onCloseUp = [this] { OnLineSpacingCloseUp(); };
  QObject::connect(&m_lineSpacingCombo, &QComboBox::activated, this, [this](int) { OnLineSpacingSelect(); });
}

CHyperParagraphProp::~CHyperParagraphProp() {
  m_lineSpacingCombo.onDropDown = nullptr;
  m_lineSpacingCombo.onCloseUp = nullptr;
}

void CHyperParagraphProp::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  if (GetDlgItem(paradlg::kLineSpacing) != &m_lineSpacingCombo) {
    controls::DDX_ControlEx(exchange, paradlg::kLineSpacing, m_lineSpacingCombo);
  }
  HyperDlgFillCombo(HyperDlgCombo(*this, paradlg::kAlign), {"默认", "左对齐", "右对齐", "居中对齐", "两端对齐"});
  HyperDdxText(exchange, paradlg::kMarginTop, m_marginTop);
  HyperDdxText(exchange, paradlg::kMarginBottom, m_marginBottom);
  HyperDdxText(exchange, paradlg::kMarginLeft, m_marginLeft);
  HyperDdxText(exchange, paradlg::kMarginRight, m_marginRight);
  HyperDdxIndex(exchange, paradlg::kAlign, m_align);
  HyperDdxText(exchange, paradlg::kIndent, m_textIndent);
  HyperDdxText(exchange, paradlg::kLetterSpacing, m_letterSpacing);
  HyperDdxIndex(exchange, paradlg::kLineSpacing, m_lineSpacing);
}

bool CHyperParagraphProp::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (QWidget* edit = GetDlgItem(paradlg::kLineHeight)) {
    m_lineSpacingCombo.view()->setMinimumWidth(edit->width());
    // What the user types is the line height the presets keep.
    if (auto* lineEdit = qobject_cast<QLineEdit*>(edit)) {
      QObject::connect(lineEdit, &QLineEdit::textEdited, this,
                       [this](const QString& text) { m_lineHeight = text.toStdString(); });
    }
  }
  m_lineSpacingCombo.activateWindow();
  m_lineSpacingCombo.raise();
  return true;
}

void CHyperParagraphProp::ShowLineHeight() {
  SetDlgItemText(paradlg::kLineHeight, m_lineHeight);
  if (QWidget* edit = GetDlgItem(paradlg::kLineHeight)) edit->setFocus();
}

void CHyperParagraphProp::OnLineSpacingSelect() {
  UpdateData(true);
  switch (m_lineSpacing) {
    case 1: m_lineHeight.clear(); break;
    case 2: m_lineHeight = "1"; break;
    case 3: m_lineHeight = "1.5"; break;
    case 4: m_lineHeight = "2"; break;
    default: break;  // 多倍行距 and no choice keep the line height
  }
  ShowLineHeight();
  m_lineSpacingCombo.setCurrentIndex(-1);
  m_lineSpacingCombo.setEditText(QString());
  UpdateData(true);
}

void CHyperParagraphProp::OnLineSpacingDropDown() {
  UpdateData(true);
  m_lineSpacingCombo.setCurrentIndex(-1);
  ShowLineHeight();
}

void CHyperParagraphProp::OnLineSpacingCloseUp() {
  UpdateData(true);
  m_lineSpacingCombo.setEditText(QString::fromStdString(m_lineHeight));
  ShowLineHeight();
}

void CHyperParagraphProp::OnOkButton() {
  UpdateData(true);
  m_lineHeight = GetDlgItemText(paradlg::kLineHeight);
  COrvBaseDialog::OnOK();
}

bool CHyperParagraphProp::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(controls::kIdOk)) {
    OnOkButton();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

std::string CHyperParagraphProp::GetStyleText() const {
  std::string text = "stytle = \"margin-top: " + m_marginTop + "; margin-bottom: " + m_marginBottom +
                     ";  margin-left: " + m_marginLeft + "; margin-right: " + m_marginRight +
                     "; text-indent: " + m_textIndent + "; line-height: " + m_lineHeight +
                     "; letter-spacing: " + m_letterSpacing + "\" align=" + std::to_string(m_align);
  return text;
}

// ---- The link ----

const platform::CRuntimeClass CHyperLinkDialog::kRuntimeClass =
    platform::MakeRuntimeClass<CHyperLinkDialog>("CHyperLinkDialog", &controls::COrvBaseDialog::kRuntimeClass);

CHyperLinkDialog::CHyperLinkDialog(QWidget* parent) : COrvBaseDialog(kHyperlinkTemplate, parent) {
  RegisterHyperDialogTemplates();
}

std::string CHyperLinkDialog::TargetOf(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kLinkTargets)) ? kLinkTargets[index] : "";
}

bool CHyperLinkDialog::OnInitDialog() {
  HyperDlgFillCombo(HyperDlgCombo(*this, linkdlg::kTarget), std::vector<const char*>(std::begin(kLinkTargetTexts),
                                                                                      std::end(kLinkTargetTexts)));
  COrvBaseDialog::OnInitDialog();
  if (QWidget* address = GetDlgItem(linkdlg::kAddress)) address->setFocus();
  return true;
}

void CHyperLinkDialog::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  HyperDdxText(exchange, linkdlg::kAddress, m_address);
  HyperDdxText(exchange, linkdlg::kText, m_text);
  HyperDdxIndex(exchange, linkdlg::kTarget, m_target);
}

void CHyperLinkDialog::OnOK() {
  // Only an address of the web or of mail becomes a link; a script address never does.
  if (!IsLinkAddress(QString::fromStdString(GetDlgItemText(linkdlg::kAddress)))) {
    platform::MessageBox(this, "请填写以 http://、https://、ftp:// 或 mailto: 开头的链接地址。");
    if (QWidget* address = GetDlgItem(linkdlg::kAddress)) address->setFocus();
    return;
  }
  COrvBaseDialog::OnOK();
  if (m_target < 0) m_target = 0;
}

}  // namespace htmleditor
