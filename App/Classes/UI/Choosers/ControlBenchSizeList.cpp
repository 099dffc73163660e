// The bench's size and list panes: the font size stepper, and the
// paragraph style panel's List page, over the text the host edits. Each
// step is one report to the host (one undo step of the open text), then
// said; a refused step says why and the pane shows what the text holds.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/ParagraphListView.h"
#include "App/Classes/iPhone/NumberUpDownView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UILabel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

std::string PaneText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

// The stepper's and the List page's reports go to the host; what the List
// page asks is answered from the host. The page sends only lists and
// indents; the delegate's other edits, which no report carries, are
// refused aloud.
class ControlBench::SizeListTarget final : public NumberUpDownViewDelegate, public ParagraphStyleDelegate {
public:
    explicit SizeListTarget(ControlBench& bench) : m_bench(&bench) { }
    void forget() { m_bench = nullptr; }

    void increasedTappedOnNumberUpDownView(NumberUpDownView& view) override { sizeStepped(view, 1); }
    void decreasedTappedOnNumberUpDownView(NumberUpDownView& view) override { sizeStepped(view, -1); }

    void setFontIndex(int32_t index) override
    {
        const String* name = FontDisplayNameFromIndex(index);
        if (!name) {
            say("refused: no font at index " + std::to_string(index));
            return;
        }
        report(PanelReport::FontFace(name->UTF8()), "font " + name->UTF8());
    }
    void setFontSize(double points) override
    {
        report(PanelReport::FontSize(points), "size " + std::to_string(int64_t(std::trunc(points))));
    }
    void setTextColor(uint32_t colour) override { report(PanelReport::TextColor(colour), "colour"); }
    void setTextBackgroundColor(uint32_t colour) override { report(PanelReport::HighlightColor(colour), "highlight"); }
    void performBold() override { cannot("bold"); }
    void performItalic() override { cannot("italic"); }
    void performUnderline() override { cannot("underline"); }
    uint32_t textColorFromInsertionPoint() override { return 0x000000FF; }
    uint32_t backgroundColorFromInsertionPoint() override { return 0xFFFFFF00; }
    int32_t fontIndexFromInsertionPoint() override { return -1; }
    int32_t boldFromInsertionPoint() override { return -1; }
    int32_t italicFromInsertionPoint() override { return -1; }
    int32_t underlineFromInsertionPoint() override { return -1; }
    int32_t fontSizeFromInsertionPoint() override
    {
        return m_bench ? int32_t(std::clamp(m_bench->m_host.fontSizeShown(), 0.0, PanelHost::kMaxFontSize)) : 0;
    }
    void leftAlign() override { report(PanelReport::Alignment(0), "align left"); }
    void centerAlign() override { report(PanelReport::Alignment(1), "align centre"); }
    void rightAlign() override { report(PanelReport::Alignment(2), "align right"); }
    void justifyAlign() override { report(PanelReport::Alignment(3), "justify"); }
    void topAlign() override { cannot("a vertical alignment"); }
    void middleAlign() override { cannot("a vertical alignment"); }
    void bottomAlign() override { cannot("a vertical alignment"); }
    int32_t verticalAlignment() const override { return -1; }
    int32_t textAlignmentFromInsertionPoint() override { return 0; }
    void setLineSpacingMultiplier(double) override { cannot("line spacing"); }
    void setParagraphTopMargin(double) override { cannot("space above"); }
    void setParagraphBottomMargin(double) override { cannot("space below"); }
    void indentLeft() override { report(PanelReport::Indent(-1), "indent less"); }
    void indentRight() override { report(PanelReport::Indent(1), "indent more"); }
    void bulletOrNumberWithToggle(bool toggle, bool bullet) override
    {
        // Toggling the list the caret's paragraph is already in takes it
        // out, as the text views do.
        const int32_t wanted = bullet ? 1 : 2;
        const bool off = toggle && m_bench && m_bench->m_host.listStyleShown() == wanted;
        report(PanelReport::List(off ? 0 : wanted), off ? "no list" : bullet ? "bullets" : "numbering");
    }
    void clearBulleting() override { report(PanelReport::List(0), "no list"); }
    bool answersListStyle() const override { return m_bench && m_bench->m_host.listStyleShown() >= 0; }
    int32_t GetListStyle() override { return m_bench ? m_bench->m_host.listStyleShown() : -1; }

private:
    void say(const std::string& line)
    {
        if (m_bench)
            m_bench->say(line);
    }
    void cannot(const std::string& what) { say("refused: this pane does not change " + what); }
    bool report(const PanelReport& report, const std::string& what)
    {
        if (!m_bench || !m_bench->m_host.apply(report))
            return false;
        m_bench->say(what);
        return true;
    }
    // A step goes from the size of the text selected now (the selection
    // may have moved since the pane showed), else from the number shown.
    void sizeStepped(NumberUpDownView& view, int direction)
    {
        if (!m_bench)
            return;
        const double shown = m_bench->m_host.fontSizeShown();
        const double from = shown >= view.min() && shown <= view.max() ? shown : view.number() - direction;
        const double wanted = std::clamp(from + direction * view.increment(), view.min(), view.max());
        if (report(PanelReport::FontSize(wanted), "size " + NumberUpDownView::numberText(wanted, 0)))
            view.setNumber(wanted);
        else
            // Refused: the stepper shows the text's size again.
            view.setNumber(from);
        view.setNeedsDisplay();
    }

    ControlBench* m_bench;
};

void ControlBench::showSize()
{
    m_sizeListTarget = std::make_shared<SizeListTarget>(*this);
    const GraphicsSize size = m_setup.idiom == Idiom::kPhone
        ? GraphicsSize { m_setup.window->bounds().width, m_setup.window->bounds().height }
        : GraphicsSize { kPaneSize.width, kSizePaneHeight };
    Ref<UIView> content = UIView::Create({ 0, 0, size.width, size.height });
    content->setBackgroundColor(GraphicsColor { 0.94, 0.94, 0.96, 1 });
    Ref<UILabel> label = UILabel::Create({ 20, 20, size.width - 160, 70 });
    label->setText(std::u16string(String::CreateFromUTF8Lossy(PaneText(u"Size"))->View()));
    content->addSubview(*label);
    Ref<NumberUpDownView> stepper = NumberUpDownView::initWithFrame({ size.width - 130, 20, 120, 70 });
    Ref<String> points = String::CreateFromUTF8Lossy("pt");
    stepper->setSuffix(points.get());
    stepper->setMin(1);
    stepper->setMax(PanelHost::kMaxFontSize);
    // The text's size at the caret; without a caret the least size, whose
    // steps the host then refuses.
    stepper->setNumber(std::clamp(m_host.fontSizeShown(), 1.0, PanelHost::kMaxFontSize));
    stepper->setDelegate(m_sizeListTarget.get());
    m_sizeStepper = stepper;
    content->addSubview(*stepper);
    if (m_setup.idiom == Idiom::kPad) {
        Ref<UIViewController> holder = UIViewController::Create();
        holder->setView(content);
        holder->preferredContentSize = size;
        showPane(content, holder.get());
        return;
    }
    showPane(content);
}

void ControlBench::showList()
{
    m_sizeListTarget = std::make_shared<SizeListTarget>(*this);
    const GraphicsSize size = m_setup.idiom == Idiom::kPhone
        ? GraphicsSize { m_setup.window->bounds().width, m_setup.window->bounds().height }
        : kPaneSize;
    Ref<ParagraphListView> page = ParagraphListView::initWithFrame({ 0, 0, size.width, size.height });
    page->setViewDelegate(m_sizeListTarget.get());
    // The tick starts at the caret's paragraph's list (none known: none).
    page->SetBulletStyle(m_host.listStyleShown());
    page->reloadData();
    m_listPage = page;
    Ref<UIViewController> holder = UIViewController::Create();
    holder->setView(page);
    holder->title = PaneText(u"List");
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*holder);
    showNavigationPane(*navigation, kPaneSize);
}

void ControlBench::forgetSizeAndListPanes()
{
    if (m_sizeListTarget)
        m_sizeListTarget->forget();
    if (m_sizeStepper)
        m_sizeStepper->setDelegate(nullptr);
    if (m_listPage)
        m_listPage->setViewDelegate(nullptr);
}

} // namespace kelmo
