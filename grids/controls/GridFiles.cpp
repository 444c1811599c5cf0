// The grid's files: the table as tab-separated text, as comma-separated text (which it can load
// again) and as a bitmap of the window; and the line style kept in the current colour scheme.
// Every file is written whole (a temporary file renamed into place) in GBK.

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/GridCsv.h"
#include "grids/controls/GridPaintSupport.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"

namespace grids {
namespace {

constexpr int kBitmapKind = 2;
constexpr std::string_view kSaveFailed = "Unable to save grid list";
constexpr std::string_view kLoadFailed = "Unable to load grid data";
constexpr std::int32_t kDefaultLoadFormat = 0x1 | 0x4 | 0x20;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE
constexpr int kOptionEntry = 8;

void Warn(QWidget* parent, std::string_view text) {
  platform::MessageBox(parent, text, platform::MessageBoxStyle{platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

}  // namespace

std::string CZQGridCtrl::GetExportText(int row, int col) const {
  const CGridColumn* column = GetColumnDescriptor(col);
  // A title the grid leaves undrawn (the 雷 and rise/fall mark columns) is no caption of the file.
  if (row < m_fixedRows && column != nullptr && (column->GetFieldId() == 10075 || column->GetFieldId() == 10076)) {
    return {};
  }
  std::string text = gridpaint::PlainText(GetItemText(row, col));
  if (text.empty() || !gridpaint::IsSignMarker(text.front()) || row < m_fixedRows) return text;
  // The blank mark of an unchanged value is never data. A column that shows the direction by its
  // arrow keeps the sign in the file, where the arrow cannot go; "+" and "-" leave only a column
  // that shows no direction but its colour (as the cell painter leaves them out there).
  const std::int32_t flags = column != nullptr ? column->GetMask() : 0;
  const bool dropped = (flags & colf::kArrow) == 0 &&
                       (((flags & colf::kDecimalFont) != 0 && (flags & colf::kKeepMark) == 0) || (flags & colf::kSignMark) != 0);
  if (text.front() == ' ' || dropped) text.erase(0, 1);
  return text;
}

int CZQGridCtrl::SaveToFile(const std::string& path, int kind, int) {
  if (kind == kBitmapKind) {
    if (SaveAsBitmap(path, this, 0)) return 0;
    Warn(this, "保存失败");
    return -1;
  }
  std::string text;
  for (int r = 0; r < m_rows; ++r) {
    for (int c = 0; c < m_cols; ++c) {
      text += GetExportText(r, c);
      text += '\t';
    }
    text += "\r\n";
  }
  if (!platform::WriteFileAtomically(path, platform::Utf8ToGbk(text))) {
    Warn(this, kSaveFailed);
    return 0;
  }
  return 1;
}

bool CZQGridCtrl::WriteCsv(const std::string& path) {
  if (platform::IsRegularFile(path)) {
    char question[1024];
    std::snprintf(question, sizeof question, "文件\"%s\"已经存在，确定覆盖吗(Y/N)？", path.c_str());
    const platform::MessageBoxAnswer answer =
        platform::MessageBox(this, question, platform::MessageBoxStyle{platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question},
                             "提示：");
    if (answer != platform::MessageBoxAnswer::Yes) return false;
  }
  std::vector<std::string> fields;
  std::string text;
  for (int r = 0; r < m_rows; ++r) {
    fields.clear();
    for (int c = 0; c < m_cols; ++c) fields.push_back(GetExportText(r, c));
    text += FormatCsvLine(fields);
    text += "\r\n";
  }
  if (!platform::WriteFileAtomically(path, platform::Utf8ToGbk(text))) {
    Warn(this, kSaveFailed);
    return false;
  }
  return true;
}

bool CZQGridCtrl::LoadCsv(const std::string& path) {
  if (m_callbackMode) return false;
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxCsvFileBytes) != platform::FileReadResult::kOk) {
    Warn(this, kLoadFailed);
    return false;
  }
  const CsvTable table = ParseCsv(platform::GbkToUtf8(bytes));
  DeleteAllItems();
  if (!table.empty()) {
    for (const std::string& heading : table.front()) InsertColumn(heading, kDefaultLoadFormat);
  }
  for (std::size_t line = 1; line < table.size(); ++line) {
    const std::vector<std::string>& fields = table[line];
    const int row = InsertRow(fields.empty() ? std::string_view() : std::string_view(fields.front()));
    if (row < 0) break;
    for (std::size_t i = 1; i < fields.size() && static_cast<int>(i) < m_cols; ++i) {
      SetCellText(row, static_cast<int>(i), fields[i], 0x4);
    }
  }
  AutoSizeColumns(true);
  return true;
}

bool CZQGridCtrl::SaveAsBitmap(const std::string& path, QWidget* window, int) {
  QImage image;
  if (window == nullptr || window == this) {
    GridRect client;
    GetGridClientRect(client);
    image = QImage(QSize(std::max(1, width()), std::max(1, height())), QImage::Format_RGB32);
    image.fill(settings::ToQColor(GetGridBkColour()));
    {
      QPainter painter(&image);
      charts::CChartDC dc(painter);
      OnDrawGroups(dc);
    }
  } else {
    image = window->grab().toImage();
  }
  if (image.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) return false;
  return platform::WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void CZQGridCtrl::SaveGridLineStyle(std::string_view text) {
  const int id = GetGridLineOptionId();
  settings::CSysConfig& config = *settings::GetSysConfig();
  settings::CSysOptionItem* item = id != 0 ? config.FindOptionItem(id) : nullptr;
  if (item == nullptr) return;
  char value[64];
  std::string record;
  if (item->kind == settings::OptionKind::kFlag) {
    std::snprintf(value, sizeof value, "%i;%i;%i;%i", kOptionEntry, item->id, static_cast<int>(item->kind),
                  config.TestFlags(item->key, 0) ? 1 : 0);
    record = value;
  } else {
    // The option keeps the style, so that the grid reads it back.
    item->value = std::string(text);
    std::snprintf(value, sizeof value, "%i;%i;%i;", kOptionEntry, item->id, static_cast<int>(item->kind));
    record = std::string(value) + item->value;
  }
  settings::WriteTemplateValue(settings::SchemeKey(item->name, item->id), record, settings::TemplateKind::kColor);
}

}  // namespace grids
