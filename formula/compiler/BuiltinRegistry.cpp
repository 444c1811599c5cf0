#include "formula/compiler/BuiltinRegistry.h"

#include <mutex>
#include <unordered_map>

#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/FormulaText.h"

namespace formula {
namespace {

struct BuiltinRow {
  const char* name;
  std::int16_t paramCount;
  std::uint16_t id;
  std::int32_t kind;  // -1: from the id
  const char* body;   // the name the body is registered under; null: no body
  bool variableArgs;
};

// The first table, in registration order.
constexpr BuiltinRow kPart1[] = {
    {"NETVALUE", 0, 65535, -1, "NETVALUE", false},
    {"ADVANCE", 0, 203, -1, "ADVANCE", false},
    {"AMOUNT", 0, 204, -1, "AMOUNT", false},
    {"ASKPRICE", 1, 205, -1, "ASKPRICE", false},
    {"ASKVOL", 1, 206, -1, "ASKVOL", false},
    {"BIDPRICE", 1, 207, -1, "BIDPRICE", false},
    {"BIDVOL", 1, 208, -1, "BIDVOL", false},
    {"BUYVOL", 0, 209, -1, "BUYVOL", false},
    {"CLOSE", 0, 210, -1, "CLOSE", false},
    {"C", 0, 210, -1, "CLOSE", false},
    {"DECLINE", 0, 211, -1, "DECLINE", false},
    {"EXTDATA", 1, 212, -1, "EXTDATA", false},
    {"HIGH", 0, 213, -1, "HIGH", false},
    {"H", 0, 213, -1, "HIGH", false},
    {"ISBUYORDER", 0, 214, -1, "ISBUYORDER", false},
    {"LOW", 0, 215, -1, "LOW", false},
    {"L", 0, 215, -1, "LOW", false},
    {"OPEN", 0, 216, -1, "OPEN", false},
    {"O", 0, 216, -1, "OPEN", false},
    {"SELLVOL", 0, 217, -1, "SELLVOL", false},
    {"VOL", 0, 218, -1, "VOL", false},
    {"V", 0, 218, -1, "VOL", false},
    {"DATE", 0, 224, -1, "DATE", false},
    {"DAY", 0, 225, -1, "DAY", false},
    {"HOUR", 0, 226, -1, "HOUR", false},
    {"MINUTE", 0, 227, -1, "MINUTE", false},
    {"MONTH", 0, 228, -1, "MONTH", false},
    {"TIME", 0, 229, -1, "TIME", false},
    {"WEEKDAY", 0, 230, -1, "WEEKDAY", false},
    {"YEAR", 0, 231, -1, "YEAR", false},
    {"SECOND", 0, 0, 4, "SECOND", false},
    {"DATETIME", 0, 0, 4, "DATETIME", false},
    {"BACKSET", 2, 235, -1, "BACKSET", false},
    {"BARSCOUNT", 1, 236, -1, "BARSCOUNT", false},
    {"BARSLAST", 1, 237, -1, "BARSLAST", false},
    {"BARSSINCE", 1, 238, -1, "BARSSINCE", false},
    {"COUNT", 2, 239, -1, "COUNT", false},
    {"DMA", 2, 240, -1, "DMA", false},
    {"EMA", 2, 241, -1, "EMA", false},
    {"HHV", 2, 242, -1, "HHV", false},
    {"HHVBARS", 2, 243, -1, "HHVBARS", false},
    {"LLV", 2, 244, -1, "LLV", false},
    {"LLVBARS", 2, 245, -1, "LLVBARS", false},
    {"MA", 2, 246, -1, "MA", false},
    {"REF", 2, 247, -1, "REF", false},
    {"SMA", 3, 248, -1, "SMA", false},
    {"SUM", 2, 249, -1, "SUM", false},
    {"SUMBARS", 2, 250, -1, "SUMBARS", false},
    {"IF", 3, 256, -1, "IF", false},
    {"ISDOWN", 0, 257, -1, "ISDOWN", false},
    {"ISEQUAL", 0, 258, -1, "ISEQUAL", false},
    {"ISUP", 0, 259, -1, "ISUP", false},
    {"ABS", 1, 267, -1, "ABS", false},
    {"CROSS", 2, 268, -1, "CROSS", false},
    {"MAX", 2, 269, -1, "MAX", false},
    {"MIN", 2, 270, -1, "MIN", false},
    {"MOD", 2, 271, -1, "MOD", false},
    {"NOT", 1, 272, -1, "NOT", false},
    {"REVERSE", 1, 273, -1, "REVERSE", false},
    {"SGN", 1, 274, -1, "SGN", false},
    {"ACOS", 1, 278, -1, "ACOS", false},
    {"ASIN", 1, 279, -1, "ASIN", false},
    {"ATAN", 1, 280, -1, "ATAN", false},
    {"COS", 1, 281, -1, "COS", false},
    {"EXP", 1, 282, -1, "EXP", false},
    {"LN", 1, 283, -1, "LN", false},
    {"LOG", 1, 284, -1, "LOG", false},
    {"POW", 2, 285, -1, "POW", false},
    {"SIN", 1, 286, -1, "SIN", false},
    {"SQRT", 1, 287, -1, "SQRT", false},
    {"TAN", 1, 288, -1, "TAN", false},
    {"AVEDEV", 2, 294, -1, "AVEDEV", false},
    {"DEVSQ", 2, 295, -1, "DEVSQ", false},
    {"FORCAST", 2, 296, -1, "FORCAST", false},
    {"SLOPE", 2, 297, -1, "SLOPE", false},
    {"STD", 2, 298, -1, "STD", false},
    {"STDP", 2, 299, -1, "STDP", false},
    {"VAR", 2, 300, -1, "VAR", false},
    {"VARP", 2, 301, -1, "VARP", false},
    {"INDEXA", 0, 316, -1, "INDEXA", false},
    {"INDEXADV", 0, 317, -1, "INDEXADV", false},
    {"INDEXC", 0, 318, -1, "INDEXC", false},
    {"INDEXDEC", 0, 319, -1, "INDEXDEC", false},
    {"INDEXH", 0, 320, -1, "INDEXH", false},
    {"INDEXL", 0, 321, -1, "INDEXL", false},
    {"INDEXO", 0, 322, -1, "INDEXO", false},
    {"INDEXV", 0, 323, -1, "INDEXV", false},
    {"CAPITAL", 0, 327, -1, "CAPITAL", false},
    {"DYNAINFO", 1, 329, -1, "DYNAINFO", false},
    {"FINANCE", 1, 330, -1, "FINANCE", false},
    {"PROFFIN", 2, 65535, -1, "PROFFIN", true},
    {"PROFFINON", 1, 65535, -1, "PROFFINON", true},
    {"STROUT", 1, 65535, 26, "STROUT", true},
    {"DATETOSTR", 2, 65535, 26, "DATETOSTR", true},
    {"BLOCKCALC", 2, 65535, -1, "BLOCKCALC", true},
    {"STICK", 0, 358, 17, "STICK", false},
    {"COLORSTICK", 0, 359, 17, "COLORSTICK", false},
    {"VOLSTICK", 0, 360, 17, "VOLSTICK", false},
    {"LINESTICK", 0, 361, 17, "LINESTICK", false},
    {"CROSSDOT", 0, 362, 17, "CROSSDOT", false},
    {"CIRCLEDOT", 0, 363, 17, "CIRCLEDOT", false},
    {"POINTDOT", 0, 364, 17, "POINTDOT", false},
    {"DRAW3D", 0, 365, 17, "DRAW3D", false},
    {"LINEDRAW3D", 0, 366, 17, "LINEDRAW3D", false},
    {"NOTDRAWLINE", 0, 367, 20, "NOTDRAWLINE", false},
    {"NOTDRAWTEXT", 0, 368, 20, "NOTDRAWTEXT", false},
    {"NOTDRAWLINETEXT", 0, 369, 20, "NOTDRAWLINETEXT", false},
    {"NOTDRAW", 0, 370, 20, "NOTDRAW", false},
    {"NOTTABLE", 0, 65535, -1, "NOTTABLE", false},
    {"NOTMAXMIN", 0, 372, -1, "NOTMAXMIN", false},
    {"COLORRED", 0, 373, 20, "COLORRED", false},
    {"COLORGREEN", 0, 374, 20, "COLORGREEN", false},
    {"COLORBLUE", 0, 375, 20, "COLORBLUE", false},
    {"COLORBLACK", 0, 376, 20, "COLORBLACK", false},
    {"COLORWHITE", 0, 377, 20, "COLORWHITE", false},
    {"COLORGRAY", 0, 378, 20, "COLORGRAY", false},
    {"COLORYELLOW", 0, 379, 20, "COLORYELLOW", false},
    {"COLORCYAN", 0, 380, 20, "COLORCYAN", false},
    {"COLORMAGENTA", 0, 381, 20, "COLORMAGENTA", false},
    {"COLORBROWN", 0, 382, 20, "COLORBROWN", false},
    {"RGB", 3, 383, 20, "RGB", false},
    {"SOLID", 0, 384, 17, "SOLID", false},
    {"DASH", 0, 385, 17, "DASH", false},
    {"DOT", 0, 386, 17, "DOT", false},
    {"DASHDOT", 0, 387, 17, "DASHDOT", false},
    {"DASHDOTDOT", 0, 388, -1, "DASHDOTDOT", false},
    {"DRAWICON", 3, 394, -1, "DRAWICON", false},
    {"DRAWLINE", 5, 395, -1, "DRAWLINE", false},
    {"DRAWTEXT", 3, 396, -1, "DRAWTEXT", false},
    {"POLYLINE", 2, 397, -1, "POLYLINE", false},
    {"STICKLINE", 5, 398, -1, "STICKLINE", false},
    {"QIANGDU", 3, 65535, -1, "QIANGDU", false},
    {"ZHANGDIEFUDU", 2, 65535, -1, "ZHANGDIEFUDU", false},
    {"HUANSHOULV", 2, 65535, -1, "HUANSHOULV", false},
    {"LIANGBIFUDU", 2, 65535, -1, "LIANGBIFUDU", false},
    {"ZHENGDANGFUDU", 2, 65535, -1, "ZHENGDANGFUDU", false},
    {"BETWEENSHICHANGBILI", 0, 65535, -1, "BETWEENSHICHANGBILI", false},
    {"BETWEENOPEN", 0, 65535, -1, "BETWEENOPEN", false},
    {"BETWEENCLOSE", 0, 65535, -1, "BETWEENCLOSE", false},
    {"BETWEENHIGH", 0, 65535, -1, "BETWEENHIGH", false},
    {"BETWEENLOW", 0, 65535, -1, "BETWEENLOW", false},
    {"BETWEENVOL", 0, 65535, -1, "BETWEENVOL", false},
    {"BETWEENAMOUNT", 0, 65535, -1, "BETWEENAMOUNT", false},
    {"CENTERPRICE", 0, 65535, -1, "CENTERPRICE", false},
    {"BETWEENBEGINDATE", 0, 65535, -1, "BETWEENBEGINDATE", false},
    {"BETWEENENDDATE", 0, 65535, -1, "BETWEENENDDATE", false},
    {"BK_ZHANGDIEFUDU", 0, 65535, -1, "BK_ZHANGDIEFUDU", true},
    {"BK_Q_ZHANGDIEFUDU", 0, 65535, -1, "BK_Q_ZHANGDIEFUDU", true},
    {"BK_VOL", 0, 65535, -1, "BK_VOL", true},
    {"BK_AMOUNT", 0, 65535, -1, "BK_AMOUNT", true},
    {"BK_DEAL", 0, 65535, -1, "BK_DEAL", true},
    {"BK_HUANSHOULV", 0, 65535, -1, "BK_HUANSHOULV", true},
    {"BK_SHIYING", 0, 65535, -1, "BK_SHIYING", true},
    {"BK_LINGZHANG", 0, 65535, -1, "BK_LINGZHANG", true},
    {"BK_LINGDIE", 0, 65535, -1, "BK_LINGDIE", true},
    {"BK_NUM", 0, 65535, -1, "BK_NUM", true},
    {"KAVEN", 4, 65535, -1, "KAVEN", false},
    {"KAVENB", 4, 65535, -1, "KAVENB", false},
    {"BUYSELL", 4, 65535, -1, "BUYSELL", false},
    {"FILTER", 2, 0, 23, "FILTER", false},
    {"DRAWSL", 5, 0, 17, "DRAWSL", false},
    {"PARTLINE", 2, 0, 17, "PARTLINE", false},
    {"REFX", 2, 65535, 26, "REFX", false},
    {"CM", 6, 65535, -1, "CM", false},
    {"ANGLELINE", 4, 65535, -1, "ANGLELINE", false},
    {"PKLINE", 4, 0, 17, "PKLINE", true},
    {"PLAYSOUND", 3, 65535, 26, "PLAYSOUND", false},
    {"DRAWBKBMP", 2, 65535, -1, "DRAWBKBMP", false},
    {"DRAWGBKFOX", 4, 0, 17, "DRAWGBKFOX", false},
    {"DRAWGBK", 1, 0, 17, "DRAWGBK", true},
    {"DRAWNUMBER", 4, 65535, 26, "DRAWNUMBER", false},
    {"FILLRGN", 3, 0, 17, "FILLRGN", false},
    {"VERTLINE", 1, 0, 17, "VERTLINE", false},
    {"DISPSRVDATA", 6, 65535, -1, "DISPSRVDATA", false},
    {"ALLASKVOL", 0, 65535, -1, "ALLASKVOL", false},
    {"ALLBIDVOL", 0, 65535, -1, "ALLBIDVOL", false},
    {"ORDER", 1, 65535, -1, "ORDER", false},
    {"BIGORDER", 2, 65535, -1, "BIGORDER", false},
    {"ORDERNUM", 2, 65535, -1, "ORDERNUM", false},
    {"ORDERVOL", 2, 65535, -1, "ORDERVOL", false},
    {"LAST", 1, 65535, 26, "LAST", false},
    {"AVGASKPRICE", 0, 65535, -1, "AVGASKPRICE", false},
    {"AVGASKVOL", 0, 65535, -1, "AVGASKVOL", false},
    {"AVGBIDPRICE", 0, 65535, -1, "AVGBIDPRICE", false},
    {"AVGBIDVOL", 0, 65535, -1, "AVGBIDVOL", false},
    {"DATATYPE", 0, 65535, 26, "DATATYPE", true},
    {"DRAWTEXTEX", 5, 0, 17, "DRAWTEXTEX", false},
    {"COUNTEX", 2, 65535, 26, "COUNTEX", false},
    {"BARSTATUS", 0, 65535, 26, "BARSTATUS", false},
    {"ALIGN", 0, 0, 20, nullptr, false},
    {"PXUP", 0, 0, 20, nullptr, false},
    {"PXDN", 0, 0, 20, nullptr, false},
    {"DASHDOTDO", 0, 0, 17, nullptr, false},
    {"WMA", 2, 0, -1, "WMA", false},
};

// The second table, in registration order.
constexpr BuiltinRow kPart2[] = {
    {"EXIST", 2, 65535, 26, "EXIST", false},
    {"ANY", 2, 65535, 26, "EXIST", false},
    {"EVERY", 2, 65535, 26, "EVERY", false},
    {"ALL", 2, 65535, 26, "EVERY", false},
    {"CATEGORY", 0, 65535, 26, "CATEGORY", false},
    {"STKTYPE", 0, 65535, 26, "CATEGORY", false},
    {"STKLABEL", 0, 0, 14, "STKLABEL", false},
    {"STKINBLOCK", 2, 0, 14, "STKINBLOCK", false},
    {"ISLASTBAR", 0, 65535, 26, "ISLASTBAR", false},
    {"NUMTOSTR", 2, 0, 14, "NUMTOSTR", false},
    {"ARRAYNUMTOSTR", 2, 65535, 26, "ARRAYNUMTOSTR", false},
    {"BARPOS", 0, 65535, 26, "BARPOS", false},
    {"DATACOUNT", 0, 65535, 26, "DATACOUNT", false},
    {"ARRAY", 2, 65535, 26, "ARRAY", false},
    {"DLLINPUT", 1, 65535, 26, "DLLINPUT", true},
    {"SCRIPT", 1, 65535, 26, "SCRIPT", true},
    {"OKLine", 1, 65535, 26, "OKLINE", true},
    {"EXPLAINICON", 2, 0, 17, "EXPLAINICON", false},
    {"EXPLAIN", 2, 65535, -1, "EXPLAIN", false},
    {"EXPLAINEX", 5, 65535, -1, "EXPLAINEX", false},
    {"SYSSET", 2, 0, 5, "SYSSET", false},
    {"SYSPARAM", 1, 65535, -1, "SYSPARAM", false},
    {"COST", 1, 305, -1, "COST", false},
    {"PEAK", 3, 306, -1, "PEAK", false},
    {"PEAKBARS", 3, 307, -1, "PEAKBARS", false},
    {"SAR", 3, 308, -1, "SAR", false},
    {"SARTURN", 3, 309, -1, "SARTURN", false},
    {"TROUGH", 3, 310, -1, "TROUGH", false},
    {"TROUGHBARS", 3, 311, -1, "TROUGHBARS", false},
    {"WINNER", 1, 312, -1, "WINNER", false},
    {"ZIG", 2, 313, -1, "ZIG", false},
    {"ZIGA", 2, 65535, 11, "ZIGA", false},
    {"FLATZIG", 2, 65535, 11, "FLATZIG", false},
    {"DRAWICONEX", 4, 0, 17, "DRAWICONEX", false},
    {"PLAYSOUNDEX", 4, 65535, 26, "PLAYSOUNDEX", false},
    {"ISNULL", 1, 65535, 26, "ISNULL", false},
    {"NULL", 0, 65535, 26, "NULL", false},
    {"DATEDIFF", 2, 0, 4, "DATEDIFF", false},
    {"TIMEDIFF", 3, 0, 4, "TIMEDIFF", false},
    {"CURRENTDATE", 0, 0, 4, "CURRENTDATE", false},
    {"CURRENTTIME", 0, 0, 4, "CURRENTTIME", false},
    {"ALTFILTER", 2, 0, 23, "ALTFILTER", false},
    {"FILTERX", 2, 0, 23, "FILTERX", false},
    {"HOD", 2, 0, 5, "HOD", false},
    {"LOD", 2, 0, 5, "LOD", false},
    {"MD", 2, 0, 5, "MD", false},
    {"SETVAL", 4, 0, 5, "SETVAL", false},
    {"TMA", 3, 0, 5, "TMA", false},
    {"TR", 0, 0, 5, "TR", false},
    {"BETWEEN", 3, 0, 6, "BETWEEN", false},
    {"LONGCROSS", 3, 0, 6, "LONGCROSS", false},
    {"RANGE", 3, 0, 6, "BETWEEN", false},
    {"VALUEWHEN", 2, 0, 6, "VALUEWHEN", false},
    {"CEILING", 1, 0, 7, "CEILING", false},
    {"FLOOR", 1, 0, 7, "FLOOR", false},
    {"FRACPART", 1, 0, 7, "FRACPART", false},
    {"INTPART", 1, 0, 7, "INTPART", false},
    {"RAND", 1, 0, 7, "RAND", false},
    {"ROUND", 1, 0, 7, "ROUND", false},
    {"FLATZIGA", 2, 0, 11, "FLATZIGA", false},
    {"LWINNER", 2, 0, 11, "LWINNER", false},
    {"PEAKA", 3, 0, 11, "PEAKA", false},
    {"PEAKBARSA", 3, 0, 11, "PEAKBARSA", false},
    {"PPART", 1, 0, 11, "PPART", false},
    {"PWINNER", 2, 0, 11, "PWINNER", false},
    {"TROUGHA", 3, 0, 11, "TROUGHA", false},
    {"TROUGHBARSA", 3, 0, 11, "TROUGHBARSA", false},
    {"FINDINDEXBYTIME", 1, 0, 25, "FINDINDEXBYTIME", false},
    {"ISSPLIT", 0, 0, 25, "ISSPLIT", false},
    {"VOLUNIT", 0, 0, 25, "VOLUNIT", false},
    {"MINDIFF", 0, 0, 25, "MINDIFF", false},
    {"BLKNAME", 0, 0, 14, "BLKNAME", false},
    {"INBLOCK", 1, 0, 14, "INBLOCK", false},
    {"LOWERSTR", 1, 0, 14, "LOWERSTR", false},
    {"LTRIM", 1, 0, 14, "LTRIM", false},
    {"MARKETLABEL", 0, 0, 14, "MARKETLABEL", false},
    {"MARKETNAME", 0, 0, 14, "MARKETNAME", false},
    {"RTRIM", 1, 0, 14, "RTRIM", false},
    {"STKCOUNT", 1, 0, 14, "STKCOUNT", false},
    {"STKFROMBLK", 2, 0, 14, "STKFROMBLK", false},
    {"STKINBLOCK", 2, 0, 14, "STKINBLOCK", false},
    {"STKLABELN", 1, 0, 14, "STKLABELN", false},
    {"STKNAME", 0, 0, 14, "STKNAME", false},
    {"STKNAMEEX", 1, 0, 14, "STKNAMEEX", false},
    {"STRCMP", 2, 0, 14, "STRCMP", false},
    {"STRFIND", 3, 0, 14, "STRFIND", false},
    {"STRLEFT", 2, 0, 14, "STRLEFT", false},
    {"STRLEN", 1, 0, 14, "STRLEN", false},
    {"STRMID", 3, 0, 14, "STRMID", false},
    {"STRNCMP", 3, 0, 14, "STRNCMP", false},
    {"STRRIGHT", 2, 0, 14, "STRRIGHT", false},
    {"STRTONUM", 1, 0, 14, "STRTONUM", false},
    {"UPPERSTR", 1, 0, 14, "UPPERSTR", false},
    {"SETLBOUND", 2, 0, 21, "SETLBOUND", false},
    {"LBOUND", 1, 0, 21, "LBOUND", false},
    {"UBOUND", 1, 0, 21, "UBOUND", false},
    {"TBUYHOLD", 0, 0, 23, "TBUYHOLD", true},
    {"TBUYK", 3, 0, 23, "TBUYK", true},
    {"TBUYP", 3, 0, 23, "TBUYP", true},
    {"TBUYPRICE", 0, 0, 23, "TBUYPRICE", true},
    {"TCANCEL", 2, 0, 23, "TCANCEL", true},
    {"TCASH", 0, 0, 23, "TCASH", false},
    {"TCONFIRM", 1, 0, 23, "TCONFIRM", false},
    {"TDPRICE", 3, 0, 23, "TDPRICE", false},
    {"TDVOL", 3, 0, 23, "TDVOL", false},
    {"TEQUITY", 0, 0, 23, "TEQUITY", false},
    {"TMARGIN", 0, 0, 23, "TMARGIN", false},
    {"TMPL", 0, 0, 23, "TMPL", true},
    {"TOPENPROFIT", 0, 0, 23, "TOPENPROFIT", true},
    {"TSELLHOLD", 0, 0, 23, "TSELLHOLD", true},
    {"TSELLK", 3, 0, 23, "TSELLK", true},
    {"TSELLP", 3, 0, 23, "TSELLP", true},
    {"TSELLPRICE", 0, 0, 23, "TSELLPRICE", true},
    {"TTOTALPROFIT", 0, 0, 23, "TTOTALPROFIT", false},
};

constexpr CNameIdPair kCategories[] = {
    {"所有", 0},      {"行情", 1},       {"时间", 4},     {"引用", 5},  {"逻辑", 6},
    {"数学", 7},      {"算术\t", 8},     {"统计", 9},     {"指标", 11}, {"大盘", 12},
    {"常用", 13},     {"字符串", 14},    {"绘图", 17},    {"系统参数", 19},
    {"修饰/线性", 20}, {"控制语句\t", 21}, {"程式交易", 23}, {"常量", 25}, {"其他", 26},
};

std::mutex g_bodyMutex;
std::unordered_map<std::string, BuiltinBody>& Bodies() {
  static auto* bodies = new std::unordered_map<std::string, BuiltinBody>();
  return *bodies;
}

void RegisterRows(CFormulaNameMap& registry, std::span<const BuiltinRow> rows) {
  for (const BuiltinRow& row : rows) {
    BuiltinDefinition definition;
    definition.id = row.id;
    definition.name = row.name;
    definition.paramCount = row.paramCount;
    definition.body = row.body != nullptr ? FindBuiltinBody(row.body) : nullptr;
    definition.kind = row.kind;
    auto* entry = new CFunExpresion(definition);
    registry.Add(entry->GetName(), entry);
    if (row.variableArgs) entry->SetStyle(kValueStyleVariableArgs);
  }
}

// Called between the two parts with the registry; nothing is registered here.
void RegisterBuiltinsHook(CFormulaNameMap&) {}

}  // namespace

void RegisterBuiltinBody(const std::string& name, BuiltinBody body) {
  std::lock_guard lock(g_bodyMutex);
  Bodies()[ToUpperAscii(name)] = body;
}

BuiltinBody FindBuiltinBody(const std::string& name) {
  std::lock_guard lock(g_bodyMutex);
  const auto found = Bodies().find(ToUpperAscii(name));
  return found != Bodies().end() ? found->second : nullptr;
}

std::string BuiltinBodyName(const std::string& name) {
  const std::string upper = ToUpperAscii(name);
  for (std::span<const BuiltinRow> rows : {std::span<const BuiltinRow>(kPart1), std::span<const BuiltinRow>(kPart2)}) {
    for (const BuiltinRow& row : rows) {
      if (ToUpperAscii(row.name) == upper) return row.body != nullptr ? row.body : "";
    }
  }
  return {};
}

void RegisterBuiltins(CFormulaNameMap& registry) {
  RegisterRows(registry, kPart1);
  RegisterBuiltinsHook(registry);
  RegisterBuiltinsPart2(registry);
}

void RegisterBuiltinsPart2(CFormulaNameMap& registry) { RegisterRows(registry, kPart2); }

CFunExpresion* BuiltinRegistry::Find(const std::string& name) const {
  return dynamic_cast<CFunExpresion*>(Lookup(ToUpperAscii(name)));
}

std::span<const CNameIdPair> FunctionCategoryTable() { return kCategories; }

}  // namespace formula
