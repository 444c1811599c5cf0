// The probe's reports of the information entry dialog (资讯录入) and of the HTML dialog (资讯), the
// point of the entry dialog's editor, and the filling of the HTML dialog's form.
#include <algorithm>
#include <optional>
#include <string>

#include <QtCore/QPoint>
#include <QtCore/QStringList>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWebEngineWidgets/QWebEngineView>

#include "html/CZQHtmlDlg.h"
#include "html/CZQHtmlView.h"
#include "html/HtmlHost.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/DomBridge.h"
#include "htmleditor/EditorTask.h"
#include "publish/CInfoSend.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

std::string ProbeSendOneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

std::string ProbeSendRect(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + "," + std::to_string(rect.width()) + "," +
         std::to_string(rect.height());
}

std::string ProbeSendCombo(const info::CInfoSend& dialog, int id) {
  const auto* box = qobject_cast<const QComboBox*>(dialog.GetDlgItem(id));
  if (box == nullptr) return "-";
  std::string items;
  for (int i = 0; i < box->count(); ++i) items += (i == 0 ? "" : ",") + box->itemText(i).toStdString();
  return box->currentText().toStdString() + "[" + items + "]";
}

}  // namespace

// "infosend -" without a shown dialog; otherwise its caption, the item rows (text:audit:return:
// void:department), the title, column and star boxes, the returned-items label, the attachment
// rows, the note, what was published, the places of the tool bar and editor and the editor's text.
std::string InfoSendReport() {
  info::CInfoSend* dialog = info::InfoSendDialog();
  if (dialog == nullptr || !dialog->isVisible()) return "infosend -";
  controls::COrvListCtrlBase& list = dialog->ItemList();
  std::string rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    std::string cells;
    for (int c = 0; c < list.GetColumnCount(); ++c) cells += (c == 0 ? "" : ":") + list.GetItemText(row, c);
    rows += (row == 0 ? "" : "|") + cells;
  }
  controls::COrvListCtrlBase& files = dialog->AttachmentList();
  std::string attachments;
  for (int row = 0; row < files.GetItemCount(); ++row) {
    int image = -1;
    files.GetItemImage(row, image);
    attachments += (row == 0 ? "" : "|") + files.GetItemText(row, 0) + ":" + std::to_string(image);
  }
  std::string html;
  // The page is read only while no command of the editor is out to it and it answers: the report
  // never waits for a page that is held up.
  if (htmleditor::CHtmlEditor* editor = dialog->Editor()) {
    // The report's own read is not one of the user's.
    const htmleditor::DomBridge::UncountedWaits uncounted;
    html = htmleditor::EditorTaskPending() || !editor->IsPageAnswering()
               ? std::string("(busy)")
               : ProbeSendOneLine(editor->GetDocument().GetDocumentHtml());
  }
  const std::size_t body = html.find("<body");
  if (body != std::string::npos) html = html.substr(body);
  return "infosend caption=" + dialog->windowTitle().toStdString() + " rows:" + std::to_string(list.GetItemCount()) +
         " published:" + std::to_string(dialog->PublishedCount()) + " downloading:" + (dialog->IsDownloading() ? "1" : "0") +
         " timer:" + (dialog->IsRefreshTimerOn() ? "1" : "0") + " toolbar=" + ProbeSendRect(dialog->ToolBarPlace()) +
         " editor=" + ProbeSendRect(dialog->EditorPlace()) + " | title=" + ProbeSendCombo(*dialog, info::info_send::kTitle) +
         " | column=" + ProbeSendCombo(*dialog, info::info_send::kColumn) +
         " | star=" + ProbeSendCombo(*dialog, info::info_send::kStar) +
         " | returned=" + dialog->GetDlgItemText(info::info_send::kReturnedCount) +
         " | returnedtext=" + ProbeSendOneLine(dialog->GetDlgItemText(info::info_send::kReturnedText)) +
         " | note=" + dialog->GetDlgItemText(info::info_send::kNote) + " | message=" + dialog->LastMessage() +
         " | files=" + attachments + " | rows=" + rows + " | html=" + html;
}

// "htmldlg -" without a shown dialog; otherwise its tabs, the selected one, its page (the file
// name), the page's title and the records it sent.
std::string HtmlDialogReport() {
  html::CZQHtmlDlg* dialog = html::HtmlDialog();
  if (dialog == nullptr || !dialog->isVisible()) return "htmldlg -";
  std::string tabs;
  for (int i = 0; i < dialog->Tabs().GetItemCount(); ++i) {
    controls::TabItem item;
    if (dialog->Tabs().GetItem(i, item)) tabs += (i == 0 ? "" : ",") + item.text;
  }
  const html::CZQHtmlView* view = dialog->View();
  const html::HtmlHost* host = view != nullptr ? view->Host() : nullptr;
  std::string page = host != nullptr ? host->Url() : std::string("-");
  page = page.substr(page.find_last_of('/') + 1);
  return "htmldlg tabs=" + tabs + " sel:" + std::to_string(dialog->Tabs().GetCurSel()) +
         " sent:" + std::to_string(dialog->RecordsSent()) + " title=" + (host != nullptr ? host->Title() : "-") +
         " page=" + page;
}

// The middle of the entry dialog's editor.
std::optional<QPoint> InfoEditorPoint() {
  info::CInfoSend* dialog = info::InfoSendDialog();
  htmleditor::CHtmlEditor* editor = dialog != nullptr ? dialog->Editor() : nullptr;
  QWidget* view = editor != nullptr ? editor->View() : nullptr;
  if (view == nullptr || !view->isVisible()) return std::nullopt;
  return view->mapToGlobal(view->rect().center());
}

// "htmlform NAME=VALUE …": fills the fields of the HTML dialog's form and presses its submit
// button, as the user does; "htmlform -" without the dialog's page.
std::string HtmlFormReport(const QStringList& fields) {
  html::CZQHtmlDlg* dialog = html::HtmlDialog();
  html::CZQHtmlView* view = dialog != nullptr ? dialog->View() : nullptr;
  html::HtmlHost* host = view != nullptr ? view->Host() : nullptr;
  if (host == nullptr) return "htmlform -";
  std::string script = "(function(){var f=document.forms[0];if(!f)return 0;";
  for (const QString& field : fields) {
    const qsizetype equals = field.indexOf(u'=');
    if (equals <= 0) continue;
    script += "f.elements[" + html::ScriptString(field.left(equals).toStdString()) + "].value=" +
              html::ScriptString(field.mid(equals + 1).toStdString()) + ";";
  }
  script += "var s=document.getElementById('submit');if(s)s.click();return 1;})()";
  host->RunScript(script);
  return "htmlform " + std::to_string(fields.size());
}

}  // namespace probe
