// The bench's paragraph panels: the paragraph style panel and the shape
// style panel's Text page over the text being edited (the page view, or
// the bound shape's text view on a deck). Every step is passed on to that
// text view, which makes it one undoable edit, then said and shown; a
// read-only document, or a shape whose frame has gone, refuses it.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/ParagraphLayoutView.h"
#include "App/Classes/UI/Choosers/ParagraphListView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Platform/Foundation/Bundle.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace kelmo {

// Relays the paragraph panels' calls to whichever text is being edited at that moment. Edits go
// through step(), which checks that they are allowed, finds the text with text(), applies the
// change, then logs it and redraws. Questions are answered by the same text, or by a fixed
// fallback when there is none. showParagraph() creates the relay and gives it to a panel, and
// forgetParagraphPanels() must cut the link before the bench goes, since the relay holds only a
// bare pointer to it.
class ControlBench::ParagraphTarget final : public ParagraphLayoutViewDelegate {
public:
    explicit ParagraphTarget(ControlBench& bench) : m_bench(&bench) { }
    // From here on text() returns null, questions get their fallbacks and step() returns without a
    // word, so a panel that outlives the bench can still call in.
    void forget() { m_bench = nullptr; }

    // The text view now, asked again each time: the bound shape's, the
    // bound drawing object's on the page view (a group's first member
    // showing text), or the page view.
    ParagraphLayoutViewDelegate* text() const
    {
        if (!m_bench)
            return nullptr;
        const Setup& setup = m_bench->m_setup;
        // A bound shape settles the answer even when it has no text view: null comes back instead
        // of the page view, so an edit meant for the shape can't land in the body text.
        if (KelmoGraphicObjectBase* shape = m_bench->m_host.boundShape())
            return setup.shapeText ? setup.shapeText(*shape) : nullptr;
        if (FloatingItem* item = m_bench->m_host.boundObject())
            return setup.view ? ObjectText(*setup.view, *item) : nullptr;
        // Something is bound, but neither as a shape nor as a drawing object that can be reached.
        // Falling through would format the main text instead.
        if (m_bench->m_host.hasBoundObject())
            return nullptr;
        // Reached only with nothing bound. A plain text takes precedence over the page view, which
        // may itself be null.
        if (setup.text)
            return setup.text->panelParagraphText();
        return setup.view;
    }

    void setFontIndex(int32_t index) override
    {
        // Capturing by reference is enough in these setters because step() runs the lambda before
        // it returns and never stores it.
        step("font " + std::to_string(index), [&](ParagraphLayoutViewDelegate& t) { t.setFontIndex(index); });
    }
    void setFontSize(double points) override
    {
        step("size " + Number(points), [&](ParagraphLayoutViewDelegate& t) { t.setFontSize(points); });
    }
    void setTextColor(uint32_t colour) override
    {
        step("text colour " + Hex(colour), [&](ParagraphLayoutViewDelegate& t) { t.setTextColor(colour); });
    }
    void setTextBackgroundColor(uint32_t colour) override
    {
        step("highlight " + Hex(colour), [&](ParagraphLayoutViewDelegate& t) { t.setTextBackgroundColor(colour); });
    }
    void performBold() override
    {
        step("bold", [](ParagraphLayoutViewDelegate& t) { t.performBold(); });
    }
    void performItalic() override
    {
        step("italic", [](ParagraphLayoutViewDelegate& t) { t.performItalic(); });
    }
    void performUnderline() override
    {
        step("underline", [](ParagraphLayoutViewDelegate& t) { t.performUnderline(); });
    }
    void leftAlign() override
    {
        step("align left", [](ParagraphLayoutViewDelegate& t) { t.leftAlign(); });
    }
    void centerAlign() override
    {
        step("align centre", [](ParagraphLayoutViewDelegate& t) { t.centerAlign(); });
    }
    void rightAlign() override
    {
        step("align right", [](ParagraphLayoutViewDelegate& t) { t.rightAlign(); });
    }
    void justifyAlign() override
    {
        step("justify", [](ParagraphLayoutViewDelegate& t) { t.justifyAlign(); });
    }
    void topAlign() override
    {
        step("anchor top", [](ParagraphLayoutViewDelegate& t) { t.topAlign(); });
    }
    void middleAlign() override
    {
        step("anchor middle", [](ParagraphLayoutViewDelegate& t) { t.middleAlign(); });
    }
    void bottomAlign() override
    {
        step("anchor bottom", [](ParagraphLayoutViewDelegate& t) { t.bottomAlign(); });
    }
    void setLineSpacingMultiplier(double multiple) override
    {
        step("line spacing " + Number(multiple),
            [&](ParagraphLayoutViewDelegate& t) { t.setLineSpacingMultiplier(multiple); });
    }
    void setParagraphTopMargin(double points) override
    {
        step("space above " + Number(points), [&](ParagraphLayoutViewDelegate& t) { t.setParagraphTopMargin(points); });
    }
    void setParagraphBottomMargin(double points) override
    {
        step("space below " + Number(points),
            [&](ParagraphLayoutViewDelegate& t) { t.setParagraphBottomMargin(points); });
    }
    void indentLeft() override
    {
        step("indent less", [](ParagraphLayoutViewDelegate& t) { t.indentLeft(); });
    }
    void indentRight() override
    {
        step("indent more", [](ParagraphLayoutViewDelegate& t) { t.indentRight(); });
    }
    void bulletOrNumberWithToggle(bool toggle, bool bullet) override
    {
        // The words depend on the kind of list alone, so with toggle set "bullets" is also what is
        // said when the text view takes the paragraph out of its list.
        step(bullet ? "bullets" : "numbering",
            [&](ParagraphLayoutViewDelegate& t) { t.bulletOrNumberWithToggle(toggle, bullet); });
    }
    void clearBulleting() override
    {
        step("no list", [](ParagraphLayoutViewDelegate& t) { t.clearBulleting(); });
    }
    void setColumnCountAtInsertionPoint(uint32_t count) override
    {
        step("columns " + std::to_string(count),
            [&](ParagraphLayoutViewDelegate& t) { t.setColumnCountAtInsertionPoint(count); });
    }

    uint32_t textColorFromInsertionPoint() override { return ask(&D::textColorFromInsertionPoint, 0x000000FFu); }
    uint32_t backgroundColorFromInsertionPoint() override
    {
        return ask(&D::backgroundColorFromInsertionPoint, 0xFFFFFF00u);
    }
    int32_t fontIndexFromInsertionPoint() override { return ask(&D::fontIndexFromInsertionPoint, -1); }
    int32_t boldFromInsertionPoint() override { return ask(&D::boldFromInsertionPoint, 0); }
    int32_t italicFromInsertionPoint() override { return ask(&D::italicFromInsertionPoint, 0); }
    int32_t underlineFromInsertionPoint() override { return ask(&D::underlineFromInsertionPoint, 0); }
    int32_t fontSizeFromInsertionPoint() override { return ask(&D::fontSizeFromInsertionPoint, 11); }
    int32_t textAlignmentFromInsertionPoint() override { return ask(&D::textAlignmentFromInsertionPoint, 0); }
    int32_t verticalAlignment() const override
    {
        ParagraphLayoutViewDelegate* t = text();
        return t ? t->verticalAlignment() : -1;
    }
    bool answersListStyle() const override
    {
        ParagraphLayoutViewDelegate* t = text();
        // False without a text, which marks the 0 that GetListStyle() then gives as a fallback and
        // not as a paragraph known to have no list.
        return t && t->answersListStyle();
    }
    int32_t GetListStyle() override { return ask(&D::GetListStyle, 0); }
    double lineSpacingMultiplierFromInsertionPoint() override
    {
        return ask(&D::lineSpacingMultiplierFromInsertionPoint, 1.0);
    }
    double paragraphTopMarginFromInsertionPoint() override
    {
        return ask(&D::paragraphTopMarginFromInsertionPoint, 0.0);
    }
    double paragraphBottomMarginFromInsertionPoint() override
    {
        return ask(&D::paragraphBottomMarginFromInsertionPoint, 0.0);
    }
    uint32_t columnCountAtInsertionPoint() override { return ask(&D::columnCountAtInsertionPoint, 1u); }

private:
    using D = ParagraphLayoutViewDelegate;

    static ParagraphLayoutViewDelegate* ObjectText(CoreTextScrollView& view, FloatingItem& item)
    {
        // One drawing object can have several frames. They are tried in order and the first with
        // text wins: in a group of three where only the second member holds text, the second is
        // edited.
        for (const Ref<BaseOfficeDocumentFrameView>& frame : view.frameViewsFromKelmoObjectBase(item.GetGraphic())) {
            // A frame of another kind gives null here, and the null checks below carry it through
            // to the next turn of the loop.
            auto* shapeFrame = dynamic_cast<ShapeFrameView*>(frame.get());
            ShapeTextView* text = shapeFrame ? shapeFrame->GetShapeTextView() : nullptr;
            // The shape is reached through the text view's edit delegate, so a text view without
            // one is passed over.
            KelmoGraphicObjectBase* shape
                = text && text->editDelegate() ? text->editDelegate()->shapeOfTextView() : nullptr;
            if (shape && shape->GetEmbeddedText(false))
                return text;
        }
        return nullptr;
    }

    // The return type is taken from the fallback, not from the question, so the two must match:
    // with 1 in place of 1.0, a line spacing of 1.5 would come back as 1. The call through the
    // member pointer is still virtual and reaches the text view's own override.
    template <class Question, class T> T ask(Question question, T otherwise) const
    {
        ParagraphLayoutViewDelegate* t = text();
        return t ? (t->*question)() : otherwise;
    }
    template <class Edit> void step(const std::string& what, Edit edit)
    {
        if (!m_bench)
            return;
        ControlBench& bench = *m_bench;
        // Tested before the text is looked up, so a read-only document gives this reason even when
        // there is no text either.
        if (bench.m_setup.readOnly) {
            bench.say("refused: "
                + Bundle::LocalizedString(u"The document is read-only: nothing was changed.", u"Quv_Localizable")
                      ->UTF8());
            return;
        }
        // Looked up for this one step and not kept, because the binding or the frame may have
        // changed since the panel opened.
        ParagraphLayoutViewDelegate* t = text();
        if (!t) {
            // Only a bound drawing object gets the first wording; a deck shape whose text view has
            // gone gets the second.
            bench.say(bench.m_host.boundObject() ? "refused: the bound drawing object shows no text here"
                                                 : "refused: the text being edited is no longer there");
            return;
        }
        // The edit returns nothing, so the line that follows tells what was passed on, such as
        // "paragraph: size 12.5". Redrawing comes last, to show the changed text.
        edit(*t);
        bench.say("paragraph: " + what);
        if (bench.m_setup.redraw)
            bench.m_setup.redraw();
    }
    static std::string Number(double value)
    {
        char text[32];
        // %g drops trailing zeros and keeps six significant digits: 12.0 reads "12" and 1.15 reads
        // "1.15". An infinite or NaN value reads "0" in the message only; the edit receives the
        // value as it came.
        std::snprintf(text, sizeof text, "%g", std::isfinite(value) ? value : 0.0);
        return text;
    }
    static std::string Hex(uint32_t colour)
    {
        char text[16];
        // Padded to eight digits, so 255 reads "000000FF"; with the terminator that fits the
        // buffer.
        std::snprintf(text, sizeof text, "%08X", colour);
        return text;
    }

    ControlBench* m_bench;
};

void ControlBench::showParagraph(bool textPage)
{
    // The bench keeps the target alive in this member, as the Text page below receives only a bare
    // pointer to it.
    m_paragraphTarget = std::make_shared<ParagraphTarget>(*this);
    const bool onShape = m_host.hasBoundObject();
    // This only reports. The panel still opens with fallback values, and its steps are refused
    // until text() finds something.
    if (!m_paragraphTarget->text())
        say(onShape ? "the shape shows no text to format" : "no text view to format");
    if (textPage) {
        Ref<ParagraphStyleView> page = ParagraphStyleView::initWithFrame({ 0, 0, kPaneSize.width, kPaneSize.height });
        page->setShowAlignmentControls(true);
        page->setViewDelegate(m_paragraphTarget.get());
        // Kept so that forgetParagraphPanels() can clear the page's delegate later.
        m_textPage = page;
        Ref<UIViewController> holder = UIViewController::Create();
        holder->setView(page);
        holder->title = Bundle::LocalizedString(u"Text", u"Quv_Localizable")->UTF8();
        Ref<TintedNavigationController> navigation
            = TintedNavigationController::controllerWithRootViewController(*holder);
        showNavigationPane(*navigation, kPaneSize);
        return;
    }
    Ref<ParagraphStyleViewController> panel
        = ParagraphStyleViewController::initWithParagraphStyleDelegate(*m_paragraphTarget);
    // The word-processing editor's settings; a shape's text and a plain
    // text have no columns.
    panel->SetShowColumnCountInLayoutPage(!onShape && !m_setup.text);
    panel->SetCharacterStyleButtonsShowState(!onShape);
    m_paragraphPanel = panel;
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*panel);
    // Sized by the panel itself, unlike the Text page, which takes the fixed pane size.
    showNavigationPane(*navigation, panel->contentSizeForViewInPopover());
}

void ControlBench::forgetParagraphPanels()
{
    // The paragraph style panel's delegate isn't cleared here, so it relies on the target
    // forgetting the bench. Both tests allow for a panel that was never opened.
    if (m_paragraphTarget)
        m_paragraphTarget->forget();
    if (m_textPage)
        m_textPage->setViewDelegate(nullptr);
}

} // namespace kelmo
