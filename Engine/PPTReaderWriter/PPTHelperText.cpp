/*
 * Translates between the editor's document model and the text records of a presentation, for one
 * shape at a time. SetShapeText drives the work: it finds where the shape's text lives, either in
 * its own text box or in the document's slide list, has CreateTextRecords build fresh text, style
 * and language records from the model, and splices them in beside the records it keeps. Paragraph
 * numbers travel separately, as entries in a tag of the shape's client data that character runs
 * name by index. Run and paragraph counts include each paragraph's end mark, so the counts over a
 * text add up to its length plus one. The remaining functions map alignments, fonts, list types
 * and date formats between the two sides.
 */
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPT/PPTDocumentTextInfo.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTStringRecords.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTTextStyleChain.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Scale of margins, indents and absolute paragraph spacing: a margin of 0.5 inch is stored as 288.
constexpr double kTextUnitsPerInch = 576.0;
constexpr char16_t kLineBreak = 0x000B;
constexpr char16_t kParagraphEnd = 0x000D;
constexpr uint8_t kExplicitRGB = 0xFE;
// Sizes the records' readers take.
constexpr double kLargestFontSize = 4000;
// Longer names are cut to this many units before they are looked up or stored, so the lookup and
// the stored entry agree.
constexpr size_t kFaceNameUnits = 31;

// Record types a client text box's order is checked by.
constexpr uint16_t kMetaCharacterTypes[] = { 0x0FD8, 0x0FF7, 0x0FF8, 0x0FF9, 0x0FFA, 0x1015 };
constexpr uint16_t kInteractiveInfo = 0x0FF2;
constexpr uint16_t kTextInteractiveInfo = 0x0FDF;
constexpr uint16_t kTextBookmark = 0x0FA7;
constexpr uint16_t kTextRuler = 0x0FA6;

// The model's numbered list type of each automatic numbering scheme of the
// records, by scheme.
constexpr int32_t kSchemeListTypes[] = { 7, 8, 10, 11, 13, 15, 17, 18, 3, 5, 4, 6, 9, 12, 14, 16, 25, 24, 19, 21, 20,
    27, 26, 31, 32, 33, 29, 30, 23, 22, 34, 35, 36, 37, 38, 39, 40, 41, 28, 42, 43 };
// The pp9rt index a character run holds is four bits wide.
constexpr size_t kMostNumberEntries = 16;

bool IsTextAtom(uint16_t type)
{
    return type == TextCharsAtom::kRecType || type == TextBytesAtom::kRecType;
}

// The records a text rebuild replaces.
bool IsRebuiltTextRecord(uint16_t type)
{
    return IsTextAtom(type) || type == StyleTextPropAtom::kRecType || type == TextSpecialInfoAtom::kRecType
        || type == MasterTextPropAtom::kRecType;
}

// Clamps before the cast, because converting a double that is out of range for int16_t is
// undefined. 40000 becomes 32767, and NaN or an infinity becomes 0.
int16_t RoundTo16(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int16_t>(std::clamp(std::round(value), -32768.0, 32767.0));
}

// Folds the letters A to Z and nothing else, so face names that differ in the case of an accented
// or non-Latin letter count as different fonts.
char16_t FoldCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameFaceName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

// A null document or one without a font collection gives null, which callers test for.
// documentTextInfo itself is expected to be set.
FontCollectionContainer* FontCollection(const DocumentContainer* document)
{
    return document ? document->documentTextInfo->fontCollection.get() : nullptr;
}

// What a character run's style specifies goes into the exception; what
// it leaves to the masters stays out.
void FillCharacterException(TextCFException& cf, const CharacterStyle* style, DocumentContainer* document)
{
    // With no style the exception stays as constructed, and the run inherits its look.
    if (!style)
        return;
    // Each getter's return value says whether the style specifies the property, and the out value
    // says which way. The two are kept apart because "not bold" and "says nothing about bold" are
    // written differently.
    bool bold = false, italic = false, underline = false;
    const bool hasBold = style->GetBold(&bold);
    const bool hasItalic = style->GetItalic(&italic);
    const bool hasUnderline = style->GetUnderline(&underline);
    if (hasBold || hasItalic || hasUnderline) {
        CFStyle fontStyle;
        fontStyle.bold = bold;
        fontStyle.italic = italic;
        fontStyle.underline = underline;
        // A mask bit marks its property as specified. A style that turns bold off sets masks.bold
        // with fontStyle.bold false, which overrides a bold master; without the mask the master's
        // bold would show.
        cf.masks.bold = hasBold;
        cf.masks.italic = hasItalic;
        cf.masks.underline = hasUnderline;
        cf.fontStyle = fontStyle;
    }
    uint32_t rgba = 0;
    // The colour is packed with red in the top byte, and its lowest byte is dropped: 0x11223344 is
    // stored as 0x11, 0x22, 0x33.
    if (style->GetTextColorInternal(&rgba))
        cf.SetColor(static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
            kExplicitRGB);
    double size = 0;
    // Sizes are stored whole, so 10.5 is written as 11. The clamp to 1 and 4000 comes before the
    // cast, and a size that is not finite is left out.
    if (style->GetFontSize(&size, false) && std::isfinite(size))
        cf.SetSize(static_cast<int16_t>(std::clamp(std::round(size), 1.0, kLargestFontSize)));
    String* name = nullptr;
    // The collection is checked first because GetOrCreateFontIndexRefFromFontName returns 0 when
    // there is none, and 0 would read as a reference to the first font.
    if (style->GetFontName(&name, false) && name && !name->View().empty() && FontCollection(document))
        cf.SetFontRef(PPTHelper::GetOrCreateFontIndexRefFromFontName(document, name));
}

// The paragraph's run: alignment, bullet, indents and spacing as its style
// has them.
void FillParagraphRun(TextPFRun& run, Paragraph1* paragraph, bool empty)
{
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    if (!style)
        return;
    TextPFException& pf = run.pf;
    // Levels run from 0 to 4, and deeper ones are written as 4.
    run.indentLevel = static_cast<uint16_t>(std::min<uint32_t>(style->GetListIndentLevel(), 4));
    // An empty paragraph shows no bullet either way: it keeps its masters'.
    if (!empty) {
        // The mask is set even when the paragraph has no bullet, so that the absence is stated and
        // a bulleted master does not show through.
        ListLevelStyleBase* level = style->GetListLevelStyle();
        pf.masks.hasBullet = true;
        BulletFlags flags;
        flags.fHasBullet = level && level->GetListType() != 0;
        pf.bulletFlags = flags;
    }
    int32_t alignment = 0;
    if (style->GetAlignment(&alignment)) {
        pf.masks.align = true;
        pf.textAlignment = PPTHelper::TextAlignmentEnumFromTextAlignment(alignment);
    }
    // The sign tells the two kinds of spacing apart. A multiple of 1.5 is stored as the percentage
    // 150, while 12 points is stored as -96, in eighths of a point.
    if (LineSpacing* spacing = style->GetLineSpacing()) {
        pf.masks.lineSpacing = true;
        pf.lineSpacing_ = spacing->GetLineSpacingType() == LineSpacing::kMultiple
            ? RoundTo16(spacing->GetMultipler_() * 100.0)
            : RoundTo16(-spacing->GetPointSize() * 8.0);
    }
    if (MarginInfo* margins = style->GetMarginInfo()) {
        // Uses the same sign rule as line spacing: a share of the line becomes a positive
        // percentage, and a distance in inches a negative count of text units.
        auto spacing = [](bool percentage, double value) {
            return percentage ? RoundTo16(value / PPTHelper::kEmsPerSpacingLine * 100.0)
                              : PPTHelper::LogicalUnitParaSpacing(value);
        };
        pf.masks.spaceBefore = true;
        pf.spaceBefore_ = spacing(margins->GetTopMarginIsPercentage_(), margins->GetTopMargin_());
        pf.masks.spaceAfter = true;
        pf.spaceAfter_ = spacing(margins->GetBottomMarginIsPercentage_(), margins->GetBottomMargin_());
        pf.masks.leftMargin = true;
        pf.leftMargin = RoundTo16(margins->GetLeftMargin_() * kTextUnitsPerInch);
        // The model's first-line offset is relative to the left margin, but the record's indent is
        // measured from the same edge as the margin, so the two are added. A margin of 0.5 with an
        // offset of -0.25 gives leftMargin 288 and indent 144, a hanging first line.
        double first = 0;
        if (style->GetFirstLineOffset(&first)) {
            pf.masks.indent = true;
            pf.indent = RoundTo16((margins->GetLeftMargin_() + first) * kTextUnitsPerInch);
        }
    }
}

// A number entry: the scheme and start of a numbered paragraph.
StyleTextProp9 NumberEntry(int32_t scheme, uint32_t start)
{
    // The start number is held to 1 through 32767, so a start of 0 is written as 1 and a large one
    // cannot wrap to a negative value.
    StyleTextProp9 entry;
    entry.pf9.fBulletHasAutoNumber = 1;
    TextAutoNumberScheme numbers;
    numbers.scheme = scheme;
    numbers.startNum = static_cast<int16_t>(std::clamp<uint32_t>(start, 1, INT16_MAX));
    entry.pf9.bulletAutoNumberScheme = numbers;
    return entry;
}

// The entry a paragraph's runs name for its number, added when new; 0 (the
// entry of unnumbered paragraphs) when the paragraph is not numbered or the
// entries are all taken.
int32_t NumberEntryOf(Paragraph1* paragraph, std::vector<StyleTextProp9>& entries)
{
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    ListLevelStyleBase* level = style ? style->GetListLevelStyle() : nullptr;
    if (!level || ListLevelStyleBase::ListStyleFromType(level->GetListType()) != ListLevelStyleBase::kListStyleNumbered)
        return 0;
    // A level whose kStartAt bit is clear has no start of its own and counts from 1.
    StyleTextProp9 wanted = NumberEntry(PPTHelper::AutoNumberSchemeFromListType(level->GetListType()),
        level->HasBits(ListLevelStyleBase::kStartAt) ? level->GetStartAt() : 1);
    // The search skips entry 0, which has no scheme to dereference; the later ones come from
    // NumberEntry, which sets it. Paragraphs with equal scheme and start share an entry, so three
    // items of one list add one entry between them.
    for (size_t i = 1; i < entries.size(); ++i) {
        const TextAutoNumberScheme& have = *entries[i].pf9.bulletAutoNumberScheme;
        if (have.scheme == wanted.pf9.bulletAutoNumberScheme->scheme
            && have.startNum == wanted.pf9.bulletAutoNumberScheme->startNum)
            return static_cast<int32_t>(i);
    }
    // Entry 0 counts towards the limit, so a text can hold 15 different numberings. A paragraph
    // needing a sixteenth is written without its number, since its index would not fit the run's
    // four bits.
    if (entries.size() >= kMostNumberEntries)
        return 0;
    entries.push_back(std::move(wanted));
    return static_cast<int32_t>(entries.size() - 1);
}

// The entry's record in a slide list.
PPTRecordBase* Item(const SlideListWithTextSubContainerOrAtom& entry)
{
    return dynamic_cast<PPTRecordBase*>(entry.m_pContainedItem_.get());
}

Ref<SlideListWithTextSubContainerOrAtom> Entry(Ref<PPTRecordBase> record)
{
    Ref<SlideListWithTextSubContainerOrAtom> entry = SlideListWithTextSubContainerOrAtom::Create();
    entry->m_pContainedItem_ = record.get();
    return entry;
}

// The language of the first special-info run among records, else the
// deck's default text language (readers take a new run's language for the
// deck's), else the fixed default.
template <typename Records, typename Get>
uint16_t LanguageOf(const Records& records, Get get, const DocumentContainer* document)
{
    // The get callback unwraps an element to its record, which lets one search serve both a text
    // box's records and the wrapped entries of the slide list. An atom without runs, or whose
    // first run has no language, is passed over.
    for (const auto& record : records) {
        auto* info = dynamic_cast<TextSpecialInfoAtom*>(get(record));
        if (info && !info->rgSIRun.empty() && info->rgSIRun.front().si.lid)
            return *info->rgSIRun.front().si.lid;
    }
    return PPTHelper::DeckTextLanguage(document);
}

} // namespace

// Used when a text names no language of its own, so that text added to a deck follows the deck's
// default.
uint16_t PPTHelper::DeckTextLanguage(const DocumentContainer* document)
{
    const TextSIExceptionAtom* defaults = document ? document->documentTextInfo->textSIDefaultsAtom.get() : nullptr;
    if (defaults && defaults->textSIException.lid)
        return *defaults->textSIException.lid;
    return kDefaultTextLanguage;
}

int32_t PPTHelper::ListTypeFromAutoNumberScheme(int32_t scheme)
{
    // Schemes outside the table give 0, which FillParagraphRun treats as no bullet. Scheme 3 gives
    // list type 11.
    return scheme >= 0 && static_cast<size_t>(scheme) < std::size(kSchemeListTypes) ? kSchemeListTypes[scheme] : 0;
}

// The inverse of ListTypeFromAutoNumberScheme. No list type occurs twice in the table, so schemes
// 0 to 40 survive a round trip. A type that is not listed falls back to kArabicPeriodScheme, which
// keeps the paragraph numbered.
int32_t PPTHelper::AutoNumberSchemeFromListType(int32_t type)
{
    const auto* found = std::find(std::begin(kSchemeListTypes), std::end(kSchemeListTypes), type);
    return found == std::end(kSchemeListTypes) ? kArabicPeriodScheme
                                               : static_cast<int32_t>(found - std::begin(kSchemeListTypes));
}

namespace {

// Looks through each tags container of the client data, since the wanted tag may sit beside tags
// of other versions. The pointer returned is borrowed from the shape's records.
ShapeProgBinaryTagContainer* VersionNineTag(const PPTOfficeArtClientData& data)
{
    for (const Ref<PPTRecordBase>& child : data.m_children.m_records) {
        auto* tags = dynamic_cast<ShapeProgTagsContainer*>(child.get());
        if (!tags)
            continue;
        for (const Ref<PPTRecordBase>& tag : tags->m_children.m_records) {
            auto* binary = dynamic_cast<ShapeProgBinaryTagContainer*>(tag.get());
            if (binary && binary->GetVersion() == 9)
                return binary;
        }
    }
    return nullptr;
}

// Gives null both for a null tag and for data held as some other record class. SetShapeTextProps9
// tells those cases apart by testing the tag itself.
ShapeTextPropsTagData* TagData(const ShapeProgBinaryTagContainer* tag)
{
    return tag ? dynamic_cast<ShapeTextPropsTagData*>(tag->m_children.Find(ShapeTextPropsTagData::kRecType)) : nullptr;
}

} // namespace

// Goes down from client data to the version 9 tag, its data and then the atom, and returns null as
// soon as one level is absent. The result is borrowed: it belongs to the shape's records and may
// go when SetShapeTextProps9 replaces it.
StyleTextProp9Atom* PPTHelper::GetShapeTextProps9(const OfficeArtSpContainer& shape)
{
    auto* data = dynamic_cast<const PPTOfficeArtClientData*>(shape.clientData.get());
    ShapeTextPropsTagData* tagData = data ? TagData(VersionNineTag(*data)) : nullptr;
    return tagData ? dynamic_cast<StyleTextProp9Atom*>(tagData->m_children.Find(StyleTextProp9Atom::kRecType))
                   : nullptr;
}

// Stores the number entries in the shape, reusing as much of the tag structure as is there and
// building the rest. Null props removes the atom and creates nothing; the emptied tag stays in
// place.
void PPTHelper::SetShapeTextProps9(OfficeArtSpContainer& shape, RefPtr<StyleTextProp9Atom> props)
{
    // Client data is created just when there is something to store, so clearing a plain shape
    // leaves it unchanged.
    if (!shape.clientData) {
        if (!props)
            return;
        shape.clientData = PPTOfficeArtClientData::Create();
    }
    auto* data = dynamic_cast<PPTOfficeArtClientData*>(shape.clientData.get());
    // Client data of another class has no place for these tags and is left alone.
    if (!data)
        return;
    ShapeProgBinaryTagContainer* tag = VersionNineTag(*data);
    ShapeTextPropsTagData* tagData = TagData(tag);
    if (tagData) {
        auto& children = tagData->m_children.m_records;
        // Matches by record type rather than class, so an atom that was read into a different
        // class is replaced instead of getting a second one beside it.
        auto at = std::find_if(children.begin(), children.end(),
            [](const Ref<PPTRecordBase>& child) { return child->rh_.recType == StyleTextProp9Atom::kRecType; });
        if (!props) {
            if (at != children.end())
                children.erase(at);
        } else if (at != children.end()) {
            *at = *props;
        } else {
            children.insert(children.begin(), *props);
        }
        return;
    }
    if (!props)
        return;
    Ref<ShapeTextPropsTagData> made = ShapeTextPropsTagData::Create();
    made->m_children.m_records.push_back(*props);
    if (tag) {
        // Data that did not read as text properties gives way to them.
        auto& children = tag->m_children.m_records;
        std::erase_if(children,
            [](const Ref<PPTRecordBase>& child) { return child->rh_.recType == ShapeTextPropsTagData::kRecType; });
        children.push_back(made);
        return;
    }
    Ref<TagNameAtom> name = TagNameAtom::Create();
    name->m_str.SetString(String::Create(u"___PPT9").get());
    Ref<ShapeProgBinaryTagContainer> binary = ShapeProgBinaryTagContainer::Create();
    binary->m_children.m_records.push_back(name);
    binary->m_children.m_records.push_back(made);
    // An existing tags container is reused so that the shape's other tags stay next to the new
    // one. The raw pointer outlives the local reference below because m_records holds its own.
    ShapeProgTagsContainer* tags
        = dynamic_cast<ShapeProgTagsContainer*>(data->m_children.Find(ShapeProgTagsContainer::kRecType));
    if (!tags) {
        Ref<ShapeProgTagsContainer> fresh = ShapeProgTagsContainer::Create();
        tags = fresh.get();
        data->m_children.m_records.push_back(fresh);
    }
    tags->m_children.m_records.push_back(binary);
}

// Alignments 0 to 4 have the same values on both sides. Anything else becomes 0.
int32_t PPTHelper::TextAlignmentEnumFromTextAlignment(int32_t alignment)
{
    return alignment >= 0 && alignment <= 4 ? alignment : 0;
}

// Returns a negative count, which marks an absolute distance: 0.1 inch becomes -57.6 and is
// rounded to -58.
int16_t PPTHelper::LogicalUnitParaSpacing(double inches)
{
    return RoundTo16(-inches * kTextUnitsPerInch);
}

// Writes the low byte of each unit from offset on, and returns the position after the last byte,
// ready to be the next call's offset: "abc" at offset 4 with a terminator returns 8. The buffer
// grows when needed but never shrinks, and resize fills a gap before offset with zeros. Characters
// above 0xFF lose their high byte.
uint32_t PPTHelper::AnsiStringToData(
    std::u16string_view text, std::vector<uint8_t>& buffer, uint32_t offset, bool terminate)
{
    size_t end = static_cast<size_t>(offset) + text.size() + (terminate ? 1 : 0);
    if (buffer.size() < end)
        buffer.resize(end);
    for (size_t i = 0; i < text.size(); ++i)
        buffer[offset + i] = static_cast<uint8_t>(text[i] & 0xFF);
    if (terminate)
        buffer[offset + text.size()] = 0;
    return static_cast<uint32_t>(end);
}

// Finds the first entry with the same name, ignoring ASCII case. A null index makes this a plain
// test for presence, and on failure *index is left as it was.
bool PPTHelper::FontIndexRefFromFontName(const DocumentContainer* document, const String* name, uint16_t* index)
{
    const FontCollectionContainer* fonts = FontCollection(document);
    if (!name || !fonts)
        return false;
    for (size_t i = 0; i < fonts->rgFontCollectionEntry.size() && i <= UINT16_MAX; ++i) {
        if (SameFaceName(fonts->rgFontCollectionEntry[i].fontEntityAtom->GetFaceName(), name->View())) {
            if (index)
                *index = static_cast<uint16_t>(i);
            return true;
        }
    }
    return false;
}

// Returns the position of the font's entry, appending one when the name is new. Entries are
// appended rather than inserted, because runs refer to fonts by position and an insertion would
// shift those references. 0 is also the result when there is no collection or no name.
uint16_t PPTHelper::GetOrCreateFontIndexRefFromFontName(DocumentContainer* document, const String* name)
{
    FontCollectionContainer* fonts = FontCollection(document);
    if (!fonts || !name)
        return 0;
    std::u16string_view face = name->View().substr(0, kFaceNameUnits);
    uint16_t index = 0;
    // A name cut to 31 units finds the entry made for it before.
    if (FontIndexRefFromFontName(document, String::Create(std::u16string(face)).get(), &index))
        return index;
    // The new entry's index is the current size, which has to fit 16 bits: at 65535 entries one
    // more can be added, at 65536 none.
    if (fonts->rgFontCollectionEntry.size() > UINT16_MAX)
        return 0;
    FontCollectionEntry entry;
    std::copy(face.begin(), face.end(), entry.fontEntityAtom->lfFaceName.begin());
    entry.fontEntityAtom->lfPitchAndFamily = 0xAC;
    fonts->rgFontCollectionEntry.push_back(std::move(entry));
    // Called once the list has changed, as SetShapeText does for the slide list.
    fonts->ForgetReadOrder();
    return static_cast<uint16_t>(fonts->rgFontCollectionEntry.size() - 1);
}

RefPtr<String> PPTHelper::FontNameFromFontIndexRef(const DocumentContainer* document, uint32_t index)
{
    const FontCollectionContainer* fonts = FontCollection(document);
    const FontEntityAtom* font = fonts ? fonts->GetFont(index) : nullptr;
    return font ? RefPtr<String>(String::Create(font->GetFaceName())) : nullptr;
}

// Resolves an outline reference to a text header in the slide list. The list is flat: a persist
// atom opens a slide's stretch, and each header in it starts one text. With entries P1 H c P2 H c
// H c, the slide of P2 and index 0, begin is 4 and end is 6; index 1 gives 6 and 8. A caller that
// passes end must pass begin too, because the closing scan reads it.
TextHeaderAtom* PPTHelper::GetTextAtomsByRefEx(const DocumentContainer* document, uint32_t slidePersistId,
    const OutlineTextRefAtom& reference, size_t* begin, size_t* end)
{
    if (!document || !document->slideList || reference.index < 0)
        return nullptr;
    const auto& entries = document->slideList->rgChildRec;
    bool inside = false;
    int32_t seen = 0;
    TextHeaderAtom* found = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (SlidePersistAtom* persist = entries[i]->GetSlidePersistAtom()) {
            // A persist atom after the wanted slide's stretch starts another slide, so the search
            // stops there, with or without a result.
            if (inside || found)
                break;
            inside = persist->persistIdRef == slidePersistId;
            continue;
        }
        PPTRecordBase* item = Item(*entries[i]);
        if (!inside || !item || item->rh_.recType != TextHeaderAtom::kRecType)
            continue;
        // The next header of the same slide closes the block, and end points at it.
        if (found) {
            if (end)
                *end = i;
            return found;
        }
        if (seen++ == reference.index) {
            found = dynamic_cast<TextHeaderAtom*>(item);
            if (begin)
                *begin = i;
            if (!found)
                return nullptr;
        }
    }
    // Reached when no further header closed the block. The end of the list is the first answer,
    // and the scan below pulls it back to a persist atom if one follows.
    if (found && end)
        *end = entries.size();
    // The block ends at the next persist atom when one stopped the walk.
    if (found && end) {
        for (size_t i = *begin + 1; i < entries.size(); ++i) {
            if (entries[i]->GetSlidePersistAtom()) {
                *end = i;
                break;
            }
        }
    }
    return found;
}

// Flattens the first section of the model into one text with parallel runs. Paragraphs "ab" and
// "c" give four units of text, paragraph counts 3 and 2, and a language run of 5: the last
// paragraph's mark is counted but not written. The caller decides where the records go.
PPTHelper::TextRecords PPTHelper::CreateTextRecords(
    EmbeddedDocument* document, DocumentContainer* documentContainer, uint16_t language)
{
    TextRecords records { TextCharsAtom::Create(), StyleTextPropAtom::Create(), TextSpecialInfoAtom::Create(),
        nullptr };
    std::u16string text;
    StyleTextPropAtom& style = *records.style;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // A null document, or content whose first object is not a section, leaves count at 0 and ends
    // in the empty-text case below.
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    uint32_t position = 0;
    const uint32_t count = section ? section->GetObjectCount() : 0;
    // The last paragraph has to be known beforehand, since objects that are not paragraphs may
    // follow it in the section.
    uint32_t lastParagraph = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (DynamicCast<Paragraph1>(section->GetObject(i)))
            lastParagraph = i;
    }
    bool anyParagraph = false;
    // Entry 0 is the unnumbered paragraphs'.
    std::vector<StyleTextProp9> numbers(1);
    for (uint32_t i = 0; i < count; ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        if (!paragraph)
            continue;
        anyParagraph = true;
        // Remembers where this paragraph's character runs begin, so that a number found later can
        // be written to them all.
        const size_t firstRun = style.rgTextCFRun.size();
        uint32_t length = 0;
        TextCFRun* last = nullptr;
        const uint32_t runs = paragraph->GetObjectCount();
        for (uint32_t r = 0; r < runs; ++r) {
            auto* run = DynamicCast<TextRun>(paragraph->GetObject(r));
            String* runText = run ? run->GetText_() : nullptr;
            std::u16string_view view = runText ? runText->View() : std::u16string_view();
            // Objects that are not text runs, and runs without text, add nothing to the text and
            // get no character run.
            if (!run || view.empty())
                continue;
            style.rgTextCFRun.emplace_back(position + length);
            // Points into the vector, so it holds just until the next emplace_back and is taken
            // anew after each one.
            last = &style.rgTextCFRun.back();
            last->count = static_cast<uint32_t>(view.size());
            FillCharacterException(last->cf, run->GetCharacterStyle(), documentContainer);
            // Each unit is replaced by exactly one unit, which keeps the run counts right. A
            // paragraph end inside a run becomes a line break, because written as it is it would
            // start a paragraph that has no paragraph run.
            for (char16_t c : view)
                text += c == u'\u2028' ? kLineBreak : c == kParagraphEnd ? kLineBreak : c;
            length += static_cast<uint32_t>(view.size());
        }
        if (!last && runs) {
            // An empty paragraph's mark takes its last run's formatting.
            auto* run = DynamicCast<TextRun>(paragraph->GetObject(runs - 1));
            // The count starts at 0 because the paragraph's mark is added to it below, as for any
            // other last run.
            style.rgTextCFRun.emplace_back(position);
            last = &style.rgTextCFRun.back();
            last->count = 0;
            if (run)
                FillCharacterException(last->cf, run->GetCharacterStyle(), documentContainer);
        }
        if (i != lastParagraph)
            text += kParagraphEnd;
        style.rgTextPFRun.emplace_back(position);
        TextPFRun& pf = style.rgTextPFRun.back();
        // The extra one is the paragraph's mark, counted for the last paragraph as well.
        pf.count = length + 1;
        FillParagraphRun(pf, paragraph, length == 0);
        // The mark belongs to the paragraph's last character run. A paragraph holding no objects
        // at all gets an unformatted run of one unit, so both run lists cover the same length.
        if (last)
            last->count += 1;
        else
            style.rgTextCFRun.emplace_back(position).count = 1;
        position += pf.count;
        // An empty paragraph takes no number and uses up no entry.
        if (const int32_t entry = length ? NumberEntryOf(paragraph, numbers) : 0) {
            for (size_t r = firstRun; r < style.rgTextCFRun.size(); ++r) {
                TextCFException& cf = style.rgTextCFRun[r].cf;
                cf.masks.fHasStyle = 0xF;
                // The style is created just when missing, so bold, italic and underline set
                // earlier are kept.
                if (!cf.fontStyle)
                    cf.fontStyle.emplace();
                cf.fontStyle->pp9rt = entry;
            }
        }
    }
    // With no numbered paragraph, numbers stays null, and SetShapeText can tell that there is
    // nothing to store.
    if (numbers.size() > 1) {
        records.numbers = StyleTextProp9Atom::Create();
        records.numbers->items = std::move(numbers);
    }
    // An empty text still has its one mark, so each list gets a run of length 1.
    if (!anyParagraph) {
        style.rgTextPFRun.emplace_back(0).count = 1;
        style.rgTextCFRun.emplace_back(0).count = 1;
    }
    // Written as UTF-16 with the low byte first: 'A' becomes 41 00.
    std::vector<uint8_t> bytes(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    records.chars->SetData(std::move(bytes));
    TextSIRun run;
    // A single language run covers the whole text and its final mark, matching the sum of the
    // paragraph counts.
    run.count = static_cast<uint32_t>(text.size()) + 1;
    run.si.SetSpell(false, false, false);
    run.si.SetLang(language);
    run.si.SetAltLang(0);
    records.specialInfo->rgSIRun.push_back(run);
    return records;
}

// Sorts a text box's records into their required order in place, and returns whether it has one
// header and style to lead with, at most one text atom, and a text range for each link it took.
// The sorting goes on after a failed check. Unrecognised records end up behind the others.
bool PPTHelper::ValidateShapeTextBox(BlockVector<Ref<PPTRecordBase>>& records)
{
    size_t next = 0;
    auto typeAt = [&](size_t i) { return records[i]->rh_.recType; };
    // Moves the first record from next on that fits to next.
    auto take = [&](auto fits) {
        // Records before next are already in place. The swap puts the displaced record where the
        // found one stood, so records still waiting can change order among themselves.
        for (size_t i = next; i < records.size(); ++i) {
            if (fits(typeAt(i))) {
                std::swap(records[next], records[i]);
                ++next;
                return true;
            }
        }
        return false;
    };
    auto takeAll = [&](auto fits) {
        while (take(fits)) { }
    };
    bool valid = take([](uint16_t type) { return type == TextHeaderAtom::kRecType; });
    // A box without a text atom passes; a second one makes the box invalid, though it is still
    // moved up.
    if (take(IsTextAtom) && take(IsTextAtom))
        valid = false;
    // The take stands left of && so that the style record is moved even when valid is already
    // false.
    valid = take([](uint16_t type) { return type == StyleTextPropAtom::kRecType; }) && valid;
    for (uint16_t kind : kMetaCharacterTypes)
        takeAll([kind](uint16_t type) { return type == kind; });
    takeAll([](uint16_t type) { return type == kTextBookmark; });
    takeAll([](uint16_t type) { return type == TextSpecialInfoAtom::kRecType; });
    // Each link, then the text range it acts on.
    bool open = false;
    // Pairs links with ranges in the order found: link, link, range, range becomes link, range,
    // link, range. A link with no range left ends the loop and makes the result false.
    while (take([](uint16_t type) { return type == kInteractiveInfo; })) {
        open = !take([](uint16_t type) { return type == kTextInteractiveInfo; });
        if (open)
            break;
    }
    takeAll([](uint16_t type) { return type == kTextRuler || type == MasterTextPropAtom::kRecType; });
    return valid && !open;
}

// Replaces a shape's text with the document's. It returns false when the object is not a shape
// container or its text box is of another class, and true once the text is written. Text reached
// through an outline reference is changed in the slide list and the box left alone; other text is
// changed in the box.
bool PPTHelper::SetShapeText(Object* shapeContainer, EmbeddedDocument* document, uint32_t slidePersistId, PPTInfo* info)
{
    auto* shape = dynamic_cast<OfficeArtSpContainer*>(shapeContainer);
    if (!shape)
        return false;
    DocumentContainer* documentContainer = GetDocumentContainer(info);
    // A new box starts with a header, so the steps below can treat it like one that was read.
    if (!shape->clientTextbox) {
        bool made = false;
        if (!dynamic_cast<PPTOfficeArtClientTextbox*>(shape->GetOrCreateClientTextBox(&made)))
            return false;
        auto* box = static_cast<PPTOfficeArtClientTextbox*>(shape->clientTextbox.get());
        Ref<TextHeaderAtom> header = TextHeaderAtom::Create();
        header->textType = PPTTextStyleChain::kOtherText;
        box->m_children.m_records.push_back(header);
    }
    auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(shape->clientTextbox.get());
    if (!box)
        return false;
    BlockVector<Ref<PPTRecordBase>>& children = box->m_children.m_records;

    // Text kept in the slide list is rewritten where the reference points.
    for (const Ref<PPTRecordBase>& child : children) {
        auto* reference = dynamic_cast<OutlineTextRefAtom*>(child.get());
        size_t begin = 0, end = 0;
        TextHeaderAtom* header
            = reference ? GetTextAtomsByRefEx(documentContainer, slidePersistId, *reference, &begin, &end) : nullptr;
        // A reference that resolves to nothing is passed over, and the text is then written into
        // the box itself.
        if (!header)
            continue;
        auto& entries = documentContainer->slideList->rgChildRec;
        using Entries = std::remove_reference_t<decltype(entries)>;
        // Starting one past the header leaves the header, and with it the text's type, untouched.
        auto first = entries.begin() + static_cast<std::ptrdiff_t>(begin) + 1;
        auto last = entries.begin() + static_cast<std::ptrdiff_t>(end);
        // The old language has to be read now, while the old special-info record is still in the
        // list.
        uint16_t language = LanguageOf(
            Entries(first, last), [](const auto& entry) { return Item(*entry); }, documentContainer);
        TextRecords made = CreateTextRecords(document, documentContainer, language);
        // Slide-list text takes its numbers from the document's outline
        // properties, which are kept as read: its runs name none.
        for (TextCFRun& run : made.style->rgTextCFRun)
            if (run.cf.fontStyle)
                run.cf.fontStyle->pp9rt = 0;
        // Collects what the rebuild does not replace, such as links and bookmarks, in its old
        // order, to follow the three new records.
        Entries block;
        for (auto at = first; at != last; ++at) {
            PPTRecordBase* item = Item(**at);
            if (!item || !IsRebuiltTextRecord(item->rh_.recType))
                block.push_back(*at);
        }
        block.insert(block.begin(), { Entry(made.chars), Entry(made.style), Entry(made.specialInfo) });
        entries.erase(first, last);
        // The position is worked out again from begin, because the erase has invalidated first and
        // last.
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(begin) + 1, block.begin(), block.end());
        documentContainer->slideList->ForgetReadOrder();
        return true;
    }

    // Read before the erase below removes the special-info record that holds the language.
    uint16_t language = LanguageOf(
        children, [](const Ref<PPTRecordBase>& record) { return record.get(); }, documentContainer);
    // A reference naming no text leaves the box without a header: the
    // text type comes from its placeholder, as it did when read.
    const bool referenced = std::any_of(children.begin(), children.end(),
        [](const Ref<PPTRecordBase>& record) { return record->rh_.recType == OutlineTextRefAtom::kRecType; });
    // An unresolved reference is dropped with the old text, since the box now carries its own.
    // That is why referenced is worked out beforehand.
    std::erase_if(children, [](const Ref<PPTRecordBase>& record) {
        return IsRebuiltTextRecord(record->rh_.recType) || record->rh_.recType == OutlineTextRefAtom::kRecType;
    });
    const bool hasHeader = std::any_of(children.begin(), children.end(),
        [](const Ref<PPTRecordBase>& record) { return record->rh_.recType == TextHeaderAtom::kRecType; });
    if (!hasHeader && !referenced) {
        Ref<TextHeaderAtom> header = TextHeaderAtom::Create();
        header->textType = PPTTextStyleChain::kOtherText;
        children.insert(children.begin(), header);
    }
    TextRecords made = CreateTextRecords(document, documentContainer, language);
    // The runs' numbers, and none left from the text before.
    StyleTextProp9Atom* had = GetShapeTextProps9(*shape);
    // Runs when the new text has numbers or the old one had. In the second case a list with one
    // plain entry replaces the old entries.
    if (made.numbers || had) {
        RefPtr<StyleTextProp9Atom> numbers = made.numbers;
        if (!numbers) {
            numbers = StyleTextProp9Atom::Create();
            numbers->items.emplace_back();
        }
        // The unnumbered entry keeps what the old first one says besides
        // numbers (a picture bullet).
        if (had && !had->items.empty()) {
            StyleTextProp9 first = had->items.front();
            first.pf9.fBulletHasAutoNumber.reset();
            first.pf9.bulletAutoNumberScheme.reset();
            numbers->items.front() = first;
        }
        // Comes after the old first entry is copied, because storing the new atom takes the one
        // had points to out of the shape.
        SetShapeTextProps9(*shape, numbers);
    }
    children.push_back(made.chars);
    children.push_back(made.style);
    children.push_back(made.specialInfo);
    // Called for its ordering, and the result is not used. The new records were added at the end,
    // so header, ruler, text, style, language becomes header, text, style, language, ruler.
    ValidateShapeTextBox(children);
    return true;
}

} // namespace kelmo

namespace kelmo {

// Sets the text type that matches a placeholder, creating the text box if the shape has none. An
// existing header is changed in place; a new one goes to the front, where ValidateShapeTextBox
// expects it. Returns false if there is no usable text box.
bool PPTHelper::SetShapeType(Object* shapeContainer, int32_t placeholderType)
{
    auto* shape = dynamic_cast<OfficeArtSpContainer*>(shapeContainer);
    bool made = false;
    auto* box = shape ? dynamic_cast<PPTOfficeArtClientTextbox*>(shape->GetOrCreateClientTextBox(&made)) : nullptr;
    if (!box)
        return false;
    const int32_t textType = TextTypeEnumFromShapeType(placeholderType);
    BlockVector<Ref<PPTRecordBase>>& children = box->m_children.m_records;
    for (const Ref<PPTRecordBase>& child : children) {
        if (auto* header = dynamic_cast<TextHeaderAtom*>(child.get())) {
            header->textType = textType;
            return true;
        }
    }
    Ref<TextHeaderAtom> header = TextHeaderAtom::Create();
    header->textType = textType;
    children.insert(children.begin(), header);
    return true;
}

// Renders a date field as fixed English text, whatever the locale. It gives no value for a format
// outside 0 to 12, or for a month or weekday that would index past the name tables. Weekdays count
// from 1 for Sunday. Day and time are not range-checked.
std::optional<std::u16string> PPTHelper::DateFieldText(int32_t format, const DateComponents& when)
{
    static constexpr const char* kMonths[] = { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" };
    static constexpr const char* kWeekdays[]
        = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    if (format < 0 || format > 12 || when.month < 1 || when.month > 12 || when.weekday < 1 || when.weekday > 7)
        return std::nullopt;
    auto two = [](int64_t value) {
        // The second modulo keeps the result in 0 to 99 for negative values too, so both
        // characters are digits: 2024 gives "24" and -5 gives "95".
        const int64_t v = ((value % 100) + 100) % 100;
        return std::string(1, char('0' + v / 10)) + char('0' + v % 10);
    };
    const std::string month = kMonths[when.month - 1];
    const std::string shortDate = two(when.month) + "/" + two(when.day) + "/" + two(when.year);
    const std::string longDate = month + " " + std::to_string(when.day) + ", " + std::to_string(when.year);
    // Hours 0 and 12 both show as 12, told apart by the suffix. With 7 minutes past, hour 0 gives
    // "12:07 AM" and hour 15 gives "03:07 PM".
    const int64_t hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
    const std::string half = when.hour < 12 ? " AM" : " PM";
    const std::string hm = two(when.hour) + ":" + two(when.minute), hms = hm + ":" + two(when.second);
    const std::string hm12 = two(hour12) + ":" + two(when.minute), hms12 = hm12 + ":" + two(when.second);
    std::string text;
    switch (format) {
    case 0:
    case 6:
        text = shortDate;
        break;
    case 1:
        text = std::string(kWeekdays[when.weekday - 1]) + ", " + longDate;
        break;
    case 2:
    case 3:
        text = longDate;
        break;
    case 4:
    case 5:
        // The first three letters serve as the short month name, so September gives "Sep" and May
        // stays whole.
        text = month.substr(0, 3) + " " + std::to_string(when.day) + ", " + std::to_string(when.year);
        break;
    case 7:
        text = shortDate + " " + hm;
        break;
    case 8:
        text = shortDate + " " + hm12 + half;
        break;
    case 9:
        text = hm;
        break;
    case 10:
        text = hms;
        break;
    case 11:
        text = hm12 + half;
        break;
    // Format 12 is the one value that gets here, as the range check has turned away the rest.
    default:
        text = hms12 + half;
        break;
    }
    // Copying char by char into 16-bit units is enough because the text is plain ASCII.
    return std::u16string(text.begin(), text.end());
}

} // namespace kelmo
