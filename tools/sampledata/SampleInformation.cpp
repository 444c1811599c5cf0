#include "tools/sampledata/SampleInformation.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace sampledata {
namespace {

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
      if (!platform::WriteProfileString(infoPath, kLocalInfoProvider, key, "%s.idx;%s;txt") ||
          !platform::WriteProfileString(infoPath, kWebInfoProvider, key, "http://f10.example.com/stock/%s.html")) {
        if (error) *error = "cannot write " + infoPath;
        return false;
      }
    }
  }
  const std::string infoData = foundation::GetPathByKind(foundation::path_kind::kInfoData);
  for (const SampleStockInfo& stock : SampleStocks()) {
    for (const char* kind : {"F10资讯路径/", "盘后资讯路径/"}) {
      const std::string folder = infoData + kLocalInfoProvider + "/" + stock.market + kind;
      if (!WriteStockInformation(folder, stock, replace, error)) return false;
    }
  }
  if (!WriteSampleProfile(settings + "InfoTree.ini", kSampleInfoTree, replace, error) ||
      !WriteSampleProfile(settings + "SelectStockTree.ini", kSampleStockPickTree, replace, error) ||
      !WriteSampleProfile(settings + "SelectStockType.ini", kSampleStockPickTypes, replace, error)) {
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
