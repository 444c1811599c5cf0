#pragma once
// The desktop's open, save and folder pickers, and the hook through which tests answer them.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

struct FilePickRequest {
  bool open = true;  // false: a file to save
  std::string title;
  std::string folder;            // where the picker starts; empty: the current folder
  std::string fileName;          // the proposed name
  std::string defaultExtension;  // added to a typed name without one (without the dot)
  // Filters in the picker's form: "文本文件(*.txt);;所有文件(*)"; empty: every file.
  std::string filter;
  bool multiple = false;         // several files may be chosen (open only)
  bool overwritePrompt = false;  // ask before a chosen file is replaced (save only)
  bool mustExist = false;        // only existing files (open)
  bool pickFolder = false;       // a folder instead of files (open only)
};

struct FilePickReply {
  bool accepted = false;
  std::vector<std::string> paths;  // absolute paths; one unless several were allowed
};

using FilePickAnswerer = std::function<FilePickReply(const FilePickRequest&)>;
// Installs an answerer for every picker from now on (an empty one removes it); returns the one before.
FilePickAnswerer SetFilePickAnswerer(FilePickAnswerer answerer);

// Runs the picker; without an answerer and without a display it is cancelled.
FilePickReply PickFiles(QWidget* parent, const FilePickRequest& request);

}  // namespace platform
