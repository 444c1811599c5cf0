#include "dialogs/settings/LineStudySheet.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "dialogs/settings/LineStudyPages.h"
#include "platform/Gbk.h"
#include "views/CZQView.h"

namespace dialogs {
namespace {

constexpr int kLineStyleRecord = 2;
constexpr int kStatRecord = 4;
constexpr int kStyleWordRecord = 16;
constexpr int kTextRecord = 48;
constexpr int kFontRecord = 96;
constexpr std::size_t kLineStyleBytes = 16;
constexpr std::size_t kStatBytes = kLineStatCount * sizeof(double);

// The first record of a kind that is long enough for it; null when there is none.
views::PropertyRecord* FindRecord(std::vector<views::PropertyRecord>& records, int kind, std::size_t least) {
  for (views::PropertyRecord& record : records) {
    if (record.kind == kind && record.data != nullptr && record.size >= least) return &record;
  }
  return nullptr;
}

std::array<std::int32_t, 4> ReadLineStyle(const views::PropertyRecord& record) {
  std::array<std::int32_t, 4> words{};
  std::memcpy(words.data(), record.data, kLineStyleBytes);
  return words;
}

}  // namespace

CLineStudyPropertySheet::CLineStudyPropertySheet(QWidget* parent)
    : controls::CZQPropertySheetBase(views::kPropertySheetCaption, parent) {}

bool CLineStudyPropertySheet::OnCommand(std::uint32_t id) {
  if (id != controls::kIdOk) return controls::CZQPropertySheetBase::OnCommand(id);
  if (controls::CPropertyPage* active = GetActivePage(); active != nullptr && !active->OnKillActive()) return true;
  for (int i = 0; i < GetPageCount(); ++i) {
    controls::CPropertyPage* page = GetPage(i);
    if (page == nullptr || !page->IsCreated()) continue;
    if (!page->OnApply()) {
      SetActivePage(i);
      return true;
    }
    page->SetModified(false);
  }
  EndDialog(controls::kIdOk);
  return true;
}

int ShowPropertiesSheet(views::CZQView* view, std::vector<views::PropertyRecord>& records) {
  QWidget* owner = view != nullptr ? view->ViewWindow() : nullptr;
  views::PropertyRecord* lineStyle = FindRecord(records, kLineStyleRecord, kLineStyleBytes);
  views::PropertyRecord* stat = FindRecord(records, kStatRecord, kStatBytes);
  views::PropertyRecord* styleWord = FindRecord(records, kStyleWordRecord, sizeof(std::uint32_t));
  views::PropertyRecord* text = FindRecord(records, kTextRecord, 1);
  views::PropertyRecord* fontRecord = FindRecord(records, kFontRecord, sizeof(views::PropertyFontRecord));
  views::PropertyFontRecord fontFields;
  if (fontRecord != nullptr) {
    std::memcpy(&fontFields, fontRecord->data, sizeof fontFields);
    if (fontFields.faceName == nullptr || fontFields.height == nullptr || fontFields.flags == nullptr) fontRecord = nullptr;
  }

  CLineStudyPropertySheet sheet(owner);
  CLineStylePage style;
  if (lineStyle != nullptr) {
    const std::array<std::int32_t, 4> words = ReadLineStyle(*lineStyle);
    style.m_penStyle = words[0];
    style.m_width = words[1];
    style.m_third = words[2];
    style.m_colour = static_cast<settings::ColorRef>(words[3]);
  }
  // The open ends are the study's style word; a study without one has no ends to open.
  std::uint32_t word = 0;
  if (styleWord != nullptr) std::memcpy(&word, styleWord->data, sizeof word);
  style.m_extensionAllowed = styleWord != nullptr;
  style.m_extendLeft = (word & views::kPropertyLeftOpen) != 0;
  style.m_extendRight = (word & views::kPropertyRightOpen) != 0;
  sheet.AddPage(&style);

  std::optional<CLineStatPage> statPage;
  if (stat != nullptr) {
    statPage.emplace();
    std::memcpy(statPage->m_values.data(), stat->data, kStatBytes);
    sheet.AddPage(&*statPage);
  }
  StudyFont font;
  std::optional<CTextAndFont> textPage;
  if (fontRecord != nullptr) {
    font = {*fontFields.faceName, *fontFields.height, *fontFields.flags};
    textPage.emplace(&font);
    if (text != nullptr) {
      textPage->m_text = platform::GbkFieldToUtf8(std::string_view(static_cast<const char*>(text->data), text->size));
    }
    sheet.AddPage(&*textPage);
  }

  const int result = sheet.DoModal();
  if (result != controls::kIdOk) return result;

  if (lineStyle != nullptr) {
    const std::array<std::int32_t, 4> words = {style.m_penStyle, style.m_width, style.m_third,
                                               static_cast<std::int32_t>(style.m_colour)};
    std::memcpy(lineStyle->data, words.data(), kLineStyleBytes);
  }
  if (styleWord != nullptr) {
    word &= ~(views::kPropertyLeftOpen | views::kPropertyRightOpen);
    if (style.m_extendLeft) word |= views::kPropertyLeftOpen;
    if (style.m_extendRight) word |= views::kPropertyRightOpen;
    std::memcpy(styleWord->data, &word, sizeof word);
  }
  if (statPage) {
    std::array<double, kLineStatCount> packed{};
    std::size_t used = 0;
    for (const double value : statPage->m_values) {
      if (value > 0.0) packed[used++] = value;
    }
    std::memcpy(stat->data, packed.data(), kStatBytes);
  }
  if (textPage) {
    *fontFields.faceName = font.faceName;
    *fontFields.height = font.height;
    *fontFields.flags = font.flags;
    if (text != nullptr) {
      // The text field keeps a closing zero byte and is never overrun.
      const std::string gbk = platform::Utf8ToGbkField(textPage->m_text, text->size - 1);
      auto* bytes = static_cast<char*>(text->data);
      std::fill(bytes, bytes + text->size, '\0');
      std::copy(gbk.begin(), gbk.end(), bytes);
    }
  }
  return result;
}

void InstallLineStudyPropertySheet() { views::InstallPropertySheet(&ShowPropertiesSheet); }

}  // namespace dialogs
