// A new deck's records, made as a read file's would be: the current user
// and first user edit atoms, the document container with its fonts, text
// defaults, drawing group and view settings, one main master with its
// scheme, text styles, background and placeholders, the standard layouts
// and one slide on the title layout, in a compound file of its own.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeArtShapeRecords.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeBinary/SummaryInformation.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTFileStructureRecords.h"
#include "Engine/PPT/PPTHeadersFooters.h"
#include "Engine/PPT/PPTRoundTripRecords.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/TextMasterStyleAtom.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTPresentationMirror.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <string_view>
#include <vector>

namespace kelmo {

namespace {

// Builds an empty presentation from the records up, so that the same model setup serves new and
// read decks. CreateNewPresentation drives it: compound file, user atoms and document container
// first, then the main master, then the model made from those records, and last the placeholders
// and first slide. The steps share the read/write helper, which holds the user atoms and the live
// records by persist id, so the document must be registered there before the master is made. A
// failed required step gives a null result instead of a partial deck.
constexpr uint32_t kDocumentPersistId = 1;
constexpr uint32_t kMainMasterPersistId = 2;
constexpr uint32_t kMainMasterId = 0x80000000;

// Records as the stream holds them, for the fixed settings a reader keeps
// but the model never edits; their classes read them back.
class RecordBytes {
public:
    // The writers return the object itself so that fields can be chained in stream order.
    RecordBytes& U8(uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    // Low byte first, whatever the machine's own byte order: 0x03FD goes out as FD 03.
    RecordBytes& U16(uint16_t value) { return U8(static_cast<uint8_t>(value)).U8(static_cast<uint8_t>(value >> 8)); }
    RecordBytes& U32(uint32_t value)
    {
        // The low half goes first, so 0x80000000 is written as 00 00 00 80.
        return U16(static_cast<uint16_t>(value)).U16(static_cast<uint16_t>(value >> 16));
    }
    // Two bytes per unit, with no terminator and no length; a reader has to take the length from
    // the enclosing record's header.
    RecordBytes& Text(std::u16string_view text)
    {
        for (char16_t unit : text)
            U16(unit);
        return *this;
    }
    // Writes an eight-byte header and then the body. The version fills the low 4 bits of the first
    // word and the instance the upper 12, so version 0xF with instance 1 gives 0x001F. The length
    // counts the body alone, which means a nested record must be complete before it is wrapped.
    RecordBytes& Record(uint8_t recVer, uint16_t recInstance, uint16_t recType, const RecordBytes& body)
    {
        U16(static_cast<uint16_t>(recVer | recInstance << 4)).U16(recType);
        U32(static_cast<uint32_t>(body.m_bytes.size()));
        return Append(body);
    }
    // other must be a different object, because a vector cannot insert a range taken from itself.
    RecordBytes& Append(const RecordBytes& other)
    {
        m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const noexcept { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The body is 52 bytes: two scale pairs (16), six zero words (24), the origin (8), two flag bytes
// and two bytes of padding (4).
RecordBytes ZoomViewInfo(uint32_t scale, int32_t x, int32_t y, bool varScale, bool draft)
{
    RecordBytes body;
    // The scale is written twice as a fraction over 100, so 66 becomes 66/100 in both pairs.
    for (int i = 0; i < 2; ++i)
        body.U32(scale).U32(100);
    for (int i = 0; i < 6; ++i)
        body.U32(0);
    // The casts keep the two's complement bits, so an x of -1242 is stored as 0xFFFFFB26.
    body.U32(static_cast<uint32_t>(x)).U32(static_cast<uint32_t>(y));
    body.U8(varScale).U8(draft).U16(0);
    RecordBytes atom;
    atom.Record(0, 0, 0x03FD, body);
    return atom;
}

// Wraps a name record and a data record, in that order, in one container. data has to be whole
// records already, since it is copied in as it stands.
RecordBytes BinaryTag(std::u16string_view name, const RecordBytes& data)
{
    RecordBytes nameBody;
    nameBody.Text(name);
    RecordBytes body;
    // Here ___PPT12 gives a name record with 16 bytes of body, 8 units of 2 bytes.
    body.Record(0, 0, 0x0FBA, nameBody).Record(0, 0, 0x138B, data);
    RecordBytes tag;
    tag.Record(0xF, 0, 0x138A, body);
    return tag;
}

// The view settings: normal view's split, the notes view's zoom, the
// slide view's zoom and guides, and the program tags.
RecordBytes DocInfoList()
{
    // Built from the inside out: each body is finished before Record measures it, and a record's
    // place in the list is the order of these calls.
    RecordBytes list;
    RecordBytes normal;
    normal.U32(0xF6B093BA).U32(1000000000).U32(0xC79407AD).U32(1000000000).U8(1).U8(1).U8(0).U8(0);
    RecordBytes normalAtom;
    normalAtom.Record(0, 0, 0x0415, normal);
    list.Record(0xF, 1, 0x0414, normalAtom);
    list.Record(0xF, 1, 0x0413, ZoomViewInfo(100, 0, 0, false, true));
    RecordBytes slideView;
    RecordBytes snap;
    snap.U8(1).U8(0).U8(0);
    slideView.Record(0, 0, 0x03FE, snap);
    RecordBytes zoom = ZoomViewInfo(66, -1242, -96, true, false);
    RecordBytes first;
    // The two values are the middles of the slide size set in CreateDocumentContainer: 2160 is
    // half of 4320, and 2880 below is half of 5760.
    first.U32(0).U32(2160);
    RecordBytes second;
    second.U32(1).U32(2880);
    // Works on a copy that already starts with the snap record; the zoom and the two guides follow
    // it.
    RecordBytes slideBody = slideView;
    slideBody.Append(zoom).Record(0, 7, 0x03FB, first).Record(0, 7, 0x03FB, second);
    list.Record(0xF, 0, 0x03FA, slideBody);
    RecordBytes flags;
    flags.U8(1);
    RecordBytes flagsAtom;
    flagsAtom.Record(0, 0, 0x0425, flags);
    RecordBytes grid;
    grid.U32(46448).U32(46448);
    RecordBytes gridAtom;
    gridAtom.Record(0, 0, 0x040D, grid);
    // Both tags are siblings in one list, so the second is appended as it is and only the pair
    // gets the outer header.
    RecordBytes tags = BinaryTag(u"___PPT12", flagsAtom);
    tags.Append(BinaryTag(u"___PPT10", gridAtom));
    list.Record(0xF, 0, 0x1388, tags);
    RecordBytes container;
    container.Record(0xF, 0, DocInfoListContainer::kRecType, list);
    return container;
}

// Fills a record through its own reader, so hand-written bytes pass the same parsing as bytes from
// a file. The stream is made over the caller's buffer, which must last until the read is done; a
// temporary argument does.
template <typename Record> bool ReadRecord(Record& record, const RecordBytes& bytes, PPTReadWriteHelper& helper)
{
    Ref<MemoryInputStream> in
        = MemoryInputStream::Create(bytes.Bytes().data(), static_cast<uint32_t>(bytes.Bytes().size()));
    bool read = record.ReadFromStream(in.get(), &helper);
    // Runs whether or not the read worked, so that atoms noted while reading these settings do not
    // carry over into later work with the helper.
    helper.ClearCurrentAtoms();
    return read;
}

// The font's index is its position in the collection, and text styles refer to it by that number,
// so the order of calls matters: Calibri becomes 0 and Arial 1.
void AddFont(FontCollectionContainer& fonts, std::u16string_view name, uint8_t pitchAndFamily)
{
    FontCollectionEntry entry;
    // The name must fit in lfFaceName, as the copy checks no length.
    std::copy(name.begin(), name.end(), entry.fontEntityAtom->lfFaceName.begin());
    entry.fontEntityAtom->lfPitchAndFamily = pitchAndFamily;
    entry.fontEntityAtom->truetypeFontType = true;
    // Has to come before the push: the size is still the new entry's own index here.
    entry.fontEntityAtom->SetupRecordHeader(
        0, static_cast<uint16_t>(fonts.rgFontCollectionEntry.size()), FontEntityAtom::kRecType);
    fonts.rgFontCollectionEntry.push_back(std::move(entry));
}

// Each call makes a new atom, so the slide and notes settings can be changed apart from each
// other.
Ref<HeadersFootersAtom> TodayDateHeadersFooters()
{
    Ref<HeadersFootersAtom> atom = HeadersFootersAtom::Create();
    atom->formatId = 13;
    atom->fHasTodayDate = true;
    return atom;
}

// The text type is kept in the header's instance field and not in the body, so it has to be set
// when the style is made.
Ref<TextMasterStyleAtom> NewStyle(uint16_t textType)
{
    Ref<TextMasterStyleAtom> style = TextMasterStyleAtom::Create();
    style->SetupRecordHeader(0, textType, TextMasterStyleAtom::kRecType);
    return style;
}

// Levels 2 to 5 holding only their margin and indent.
void AddIndentLevels(TextMasterStyleAtom& style)
{
    // Starts at 1 because the callers fill level 0 themselves. The steps come to 288, 576, 864 and
    // 1152.
    for (int level = 1; level < 5; ++level) {
        TextMasterStyleLevel next;
        PPTHelper::SetupTextMasterStyleIndentLevel(next, static_cast<uint16_t>(288 * level));
        style.lstLvl[level] = std::move(next);
    }
}

// A size of 0 keeps the 18 that SetupTextMasterStyleLevel1 sets; any other value replaces it.
TextMasterStyleLevel DefaultLevelSized(int16_t size)
{
    TextMasterStyleLevel level;
    PPTHelper::SetupTextMasterStyleLevel1(level);
    if (size)
        level.cf.SetSize(size);
    return level;
}

// The eight text styles of the master: title, body, notes, other, centre
// body, centre title, half and quarter bodies.
void AddMasterTextStyles(MainMasterContainer& master)
{
    // Styles are added in rising order of text type: 0, 1, 2, 4, 5, 6, 7, 8. Type 3 is left out.
    Ref<TextMasterStyleAtom> title = NewStyle(0);
    title->lstLvl[0] = DefaultLevelSized(44);
    master.rgTextMasterStyle.push_back(title);

    Ref<TextMasterStyleAtom> body = NewStyle(1);
    TextMasterStyleLevel first = DefaultLevelSized(32);
    // bulletFlags can be reached here only because SetupTextMasterStyleLevel1 has given it a
    // value. The default level has the bullet masks but not these flags, and the body style needs
    // both for its bullet.
    first.pf.bulletFlags->fHasBullet = true;
    first.pf.bulletFlags->fBulletHasFont = true;
    body->lstLvl[0] = std::move(first);
    static constexpr struct {
        char16_t bullet;
        // Entry 0 belongs to the second level, hence the level - 1 below. The last size is 0,
        // which leaves that level's size unset instead of writing a zero.
        int16_t size;
    } kBodyLevels[] = { { u'\u2013', 28 }, { u'\u2022', 24 }, { u'\u2013', 22 }, { u'\u00BB', 0 } };
    for (int level = 1; level < 5; ++level) {
        TextMasterStyleLevel next;
        const int16_t margin = static_cast<int16_t>(288 * level);
        PPTHelper::SetupTextMasterStyleNonFirstLevel(
            next, static_cast<uint16_t>(kBodyLevels[level - 1].bullet), margin, margin, kBodyLevels[level - 1].size);
        body->lstLvl[level] = std::move(next);
    }
    master.rgTextMasterStyle.push_back(body);

    // Both types use the default 18 for the first level and bare indents below it, the same
    // make-up as the document's own text style.
    for (uint16_t type : { uint16_t(2), uint16_t(4) }) {
        Ref<TextMasterStyleAtom> plain = NewStyle(type);
        plain->lstLvl[0] = DefaultLevelSized(0);
        AddIndentLevels(*plain);
        master.rgTextMasterStyle.push_back(plain);
    }

    Ref<TextMasterStyleAtom> centreBody = NewStyle(5);
    // This style also covers the first level, with a margin of 0; the fifth gets 1152.
    for (int level = 0; level < 5; ++level) {
        TextMasterStyleLevel next;
        PPTHelper::SetupBulletLevel(next, static_cast<uint16_t>(level), static_cast<uint16_t>(288 * level));
        centreBody->lstLvl[level] = std::move(next);
    }
    master.rgTextMasterStyle.push_back(centreBody);

    Ref<TextMasterStyleAtom> centreTitle = NewStyle(6);
    // Only the level number is set; no paragraph or character property is given for the centre
    // title here.
    TextMasterStyleLevel bare;
    bare.level = 0;
    centreTitle->lstLvl[0] = std::move(bare);
    master.rgTextMasterStyle.push_back(centreTitle);

    // Indexed by level from 0, so the third level is 20 in half bodies and 18 in quarter bodies.
    static constexpr int16_t kHalf[] = { 28, 24, 20, 18, 18 };
    static constexpr int16_t kQuarter[] = { 24, 20, 18, 16, 16 };
    for (uint16_t type : { uint16_t(7), uint16_t(8) }) {
        Ref<TextMasterStyleAtom> sized = NewStyle(type);
        for (int level = 0; level < 5; ++level)
            sized->lstLvl[level] = PPTHelper::CreateSizeStyleLevel(
                static_cast<uint16_t>(level), type == 7 ? kHalf[level] : kQuarter[level]);
        master.rgTextMasterStyle.push_back(sized);
    }
}

// The master's background: a rectangle filled with the scheme's
// background colour, counted as its drawing's shape.
void AddBackgroundShape(OfficeArtDgContainer& drawing, PPTInfo& info)
{
    // The shape is filled in first, then stored in the drawing, then numbered.
    Ref<PPTOfficeArtSpContainer> background = PPTOfficeArtSpContainer::Create();
    OfficeArtFSP* fsp = background->GetOrCreateShapeProp(OfficeBinaryHelper::kShapeRectangle);
    fsp->fBackground = true;
    fsp->fHaveSpt = true;
    OfficeArtFOPT* options = background->GetOrCreateShapePrimaryOptions();
    options->AddProperty(0x0181, false, false, 0x08000000);
    options->AddProperty(0x0183, false, false, 0x08000005);
    options->AddProperty(0x01BF, false, false, 0x00100010);
    options->AddProperty(0x01FF, false, false, 0x00080000);
    options->AddProperty(0x0304, false, false, 9);
    options->AddProperty(0x033F, false, false, 0x00010001);
    // The drawing shares this container, so the numbering on the next line reaches the stored
    // shape.
    drawing.shape = background;
    PPTHelper::NumberDrawingShape(drawing, *background, info);
}

RefPtr<CompoundFile> NewDeckCompoundFile()
{
    Ref<CompoundFile> file = CompoundFile::Create();
    file->m_kind = CompoundFile::kKindPresentation;
    // The stream is created without data at this point; only the two summary streams are filled in
    // this function.
    file->CreateCompoundFileStream(KSTR("PowerPoint Document"));
    SummaryInformation summary;
    summary.m_psTitle = String::Create(u"Slide 1");
    summary.m_psAuthor = String::Create(u"Kelmo");
    summary.m_psLastAuthor = String::Create(u"Kelmo");
    summary.m_psRevNumber = String::Create(u"1");
    summary.m_ftEditTime = FILE_TIME_ {};
    summary.m_ftCreateDateTime = FILE_TIME_ {};
    summary.m_ftLastSaveDateTime = FILE_TIME_ {};
    summary.m_bWordCountExists = true;
    summary.m_psAppName = String::Create(u"Kelmo");
    DocumentSummaryInformation documentSummary;
    // Agrees with the 5760 by 4320 slide size in CreateDocumentContainer, which is 4 to 3; the two
    // should change together.
    documentSummary.m_psPresFormat = String::Create(u"On-screen Show (4:3)");
    uint32_t count = 0;
    RefPtr<MutableData> summaryBytes = summary.Write(count);
    uint32_t documentCount = 0;
    RefPtr<MutableData> documentSummaryBytes = documentSummary.Write(documentCount);
    // Checked before either summary stream is created; a null here makes CreateNewPresentation
    // stop at once.
    if (!summaryBytes || !documentSummaryBytes)
        return nullptr;
    // The leading control character U+0005 is part of the standard name for property set streams,
    // so readers will not find the stream without it.
    file->CreateCompoundFileStream(String::Create(u"\u0005SummaryInformation").get())
        ->SetData(Ref<Data>(*summaryBytes));
    file->CreateCompoundFileStream(String::Create(u"\u0005DocumentSummaryInformation").get())
        ->SetData(Ref<Data>(*documentSummaryBytes));
    file->CreateCompoundFileStream(KSTR("Current User"));
    return RefPtr<CompoundFile>(file.get());
}

} // namespace

// Fills the atom the helper already holds, which must therefore exist, instead of making a new
// one.
void PPTHelper::CreateCurrentUserAtom(PPTReadWriteHelper& helper)
{
    CurrentUserAtom& atom = *helper.m_pCurrentUserAtom;
    atom.headerToken = CurrentUserAtom::kPlainToken;
    // Zero because no user edit has been written to a stream yet, so there is no position to point
    // to.
    atom.offsetToCurrentEdit = 0;
    atom.docFileVersion = 0x03F4;
    atom.majorVersion = 3;
    atom.minorVersion = 0;
    atom.ansiUserName.SetString(KSTR("Kelmo"));
    atom.relVersion = 8;
}

// Must run before CreateNewPresentation registers the document, which takes its persist id from
// the last edit in this list.
void PPTHelper::CreateUserEditAtom(PPTReadWriteHelper& helper)
{
    Ref<UserEditAtom> edit = UserEditAtom::Create();
    edit->version = 0x19FE;
    edit->majorVersion = 3;
    edit->docPersistIdRef = kDocumentPersistId;
    // Lies above the two persist ids given out here, 1 for the document and 2 for the main master.
    edit->persistIdSeed = 3;
    edit->lastView = 1;
    helper.m_pUserEditAtoms.push_back(std::move(edit));
}

// Gives a full first level, so that a style built on it has a value for these properties without
// looking elsewhere. Callers then change single values, so this must run first or it would
// overwrite them.
void PPTHelper::SetupTextMasterStyleLevel1(TextMasterStyleLevel& level)
{
    TextPFException& pf = level.pf;
    // The masks say which bits of the shared bullet flags count; bulletFlags on the next line
    // holds their values. A flag without its mask would be taken as not given.
    pf.masks.hasBullet = pf.masks.bulletHasFont = pf.masks.bulletHasColor = pf.masks.bulletHasSize = true;
    pf.bulletFlags = BulletFlags {};
    pf.bulletChar = static_cast<int16_t>(0x2022);
    // An index into the font collection, where CreateDocumentContainer puts Arial at 1; cf.fontRef
    // 0 below is Calibri.
    pf.bulletFontRef = 1;
    pf.bulletSize = 100;
    pf.bulletColor = ColorIndexStruct { 0, 0, 0, 0xFF };
    pf.leftMargin = 0;
    pf.indent = 0;
    pf.textAlignment = 1;
    pf.lineSpacing_ = 100;
    pf.spaceBefore_ = 0;
    pf.spaceAfter_ = 0;
    pf.defaultTabSize = 576;
    pf.fontAlign = 0;
    // Marks all three wrap bits as given, to match the three values set in wrapFlags.
    pf.masks.charWrap = pf.masks.wordWrap = pf.masks.overflow = true;
    pf.wrapFlags = PFWrapFlags { true, true, true };
    pf.tabStops = TabStops {};
    pf.textDirection = 0;

    TextCFException& cf = level.cf;
    cf.masks.bold = cf.masks.italic = cf.masks.underline = cf.masks.shadow = true;
    cf.masks.fehint = cf.masks.kumi = cf.masks.emboss = true;
    cf.masks.fHasStyle = 0xF;
    cf.fontStyle = CFStyle {};
    cf.fontRef = 0;
    cf.oldEAFontRef = 0xFFFF;
    cf.ansiFontRef = 0;
    cf.symbolFontRef = 0xFFFF;
    cf.fontSize = 18;
    cf.color = ColorIndexStruct { 0, 0, 0, 1 };
    cf.position = 0;
}

// Margin and indent get the same value, so the first line starts level with the lines after it.
void PPTHelper::SetupTextMasterStyleIndentLevel(TextMasterStyleLevel& level, uint16_t margin)
{
    level.pf.leftMargin = static_cast<int16_t>(margin);
    level.pf.indent = static_cast<int16_t>(margin);
}

// Zero for bulletChar or size means not given and leaves the property as it was. The margin and
// indent are written even when they are 0.
void PPTHelper::SetupTextMasterStyleNonFirstLevel(
    TextMasterStyleLevel& level, uint16_t bulletChar, int16_t leftMargin, int16_t indent, int16_t size)
{
    if (bulletChar)
        level.pf.bulletChar = static_cast<int16_t>(bulletChar);
    level.pf.leftMargin = leftMargin;
    level.pf.indent = indent;
    if (size)
        level.cf.SetSize(size);
}

// Unlike the other level helpers that set margins, this one also stores the level number, which
// the centre body style needs for its levels.
void PPTHelper::SetupBulletLevel(TextMasterStyleLevel& level, uint16_t levelNumber, uint16_t leftMargin)
{
    level.level = levelNumber;
    level.pf.masks.hasBullet = true;
    // The flags need a value before the next line can reach into them.
    level.pf.bulletFlags = BulletFlags {};
    level.pf.bulletFlags->fBulletHasFont = true;
    level.pf.leftMargin = static_cast<int16_t>(leftMargin);
    level.pf.textAlignment = 1;
}

// Holds just a level number and a size, with everything else left unset, so the half and quarter
// bodies differ from other text only in size.
TextMasterStyleLevel PPTHelper::CreateSizeStyleLevel(uint16_t levelNumber, int16_t size)
{
    TextMasterStyleLevel level;
    level.level = levelNumber;
    level.cf.SetSize(size);
    return level;
}

// Builds the document record and its children without registering it; the caller does that. The
// result is null only when the view settings cannot be read back.
RefPtr<DocumentContainer> PPTHelper::CreateDocumentContainer(PPTReadWriteHelper& helper)
{
    Ref<DocumentContainer> document = DocumentContainer::Create();
    DocumentAtom& atom = *document->documentAtom;
    // There are 576 units to the inch, so the 10 by 7.5 inch page is 5760 by 4320. Notes pages use
    // the same size turned upright.
    atom.slideSize = { 5760, 4320 };
    atom.notesSize = { 4320, 5760 };
    atom.serverZoom = { 5, 10 };
    atom.firstSlideNumber = 1;

    DocumentTextInfoContainer& text = *document->documentTextInfo;
    text.kinsoku = KinsokuContainer::Create();
    text.kinsoku->kinsokuAtom->level = 1;
    text.fontCollection = FontCollectionContainer::Create();
    // Calibri has to stay first and Arial second, because the text styles refer to them as 0 and
    // 1.
    AddFont(*text.fontCollection, u"Calibri", 34);
    AddFont(*text.fontCollection, u"Arial", 0);
    text.textCFDefaultsAtom = TextCFExceptionAtom::Create();
    text.textCFDefaultsAtom->cf.masks.kumi = true;
    text.textCFDefaultsAtom->cf.fontStyle = CFStyle {};
    // Font 1 is Arial, while the levels made by SetupTextMasterStyleLevel1 name font 0, Calibri.
    text.textCFDefaultsAtom->cf.fontRef = 1;
    text.textCFDefaultsAtom->cf.oldEAFontRef = 1;
    text.textCFDefaultsAtom->cf.ansiFontRef = 0xFFFF;
    text.textPFDefaultsAtom = TextPFExceptionAtom::Create();
    text.textPFDefaultsAtom->SetAlign(0);
    text.textPFDefaultsAtom->SetWrapFlags(true, true, true);
    text.textPFDefaultsAtom->SetTextDirection(0);
    text.textSIDefaultsAtom->textSIException.SetSpell(false, true, false);
    text.textSIDefaultsAtom->textSIException.SetLang(1033);
    text.textSIDefaultsAtom->textSIException.SetAltLang(0);
    // Type 4 is the master's "other" style; the document keeps a copy built the same way.
    text.textMasterStyleAtom->SetupRecordHeader(0, 4, TextMasterStyleAtom::kRecType);
    text.textMasterStyleAtom->lstLvl[0] = DefaultLevelSized(0);
    AddIndentLevels(*text.textMasterStyleAtom);

    // No drawings yet: each drawing made takes its own id and cluster.
    Ref<OfficeArtDggContainer> group = OfficeArtDggContainer::Create();
    group->drawingGroup = OfficeArtFDGGBlock::Create();
    // The format stores one more than the number of clusters, so a group with none has 1.
    group->drawingGroup->head.cidcl = 1;
    group->drawingPrimaryOptions = OfficeArtFOPT::Create();
    OfficeArtFOPT& options = *group->drawingPrimaryOptions;
    options.AddProperty(0x0181, false, false, 0x08000004);
    options.AddProperty(0x0183, false, false, 0x08000000);
    options.AddProperty(0x0186, true, true, 0);
    options.AddProperty(0x01BF, false, false, 0x00100010);
    options.AddProperty(0x01C0, false, false, 0x08000001);
    options.AddProperty(0x01C5, true, true, 0);
    options.AddProperty(0x01FF, false, false, 0x00080008);
    options.AddProperty(0x0201, false, false, 0x08000002);
    group->splitColors = OfficeArtSplitMenuColorContainer::Create();
    group->splitColors->AddMSOCR(4, 0, 0, true);
    group->splitColors->AddMSOCR(1, 0, 0, true);
    group->splitColors->AddMSOCR(2, 0, 0, true);
    group->splitColors->AddMSOCR(247, 0, 0, false);
    document->drawingGroup->SetOfficeArt(Ref<OfficeArtBase>(*group));

    document->docInfoList = DocInfoListContainer::Create();
    // Reading the bytes back gives the container the same state as one from a file. A failure ends
    // the build, as the deck would lack its view settings.
    if (!ReadRecord(*document->docInfoList, DocInfoList(), helper))
        return nullptr;
    document->slideHF = SlideHeadersFootersContainer::Create();
    document->slideHF->hfAtom = TodayDateHeadersFooters();
    document->notesHF = NotesHeadersFootersContainer::Create();
    document->notesHF->hfAtom = TodayDateHeadersFooters();
    // Left empty here; the first slide is added only after the model exists.
    document->slideList = SlideListWithTextContainer::Create();
    return RefPtr<DocumentContainer>(document.get());
}

// Adds a master to the document's list and registers its record under persistId. The presentation
// must already have its info, record streams and a registered document, or the result is null.
MasterOrSlideContainer* PPTHelper::CreateMainMasterSlide(
    PresentationDocument& presentation, uint32_t persistId, uint32_t masterId)
{
    auto* info = DynamicCast<PPTInfo>(presentation.m_pPPTInfo.get());
    DocumentContainer* document = GetDocumentContainer(info);
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    if (!document || !helper)
        return nullptr;
    Ref<MasterPersistAtom> entry = MasterPersistAtom::Create();
    entry->persistIdRef = persistId;
    entry->masterId = masterId;
    // The list entry and the live record below carry the same persist id, which is how one leads
    // to the other. Both are in place before the drawing is made, so after a null result the
    // caller has to drop the deck, as CreateNewPresentation does.
    document->masterList->rgMasterPersistAtom.push_back(entry);
    document->masterList->ForgetReadOrder();

    Ref<MainMasterContainer> master = MainMasterContainer::Create();
    Ref<MasterOrSlideContainer> wrapper = MasterOrSlideContainer::Create();
    // The wrapper shares the master, so the fields filled in below are seen through the registered
    // record.
    wrapper->m_pContainedItem_ = master;
    helper->AddLiveRecord(Ref<PPTRecordBase>(*wrapper), persistId);

    SlideAtom& atom = *master->slideAtom;
    atom.geom = 1;
    // Five of the eight slots are filled and the rest are zero, the same number as the
    // placeholders AddPlaceholdersToMasterSlide makes.
    atom.rgPlaceholderTypes = { 1, 2, 7, 9, 8, 0, 0, 0 };
    atom.slideFlags.fMasterScheme = true;
    Ref<SchemeListElementColorSchemeAtom> scheme = SchemeListElementColorSchemeAtom::Create();
    // Fills the master's own scheme first, because the next line copies its colours into the
    // listed one; the other way round would copy colours not yet set.
    SetNewPageScheme(*master->slideSchemeColorSchemeAtom, nullptr);
    scheme->rgSchemeColor = master->slideSchemeColorSchemeAtom->rgSchemeColor;
    master->rgSchemeListElementColorScheme.push_back(scheme);
    AddMasterTextStyles(*master);

    RefPtr<OfficeArtDgContainer> drawing = CreatePageDrawing(*info);
    if (!drawing)
        return nullptr;
    AddBackgroundShape(*drawing, *info);
    master->drawing->SetOfficeArt(Ref<OfficeArtBase>(*drawing));

    Ref<RoundTripOriginalMainMasterId12Atom> original = RoundTripOriginalMainMasterId12Atom::Create();
    original->mainMasterId = 1;
    Ref<RoundTripMainMasterRecord> roundTrip = RoundTripMainMasterRecord::Create();
    roundTrip->m_pContainedItem_ = original;
    master->rgRoundTripMainMaster.push_back(roundTrip);
    // The local reference ends here and the caller gets no ownership; the pointer relies on the
    // live record handed to the helper above.
    return wrapper.get();
}

// Runs once the model exists, since it needs both the MasterSlide and the drawing record behind
// it.
void PPTHelper::AddPlaceholdersToMasterSlide(MasterSlide& master)
{
    OfficeArtDgContainer* drawing = GetDrawing(master.m_pContainer.get());
    // Expects a group shape with exactly one entry, the group itself. With other shapes already
    // there, nothing is added.
    if (!drawing || !drawing->groupShape || drawing->groupShape->rgfb.size() != 1)
        return;
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(master.GetTopLevelObjects(), true);
    // Ties the model's group to the group record that is already in the drawing, before the group
    // joins the page and placeholders are made.
    group->m_pGroupOrShapeContainer = drawing->groupShape->rgfb.front()->GetContainedObject();
    master.GetTopLevelObjects()->AddObject(std::move(group));
    // Coordinates are left, top, right and bottom in inches, so the title leaves half an inch at
    // each side of the 10 inch page.
    master.NewRectanglePlaceholder(0.5, 0.3, 9.5, 1.551, 6, 1);
    master.NewRectanglePlaceholder(0.5, 1.752, 9.5, 6.701, 7, 2);
    // The last three share one row, from 6.953 to 7.35, just inside the 7.5 inch page height.
    master.NewRectanglePlaceholder(0.5, 6.953, 2.835, 7.35, 12, 3);
    master.NewRectanglePlaceholder(3.417, 6.953, 6.583, 7.35, 14, 4);
    master.NewRectanglePlaceholder(7.165, 6.953, 9.5, 7.35, 13, 5);
}

// Returns a complete deck or null. The one softer case is a master without a title layout, which
// gives a deck with no slide.
RefPtr<PresentationDocument> PPTHelper::CreateNewPresentation()
{
    RefPtr<CompoundFile> file = NewDeckCompoundFile();
    if (!file)
        return nullptr;
    Ref<PPTRecordStreams> streams = PPTRecordStreams::CreateNew();
    PPTReadWriteHelper& helper = streams->GetHelper();
    helper.ClearCurrentAtoms();
    CreateCurrentUserAtom(helper);
    CreateUserEditAtom(helper);
    RefPtr<DocumentContainer> document = CreateDocumentContainer(helper);
    if (!document)
        return nullptr;
    // Registered under persist id 1, read from the edit atom made above. CreateMainMasterSlide
    // looks the document up and gives up without it.
    helper.AddLiveRecord(Ref<PPTRecordBase>(*document), helper.m_pUserEditAtoms.back()->docPersistIdRef);

    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<PPTInfo> info = PPTInfo::Create(presentation.get());
    // The master step gets its helper through the info, so the streams must be attached before it
    // runs.
    info->SetRecordStreams(RefPtr<PPTRecordStreams>(streams.get()));
    info->SetCompoundFile(file);
    presentation->m_pPPTInfo = info;
    if (!CreateMainMasterSlide(*presentation, kMainMasterPersistId, kMainMasterId))
        return nullptr;
    // The model is built from the records as a read deck's is; its edits
    // are mirrored from then on.
    SetupPresentationDocument(*presentation);
    presentation->m_pPPTMirror = PPTPresentationMirror::Create();
    const std::vector<Ref<MasterSlide>>& masters = presentation->GetMasterSlides_();
    // The masters come from the model setup, not from this function, so an empty list is possible
    // and would make back() invalid.
    if (masters.empty())
        return nullptr;
    MasterSlide& master = *masters.back();
    AddPlaceholdersToMasterSlide(master);
    // The master's placeholders were made only just now, so layouts set up earlier could not link
    // to them. Shapes that already have a parent are left alone.
    for (const Ref<LayoutSlide>& layout : master.GetLayoutSlides())
        SetupSlidePlaceholdersParent(*layout);
    for (const Ref<LayoutSlide>& layout : master.GetLayoutSlides()) {
        if (layout->GetSlideType() == LayoutSlide::kTypeTitleSlide) {
            // Index 0 makes it the first slide. The loop stops here, so a second title layout does
            // not add another.
            presentation->CreateSlideForNewPresentation_(0, layout.get());
            break;
        }
    }
    return RefPtr<PresentationDocument>(presentation.get());
}

} // namespace kelmo
