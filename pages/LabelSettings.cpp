#include "pages/LabelSettings.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

#include "foundation/CStockRecord.h"
#include "platform/Profile.h"

namespace pages {
namespace {

constexpr std::array<std::pair<const char*, std::uint16_t>, 10> kDefaultCategories = {{
    {"上海个股指标", 0x1100},
    {"深圳个股指标", 0x1200},
    {"基金指标", 0x1004},
    {"大连商品指标", 0x4100},
    {"上海商品指标", 0x4200},
    {"郑州商品指标", 0x4300},
    {"股指期货指标", 0x4500},
    {"外盘商品指标", 0x5000},
    {"基本汇率指标", 0x8100},
    {"交叉汇率指标", 0x8200},
}};

// Which of the four buckets a key's type falls in for an instrument's type; -1 for none.
int LabelBucket(std::uint16_t key, std::uint16_t type) {
  if (key == type) return 0;
  if ((key & 0xF000) == (type & 0xF000) && (key & 0x000F) == (type & 0x000F)) return 1;
  if ((key & 0xFFF0) == (type & 0xFFF0)) return 2;
  if ((key & 0xF000) == (type & 0xF000)) return 3;
  return -1;
}

std::vector<std::string> SplitNames(const std::string& value) {
  std::vector<std::string> names;
  for (const QString& part : QString::fromStdString(value).split(u';', Qt::SkipEmptyParts)) {
    names.push_back(part.toStdString());
  }
  return names;
}

}  // namespace

std::string IndicatorCategory::Key() const {
  return caption + "-" + QString::number(marketType, 16).toStdString();
}

std::vector<IndicatorCategory> LoadIndicatorCategories(const std::string& cfgPath) {
  std::vector<IndicatorCategory> categories;
  const auto lines = platform::ReadProfileSection(cfgPath, kCategorySection);
  for (const auto& [key, value] : lines) {
    bool ok = false;
    const uint type = QString::fromStdString(key).trimmed().toUInt(&ok, 16);
    if (!ok || (type & 0xFFFF) == 0 || value.empty()) continue;
    categories.push_back({value, static_cast<std::uint16_t>(type & 0xFFFF)});
  }
  if (lines.empty()) {
    for (const auto& [caption, type] : kDefaultCategories) categories.push_back({caption, type});
  }
  return categories;
}

int MatchIndicatorCategory(const std::vector<IndicatorCategory>& categories, std::uint16_t marketType) {
  for (int bucket = 0; bucket < 4; ++bucket) {
    for (std::size_t i = 0; i < categories.size(); ++i) {
      if (LabelBucket(categories[i].marketType, marketType) == bucket) return static_cast<int>(i);
    }
  }
  return 0;
}

std::vector<std::string> ReadIndicatorList(const std::string& cfgPath, const std::string& key) {
  return SplitNames(platform::ReadProfileString(cfgPath, kIndicatorListSection, key, ""));
}

bool WriteIndicatorList(const std::string& cfgPath, const std::string& key, const std::vector<std::string>& names) {
  std::string value;
  for (const std::string& name : names) {
    if (!name.empty()) value += name + ";";
  }
  platform::DeleteProfileKey(cfgPath, kIndicatorListSection, key);
  return platform::WriteProfileString(cfgPath, kIndicatorListSection, key, value);
}

int GetBottomIndicatorList(const std::string& cfgPath, const foundation::CStockRecord* stock,
                           std::vector<std::string>& out) {
  if (stock == nullptr) return static_cast<int>(out.size());
  const std::uint16_t type = stock->Code().marketType;
  std::array<std::vector<std::string>, 4> buckets;
  for (const auto& [key, value] : platform::ReadProfileSection(cfgPath, kIndicatorListSection)) {
    const QStringList parts = QString::fromStdString(key).split(u'-');
    if (parts.size() != 2) continue;
    bool ok = false;
    const uint keyType = parts[1].trimmed().toUInt(&ok, 16);
    if (!ok) continue;
    const int bucket = LabelBucket(static_cast<std::uint16_t>(keyType & 0xFFFF), type);
    if (bucket < 0) continue;
    for (std::string& name : SplitNames(value)) buckets[static_cast<std::size_t>(bucket)].push_back(std::move(name));
  }
  for (const auto& bucket : buckets) {
    if (bucket.empty()) continue;
    out.insert(out.end(), bucket.begin(), bucket.end());
    break;
  }
  return static_cast<int>(out.size());
}

std::string TopTabButton::ToText() const {
  return picture + "," + std::to_string(functionKind) + "," + std::to_string(functionNumber) + "," + parameter1 +
         "," + parameter2 + "," + tip + "," + caption;
}

bool TopTabButton::FromText(const std::string& text, TopTabButton& out) {
  const QStringList parts = QString::fromStdString(text).split(u',');
  if (parts.size() < 3) return false;
  TopTabButton button;
  button.picture = parts[0].toStdString();
  button.functionKind = platform::ParseProfileInt(parts[1].toStdString());
  button.functionNumber = platform::ParseProfileInt(parts[2].toStdString());
  if (parts.size() > 3) button.parameter1 = parts[3].toStdString();
  if (parts.size() > 4) button.parameter2 = parts[4].toStdString();
  if (parts.size() > 5) button.tip = parts[5].toStdString();
  if (parts.size() > 6) button.caption = parts[6].toStdString();
  if (button.caption.empty()) button.caption = button.picture;
  out = std::move(button);
  return true;
}

std::vector<TopTabButton> ReadTopTabButtons(const std::string& cfgPath, const std::string& section) {
  std::vector<TopTabButton> buttons;
  for (const auto& [key, value] : platform::ReadProfileSection(cfgPath, section)) {
    TopTabButton button;
    if (TopTabButton::FromText(value, button)) buttons.push_back(std::move(button));
  }
  return buttons;
}

bool WriteTopTabButtons(const std::string& cfgPath, const std::string& section,
                        const std::vector<TopTabButton>& buttons) {
  platform::DeleteProfileSection(cfgPath, section);
  bool ok = true;
  int number = 0;
  for (const TopTabButton& button : buttons) {
    ok = platform::WriteProfileString(cfgPath, section, std::to_string(++number), button.ToText()) && ok;
  }
  return ok;
}

}  // namespace pages
