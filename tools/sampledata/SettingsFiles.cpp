#include "tools/sampledata/SettingsFiles.h"

#include "tools/sampledata/HongKongFiles.h"
#include "tools/sampledata/SampleInformation.h"
#include "tools/sampledata/GifWriter.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/NibbleText.h"
#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace sampledata {
namespace {

constexpr const char* kStandardFormulas =
#include "StandardFormulas.inc"
    ;

// One tip a line: the tip, then after a tab its heading and after another tab a closing line.
constexpr const char* kTips =
    "在任何页面直接键入代码或拼音简称，即可切换到该合约。\t您是否知道...\n"
    "板块设置中可新建、改名、清空和删除自定义板块，也可直接从键盘输入代码加入合约。\t板块\n"
    "板块组合计算可求两个板块的并集、交集和差集，结果可加入到板块。\t板块\n"
    "没有连接服务器时，行情和历史数据都由本地数据回答。\t本地数据\n"
    "指标公式用本系统的公式语言编写，保存后即可在图表中使用。\t公式\t在帮助中可查看每个函数的说明。\n";

// The configured rankings of the report tables: the six standard rankings, each sorted down and
// up, with the commands from 27221 that the ranking menu sends.
struct SampleRanking {
  const char* key;
  std::int32_t field;
  const char* down;
  const char* up;
};
constexpr std::array<SampleRanking, 6> kSampleRankings = {{
    {"涨幅%", 10057, "涨幅排名", "跌幅排名"},
    {"振幅", 10070, "振幅从大到小", "振幅从小到大"},
    {"总手", 10051, "成交量从大到小", "成交量从小到大"},
    {"量比", 10060, "量比从大到小", "量比从小到大"},
    {"金额", 10067, "成交金额从大到小", "成交金额从小到大"},
    {"委比", 10071, "委比从大到小", "委比从小到大"},
}};
constexpr std::int32_t kFirstRankingCommand = 27221;
constexpr std::size_t kRankingBytes = 76;
constexpr std::size_t kRankingTextBytes = 32;

std::string RankingValue(const SampleRanking& ranking, std::int32_t command) {
  std::array<std::byte, kRankingBytes> bytes{};
  const std::int32_t numbers[3] = {ranking.field, command, command + 1};
  for (int n = 0; n < 3; ++n) {
    for (int i = 0; i < 4; ++i) {
      bytes[static_cast<std::size_t>(4 * n + i)] = static_cast<std::byte>((numbers[n] >> (8 * i)) & 0xFF);
    }
  }
  const std::string down = platform::Utf8ToGbk(ranking.down);
  const std::string up = platform::Utf8ToGbk(ranking.up);
  std::memcpy(bytes.data() + 12, down.data(), std::min(down.size(), kRankingTextBytes - 1));
  std::memcpy(bytes.data() + 12 + kRankingTextBytes, up.data(), std::min(up.size(), kRankingTextBytes - 1));
  return foundation::EncodeNibbleText(bytes);
}

// The tab strips' look ("Tab设置" of "AdvanceFile.cfg": the page tab bar behind "页面管理-", the
// other strips without a prefix), the rankings of the application profile and the skin pictures.
bool WriteTabStripSettings(bool replace, std::string* error) {
  const std::string setting = foundation::GetPathByKind(foundation::path_kind::kSetting);
  const std::string advance = setting + "AdvanceFile.cfg";
  const std::string profile = setting + "FennoStar.ini";
  auto fail = [error](const std::string& path) {
    if (error) *error = "cannot write " + path;
    return false;
  };
  if (replace || platform::ReadProfileKeyNames(advance, "Tab设置").empty()) {
    const std::pair<const char*, const char*> values[] = {
        // Close boxes (0x8) and the list of all pages (0x200000) on the page tab bar.
        {"页面页签管理项", "2097160"},
        {"页面管理-页签使用高级模式显示", "1"},
        {"页面管理-背景开始颜色", "96,108,128"},
        {"页面管理-背景终止颜色", "52,60,76"},
        {"页签使用高级模式显示", "1"},
        {"背景开始颜色", "70,70,70"},
        {"背景终止颜色", "36,36,36"},
    };
    for (const auto& [key, value] : values) {
      if (!platform::WriteProfileString(advance, "Tab设置", key, value)) return fail(advance);
    }
  }
  if (replace || platform::ReadProfileKeyNames(profile, "排名菜单项目").empty()) {
    std::int32_t command = kFirstRankingCommand;
    for (const SampleRanking& ranking : kSampleRankings) {
      if (!platform::WriteProfileString(profile, "排名菜单项目", ranking.key, RankingValue(ranking, command))) {
        return fail(profile);
      }
      command += 2;
    }
  }
  // The sample user has switched the information-grade prompt at start-up off (系统 → 连接到资讯...
  // still opens the grade wizard), so a sample terminal starts without a modal wizard.
  if (replace || !platform::ReadProfileValue(profile, "GradeAutoUpdatePrompt", "AutoUpdatePrompt").has_value()) {
    if (!platform::WriteProfileString(profile, "GradeAutoUpdatePrompt", "AutoUpdatePrompt", "1")) return fail(profile);
  }
  // Face/<n>/images/ below the program folder.
  QDirIterator pictures(QStringLiteral(":/face"), QDir::Files, QDirIterator::Subdirectories);
  while (pictures.hasNext()) {
    const QString source = pictures.next();
    const QString target = QString::fromStdString(foundation::GetAppDirectory()) + QStringLiteral("Face") +
                           source.mid(static_cast<qsizetype>(std::strlen(":/face")));
    if (!replace && QFile::exists(target)) continue;
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    if (!QFile::copy(source, target)) return fail(target.toStdString());
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return true;
}

// The column sets of the report tables ("TableColGroup.cfg"): one section per set, key the
// column's place, value its field id. The market rule of the tables names the first six; the
// category home view's sector table shows the last.
struct SampleColumnSet {
  const char* name;
  std::vector<int> fields;
};

const std::vector<SampleColumnSet>& SampleColumnSets() {
  static const std::vector<SampleColumnSet> sets = {
      {"股票", {10073, 10058, 10047, 10057, 10049, 10050, 10055, 10056, 10051, 10052, 10060, 10048, 10053, 10054, 10059,
                10067, 10070, 11151, 11157, 11195, 11196}},
      {"基金", {10073, 10058, 10047, 10049, 10050, 10057, 10055, 10056, 10051, 10052, 10048, 10053, 10054, 10059, 10067}},
      {"债券", {10073, 10058, 10047, 10049, 10050, 10057, 10055, 10056, 10051, 10052, 10048, 10053, 10054, 10059, 10067}},
      {"期货", {10073, 10058, 10047, 10049, 10050, 10057, 10055, 10056, 10051, 10052, 10172, 10182, 10173, 10180, 10048,
                10053, 10054}},
      {"港股", {10073, 10058, 10047, 10049, 10050, 10057, 10055, 10056, 10051, 10048, 10053, 10054, 10059, 10067}},
      {"外汇", {10073, 10058, 10047, 10049, 10050, 10057, 10055, 10056, 10048, 10053, 10054, 10059, 10070}},
      {"板块指数列分组", {10073, 10058, 10047, 10057, 10049, 10050, 10055, 10056}},
  };
  return sets;
}

bool WriteColumnSets(bool replace, std::string* error) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "TableColGroup.cfg";
  if (!replace && !platform::ReadProfileSectionNames(path).empty()) return true;
  for (const SampleColumnSet& set : SampleColumnSets()) {
    platform::DeleteProfileSection(path, set.name);
    for (std::size_t i = 0; i < set.fields.size(); ++i) {
      if (!platform::WriteProfileString(path, set.name, std::to_string(i), std::to_string(set.fields[i]))) {
        if (error) *error = "cannot write " + path;
        return false;
      }
    }
  }
  return true;
}

// The column captions of the quote lists by market ("TableColMap.cfg"): the Shanghai A-share list
// names its price and rise columns its own way, every other stock market its price column.
bool WriteCaptionMap(bool replace, std::string* error) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "TableColMap.cfg";
  if (!replace && platform::IsRegularFile(path)) return true;
  const std::string text = "[1101]\r\n10049=最新价\r\n10057=涨跌幅%\r\n[1***]\r\n10049=成交价\r\n";
  if (!platform::WriteFileAtomically(path, platform::Utf8ToGbk(text))) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

// The report tabs of the quote lists ("ReportTab.ini"): per market class the lists of the sample's
// markets, named as the code tables name their types, the Shenzhen lists behind one group tab and
// the self-selected sector.
bool WriteReportTabs(bool replace, std::string* error) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "ReportTab.ini";
  if (!replace && platform::IsRegularFile(path)) return true;
  const std::string text =
      "[1000]\r\n指数=82;100;1100\r\nＡ股=82;100;1101\r\nＢ股=82;100;1102\r\n债券=82;100;1103\r\n"
      "基金=82;100;1104\r\n深市=82;100;1201;;100;深市分类\r\n自选板块=82;300;0\r\n"
      "[深市分类]\r\n深证指数=82;100;1200\r\n深证Ａ股=82;100;1201\r\n深证Ｂ股=82;100;1202\r\n"
      "[2000]\r\n主板=82;100;2101\r\n[4000]\r\n商品=82;100;4101\r\n[5000]\r\n外盘=82;8100;5100;外盘;8\r\n"
      "[8000]\r\n汇率=82;100;8101\r\n";
  if (!platform::WriteFileAtomically(path, platform::Utf8ToGbk(text))) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

// The server's stock-selection conditions ("condition.ini"): two groups of conditions with their
// explanations, one condition without one, and the notes section that is no group.
bool WriteServerConditions(bool replace, std::string* error) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "condition.ini";
  if (!replace && platform::IsRegularFile(path)) return true;
  const std::string text =
      "[说明]\r\n版本=1\r\n"
      "[技术选股]\r\n均线多头=五日、十日、二十日均线自上而下排列，股价站在五日均线之上。\r\n"
      "放量上涨=当日成交量超过五日均量的两倍，收盘价高于开盘价。\r\n待定条件=\r\n"
      "[基本面选股]\r\n低市盈率=市盈率低于二十倍且每股收益为正。\r\n"
      "高成长=近三年净利润增长率均超过百分之三十。\r\n";
  if (!platform::WriteFileAtomically(path, platform::Utf8ToGbk(text))) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

std::string_view StandardFormulaText() { return kStandardFormulas; }

std::string StandardFormulaPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSelfFunSouces) + kStandardFormulaFileName;
}

std::string_view TipsText() { return kTips; }

bool WriteSettingsFiles(bool replace, std::string* error) {
  const struct {
    std::string path;
    std::string_view text;
  } files[] = {
      {StandardFormulaPath(), StandardFormulaText()},
      {foundation::GetPathByKind(foundation::path_kind::kSetting) + kTipsFileName, TipsText()},
  };
  for (const auto& file : files) {
    if (!replace && platform::IsRegularFile(file.path)) continue;
    if (!platform::WriteFileAtomically(file.path, platform::Utf8ToGbk(file.text))) {
      if (error) *error = "cannot write " + file.path;
      return false;
    }
  }
  // The start pages: the quote board with the Shanghai market in its list; no page of the user's.
  const std::string filterMenu = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
  if (replace || !platform::IsRegularFile(filterMenu)) {
    if (!platform::WriteProfileString(filterMenu, "启动首页", "定制页面", "") ||
        !platform::WriteProfileString(filterMenu, "启动首页", "报价类别", "1100")) {
      if (error) *error = "cannot write " + filterMenu;
      return false;
    }
  }
  // The status bar's picture, played at its right end.
  const std::string homePicture = foundation::GetPathByKind(foundation::path_kind::kSetting) + kHomePictureFileName;
  if ((replace || !platform::IsRegularFile(homePicture)) &&
      !platform::WriteFileAtomically(homePicture, HomePictureGif())) {
    if (error) *error = "cannot write " + homePicture;
    return false;
  }
  return WriteColumnSets(replace, error) && WriteCaptionMap(replace, error) && WriteTabStripSettings(replace, error) &&
         WriteReportTabs(replace, error) && WriteHongKongFiles(replace, error) &&
         WriteServerConditions(replace, error) && WriteSampleInformation(replace, error);
}

}  // namespace sampledata
