#pragma once

// An editable rich text area for text that is not paginated (the text of
// a shape, the notes of a slide): the page scroll view's layout, caret,
// selection and text input over one page exactly as wide as the view and
// as tall as its text, with no margins and no shadow. One view unit is
// one text unit (a point).

#include "App/Classes/PageView/CoreTextScrollView.h"

namespace kelmo {

class EmbeddedDocument;
class Section1;

class UIRichTextView : public CoreTextScrollView {
public:
    static Ref<UIRichTextView> initWithFrame(GraphicsRect frame);

    // Places the document; none, or one that is not embedded text, is
    // reported and replaced by a new empty one.
    void SetDocument(DocumentBase* document);
    void SetDocument(DocumentBase& document) override { placeDocumentIntoRichTextView(document); }
    DocumentBase* GetDocument() const;
    DocumentBase* document123() const { return GetDocument(); }
    CoreTextPageView* pageView() const { return m_pageView.get(); }
    void setPageView(CoreTextPageView* view) { m_pageView = view; }

    // ---- The one page ----
    size_t GetNumberOfCoreTextViews() const override { return 1; }
    void positionPage(CoreTextPageView& view) override;
    void recalculateContentSize() override;
    // Opens the page up before a relayout, shrinks it to the text after.
    void willRelayout() override;
    void didRelayout() override;
    // The view never scrolls itself to the caret.
    using CoreTextScrollView::scrollCaretIntoView;
    void scrollCaretIntoView(bool, bool, bool, double) override { }
    GraphicsPoint GetLoupeOffset() const override;
    void layoutSubviews() override;
    // A width change of 0.01 or more lays the text out again; the page is
    // placed again either way.
    void setBounds(GraphicsRect bounds) override;

    // The look of the one page when placed: no shadow, clear and not
    // opaque here.
    virtual void setDefaultAttributesForNewPage(CoreTextPageView& page);
    // Subclasses give their own margins; zero here.
    virtual void setupMargins(DocumentBase& document);
    // View units in, logical units stored on the first section's paper.
    void SetPaperWidth(double width);
    void SetPaperHeight(double height);
    // The laid-out text's height, view units: from the highest column top
    // to the lowest bottom; 0 without a page.
    double GetContentHeight() const;
    double GetSuggestedPaperHeight() const { return GetContentHeight(); }
    GraphicsSize GetContentSize() const { return contentSize(); }
    void sizeHeightToFit();
    void widthDidChange();
    CoreTextPageInfo* getBackingPage() const;
    void placeInsertionPointAtBeginning();
    // Typed at the insertion point, the caret left hidden.
    void SetText(std::u16string_view text);

protected:
    explicit UIRichTextView(GraphicsRect frame);
    void AddPageToWrapperView(CoreTextPageView& view) override;

private:
    void placeDocumentIntoRichTextView(DocumentBase& document);
    // The first section of the placed document; none when it has none.
    Section1* firstSection() const;
    double ContentHeightOf(const CoreTextPageView* view) const;
    static Section1* FirstSectionOf(DocumentBase& document);

    RefPtr<CoreTextPageView> m_pageView;
    // Paper height the page is laid out on, view units.
    static constexpr double kOpenPaperHeight = 10000;
};

// A new empty shape text: one section holding one empty paragraph, so it
// can be typed into at once.
Ref<EmbeddedDocument> MakeEmptyRichText();

} // namespace kelmo
