#include "datamaint/KLineDataEditDialog.h"

#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtWidgets/QLineEdit>

#include <filesystem>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/TechPageCommands.h"
#include "controls/dialogs/DialogTemplate.h"
#include "datamaint/DataDownloadRecords.h"
#include "formula/builtins/time/DateTimeText.h"
#include "foundation/CommManager.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "pages/CViewCutPage.h"
#include "pages/ObjectRequestWindows.h"
#include "platform/AtomicFile.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "settings/CurrentStock.h"
#include "views/CZQView.h"

namespace datamaint {
namespace {

namespace eids = edit_ids;
using controls::DialogTemplate;
using controls::ItemKind;

constexpr int kEditorMainKind = 1;
constexpr const char* kFileFilter = "数据文件 (*.day *.min *.nmn);;所有文件 (*)";
constexpr const char* kSavePeriodsText = "只有一分钟、五分钟、日线才能够保存，其他周期只是参照产生！";

CDlgKLineDataEdit* g_editor = nullptr;

DialogTemplate EditTemplate() {
  DialogTemplate t;
  t.id = kKLineDataEditTemplate;
  t.caption = kKLineDataEditCaption;
  t.size = {300, 196};
  t.items = {
      {-1, ItemKind::Static, "日期：", {7, 9, 36, 8}},
      {eids::kDate, ItemKind::Edit, "", {45, 7, 70, 13}},
      {eids::kDateLabel, ItemKind::Static, "", {120, 9, 110, 8}},
      {-1, ItemKind::Static, "开盘：", {7, 27, 36, 8}},
      {eids::kOpen, ItemKind::Edit, "", {45, 25, 70, 13}},
      {-1, ItemKind::Static, "最高：", {120, 27, 36, 8}},
      {eids::kHigh, ItemKind::Edit, "", {158, 25, 70, 13}},
      {-1, ItemKind::Static, "最低：", {7, 45, 36, 8}},
      {eids::kLow, ItemKind::Edit, "", {45, 43, 70, 13}},
      {-1, ItemKind::Static, "收盘：", {120, 45, 36, 8}},
      {eids::kClose, ItemKind::Edit, "", {158, 43, 70, 13}},
      {-1, ItemKind::Static, "成交量：", {7, 63, 36, 8}},
      {eids::kVolume, ItemKind::Edit, "", {45, 61, 70, 13}},
      {-1, ItemKind::Static, "成交额：", {120, 63, 36, 8}},
      {eids::kAmount, ItemKind::Edit, "", {158, 61, 70, 13}},
      {-1, ItemKind::Static, "密码：", {7, 81, 36, 8}},
      {eids::kPassword, ItemKind::Edit, "", {45, 79, 70, 13}},
      {eids::kSave, ItemKind::PushButton, "保存修改", {236, 7, 57, 14}},
      {eids::kInsert, ItemKind::PushButton, "插入数据", {236, 25, 57, 14}},
      {eids::kDelete, ItemKind::PushButton, "删除数据", {236, 43, 57, 14}},
      {eids::kDeleteAll, ItemKind::PushButton, "全部删除", {236, 61, 57, 14}},
      {eids::kLoadFile, ItemKind::PushButton, "从文件装入...", {236, 79, 57, 14}},
      {eids::kSaveFile, ItemKind::PushButton, "保存到文件...", {236, 97, 57, 14}},
      {eids::kUpload, ItemKind::PushButton, "修改到服务器", {236, 115, 57, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "退出 ", {236, 175, 57, 14}},
      {-1, ItemKind::Static,
       "敬请注意：\r\n   1、 如果修改的数据供服务器使用，则建议下载数据后修改。\r\n   2、 数据修改后，必须\"保存到文件\"，否则为临时修改，下次打开时将不是修改后的结果。",
       {7, 100, 222, 72}},
  };
  return t;
}

constexpr int kValueEdits[] = {eids::kOpen, eids::kHigh, eids::kLow, eids::kClose, eids::kVolume, eids::kAmount};

platform::MessageBoxStyle QuestionStyle() {
  return {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Error, 2};
}

}  // namespace

CDlgKLineDataEdit::CDlgKLineDataEdit(charts::CCutTechAnalysis* cut, QWidget* parent)
    : controls::COrvBaseDialog(kKLineDataEditTemplate, parent), m_cut(cut != nullptr ? cut->RequestKey() : 0) {
  if (controls::FindDialogTemplate(kKLineDataEditTemplate) == nullptr) controls::RegisterDialogTemplate(EditTemplate());
  g_editor = this;
  Create(kKLineDataEditTemplate, parent);
  ShowDialog(controls::sw::kShowNormal);
}

CDlgKLineDataEdit::~CDlgKLineDataEdit() {
  if (g_editor == this) g_editor = nullptr;
}

CDlgKLineDataEdit* CDlgKLineDataEdit::Open() { return g_editor; }

bool CDlgKLineDataEdit::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (auto* password = qobject_cast<QLineEdit*>(GetDlgItem(eids::kPassword))) password->setEchoMode(QLineEdit::Password);
  // Only the user's typing marks the bar changed, not the window's own filling of the boxes.
  for (const int id : kValueEdits) {
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
      connect(edit, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    }
  }
  EnableEditButtons(false);
  ShowRecord(-1);
  m_modified = false;
  return true;
}

bool CDlgKLineDataEdit::OnCommand(std::uint32_t id) {
  switch (id) {
    case eids::kSave: ApplyEdit(0); return true;
    case eids::kInsert: ApplyEdit(1); return true;
    case eids::kDelete: ApplyEdit(2); return true;
    case eids::kDeleteAll: DeleteAll(); return true;
    case eids::kSaveFile: SaveToFile(); return true;
    case eids::kLoadFile: LoadFromFile(); return true;
    case eids::kUpload: UploadToServer(); return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

void CDlgKLineDataEdit::OnOK() { DestroyWindow(); }
void CDlgKLineDataEdit::OnCancel() { DestroyWindow(); }

void CDlgKLineDataEdit::PostNcDestroy() {
  if (g_editor == this) g_editor = nullptr;
  deleteLater();
}

charts::CCutTechAnalysis* CDlgKLineDataEdit::Cut() const {
  return dynamic_cast<charts::CCutTechAnalysis*>(platform::ResolveLiveToken<charts::CZQBase>(m_cut));
}

charts::CKLineData* CDlgKLineDataEdit::Data() const {
  charts::CCutTechAnalysis* cut = Cut();
  return cut != nullptr ? cut->MainData() : nullptr;
}

void CDlgKLineDataEdit::OnCompileData(charts::CCutTechAnalysis* cut, int bar) {
  if (cut == nullptr) {
    DestroyWindow();
    return;
  }
  m_modified = false;
  m_cut = cut->RequestKey();
  ShowRecord(bar);
}

bool CDlgKLineDataEdit::ShowRecord(int index) {
  charts::CCutTechAnalysis* cut = Cut();
  const charts::CKLineData* data = Data();
  if (cut == nullptr || data == nullptr || data->Count() <= 0) {
    m_index = -1;
    return false;
  }
  if (index < 0) index = cut->GetCursorBar();
  if (index < 0 || index >= data->Count()) {
    m_index = -1;
    return false;
  }
  EnableEditButtons(true);
  m_index = index;
  m_shownData = data;
  m_shownBars = data->Bars().data();
  const marketdata::DayRecord bar = data->Bars()[static_cast<std::size_t>(index)];
  const int unit = marketdata::GetPriceUnitOfCode(&data->Code());
  const BarTexts texts = FormatBarTexts(bar, unit, settings::GetPriceDecimals(data->Code()));
  SetDlgItemText(eids::kDate, texts.date);
  SetDlgItemText(eids::kDateLabel, formula::FormatDateTimeValue(bar.date, cut->PeriodType(), 0));
  SetDlgItemText(eids::kOpen, texts.open);
  SetDlgItemText(eids::kHigh, texts.high);
  SetDlgItemText(eids::kLow, texts.low);
  SetDlgItemText(eids::kClose, texts.close);
  SetDlgItemText(eids::kVolume, texts.volume);
  SetDlgItemText(eids::kAmount, texts.amount);
  return true;
}

BarTexts CDlgKLineDataEdit::Texts() const {
  return {GetDlgItemText(eids::kDate), GetDlgItemText(eids::kOpen),   GetDlgItemText(eids::kHigh),
          GetDlgItemText(eids::kLow),  GetDlgItemText(eids::kClose),  GetDlgItemText(eids::kVolume),
          GetDlgItemText(eids::kAmount)};
}

bool CDlgKLineDataEdit::ApplyEdit(int mode) {
  if (m_index < 0 || (!m_modified && mode != 2)) return false;
  charts::CCutTechAnalysis* cut = Cut();
  charts::CKLineData* data = Data();
  if (cut == nullptr || data == nullptr || data->Count() <= 0) return false;
  // The page may have loaded other bars since the bar was shown.
  if (data != m_shownData || data->Bars().data() != m_shownBars || m_index >= data->Count()) return false;
  const auto bar = BuildBarFromTexts(Texts(), marketdata::GetPriceUnitOfCode(&data->Code()));
  if (!bar) return false;
  const auto edited = EditBars(data->Bars(), m_index, static_cast<BarEdit>(mode), *bar);
  if (!edited) return false;
  cut->TakeBars(*data, *edited);
  cut->InvalidatePage();
  m_editedCut = m_cut;
  m_index = -1;
  m_modified = false;
  ClearEdits();
  EnableEditButtons(false);
  return true;
}

void CDlgKLineDataEdit::ClearEdits() {
  for (const int id : {eids::kDate, eids::kOpen, eids::kHigh, eids::kLow, eids::kClose, eids::kVolume, eids::kAmount, eids::kDateLabel}) {
    SetDlgItemText(id, "");
  }
}

void CDlgKLineDataEdit::EnableEditButtons(bool enable) {
  for (const int id : {eids::kSave, eids::kInsert, eids::kDelete}) {
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(enable);
  }
}

std::string CDlgKLineDataEdit::ModifiedDataFile(const PeriodFiles& files) const {
  const charts::CKLineData* data = Data();
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kModifiedData) + files.folder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string code = data != nullptr ? marketdata::GetFileCode(data->Code()) : std::string();
  const char* extension = files.dataKind == 16 ? ".day" : files.dataKind == 48 ? ".nmn" : ".min";
  return folder + (code.empty() ? std::string() : code + extension);
}

void CDlgKLineDataEdit::LoadFromFile() {
  charts::CCutTechAnalysis* cut = Cut();
  if (cut == nullptr || Data() == nullptr) return;
  const auto files = FilesOfPeriod(cut->PeriodType());
  if (!files) {
    platform::MessageBox(this, "只有一分钟、五分钟、日线才能够装入！");
    return;
  }
  const std::string proposed = ModifiedDataFile(*files);
  platform::FilePickRequest request;
  request.open = true;
  request.folder = std::filesystem::path(proposed).parent_path().string() + "/";
  request.fileName = std::filesystem::path(proposed).filename().string();
  request.filter = kFileFilter;
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (!reply.accepted || reply.paths.empty()) return;
  QFile file(QString::fromStdString(reply.paths.front()));
  if (!file.open(QIODevice::ReadOnly)) {
    platform::MessageBox(this, "文件不存在！");
    return;
  }
  if (file.size() <= 0) return;
  if (file.size() % static_cast<qint64>(marketdata::DayRecord::kSize) != 0 ||
      file.size() / static_cast<qint64>(marketdata::DayRecord::kSize) > static_cast<qint64>(kMaxBarFileBars)) {
    platform::MessageBox(this, "无效的文件格式！");
    return;
  }
  const QByteArray bytes = file.readAll();
  const auto bars = ReadBarFile(std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
  if (!bars) {
    platform::MessageBox(this, "无效的文件格式！");
    return;
  }
  const foundation::StockCode code = Data()->Code();
  const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
  if (stock == nullptr) {
    platform::MessageBox(this, "无此代码！");
    return;
  }
  cut->ChangeStock(stock);
  if (charts::CKLineData* data = Data()) {
    cut->TakeBars(*data, *bars);
    cut->InvalidatePage();
    m_editedCut = m_cut;
  }
}

void CDlgKLineDataEdit::SaveToFile() {
  charts::CCutTechAnalysis* cut = Cut();
  const charts::CKLineData* data = Data();
  if (cut == nullptr || data == nullptr) return;
  const auto files = FilesOfPeriod(cut->PeriodType());
  if (!files) {
    platform::MessageBox(this, kSavePeriodsText);
    return;
  }
  if (data->Count() <= 0) return;
  // The bars as loaded, unless this window changed them: then the bars the page shows now.
  const bool edited = m_editedCut == m_cut;
  const std::span<const marketdata::DayRecord> raw = data->SavedCount() > 0 && !edited ? data->SavedBars() : data->Bars();
  const std::string proposed = ModifiedDataFile(*files);
  platform::FilePickRequest request;
  request.open = false;
  request.folder = std::filesystem::path(proposed).parent_path().string() + "/";
  request.fileName = std::filesystem::path(proposed).filename().string();
  request.filter = kFileFilter;
  request.overwritePrompt = true;
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (!reply.accepted || reply.paths.empty()) return;
  // Written whole: a failed write leaves the file that was there.
  platform::WriteFileAtomically(reply.paths.front(), WriteBarFileBytes(raw));
}

void CDlgKLineDataEdit::DeleteAll() {
  charts::CCutTechAnalysis* cut = Cut();
  charts::CKLineData* data = Data();
  if (cut == nullptr || data == nullptr) return;
  const auto files = FilesOfPeriod(cut->PeriodType());
  if (!files) {
    platform::MessageBox(this, kSavePeriodsText);
    return;
  }
  if (data->Count() <= 0) return;
  // The instrument's whole local file goes: the user is asked first.
  if (platform::MessageBox(this, "将删除本地该周期的全部数据，确认是否继续?", QuestionStyle()) != platform::MessageBoxAnswer::Yes) return;
  const foundation::StockCode code = data->Code();
  const std::string path = marketdata::GetDataFilePath(&code, files->dataKind);
  if (!path.empty()) {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  cut->TakeBars(*data, {});
  cut->RequestData();
  cut->InvalidatePage();
  m_index = -1;
  ClearEdits();
  EnableEditButtons(false);
}

void CDlgKLineDataEdit::UploadToServer() {
  charts::CCutTechAnalysis* cut = Cut();
  const charts::CKLineData* data = Data();
  if (cut == nullptr || data == nullptr) return;
  if (cut->PeriodType() == 9) {
    platform::MessageBox(this, "多周期数据不能上传!");
    return;
  }
  const auto bar = BuildBarFromTexts(Texts(), marketdata::GetPriceUnitOfCode(&data->Code()));
  if (bar) SendBarsToServer(cut->PeriodType(), *bar);
}

bool CDlgKLineDataEdit::SendBarsToServer(int periodType, const marketdata::DayRecord& bar) {
  const charts::CKLineData* data = Data();
  foundation::CCommChannel* channel = foundation::GetCommManager().FindByKind(kEditorMainKind);
  if (channel == nullptr) {
    platform::MessageBox(this, "没有连接服务器，请关闭重新打开!");
    return false;
  }
  if (platform::MessageBox(this, "您执行了修改服务器数据的操作，确认是否继续?", QuestionStyle()) != platform::MessageBoxAnswer::Yes) {
    return false;
  }
  const auto kind = UploadKindOfPeriod(periodType);
  if (!kind || data == nullptr) return false;
  const std::string password = GetDlgItemText(eids::kPassword);
  if (password.empty()) {
    platform::MessageBox(this, "密码不能为空");
    return false;
  }
  // The password goes in the request only; it is neither logged nor kept.
  const std::uint32_t number = static_cast<std::uint32_t>(std::strtoul(password.c_str(), nullptr, 10));
  const std::string packet = BuildModificationRequest(m_token.Token(), number, kind->dataKind, kind->multiplier,
                                                      data->Code(), std::as_bytes(std::span(&bar, 1)));
  return channel->SendData(packet.data(), static_cast<std::int32_t>(packet.size())) == 1;
}

namespace {

QWidget* MakeKLineDataEditor(charts::CCutTechAnalysis& cut, QWidget* parent) {
  auto* editor = new CDlgKLineDataEdit(&cut, parent);
  // At the top left of the screen, clear of the newest bars at the chart's right.
  editor->move(editor->screen() != nullptr ? editor->screen()->availableGeometry().topLeft() : QPoint(0, 0));
  return editor;
}

}  // namespace

void InstallKLineDataEdit() {
  charts::InstallDataEditWindow([](charts::CCutTechAnalysis& cut) {
    if (CDlgKLineDataEdit* open = CDlgKLineDataEdit::Open()) {
      open->raise();
      open->activateWindow();
      return true;
    }
    // The cut asks its page, which makes the editor like every window its chart objects ask for.
    views::CZQView* view = cut.GetView();
    if (auto* page = dynamic_cast<pages::CViewCutPage*>(view)) {
      pages::DataEditRequest request;
      request.figureKind = pages::kRequestDataEdit;
      request.owner = &cut;
      page->OnObjectRequest(pages::kRequestDataEdit, &request);
      return request.dialog != nullptr;
    }
    MakeKLineDataEditor(cut, view != nullptr ? view->ViewWindow() : nullptr);
    return true;
  });
  pages::ObjectRequestWindows windows = pages::GetObjectRequestWindows();
  windows.dataEdit = [](pages::CViewCutPage& page, const pages::DataEditRequest& request) -> QWidget* {
    auto* cut = static_cast<charts::CCutTechAnalysis*>(request.owner);
    return cut != nullptr ? MakeKLineDataEditor(*cut, &page) : nullptr;
  };
  pages::InstallObjectRequestWindows(std::move(windows));
  charts::InstallDataEditPick([](charts::CCutTechAnalysis& cut, int bar) {
    CDlgKLineDataEdit* open = CDlgKLineDataEdit::Open();
    if (open == nullptr || !open->isVisible()) return false;
    open->OnCompileData(&cut, bar);
    return true;
  });
}

}  // namespace datamaint
