#include "tools/sampledata/SampleInformation.h"

#include <QtCore/QDir>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tools/sampledata/HtmlPages.h"

namespace sampledata {
namespace {

// The report information of the sample: the codes that have a report ("雷" in the quote lists).
constexpr const char* kReportInfoFile = "reportinfo.txt";
constexpr const char* kReportInfoCodes = "600003\r\n";

struct SampleTitle {
  std::uint32_t date;
  std::uint32_t time;
  const char* title;
  const char* text;  // UTF-8; written in GBK
};

// The F10 titles of one sample stock, in the order of its index.
struct SampleStockInfo {
  const char* market;  // the market's information name
  const char* code;
  std::vector<SampleTitle> titles;
};

const std::vector<SampleStockInfo>& SampleStocks() {
  static const std::vector<SampleStockInfo> stocks = {
      {"上证", "600000",
       {{20240328, 90000, "公司概况",
         "【公司概况】\r\n公司名称：样例股份有限公司\r\n所属行业：金融业\r\n注册地址：上海市\r\n"
         "主营业务：吸收公众存款、发放贷款、办理结算。\r\n"},
        {20240328, 100000, "财务分析",
         "【财务分析】\r\n每股收益：1.23元\r\n每股净资产：18.50元\r\n净资产收益率：6.65%\r\n"
         "营业收入同比增长：3.2%\r\n"},
        {20240327, 153000, "股东研究",
         "<p><b>【股东研究】</b></p><table border=1><tr><td>股东户数</td><td>158,342</td></tr>"
         "<tr><td>户均持股</td><td>18,436股</td></tr></table>"},
        {20240326, 93000, "最新提示",
         "【最新提示】\r\n2024-03-26 公司召开年度股东大会。\r\n2024-03-20 公布年度报告。\r\n"}}},
      {"深证", "000001",
       {{20240329, 90000, "公司概况",
         "【公司概况】\r\n公司名称：样例科技股份有限公司\r\n所属行业：信息技术\r\n注册地址：深圳市\r\n"},
        {20240329, 93000, "经营分析",
         "<p><b>【经营分析】</b></p><p>本年度营业收入稳步增长，研发投入占比提高。</p>"},
        {20240328, 150000, "最新提示", "【最新提示】\r\n2024-03-28 公司发布季度业绩预告。\r\n"}}},
  };
  return stocks;
}

struct SampleUserItem {
  const char* section;
  const char* name;
  const char* value;
  const char* file;  // written below InfoData/UsrDefInfo/ when set
  const char* text;
};

const SampleUserItem kSampleUserItems[] = {
    {"自定义资讯", "公司公告", "0,notice.txt", "notice.txt", "【公司公告】\r\n本周无新增公告。\r\n"},
    {"自定义资讯", "行业新闻", "news.txt", "news.txt", "【行业新闻】\r\n行业监管规则修订征求意见。\r\n"},
    {"网上资源", "交易所网站", "1,http://www.example.com/", nullptr, nullptr},
};

// The left tree bar's files: the information columns ("InfoTree.ini"), the stock picks
// ("SelectStockTree.ini", answered by the test quote server) and the picks' type table.
struct SampleProfileLine {
  const char* section;
  const char* key;
  const char* value;
};

const SampleProfileLine kSampleInfoTree[] = {
    {"_系统信息_", "版本", "1"},
    {"财经资讯", "今日要闻", "要闻;"},
    {"财经资讯", "市场评论", "评论;资讯"},
    {"财经资讯", "菜单分割条1", ";"},
    {"财经资讯-个股资讯-公告", "个股公告", "公告;资讯"},
    {"网上资源", "公司主页", "http://f10.example.com/stock/%s.html;url"},
    {"网上资源", "交易所网站", "http://www.example.com/;url"},
};

const SampleProfileLine kSampleStockPickTree[] = {
    {"智能选股", "技术突破", "技术突破;选股"},
    {"智能选股", "资金流入", "资金流入;选股"},
    {"智能选股-主题", "金融板块", "金融板块;选股"},
};

const SampleProfileLine kSampleStockPickTypes[] = {
    {"交易所代码", "SH", "1101"},
    {"交易所代码", "SZ", "1201"},
    {"类型代号", "1", "放量突破"},
    {"类型代号", "2", "资金流入"},
};

bool WriteSampleProfile(const std::string& path, std::span<const SampleProfileLine> lines, bool replace,
                        std::string* error) {
  if (!replace && platform::IsRegularFile(path)) return true;
  for (const SampleProfileLine& line : lines) {
    if (!platform::WriteProfileString(path, line.section, line.key, line.value)) {
      if (error) *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

bool WriteFileIfNeeded(const std::string& path, const std::string& bytes, bool replace, std::string* error) {
  if (!replace && platform::IsRegularFile(path)) return true;
  if (platform::WriteFileAtomically(path, bytes)) return true;
  if (error) *error = "cannot write " + path;
  return false;
}

// The index of one stock (256-byte records) and its text file (the texts one after another).
bool WriteStockInformation(const std::string& folder, const SampleStockInfo& stock, bool replace, std::string* error) {
  const std::string textName = std::string(stock.code) + ".txt";
  std::string texts;
  std::vector<std::byte> index(stock.titles.size() * 256, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(index)};
  for (std::size_t i = 0; i < stock.titles.size(); ++i) {
    const SampleTitle& title = stock.titles[i];
    const std::string text = platform::Utf8ToGbk(title.text);
    const std::size_t base = i * 256;
    writer.Seek(base + 3);
    writer.WriteU32LE(title.date);
    writer.WriteU32LE(title.time);
    writer.WriteGbkText(title.title, 64, platform::ByteWriter::TextField::kTerminated);
    writer.Seek(base + 75);
    writer.WriteGbkText(textName, 80, platform::ByteWriter::TextField::kTerminated);
    writer.Seek(base + 155);
    writer.WriteU32LE(static_cast<std::uint32_t>(texts.size()));
    writer.WriteU32LE(static_cast<std::uint32_t>(text.size()));
    texts += text;
  }
  if (!writer.Ok()) {
    if (error) *error = "cannot build the information index of " + std::string(stock.code);
    return false;
  }
  const std::string indexBytes(reinterpret_cast<const char*>(index.data()), index.size());
  return WriteFileIfNeeded(folder + stock.code + ".idx", indexBytes, replace, error) &&
         WriteFileIfNeeded(folder + textName, texts, replace, error);
}


// The after-close items of 600000 as the information server delivers them (tag 127): the K-line
// page marks their days, and the information browser lists them with author, source and stars.
struct SampleServerItem {
  std::uint32_t date;
  std::uint32_t time;
  const char* title;
  const char* author;  // at most 4 characters
  const char* source;  // at most 6 characters
  std::uint32_t stars;
  std::vector<std::uint32_t> attachments;  // ids; the content ends with one name line each
  const char* text;
};

const std::vector<SampleServerItem>& SampleAfterCloseItems() {
  static const std::vector<SampleServerItem> items = {
      {20241231, 93000, "年度业绩快报", "张明", "证券时报", 0x02000000, {},
       "【年度业绩快报】\r\n公司全年营业收入同比增长5.6%，净利润同比增长4.1%。\r\n"},
      {20241231, 150500, "董事会决议公告", "李华", "上交所", 0x08000000, {},
       "<html><body><h3>董事会决议公告</h3><p>董事会审议通过了年度经营计划。</p>"
       "<table border=1><tr><td>议案</td><td>结果</td></tr><tr><td>经营计划</td><td>通过</td></tr></table>"
       "</body></html>\r\n"},
      {20241227, 100000, "重大合同公告", "王强", "中国证券报", 0x00800000, {1001, 1002},
       "【重大合同公告】\r\n公司与客户签订年度服务合同，详见附件。\r\n"
       "<a href=\"http://zqinfo/ZQINFOATTATCH&0\">合同附件1.txt</a> <a href=\"http://zqinfo/ZQINFOATTATCH&1\">合同附件2.txt</a>\r\n"},
      {20241220, 140000, "股东增持计划", "赵丽", "上海证券报", 0x04000000, {},
       "【股东增持计划】\r\n控股股东拟于六个月内增持公司股份。\r\n"
       // The links of a page whose full text needs a higher grade: the grade wizard and the
       // reservation of the item's column.
       "<a href=\"http://zqinfo/ZQINFOQUICKUPDATE&,-1\">马上升级</a> <a href=\"http://zqinfo/ZQINFORESERVATION&3\">预约本栏目</a>\r\n"},
      {20241213, 160000, "分红实施公告", "孙伟", "证券日报", 0x01000000, {},
       "【分红实施公告】\r\n每10股派发现金红利3.20元（含税）。\r\n"},
  };
  return items;
}

// Two items of the sample's last day within its trading hours: the intraday page marks their minutes.
const std::vector<SampleServerItem>& SampleIntradayItems() {
  static const std::vector<SampleServerItem> items = {
      {20241231, 100000, "盘中异动提示", "周敏", "证券时报", 0x01000000, {},
       "【盘中异动提示】\r\n股价盘中快速拉升，成交量明显放大。\r\n"},
      {20241231, 133000, "大宗交易信息", "吴刚", "上交所", 0x02000000, {},
       "【大宗交易信息】\r\n今日发生大宗交易两笔，合计成交120万股。\r\n"},
  };
  return items;
}

// The attachments of the sample items by their ids: each is a file named by its id beside the
// items' text, which the test quote server answers attachment requests from.
std::string SampleAttachmentText(std::uint32_t id) {
  if (id == 1001) return platform::Utf8ToGbk("【合同附件1】\r\n服务合同正文：合同期限一年，金额1200万元。\r\n");
  if (id == 1002) return platform::Utf8ToGbk("【合同附件2】\r\n服务内容清单：系统运维、数据服务。\r\n");
  return {};
}

bool WriteServerInformation(const std::string& folder, const std::vector<SampleServerItem>& items, bool replace,
                            std::string* error) {
  const std::string code = "600000";
  const std::string textName = code + ".txt";
  std::string texts;
  std::vector<std::byte> index(items.size() * 256, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(index)};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const SampleServerItem& item = items[i];
    std::string content = platform::Utf8ToGbk(item.text);
    for (std::size_t k = 0; k < item.attachments.size(); ++k) {
      std::string line(82, '\0');
      const std::string name = platform::Utf8ToGbk("合同附件" + std::to_string(k + 1) + ".txt");
      line.replace(0, name.size(), name);
      line[80] = '\r';
      line[81] = '\n';
      content += line;
    }
    const std::size_t base = i * 256;
    writer.Seek(base);
    writer.WriteU8(127);
    writer.Seek(base + 3);
    writer.WriteU32LE(item.date);
    writer.WriteU32LE(item.time);
    writer.WriteGbkText(item.title, 64, platform::ByteWriter::TextField::kTerminated);
    writer.Seek(base + 75);
    writer.WriteGbkText(textName, 80, platform::ByteWriter::TextField::kTerminated);
    writer.Seek(base + 155);
    writer.WriteU32LE(static_cast<std::uint32_t>(texts.size()));
    writer.WriteU32LE(static_cast<std::uint32_t>(content.size()));
    writer.Seek(base + 163);
    writer.WriteGbkText(item.author, 8, platform::ByteWriter::TextField::kMayFill);
    writer.Seek(base + 171);
    writer.WriteGbkText(item.source, 12, platform::ByteWriter::TextField::kMayFill);
    writer.Seek(base + 199);
    // The first item asks for grade 1, the grade of the test server's user: with star grades open
    // the browser shows its stars column.
    const bool graded = i == 0;
    writer.WriteU32LE(3);  // the service
    writer.WriteU32LE(graded ? 1 : 0);  // grade kind
    writer.WriteU32LE(item.stars);
    for (std::size_t k = 0; k < 5; ++k) writer.WriteU32LE(k < item.attachments.size() ? item.attachments[k] : 0);
    writer.Seek(base + 231);
    writer.WriteU32LE(graded ? 1u : 0xFFFFFFFFu);  // the required grade, or none
    writer.Seek(base + 247);
    writer.WriteU32LE(0);
    texts += content;
  }
  if (!writer.Ok()) {
    if (error) *error = "cannot build the information items of " + code;
    return false;
  }
  const std::string indexBytes(reinterpret_cast<const char*>(index.data()), index.size());
  for (const SampleServerItem& item : items) {
    for (const std::uint32_t id : item.attachments) {
      if (!WriteFileIfNeeded(folder + std::to_string(id), SampleAttachmentText(id), replace, error)) return false;
    }
  }
  return WriteFileIfNeeded(folder + code + ".idx", indexBytes, replace, error) &&
         WriteFileIfNeeded(folder + textName, texts, replace, error);
}

// A column of the system's information ("_系统信息_" of "InfoTree.ini") that a pushed notice names
// by its file: its title index (the column's own name) and its texts ("快讯.txt"); the items name
// "快讯.txt" as their file.
const std::vector<SampleTitle>& SampleSystemColumnTitles() {
  static const std::vector<SampleTitle> titles = {
      {20240329, 93500, "两市早盘快讯", "【两市早盘快讯】\r\n沪深两市小幅高开，银行板块走强。\r\n"},
      {20240329, 113000, "午间市场快讯", "【午间市场快讯】\r\n两市早盘震荡上行，成交较昨日放大。\r\n"},
      {20240328, 150500, "收盘市场快讯", "【收盘市场快讯】\r\n沪指收涨0.8%，北向资金净流入。\r\n"},
  };
  return titles;
}

// The announcements of the left tree's column 财经资讯 → 个股资讯 → 公告 → 个股公告 ("公告;资讯").
const std::vector<SampleTitle>& SampleAnnouncementTitles() {
  static const std::vector<SampleTitle> titles = {
      {20240329, 163000, "样例股份：2023年年度报告摘要",
       "【年度报告摘要】\r\n公司2023年实现营业收入1,734亿元，归属于股东的净利润367亿元。\r\n"},
      {20240329, 163500, "样例股份：关于利润分配方案的公告",
       "【利润分配方案】\r\n拟每10股派发现金红利3.20元（含税）。\r\n"},
      {20240328, 180000, "样例科技：关于董事会换届选举的公告",
       "【董事会换届选举】\r\n公司第十二届董事会任期届满，提名新一届董事候选人。\r\n"},
      {20240327, 190000, "样例科技：关于发行金融债券获批的公告",
       "【金融债券获批】\r\n公司获准发行不超过300亿元金融债券。\r\n"},
  };
  return titles;
}

bool WriteSystemColumn(const std::string& folder, const std::string& column, const std::string& textName,
                       bool replace, std::string* error,
                       const std::vector<SampleTitle>& titles = SampleSystemColumnTitles(),
                       const char* itemFile = "快讯.txt") {
  std::string texts;
  std::vector<std::byte> index(titles.size() * 256, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(index)};
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const std::string text = platform::Utf8ToGbk(titles[i].text);
    const std::size_t base = i * 256;
    writer.Seek(base + 3);
    writer.WriteU32LE(titles[i].date);
    writer.WriteU32LE(titles[i].time);
    writer.WriteGbkText(titles[i].title, 64, platform::ByteWriter::TextField::kTerminated);
    writer.Seek(base + 75);
    writer.WriteGbkText(itemFile, 80, platform::ByteWriter::TextField::kTerminated);
    writer.Seek(base + 155);
    writer.WriteU32LE(static_cast<std::uint32_t>(texts.size()));
    writer.WriteU32LE(static_cast<std::uint32_t>(text.size()));
    texts += text;
  }
  if (!writer.Ok()) {
    if (error) *error = "cannot build the information column " + column;
    return false;
  }
  const std::string indexBytes(reinterpret_cast<const char*>(index.data()), index.size());
  return WriteFileIfNeeded(folder + column, indexBytes, replace, error) &&
         WriteFileIfNeeded(folder + textName, texts, replace, error);
}

}  // namespace

bool WriteSampleInformation(bool replace, std::string* error) {
  const std::string settings = foundation::GetPathByKind(foundation::path_kind::kSetting);
  const std::string infoPath = settings + "infopath.ini";
  if (replace || !platform::IsRegularFile(infoPath)) {
    for (const char* market : {"上证", "深证"}) {
      // The information mines (after-market titles) come from the same local files.
      const std::string mines = std::string(market) + "盘后资讯路径";
      if (!platform::WriteProfileString(infoPath, kLocalInfoProvider, mines, "%s.idx;%s;txt")) {
        if (error) *error = "cannot write " + infoPath;
        return false;
      }
      const std::string key = std::string(market) + "F10资讯路径";
      const std::string afterClose = std::string(market) + "盘后资讯路径";
      const std::string intraday = std::string(market) + "分时资讯路径";
      if (!platform::WriteProfileString(infoPath, kLocalInfoProvider, afterClose, "%s.idx;%s;txt") ||
          !platform::WriteProfileString(infoPath, kLocalInfoProvider, intraday, "%s.idx;%s;txt") ||
          !platform::WriteProfileString(infoPath, kLocalInfoProvider, key, "%s.idx;%s;txt") ||
          !platform::WriteProfileString(infoPath, kWebInfoProvider, key, "http://f10.example.com/stock/%s.html")) {
        if (error) *error = "cannot write " + infoPath;
        return false;
      }
    }
    // The report information: the codes that have a report, one file for every market.
    if (!platform::WriteProfileString(infoPath, kLocalInfoProvider, foundation::kInfoKeyReports, kReportInfoFile)) {
      if (error) *error = "cannot write " + infoPath;
      return false;
    }
  }
  const std::string infoData = foundation::GetPathByKind(foundation::path_kind::kInfoData);
  const std::string reportFolder = infoData + kLocalInfoProvider + "/" + foundation::kInfoKeyReports + "/";
  if (!QDir().mkpath(QString::fromStdString(reportFolder)) ||
      !WriteFileIfNeeded(reportFolder + kReportInfoFile, kReportInfoCodes, replace, error)) {
    if (error && error->empty()) *error = "cannot write " + reportFolder;
    return false;
  }
  for (const SampleStockInfo& stock : SampleStocks()) {
    for (const char* kind : {"F10资讯路径/", "盘后资讯路径/"}) {
      // 600000's after-close items are the server items written below.
      if (std::string_view(kind) == "盘后资讯路径/" && std::string_view(stock.code) == "600000" &&
          std::string_view(stock.market) == "上证") {
        continue;
      }
      const std::string folder = infoData + kLocalInfoProvider + "/" + stock.market + kind;
      if (!WriteStockInformation(folder, stock, replace, error)) return false;
    }
  }
  if (!WriteSampleProfile(settings + "InfoTree.ini", kSampleInfoTree, replace, error) ||
      !WriteSampleProfile(settings + "SelectStockTree.ini", kSampleStockPickTree, replace, error) ||
      !WriteSampleProfile(settings + "SelectStockType.ini", kSampleStockPickTypes, replace, error)) {
    return false;
  }
  // 帮助 → 网上帮助 and 客服中心 open the local pages of SelfMenu/ (HtmlPages.h) in the browser page.
  const std::string selfMenu = foundation::GetPathByKind(foundation::path_kind::kSelfMenu);
  const std::pair<const char*, std::string> helpLinks[] = {
      {"网上帮助", "file://" + selfMenu + kOnlineHelpFileName + ";url"},
      {"远山论坛", "file://" + selfMenu + kServiceCentreFileName + ";url"},
  };
  for (const auto& [key, address] : helpLinks) {
    if (!replace && !platform::ReadProfileString(settings + "InfoTree.ini", "网上资源", key, "").empty()) continue;
    if (!platform::WriteProfileString(settings + "InfoTree.ini", "网上资源", key, address)) {
      if (error) *error = "cannot write " + settings + "InfoTree.ini";
      return false;
    }
  }
  if (!WriteServerInformation(infoData + kLocalInfoProvider + "/上证盘后资讯路径/", SampleAfterCloseItems(), replace, error) ||
      !WriteServerInformation(infoData + kLocalInfoProvider + "/上证分时资讯路径/", SampleIntradayItems(), replace, error)) {
    return false;
  }
  // The same titles in the left tree's column 财经资讯 → 市场评论 ("评论;资讯": the index "评论", the
  // texts "资讯").
  if (!WriteSystemColumn(infoData + "_系统信息_/市场快讯/", "市场快讯", "快讯.txt", replace, error) ||
      !WriteSystemColumn(infoData + "财经资讯/市场评论/", "评论", "资讯", replace, error) ||
      !WriteSystemColumn(infoData + "财经资讯-个股资讯-公告/个股公告/", "公告", "资讯", replace, error,
                         SampleAnnouncementTitles(), "资讯")) {
    return false;
  }
  const std::string userInfo = settings + "userdefinfo.ini";
  const bool writeUserInfo = replace || !platform::IsRegularFile(userInfo);
  for (const SampleUserItem& item : kSampleUserItems) {
    if (writeUserInfo && !platform::WriteProfileString(userInfo, item.section, item.name, item.value)) {
      if (error) *error = "cannot write " + userInfo;
      return false;
    }
    if (item.file != nullptr &&
        !WriteFileIfNeeded(infoData + "UsrDefInfo/" + item.file, platform::Utf8ToGbk(item.text), replace, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace sampledata
