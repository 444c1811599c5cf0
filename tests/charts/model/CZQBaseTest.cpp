#include "charts/model/CZQBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "charts/model/AnswerHelpers.h"
#include "charts/model/CZQNullObject.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/RequestTag.h"
#include "platform/Archive.h"
#include "platform/ByteWriter.h"
#include "platform/RuntimeClass.h"
#include "frame/CMainFrame.h"
#include "views/CZQBaseView.h"
#include "tests/childframe/RoadTestSupport.h"

namespace {

using charts::AnswerBytes;
using roadtest::Bytes;

const foundation::StockCode kWanted(0x1101, "600000");
const foundation::StockCode kOther(0x1201, "000002");

TEST(CZQBase, IdsGrowAndAFixedIdIsTakenOnlyAboveTheCounter) {
  charts::CZQBase first;
  charts::CZQBase second;
  EXPECT_EQ(second.GetId(), first.GetId() + 1);
  EXPECT_EQ(charts::CZQBase::LastIdIssued(), second.GetId());

  charts::CZQBase fixed;
  const std::uint32_t kept = fixed.GetId();
  EXPECT_FALSE(fixed.RestoreId(second.GetId(), charts::kDragVertical));  // at or below: refused
  EXPECT_EQ(fixed.GetId(), kept);
  EXPECT_FALSE(fixed.IsVerticalDrag());
  EXPECT_TRUE(fixed.RestoreId(0x20000, charts::kDragVertical));
  EXPECT_EQ(fixed.GetId(), 0x20000u);
  EXPECT_TRUE(fixed.IsVerticalDrag());
  EXPECT_LT(charts::CZQBase::LastIdIssued(), 0x20000u);  // the counter stays
}

TEST(CZQBase, SavedFieldsComeBackAndAShortLoadChangesNothing) {
  charts::CZQBase saved(QRect(10, 20, 300, 400));
  saved.AddStyle(charts::kStyleFullRedraw);
  saved.SetExtent(7, -8);
  saved.SetVisibleByte(0);
  platform::Archive store;
  ASSERT_TRUE(saved.Serialize(store));
  ASSERT_EQ(store.Bytes().size(), charts::kSerializedBytes);
  const std::vector<std::byte> bytes(store.Bytes().begin(), store.Bytes().end());

  charts::CZQBase loaded;
  platform::Archive load(bytes);
  ASSERT_TRUE(loaded.Serialize(load));
  EXPECT_EQ(loaded.GetId(), saved.GetId());
  EXPECT_EQ(loaded.GetObjectRect(), QRect(10, 20, 300, 400));
  EXPECT_EQ(loaded.Extent(), QPoint(7, -8));
  EXPECT_EQ(loaded.GetStyle(), charts::kStyleFullRedraw);
  EXPECT_FALSE(loaded.IsVisible());

  charts::CZQBase untouched(QRect(1, 2, 3, 4));
  const std::uint32_t id = untouched.GetId();
  platform::Archive shortLoad(std::vector<std::byte>(bytes.begin(), bytes.end() - 1));
  EXPECT_FALSE(untouched.Serialize(shortLoad));
  EXPECT_EQ(untouched.GetId(), id);
  EXPECT_EQ(untouched.GetObjectRect(), QRect(1, 2, 3, 4));
  EXPECT_TRUE(untouched.IsVisible());

  // A rectangle whose last column or row is no number is refused: right or bottom at the lowest
  // value, or a span no rectangle has.
  struct Case {
    const char* name;
    std::int32_t left, top, right, bottom;
  } refused[] = {{"right at the lowest value", INT32_MIN, 0, INT32_MIN, 5},
                 {"bottom at the lowest value", 0, INT32_MIN, 5, INT32_MIN},
                 {"span too wide", -2000000000, 0, 2000000000, 5}};
  for (const Case& row : refused) {
    std::vector<std::byte> edited = bytes;
    for (const auto& [at, value] : {std::pair{4, row.left}, std::pair{8, row.top}, std::pair{12, row.right}, std::pair{16, row.bottom}}) {
      std::memcpy(edited.data() + at, &value, 4);
    }
    platform::Archive hostile(edited);
    EXPECT_FALSE(untouched.Serialize(hostile)) << row.name;
  }
}

// An object that takes the rectangles it is given (drawable objects do).
class CPlacedObject : public charts::CZQBase {
 public:
  explicit CPlacedObject(const QRect& rect) : charts::CZQBase(rect) {}
  bool SetRectInView(const QRect& rect, views::CZQView*) override {
    m_rect = rect;
    return true;
  }
};

// An object with an instrument of its own.
class CStockObject : public charts::CZQBase {
 public:
  const foundation::CStockRecord* GetStockRecord() const override { return m_stock; }
  const foundation::CStockRecord* m_stock = nullptr;
};

// A per-stock answer (0x0A06) holding one record of the code.
std::string PerStockAnswer(const foundation::StockCode& code, std::uint32_t key) {
  platform::ByteWriter w;
  w.WriteU16LE(0x0A06);
  w.WriteI8(0);
  w.WriteU8(0);
  w.WriteU32LE(key);
  w.WriteZeros(8);
  w.WriteU32LE(1);
  foundation::WriteStockCode(w, code);
  w.WriteZeros(8);
  w.WriteU32LE(0);
  return w.ToString();
}

TEST(CZQBase, TakesAnAnswerOnlyWhenItIsCompleteCurrentAndItsOwn) {
  CStockObject object;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  const std::int8_t staleTag = static_cast<std::int8_t>(tag - 1);
  const std::uint32_t own = object.RequestKey();
  charts::CZQBase stranger;
  struct Case {
    const char* name;
    std::string answer;
    std::int32_t state;
    bool expected;
  } cases[] = {
      {"own key, current tag", roadtest::Packet(0x0402, tag, own), 4, true},
      {"own key, stale tag", roadtest::Packet(0x0402, staleTag, own), 4, false},
      {"own key, incomplete", roadtest::Packet(0x0402, tag, own), 1, false},
      {"another object's key", roadtest::Packet(0x0402, tag, stranger.RequestKey()), 4, false},
      {"key 0", roadtest::Packet(0x0402, tag, 0), 4, false},
      // Answers 0x0A00 to 0x0AFF carry no tag: any tag is current.
      {"untagged type, own key, other tag", roadtest::Packet(0x0A01, staleTag, own), 4, true},
      {"head cut before the key", roadtest::Packet(0x0402, tag, own).substr(0, 7), 4, false},
      {"per-stock answer without an instrument", PerStockAnswer(kWanted, 0), 4, false},
  };
  for (const Case& row : cases) {
    CommEvent event = roadtest::AnswerEvent(row.answer);
    event.state = row.state;
    EXPECT_EQ(object.AcceptsAnswer(&event), row.expected) << row.name;
  }
  EXPECT_FALSE(object.AcceptsAnswer(nullptr));
}

// An answer whose 32-bit record count stands at 16 and whose records start at 20: each record
// the code, 8 bytes, a 32-bit entry count and that many 8-byte entries.
std::string Records(std::uint32_t statedCount,
                    const std::vector<std::pair<foundation::StockCode, std::uint32_t>>& records) {
  platform::ByteWriter w;
  w.WriteU16LE(0x0A06);
  w.WriteZeros(14);
  w.WriteU32LE(statedCount);
  for (const auto& [code, entries] : records) {
    foundation::WriteStockCode(w, code);
    w.WriteZeros(8);
    w.WriteU32LE(entries);
    w.WriteZeros(8 * static_cast<std::size_t>(entries));
  }
  return w.ToString();
}

TEST(AnswerHelpers, RecordWalksStopAtTheFirstRecordThatDoesNotFit) {
  const std::string two = Records(2, {{kOther, 3}, {kWanted, 1}});
  const std::int64_t second = 20 + 8 * 3;
  struct Case {
    const char* name;
    std::string answer;
    std::int64_t expected;
  } cases[] = {
      {"second record", two, second},
      {"first record", Records(1, {{kWanted, 0}}), 0},
      {"not there", Records(1, {{kOther, 2}}), -1},
      {"count stops before it", Records(1, {{kOther, 3}, {kWanted, 1}}), -1},
      {"count beyond the records", Records(9, {{kOther, 3}, {kWanted, 1}}), second},
      {"count beyond, code absent", Records(0xFFFFFFFF, {{kOther, 3}}), -1},
      {"its last byte cut", two.substr(0, two.size() - 1), -1},
      {"entry count beyond the bytes", Records(2, {{kOther, 0x40000000}, {kWanted, 1}}), -1},
      {"head only", two.substr(0, 20), -1},
      {"count cut", two.substr(0, 18), -1},
      {"empty", std::string(), -1},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(charts::FindInAnswer(Bytes(row.answer), kWanted), row.expected) << row.name;
  }
}

TEST(AnswerHelpers, CollectingUsesTheRecordsOwnSizesAndNeverReadsPastTheEnd) {
  // Records of 12 bytes: the code and a 4-byte value.
  const charts::RecordSizer twelve = [](AnswerBytes rest) -> std::size_t { return 12; };
  platform::ByteWriter w;
  w.WriteU16LE(0x0B09);
  w.WriteZeros(14);
  w.WriteU32LE(4);
  for (const foundation::StockCode& code : {kWanted, kOther, kWanted}) {
    foundation::WriteStockCode(w, code);
    w.WriteU32LE(5);
  }
  const std::string answer = w.ToString();  // states 4 records, holds 3

  std::vector<AnswerBytes> matches;
  EXPECT_EQ(charts::CollectInAnswer(Bytes(answer), kWanted, twelve, nullptr, &matches), 2);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[1].data(), Bytes(answer).data() + 20 + 24);

  AnswerBytes found;
  EXPECT_EQ(charts::FindRecordByCode(Bytes(answer), kOther, twelve, &found), 1);
  EXPECT_EQ(found.size(), 12u);
  // A sizer that claims more than is left ends the walk.
  const charts::RecordSizer huge = [](AnswerBytes rest) -> std::size_t { return rest.size() + 1; };
  found = Bytes(answer);
  EXPECT_EQ(charts::FindRecordByCode(Bytes(answer), kWanted, huge, &found), -1);
  EXPECT_EQ(found.size(), answer.size());  // left as it was
  EXPECT_EQ(charts::FindRecordByCode(Bytes(answer), kWanted, {}, nullptr), -1);
}

// Every hook of the root, asked through a plain object: its answer, and that it changed nothing.
TEST(CZQBase, EveryHookAnswersWithThePlainObjectsDefault) {
  charts::CZQBase object(QRect(10, 20, 30, 40));
  charts::CZQBase& root = object;
  const std::uint32_t id = root.GetId();
  std::string text = "kept";
  QRect out(1, 1, 1, 1);
  childframe::StockItemList codes;
  platform::Archive archive;
  const std::string answer = roadtest::Packet(0x0402, 0, 0);
  struct Case {
    const char* operation;
    std::function<std::string()> call;
    std::string expected;
  } cases[] = {
      {"GetRuntimeClass", [&] { return std::string(root.GetRuntimeClass()->className); }, "CZQBase"},
      {"IsOwnKind", [&] { return std::to_string(root.IsOwnKind()); }, "1"},
      {"HasState", [&] { return std::to_string(root.HasState(0xFF)); }, "0"},
      {"TakeText", [&] { return std::to_string(root.TakeText("x")); }, "0"},
      {"SetRect without a view", [&] { root.SetRect(QRect(0, 0, 5, 5)); return std::to_string(root.GetObjectRect() == QRect(10, 20, 30, 40)); }, "1"},
      {"GetRect", [&] { root.GetRect(out); return std::to_string(out == QRect(10, 20, 30, 40)); }, "1"},
      {"SetRectInView", [&] { return std::to_string(root.SetRectInView(QRect(), nullptr)); }, "0"},
      {"GetSubObject", [&] { return std::to_string(root.GetSubObject(1, 2) == nullptr); }, "1"},
      {"IsVisible", [&] { return std::to_string(root.IsVisible()); }, "1"},
      {"GetDisplayRect", [&] { return std::to_string(root.GetDisplayRect() == QRect(10, 20, 30, 40)); }, "1"},
      {"GetOldRect", [&] { return std::to_string(root.GetOldRect().isNull()); }, "1"},
      {"GetStyle", [&] { return std::to_string(root.GetStyle()); }, "0"},
      {"AddItem", [&] { return std::to_string(root.AddItem(&text)); }, "0"},
      {"AddSubItem", [&] { return std::to_string(root.AddSubItem(&text)); }, "0"},
      {"SpareHookA", [&] { return std::to_string(root.SpareHookA()); }, "0"},
      {"SpareHookB", [&] { return std::to_string(root.SpareHookB()); }, "0"},
      {"GetInnerObject", [&] { return std::to_string(root.GetInnerObject() == nullptr); }, "1"},
      {"GetClipRect without a view", [&] { return std::to_string(root.GetClipRect(out, QPoint())); }, "0"},
      {"IsActive", [&] { return std::to_string(root.IsActive()); }, "0"},
      {"InvalidatePart", [&] { return std::to_string(root.InvalidatePart(QRect(1, 2, 3, 4)) == QRect(1, 2, 3, 4)); }, "1"},
      {"GetButtonStrip", [&] { return std::to_string(root.GetButtonStrip() == nullptr); }, "1"},
      {"ScaleState", [&] { return std::to_string(root.ScaleState(&text, true)); }, "0"},
      {"FillTip", [&] { return std::to_string(root.FillTip(nullptr, QPoint())); }, "0"},
      {"OnLButtonDblClk", [&] { return std::to_string(root.OnLButtonDblClk(0, 1, 1, nullptr)); }, "0"},
      {"OnActivate", [&] { return std::to_string(root.OnActivate(0, 1, 1, nullptr)); }, "1"},
      {"OnMouseMove", [&] { return std::to_string(root.OnMouseMove(0, 1, 1, nullptr)); }, "0"},
      {"OnRButtonDown", [&] { return std::to_string(root.OnRButtonDown(0, 1, 1, nullptr)); }, "0"},
      {"OnContextMenu", [&] { return std::to_string(root.OnContextMenu(0, 1, 1, nullptr)); }, "0"},
      {"OnSetCursor", [&] { return std::to_string(root.OnSetCursor(1, QPoint())); }, "0"},
      {"OnKeyDown", [&] { return std::to_string(root.OnKeyDown(65, 0, nullptr)); }, "1"},
      {"OnLButtonDown without a view", [&] { return std::to_string(root.OnLButtonDown(0, 1, 1, nullptr)); }, "0"},
      {"GetStockRecord", [&] { return std::to_string(root.GetStockRecord() == nullptr); }, "1"},
      {"AttachToView", [&] { return std::to_string(root.AttachToView(nullptr, true)); }, "0"},
      {"BuildRequest", [&] { return std::to_string(root.BuildRequest(nullptr, 1, 0, codes).size()); }, "0"},
      {"FindInAnswer without an instrument", [&] { return std::to_string(root.FindInAnswer(roadtest::Bytes(answer), nullptr)); }, "-1"},
      {"FindInLongAnswer without an instrument", [&] { return std::to_string(root.FindInLongAnswer(roadtest::Bytes(answer), nullptr)); }, "-1"},
      {"CollectInAnswer without an instrument", [&] { return std::to_string(root.CollectInAnswer(roadtest::Bytes(answer), nullptr, nullptr, nullptr)); }, "-1"},
      {"IsAnswerForStock without an instrument", [&] { return std::to_string(root.IsAnswerForStock(roadtest::Bytes(answer), nullptr)); }, "0"},
      {"IsAnswerForMe of key 0", [&] { return std::to_string(root.IsAnswerForMe(roadtest::Bytes(answer))); }, "0"},
      {"OnViewNotify", [&] { return std::to_string(root.OnViewNotify(3, 4)); }, "0"},
      {"GetPaneAt", [&] { return std::to_string(root.GetPaneAt(QPoint()) == nullptr); }, "1"},
      {"DoStudyCommand", [&] { return std::to_string(root.DoStudyCommand(nullptr, 30082, 0)); }, "0"},
      {"OnMouseOverMarker", [&] { return std::to_string(root.OnMouseOverMarker(0, QPoint(), nullptr)); }, "0"},
      {"GetDataText", [&] { return std::to_string(root.GetDataText(text)) + text; }, "0kept"},
      {"ResetCursor", [&] { return std::to_string(root.ResetCursor() == nullptr); }, "1"},
      {"GetDisplayMode", [&] { root.SetDisplayMode(7); return std::to_string(root.GetDisplayMode()); }, "0"},
      {"GetSaveDirectory", [&] { text.clear(); return std::to_string(root.GetSaveDirectory(text) == text && text.ends_with("SaveDrawInfo/")); }, "1"},
      {"BuildContextMenu", [&] { return std::to_string(root.BuildContextMenu(nullptr, QPoint())); }, "0"},
      {"OnMenuCommand", [&] { return std::to_string(root.OnMenuCommand(30001)); }, "0"},
      {"GetCommandAt", [&] { return std::to_string(root.GetCommandAt(0, QPoint())); }, "-1"},
      {"GetSelection", [&] { root.SetSelection(3); return std::to_string(root.GetSelection() == nullptr); }, "1"},
      {"OnSubCommand", [&] { return std::to_string(root.OnSubCommand(1, 2)); }, "0"},
      {"CalcValueRange", [&] { return std::to_string(root.CalcValueRange() == nullptr); }, "1"},
      {"GetMaxValue", [&] { return std::to_string(root.GetMaxValue()); }, "50.000000"},
      {"GetMinValue", [&] { return std::to_string(root.GetMinValue()); }, "-50.000000"},
      {"FormatAxisText", [&] { text = "x"; return root.FormatAxisText(text, 10, 1.5, 0) + "|" + text; }, "|"},
      {"UpdateStockRecord", [&] { return std::to_string(root.UpdateStockRecord(nullptr)); }, "0"},
      {"CollectCodes", [&] { return std::to_string(root.CollectCodes(codes) + codes.size()); }, "0"},
      {"CollectRefreshCodes", [&] { return std::to_string(root.CollectRefreshCodes(codes)); }, "0"},
      {"CollectOverlayCodes", [&] { return std::to_string(root.CollectOverlayCodes(codes)); }, "0"},
      {"ForwardData", [&] { return std::to_string(root.ForwardData(nullptr, nullptr)); }, "-1"},
      {"GetNameAt", [&] { root.SetName("[技术分析]"); root.SetName(nullptr); return root.GetNameAt(QPoint(5, 5)); }, "[技术分析]"},
      {"Serialize stores 49 bytes", [&] { root.Serialize(archive); return std::to_string(archive.Bytes().size()); }, "49"},
  };
  for (const Case& row : cases) EXPECT_EQ(row.call(), row.expected) << row.operation;

  // The hooks that answer nothing leave the object as it was.
  root.ApplyOption(5);
  root.ResetContents();
  root.Refresh(nullptr, 1, 2);
  root.OnChildMoved(nullptr);
  root.SpareHookC();
  root.SpareHookD(1, 2);
  root.FreeStockRecord();
  root.RequestData();
  root.PlaceFloatBox(true, QRect(0, 0, 9, 9));
  root.SerializeExtra(archive);
  root.Invalidate(nullptr);
  EXPECT_EQ(root.GetId(), id);
  EXPECT_EQ(root.GetObjectRect(), QRect(10, 20, 30, 40));
  EXPECT_EQ(root.GetStyle(), 0u);
  EXPECT_EQ(archive.Bytes().size(), charts::kSerializedBytes);

  // The state, style and visibility hooks.
  root.AddState(charts::kStateActive);
  EXPECT_TRUE(root.IsActive());
  root.Show(false);
  EXPECT_EQ(root.GetStyle(), charts::kStyleHiddenByShow);
  root.Show(true);
  EXPECT_EQ(root.GetStyle(), 0u);
  root.SetExtent(3, 4);
  EXPECT_EQ(root.Extent(), QPoint(3, 4));
  root.SetVisible(false, nullptr);
  EXPECT_FALSE(root.IsVisible());
  EXPECT_FALSE(root.IsActive());
  EXPECT_EQ(root.OnActivate(0, 1, 1, nullptr), 0);
}

// An object of a kind of its own that changes a handful of hooks; the view and the cuts reach it
// only through the root.
// An object that notes which of its handlers the page's input reached.
class CInputNotingObject : public charts::CZQBase {
 public:
  int OnLButtonDown(std::uint32_t, int x, int y, views::CZQView*) override { return Note("down", x, y); }
  int OnLButtonUp(std::uint32_t, int x, int y, views::CZQView*) override { return Note("up", x, y); }
  int OnLButtonDblClk(std::uint32_t, int x, int y, views::CZQView*) override { return Note("double", x, y); }
  int OnMouseMove(std::uint32_t, int x, int y, views::CZQView*) override { return Note("move", x, y); }
  int OnRButtonDown(std::uint32_t, int x, int y, views::CZQView*) override { return Note("right", x, y); }
  int OnContextMenu(std::uint32_t, int x, int y, views::CZQView*) override { return Note("menu", x, y); }
  int OnSetCursor(int flag, QPoint point) override { return Note("cursor", point.x(), point.y()) + flag; }
  int OnMouseOverMarker(std::uint32_t, QPoint point, views::CZQView*) override { return Note("marker", point.x(), point.y()); }
  int OnViewNotify(int code, std::intptr_t) override { return Note("notify", code, 0); }
  int OnMenuCommand(std::uint32_t command) override { return Note("command", static_cast<int>(command), 0); }
  int Note(const char* what, int x, int y) {
    noted = std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    return 1;
  }
  std::string noted;
};

TEST(CZQBase, ThePagesInputReachesTheObjectsOwnHandlers) {
  const struct {
    views::PageMouse kind;
    const char* noted;
  } cases[] = {
      {views::PageMouse::kLButtonDown, "down 3,4"},   {views::PageMouse::kLButtonUp, "up 3,4"},
      {views::PageMouse::kLButtonDblClk, "double 3,4"}, {views::PageMouse::kMouseMove, "move 3,4"},
      {views::PageMouse::kRButtonDown, "right 3,4"},  {views::PageMouse::kContextMenu, "menu 3,4"},
      {views::PageMouse::kSetCursor, "cursor 3,4"},   {views::PageMouse::kMouseOverMarker, "marker 3,4"},
  };
  for (const auto& c : cases) {
    CInputNotingObject object;
    views::CViewObject& asObject = object;
    EXPECT_EQ(asObject.OnPageMouse(c.kind, 0, QPoint(3, 4), nullptr), 1) << c.noted;
    EXPECT_EQ(object.noted, c.noted);
  }
  CInputNotingObject object;
  views::CViewObject& asObject = object;
  EXPECT_EQ(asObject.OnPageNotify(0x1016, 0), 1);
  EXPECT_EQ(object.noted, "notify 4118,0");
  EXPECT_EQ(asObject.OnCutCommand(28713), 1);
  EXPECT_EQ(object.noted, "command 28713,0");
  // The plain object takes none of it.
  charts::CZQBase plain;
  views::CViewObject& plainObject = plain;
  EXPECT_EQ(plainObject.OnPageMouse(views::PageMouse::kLButtonUp, 0, QPoint(3, 4), nullptr), 0);
  EXPECT_EQ(plainObject.OnPageMessage(1, 2), -1);
  EXPECT_EQ(plainObject.GetHelpKey(QPoint(3, 4)), "");
}

class CPaneObject : public charts::CZQBase {
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }
  int FillTip(charts::ChartTipInfo*, QPoint point) override { return point.x() > 0 ? 1 : 0; }
  charts::CZQBase* GetSubObject(int mode, int index) override { return mode == 1 ? this : nullptr; }
  int OnContextMenu(std::uint32_t, int, int, views::CZQView*) override { return ++menus; }
  int CollectCodes(childframe::StockItemList& list) override {
    list.push_back(nullptr);
    return 1;
  }
  std::string FormatAxisText(std::string& out, int position, double, int) override {
    out = std::to_string(position) + ":00";
    return out;
  }
  double GetMaxValue() const override { return 100.0; }
  int OnKeyDown(int key, int, views::CZQView*) override { return key == 'Q' ? 0 : 1; }
  int menus = 0;
};
// A pane kind without a record of its own: it answers with its parent's.
class CUnrecordedPane : public CPaneObject {};

const platform::CRuntimeClass CPaneObject::kRuntimeClass =
    platform::MakeRuntimeClass<CPaneObject>("CTestPaneObject", &charts::CZQBase::kRuntimeClass);
[[maybe_unused]] const bool kPaneRegistered = platform::RegisterRuntimeClass(&CPaneObject::kRuntimeClass);

TEST(CZQBase, ADerivedObjectIsReachedThroughTheRootAndMadeByItsClassName) {
  std::unique_ptr<platform::CObject> made = platform::CreateObjectByName("CTestPaneObject", &charts::CZQBase::kRuntimeClass);
  ASSERT_NE(made, nullptr);
  auto* root = dynamic_cast<charts::CZQBase*>(made.get());
  ASSERT_NE(root, nullptr);
  std::string axis;
  childframe::StockItemList list;
  EXPECT_EQ(root->FillTip(nullptr, QPoint(3, 0)), 1);
  EXPECT_EQ(root->GetSubObject(1, 0), root);
  EXPECT_EQ(root->OnContextMenu(0, 0, 0, nullptr), 1);
  EXPECT_EQ(root->CollectCodes(list), 1);
  EXPECT_EQ(root->FormatAxisText(axis, 9, 0, 0), "9:00");
  EXPECT_EQ(axis, "9:00");
  EXPECT_EQ(root->GetMaxValue(), 100.0);
  EXPECT_EQ(root->GetMinValue(), -50.0);  // not changed: the root's answer
  EXPECT_EQ(root->OnKeyDown('Q', 0, nullptr), 0);
  EXPECT_TRUE(root->IsOwnKind());
  EXPECT_STREQ(root->ClassName(), "CTestPaneObject");

  const CUnrecordedPane unrecorded;
  EXPECT_STREQ(unrecorded.ClassName(), "CTestPaneObject");
  const charts::CZQBase plain;
  EXPECT_FALSE(plain.IsKindOf(&CPaneObject::kRuntimeClass));
  EXPECT_NE(platform::CreateObjectByName("CZQBase", &charts::CZQBase::kRuntimeClass), nullptr);
  EXPECT_EQ(platform::CreateObjectByName("CTestPaneObject", &platform::CObject::kRuntimeClass)->ClassName(),
            std::string("CTestPaneObject"));
}

TEST(CZQBase, ADragEndedByEscapeAppliesItsLastPoint) {
  views::CZQBaseView view;
  view.resize(400, 300);
  struct Case {
    const char* name;
    std::uint8_t mode;
    QPoint to;
    bool cancel;
    bool moved;
    QRect after;
  } cases[] = {
      {"free object dragged down", charts::kDragFree, QPoint(50, 90), false, true, QRect(10, 50, 20, 20)},
      {"horizontal object dragged down", charts::kDragHorizontal, QPoint(50, 90), false, false, QRect(10, 10, 20, 20)},
      {"vertical object dragged right and down", charts::kDragVertical, QPoint(80, 90), false, true, QRect(10, 50, 20, 20)},
      {"escape keeps the last point", charts::kDragFree, QPoint(60, 50), true, true, QRect(20, 10, 20, 20)},
  };
  for (const Case& row : cases) {
    CPlacedObject object(QRect(10, 10, 20, 20));
    object.SetView(&view);
    object.SetDragMode(row.mode);
    ASSERT_EQ(object.OnLButtonDown(0, 50, 50, &view), 1) << row.name;
    object.DragTo(row.to);
    EXPECT_EQ(row.cancel ? object.CancelDrag() : object.EndDrag(row.to), row.moved) << row.name;
    EXPECT_EQ(object.GetObjectRect(), row.after) << row.name;
    EXPECT_FALSE(object.IsDragging()) << row.name;
  }
  CPlacedObject hidden(QRect(10, 10, 20, 20));
  hidden.SetView(&view);
  hidden.SetVisibleByte(0);
  EXPECT_EQ(hidden.OnLButtonDown(0, 15, 15, &view), 0);
}

TEST(CZQBase, WithoutAViewOfItsOwnAnObjectUsesTheActivePagesView) {
  CMainFrame frame;
  auto* page = new childframe::CZQChildFrame;
  auto* view = new views::CZQBaseView(page);
  page->AddView(view);
  page->SetActiveView(view);
  frame.AddPageFrame(page);
  views::CZQBaseView own;  // outlives the object that draws in it
  charts::CZQBase object;
  EXPECT_EQ(object.OwnView(), nullptr);
  EXPECT_EQ(object.GetView(), static_cast<views::CZQView*>(view));
  object.SetView(&own);
  EXPECT_EQ(object.GetView(), static_cast<views::CZQView*>(&own));
}

// A view that records what it is asked to redraw.
class CRedrawLog : public views::CZQView {
 public:
  platform::Window* ViewWindow() override { return nullptr; }
  void RedrawRect(const QRect& rect) override { redrawn.push_back(rect); }
  bool SaveBitmap(const std::string&) override { return false; }
  bool RemoveObject(views::CViewObject*) override { return false; }
  std::vector<QRect> redrawn;
};

// A drawable object by its class record's name (its own class lives above this library).
class CDrawnObject : public charts::CZQBase {
 public:
  using charts::CZQBase::CZQBase;
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};
const platform::CRuntimeClass CDrawnObject::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawnObject>(charts::kDrawObjClassName, &charts::CZQBase::kRuntimeClass);

TEST(CZQBase, OnlyDrawableObjectsRedrawWhenTheirVisibilityChanges) {
  CRedrawLog view;
  charts::CZQBase plain(QRect(0, 0, 10, 10));
  CDrawnObject drawn(QRect(5, 5, 20, 20));
  plain.SetVisible(false, &view);
  EXPECT_TRUE(view.redrawn.empty());
  drawn.SetVisible(true, &view);  // no change
  EXPECT_TRUE(view.redrawn.empty());
  drawn.SetVisible(false, &view);
  EXPECT_EQ(view.redrawn, std::vector<QRect>{QRect(5, 5, 20, 20)});
  EXPECT_EQ(drawn.GetOldRect(), QRect(5, 5, 20, 20));
  drawn.SetVisible(true, nullptr);  // no view of its own: stored only
  EXPECT_TRUE(drawn.IsVisible());
  EXPECT_EQ(view.redrawn.size(), 1u);
}

TEST(CZQNullObject, AcceptsEveryHookAndChangesNothing) {
  charts::CZQNullObject hook(nullptr, 5, 6);
  const QRect before = hook.GetObjectRect();
  hook.SetRect(QRect(1, 1, 50, 50));
  EXPECT_EQ(hook.GetObjectRect(), before);
  EXPECT_EQ(hook.OnNotify(3, nullptr), 1);
  const std::string answer = roadtest::Packet(0x0402);
  const CommEvent event = roadtest::AnswerEvent(answer);
  hook.OnCommData(&event, nullptr);
  EXPECT_STREQ(hook.ClassName(), "CZQBase");  // no record of its own
}

}  // namespace
