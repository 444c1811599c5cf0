#include "platform/FilePicker.h"

#include <QtWidgets/QFileDialog>
#include <utility>

#include "platform/Display.h"

namespace platform {
namespace {

FilePickAnswerer& TheFilePickAnswerer() {
  static FilePickAnswerer answerer;
  return answerer;
}

}  // namespace

FilePickAnswerer SetFilePickAnswerer(FilePickAnswerer answerer) {
  return std::exchange(TheFilePickAnswerer(), std::move(answerer));
}

FilePickReply PickFiles(QWidget* parent, const FilePickRequest& request) {
  if (const FilePickAnswerer& answerer = TheFilePickAnswerer()) return answerer(request);
  if (!HasInteractiveDisplay()) return {};
  QFileDialog dialog(parent, QString::fromStdString(request.title), QString::fromStdString(request.folder),
                     QString::fromStdString(request.filter));
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (request.open && request.pickFolder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
  } else if (request.open) {
    dialog.setFileMode(request.multiple    ? QFileDialog::ExistingFiles
                       : request.mustExist ? QFileDialog::ExistingFile
                                           : QFileDialog::AnyFile);
  } else {
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  FilePickReply reply;
  if (dialog.exec() != QDialog::Accepted) return reply;
  reply.accepted = true;
  for (const QString& file : dialog.selectedFiles()) reply.paths.push_back(file.toStdString());
  return reply;
}

}  // namespace platform
