#include "Engine/PPTReaderWriter/PPTTraverserImpl.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeArtLimits.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoTextBoxInfo.h"
#include "Engine/OfficeDocument/Drawing/ShapeHelper.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Engine/PPTReaderWriter/PPTPatternTiles.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTHeadersFooters.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/Presentation/MasterSlideBase.h"
#include "Engine/PPT/PlaceholderAtom.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPT/PPTSlideShowRecords.h"
#include "Engine/PPT/PPTSlideTagRecords.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"

#include <algorithm>
#include <limits>

namespace kelmo {

namespace {

constexpr uint16_t kGroupShapeBooleans = 0x03BF;

constexpr double kMasterUnitsPerInch = 576.0;
// msosptNil: a shape record that stands for no object.
constexpr uint16_t kNilShapeType = 0x0FFF;
// A text box and a picture frame are not filled or lined unless they say so.
constexpr uint16_t kTextBoxShapeType = 202, kPictureFrameShapeType = 75;

// Open outlines (an arc, brackets and braces) take the default line but
// not the default fill.
bool TakesDefaultFill(uint16_t shapeType)
{
    constexpr uint16_t kArc = 19, kLeftBracket = 85, kRightBracket = 86, kLeftBrace = 87, kRightBrace = 88;
    return shapeType != kArc && shapeType != kLeftBracket && shapeType != kRightBracket && shapeType != kLeftBrace
        && shapeType != kRightBrace;
}
constexpr uint16_t kPibProperty = 0x0104;
constexpr uint16_t kReadVertices = 0x0145;
// The fill properties past the colour the fill kinds read.
constexpr uint16_t kReadFillType = 0x0180, kReadFillColor = 0x0181, kReadFillBackColor = 0x0183, kReadFillBlip = 0x0186,
                   kReadFillAngle = 0x018B, kReadFillFocus = 0x018C, kReadFillToLeft = 0x018D,
                   kReadFillShadeColors = 0x0197;
constexpr uint32_t kReadFillPattern = 1, kReadFillTexture = 2, kReadFillPicture = 3, kReadFillShade = 4,
                   kReadFillShadeCenter = 5, kReadFillShadeShape = 6, kReadFillShadeScale = 7;
// The stops a shaded fill keeps at most; more are dropped.
constexpr uint32_t kReadMaxShadeStops = 1024;

// A 16.16 fixed-point value.
double ShadeFixedPoint(uint32_t value)
{
    return static_cast<int32_t>(value) / 65536.0;
}

uint32_t ShadeWord(std::span<const uint8_t> bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The model's direction of a centred fill by the point it runs from (the
// writer's points; any other is the bottom right).
int ShadeDirectionOfFocus(double x, double y)
{
    if (x == 0 && y == 1)
        return 1;
    if (x == 0.5 && y == 0.5)
        return 2;
    if (x == 1 && y == 0)
        return 3;
    if (x == 0 && y == 0)
        return 4;
    return 0;
}

// A group container being walked; its model group is on the group stack
// while it is.
struct PendingGroup {
    const OfficeArtSpgrContainer* group;
    // Owned by frames below, so the chain stays valid while walked.
    const PPTGroupFrame* frame;
    size_t next;
};

// Text without a header takes the text type of the main master's style at
// its placeholder's position; other text (4) without one.
int32_t TextTypeOfPlaceholder(const PPTOfficeArtSpContainer& shape, const MainMasterContainer* master)
{
    auto* data = dynamic_cast<const PPTOfficeArtClientData*>(shape.clientData.get());
    const PlaceholderAtom* placeholder = data ? data->GetPlaceholderAtom() : nullptr;
    if (!placeholder || placeholder->position < 0 || !master
        || static_cast<size_t>(placeholder->position) >= master->rgTextMasterStyle.size())
        return 4;
    return master->rgTextMasterStyle[static_cast<size_t>(placeholder->position)]->rh_.recInstance;
}

// A shape whose own properties leave its text's anchor unsaid takes the
// nearest master shape's (a slide's title placeholder is centred or
// bottom-anchored by its master's). The chain is loop-free as set up;
// the count bounds it all the same.
void InheritTextAnchor(KelmoGraphicObjectBase& made, const PPTOfficeArtSpContainer& shape)
{
    constexpr uint16_t kAnchorText = 0x0087;
    constexpr int kMaxMasterShapes = 16;
    auto anchorOf = [](const PPTOfficeArtSpContainer& held) -> const OfficeArtFOPTE* {
        const OfficeArtFOPT* options = held.GetShapePrimaryOptions();
        const OfficeArtFOPTE* entry = options ? options->GetProperty(kAnchorText) : nullptr;
        return entry && !entry->opid.fComplex ? entry : nullptr;
    };
    if (anchorOf(shape))
        return;
    int count = 0;
    for (const PPTOfficeArtSpContainer* master = shape.m_pMasterShape; master && count < kMaxMasterShapes;
         master = master->m_pMasterShape, ++count) {
        if (const OfficeArtFOPTE* entry = anchorOf(*master)) {
            if (RefPtr<KelmoDocumentObject> text = made.GetEmbeddedText(true))
                text->SetTextAlignment_(OfficeTraverser::TextAlignmentFromAnchor(entry->op));
            return;
        }
    }
}

// Whether a shape or one of its master shapes says whether it is lined
// (the line booleans with their use bit); a line whose chain leaves it
// unsaid takes the drawing group's default line.
bool LineSaidByShapeOrMasters(const PPTOfficeArtSpContainer& shape)
{
    constexpr uint16_t kLineBooleans = 0x01FF;
    constexpr uint32_t kUseLine = 0x00080000;
    constexpr int kMaxMasterShapes = 16;
    int count = 0;
    for (const PPTOfficeArtSpContainer* held = &shape; held && count <= kMaxMasterShapes;
         held = held->m_pMasterShape, ++count) {
        const OfficeArtFOPT* options = held->GetShapePrimaryOptions();
        const OfficeArtFOPTE* entry = options ? options->GetProperty(kLineBooleans) : nullptr;
        if (entry && !entry->opid.fComplex && (entry->op & kUseLine))
            return true;
    }
    return false;
}

} // namespace

bool PPTTraverserImpl::ReadClientTextbox(
    const PPTOfficeArtClientTextbox& box, PPTTextBlock& block, int32_t& outlineIndex)
{
    bool found = false;
    outlineIndex = -1;
    for (const Ref<PPTRecordBase>& record : box.m_children.m_records) {
        switch (record->rh_.recType) {
        case TextHeaderAtom::kRecType:
            if (auto* header = dynamic_cast<const TextHeaderAtom*>(record.get()))
                block.textType = header->textType;
            break;
        case TextCharsAtom::kRecType:
        case TextBytesAtom::kRecType:
            if (!found) {
                std::u16string text;
                if (record->DescribeText(text)) {
                    block.text = std::move(text);
                    found = true;
                }
            }
            break;
        case StyleTextPropAtom::kRecType:
            if (!block.style)
                block.style = record.get();
            break;
        case TextRulerAtom::kRecType:
            if (auto* ruler = dynamic_cast<const TextRulerAtom*>(record.get()); ruler && !block.ruler)
                block.ruler = &ruler->ruler;
            break;
        case 0x0FD8:
        case 0x0FF7:
        case 0x0FF8:
        case 0x0FF9:
        case 0x0FFA:
        case 0x1015:
            if (auto* meta = dynamic_cast<const TextMetaCharacterAtom*>(record.get())) {
                block.metaCharacters.emplace_back(meta->position, record->rh_.recType);
                if (const int32_t format = meta->DateFormatIndex(); format >= 0)
                    block.dateFormats.emplace_back(meta->position, format);
            }
            break;
        case TextInteractiveInfoAtom::kRecType:
            block.AddLink(*record);
            break;
        case OutlineTextRefAtom::kRecType:
            if (auto* ref = dynamic_cast<const OutlineTextRefAtom*>(record.get()); ref && outlineIndex < 0) {
                outlineIndex = ref->index;
                found = true;
            }
            break;
        default:
            break;
        }
    }
    return found;
}

namespace {

// The run of a list covering a position, for positions met in order: the
// cursor only moves on, and the last run also covers what lies past the
// runs, so every character gets the formatting of a run that exists.
template <typename Run> class RunCursor {
public:
    explicit RunCursor(const BlockVector<Run>* runs) : m_runs(runs && !runs->empty() ? runs : nullptr)
    {
        if (m_runs)
            m_end = m_runs->front().count;
    }
    const Run* At(uint64_t position)
    {
        if (!m_runs)
            return nullptr;
        while (position >= m_end && m_index + 1 < m_runs->size())
            m_end += (*m_runs)[++m_index].count;
        return &(*m_runs)[m_index];
    }
    // Where the run At gave ends; the last run never does.
    uint64_t End() const { return m_runs && m_index + 1 < m_runs->size() ? m_end : UINT64_MAX; }

private:
    const BlockVector<Run>* m_runs;
    size_t m_index = 0;
    uint64_t m_end = 0;
};

// A traverser answering a shape's paragraph properties from its chain.
class ChainAnswers final : public PPTTraverser {
public:
    explicit ChainAnswers(const PPTTextStyleChain& chain) { m_pTextStyleChain = &chain; }
    SlideBase* GetCurrentSlide() const override { return nullptr; }
};

void FormatCharacters(
    CharacterStyle* style, int32_t level, const TextCFRun* cf, int32_t type, const PPTTextStyleChain& chain)
{
    if (!style)
        return;
    bool flag = false;
    if (chain.HasBold(level, cf, type, &flag))
        style->SetBold_(flag);
    if (chain.HasItalic(level, cf, type, &flag))
        style->SetItalic_(flag);
    if (chain.HasUnderline(level, cf, type, &flag))
        style->SetUnderline_(flag);
    uint32_t color = 0;
    const bool coloured = chain.HasColor(level, cf, type, &color);
    if (coloured)
        style->SetTextColor_(color);
    // A shadowed character casts an unblurred copy about a twenty-second
    // of its size across and down (the distance is for text whose line is
    // 72 points high): black, light grey under black text.
    constexpr double kCharacterShadowDistance = 4.1;
    if (chain.HasShadow(level, cf, type, &flag) && flag) {
        KelmoShadowStyle* shadow = style->GetOrCreateShadowStyle();
        shadow->SetHasShadow_(true);
        shadow->SetShadowStyle_(1);
        shadow->SetAngle_(315);
        shadow->SetDistance_(kCharacterShadowDistance);
        shadow->SetBlur_(0);
        const bool black = !coloured || (color & 0xFFFFFF00u) == 0;
        shadow->GetColor()->SetColor_(black ? 0xC0C0C0FFu : 0x000000FFu);
    }
    int16_t size = 0;
    if (chain.HasFontSize(level, cf, type, &size))
        style->SetFontSize_(size, 1.0);
    RefPtr<String> font;
    if (chain.HasFontName(level, cf, type, font) && font)
        style->SetFontName_(font.get());
    int16_t escapement = 0;
    if (chain.HasEscapement(level, cf, type, &escapement))
        style->SetBaseline_(escapement / 100.0);
}

bool IsSymbolCode(char16_t unit)
{
    return unit >= 0xF020 && unit <= 0xF0FF;
}

// Linked text shows underlined in the scheme's colour of links.
void FormatRun(
    TextRun& run, int32_t level, const TextCFRun* cf, int32_t type, const PPTTextStyleChain& chain, bool linked)
{
    CharacterStyle* style = run.GetOrCreateCharacterStyle();
    FormatCharacters(style, level, cf, type, chain);
    if (!linked || !style)
        return;
    style->SetUnderline_(true);
    uint32_t color = 0;
    if (chain.HasHyperlinkColor(&color))
        style->SetTextColor_(color);
}

// The first link a run starting at position lies in (its end past position),
// else the first link after it; links sorted by their start.
const std::pair<size_t, size_t>* LinkAtOrAfter(const std::vector<std::pair<size_t, size_t>>& links, size_t position)
{
    for (const auto& link : links) {
        if (link.second > position)
            return &link;
    }
    return nullptr;
}

} // namespace

void PPTTraverserImpl::SetShapeText(
    KelmoGraphicObjectBase& shape, const PPTTextBlock& block, const PPTTextStyleChain& chain)
{
    EmbeddedDocument* document = PresentationHelper::GetOrCreateShapeDocument(shape);
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    if (!section)
        return;
    std::u16string_view text = block.text;
    // Without a header the text is of the other kind.
    int32_t type = block.textType >= 0 ? block.textType : 4;
    auto* atom = dynamic_cast<const StyleTextPropAtom*>(block.style);
    RunCursor<TextPFRun> paragraphs(atom ? &atom->rgTextPFRun : nullptr);
    RunCursor<TextCFRun> characters(atom ? &atom->rgTextCFRun : nullptr);
    // The record's text replaces whatever the shape held.
    section->DeleteAllObjects();
    auto field = block.fieldTexts.begin();
    std::vector<KelmoGraphicObjectBase::TextRunPlace> numberRuns;
    std::vector<KelmoGraphicObjectBase::TextRunPlace> footerRuns;
    ChainAnswers answers(chain);
    // The links as sorted, non-overlapping ranges within the text.
    std::vector<std::pair<size_t, size_t>> links;
    for (const auto& [begin, finish] : block.links) {
        if (begin >= 0 && finish > begin && size_t(begin) < text.size())
            links.emplace_back(size_t(begin), std::min(size_t(finish), text.size()));
    }
    std::sort(links.begin(), links.end());
    for (size_t i = 1; i < links.size(); ++i)
        links[i].first = std::max(links[i].first, links[i - 1].second);
    std::erase_if(links, [](const auto& link) { return link.first >= link.second; });
    size_t start = 0;
    for (;;) {
        size_t end = text.find(u'\r', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        const TextPFRun* pf = paragraphs.At(start);
        // The paragraph's number entry is the one its first run names (the
        // first entry where the run holds no style word).
        const TextCFRun* first = characters.At(start);
        const TextPFException9* numbers = nullptr;
        if (block.numbers) {
            const size_t entry
                = first && first->cf.fontStyle ? static_cast<size_t>(first->cf.fontStyle->pp9rt) : size_t { 0 };
            if (entry < block.numbers->items.size())
                numbers = &block.numbers->items[entry].pf9;
        }
        // A paragraph mark keeps the space after the file gives it, so a
        // paragraph ends without ResetParagraph clearing it.
        Paragraph1* paragraph = PPTOfficeArtClientTextbox::CreateParagraph(
            type, *document, atom, pf, answers, true, end == start, numbers);
        if (paragraph) {
            int32_t level = pf ? std::min<int32_t>(pf->indentLevel, PPTTextStyleChain::kMaxLevel) : 0;
            // A bullet before a link keeps the text's own colour, not the link's.
            const std::pair<size_t, size_t>* firstLink = LinkAtOrAfter(links, start);
            ParagraphStyleBase* paragraphStyle = paragraph->GetParagraphStyle();
            auto* bullet = paragraphStyle ? DynamicCast<NonDocumentListLevelStyle>(paragraphStyle->GetListLevelStyle())
                                          : nullptr;
            uint32_t textColor = 0;
            if (firstLink && firstLink->first <= start && start < end && bullet
                && !bullet->HasBits(ListLevelStyleBase::kBulletColor) && chain.HasColor(level, first, type, &textColor))
                bullet->SetBulletOrNumberColor_(textColor);
            // One model run per character run the paragraph meets; a field's
            // character gives way to its text, formatted as it is.
            for (size_t at = start; at < end;) {
                const TextCFRun* cf = characters.At(at);
                size_t until = static_cast<size_t>(std::min<uint64_t>(end, characters.End()));
                while (field != block.fieldTexts.end() && field->first < at)
                    ++field;
                const bool atField = field != block.fieldTexts.end() && field->first == at;
                if (!atField && field != block.fieldTexts.end() && field->first < until)
                    until = field->first;
                if (atField)
                    until = at + 1;
                // A link's ends end runs too.
                const std::pair<size_t, size_t>* link = LinkAtOrAfter(links, at);
                const bool linked = link && link->first <= at;
                if (link)
                    until = std::min(until, linked ? link->second : link->first);
                // Where the style names a symbol font, a symbol face's codes
                // and the text about them are runs of their own, the codes in
                // that font: the text face holds no such characters.
                RefPtr<String> symbolFace;
                bool symbols = false;
                if (!atField && chain.HasSymbolFontName(level, cf, type, symbolFace) && symbolFace
                    && symbolFace->Length()) {
                    symbols = IsSymbolCode(text[at]);
                    for (size_t k = at + 1; k < until; ++k)
                        if (IsSymbolCode(text[k]) != symbols) {
                            until = k;
                            break;
                        }
                }
                if (TextRun* run = paragraph->NewTextRun(BaseChildObject1::kAppend)) {
                    run->SetText_(
                        *String::Create(atField ? std::u16string_view(field->second) : text.substr(at, until - at)));
                    FormatRun(*run, level, cf, type, chain, linked);
                    if (symbols)
                        run->GetOrCreateCharacterStyle()->SetFontName_(symbolFace.get());
                    if (atField
                        && std::binary_search(
                            block.slideNumberFields.begin(), block.slideNumberFields.end(), field->first)
                        && section->GetObjectCount() > 0 && paragraph->GetObjectCount() > 0)
                        numberRuns.emplace_back(section->GetObjectCount() - 1, paragraph->GetObjectCount() - 1);
                    if (atField
                        && std::binary_search(block.footerFields.begin(), block.footerFields.end(), field->first)
                        && section->GetObjectCount() > 0 && paragraph->GetObjectCount() > 0)
                        footerRuns.emplace_back(section->GetObjectCount() - 1, paragraph->GetObjectCount() - 1);
                }
                at = until;
            }
            // An empty paragraph stands as high as its mark's size, as a
            // paragraph end's properties make it in the package format.
            if (start == end) {
                const TextCFRun* mark = characters.At(start);
                FormatCharacters(paragraph->GetOrCreateCharacterStyle(), level, mark, type, chain);
                if (TextRun* run = paragraph->NewTextRun(BaseChildObject1::kAppend)) {
                    run->SetText_(*String::Create(u""));
                    FormatRun(*run, level, mark, type, chain, false);
                }
            }
        }
        if (end >= text.size())
            break;
        start = end + 1;
    }
    shape.SetSlideNumberRuns_(std::move(numberRuns));
    shape.SetFooterRuns_(std::move(footerRuns));
    content->ClearCache();
}

void PPTTextBlock::AddLink(const PPTRecordBase& record)
{
    // Mouse-over ranges show no different; a text lists few links, the
    // cap only bounds a hostile one.
    constexpr size_t kMaxLinks = 4096;
    auto* range = dynamic_cast<const TextInteractiveInfoAtom*>(&record);
    if (!range || record.rh_.recInstance != 0 || range->values.size() < 2 || links.size() >= kMaxLinks)
        return;
    links.emplace_back(range->values[0], range->values[1]);
}

namespace {

std::u16string ASCII(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

void PPTTraverserImpl::FillFieldTexts(PPTTextBlock& block) const
{
    const auto* headersFooters = dynamic_cast<const HeadersFootersContainerBase*>(m_pHeadersFooters);
    if (!headersFooters && m_pDocumentContainer)
        headersFooters = m_pDocumentContainer->slideHF.get();
    auto textOf = [](const PPTRecordBase* record) {
        std::u16string text;
        if (record)
            record->DescribeText(text);
        return text;
    };
    for (const auto& [position, kind] : block.metaCharacters) {
        if (position < 0 || size_t(position) >= block.text.size() || block.text[size_t(position)] == u'\r')
            continue;
        std::optional<std::u16string> shown;
        switch (kind) {
        case 0x0FD8:
            // A master's keeps its character, each slide showing its own
            // number there.
            shown = m_slideNumber > 0 ? ASCII(std::to_string(m_slideNumber))
                                      : std::u16string(1, block.text[size_t(position)]);
            block.slideNumberFields.push_back(size_t(position));
            break;
        case 0x0FFA:
            if (headersFooters && headersFooters->footerAtom)
                shown = textOf(headersFooters->footerAtom.get());
            // A master's shows each slide's own footer there.
            if (m_slideNumber <= 0)
                block.footerFields.push_back(size_t(position));
            break;
        case 0x0FF9:
            if (const auto* notes = dynamic_cast<const NotesHeadersFootersContainer*>(headersFooters))
                shown = textOf(notes->GetHeaderAtom());
            break;
        default:
            // A date: the fixed one the settings give (none when they give
            // no text), else today's in the format the field or the settings
            // name, else the app's own.
            if (headersFooters && headersFooters->hfAtom->fHasUserDate) {
                shown = textOf(headersFooters->userDateAtom.get());
            } else if (std::optional<DateComponents> now = Calendar(false).Fields(Date::Now()->SecondsSince1970())) {
                int32_t format = -1;
                if (kind == 0x0FF7) {
                    for (const auto& [at, index] : block.dateFormats)
                        if (at == position)
                            format = index;
                } else if (kind == 0x0FF8 && headersFooters) {
                    format = headersFooters->hfAtom->formatId;
                }
                shown = PPTHelper::DateFieldText(format, *now);
                if (!shown)
                    shown = ASCII(
                        std::to_string(now->month) + "/" + std::to_string(now->day) + "/" + std::to_string(now->year));
            }
            break;
        }
        if (shown)
            block.fieldTexts.emplace_back(size_t(position), std::move(*shown));
    }
    std::sort(block.fieldTexts.begin(), block.fieldTexts.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(block.slideNumberFields.begin(), block.slideNumberFields.end());
    std::sort(block.footerFields.begin(), block.footerFields.end());
}

PPTTextStyleSources PPTTraverserImpl::SourcesForPage(SlideBase& page, const DocumentContainer* document)
{
    // Parent chains are short; the cap only stops a loop.
    constexpr int kMaxParents = 64;
    PPTTextStyleSources sources;
    sources.document = document;
    sources.slideIsMaster = DynamicCast<MasterSlideBase>(&page) != nullptr;
    SlideBase* slide = &page;
    for (int n = 0; slide && n < kMaxParents && !sources.master; ++n, slide = slide->GetParentSlide())
        sources.master = dynamic_cast<const MainMasterContainer*>(slide->m_pContainer.get());
    // The scheme of the page, or of its parents while it follows theirs; a
    // layout without records has none of its own.
    slide = &page;
    for (int n = 0; slide && n < kMaxParents; ++n, slide = slide->GetParentSlide()) {
        const SlideSchemeColorSchemeAtom* scheme = nullptr;
        bool followsParent = false;
        if (auto* container = dynamic_cast<const SlideContainerBase*>(slide->m_pContainer.get())) {
            scheme = container->slideSchemeColorSchemeAtom.get();
            followsParent = container->slideAtom->slideFlags.fMasterScheme;
        } else if (auto* notes = dynamic_cast<const NotesContainer*>(slide->m_pNotesContainer.get())) {
            scheme = notes->slideSchemeColorSchemeAtom.get();
            followsParent = notes->notesAtom->slideFlags.fMasterScheme;
        } else {
            continue;
        }
        if (scheme && !scheme->rgSchemeColor.empty())
            sources.scheme = &scheme->rgSchemeColor;
        if (!followsParent || !slide->GetParentSlide())
            break;
    }
    return sources;
}

PPTTraverserImpl::PPTTraverserImpl(PPTInfo* info) : PPTTraverser(), m_pPPTInfo(info)
{
    m_pInfo = info;
}

uint32_t PPTTraverserImpl::GetColorFromOfficeArtCOLORREF(uint32_t colorref) const
{
    // fSchemeIndex: the red byte indexes the page's scheme; an index past
    // it, or no scheme, leaves the colour's own bytes.
    constexpr uint32_t kSchemeIndex = 0x08;
    uint32_t red = colorref & 0xFF, green = colorref >> 8 & 0xFF, blue = colorref >> 16 & 0xFF;
    const std::vector<ColorStruct>* scheme = m_sources.scheme;
    if (colorref >> 24 & kSchemeIndex && scheme && red < scheme->size()) {
        const ColorStruct& entry = (*scheme)[red];
        red = entry.red;
        green = entry.green;
        blue = entry.blue;
    }
    return red << 24 | green << 16 | blue << 8 | 0xFF;
}

ImageAttributes1* PPTTraverserImpl::GetPicture(uint32_t index) const
{
    return m_pPPTInfo ? m_pPPTInfo->GetPicture(index) : nullptr;
}

bool PPTTraverserImpl::SetCurrentItemImage(Object* target, ImageAttributes1* picture)
{
    if (PPTTraverser::SetCurrentItemImage(target, picture))
        return true;
    if (!m_pCurrentSlide || !picture)
        return false;
    m_pCurrentSlide->CreateBackground()->SetImage_(picture);
    return true;
}

void PPTTraverserImpl::SetupShapeFillKind(KelmoGraphicObjectBase& shape, const OfficeArtFOPT* options) const
{
    const OfficeArtFOPTE* typeEntry = options ? options->GetProperty(kReadFillType) : nullptr;
    const uint32_t type = typeEntry ? typeEntry->op : 0;
    // Only a fill that is drawn; the picture kinds have no colour of their
    // own, so the solid colour's step passed them by.
    if (type == kReadFillTexture || type == kReadFillPicture) {
        const OfficeArtFOPTE* blip = options->GetProperty(kReadFillBlip);
        ImageAttributes1* picture = blip && blip->op && !blip->opid.fComplex && !DynamicCast<KelmoImage>(&shape)
            ? GetPicture(blip->op - 1)
            : nullptr;
        if (picture && IsFilled(options))
            shape.GetOrCreateFillStyle()->SetImage_(picture);
        return;
    }
    if (type == kReadFillPattern) {
        // The tile is the pattern's picture: a preset's tile is that
        // preset, any other picture a picture pattern; without a picture
        // the fill stays the solid colour its fill colour gave.
        const OfficeArtFOPTE* blip = options->GetProperty(kReadFillBlip);
        ImageAttributes1* tile = blip && blip->op && !blip->opid.fComplex && !DynamicCast<KelmoImage>(&shape)
            ? GetPicture(blip->op - 1)
            : nullptr;
        if (!tile || !tile->GetData() || !IsFilled(options))
            return;
        ReadPatternFill(*shape.GetOrCreateFillStyle(), *options, *tile, [this](uint32_t reference) {
            return reference < 0xFF000000 ? GetColorFromOfficeArtCOLORREF(reference) : 0xFFFFFF00;
        });
        return;
    }
    if (type < kReadFillShade || type > kReadFillShadeScale || !GetFillColor(options, nullptr))
        return;
    ReadShadeFill(*shape.GetOrCreateFillStyle(), *options, type, [this](uint32_t reference) {
        return reference < 0xFF000000 ? GetColorFromOfficeArtCOLORREF(reference) : 0xFFFFFF00;
    });
}

void PPTTraverserImpl::ReadPatternFill(KelmoFillStyle& fill, const OfficeArtFOPT& options, ImageAttributes1& tile,
    const std::function<uint32_t(uint32_t)>& color)
{
    auto colorOf = [&](uint16_t id, uint32_t fallback) {
        const OfficeArtFOPTE* found = options.GetProperty(id);
        return color(found && !found->opid.fComplex ? found->op : fallback);
    };
    KelmoPattern* pattern = fill.GetOrCreatePattern();
    const int preset = tile.m_type == ImageAttributes1::kImageDIB && tile.GetData()
        ? PPTPatternTiles::PatternTypeOfTile(tile.GetData()->Span())
        : -1;
    pattern->SetPatternType_(preset);
    pattern->SetImage_(preset < 0 ? &tile : nullptr);
    pattern->SetForegroundColor_(colorOf(kReadFillColor, 0xFFFFFF));
    pattern->SetBackgroundColor_(colorOf(kReadFillBackColor, 0xFFFFFF));
    fill.SetFillType_(KelmoFillStyle::kFillPattern);
}

void PPTTraverserImpl::ReadShadeFill(
    KelmoFillStyle& fill, const OfficeArtFOPT& options, uint32_t type, const std::function<uint32_t(uint32_t)>& color)
{
    auto value = [&](uint16_t id, uint32_t fallback) {
        const OfficeArtFOPTE* found = options.GetProperty(id);
        return found && !found->opid.fComplex ? found->op : fallback;
    };
    KelmoGradient* gradient = fill.GetOrCreateGradient();
    gradient->DeleteAllGradientColors_();
    if (type == kReadFillShadeCenter) {
        gradient->SetGradientStyle_(2);
        gradient->SetDirection_(ShadeDirectionOfFocus(
            ShadeFixedPoint(value(kReadFillToLeft, 0)), ShadeFixedPoint(value(kReadFillToLeft + 1, 0))));
    } else if (type == kReadFillShadeShape) {
        // The shape's outline shrinks towards the same focus a centred
        // fill's runs from (without one, the bottom right as before).
        gradient->SetGradientStyle_(3);
        gradient->SetDirection_(ShadeDirectionOfFocus(
            ShadeFixedPoint(value(kReadFillToLeft, 0x10000)), ShadeFixedPoint(value(kReadFillToLeft + 1, 0x10000))));
    } else {
        // The records count the angle from the vertical the other way
        // round; a negative angle runs from the back colour's end (the
        // shade turned half a turn), as negative angles are written.
        gradient->SetGradientStyle_(0);
        double angle = ShadeFixedPoint(value(kReadFillAngle, 0));
        if (angle < 0)
            angle += 180;
        gradient->SetAngle_(std::isfinite(angle) ? 90 - angle : 0);
    }
    // The shade colours, each a colour and its place, stand for the two
    // colours when there are any.
    if (const OfficeArtFOPTE* shades = options.GetProperty(kReadFillShadeColors); shades && shades->opid.fComplex) {
        size_t offset = 0;
        RefPtr<IMsoArray> array = IMsoArray::ReadFromByteArray(shades->GetComplexData(), &offset);
        if (array && array->GetStride() == 8) {
            const uint32_t count = std::min<uint32_t>(array->GetElementCount(), kReadMaxShadeStops);
            for (uint32_t i = 0; i < count; ++i) {
                std::span<const uint8_t> element = array->GetElement(i);
                if (element.size() < 8)
                    break;
                const double place = ShadeFixedPoint(ShadeWord(element.subspan(4)));
                gradient->SetGradientColor_(
                    std::isfinite(place) ? std::clamp(place, 0.0, 1.0) : 0, color(ShadeWord(element)));
            }
        }
        if (gradient->GetGraduationColors()->Count() >= 2)
            return;
        gradient->DeleteAllGradientColors_();
    }
    // The focus is where the back colour stands, in per cent; a negative
    // one swaps the colours.
    uint32_t front = color(value(kReadFillColor, 0xFFFFFF)), back = color(value(kReadFillBackColor, 0xFFFFFF));
    auto focus = static_cast<int32_t>(value(kReadFillFocus, 0));
    if (focus < 0) {
        std::swap(front, back);
        focus = focus < -100 ? 100 : -focus;
    }
    focus = std::min(focus, 100);
    if (focus == 0) {
        gradient->SetGradientColor_(0, back);
        gradient->SetGradientColor_(1, front);
    } else {
        gradient->SetGradientColor_(0, front);
        gradient->SetGradientColor_(focus / 100.0, back);
        if (focus < 100)
            gradient->SetGradientColor_(1, front);
    }
}

// The text's own insets (EMU), so text kept clear of a shape's edges stays
// where its writer put it; the box's margins come with the shared properties.
void PPTTraverserImpl::ReadTextInsets(KelmoGraphicObjectBase& shape, const OfficeArtFOPT& options)
{
    struct Inset {
        uint16_t id;
        void (KelmoDocumentObject::*text)(double);
    };
    static constexpr Inset kInsets[] = {
        { 0x0081, &KelmoDocumentObject::SetLeftInset_ },
        { 0x0082, &KelmoDocumentObject::SetTopInset_ },
        { 0x0083, &KelmoDocumentObject::SetRightInset_ },
        { 0x0084, &KelmoDocumentObject::SetBottomInset_ },
    };
    constexpr double kEMUPerInch = 914400.0;
    for (const Inset& inset : kInsets) {
        const OfficeArtFOPTE* entry = options.GetProperty(inset.id);
        if (!entry || entry->opid.fComplex)
            continue;
        const double inches = static_cast<int32_t>(entry->op) / kEMUPerInch;
        if (!(inches >= 0))
            continue;
        if (RefPtr<KelmoDocumentObject> text = shape.GetEmbeddedText(true))
            (text.get()->*inset.text)(inches);
    }
}

void PPTTraverserImpl::SetupDrawnShapeDefaults(
    KelmoGraphicObjectBase& shape, const OfficeArtFOPT* options, bool fillable) const
{
    constexpr uint16_t kFillType = 0x0180, kFillColor = 0x0181, kFillBooleans = 0x01BF, kLineColor = 0x01C0,
                       kLineBooleans = 0x01FF;
    OfficeArtDggContainer* drawingGroup = PPTHelper::GetDrawingGroup(m_pPPTInfo);
    const OfficeArtFOPT* defaults = drawingGroup ? drawingGroup->drawingPrimaryOptions.get() : nullptr;
    auto own = [&](uint16_t id) { return options ? options->GetProperty(id) : nullptr; };
    auto fallback = [&](uint16_t id) { return defaults ? defaults->GetProperty(id) : nullptr; };
    // A boolean said (its use bit set) in the shape's table, else in the
    // defaults, else on.
    auto said = [&](uint16_t id, uint32_t use, uint32_t bit, bool* mine) {
        const OfficeArtFOPTE* entry = own(id);
        *mine = entry && (entry->op & use);
        if (*mine)
            return (entry->op & bit) != 0;
        const OfficeArtFOPTE* base = fallback(id);
        return !base || !(base->op & use) || (base->op & bit) != 0;
    };
    bool mine = false;
    const OfficeArtFOPTE* type = own(kFillType);
    if (fillable && said(kFillBooleans, 0x00100000, 0x10, &mine) && !mine && (!type || type->op == 0)) {
        const OfficeArtFOPTE* color = own(kFillColor) ? own(kFillColor) : fallback(kFillColor);
        shape.SetFillType_(KelmoFillStyle::kFillSolid);
        shape.SetFillColor_(color ? GetColorFromOfficeArtCOLORREF(color->op) : 0xFFFFFFFF);
    }
    if (said(kLineBooleans, 0x00080000, 0x8, &mine) && !mine) {
        shape.GetLineStyle()->SetHasLine_(true);
        if (const OfficeArtFOPTE* color = own(kLineColor) ? nullptr : fallback(kLineColor))
            shape.GetLineStyle()->SetColor_(GetColorFromOfficeArtCOLORREF(color->op));
    }
}

bool PPTTraverserImpl::MakeShape(
    const PPTOfficeArtSpContainer& shape, const PPTGroupFrame* frame, const std::vector<PPTTextBlock>* outline)
{
    KelmoObjectGroup* into = GetCurrentGroup();
    if (!into)
        return false;
    KelmoObjectGroup& group = *into;
    const OfficeArtFSP* fsp = shape.GetShapeProp();
    if (!fsp || fsp->fDeleted || fsp->fBackground)
        return false;
    const OfficeArtFOPT* options = shape.GetShapePrimaryOptions();
    // Some writers give every free-form shape the nil type: one with text or
    // a path of its own is drawn by that path (the text in its box).
    if (fsp->GetInstance() == kNilShapeType && !shape.clientTextbox
        && !(options && options->GetProperty(kReadVertices)))
        return false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (shape.childAnchor && frame) {
        if (!PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(
                *shape.childAnchor, frame, &left, &right, &top, &bottom))
            return false;
    } else if (auto* anchor = dynamic_cast<const PPTOfficeArtClientAnchor*>(shape.clientAnchor.get());
               anchor && anchor->HasRectangle()) {
        left = anchor->left;
        top = anchor->top;
        right = anchor->right;
        bottom = anchor->bottom;
    }
    double x1 = left / kMasterUnitsPerInch, y1 = top / kMasterUnitsPerInch;
    double x2 = right / kMasterUnitsPerInch, y2 = bottom / kMasterUnitsPerInch;
    // A picture frame's BLIP (pib, 1-based into the picture list).
    const OfficeArtFOPTE* pib = options ? options->GetProperty(kPibProperty) : nullptr;
    ImageAttributes1* picture = pib && pib->op && !pib->opid.fComplex ? GetPicture(pib->op - 1) : nullptr;
    KelmoGraphicObjectBase* made = nullptr;
    if (picture) {
        if (auto* image = DynamicCast<KelmoImage>(group.NewImage(x1, y1, x2 - x1, y2 - y1))) {
            image->SetImage(picture);
            made = image;
        }
    } else if (const int connector = ConnectorTypeOfShapeType(fsp->GetInstance()); connector >= 0) {
        // A line or connector is a line of the model, which takes
        // arrowheads.
        made = DynamicCast<KelmoGraphicObjectBase>(group.NewLine(connector, x1, y1, x2, y2));
        if (auto* line = DynamicCast<KelmoLine>(made); line && fsp->GetInstance() == kBentConnector3ShapeType)
            line->SetConnectionPoint_(0.5);
    } else {
        // A nil-typed free form draws as a box where its path cannot be placed.
        const char* preset
            = fsp->GetInstance() == kNilShapeType ? "rect" : OfficeDocumentHelper::PrstFromMSOSPT(fsp->GetInstance());
        Ref<String> presetName = String::CreateFromLatin1(preset ? preset : "rect");
        made = DynamicCast<KelmoGraphicObjectBase>(group.NewRectangle(presetName.get(), x1, y1, x2, y2));
    }
    if (!made)
        return false;
    SetCurrentShape(made);
    AddShapeId(fsp->spid, made, false);
    made->m_pGroupOrShapeContainer = const_cast<PPTOfficeArtSpContainer*>(&shape);
    if (auto* data = dynamic_cast<const PPTOfficeArtClientData*>(shape.clientData.get())) {
        if (const PlaceholderAtom* placeholder = data->GetPlaceholderAtom())
            made->SetShapeType_(PPTHelper::ShapeTypeFromPlaceholderEnum(placeholder->placementId));
    }
    SetupShapeFillColor(options);
    SetupShapeFillKind(*made, options);
    // The master shape gives the line the shape's own properties leave
    // unsaid; those then apply over it.
    const_cast<PPTOfficeArtSpContainer&>(shape).SetupShapeMaster(this);
    shape.SetupShapeLine(this);
    const auto* clientData = dynamic_cast<const PPTOfficeArtClientData*>(shape.clientData.get());
    if (!picture && !fsp->fHaveMaster && fsp->GetInstance() != kTextBoxShapeType
        && fsp->GetInstance() != kPictureFrameShapeType && !(clientData && clientData->GetPlaceholderAtom()))
        SetupDrawnShapeDefaults(*made, options, !DynamicCast<KelmoLine>(made) && TakesDefaultFill(fsp->GetInstance()));
    else if (!picture && fsp->fHaveMaster && DynamicCast<KelmoLine>(made) && !LineSaidByShapeOrMasters(shape))
        SetupDrawnShapeDefaults(*made, options, false);
    if (options) {
        ApplyProperties(*options);
        ReadTextInsets(*made, *options);
    }
    if (shape.clientTextbox)
        InheritTextAnchor(*made, shape);
    // fHidden counts when its use bit is set.
    if (const OfficeArtFOPTE* booleans = options ? options->GetProperty(kGroupShapeBooleans) : nullptr)
        made->SetHidden_((booleans->op & 0x00020002) == 0x00020002);
    // A client anchor holds a quarter-turned shape's box turned about its
    // centre; the model keeps the unturned one.
    double rotation = made->GetRotation();
    if (!(shape.childAnchor && frame) && ShapeHelper::LocationNeedsAdjusting(&rotation)) {
        double x = x1, y = y1, width = x2 - x1, height = y2 - y1;
        ShapeHelper::RotatedToActualLocation(rotation, &x, &y, &width, &height);
        made->SetPosition_(x, y);
        made->DoSetEnd_(x + width, y + height);
    }
    if (fsp->fFlipH)
        made->SetFlipX(true);
    if (fsp->fFlipV)
        made->SetFlipY(true);
    if (auto* box = dynamic_cast<const PPTOfficeArtClientTextbox*>(shape.clientTextbox.get())) {
        PPTTextBlock block;
        int32_t index = -1;
        if (ReadClientTextbox(*box, block, index)) {
            PPTTextStyleSources sources = m_sources;
            // A placeholder takes its master's text styles as a shape
            // linked to a master shape does.
            const auto* data = dynamic_cast<const PPTOfficeArtClientData*>(shape.clientData.get());
            sources.shapeHasMasterShape
                = shape.m_pMasterShape != nullptr || (data && data->GetPlaceholderAtom() != nullptr);
            PPTTextStyleChain chain(sources);
            // Text of the box's own takes its numbers from the shape's tag.
            block.numbers = PPTHelper::GetShapeTextProps9(shape);
            const PPTTextBlock* text = &block;
            if (index >= 0)
                text = outline && static_cast<size_t>(index) < outline->size() ? &(*outline)[static_cast<size_t>(index)]
                                                                               : nullptr;
            // The box's own ruler, else the one kept with the outline text.
            chain.SetRuler(block.ruler ? block.ruler : text ? text->ruler : nullptr);
            if (text && (text->textType < 0 || !text->metaCharacters.empty())) {
                // No header: the type of the master's style at the
                // placeholder's position, else other text.
                PPTTextBlock typed = *text;
                if (typed.textType < 0)
                    typed.textType = TextTypeOfPlaceholder(shape, sources.master);
                FillFieldTexts(typed);
                SetShapeText(*made, typed, chain);
                NoteParagraphs(*made, typed.text);
            } else if (text) {
                SetShapeText(*made, *text, chain);
                NoteParagraphs(*made, text->text);
            }
        }
    }
    SetCurrentShape(nullptr);
    return true;
}

void PPTTraverserImpl::TraverseDrawing(
    SlideBase& page, const DrawingContainer& drawing, const std::vector<PPTTextBlock>* outline)
{
    const PPTOfficeArtDgContainer* dg = drawing.GetDrawing();
    KelmoObjectGroup* top = page.GetObjects();
    if (!dg || !dg->groupShape || !top)
        return;
    m_pCurrentSlide = &page;
    m_sources = SourcesForPage(page, m_pDocumentContainer);
    m_pIdShapeMap.clear();
    ResetEmbeddedParagraphIndex();
    // Frames live here for the whole walk; a group's children point at
    // their group's frame.
    std::vector<std::unique_ptr<PPTGroupFrame>> frames;
    std::vector<PendingGroup> work;
    // The top group's own shape (the first block) carries no object.
    work.push_back({ dg->groupShape.get(), nullptr, 1 });
    PushGroupOntoStack(top);
    while (!work.empty()) {
        PendingGroup& current = work.back();
        if (current.next >= current.group->rgfb.size()) {
            work.pop_back();
            PopGroupFromStack();
            continue;
        }
        const OfficeArtBase* item = current.group->rgfb[current.next++]->GetContainedObject();
        if (auto* shape = dynamic_cast<const PPTOfficeArtSpContainer*>(item)) {
            MakeShape(*shape, current.frame, outline);
            continue;
        }
        auto* nested = dynamic_cast<const OfficeArtSpgrContainer*>(item);
        if (!nested || nested->rgfb.empty() || work.size() > OfficeArtLimits::kMaxGroupDepth)
            continue;
        auto* own = dynamic_cast<const PPTOfficeArtSpContainer*>(nested->rgfb.front()->GetContainedObject());
        const OfficeArtFSP* fsp = own ? own->GetShapeProp() : nullptr;
        if (fsp && (fsp->fDeleted || fsp->GetInstance() == kNilShapeType))
            continue;
        KelmoObjectGroup* parent = GetCurrentGroup();
        KelmoObjectGroup* into = parent ? parent->NewGroup() : nullptr;
        if (!into)
            continue;
        if (fsp)
            AddShapeId(fsp->spid, into, true);
        // The group's own shape record stands for the group in its drawing.
        if (own)
            into->m_pGroupOrShapeContainer = const_cast<PPTOfficeArtSpContainer*>(own);
        // Members are placed on the page, so the group's child space is its
        // own box.
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool placed = false;
        if (own && own->childAnchor && current.frame)
            placed = PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(
                *own->childAnchor, current.frame, &left, &right, &top, &bottom);
        else if (auto* anchor = own ? dynamic_cast<const PPTOfficeArtClientAnchor*>(own->clientAnchor.get()) : nullptr;
                 anchor && anchor->HasRectangle()) {
            left = anchor->left;
            top = anchor->top;
            right = anchor->right;
            bottom = anchor->bottom;
            placed = true;
        }
        if (placed) {
            double x1 = left / kMasterUnitsPerInch, y1 = top / kMasterUnitsPerInch;
            double x2 = right / kMasterUnitsPerInch, y2 = bottom / kMasterUnitsPerInch;
            into->SetPosition_(x1, y1);
            into->DoSetEnd_(x2, y2);
            into->SetChPos_(x1, y1);
            into->SetChEnd_(x2, y2);
            into->SetupWidthHeightChildWidthHeightRatios();
        }
        frames.push_back(std::make_unique<PPTGroupFrame>(PPTGroupFrame { own, current.frame }));
        work.push_back({ nested, frames.back().get(), 1 });
        PushGroupOntoStack(into);
    }
    m_pCurrentSlide = nullptr;
}

void PPTTraverserImpl::TraverseAnimations(Slide& slide, const SlideContainer& container)
{
    m_pCurrentSlide = &slide;
    m_sources = SourcesForPage(slide, m_pDocumentContainer);
    m_animationTimes.clear();
    m_timelines.clear();
    if (container.slideShowSlideInfoAtom)
        HandleSlideShowSlideInfoAtomEnd(*container.slideShowSlideInfoAtom);
    const PP10SlideBinaryTagData* data
        = container.slideProgTagsContainer ? container.slideProgTagsContainer->GetPP10Data() : nullptr;
    if (data && data->extTimeNodeContainer)
        data->extTimeNodeContainer->Traverse(this);
    m_animationTimes.clear();
    m_timelines.clear();
    m_pCurrentSlide = nullptr;
}

void PPTTraverserImpl::HandleSlideShowSlideInfoAtomEnd(const SlideShowSlideInfoAtom& atom)
{
    if (auto* slide = DynamicCast<Slide>(m_pCurrentSlide)) {
        PPTReaderWriter::ReadTransition_(atom, *slide);
        slide->SetHidden_(atom.fHidden);
    }
}

void PPTTraverserImpl::ReadAnimationIfNeeded(
    ExtTimeNodeContainer& node, OfficeBinaryTraverserBase*, ExtTimeNodeContainer& parent)
{
    PPTReaderWriter::ReadAnimationIfNeeded(node, *this, parent);
}

KelmoObjectBase* PPTTraverserImpl::FindShapeById(uint32_t spid, bool* group) const
{
    auto found = m_pIdShapeMap.find(spid);
    if (found == m_pIdShapeMap.end())
        return nullptr;
    if (group)
        *group = found->second.group;
    return found->second.object;
}

void PPTTraverserImpl::NoteParagraphs(const KelmoObjectBase& object, std::u16string_view text)
{
    std::vector<uint32_t>& ends = m_paragraphEnds[&object];
    ends.clear();
    // Texts past 2^32 - 2 characters keep no paragraph map: their ranges
    // stay character ranges.
    if (text.size() >= std::numeric_limits<uint32_t>::max())
        return;
    for (size_t at = 0;;) {
        const size_t mark = text.find(u'\r', at);
        ends.push_back(static_cast<uint32_t>(mark == std::u16string_view::npos ? text.size() : mark));
        if (mark == std::u16string_view::npos)
            break;
        at = mark + 1;
    }
}

std::optional<std::pair<uint32_t, uint32_t>> PPTTraverserImpl::ParagraphsOfRange(
    const KelmoObjectBase* object, uint32_t start, uint32_t end) const
{
    const auto found = m_paragraphEnds.find(object);
    if (found == m_paragraphEnds.end() || found->second.empty() || end <= start)
        return std::nullopt;
    const std::vector<uint32_t>& ends = found->second;
    std::optional<uint32_t> first;
    uint32_t begin = 0;
    for (uint32_t i = 0; i < ends.size(); ++i) {
        if (begin == start)
            first = i;
        // The range ends at this paragraph's end, before or after its mark.
        if (first && (end == ends[i] || end == uint64_t(ends[i]) + 1))
            return std::make_pair(*first, i);
        if (first && end < ends[i])
            return std::nullopt;
        begin = ends[i] + 1;
    }
    return std::nullopt;
}

uint32_t PPTTraverserImpl::GetAnimationTimeOf(const ExtTimeNodeContainer& parent)
{
    auto [at, added] = m_animationTimes.emplace(&parent, 0);
    if (added)
        at->second = PPTReaderWriter::GetAnimationTime(parent);
    return at->second;
}

AnimationTimeline* PPTTraverserImpl::GetTimelineOf(const ExtTimeNodeContainer& node) const
{
    auto found = m_timelines.find(&node);
    if (found != m_timelines.end())
        return found->second;
    return m_pCurrentSlide ? m_pCurrentSlide->GetOrCreateMainAnimationTimeline() : nullptr;
}

void PPTTraverserImpl::SetTimelineOf(const ExtTimeNodeContainer& node, AnimationTimeline* timeline)
{
    m_timelines[&node] = timeline;
}

} // namespace kelmo
