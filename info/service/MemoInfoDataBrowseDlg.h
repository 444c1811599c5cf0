#pragma once
// CMemoInfoDataBrowseDlg ("备忘录浏览器"): the memo book, one modeless window for the program. It
// lists the dated memos of one instrument (title and date), shows the chosen memo's title, date and
// text in two editors, and lists every instrument that has memos in a combo box. Memos are saved
// when the user saves, moves to another memo or instrument, or closes; the index is written when the
// instrument changes and on closing, after which the page that shows the instrument redraws its
// memo marks. Every record made while the window lives is owned by it until it closes.

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/OrvListCtrlBase.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/StockCode.h"
#include "info/service/MemoFiles.h"
#include "info/service/RichEditViewExt.h"

namespace info {

inline constexpr int kMemoBookTemplate = 10093;

namespace memo_book {
inline constexpr int kSubject = 2001;       // hidden: the title editor takes its place
inline constexpr int kPlaceholder = 10260;  // hidden: the content editor takes its place
inline constexpr int kDate = 10259;
inline constexpr int kSave = 10241;
inline constexpr int kMore = 10261;
inline constexpr int kNew = 10191;
inline constexpr int kDelete = 10190;
inline constexpr int kPrevious = 10193;
inline constexpr int kNext = 10194;
inline constexpr int kList = 10158;
inline constexpr int kCodes = 10264;
inline constexpr int kContentEditor = 256;
inline constexpr int kTitleEditor = 512;
}  // namespace memo_book

inline constexpr char kMemoBookCaption[] = "备忘录浏览器";
inline constexpr char kMemoDeleteQuestion[] = "你确定要删除此项？";

class CMemoInfoDataBrowseDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CMemoInfoDataBrowseDlg(QWidget* parent);
  ~CMemoInfoDataBrowseDlg() override;

  // Makes the code (when given) the current instrument: the combo box shows "code name" and the
  // title "备忘录 [ code name ] "; then ResetList.
  void SetStock(const foundation::StockCode* code, bool noLoad);
  // Empties the list and the editors; unless noLoad, loads the instrument's index.
  void ResetList(bool noLoad);
  // One row per record of the index, the first selected; false when there is no index file.
  bool LoadIndex();
  // Writes the index of the listed memos (never saved new ones left out); with no memo left the
  // instrument's folder goes. Then the active page that shows the instrument reads its marks again.
  void SaveIndex();
  std::string ReadContent(const MemoRecord* record) const;
  // 1 written, 0 when the file cannot be written (nothing else changes), -1 for no record.
  int WriteContent(MemoRecord* record, const std::string& text);
  // Writes the record's title and date into the row (appends for a row < 0 or past the end); the row.
  int PutListItem(MemoRecord* record, int row);
  // Saves the memo on display (a new one when none is shown); keepDate leaves its date.
  void SaveCurrent(bool keepDate);
  // A new memo with the text (title: the given one or the text's first line), shown unsaved.
  void AddMemo(const std::string& title, const std::string& text);
  void UpdateButtons(const MemoRecord* record);
  void FillCodeCombo();
  // The entry of the code ("code name"), added unless one starts with the code; its index.
  int AddCodeToCombo(QComboBox& combo, const std::string& codeText);

  // The buttons and events, as the user reaches them.
  void OnNew();
  void OnDelete();
  void OnMore();
  void ChooseInstrument(const foundation::StockCode& code);
  // Saves what needs saving, writes the index and destroys the window.
  void CloseBook();

  const foundation::StockCode& Stock() const { return m_stock; }
  const MemoRecord* ShownRecord() const { return m_shown; }
  controls::COrvListCtrlBase& List() { return m_list; }
  CRichEditViewExt* TitleEditor() const { return m_title; }
  CRichEditViewExt* ContentEditor() const { return m_content; }
  QDateEdit& DatePicker() { return m_date; }
  QComboBox& Codes() { return m_codes; }
  bool RecordListFlag() const { return m_recordListFlag; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnSize(int width, int height) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::string CodeText() const;
  int RowOf(const MemoRecord* record) const;
  MemoRecord* RecordOfRow(int row) const;
  MemoRecord* NewRecord(std::uint32_t date);
  // Shows the memo of the row (its record is then the one on display), saving a changed one first.
  void ShowMemo(MemoRecord* record);
  void SelectRow(int row);
  void OnEdited();
  bool EditorsHoldText() const;
  // The memo on display was changed, or is new and has text.
  bool ShownNeedsSaving() const;
  std::uint32_t PickerDate() const;
  void SetPickerDate(std::uint32_t date);
  void Layout();
  void SaveAndSwitch(const foundation::StockCode& code);

  controls::COrvListCtrlBase m_list;
  QDateEdit m_date;
  QComboBox m_codes;
  QPointer<CRichEditViewExt> m_content;
  QPointer<CRichEditViewExt> m_title;
  std::vector<std::unique_ptr<MemoRecord>> m_records;
  foundation::StockCode m_stock;
  MemoRecord* m_shown = nullptr;
  std::string m_shownText;
  // Set while the window fills its own controls: their change notices are no edits.
  bool m_loading = false;
  bool m_recordListFlag = false;
  bool m_closing = false;
  // The user deleted a memo of the instrument shown since its list was loaded.
  bool m_userDeleted = false;
  // What the user is to be told of an index rebuilt at loading ("" when nothing).
  std::string m_repairNotice;
  int m_fullHeight = 0;
};

}  // namespace info
