#pragma once
// The title strip: one line of text drawn into its rectangle above the panels of a chart cut (the
// index right-hand cuts put the index name there), in the font "名称标题文本" and the colour of a
// colour item read at every paint, so a change of the colour scheme shows at the next paint.

#include <QtCore/Qt>
#include <string>

#include "charts/draw/CZQDrawObj.h"

namespace charts {

class CDrawTitle : public CZQDrawObj {
 public:
  // The strip a dynamic creation makes: no text, the colour "名称文本", centred on one line.
  CDrawTitle();
  CDrawTitle(const QRect& rect, const std::string& text, int colourItem, int format);
  ~CDrawTitle() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Stores the text and has the view redraw the strip.
  void SetText(const std::string& text, views::CZQView* view);
  const std::string& Text() const { return m_text; }
  int ColourItem() const { return m_colourItem; }
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // Nothing is saved.
  bool Serialize(platform::Archive& archive) override { return true; }

 private:
  std::string m_text;
  int m_colourItem;
  int m_format;
};

// The centred one-line format of the index cuts' strips.
inline constexpr int kTitleCentred = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
// The font item of the strip.
inline constexpr int kTitleFontItem = 2004;

}  // namespace charts
