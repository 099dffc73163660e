/*
 * Lists preset text styles in a table and passes the tapped one to the page view. setViewDelegate
 * fills m_styles from kPresets and reloads; the row count, heights, cells and taps then read that
 * vector, so a row index in section 0 is also an index into m_styles. Cells and heights share
 * fontForPreset, which scales a preset's size by the page view's natural scale. Section 1 is a
 * single row that runs the host's action or pushes a style panel.
 */
#include "App/Classes/DocumentEditor/ParagraphStyleChooserView.h"

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleStandaloneViewController.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

Ref<String> ChooserText(std::u16string_view key)
{
    // The English text is the lookup key, so rewording a key also changes which entry is looked
    // up.
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

} // namespace

ParagraphStyleChooserView::ParagraphStyleChooserView(GraphicsRect frame)
    : UITableView(frame, UITableViewStyle::kGrouped)
{
}

// Its own data source and delegate: both go with it (a setter here would
// queue the dying view for another layout pass).
ParagraphStyleChooserView::~ParagraphStyleChooserView() = default;

Ref<ParagraphStyleChooserView> ParagraphStyleChooserView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<ParagraphStyleChooserView> view = adoptRef(new ParagraphStyleChooserView(frame));
    // Wired up after construction, once the view is complete and has an owner.
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    return view;
}

void ParagraphStyleChooserView::setViewDelegate(CoreTextScrollView* delegate)
{
    m_viewDelegate = delegate;
    // The list is the delegate's document's: never the old one's as well.
    m_styles.clear();
    // Without a delegate or its document info the list stays empty, yet the reload below still
    // runs and clears the old rows.
    DocumentInfo* info = delegate ? delegate->documentInfo() : nullptr;
    if (info) {
        Ref<String> font = String::CreateFromUTF8Lossy(kFontName);
        for (const Preset& preset : kPresets) {
            Ref<NamedStyle> named = NamedStyle::Create(&info->document());
            // The localized name is stored in the style itself; the cell later shows it without
            // another lookup.
            named->SetName(ChooserText(preset.key).get());
            Ref<CharacterStyle> style = CharacterStyle::Create();
            style->SetFontSize(preset.size);
            style->SetBold_(preset.bold);
            style->SetFontName_(font.get());
            // Attached before the two links are cleared below; the other way round, attaching
            // could set them again.
            named->SetCharacterStyle(style.get());
            // Text formatted with a preset copies its style: no copy may
            // point back at a preset this chooser frees when it rebuilds.
            style->SetOwner(nullptr);
            style->SetNamedStyle(nullptr);
            m_styles.push_back(named);
        }
    }
    reloadData();
}

long ParagraphStyleChooserView::numberOfRowsInSection(UITableView&, long section)
{
    if (section == 0)
        return long(m_styles.size());
    return section == 1 ? 1 : 0;
}

double ParagraphStyleChooserView::naturalScale() const
{
    // A scale that is NaN, infinite, zero or negative would spoil every font size, so it counts as
    // 1, the same as having no delegate.
    const double scale = m_viewDelegate ? m_viewDelegate->naturalScaleFactorForPoint(1) : 1;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

Ref<Font> ParagraphStyleChooserView::fontForPreset(size_t row) const
{
    // A row past the end gives no style, and the code below then settles on a plain font of
    // kDefaultSize with no name.
    CharacterStyle* style = row < m_styles.size() ? m_styles[row]->GetCharacterStyle() : nullptr;
    double size = style ? style->GetFontSize() : kDefaultSize;
    if (!std::isfinite(size) || size <= 0)
        size = kDefaultSize;
    const bool bold = style && style->GetBold();
    const bool italic = style && style->GetItalic();
    const String* name = style ? style->GetFontName() : nullptr;
    // The traits are bits, 1 for italic and 2 for bold. Title, 36 points and bold, at a scale of
    // 1.5 becomes a 54 point font with traits 2.
    return Font::Create(name, size * naturalScale(), (italic ? 1u : 0u) | (bold ? 2u : 0u));
}

std::optional<double> ParagraphStyleChooserView::heightForRowAtIndexPath(UITableView&, UIIndexPath path)
{
    // The sign is checked before the cast to size_t, which would turn a negative row into a huge
    // index. The "Style Options" row leaves here with the minimum height.
    if (path.section != 0 || path.row < 0 || size_t(path.row) >= m_styles.size())
        return kMinimumRowHeight;
    Ref<Font> font = fontForPreset(size_t(path.row));
    // A fixed sample is measured instead of the name, so the height depends on the font alone. A
    // sample 44 high gives a row of 64; one 14 high gives 34, which is raised to 40.
    const double height = StringDrawing::SizeOnOneLine(*font, u"XXX").height + kRowPadding;
    return std::max(kMinimumRowHeight, std::isfinite(height) ? height : kMinimumRowHeight);
}

RefPtr<UITableViewCell> ParagraphStyleChooserView::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell = table.dequeueCellForIndexPath(path, UITableViewCellStyle::kValue1, 17, 2);
    if (path.section == 0 && path.row >= 0 && size_t(path.row) < m_styles.size()) {
        cell->textLabel().setText(std::u16string(m_styles[size_t(path.row)]->GetName()->View()));
        // The same font that heightForRowAtIndexPath measured, so the text suits its row.
        cell->textLabel().setFont(fontForPreset(size_t(path.row)));
    } else if (path.section == 1) {
        cell->textLabel().setText(std::u16string(ChooserText(u"Style Options")->View()));
        cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
    }
    return cell;
}

void ParagraphStyleChooserView::didSelectRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    if (path.section == 0 && path.row >= 0 && size_t(path.row) < m_styles.size()) {
        // The list may be rebuilt by the answer: the preset is held.
        Ref<NamedStyle> chosen = m_styles[size_t(path.row)];
        if (m_viewDelegate)
            m_viewDelegate->paragraphStyleChooserViewDidChooseNamedStyle(chosen.get());
    } else if (path.section == 1 && path.row == 0) {
        // A host action replaces the panel entirely; nothing is pushed as well.
        if (styleOptions) {
            styleOptions();
        } else {
            Ref<ParagraphStyleStandaloneViewController> panel = ParagraphStyleStandaloneViewController::Create();
            panel->title = ChooserText(u"Style Options")->UTF8();
            panel->setViewDelegate(m_viewDelegate);
            panel->setMomentaryCharacterStyleButtons(false);
            // Pushed through the chooser's page container.
            for (UIView* at = superview(); at; at = at->superview())
                if (auto* container = dynamic_cast<SwitchableViewContainer*>(at)) {
                    container->pushViewController(*panel, true);
                    // The nearest container takes the panel; going on would push it onto an outer
                    // one too. With no container above, nothing is shown.
                    break;
                }
        }
        // Reached after the host's action as well as after the push, so the row does not stay
        // highlighted.
        table.deselectRowAtIndexPath(path, true);
    }
}

} // namespace kelmo
