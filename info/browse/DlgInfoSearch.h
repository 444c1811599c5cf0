#pragma once
// CDlgInfoSearch, "资讯检索": the modeless dialog in which the user searches the titles of the
// stored information by words ("+" between words that must all occur) or by a date range. The
// search runs on a worker (InfoSearchThread.h) while 开始检索 reads 停止检索; its hits go to a
// result file of "InfoData/Search/", which the left tree bar lists under "我的检索" and the
// information browser shows. Earlier searches are offered in the word boxes.
//
// The worker only reads what the dialog gave it and posts its progress and its end back to the
// user-interface thread; the dialog never waits for it. Closing the dialog during a search only
// asks the worker to stop: the dialog closes when the worker has ended.

#include <QtCore/QPointer>
#include <QtWidgets/QDateEdit>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"

class QComboBox;

namespace info {

namespace info_search {
inline constexpr int kTemplate = 10127;
inline constexpr int kByDate = 10284;
inline constexpr int kByTitle = 10285;
inline constexpr int kByAuthor = 10286;
inline constexpr int kFromDate = 10203;
inline constexpr int kToDate = 10204;
inline constexpr int kTitleWords = 10151;
inline constexpr int kAuthorWords = 10290;
inline constexpr int kProviders = 10289;
inline constexpr int kStatus = 10114;
inline constexpr char kCaption[] = "资讯检索";
inline constexpr char kStart[] = "开始检索";
inline constexpr char kStopText[] = "停止检索";
inline constexpr char kStopQuestion[] = "是否停止检索?";
inline constexpr char kBadDates[] = "日期输入不合法!";
inline constexpr char kNoWords[] = "请输入关键字!";
inline constexpr char kFinished[] = "查找完毕!";
inline constexpr char kNothingFound[] = "没有找到任何数据!";
inline constexpr char kResultTitle[] = "资讯检索结果 - ";
inline constexpr char kDateFormat[] = "yyyy年MM月dd日 dddd";
}  // namespace info_search

class CDlgInfoSearch : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // With an owner slot the dialog is made modeless at once and deletes itself when closed.
  CDlgInfoSearch(QWidget* parent, CDlgInfoSearch** ownerSlot);
  ~CDlgInfoSearch() override;

  void EnableByMode(int mode);
  // Offers the base names of the files of the folder, date searches left out.
  void FillHistory(const std::string& folder);
  void OnOK() override;
  void OnCancel() override;
  // The worker has ended (on the user-interface thread): the hits are listed and shown and the
  // dialog closes, or it says that nothing was found.
  void OnSearchDone();
  void SetStatus(const std::string& text);
  bool Searching() const { return m_searching; }

  int Mode() const { return m_mode; }
  const std::vector<std::string>& Keywords() const { return m_keywords; }
  std::int32_t StartDate() const { return m_startDate; }
  std::int32_t EndDate() const { return m_endDate; }
  const std::string& ResultPath() const { return m_resultPath; }
  std::string StatusText() const;
  QDateEdit& FromPicker() { return m_fromDate; }
  QDateEdit& ToPicker() { return m_toDate; }
  QComboBox* TitleWords() const;
  QComboBox* AuthorWords() const;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void PostNcDestroy() override;

 private:
  friend CDlgInfoSearch* OpenInfoSearch(QWidget* parent);
  void StartSearch();

  int m_mode = info_search::kByTitle;
  QDateEdit m_fromDate;
  QDateEdit m_toDate;
  CDlgInfoSearch** m_ownerSlot = nullptr;
  CDlgInfoSearch* m_ownSlot = nullptr;
  // This dialog started the search that runs now.
  bool m_searching = false;
  std::vector<std::string> m_keywords;
  std::int32_t m_startDate = 0;
  std::int32_t m_endDate = 0;
  std::string m_resultPath;
};

// Opens a new search dialog owned by `parent`; it deletes itself when closed.
CDlgInfoSearch* OpenInfoSearch(QWidget* parent);
// The search dialog opened last while it is open (for the probe and tests).
CDlgInfoSearch* LastInfoSearch();
// Shows a file of 520-byte information records in the information browser, titled `title`;
// nothing for a missing or empty file.
void ShowInfoRecordFile(const std::string& title, const std::string& path);

}  // namespace info
