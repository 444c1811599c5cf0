// The modification operations of the download dialog: choosing one opens the bar editor for its
// period, and the editor's bar goes to the server as a modification request once the user
// confirmed it.

#include <QtWidgets/QWidget>

#include <cstdlib>
#include <string>

#include "datamaint/DataDownloadDialog.h"
#include "datamaint/DataDownloadRecords.h"
#include "dialogs/settings/UpdatePanHouData.h"
#include "foundation/CommManager.h"
#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "platform/ByteWriter.h"
#include "platform/MessageBox.h"

namespace datamaint {
namespace {

constexpr int kBarEditMainKind = 1;  // the quote connection

bool IsBarEditCode(int code) { return code >= dialogs::kFirstBarPeriod && code <= dialogs::kLastBarPeriod; }

// The periods the server takes changed bars of: none of 120-minute bars.
bool IsUploadableBarCode(int code) { return IsBarEditCode(code) && code != 126; }

}  // namespace

void CDataDownload::OnOperationChanged() {
  const int code = SelectedCode();
  if (IsBarEditCode(code)) {
    // One editor at a time: the one of another period goes first.
    CloseBarEditor();
    new dialogs::CUpdatePanHouData(this, &m_barEditor, code);
  }
  EnableControls(true);
  if (IsBarEditCode(code)) {
    for (const int id : {download_ids::kSupplementAll, download_ids::kStartPicker, download_ids::kEndPicker}) {
      if (QWidget* control = GetDlgItem(id)) control->setEnabled(false);
    }
    m_startPicker.setEnabled(false);
    m_endPicker.setEnabled(false);
  }
}

void CDataDownload::CloseBarEditor() {
  if (m_barEditor == nullptr) return;
  m_barEditor->DestroyWindow();  // empties the slot
  m_barEditor = nullptr;
}

int CDataDownload::UploadBars(int code, const foundation::StockCode& stock, std::span<const marketdata::DayRecord> bars) {
  foundation::CCommChannel* channel = m_manager.FindByKind(kBarEditMainKind);
  if (channel == nullptr) {
    SetMessage("没有连接服务器，请关闭重新打开!");
    return 0;
  }
  const platform::MessageBoxStyle question{platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Error, 2};
  if (platform::MessageBox(this, "您执行了修改服务器数据的操作，确认是否继续?", question) != platform::MessageBoxAnswer::Yes) {
    return 0;
  }
  const DownloadOperation* op = FindDownloadOperation(code);
  if (!IsUploadableBarCode(code) || op == nullptr || bars.empty()) return 0;
  std::string records;
  for (const marketdata::DayRecord& bar : bars) {
    platform::ByteWriter writer;
    bar.Write(writer);
    records += writer.ToString();
  }
  // The basic periods send no multiplier: what an earlier operation left does not apply here.
  const std::uint16_t multiplier = op->setsMultiplier ? op->multiplier : 0;
  const std::string password = GetDlgItemText(download_ids::kPassword);
  const auto number = static_cast<std::uint32_t>(std::strtoul(password.c_str(), nullptr, 10));
  const std::string request = BuildModificationRequest(m_token.Token(), number, op->dataKind, multiplier, stock,
                                                       std::as_bytes(std::span(records.data(), records.size())));
  if (channel->SendData(request.data(), static_cast<std::int32_t>(request.size())) != 1) {
    SetMessage("没有连接服务器，请重新连接!");
    return 0;
  }
  return 1;
}

}  // namespace datamaint
