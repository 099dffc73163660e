// The client records the shared shape builders ask for when they make a
// shape on a slide's drawing.

#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentTextInfo.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTExtendedTextProps.h"
#include "Engine/PPT/PPTStringRecords.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPT/TextSIException.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/PPTReaderWriter/PPTTextStyleChain.h"

namespace kelmo {

namespace {

// The font a new shape's text names; a deck with fewer fonts leaves the
// typeface to the masters rather than name one it does not hold.
constexpr uint16_t kShapeFont = 2;
// A colour index that says the colour is its own RGB.
constexpr uint8_t kExplicitColor = 0xFE;
// Left margins of levels 2 to 5, in master units.
constexpr int16_t kRulerMargins[] = { 468, 720, 1008, 1296 };

// Placeholder kinds whose master text is ready-made.
constexpr int32_t kMasterDate = 12, kMasterSlideNumber = 13, kMasterFooter = 14;
// Tested only after the placeholder kinds above, so a footer, number or date box takes its
// ready-made form whatever its text type.
constexpr int32_t kTitleText = 0, kBodyText = 1;
// Both are nonzero because SetupMasterTextBox reads a kind of 0 as "no field".
constexpr uint16_t kSlideNumberField = 0x0FD8, kGenericDateField = 0x0FF8;

// One run over count characters, all in one language with the spelling flags off. The count has to
// take in the end mark, so empty text passes 1, not 0.
Ref<TextSpecialInfoAtom> SpecialInfo(uint32_t count, uint16_t language)
{
    Ref<TextSpecialInfoAtom> info = TextSpecialInfoAtom::Create();
    TextSIRun& run = info->rgSIRun.emplace_back();
    run.count = count;
    run.si.SetSpell(false, false, false);
    run.si.SetLang(language);
    run.si.SetAltLang(0);
    return info;
}

// Only levels 2 to 5 are set: entry 0 of kRulerMargins goes to leftMargin[1], so 468 is the second
// level's margin and the first level keeps what Create gave it.
Ref<TextRulerAtom> StandardRuler()
{
    Ref<TextRulerAtom> ruler = TextRulerAtom::Create();
    for (size_t level = 0; level < std::size(kRulerMargins); ++level)
        ruler->ruler.leftMargin[level + 1] = kRulerMargins[level];
    return ruler;
}

// One paragraph run and one character run over count characters.
Ref<StyleTextPropAtom> OneRunStyle(uint32_t count)
{
    Ref<StyleTextPropAtom> style = StyleTextPropAtom::Create();
    // Both runs get the same count, so paragraph and character formatting cover the same stretch
    // of text, end mark included.
    style->rgTextPFRun.emplace_back(0).count = count;
    style->rgTextCFRun.emplace_back(0).count = count;
    return style;
}

// Two bytes a character, low byte first: '*' (0x2A) is stored as 2A 00.
Ref<TextCharsAtom> Characters(std::u16string_view text)
{
    Ref<TextCharsAtom> chars = TextCharsAtom::Create();
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    chars->SetData(std::move(bytes));
    return chars;
}

// One byte a character with no conversion, which fits the plain ASCII prompts below; text beyond
// that needs Characters.
Ref<TextBytesAtom> Bytes(std::string_view text)
{
    Ref<TextBytesAtom> atom = TextBytesAtom::Create();
    atom->SetData(std::vector<uint8_t>(text.begin(), text.end()));
    return atom;
}

// Prompt text: its runs of spelling flags alone, then the standard run
// over the end mark.
Ref<TextSpecialInfoAtom> PromptSpecialInfo(uint32_t length, uint16_t language)
{
    // Starts from the end mark's run of 1 and puts the prompt's run in front of it, as runs apply
    // in text order. The 32-character title prompt gives runs of 32 and 1.
    Ref<TextSpecialInfoAtom> info = SpecialInfo(1, language);
    TextSIRun spelling;
    spelling.count = length;
    spelling.si.SetSpell(false, false, false);
    info->rgSIRun.insert(info->rgSIRun.begin(), spelling);
    return info;
}

} // namespace

// Builds the box as header, style, special info and ruler, with no text record between them. A
// null shape is ignored; otherwise the finished box replaces the shape's client text box.
void PPTInfo::SetupClientTextBox(OfficeArtSpContainer* shape)
{
    if (!shape)
        return;
    DocumentContainer* document = PPTHelper::GetDocumentContainer(this);
    Ref<PPTOfficeArtClientTextbox> box = PPTOfficeArtClientTextbox::Create();
    BlockVector<Ref<PPTRecordBase>>& records = box->m_children.m_records;
    Ref<TextHeaderAtom> header = TextHeaderAtom::Create();
    header->textType = PPTTextStyleChain::kOtherText;
    records.push_back(header);

    Ref<StyleTextPropAtom> style = StyleTextPropAtom::Create();
    TextPFRun& paragraph = style->rgTextPFRun.emplace_back(0);
    // The text is empty, so this run and the character run below cover the end mark alone.
    paragraph.count = 1;
    paragraph.pf.SetAlign(0);
    paragraph.pf.SetWrapFlags(true, true, true);
    TextCFRun& characters = style->rgTextCFRun.emplace_back(0);
    characters.count = 1;
    // Without a document container there is no font collection to ask, and the run then names no
    // font, just as when the deck has too few.
    const FontCollectionContainer* fonts = document ? document->documentTextInfo->fontCollection.get() : nullptr;
    if (fonts && fonts->GetFont(kShapeFont)) {
        characters.cf.SetFontRef(kShapeFont);
        characters.cf.SetAnsiFontRef(kShapeFont);
    }
    characters.cf.SetColor(255, 255, 255, kExplicitColor);
    records.push_back(style);

    records.push_back(SpecialInfo(1, PPTHelper::DeckTextLanguage(document)));
    records.push_back(StandardRuler());
    shape->clientTextbox = box;
}

// Chooses the contents by placeholder type first, then by text type, with a plain box for the
// rest. The header carries textType as given in every case, and the language is looked up once for
// all of them.
void PPTInfo::SetupMasterTextBox(OfficeArtSpContainer* shape, int32_t textType, int32_t placeholderType)
{
    if (!shape)
        return;
    const uint16_t language = PPTHelper::DeckTextLanguage(PPTHelper::GetDocumentContainer(this));
    Ref<PPTOfficeArtClientTextbox> box = PPTOfficeArtClientTextbox::Create();
    BlockVector<Ref<PPTRecordBase>>& records = box->m_children.m_records;
    Ref<TextHeaderAtom> header = TextHeaderAtom::Create();
    header->textType = textType;
    records.push_back(header);
    // The footer, number and date boxes: grey 12 pt, the number and date
    // as a field at their one character.
    auto field = [&](int32_t align, uint8_t red, uint16_t kind) {
        // A marked box holds "*" as the character its field stands at, so its runs count 2 (the
        // star and the end mark). The footer has no text and counts 1.
        const bool marked = kind != 0;
        Ref<StyleTextPropAtom> style = OneRunStyle(marked ? 2 : 1);
        // A negative align, as the date passes, leaves the paragraph's alignment unset.
        if (align >= 0)
            style->rgTextPFRun[0].pf.SetAlign(align);
        style->rgTextCFRun[0].cf.SetSize(12);
        style->rgTextCFRun[0].cf.SetColor(red, 137, 137, kExplicitColor);
        // The star goes in before the style and the field record after it, so the style's runs and
        // the field both follow the text they refer to.
        if (marked)
            records.push_back(Characters(u"*"));
        records.push_back(style);
        if (marked)
            records.push_back(TextMetaCharacterAtom::Create(kind));
        records.push_back(SpecialInfo(marked ? 2 : 1, language));
    };
    if (placeholderType == kMasterFooter) {
        field(1, 137, 0);
    } else if (placeholderType == kMasterSlideNumber) {
        field(2, 137, kSlideNumberField);
    } else if (placeholderType == kMasterDate) {
        field(-1, 127, kGenericDateField);
    } else if (textType == kTitleText) {
        static constexpr std::string_view kTitle = "Click to edit Master title style";
        records.push_back(Bytes(kTitle));
        Ref<MasterTextPropAtom> levels = MasterTextPropAtom::Create();
        // The 32 characters of the prompt and the end mark, 33 in all, at level 0.
        levels->runs.push_back({ static_cast<uint32_t>(kTitle.size()) + 1, 0 });
        records.push_back(levels);
        records.push_back(PromptSpecialInfo(static_cast<uint32_t>(kTitle.size()), language));
    } else if (textType == kBodyText) {
        // One paragraph a level, each ended by a paragraph mark.
        static constexpr std::string_view kLevels[]
            = { "Click to edit Master text styles", "Second level", "Third level", "Fourth level", "Fifth level" };
        std::string text;
        Ref<MasterTextPropAtom> levels = MasterTextPropAtom::Create();
        for (size_t level = 0; level < std::size(kLevels); ++level) {
            // The mark goes between levels, not after the last, so the text is 82 characters: 78
            // of wording and 4 marks.
            if (level)
                text += '\r';
            text += kLevels[level];
            // The extra 1 is the paragraph mark, or for the last level the end mark. The counts
            // 33, 13, 12, 13 and 12 add up to 83, the 82 characters and the end mark; a changed
            // prompt keeps this sum by itself.
            levels->runs.push_back({ static_cast<uint32_t>(kLevels[level].size()) + 1, static_cast<uint16_t>(level) });
        }
        records.push_back(Bytes(text));
        records.push_back(levels);
        records.push_back(PromptSpecialInfo(static_cast<uint32_t>(text.size()), language));
    } else {
        // Any other text type gets the same records as SetupClientTextBox, but with alignment 1
        // instead of 0 and its own type in the header.
        Ref<StyleTextPropAtom> style = OneRunStyle(1);
        style->rgTextPFRun[0].pf.SetAlign(1);
        style->rgTextPFRun[0].pf.SetWrapFlags(true, true, true);
        const FontCollectionContainer* fonts = nullptr;
        if (DocumentContainer* document = PPTHelper::GetDocumentContainer(this))
            fonts = document->documentTextInfo->fontCollection.get();
        if (fonts && fonts->GetFont(kShapeFont)) {
            style->rgTextCFRun[0].cf.SetFontRef(kShapeFont);
            style->rgTextCFRun[0].cf.SetAnsiFontRef(kShapeFont);
        }
        style->rgTextCFRun[0].cf.SetColor(255, 255, 255, kExplicitColor);
        records.push_back(style);
        records.push_back(SpecialInfo(1, language));
        records.push_back(StandardRuler());
    }
    shape->clientTextbox = box;
}

// Built from the inside out: the text properties go into the tag's data, name and data into one
// binary tag, that into the tag list, and the list into the client data, which replaces what the
// shape had.
void PPTInfo::SetupClientData(OfficeArtSpContainer* shape)
{
    if (!shape)
        return;
    Ref<TagNameAtom> name = TagNameAtom::Create();
    Ref<String> nameText = String::Create(u"___PPT9");
    name->m_str.SetString(nameText.get());
    Ref<StyleTextProp9Atom> properties = StyleTextProp9Atom::Create();
    // The one empty set of properties; without it the atom would hold no entry at all.
    properties->items.emplace_back();
    Ref<ShapeTextPropsTagData> data = ShapeTextPropsTagData::Create();
    data->m_children.m_records.push_back(properties);
    Ref<ShapeProgBinaryTagContainer> tag = ShapeProgBinaryTagContainer::Create();
    // The name comes before the data it labels.
    tag->m_children.m_records.push_back(name);
    tag->m_children.m_records.push_back(data);
    Ref<ShapeProgTagsContainer> tags = ShapeProgTagsContainer::Create();
    tags->m_children.m_records.push_back(tag);
    Ref<PPTOfficeArtClientData> client = PPTOfficeArtClientData::Create();
    client->m_children.m_records.push_back(tags);
    shape->clientData = client;
}

} // namespace kelmo
