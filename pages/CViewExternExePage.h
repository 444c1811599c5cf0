#pragma once
// A page that runs another program beside it: the program named for the page's insert-content
// entry in "ExternExeProgram.ini" is started (its arguments as a list, never through a shell, the
// page's window id last as "/ID"), remembered in a process-wide table and ended when its page
// closes or the terminal shuts down. The program may hand its window to the page by writing
// "WINDOW ID" on its standard output; only the page's own program can do so.

#include <QtCore/QPointer>

#include <cstdint>
#include <string>
#include <vector>

#include "views/CZQBaseView.h"

class QProcess;

namespace pages {

inline constexpr const char* kExternProgramIni = "ExternExeProgram.ini";

// The program of a section of "ExternExeProgram.ini" in `folder`: the path of its file (section
// and file reduced to plain names inside the folder) and its arguments; false when the section
// names no file.
bool ReadExternProgram(const std::string& folder, const std::string& section, std::string& program,
                       std::vector<std::string>& arguments);

// The process ids of every program that external-program pages started and that still runs.
std::vector<std::int64_t> RunningExternPrograms();
// Ends every program still in the table (shutdown).
void EndAllExternPrograms();

class CViewExternExePage : public views::CZQBaseView {
  Q_OBJECT
 public:
  explicit CViewExternExePage(QWidget* parent = nullptr);
  ~CViewExternExePage() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The insert-content entry the page was made from; its caption names the program's section.
  void SetContentCommand(std::int32_t command) { m_command = command; }
  void SetSection(const std::string& section) { m_section = section; }
  const std::string& Section() const { return m_section; }
  // Starts the program unless one of the page's runs already; false when none was started.
  bool StartProgram();
  // Ends the page's program (window released, process ended, table entry removed).
  void EndProgram();
  std::int64_t ProcessId() const;
  QWidget* EmbeddedWindow() const { return m_container.data(); }

  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  bool Serialize(platform::Archive& archive) override;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override;
  void OnSize(int width, int height) override;
  void OnDestroy() override;
  void showEvent(QShowEvent* event) override;

 private:
  void ReadProgramOutput();
  void EmbedWindow(quint64 windowId);

  std::int32_t m_command = 0;
  std::string m_section;
  QProcess* m_process = nullptr;
  QPointer<QWidget> m_container;
  QByteArray m_output;
};

}  // namespace pages
