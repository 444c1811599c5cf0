#include "htmleditor/CDomTable.h"

#include <cstddef>

#include "htmleditor/EditorTask.h"
#include "htmleditor/HtmlText.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "settings/CMainHost.h"

namespace htmleditor {
namespace {

// The page's test for a cell element, as a script expression over `e`.
#define TABLE_CELL_TEST "(e&&(e.tagName==='TD'||e.tagName==='TH'))"
// The new cell's content: an empty paragraph.
#define TABLE_NEW_CELL_FILL "n.innerHTML='<P>&nbsp;</P>';"

// Larger grids than this are no table of the editor's: the check refuses them without a grid.
constexpr long long kMaxTableGridCells = 4LL * 1024 * 1024;

std::string TableAnswerText(const std::optional<QVariant>& value) { return value ? VariantToText(*value) : std::string(); }

int TableAnswerInt(const std::optional<QVariant>& value, int fallback) {
  bool ok = false;
  const int number = value ? value->toInt(&ok) : 0;
  return ok ? number : fallback;
}

std::string UpperAsciiTableText(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The handle when the page's object passes the test `condition` (a script expression over `o`).
DomHandle HandleOfKind(const DomHandle& element, const char* condition) {
  if (!element) return nullptr;
  return AnsweredTrue(element->Call(QStringLiteral("return !!(%1);").arg(QLatin1String(condition)))) ? element : nullptr;
}

// Calls `body` on the handle's object and wraps the element token it answers.
CDomElement TableElementCall(const DomHandle& handle, const QString& body) {
  if (!handle) return {};
  return CDomElement(MakeHandle(handle->Bridge(), handle->Call(body)));
}

bool SetTableProperty(const DomHandle& handle, const char* property, const std::string& value) {
  return handle && AnsweredTrue(handle->Call(QStringLiteral("o.%1=%2;return true;").arg(QLatin1String(property), JsString(value))));
}

std::string TableProperty(const DomHandle& handle, const char* property) {
  return handle ? TableAnswerText(handle->Call(QStringLiteral("var v=o.%1;return v===null||v===undefined?'':v;")
                                                   .arg(QLatin1String(property))))
                : std::string();
}

// The main window, which owns the table check's messages; none before there is one.
QWidget* TableMessageOwner() {
  platform::Window* main = platform::Window::FromHandle(settings::MainWindowHandle());
  return main != nullptr ? main->window() : nullptr;
}

void ShowTableError(const char* text) {
  // A command that only ends (its editor is going) tells the user nothing.
  if (EditorTaskCancelled()) return;
  platform::MessageBox(TableMessageOwner(), text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error},
                       "错误");
}

}  // namespace

CDomTableRow CDomElement::GetParentRow() const { return CDomTableRow(FindAncestorByTag("TR")); }

CDomTable CDomElement::GetParentTable() const { return CDomTable(FindAncestorByTag("TABLE")); }

// ---- Cells ----

CDomTableCell::CDomTableCell(const CDomElement& element)
    : CDomElement(element), m_cell(HandleOfKind(m_element, "o.tagName==='TD'||o.tagName==='TH'")) {}

int CDomTableCell::GetColSpan() const {
  if (!m_cell) return 1;
  return TableAnswerInt(m_cell->Call(QStringLiteral("var v=o.colSpan;return typeof v==='number'?v:1;")), 1);
}

bool CDomTableCell::SetColSpan(int span) const {
  return m_cell && AnsweredTrue(m_cell->Call(QStringLiteral("o.colSpan=%1;return true;").arg(span)));
}

int CDomTableCell::GetRowSpan() const {
  if (!m_cell) return 1;
  return TableAnswerInt(m_cell->Call(QStringLiteral("var v=o.rowSpan;return typeof v==='number'?v:1;")), 1);
}

int CDomTableCell::GetColumnIndex() const {
  if (!m_cell) return 0;
  return TableAnswerInt(m_cell->Call(QStringLiteral("var n=0,e=o.previousElementSibling;"
                                                    "while(" TABLE_CELL_TEST "){n+=e.colSpan;e=e.previousElementSibling;}"
                                                    "return n;")),
                        0);
}

int CDomTableCell::GetRowIndex() const {
  const CDomTableRow row = GetParentRow();
  return row.IsValid() ? row.GetRowIndex() : -1;
}

void CDomTableCell::SetBgColor(const std::string& colour) const { SetTableProperty(m_cell, "bgColor", colour); }

bool CDomTableCell::MergeRight() const {
  if (!m_cell) return false;
  const CDomTableCell right(NextSiblingElement());
  if (!right.IsValid()) return false;
  const std::string left = RemoveAffix(StripTagWrapper(GetInnerHtml(), "P"), "&nbsp;", true);
  const std::string rightText = RemoveAffix(StripTagWrapper(right.GetInnerHtml(), "P"), "&nbsp;", false);
  SetParagraphHtml(left + "&nbsp;" + rightText);
  SetColSpan(GetColSpan() + right.GetColSpan());
  right.RemoveNode(true);
  const CDomTable table = GetParentTable();
  if (table.IsValid()) table.RemoveEmptyColumns();
  return true;
}

void CDomTableCell::Split() const {
  if (!m_cell) return;
  const CDomTableRow row = GetParentRow();
  const CDomTable table = GetParentTable();
  if (!row.IsValid()) return;
  const int rowIndex = row.GetRowIndex();
  const int column = GetColumnIndex();
  const int span = GetColSpan();
  const CDomTableCell added = row.InsertCellAtColumn(column + span);
  if (span == 1) {
    // The table gains a column: every other row's cell over this column widens.
    const int rows = table.GetRowCount();
    for (int i = 0; i < rows; ++i) {
      if (i == rowIndex) continue;
      const CDomTableCell over = table.GetCellAt(i, column, true);
      if (over.IsValid()) over.SetColSpan(over.GetColSpan() + 1);
    }
  } else {
    SetColSpan(span / 2);
    if (added.IsValid()) added.SetColSpan(span - span / 2);
  }
}

// ---- Rows ----

CDomTableRow::CDomTableRow(const CDomElement& element)
    : CDomElement(element), m_row(HandleOfKind(m_element, "o.tagName==='TR'")) {}

int CDomTableRow::GetRowIndex() const {
  return m_row ? TableAnswerInt(m_row->Call(QStringLiteral("return o.rowIndex;")), -1) : -1;
}

int CDomTableRow::GetCellCount() const {
  return m_row ? TableAnswerInt(m_row->Call(QStringLiteral("return o.cells?o.cells.length:0;")), 0) : 0;
}

CDomTableCell CDomTableRow::GetCell(int index) const {
  return CDomTableCell(TableElementCall(
      m_row, QStringLiteral("var c=o.cells,i=%1;return c&&i>=0&&i<c.length?B.hold(c[i]):null;").arg(index)));
}

CDomTableCell CDomTableRow::GetCellAtColumn(int column, bool covering) const {
  return CDomTableCell(TableElementCall(
      m_row, QStringLiteral("var c=o.cells,col=%1,pos=0,last=null;"
                            "for(var i=0;c&&i<c.length;++i){var x=c[i];if(col<pos)break;"
                            "if(pos===col)return B.hold(x);last=x;pos+=x.colSpan;}"
                            "return %2?B.hold(last):null;")
                 .arg(column)
                 .arg(covering ? QStringLiteral("true") : QStringLiteral("false"))));
}

CDomTableCell CDomTableRow::InsertCell(int index) const {
  return CDomTableCell(TableElementCall(
      m_row, QStringLiteral("var n=o.insertCell(%1);" TABLE_NEW_CELL_FILL "return B.hold(n);").arg(index)));
}

CDomTableCell CDomTableRow::InsertCellAtColumn(int column) const {
  return CDomTableCell(TableElementCall(
      m_row, QStringLiteral("var c=o.cells,col=%1,pos=0,i=0;"
                            "for(;i<c.length;++i){var x=c[i],s=x.colSpan;if(pos===col)break;"
                            "if(pos<col&&col<pos+s){x.colSpan=s+1;return B.hold(x);}pos+=s;}"
                            "var n=o.insertCell(i);" TABLE_NEW_CELL_FILL "return B.hold(n);")
                 .arg(column)));
}

bool CDomTableRow::DeleteCellAtColumn(int column) const {
  if (!m_row) return false;
  return AnsweredTrue(m_row->Call(
      QStringLiteral("var col=%1,pos=0,e=o.cells.length?o.cells[0]:null;"
                     "while(" TABLE_CELL_TEST "){var s=e.colSpan;"
                     "if(s===1&&pos===col){var p=e.parentNode;if(!p)return false;p.removeChild(e);"
                     "if(o.cells.length===0){var t=o;while(t&&t.tagName!=='TABLE')t=t.parentElement;"
                     "if(t&&t.parentNode)t.parentNode.removeChild(t);}return true;}"
                     "if(s>1&&pos<=col&&col<pos+s){e.colSpan=s-1;return true;}"
                     "pos+=s;e=e.nextElementSibling;}"
                     "return false;")
          .arg(column)));
}

// ---- Tables ----

CDomTable::CDomTable(const CDomElement& element)
    : CDomElement(element), m_table(HandleOfKind(m_element, "o.tagName==='TABLE'")) {}

int CDomTable::GetRowCount() const {
  return m_table ? TableAnswerInt(m_table->Call(QStringLiteral("return o.rows?o.rows.length:0;")), 0) : 0;
}

CDomTableRow CDomTable::GetRow(int index) const {
  return CDomTableRow(TableElementCall(
      m_table, QStringLiteral("var r=o.rows,i=%1;return r&&i>=0&&i<r.length?B.hold(r[i]):null;").arg(index)));
}

int CDomTable::GetColumnCount() const {
  if (!m_table) return 0;
  return TableAnswerInt(m_table->Call(QStringLiteral("var r=o.rows;if(!r||!r.length)return 0;"
                                                     "var c=r[0].cells,n=0;for(var i=0;i<c.length;++i)n+=c[i].colSpan;"
                                                     "return n;")),
                        0);
}

CDomTableCell CDomTable::GetCellAt(int row, int column, bool covering) const {
  const CDomTableRow found = GetRow(row);
  return found.IsValid() ? found.GetCellAtColumn(column, covering) : CDomTableCell();
}

CDomTableRow CDomTable::InsertRow(int index, int cells) const {
  if (!m_table) return {};
  if (cells < 0) cells = GetColumnCount();
  return CDomTableRow(TableElementCall(
      m_table, QStringLiteral("var r=o.insertRow(%1);for(var i=0;i<%2;++i){var n=r.insertCell(0);" TABLE_NEW_CELL_FILL
                              "}return B.hold(r);")
                   .arg(index)
                   .arg(cells)));
}

bool CDomTable::DeleteRow(int index) const {
  if (!m_table || !AnsweredTrue(m_table->Call(QStringLiteral("o.deleteRow(%1);return true;").arg(index)))) return false;
  if (GetRowCount() > 0) {
    RemoveEmptyColumns();
  } else {
    RemoveNode(true);
  }
  return true;
}

bool CDomTable::InsertColumn(int column) const {
  bool all = true;
  for (int i = 0;; ++i) {
    const CDomTableRow row = GetRow(i);
    if (!row.IsValid()) break;
    if (!row.InsertCellAtColumn(column).IsValid()) all = false;
  }
  return all;
}

bool CDomTable::DeleteColumn(int column) const {
  bool all = true;
  for (int i = 0;; ++i) {
    const CDomTableRow row = GetRow(i);
    if (!row.IsValid()) break;
    if (!row.DeleteCellAtColumn(column)) all = false;
  }
  return all;
}

bool CDomTable::CheckTableRowSpans(int& rows, int& columns, std::vector<int>& grid) const {
  grid.clear();
  if (!m_table) return false;
  const int rowCount = GetRowCount();
  const int columnCount = GetColumnCount();
  if (rowCount <= 0 || columnCount <= 0) return false;
  if (static_cast<long long>(rowCount) * columnCount > kMaxTableGridCells) return false;
  // Every row's cells as column span and row span, in one call.
  const auto answer = m_table->Call(QStringLiteral(
      "var r=o.rows,out=[];for(var i=0;i<r.length;++i){var c=r[i].cells,a=[];"
      "for(var j=0;j<c.length;++j)a.push(c[j].colSpan,c[j].rowSpan);out.push(a);}return out;"));
  if (!answer) return false;
  const QVariantList spans = answer->toList();
  std::vector<int> cells(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnCount), 0);
  for (int i = 0; i < rowCount && i < spans.size(); ++i) {
    const QVariantList row = spans.at(i).toList();
    int position = 0;
    for (int j = 0; j + 1 < row.size(); j += 2) {
      const int span = row.at(j).toInt();
      // A row span of 0 reaches to the end of its section: it spans rows as well.
      if (row.at(j + 1).toInt() != 1) {
        ShowTableError(kRowSpanMessage);
        return false;
      }
      if (position + span > columnCount) {
        ShowTableError(kColumnCountMessage);
        return false;
      }
      cells[static_cast<std::size_t>(i) * static_cast<std::size_t>(columnCount) + static_cast<std::size_t>(position)] =
          span;
      position += span;
    }
    if (position != columnCount) {
      ShowTableError(kColumnCountMessage);
      return false;
    }
  }
  rows = rowCount;
  columns = columnCount;
  grid = std::move(cells);
  return true;
}

void CDomTable::RemoveEmptyColumns() const {
  int rows = 0;
  int columns = 0;
  std::vector<int> grid;
  if (!CheckTableRowSpans(rows, columns, grid)) return;
  for (int column = columns - 1; column >= 0; --column) {
    bool empty = true;
    for (int row = 0; row < rows && empty; ++row) {
      empty = grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] == 0;
    }
    if (empty) DeleteColumn(column);
  }
}

std::string CDomTable::GetBgColor() const { return TableProperty(m_table, "bgColor"); }

void CDomTable::SetBgColor(const std::string& colour) const { SetTableProperty(m_table, "bgColor", colour); }

std::string CDomTable::GetBorder() const {
  const std::string border = TableProperty(m_table, "border");
  return border.empty() ? "0" : border;
}

bool CDomTable::SetBorder(const std::string& width) const { return SetTableProperty(m_table, "border", width); }

std::string CDomTable::GetBorderColor() const {
  if (!m_table) return {};
  return UpperAsciiTableText(
      TableAnswerText(m_table->Call(QStringLiteral("var v=o.getAttribute('borderColor');return v===null?'':v;"))));
}

bool CDomTable::SetBorderColor(const std::string& colour) const {
  return m_table &&
         AnsweredTrue(m_table->Call(QStringLiteral("o.setAttribute('borderColor',%1);return true;").arg(JsString(colour))));
}

std::string CDomTable::GetCellSpacing() const {
  const std::string spacing = TableProperty(m_table, "cellSpacing");
  return spacing.empty() ? "2" : spacing;
}

bool CDomTable::SetCellSpacing(const std::string& spacing) const { return SetTableProperty(m_table, "cellSpacing", spacing); }

std::string CDomTable::GetCellPadding() const {
  const std::string padding = TableProperty(m_table, "cellPadding");
  return padding.empty() ? "1" : padding;
}

bool CDomTable::SetCellPadding(const std::string& padding) const { return SetTableProperty(m_table, "cellPadding", padding); }

int CDomTable::GetRules() const {
  const QString rules = QString::fromStdString(TableProperty(m_table, "rules"));
  if (rules.compare(QLatin1String("cols"), Qt::CaseInsensitive) == 0) return kRulesCols;
  if (rules.compare(QLatin1String("rows"), Qt::CaseInsensitive) == 0) return kRulesRows;
  if (rules.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) return kRulesNone;
  return kRulesAll;
}

bool CDomTable::SetRules(int rules) const {
  static const char* const kRuleTexts[] = {"all", "rows", "cols", "none"};
  if (rules < kRulesAll || rules > kRulesNone) return false;
  return SetTableProperty(m_table, "rules", kRuleTexts[rules]);
}

}  // namespace htmleditor

#undef TABLE_CELL_TEST
#undef TABLE_NEW_CELL_FILL
