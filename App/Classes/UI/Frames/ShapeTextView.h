#pragma once

// The text of a shape: a rich text view over a copy of the shape's text
// document, placed in the shape's text frame by its frame. It hides the
// section's 0.4-inch top margin by scrolling it away, lays unwrapped text
// on 1000-unit lines, keeps a tightly spaced last line's glyphs in sight
// and writes the whole document back into the shape once an edit ends.

#include "App/Classes/PageView/UIRichTextView.h"
#include "App/Classes/UI/Frames/ShapeTextHistory.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"

#include <functional>
#include <utility>

namespace kelmo {

class CharacterStyle;
class KelmoGraphicObjectBase;
class ShapeTextView;

class ShapeTextViewDelegate {
public:
    virtual void shapeTextViewDidResignFirstResponder(ShapeTextView& textView) = 0;
    virtual int32_t GetVerticalAlign() const = 0;
    virtual void SetVerticalAlign(int32_t value) = 0;
    virtual void textChangedInShapeTextView() = 0;
    // The shape whose text this is; none while unbound.
    virtual KelmoGraphicObjectBase* shapeOfTextView() const = 0;
    // Whether the frame holding the shape lets its text stay unwrapped.
    virtual bool parentLetsTextStayUnwrapped() const = 0;

protected:
    ~ShapeTextViewDelegate() = default;
};

class ShapeTextView final : public UIRichTextView {
public:
    static Ref<ShapeTextView> initWithFrame(GraphicsRect frame);

    double textFrameCenterX = 0;
    double textFrameCenterY = 0;
    // Not retained: the frame that owns this view.
    ShapeTextViewDelegate* editDelegate() const { return m_editDelegate; }
    void setEditDelegate(ShapeTextViewDelegate* delegate) { m_editDelegate = delegate; }

    void setupMargins(DocumentBase& document) override;
    static constexpr double GetTopMarginLog() { return 0.4; }
    double GetTopMargin() const { return LogicalUnitToUnit(GetTopMarginLog()); }

    void positionPage(CoreTextPageView& view) override;
    void willRelayout() override;
    void didRelayout() override;
    // View units the page grows by so that a last line set tighter than
    // its font keeps its glyphs.
    double additionalPageHeightBasedOnLineSpacing() const;
    bool textShouldWrapToShapeBounds() const;
    // The empty space below the last line's glyphs, view units: the last
    // paragraph's space after and the extra of spacing above one line.
    // Anchored text lets it hang below the text frame.
    double trailingParagraphSpace() const;
    // View units from the foot of the last paragraph holding text to the
    // foot of the laid-out text (empty paragraphs after it); 0 when the
    // text has no such paragraph or runs in several columns.
    double heightBelowLastText() const;
    // View units of the text area the widest line (with its paragraph's
    // indent on its aligned side) leaves free; 0 when there are no lines.
    double widthBesideWidestLine() const;
    bool isCentreAligned() const;
    bool isRightAligned() const;

    int32_t verticalAlignment() const override { return m_editDelegate ? m_editDelegate->GetVerticalAlign() : 0; }
    void topAlign() override { setVerticalAlignment(0); }
    void middleAlign() override { setVerticalAlignment(1); }
    void bottomAlign() override { setVerticalAlignment(2); }

    // Formatting. While the shape is only selected (this view not first
    // responder) it takes the whole text; either way the text is written
    // back once after.
    void leftAlign() override { alignParagraphs(ParagraphStyleBase::kLeft); }
    void centerAlign() override { alignParagraphs(ParagraphStyleBase::kCentre); }
    void rightAlign() override { alignParagraphs(ParagraphStyleBase::kRight); }
    void justifyAlign() override { alignParagraphs(ParagraphStyleBase::kJustified); }
    void setFontIndex(int32_t index) override;
    void setFontSize(double points) override;
    void setTextColor(uint32_t colour) override;
    void setTextBackgroundColor(uint32_t colour) override;
    void performBold() override;
    void performItalic() override;
    void performUnderline() override;
    void setLineSpacingMultiplier(double multiple) override;
    void setParagraphTopMargin(double points) override;
    void setParagraphBottomMargin(double points) override;
    void indentLeft() override;
    void indentRight() override;
    void bulletOrNumberWithToggle(bool toggle, bool bullet) override;
    void clearBulleting() override;
    // A shape's text has no columns of its own.
    uint32_t columnCountAtInsertionPoint() override { return 1; }
    void setColumnCountAtInsertionPoint(uint32_t) override { }
    // The style over [from, to); in an empty shape that is not being edited
    // it also becomes the default, so the first typed text takes it.
    void SetTextStyle(uint32_t from, uint32_t to, const CharacterStyle& style);

    // The whole text into the shape's text object, once; where another
    // hand (an undo step) put other text into the shape since this view
    // last wrote it, the view takes that text instead.
    void UpdateDocument();
    // Shows the shape's text again where another hand put other text into
    // the shape since this view last wrote it; true when it did.
    bool takeShapeTextIfReplaced();
    void applyUnsavedChanges();
    // Editing starts from the shape's text as it is now.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    GraphicsPoint GetLoupeOffset() const override { return { 0, 80 }; }
    bool pointInside(GraphicsPoint point, UIEvent* event) override;

private:
    explicit ShapeTextView(GraphicsRect frame);
    void setVerticalAlignment(int32_t value)
    {
        if (m_editDelegate)
            m_editDelegate->SetVerticalAlign(value);
    }
    // The alignment of the paragraph holding the insertion point; 0
    // without one.
    int32_t paragraphAlignmentAtInsertionPoint() const;
    void alignParagraphs(int32_t alignment);
    // The page view's own edit over the selection, or over the whole text
    // while the shape is only selected, then the text written back.
    void onTextBeingFormatted(const std::function<void()>& edit);
    // The selection's glyph offsets, start first.
    std::pair<uint32_t, uint32_t> selectedOffsets() const;

    // The shape's text as last written back (the view edits the shape's
    // own text in place until its first write): taken before the first
    // edit, the "before" of each change the history hears.
    void keepTextAsWritten();
    RefPtr<Object> m_textAsWritten;
    // The text object this view last put into the shape, or none.
    RefPtr<Object> m_written;
    ShapeTextViewDelegate* m_editDelegate = nullptr;
    // The paper width unwrapped text is laid out on, view units.
    static constexpr double kUnwrappedPaperWidth = 1000;
};

// A full copy of a shape's text, made through the text's own stored form;
// none when it cannot be written or read back.
RefPtr<Object> CopyOfShapeText(DocumentBase& document);

} // namespace kelmo
