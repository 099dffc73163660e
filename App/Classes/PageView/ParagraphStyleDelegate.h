#pragma once

// What the paragraph style panel's pages ask of the text being edited (the
// page view, or a shape's embedded text view): every value they show is
// read here and every change is sent here. The pages never touch the
// document themselves.
//
// Values: horizontal alignment 0 left, 1 centre, 2 right, 3 justified;
// vertical alignment 0 top, 1 middle, 2 bottom, -1 for text without one;
// list style 0 none, 1 bullet, 2 numbered; a font index is a position in
// the app's font list; a flag is non-zero when the style is on; colours
// are 0xRRGGBBAA.

#include <cstdint>

namespace kelmo {

class ParagraphStyleDelegate {
public:
    virtual void setFontIndex(int32_t index) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setTextColor(uint32_t colour) = 0;
    virtual void setTextBackgroundColor(uint32_t colour) = 0;
    virtual void performBold() = 0;
    virtual void performItalic() = 0;
    virtual void performUnderline() = 0;
    virtual uint32_t textColorFromInsertionPoint() = 0;
    virtual uint32_t backgroundColorFromInsertionPoint() = 0;
    virtual int32_t fontIndexFromInsertionPoint() = 0;
    virtual int32_t boldFromInsertionPoint() = 0;
    virtual int32_t italicFromInsertionPoint() = 0;
    virtual int32_t underlineFromInsertionPoint() = 0;
    virtual int32_t fontSizeFromInsertionPoint() = 0;
    virtual void leftAlign() = 0;
    virtual void centerAlign() = 0;
    virtual void rightAlign() = 0;
    virtual void justifyAlign() = 0;
    virtual void topAlign() = 0;
    virtual void middleAlign() = 0;
    virtual void bottomAlign() = 0;
    virtual int32_t verticalAlignment() const = 0;
    virtual int32_t textAlignmentFromInsertionPoint() = 0;
    virtual void setLineSpacingMultiplier(double multiple) = 0;
    virtual void setParagraphTopMargin(double points) = 0;
    virtual void setParagraphBottomMargin(double points) = 0;
    virtual void indentLeft() = 0;
    virtual void indentRight() = 0;
    // bullet: a bullet list, else a numbered one; toggle with the caret's
    // paragraph already in a list removes the list instead.
    virtual void bulletOrNumberWithToggle(bool toggle, bool bullet) = 0;
    virtual void clearBulleting() = 0;
    // The optional list-style question: asked only where answered is true.
    virtual bool answersListStyle() const { return false; }
    virtual int32_t GetListStyle() { return 0; }

protected:
    ~ParagraphStyleDelegate() = default;
};

// A horizontal alignment control's segment (0 left, 1 centre, 2 right, 3
// justified) sent to the delegate; any other segment sends nothing.
inline void SendAlignmentSegment(ParagraphStyleDelegate& delegate, long segment)
{
    switch (segment) {
    case 0:
        delegate.leftAlign();
        break;
    case 1:
        delegate.centerAlign();
        break;
    case 2:
        delegate.rightAlign();
        break;
    case 3:
        delegate.justifyAlign();
        break;
    default:
        break;
    }
}

class ParagraphLayoutViewDelegate : public ParagraphStyleDelegate {
public:
    // A multiple of single spacing.
    virtual double lineSpacingMultiplierFromInsertionPoint() = 0;
    // Points.
    virtual double paragraphTopMarginFromInsertionPoint() = 0;
    virtual double paragraphBottomMarginFromInsertionPoint() = 0;
    virtual uint32_t columnCountAtInsertionPoint() = 0;
    virtual void setColumnCountAtInsertionPoint(uint32_t count) = 0;

protected:
    ~ParagraphLayoutViewDelegate() = default;
};

} // namespace kelmo
