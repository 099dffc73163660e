#pragma once

// The PPT side of a presentation's edits. Each presentation holds its own
// writer into its records (PresentationDocument::m_pPPTMirror, a
// PresentationPPTMirror), set by whoever attaches the records; without one
// a page's edit stays in the model.

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/RC4_CryptoAPI_EncryptedSummary.h"
#include "Engine/PPT/PPTExtendedTextProps.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPT/TextSIException.h"
#include "Engine/PPT/PersistObjectDirectory.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/Presentation/PresentationMirror.h"
#include "Platform/Foundation/Calendar.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo {

class DocumentContainer;
class EmbeddedDocument;
class ImageAttributes1;
class OutlineTextRefAtom;
class ErrorOb;
class OfficeArtDgContainer;
class OfficeArtFBSE;
class OfficeArtFOPTE;
class LayoutSlide;
class Slide;
class SlideContainer;
class OfficeArtDggContainer;
class OfficeArtSpContainer;
struct ColorStruct;
struct TextMasterStyleLevel;
class KelmoComplexShape;
class KelmoObjectGroup;
class MasterOrSlideContainer;
class MasterSlide;
class NotesContainer;
class NotesMasterSlide;
class NotesSlide;
class SlideSchemeColorSchemeAtom;
class SlideBase;
class OfficeUIInfo;
class PresentationDocument;

class PPTHelper final {
public:
    PPTHelper() = delete;

    using Mirror = PresentationPPTMirror;

    // A picture's new bytes into the records of info's presentation (its
    // PPT mirror): the shape container's BLIP is replaced or a new one
    // added, and property points at it. False, changing nothing, when the
    // presentation has no records to write.
    static bool SetImageData(Object* shapeContainer, uint16_t property, Object* blipEntry, Data* bytes,
        int32_t imageType, const String* description, PPTInfo* info);

    // --- The streams' records --------------------------------------------

    // Follows the edit chain of "PowerPoint Document" from the helper's
    // current user atom: each user edit goes to the front of the helper's
    // list (oldest first), its persist directory to directories (the same
    // order), and the directory built from them to directory; edit gets the
    // oldest edit read. False, with problem saying why and what was read
    // kept, when an atom cannot be read, an offset leaves the stream or the
    // chain comes back to an edit already read.
    static bool CreateAndReadUserEditAtomAndPersistObjectDirector(BaseBinaryInputStream& documentStream,
        RefPtr<PersistObjectDirectory>& directory, RefPtr<UserEditAtom>& edit, PPTReadWriteHelper& helper,
        std::vector<Ref<PersistDirectoryAtom>>& directories, std::string& problem);
    // The directories applied oldest first: for an id listed by several
    // edits the newest offset wins; new, owned by the caller.
    static Ref<PersistObjectDirectory> CreatePersistObjectDirectory(
        const std::vector<Ref<PersistDirectoryAtom>>& directories);
    // A protected deck: reads its CryptSession10Container (a live record
    // under sessionId), checks the password against it and, when right,
    // decrypts every other persist object of the directory in place in
    // documentStream, each one RC4 run keyed by its persist id. Anything
    // but PasswordCorrect leaves the stream as it was; problem says why.
    static OffCryptoCheck ReadDocumentEncryptedStream(std::vector<uint8_t>& documentStream,
        const PersistObjectDirectory& directory, uint32_t sessionId, PPTReadWriteHelper& helper, const String* password,
        std::string& problem);
    // The pictures scheme of a protected deck's "Pictures" stream: per
    // record its 8-byte header, then (by its type and first word) the
    // blip's UIDs less their last byte, that byte, and the rest, each run
    // handed to transform as (offset, length). A record of unknown kind is
    // its header and one run; a body past the stream stops at its end, and
    // so does the walk. Decrypting, each header is transformed before it
    // is read; encrypting, after.
    // The key of block under the session's salt and key size (40 bits for
    // a KeySize of 0), keyLength the length to use; null without a
    // password or for a salt that is not 16 bytes.
    static RefPtr<MutableData> MakeRC4CryptoAPIKey(
        const RC4_CryptoAPI_Encryption_Header& session, const String* password, uint32_t block, uint32_t& keyLength);
    // One fresh RC4 run per call under the session's key of the block (for
    // the encrypted summary). The session and password must outlive it.
    static RC4_CryptoAPI_EncryptedSummary::BlockCipher SessionCipher(
        const RC4_CryptoAPI_Encryption_Header& session, const String* password);
    using PicturesRun = std::function<void(uint32_t offset, uint32_t length)>;
    static void ForEachPicturesRun(std::span<uint8_t> pictures, bool decrypting, const PicturesRun& transform);
    // The scheme applied with one fresh RC4 key stream per run under key
    // (the key of block 0): decrypts or encrypts pictures in place.
    static void DecryptPicturesStreamRC4CryptoAPI(std::span<uint8_t> pictures, const uint8_t* key, uint32_t keyLength);
    static void EncryptPicturesStreamRC4CryptoAPI(std::span<uint8_t> pictures, const uint8_t* key, uint32_t keyLength);
    // Each (offset, persist id) pair written but the session's, the record
    // running to the next pair's offset and the last to end, encrypted in
    // place in document with the key of its persist id, one RC4 run over
    // header and body. False when a key cannot be made or a record lies
    // outside document.
    static bool EncryptByteArrayRC4CryptoAPI(std::span<uint8_t> document,
        const std::vector<std::pair<uint32_t, uint32_t>>& records, uint32_t end, const String* password,
        const RC4_CryptoAPI_Encryption_Header& session, uint32_t sessionId);
    // Writes the live records in their order, then per user edit a persist
    // directory and the edit atom, and points the current user atom at the
    // last edit. written, when given, receives each record's (offset,
    // persist id) in write order. Only the last directory holds entries:
    // readDirectory's as they stand when it maps exactly the ids and offsets written (the
    // sole directory of a deck read with one edit), else runs of
    // consecutive ids in id order. persistIdSeed never drops below the
    // value read. A live record still holding the bytes it was read from
    // writes them, unless fromFields asks every record to write its fields.
    // False at the first failed write.
    static bool WriteDocument(BaseBinaryOutputStream& stream, PPTReadWriteHelper& helper,
        const PersistDirectoryAtom* readDirectory, std::vector<std::pair<uint32_t, uint32_t>>* written = nullptr,
        bool fromFields = false);
    // Entries for count (offset, persist id) pairs taken in id order: one
    // per run of consecutive ids, at most 4095 offsets each.
    static void SetupPersistDirectoryAtom(
        PersistDirectoryAtom& directoryAtom, const uint32_t* offsets, const uint32_t* persistIds, uint32_t count);
    // The current user atom's record.
    static bool WriteCurrentUser(BaseBinaryOutputStream& stream, PPTReadWriteHelper& helper);

    // --- Reading a deck -----------------------------------------------------

    // The driver of a read: the compound file, its record streams (a
    // protected deck decrypted with uiInfo's password), then the model.
    // Null with error's code (PPTReaderWriter's constants; none for bytes
    // that are no PPT deck) and reason; a deck whose edit chain is damaged
    // opens with the code 0x8001 set.
    static RefPtr<PresentationDocument> ReadPresentationFromPPTData(
        const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason);
    // The same from a compound file (kept by the presentation; one opened
    // where it lies loads only the streams it reads).
    static RefPtr<PresentationDocument> ReadPresentationFromCompoundFile(
        CompoundFile& file, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason);
    // Builds masters, layouts, slides and notes pages from the live records
    // of the presentation's PPTInfo, with internal calls on (restored on
    // every way out), and marks the presentation clean.
    static void SetupPresentationDocument(PresentationDocument& presentation);
    // The picture list of info (one entry per store entry of the drawing
    // group) from file's "Pictures" stream; false, leaving it empty,
    // without a stream, a drawing group or a readable header.
    static bool SetupImagesFromPicturesData(CompoundFile& file, PPTInfo& info);
    // Master-list records: a main master that is no layout (no composite
    // master id, no master of its own) is a master; a title master or a
    // main master whose first round-trip id is a composite one is a
    // layout.
    static bool IsMasterSlide(const PPTRecordBase& masterOrSlideContainer);
    // Marks master's layouts of the standard types (title slide 19, title
    // and content 10, two content 22, blank 0) usable and adds, without
    // records, each type it lacks with its placeholders.
    static void CreateHighLevelLayouts(MasterSlide& master);
    // The date, footer and slide-number placeholders into group, then the
    // page's placeholders linked to its parent's.
    static void AddHighLevelLayoutFooterPlaceholders(SlideBase& page, KelmoObjectGroup& group);
    // Each placeholder of page without a parent placeholder takes the
    // first of its parent page's of the same type.
    static void SetupSlidePlaceholdersParent(SlideBase& page);
    // The page's own background from its drawing's background shape, unless
    // the page follows its master's: a solid colour, a two-colour gradient
    // or a picture (or texture) of info's picture list; scheme colours from
    // scheme. A fill of another kind, or one whose colour or picture is not
    // found, leaves the page without one.
    static void SetupSlideBackground(SlideBase& page, PPTInfo* info, const std::vector<ColorStruct>* scheme);
    static bool IsLayoutOrSlide(const PPTRecordBase& masterOrSlideContainer);

    // --- Shape records of a drawing ------------------------------------------

    // The live document container of info's records, or none.
    static DocumentContainer* GetDocumentContainer(PPTInfo* info);
    // The drawing group of the document container, or none.
    static OfficeArtDggContainer* GetDrawingGroup(PPTInfo* info);
    // The OfficeArt drawing of a slide, master or notes container, or none
    // (a drawing kept as bytes takes no edits).
    static OfficeArtDgContainer* GetDrawing(Object* container);
    // Anchor left and top in master units (576 to the inch, rounded half
    // away from zero), the size kept; the anchor takes its 32-bit form when
    // a value leaves 16 bits. Only a client anchor holding a rectangle
    // changes: a shape inside a group moves with its group.
    static void SetShapeAdjustedPosition(OfficeArtSpContainer* shape, double x, double y);
    // Anchor right and bottom from its left and top.
    static void SetShapeAdjustedExtent(OfficeArtSpContainer* shape, double width, double height);
    // Inches to master units, rounded half away from zero and held to
    // 32 bits (0 for a value that is not finite).
    static int32_t MasterUnitsFromInches(double inches);
    // Removes the top-level block of the drawing whose shape (or, for a
    // group, whose group shape) is shape, with every shape it holds; the
    // drawing's csp and the document's cspSaved drop by their count. A
    // picture's blip entry loses one reference. False when the drawing has
    // no such block.
    static bool DeleteDrawingShape(OfficeArtDgContainer* drawing, Object* shape, Object* blipEntry, PPTInfo* info);
    // The store entry a blip property (fillBlip, pib) names loses one
    // reference; nothing for an index outside the store or complex data.
    static void LowerBlipReference(OfficeArtDggContainer* group, const OfficeArtFOPTE& blip);
    // Moves the block to index among the top-level shapes (the top group's
    // own shape record stays first); false when it is not there. With a
    // neighbour (the shape record of the object the model has at index) it
    // goes just before that one's block, or just after it when it moves
    // up: a drawing may hold blocks the model shows no object for.
    static bool SetDrawingShapeIndex(OfficeArtDgContainer* drawing, Object* shape, uint32_t index,
        const Object* neighbour = nullptr, bool after = false);
    // fHidden of the slide's show atom (made with its defaults when
    // missing).
    static void SetSlideHidden(Object* container, bool hidden);
    static void SetSlideHideParentsGraphics(Object* container, bool hide);
    // The drawing's background shape: solid colour (engine order), or
    // following the master for type 0.
    static void SetSlideFillColor(Object* container, uint32_t color, PPTInfo* info);
    static void SetSlideFillType(Object* container, int type, PPTInfo* info);
    // The background shape's picture (none: removed); a picture makes the
    // slide's own background shown instead of the master's.
    static void SetSlideFillImage(Object* container, ImageAttributes1* picture, PPTInfo* info);

    // --- Shape text ------------------------------------------------------

    // The shape's text records rebuilt from document: one characters atom
    // (line breaks as 0x0B), a style atom whose runs hold what the model's
    // styles specify (nothing for what they leave to the masters) and one
    // special-info run. Text its client text box names in the slide list
    // (slidePersistId's entry) is rewritten there and the reference kept;
    // a shape without a client text box gets one of the other text type.
    // Rulers, fields, bookmarks and links stay. False, changing nothing,
    // for a shape with no record or a box that is not of the PPT kind.
    static bool SetShapeText(
        Object* shapeContainer, EmbeddedDocument* document, uint32_t slidePersistId, PPTInfo* info);
    // The characters atom, style atom and special-info atom of document's
    // text (the style atom's fonts joining the document's collection).
    struct TextRecords {
        Ref<TextCharsAtom> chars;
        Ref<StyleTextPropAtom> style;
        Ref<TextSpecialInfoAtom> specialInfo;
        // The paragraphs' automatic numbers, which the character runs'
        // pp9rt index; null when no paragraph is numbered.
        RefPtr<StyleTextProp9Atom> numbers;
    };
    static TextRecords CreateTextRecords(
        EmbeddedDocument* document, DocumentContainer* documentContainer, uint16_t language = kDefaultTextLanguage);
    static constexpr uint16_t kDefaultTextLanguage = 2057;
    // The deck's default text language (what readers take for a run that
    // names none), else kDefaultTextLanguage.
    static uint16_t DeckTextLanguage(const DocumentContainer* document);
    // Puts header, text, style, fields, bookmarks, special info and paired
    // links first, in that order, rulers and master indents after; true
    // when a header, exactly one text atom and a style atom were found and
    // no link is left unpaired.
    static bool ValidateShapeTextBox(BlockVector<Ref<PPTRecordBase>>& records);
    // Low bytes of the string from offset (and a 0 after them when
    // terminated); the offset after the last byte. buffer grows to fit.
    static uint32_t AnsiStringToData(
        std::u16string_view text, std::vector<uint8_t>& buffer, uint32_t offset, bool terminate);
    // The font collection's entry named name (case-insensitive); false
    // without one or a collection.
    static bool FontIndexRefFromFontName(const DocumentContainer* document, const String* name, uint16_t* index);
    // An existing entry, else a new one holding at most 31 units of the name
    // (pitch and family 0xAC); 0 without a document container.
    static uint16_t GetOrCreateFontIndexRefFromFontName(DocumentContainer* document, const String* name);
    // The face name of the entry at index, or none.
    static RefPtr<String> FontNameFromFontIndexRef(const DocumentContainer* document, uint32_t index);
    // The text header the reference names in the slide's entry of the slide
    // list (the index-th header after its persist atom), or none; the
    // positions of the header and of the end of its block (the next header
    // or persist atom) in the list's entries go to begin and end.
    static TextHeaderAtom* GetTextAtomsByRefEx(const DocumentContainer* document, uint32_t slidePersistId,
        const OutlineTextRefAtom& reference, size_t* begin = nullptr, size_t* end = nullptr);
    // Model alignment to the record's: left 0, centre 1, right 2, justified
    // 3, distributed 4; anything else 0.
    static int32_t TextAlignmentEnumFromTextAlignment(int32_t alignment);
    // A list level's numbered type (3-43) from an automatic numbering
    // scheme of the records, 0 for a scheme out of range; and back, the
    // arabic period scheme for a type that is not numbered.
    static int32_t ListTypeFromAutoNumberScheme(int32_t scheme);
    // The arabic period scheme ("1.").
    static constexpr int32_t kArabicPeriodScheme = 3;
    static int32_t AutoNumberSchemeFromListType(int32_t type);
    // The version 9 text properties a shape's own text box carries in its
    // "___PPT9" tag (borrowed), or null.
    static StyleTextProp9Atom* GetShapeTextProps9(const OfficeArtSpContainer& shape);
    // Puts props as those properties, or with null removes them; makes the
    // client data and the tag where the shape has none.
    static void SetShapeTextProps9(OfficeArtSpContainer& shape, RefPtr<StyleTextProp9Atom> props);
    // Paragraph spacing in inches as minus master units, rounded half away
    // from zero and held to 16 bits.
    static int16_t LogicalUnitParaSpacing(double inches);
    // A paragraph's spacing in hundredths of a line counts lines of this
    // many times the largest font's size (the model keeps shares of the
    // size itself).
    static constexpr double kEmsPerSpacingLine = 1.2;

    // A new shape of the MSOSPT type (20 a line, of that connector style)
    // on the drawing of a slide, master or notes container, framed by the
    // corners in inches: its id is the next of its drawing's cluster, and the
    // drawing and drawing group count it. None, nothing changed, for a
    // drawing kept as bytes or a type of 0. Borrowed.
    static OfficeArtSpContainer* AddDrawingShape(Object* container, uint16_t shapeType, uint32_t connectorStyle,
        double x1, double y1, double x2, double y2, PPTInfo* info);
    // A picture frame on a slide's or notes page's drawing, framed as
    // AddDrawingShape, with a new entry of the blip store (made when
    // missing) for its picture and a slide's persist atom marked as holding
    // more than outline text.
    // None, nothing changed, without a drawing group or a drawing.
    static OfficeArtSpContainer* AddImageToSlide(
        Object* container, double x1, double y1, double x2, double y2, PPTInfo* info, RefPtr<OfficeArtFBSE>& entry);
    // A new store entry (kind and bytes to come), one reference; none
    // without a drawing group or with a full store. Borrowed.
    static OfficeArtFBSE* AddBlipToBlipStore(PPTInfo* info);
    // fNonOutlineData of the slide's persist atom; false when not listed.
    static bool MarkSlideAsHavingNonOutlineData(Object* container, PPTInfo* info);
    // The picture bytes of a shape and its store entry: a new blip record
    // of the image type appended to "Pictures" (made when missing), the
    // entry's kind, UID, size and offset set to it, the shape's property
    // pointing at it (and its name, when given, as the picture's name and
    // description). Bytes set again take a new record. False, nothing
    // changed, for an entry not in the store, a kind no blip holds (GIF,
    // PICT, none), no bytes or no compound file.
    static bool StoreImageData(Object* shapeContainer, uint16_t property, Object* blipEntry, Data* bytes,
        int32_t imageType, const String* description, PPTInfo* info);
    // Anchor (from the corners in inches, a backward line in its flips) and
    // id of a shape just appended to the drawing: the next of the drawing's
    // cluster, counted by the drawing group.
    static void PlaceNewShape(OfficeArtDgContainer& drawing, OfficeArtSpContainer& shape, double x1, double y1,
        double x2, double y2, PPTInfo& info);
    // The id alone, for a shape without an anchor (a background).
    static void NumberDrawingShape(OfficeArtDgContainer& drawing, OfficeArtSpContainer& shape, PPTInfo& info);
    // A slide's placeholder of the model type (title 1, body 2, centre title
    // 3, subtitle 18, vertical title and body 19 and 20, object 21...) with
    // its placeholder atom, an empty text box of its text type, no fill and
    // no line of its own, its geometry from its master's; none for a type
    // with no placement or a drawing kept as bytes. Borrowed.
    static OfficeArtSpContainer* AddPlaceholderToSlide(
        Object* container, int32_t type, int32_t number, double x1, double y1, double x2, double y2, PPTInfo* info);
    // A master's placeholder (title 6, body 7, date 12, slide number 13,
    // footer 14) with its own rectangle geometry, placeholder atom, text
    // box and the kind's default properties; none for another type or a
    // drawing kept as bytes. Borrowed.
    static OfficeArtSpContainer* AddPlaceholderToMasterSlide(
        Object* container, int32_t type, int32_t number, double x1, double y1, double x2, double y2, PPTInfo* info);
    // A new placeholder record at the drawing's top level, its place still
    // to set: a rectangle's FSP (fHaveMaster, else fHaveSpt), its name,
    // a placeholder atom unless placement is 0, a text box of the text
    // type unless it is negative. The kind's properties are the caller's.
    // Borrowed; none without a top group.
    // Gives made the placeholder atom source's client data holds (its
    // placement and size, a new position); nothing when source holds none
    // or made has one.
    static void CopyPlaceholderAtom(OfficeArtSpContainer& source, OfficeArtSpContainer& made, PPTInfo& info);
    static OfficeArtSpContainer* NewPlaceholderRecord(OfficeArtDgContainer& drawing, bool fHaveMaster,
        std::string_view name, uint8_t placement, uint8_t size, int32_t textType, PPTInfo& info);
    // The name of a new placeholder of a model placeholder type, its number
    // in place of the format's "%d" (" %d" for the kinds without a name of
    // their own); none for a type outside 0 to 29.
    static RefPtr<String> GetPlaceholderName(int32_t type, int32_t number);
    // The placeholder atom's size of a model placeholder type: 0 full, 1
    // half, 2 quarter; 0 outside 0 to 29.
    static uint8_t GetPlaceholderSize(int32_t type);
    // Placement of a model placeholder type (0 for none), its text type.
    static uint8_t PlaceholderEnumFromShapeType(int32_t type);
    static int32_t TextTypeEnumFromShapeType(int32_t type);

    // --- New drawings and notes pages --------------------------------------

    // A new page drawing: a drawing id one past every id in use, its own
    // cluster in the drawing group (counts kept true) and a patriarch
    // group holding its first shape id. None, nothing changed, without a
    // drawing group or past 4,095 drawings.
    static RefPtr<OfficeArtDgContainer> CreatePageDrawing(PPTInfo& info);
    // The scheme a new page takes: from's eight colours, else the fixed
    // default eight.
    static void SetNewPageScheme(SlideSchemeColorSchemeAtom& into, const SlideSchemeColorSchemeAtom* from);
    // The deck's notes master record (the one the document atom names), or
    // none.
    static NotesContainer* GetNotesMasterContainer(PPTInfo* info);
    // The notes master's records: the deck's own when it has one (a deck
    // has one notes master), else a new notes container under the next
    // persist id, standing before every notes page, named by the document
    // atom. None without a document container or drawing group. Borrowed.
    static NotesContainer* AddNotesMasterSlide(PPTInfo* info);
    // A slide's new notes page: a notes container naming the slide, under
    // the next persist id, listed last in the notes list (made when
    // missing) with the next notes id, which the slide's atom takes. None,
    // nothing changed, for a slide that is not listed, already has notes,
    // or without a drawing group. Borrowed.
    static NotesContainer* AddEmptyNotesSlide(PPTInfo* info, Object* slideContainer);
    // Removes the slide's notes page (its notes list entry and record) and
    // clears the slide's notes id; false when it has none. The notes master
    // is never removed this way.
    static bool DeleteNotesSlide(Object* slideContainer, PPTInfo* info);
    // Removes the notes master record and the document atom's reference;
    // false when the deck has none.
    static bool DeleteNotesMasterSlide(PPTInfo* info);
    // A notes page's or notes master's placeholder of the model type (10
    // to 17) with its placeholder atom and the kind's default properties;
    // slide images hold no text. None for another type or a drawing kept
    // as bytes. Borrowed.
    static OfficeArtSpContainer* AddPlaceholderToNotesSlide(
        Object* container, int32_t type, int32_t number, double x1, double y1, double x2, double y2, PPTInfo* info);
    // The placeholders of a new notes master (header, date, slide image,
    // body, footer, number) and of a new notes page (slide image; its body
    // comes from the model), in a control group standing for the drawing's
    // patriarch; a drawing holding more than its patriarch (a record the
    // deck had) gets none.
    static void AddPlaceholdersToNotesMasterSlide(NotesMasterSlide& notesMaster);
    static void AddPlaceholdersToNotesSlide(NotesSlide& notes);

    // --- New decks --------------------------------------------------------

    // A new presentation on records of its own, as a read deck's: current
    // user and first user edit atoms, a document container (persist id 1),
    // one main master (persist id 2) with its placeholders and the standard
    // layouts, and one slide on the Title Slide layout; a compound file of
    // its own (the deck's class id, fresh summary streams) for its saves.
    // None when its records cannot be made.
    static RefPtr<PresentationDocument> CreateNewPresentation();
    // The document container of a new deck: slide size 10 x 7.5 in, the
    // fonts Calibri and Arial, text defaults, a drawing group without
    // drawings, view settings, headers and footers, an empty slide list.
    // None when the view settings do not read.
    static RefPtr<DocumentContainer> CreateDocumentContainer(PPTReadWriteHelper& helper);
    // A new main master's records, live under persistId and listed with
    // masterId: slide atom, scheme, eight text styles, a drawing holding
    // its background. None without a document container or a drawing id.
    static MasterOrSlideContainer* CreateMainMasterSlide(
        PresentationDocument& presentation, uint32_t persistId, uint32_t masterId);
    // The five placeholders of a new master (title, body, date, footer,
    // slide number) in a control group standing for the drawing's
    // patriarch; a drawing holding more than its patriarch gets none.
    static void AddPlaceholdersToMasterSlide(MasterSlide& master);
    // The atoms a new file starts its edit chain with.
    static void CreateCurrentUserAtom(PPTReadWriteHelper& helper);
    static void CreateUserEditAtom(PPTReadWriteHelper& helper);
    // Text style levels: the first level's full default; a level holding
    // margin and indent; a later level's bullet (none for 0), margin,
    // indent and size (none for 0); a centred bullet-font level; a level
    // holding its size alone.
    static void SetupTextMasterStyleLevel1(TextMasterStyleLevel& level);
    static void SetupTextMasterStyleIndentLevel(TextMasterStyleLevel& level, uint16_t margin);
    static void SetupTextMasterStyleNonFirstLevel(
        TextMasterStyleLevel& level, uint16_t bulletChar, int16_t leftMargin, int16_t indent, int16_t size);
    static void SetupBulletLevel(TextMasterStyleLevel& level, uint16_t levelNumber, uint16_t leftMargin);
    static TextMasterStyleLevel CreateSizeStyleLevel(uint16_t levelNumber, int16_t size);

    // --- New slides -------------------------------------------------------

    // The masterId the master list gives the container of a master or
    // record layout, 0 when it lists none.
    static uint32_t GetMasterIdRef(Object* masterContainer, PPTInfo* info);
    // A model layout type's slide geometry (blank, 16, for one without).
    static int32_t GetSlideLayoutTypeFromHighLevelType(int32_t type);
    // The records of a new slide on layout: a slide container on the
    // layout's own records when it has them (else on the master's, with
    // the layout type for geometry and the master's scheme), its own
    // drawing under a new drawing id and cluster, registered under the next
    // persist id and listed last in the slide list with the next slide id.
    // None, nothing changed, without a document container or a master id.
    // Borrowed.
    static SlideContainer* AddEmptySlide(PPTInfo* info, Object* masterContainer, LayoutSlide* layout);
    // The new slide's placeholders: a record layout's own (its master kinds
    // made the slide's, dates, footers and numbers left to the master),
    // else the standard plan of the layout's type.
    static void PopulateSlideFromLayout(Slide& slide, LayoutSlide& layout);

    // The MSOSPT type a slide's records give a preset; 0 for one they do not
    // take.
    static uint16_t ShapeTypeFromPreset(std::u16string_view preset);

    // --- Slides of the document's lists -----------------------------------

    // Drops the live record of the persist id, if any.
    static void RemoveLiveRecord(PPTInfo* info, uint32_t persistId);
    // The persist id of a live record, or 0.
    static uint32_t PersistIdOf(const Object* record, PPTInfo* info);
    // Moves the slide's entry in the slide list (its persist atom and the
    // outline text after it) into the gap before the slide at index, which
    // counts slides before the move; false when the slide is not listed.
    static bool MoveSlide(Object* container, uint32_t index, PPTInfo* info);
    // Removes the slide's entry and outline text from the slide list, its
    // notes' entry from the notes list, and both records from the deck;
    // false when the slide is not listed.
    static bool DeleteSlide(Object* container, PPTInfo* info);

    // --- Tables of the PPT reader -----------------------------------------

    // The model's shape type of a placeholder atom's placementId: titles 1
    // to 3, master kinds 6 to 15, notes 16 and 17, the rest 18 to 28; none
    // and any value past the list give 0.
    static int32_t ShapeTypeFromPlaceholderEnum(uint32_t placeholderType);
    // A date field's text in one of the thirteen date and time formats a
    // field's index or the headers-and-footers atom names (0-12), written as
    // US English slides show them; none for another index.
    static std::optional<std::u16string> DateFieldText(int32_t format, const DateComponents& when);
    // Left 0, centre 1, right 2; justified, distributed, Thai distributed
    // and justified low all 3; anything else 0.
    static int32_t TextAlignmentFromTextAlignmentEnum(int32_t alignment);
    // Paragraph spacing in inches: a value of zero or less is master units
    // (576 to the inch) negated, a positive one hundredths of the line's
    // height (lineHeight, in inches).
    static double ParaSpacingToLogicalUnit(int16_t spacing, double lineHeight);

    // Adjust values of the presets whose handles PPT numbers or measures
    // otherwise than the model (the arrows and arrow callouts, by preset
    // name; any other preset keeps id and value). The id a raw 1-based
    // adjust id reads as:
    static uint32_t GetCorrectedAdjustorIdForShapeRead(const String* preset, uint32_t id);
    // The model value of x (already in the model's scale) for the mapped
    // id, for a shape of width by height; the arrows scale by the side
    // ratio, 1 when a side is 0 or not finite. False, leaving value alone,
    // when the result is not finite: such a value is not stored.
    static bool GetCorrectedAdjustorValueForShapeRead(
        const String* preset, uint32_t id, double x, double width, double height, double* value);

    // The write side, the inverse of the read for the same shape: the id a
    // model adjust id is stored under, and the PPT value of the model value
    // x (both in the model's scale) for the model id; false, leaving value
    // alone, when the result is not finite.
    static uint32_t GetCorrectedAdjustorIdForShapeToWrite(const String* preset, uint32_t id);
    static bool GetCorrectedAdjustorValueForShapeToWrite(
        const String* preset, uint32_t id, double x, double width, double height, double* value);
    // x as a fraction of the preset handle's scale that drives this id:
    // 100000 for a position handle, 60000 for an angle; x unchanged when no
    // handle of the preset drives it, or the shape has no preset.
    static double GetCorrectedAdjustorValueToWrite(const KelmoComplexShape& shape, uint32_t id, double x);
    // One model adjust value into the shape's records: corrected and scaled
    // as above, stored out of 21600 (rounded, signed: adjust values may be
    // negative) in adjustValue to adjust8Value by the corrected id (other
    // ids the first). The flip guides (ids 11 and 12) and values that are
    // not finite or do not fit change nothing; false then.
    static bool SetShapeAdjustValue(OfficeArtSpContainer* records, KelmoComplexShape& shape, uint32_t id, double x);
    // The text type of the model placeholder type on the shape's first text
    // header; a box without one gains a header first. The placeholder atom
    // stays as it is. False when the shape cannot take a text box.
    static bool SetShapeType(Object* shapeContainer, int32_t placeholderType);
};

} // namespace kelmo
