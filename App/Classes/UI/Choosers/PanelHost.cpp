/*
 * Carries out what the editing panels report on the document behind them: a word-processing
 * document, a presentation or a workbook. An edit here checks read-only state and its target,
 * makes the change inside one history group, and then redraws and notifies through the callbacks;
 * a refusal goes through refuse, which keeps the message and returns false. Drawing fills take two
 * routes: a reported colour is applied directly, while a chooser that edits the bound fill in
 * place is followed by commitObjectFill, which compares with the state kept by bindObject. That
 * kept state has to move on with each committed fill, or the next comparison would start from the
 * wrong place.
 */
#include "App/Classes/UI/Choosers/PanelHost.h"

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIImage.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/OfficeDocumentModifier.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelmo {

namespace {

std::string HostText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The title put back and forth through the backing's own setter.
class TitleUndoAction final : public UndoAction {
public:
    // A missing value stands for a document without a title, which is not the same as an empty
    // title. Both values are stored whole, so undo and redo do not depend on what the title is at
    // that moment.
    static Ref<TitleUndoAction> Create(
        OfficeDocumentModifier& modifier, std::optional<std::u16string> before, std::optional<std::u16string> after)
    {
        return adoptRef(new TitleUndoAction(modifier, std::move(before), std::move(after)));
    }
    bool ApplyUndo(UndoCookie*) override { return put(m_before); }
    bool ApplyRedo(UndoCookie*) override { return put(m_after); }

private:
    TitleUndoAction(
        OfficeDocumentModifier& modifier, std::optional<std::u16string> before, std::optional<std::u16string> after)
        : m_modifier(modifier),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    // The temporary string lives until the end of the full expression, so the raw pointer is valid
    // during the call. Null asks the modifier for no title at all.
    bool put(const std::optional<std::u16string>& title)
    {
        return m_modifier->SetDocumentTitle(title ? String::Create(*title).get() : nullptr);
    }

    // A counted reference, because the action can sit in the history long after the edit that made
    // it.
    Ref<OfficeDocumentModifier> m_modifier;
    std::optional<std::u16string> m_before;
    std::optional<std::u16string> m_after;
};

// One line a property can hold: controls become spaces (a line end is no
// part of a title), lone surrogates go, at most limit units, never ending
// inside a pair.
std::u16string TitleText(const std::string& utf8, size_t limit)
{
    const Ref<String> decoded = String::CreateFromUTF8Lossy(utf8);
    const std::u16string_view in = decoded->View();
    std::u16string out;
    out.reserve(std::min(in.size(), limit));
    // The limit counts UTF-16 units, not characters. With a limit of 3, "ab" followed by a
    // surrogate pair gives "ab": the pair would make 4 units, so the loop stops rather than store
    // half of it.
    for (size_t i = 0; i < in.size() && out.size() < limit; ++i) {
        const char16_t unit = in[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                if (out.size() + 2 > limit)
                    break;
                out.push_back(unit);
                // Steps over the low half here, so the next turn does not meet it alone and drop
                // it.
                out.push_back(in[++i]);
            }
            // A high surrogate without its partner arrives here with nothing stored; a lone low
            // one is skipped just below.
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            continue;
        if (unit < 0x20 || unit == 0x7F || unit == 0xFFFE || unit == 0xFFFF)
            out.push_back(u' ');
        else
            out.push_back(unit);
    }
    return out;
}

// One group of the history: the view's open typing group is closed first
// (so the report never joins it) and opened again after.
class OneStep {
public:
    // Groups can be nested, so the number of open ones is remembered. With two open, the
    // constructor stops two and starts one; the destructor stops that one and starts two, which
    // brings the depth back to 2.
    explicit OneStep(OfficeDocument& document)
        : m_document(document),
          m_open(document.GetUndoManager()->GetTetherCount()),
          m_groups(document.GetUndoManager()->GetUndoActionCount())
    {
        for (uint32_t i = 0; i < m_open; ++i)
            m_document.StopUndoTethering(nullptr);
        m_document.StartUndoTethering();
    }
    // Runs on every way out of the scope, an early return with a refusal included, so the typing
    // groups are open again whatever the edit did. The document must outlive this object, as only
    // a reference is kept.
    ~OneStep()
    {
        m_document.StopUndoTethering(nullptr);
        for (uint32_t i = 0; i < m_open; ++i)
            m_document.StartUndoTethering();
    }
    bool made() const { return m_document.GetUndoManager()->GetUndoActionCount() != m_groups; }

private:
    OfficeDocument& m_document;
    uint32_t m_open;
    uint32_t m_groups;
};

} // namespace

PanelHost::PanelHost(DocumentBase& document, CoreTextScrollView* view, bool readOnly)
    : m_host(Host::kWordDocument),
      m_document(&document),
      m_view(view),
      m_readOnly(readOnly)
{
}

PanelHost::PanelHost(PresentationDocument& deck, std::function<Slide*()> slide, bool readOnly)
    : m_host(Host::kDeck),
      m_deck(&deck),
      m_slide(std::move(slide)),
      m_readOnly(readOnly)
{
}

PanelHost::PanelHost(Workbook& workbook, std::function<PanelSheetSelection()> selection, bool readOnly)
    : m_host(Host::kWorkbook),
      m_workbook(&workbook),
      m_selection(std::move(selection)),
      m_readOnly(readOnly)
{
}

PanelHost::~PanelHost() = default;

// Returns false so that a caller can refuse in one statement. The message is stored before the
// callback runs, so a listener that asks the host for it finds the new one.
bool PanelHost::refuse(std::string message)
{
    m_refusal = std::move(message);
    if (refused)
        refused(m_refusal);
    return false;
}

// Takes the address of a drawing object: its place in the document's list, then the member path
// inside its group. The old binding is cleared first, so when binding fails in a word-processing
// document nothing stays bound and later fill reports are refused instead of reaching the previous
// object.
bool PanelHost::bindObject(int64_t index, const std::vector<int64_t>& members)
{
    m_object = nullptr;
    m_member = nullptr;
    m_shape = nullptr;
    m_shapeHome = nullptr;
    if (m_host == Host::kDeck)
        return bindDeckObject(index, members);
    if (m_host == Host::kWorkbook) {
        if (!members.empty())
            return refuse("a sheet's drawing objects are bound whole, not by a group member");
        return bindSheetObject(index);
    }
    DocumentContent* content = m_document->GetDocumentContent();
    // Missing content counts as 0 objects. The range check then refuses every index, so content is
    // not null where it is used below.
    const size_t count = content ? content->GetObjectAnchors().size() : 0;
    if (index < 0 || static_cast<uint64_t>(index) >= count)
        return refuse("there is no drawing object " + std::to_string(index) + " (" + std::to_string(count) + ")");
    FloatingItem* item = content->GetObjectAnchors()[static_cast<size_t>(index)]->GetFloatingItem();
    if (!item)
        return refuse("drawing object " + std::to_string(index) + " has no item");
    if (!members.empty()) {
        std::string why;
        // An empty reason after a failed cast means that the path was good but ends at an object
        // without shape properties, such as a group.
        auto* member = DynamicCast<KelmoGraphicObjectBase>(GroupMemberAt(item->GetGraphic(), members, why));
        if (!member)
            return refuse(why.empty() ? "that group member is no shape" : why);
        m_member = member;
    }
    m_object = item;
    // The kept states are read through m_object and m_member, so both must be set before this
    // point. They are what commitObjectFill later compares with and goes back to.
    m_fillBefore = fillState();
    m_lookBefore = lookState();
    keepTextBefore();
    return true;
}

// A bound shape or group member is read from its own fill style, a whole floating object through
// the item. With no style, or nothing bound, the result is a default FillState.
PanelHost::FillState PanelHost::fillState() const
{
    if (m_shape || m_member) {
        const KelmoFillStyle* fill = boundGraphic()->GetFillStyle();
        return fill ? FillState { fill->GetFillType(), fill->GetColor_(), fill->GetOpacity() } : FillState {};
    }
    if (!m_object)
        return {};
    return { m_object->GetFillType(), m_object->GetFillColor_(), m_object->GetOpacity() };
}

// Gives the fill that a chooser may edit in place, making one when the shape has none. Null means
// that no graphic is bound.
KelmoFillStyle* PanelHost::boundFillStyle()
{
    KelmoGraphicObjectBase* shape = boundGraphic();
    if (!shape)
        return nullptr;
    // Must be asked before GetOrCreateFillStyle, after which a fill exists in either case. Without
    // the new baseline, merely making the fill would look like an edit to commitObjectFill.
    const bool made = !shape->GetFillStyle();
    KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
    // A fill made now is where the history starts.
    if (made)
        m_fillBefore = fillState();
    return fill;
}

// Follows the path one group level per index; an empty path gives the top object itself. The path
// { 2, 0 } takes member 2 of the top and then member 0 of that. If member 2 is an empty group, the
// reason reads "the object/2 has no member 0 (0)".
KelmoObjectBase* PanelHost::GroupMemberAt(KelmoObjectBase* top, const std::vector<int64_t>& members, std::string& why)
{
    KelmoObjectBase* at = top;
    std::string where = "the object";
    for (int64_t index : members) {
        auto* group = DynamicCast<KelmoObjectGroup>(at);
        if (!group) {
            why = where + " is no group: it has no member " + std::to_string(index);
            return nullptr;
        }
        const uint32_t count = group->GetSubObjectCount();
        if (index < 0 || static_cast<uint64_t>(index) >= count) {
            why = where + " has no member " + std::to_string(index) + " (" + std::to_string(count) + ")";
            return nullptr;
        }
        at = group->GetObjectAtIndex(static_cast<uint32_t>(index));
        where += "/" + std::to_string(index);
        if (!at) {
            why = where + " is missing";
            return nullptr;
        }
    }
    return at;
}

// The reverse of GroupMemberAt: climbs from the object to the given collection and notes its place
// at each level. An object at place 1 of a group that is at place 4 of the collection gives index
// 4 and members { 1 }. On failure index and members are left as they were.
bool PanelHost::AddressOf(
    const KelmoObjectGroup& objects, const KelmoObjectBase& object, int64_t& index, std::vector<int64_t>& members)
{
    std::vector<int64_t> path;
    const KelmoObjectBase* at = &object;
    // The depth limit ends the climb even if the chain of parents ran in a circle; anything nested
    // deeper than 64 levels has no address.
    for (int depth = 0; at && depth < 64; ++depth) {
        auto* group = DynamicCast<KelmoObjectGroup>(at->GetParent());
        const int64_t place = group ? group->GetObjectIndex(at) : -1;
        if (place < 0)
            return false;
        if (group == &objects) {
            index = place;
            // Places were gathered from the inside out, while the address is read from the outside
            // in, hence the reversed copy.
            members.assign(path.rbegin(), path.rend());
            return true;
        }
        path.push_back(place);
        at = group;
    }
    return false;
}

// A binding can outlive its object, for instance when the insertion is undone while the panel is
// open. The held item alone proves nothing, so its anchor must still have a parent and be found,
// by identity, in the document's list. A bound member must also still belong to its group.
bool PanelHost::objectStillPresent() const
{
    if (m_member && (!m_object || !m_object->IsGroupMember(*m_member)))
        return false;
    DocumentContent* content = m_document->GetDocumentContent();
    ObjectAnchor* own = m_object ? m_object->GetObjectAnchor() : nullptr;
    if (!content || !own || !own->GetParent())
        return false;
    for (const Ref<ObjectAnchor>& anchor : content->GetObjectAnchors())
        if (anchor.get() == own)
            return true;
    return false;
}

// Called after a chooser has already changed the bound fill in place. The change is either taken
// back, when it may not be kept, or replayed from the earlier state through calls that the history
// records. An unchanged fill succeeds without adding a step.
bool PanelHost::commitObjectFill()
{
    m_refusal.clear();
    if (m_shape)
        return commitShapeFill();
    if (!m_object)
        return refuse("no drawing object is bound");
    KelmoFillStyle* fill = boundFillStyle();
    // Has to be read after boundFillStyle, which may just have made the fill and moved the
    // baseline.
    const FillState after = fillState();
    if (m_readOnly || !objectStillPresent() || !fill) {
        // The in-place change is taken back: nothing may reach the file.
        if (fill) {
            // A refusal alone would not be enough here, since the chooser's colours are already in
            // the model.
            fill->SetFillType_(m_fillBefore.type);
            fill->SetColor_(m_fillBefore.colour);
            fill->SetOpacity_(m_fillBefore.opacity);
        }
        return refuse(m_readOnly ? HostText(u"The document is read-only: nothing was changed.")
                                 : "the drawing object was deleted: nothing was changed");
    }
    if (after == m_fillBefore)
        return true;
    // The chooser wrote the model; the document's own edits write it again
    // from the state before, so the backing and the history both see it.
    if (m_member) {
        // The member's group item takes the fill the chooser left as one
        // step, which writes the member.
        const DrawingMemberLook target = DocumentGraphicWrapper::MemberLookOf(*m_member);
        // The target look was copied before this reset, because afterwards the member shows the
        // old fill again.
        fill->SetFillType_(m_fillBefore.type);
        fill->SetColor_(m_fillBefore.colour);
        fill->SetOpacity_(m_fillBefore.opacity);
        return putMemberLook(target);
    }
    // Back to the old state outside the step, so that the setters below start from it. Left as the
    // chooser made it, the fill would already hold the new values and the step would have nothing
    // to go back to.
    fill->SetFillType_(m_fillBefore.type);
    fill->SetColor_(m_fillBefore.colour);
    fill->SetOpacity_(m_fillBefore.opacity);
    {
        OneStep step(*m_document);
        m_object->SetFillColor_(after.colour);
        m_object->SetOpacity(after.opacity);
        m_object->SetFillType(after.type);
    }
    // The committed fill becomes the new starting point, so a second commit without another edit
    // finds no difference and adds no step.
    m_fillBefore = fillState();
    redraw(true);
    return true;
}

FloatingItem* PanelHost::boundObject() const
{
    return m_object.get();
}

// A text target takes over the whole report, before any of the checks below. Otherwise the order
// matters: titles are handled for each kind of document, then cell fills and cell characters for
// workbooks, then shape fills outside word-processing documents. What remains needs a page view's
// document.
bool PanelHost::apply(const PanelReport& report)
{
    if (m_text)
        return applyToTextTarget(report);
    m_refusal.clear();
    if (m_readOnly)
        return refuse(HostText(u"The document is read-only: nothing was changed."));
    switch (report.kind) {
    case PanelReport::Kind::kTitle:
        return applyTitle(report.text);
    case PanelReport::Kind::kCellFill:
        if (m_host != Host::kWorkbook)
            return refuse("there are no selected cells to fill");
        return applyCellFill(report.colour);
    default:
        break;
    }
    // Only these four kinds mean something for cells. A highlight colour in a workbook passes on
    // to the next block and is refused there.
    if (m_host == Host::kWorkbook
        && (report.kind == PanelReport::Kind::kTextColor || report.kind == PanelReport::Kind::kFont
            || report.kind == PanelReport::Kind::kFontFace || report.kind == PanelReport::Kind::kFontSize))
        return applyCellCharacters(report);
    if (m_host != Host::kWordDocument) {
        if (report.kind == PanelReport::Kind::kObjectFill)
            return applyShapeFill(report.colour);
        if (report.kind == PanelReport::Kind::kParagraphShading)
            return refuse("there are no paragraphs selected to shade");
        // The text reports need a page view's selection.
        return refuse("there is no selection to change");
    }
    // Only word-processing documents get this far, so the methods called below may rely on
    // m_document.
    switch (report.kind) {
    case PanelReport::Kind::kTextColor:
    case PanelReport::Kind::kHighlightColor:
    case PanelReport::Kind::kFontFace:
    case PanelReport::Kind::kFontSize:
    case PanelReport::Kind::kFont:
        return applyCharacterStyle(report);
    case PanelReport::Kind::kObjectFill:
        return applyObjectFill(report.colour);
    case PanelReport::Kind::kParagraphShading:
        return applyParagraphShading(report.colour);
    case PanelReport::Kind::kList:
    case PanelReport::Kind::kAlignment:
        return refuse("the page view takes lists and alignment from its own bar");
    default:
        break;
    }
    return refuse("an unknown report");
}

// Compares the cleaned title, not the raw text, so input that differs only in characters TitleText
// removes makes no step.
bool PanelHost::applyTitle(const std::string& text)
{
    OfficeDocumentModifier* modifier = office().GetOfficeDocumentModifier();
    if (!modifier || !modifier->CanSetDocumentTitle())
        return refuse("this document has no properties to hold a title");
    const std::u16string title = TitleText(text, kMaxTitleLength);
    RefPtr<String> now = modifier->GetDocumentTitle();
    std::optional<std::u16string> before;
    if (now)
        before = std::u16string(now->View());
    // Only an existing title can be equal. Giving an empty title to a document that has none is
    // still a change, and its undo goes back to no title.
    if (before && *before == title)
        return true;
    if (m_workbook) {
        // The workbook's own stack keeps its steps.
        if (!modifier->SetDocumentTitle(String::Create(title).get()))
            return refuse("the title could not be set");
        // The action is added only after the setter has succeeded, so a refused title leaves
        // nothing to undo. The old title is moved into the action and must not be read afterwards.
        m_workbook->AddUndo(TitleUndoAction::Create(*modifier, std::move(before), title));
        m_workbook->SetDirty();
        redraw(false);
        return true;
    }
    // Opened before the title is set, so that the action registered below falls into a group of
    // its own and not into the user's open typing.
    OneStep step(office());
    if (!modifier->SetDocumentTitle(String::Create(title).get()))
        return refuse("the title could not be set");
    Ref<TitleUndoAction> action = TitleUndoAction::Create(*modifier, std::move(before), title);
    office().GetUndoManager()->RegisterUndoAction_(action.get());
    if (m_deck)
        m_deck->SetDirty();
    redraw(false);
    return true;
}

// Builds a style that holds just the reported properties and puts it on the selected text, or
// keeps it for the next typing when nothing is selected.
bool PanelHost::applyCharacterStyle(const PanelReport& report)
{
    if (!m_view || !m_view->documentInfo())
        return refuse("there is no selection to change");
    Ref<CharacterStyle> style = CharacterStyle::Create();
    switch (report.kind) {
    case PanelReport::Kind::kTextColor:
        style->SetTextColor(report.colour);
        break;
    case PanelReport::Kind::kHighlightColor:
        style->SetHighlightColor(report.colour);
        break;
    case PanelReport::Kind::kFontFace:
    case PanelReport::Kind::kFontSize:
    case PanelReport::Kind::kFont: {
        // The three font kinds share this branch: kFontFace sets only the name, kFontSize only the
        // size, and kFont both. Each value is checked only when it is used.
        const bool face = report.kind != PanelReport::Kind::kFontSize;
        const bool size = report.kind != PanelReport::Kind::kFontFace;
        const std::u16string name = TitleText(report.text, 256);
        // TitleText has already turned controls into spaces, so a name made of tabs or line ends
        // is refused along with one made of spaces.
        if (face && (name.empty() || name.find_first_not_of(u' ') == std::u16string::npos))
            return refuse("a font needs a name");
        // The test for a finite number is needed as well: NaN is neither at or below 0 nor above
        // the maximum, and would pass both comparisons.
        if (size && (!std::isfinite(report.size) || report.size <= 0 || report.size > kMaxFontSize))
            return refuse("a font size is more than 0 and at most 1638 points");
        if (face)
            style->SetFontName(String::Create(name).get());
        if (size)
            style->SetFontSize(report.size);
        break;
    }
    default:
        return refuse("an unknown report");
    }
    DocumentInfo& info = *m_view->documentInfo();
    DocumentRange& selection = info.GetSelectionRange();
    // Start and end at the same position mean a bare caret.
    if (selection.GetStart()->Compare(*selection.GetEnd()) == 0) {
        // At the caret the style waits for what is typed next: no step.
        info.SetNextCharacterStyle(style.get());
        return true;
    }
    {
        OneStep step(*m_document);
        if (!m_document->SetTextStyleAt(*selection.GetStart(), *selection.GetEnd(), *style, false))
            return refuse("the selection's style could not be changed");
    }
    m_view->characterStyleDidChange();
    if (changed)
        changed();
    return true;
}

// Gives the bound object or group member a plain colour. The fill is not compared with the earlier
// state as in commitObjectFill, because here the report carries the new colour and the model has
// not been touched yet.
bool PanelHost::applyObjectFill(uint32_t colour)
{
    if (!m_object)
        return refuse("no drawing object is bound");
    // The object must still be one of the document's: one deleted since
    // the panel opened is not written to.
    DocumentContent* content = m_document->GetDocumentContent();
    ObjectAnchor* own = m_object->GetObjectAnchor();
    bool present = false;
    if (content && own && own->GetParent())
        for (const Ref<ObjectAnchor>& anchor : content->GetObjectAnchors())
            present = present || anchor.get() == own;
    if (!present || (m_member && !m_object->IsGroupMember(*m_member)))
        return refuse("the drawing object was deleted: nothing was changed");
    if (m_member) {
        DrawingMemberLook target = DocumentGraphicWrapper::MemberLookOf(*m_member);
        // A picture fill keeps its type and just takes the colour along. Any other type, or no
        // fill at all, becomes solid, since the picked colour would otherwise not be what fills
        // the shape.
        if (!target.hasFill
            || (target.fillType != KelmoFillStyle::kFillSolid && target.fillType != KelmoFillStyle::kFillPicture))
            target.fillType = KelmoFillStyle::kFillSolid;
        target.hasFill = true;
        target.fillColor = colour;
        return putMemberLook(target);
    }
    {
        OneStep step(*m_document);
        const int type = m_object->GetFillType();
        // The same rule as for a member: solid and picture fills stay what they are, the rest turn
        // solid. Both setters run in one group, so a single undo takes back type and colour
        // together.
        if (type != KelmoFillStyle::kFillSolid && type != KelmoFillStyle::kFillPicture)
            m_object->SetFillType(KelmoFillStyle::kFillSolid);
        m_object->SetFillColor_(colour);
    }
    redraw(true);
    return true;
}

// Shades whole paragraphs, from the one holding the selection's start to the one holding its end.
// A bare caret therefore shades the paragraph it stands in.
bool PanelHost::applyParagraphShading(uint32_t colour)
{
    if (!m_view || !m_view->documentInfo())
        return refuse("there is no selection to change");
    DocumentRange& selection = m_view->documentInfo()->GetSelectionRange();
    Paragraph1* first = selection.GetStart()->GetParagraph();
    Paragraph1* last = selection.GetEnd()->GetParagraph();
    if (!first || !last)
        return refuse("the selection is in no paragraph");
    // A colour is a clear pattern over it, as word processors write a
    // plain shading; the none colour the automatic background.
    const bool none = (colour & 0xFF) == 0;
    // The low byte only decides whether there is a colour; the stored value has it set to 0xFF. So
    // 0xFFCC0080 is stored as 0xFFCC00FF, while 0x00000000 sets the flag for no colour.
    Ref<DocumentShading> shading = DocumentShading::Create(0x000000FF, colour | 0xFF, true, none, 0);
    Ref<DocumentParagraphStyle> style = DocumentParagraphStyle::Create();
    style->SetBackgroundShading_(shading);
    {
        OneStep step(*m_document);
        if (!m_document->SetParagraphStyle(*first, *last, *style))
            return refuse("the paragraphs' shading could not be changed");
    }
    redraw(true);
    return true;
}

// Needs both m_object and m_member bound; the callers check this first. The look goes in through
// the group's item and not straight to the member, so that it is recorded as one step.
bool PanelHost::putMemberLook(const DrawingMemberLook& look)
{
    inOneStep([&] { m_object->SetGroupMemberLook(*m_member, look); });
    m_fillBefore = fillState();
    redraw(true);
    return true;
}

// The group closes when this returns, so redrawing belongs after the call and not inside the edit.
// Works on m_document, hence for word-processing documents only.
void PanelHost::inOneStep(const std::function<void()>& edit)
{
    OneStep step(*m_document);
    edit();
}

// The last act of a successful edit. Pass false for layout when nothing on the pages has changed,
// as for a title; the callback is still sent. Without a view only the kept look and the callback
// remain.
void PanelHost::redraw(bool layout)
{
    // Each step, undo and redo: a page edits on from what is now there.
    m_lookBefore = lookState();
    if (m_view && layout) {
        // The old layout is marked invalid from the first position before the visible pages are
        // laid out again, since an edit may move text anywhere after it.
        if (DocumentInfo* info = m_view->documentInfo())
            info->invalidateLayoutFrom(0);
        m_view->relayoutVisiblePages(true);
    }
    // Told last, so that a listener reading the view finds the new layout.
    if (changed)
        changed();
}

// Clones a chooser's example for insertion; null when it cannot be cloned. Objects without a fill
// style pass through unchanged.
RefPtr<KelmoObjectBase> PanelHost::InsertedCopy(const KelmoObjectBase& example)
{
    RefPtr<KelmoObjectBase> copy = QuvAdaptors::newCloneInternal(example);
    auto* shape = copy ? DynamicCast<KelmoGraphicObjectBase>(copy.get()) : nullptr;
    if (KelmoFillStyle* fill = shape ? shape->GetFillStyle() : nullptr) {
        // A solid fill that cannot be seen becomes no fill: opacity 0 is changed, 0.5 is kept.
        // Written as a negated comparison, the test also catches NaN. Lines lose their fill
        // whatever its opacity.
        const bool seeThrough = fill->GetFillType() == KelmoFillStyle::kFillSolid && !(fill->GetOpacity() > 0);
        if (seeThrough || DynamicCast<KelmoLine>(shape))
            fill->SetFillType_(KelmoFillStyle::kFillNone);
    }
    return copy;
}

// Converts the copy's extent from points to inches: 144 by 36 points gives 2 by 0.5.
std::pair<double, double> PanelHost::InsertedSizeInches(KelmoObjectBase& copy)
{
    double l = 0, t = 0, r = 0, b = 0;
    copy.GetExtent(&l, &t, &r, &b);
    constexpr double kPointsPerInch = 72;
    const double w = (r - l) / kPointsPerInch, h = (b - t) / kPointsPerInch;
    // The negated comparisons also catch NaN. One bad side is enough for both to become 1 inch, so
    // the caller always gets a size above 0.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return { 1, 1 };
    return { w, h };
}

// Puts a copy of the example in the middle of what the view shows. Presentations and workbooks
// have their own routes; the rest works out a page position and a text anchor for a
// word-processing document.
bool PanelHost::insertShape(const KelmoObjectBase& example)
{
    m_refusal.clear();
    if (m_readOnly)
        return refuse(HostText(u"The document is read-only: nothing was changed."));
    if (m_host == Host::kDeck)
        return insertSlideShape(example);
    if (m_host == Host::kWorkbook)
        return insertSheetShape(example);
    DocumentContent* content = m_document ? m_document->GetDocumentContent() : nullptr;
    if (!content)
        return refuse("this document holds no drawings");
    // The document gets its own copy: the chooser's example stays the
    // chooser's, and two picks make two independent objects.
    RefPtr<KelmoObjectBase> copy = InsertedCopy(example);
    if (!copy)
        return refuse("the shape could not be copied");
    const auto [width, height] = InsertedSizeInches(*copy);
    // The centre of what the view shows, in inches on its page.
    double x = 1, y = 1;
    // These starting values, 1 inch from both edges and an anchor at the start of the document,
    // also serve when there is no view or no page under its centre.
    uint32_t anchorOffset = 0;
    if (m_view && m_view->documentInfo()) {
        const GraphicsPoint offset = m_view->contentOffset();
        const GraphicsRect bounds = m_view->bounds();
        const double cx = offset.x + bounds.width / 2, cy = offset.y + bounds.height / 2;
        const int64_t page = m_view->pageFromY(cy);
        if (CoreTextPageInfo* info = m_view->documentInfo()->pageInfoForPage(page)) {
            anchorOffset = info->startOffset;
            // The page's own origin is taken off before the conversion, so the result counts from
            // the page's corner and not from the start of the scrolled content.
            const double px = m_view->UnitToLogicalUnit(cx - m_view->pageViewsOffset());
            const double py = m_view->UnitToLogicalUnit(cy - m_view->yFromPage(page));
            if (std::isfinite(px) && std::isfinite(py)) {
                // Moves from the centre to the shape's left edge without leaving the page: a
                // centre at 4 inches and a width of 2 give 3, while a centre at 0.5 would give
                // -0.5 and becomes 0.
                x = std::max(0.0, px - width / 2);
                y = std::max(0.0, py - height / 2);
            }
        }
    }
    Ref<DocumentPosition> anchor = DocumentPosition::Create(content, int32_t(anchorOffset));
    // The climb does not stop at the first table but keeps the last one found, which is the
    // outermost. Stepping past an inner table would still leave the anchor inside a cell of the
    // outer one.
    BaseChildObject1* outermost = nullptr;
    for (BaseChildObject1* node = anchor->GetParagraph(); node; node = node->GetParent())
        if (node->IsTable())
            outermost = node;
    if (outermost)
        anchor = DocumentPosition::Create(content, int32_t(outermost->GetGlyphOffsetAfterObject()));
    // Counted before the step opens, so that the clean-up below can tell a group left by a refused
    // insertion from the user's earlier ones and undo no further.
    const uint32_t before = m_document->GetUndoManager()->GetUndoActionCount();
    ObjectAnchor* made = nullptr;
    {
        OneStep step(*m_document);
        made = m_document->AddFloatingShapeFromObject(*copy, *anchor, x, y, width, height);
    }
    if (!made) {
        // Nothing may stay of a refused insertion, not even an empty step.
        while (m_document->GetUndoManager()->GetUndoActionCount() > before && m_document->GetUndoManager()->CanUndo()) {
            Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
            m_document->GetUndoManager()->Undo(cookie.get());
        }
        return refuse("the document refused the shape: nothing was inserted");
    }
    redraw(true);
    return true;
}

// Restyles the table around the caret. The page view does the work on the table its overlay shows,
// so the overlay must be put on the right table first.
bool PanelHost::applyTableStyle(const wp::TableProperties& record)
{
    m_refusal.clear();
    if (m_readOnly)
        return refuse(HostText(u"The document is read-only: nothing was changed."));
    if (m_host == Host::kDeck)
        return applySlideTableStyle(record);
    if (m_host != Host::kWordDocument || !m_view || !m_view->documentInfo())
        return refuse("there is no page view to restyle a table in");
    DocumentInfo& info = *m_view->documentInfo();
    Table1* table = nullptr;
    // Stops at the first table on the way up, so in nested tables the innermost one is restyled,
    // unlike insertShape, which looks for the outermost.
    for (BaseChildObject1* node = info.insertionPoint().GetParagraph(); node && !table; node = node->GetParent())
        table = dynamic_cast<Table1*>(node);
    if (!table)
        return refuse("the caret is in no table");
    // The overlay needs a laid-out frame, which exists only if the caret's page has been laid out;
    // otherwise the request is refused before anything is touched.
    CoreTextPageInfo* page = info.pageContainingDocumentPosition(info.insertionPoint().GetGlyphOffset(), true);
    TableFrame* frame = page ? page->tableFrameFromTable(*table) : nullptr;
    if (!frame)
        return refuse("the table under the caret is not laid out");
    // The page view restyles the table its overlay shows.
    m_view->showSelectionOverlayForTable(*frame, *page);
    // The caller's record is constant and stays untouched; the view is handed this copy.
    wp::TableProperties copy;
    copy.fromTableProperties(record);
    {
        OneStep step(*m_document);
        m_view->tableWasSelected(copy);
    }
    redraw(true);
    return true;
}

// False without a refusal message means that there was nothing to undo. A text target keeps its
// own history and is asked first; when read-only it is not asked at all.
bool PanelHost::undo()
{
    if (m_text)
        return !m_readOnly && m_text->undoPanelStep();
    if (m_readOnly)
        return refuse(HostText(u"The document is read-only: nothing was changed."));
    if (m_host != Host::kWordDocument)
        return undoDeckOrWorkbook(false);
    OfficeUndoManager& manager = *m_document->GetUndoManager();
    // Set before CanUndo is asked, so that typing still in progress is closed off and counts as
    // something to undo.
    if (m_view)
        m_view->SetUndoBoundary();
    if (!manager.CanUndo())
        return false;
    Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
    manager.Undo(cookie.get());
    redraw(true);
    return true;
}

bool PanelHost::redo()
{
    if (m_text)
        return !m_readOnly && m_text->redoPanelStep();
    if (m_readOnly)
        return refuse(HostText(u"The document is read-only: nothing was changed."));
    if (m_host != Host::kWordDocument)
        return undoDeckOrWorkbook(true);
    OfficeUndoManager& manager = *m_document->GetUndoManager();
    // As in undo, the boundary comes before the question, so that the answer reflects a history
    // without half-finished typing.
    if (m_view)
        m_view->SetUndoBoundary();
    if (!manager.CanRedo())
        return false;
    Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
    manager.Redo(cookie.get());
    redraw(true);
    return true;
}

// Returns a clone, so the caller's position is separate from the selection, which an edit may
// move. With a range selected this is its start. Null means that there is no view, or nothing laid
// out in it.
RefPtr<DocumentPosition> PanelHost::caret() const
{
    if (!m_view || !m_view->documentInfo())
        return nullptr;
    DocumentPosition* start = m_view->documentInfo()->GetSelectionRange().GetStart();
    return start ? RefPtr<DocumentPosition>(start->Clone()) : nullptr;
}

// Reports the refusal itself, so a caller only passes on the false.
bool PanelHost::readyForDrawing()
{
    auto* file = dynamic_cast<Document1*>(m_document);
    if (!file || !DocumentService::ReadyForDrawingEdits(*file))
        return refuse("the document has no package to hold a drawing");
    return true;
}

// The cheap refusals come first; shrinking and encoding start only when the insertion has a place
// to go. The picture is stored as PNG whatever it was before.
bool PanelHost::insertPicture(const UIImage& picture)
{
    m_refusal.clear();
    if (m_readOnly)
        return refuse(HostText(u"The document is read-only: nothing was changed."));
    if (m_host != Host::kWordDocument || !m_document)
        return refuse("pictures go into word-processing documents here");
    if (!IsFeatureEnabled(kFeatureInsertPhoto))
        return refuse(kPicturesDisabled);
    RefPtr<DocumentPosition> at = caret();
    if (!at)
        return refuse("there is no caret to insert at");
    if (!readyForDrawing())
        return false;
    RefPtr<GraphicsImage> shrunk = ShrinkImage(picture.GetCGImage(), kMaxPictureWidth);
    if (!shrunk || shrunk->GetWidth() <= 0 || shrunk->GetHeight() <= 0)
        return refuse("the picture has no pixels to insert");
    std::vector<uint8_t> png = ImageDecoder::EncodePNG(*shrunk);
    if (png.empty())
        return refuse("the picture could not be stored");
    // A point a pixel; a picture too tall for a stored side keeps its
    // proportions at the largest that fits.
    const double twipsWide = shrunk->GetWidth() * 20.0, twipsHigh = shrunk->GetHeight() * 20.0;
    // One pixel becomes 20 twips, and a stored side holds at most 32767. A shrunk picture of 800
    // by 3200 pixels is 16000 by 64000 twips, so the scale is about 0.512 and the stored size 8192
    // by 32767. The 1.0 keeps small pictures from growing.
    const double scale = std::min({ 1.0, 32767.0 / twipsWide, 32767.0 / twipsHigh });
    Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
    attributes->m_type = ImageAttributes1::kImagePNG;
    // The lower bound keeps a very narrow picture from being rounded to a side of 0, and the upper
    // one keeps the value within int16_t.
    attributes->m_uiOriginalWidth = int16_t(std::clamp(std::lround(twipsWide * scale), 1L, 32767L));
    attributes->m_uiOriginalHeight = int16_t(std::clamp(std::lround(twipsHigh * scale), 1L, 32767L));
    attributes->SetData(Data::Create(std::move(png)).get());
    {
        OneStep step(*m_document);
        if (!m_document->InsertImage(*at, *attributes))
            return refuse("the picture was refused");
    }
    redraw(true);
    return true;
}

// Creates an empty grid of the record's total size at the caret and then lets the page view's
// document info apply the record to it. Both happen in one step, so one undo removes the table
// with its styling.
bool PanelHost::insertTable(const wp::TableProperties& properties)
{
    m_refusal.clear();
    if (m_readOnly)
        return refuse(HostText(u"The document is read-only: nothing was changed."));
    if (m_host != Host::kWordDocument || !m_document)
        return refuse("tables go into word-processing documents here");
    // The counts come from a record anyone may have filled: none may be
    // negative, and the whole must be a table the engine makes.
    if (properties.numberOfHeaderRows < 0 || properties.numberOfNormalRows < 0 || properties.numberOfFooterRows < 0
        || properties.numberOfHeaderColumns < 0 || properties.numberOfNormalColumns < 0)
        return refuse("a table record's counts are 0 or more");
    // Widened before adding: three large 32-bit counts could overflow their sum and slip past the
    // range check below.
    auto part = [](int32_t count) { return int64_t(count); };
    const int64_t rows = part(properties.numberOfHeaderRows) + part(properties.numberOfNormalRows)
        + part(properties.numberOfFooterRows);
    // Header and normal columns add up, as rows do with footers: 1 header, 3 normal and 0 footer
    // rows make 4 rows. A record whose counts are all 0 is refused by the lower bound.
    const int64_t columns = part(properties.numberOfHeaderColumns) + part(properties.numberOfNormalColumns);
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63)
        return refuse("a table has 1 to 32767 rows and 1 to 63 columns");
    RefPtr<DocumentPosition> at = caret();
    if (!at || !m_view->documentInfo())
        return refuse("there is no caret to insert at");
    {
        OneStep step(*m_document);
        Table1* table = m_document->CreateTable(*at, uint32_t(columns), uint32_t(rows));
        if (!table)
            return refuse("the table was refused");
        // Holds the table while updateTable works on it, so a change in the document's tree cannot
        // free it midway.
        Ref<Table1> keep(*table);
        m_view->documentInfo()->updateTable(*table, properties);
    }
    redraw(true);
    return true;
}

// The size for a panel to show; 0 stands for none, as in presentations and workbooks without a
// text target.
double PanelHost::fontSizeShown() const
{
    if (m_text)
        return m_text->panelFontSize();
    return m_view && m_host == Host::kWordDocument ? double(m_view->fontSizeFromInsertionPoint()) : 0;
}

// Here -1 stands for no list style to show, since 0 may be a value the view itself returns.
int32_t PanelHost::listStyleShown() const
{
    if (m_text)
        return m_text->panelListStyle();
    return m_view && m_host == Host::kWordDocument ? m_view->GetListStyle() : -1;
}

// An empty result does not tell a document without a title from one with an empty title;
// applyTitle asks the modifier itself where that difference matters.
std::string PanelHost::title() const
{
    OfficeDocumentModifier* modifier = office().GetOfficeDocumentModifier();
    RefPtr<String> now = modifier ? modifier->GetDocumentTitle() : nullptr;
    return now ? now->UTF8() : std::string();
}

} // namespace kelmo
