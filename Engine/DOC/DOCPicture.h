#pragma once

// The picture records of a DOC data stream: what an inline picture or shape
// character (0x01) points at through its sprmCPicLocation. A record is a
// 68-byte PICF (its total length lcb, the header size, the metafile kind,
// the goal size and scale), then the drawing: the shape container (shape
// record and primary options) and, for a picture, one blip store entry
// holding the picture's blip. Floating pictures keep the same store entry
// in the document's store.
//
// The reader is for bytes from any file: every field is checked against the
// record's lcb and the bytes present, records are walked in a flat loop,
// and nothing is sized from a length field beyond the bytes that hold it.

#include "Engine/Document/Tree/DocumentIterator1.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryOutputStream;
class CHPXDocumentIterator1;
class DOCDocument;
class Document1;
class ImageAttributes1;
class KelmoObjectBase;
class MemoryOutputStream;
class NamedStyle;
class PX;

// What one picture record holds, as read.
struct DOCPictureInfo {
    uint32_t lcb = 0;
    uint16_t mm = 0;
    int16_t dxaGoal = 0;
    int16_t dyaGoal = 0;
    uint16_t mx = 0;
    uint16_t my = 0;
    // The shape record, when there is a shape container.
    bool hasShape = false;
    uint16_t shapeType = 0;
    uint32_t spid = 0;
    // The picture index of the primary options (0 for none).
    uint32_t pib = 0;
    // The first blip found: its kind (ImageAttributes1's kinds), and where
    // its picture bytes lie in the input (absolute offset and count). A
    // compressed metafile is reported as stored.
    int32_t imageType = 0;
    bool compressed = false;
    uint32_t blipOffset = 0;
    uint32_t blipLength = 0;
};

class DocHelper1 {
public:
    static constexpr uint16_t kPICFSize = 68;
    // Metafile kinds of the PICF: the drawing follows the header; the
    // same with a picture file name first.
    static constexpr uint16_t kMMShape = 0x0064;
    static constexpr uint16_t kMMShapeFile = 0x0066;
    static constexpr uint16_t kPictureFrameShapeType = 75;

    // The picture record of an inline picture: its PICF (goal size the
    // picture's original size, scale its ratios) and its drawing with the
    // picture's blip; the shape gets shapeId, its options point at store
    // entry blipIndex. False, with record untouched, when the picture has
    // no bytes, is of a kind no blip holds (GIF, none) or is too large for
    // the record's 32-bit lengths.
    static bool PictureFromImage(
        const ImageAttributes1& picture, uint32_t shapeId, uint32_t blipIndex, std::vector<uint8_t>& record);
    // The picture record of an inline shape of that MSOSPT (1..202, not
    // the picture frame) and size in twips: a shape container without a blip.
    static bool PictureFromShape(
        uint16_t shapeType, int16_t widthTwips, int16_t heightTwips, uint32_t shapeId, std::vector<uint8_t>& record);
    // The blip store entry (its header and the embedded blip) of picture
    // bytes of that kind; false as PictureFromImage.
    static bool BlipStoreEntry(int32_t imageType, std::span<const uint8_t> bytes, std::vector<uint8_t>& entry);
    // The record to the stream: false when a write fails.
    static bool Write(BaseBinaryOutputStream& stream, const std::vector<uint8_t>& record);

    enum class ReadResult {
        kOk,
        // The PICF or the record's lcb runs past the bytes.
        kTruncated,
        // Header size other than 68, or lcb smaller than the header.
        kBadHeader,
        // A drawing record that overruns its container or the record.
        kBadDrawing,
    };
    // The record at position of a data stream.
    static ReadResult ReadPicture(std::span<const uint8_t> data, uint32_t position, DOCPictureInfo& info);

    // The shape type (MSOSPT) a DOC shape record gives the model's drawing
    // kind (3 line ... 51 the off-page connector); 0 for a kind with no
    // shape type of its own (the frame, the picture, the free form, groups).
    static uint16_t MSOSPTFromShapeType(int shapeType);
    // The same, with a triangle (7) marked right-angled taking that shape
    // type rather than the isosceles.
    static uint16_t MSOSPTFromShapeType(int shapeType, bool rightAngled);
    // The shape type a shape object is written with (a right-angled
    // triangle as such); 0 as above.
    static uint16_t MSOSPTOfShape(const KelmoObjectBase* shape);
    // Whether a blip holds picture bytes of the image kind.
    static bool HoldsImageType(int32_t imageType);

    // List values of the model against the records': a model list type
    // (1 to 63) as a number format (0, decimal, for a type without one), a
    // number alignment as a level's jc, and a level text whose "%1" to
    // "%9" become the level numbers 0 to 8.
    static uint8_t ListTypeToNFC(int32_t type);
    static uint8_t NumberAlignmentToJC(int32_t alignment);
    static std::u16string ListLevelFormatToXST(std::u16string_view format);
    // A model shading type (0 to 37) as a shading pattern (0, clear, for
    // any other).
    static uint16_t DocShadingPatternTypeToIpat(int32_t type);
    // Its inverse for the patterns the model has (0xFFFF nil); any other
    // pattern is clear.
    static int32_t IpatToDocShadingPatternType(uint16_t ipat);
    // Wrap kinds of the model against the anchor record's wr: 0 -> 3,
    // 2 -> 1, any other -> 2 (square); and back: 3 -> 0, 1 -> 2, any other
    // (square, tight, through) -> 1.
    static int32_t WrapTypeToWR(int32_t wrapType);
    static int32_t WRToWrapType(int32_t wr);

    // ---- A new record model from a word-processing document ----
    // The steps DOCReaderWriter::DOCDocumentFromDocument runs, in its
    // order (DocHelperFromModel.cpp). They walk the document's tree with
    // the writer's walks, which share one character rule, so every run and
    // mark lands on the character the text walk wrote.
    // Every inline picture's record into the data stream (its position
    // left in the item for the run walk); false when one cannot be written.
    static bool SetupDataStream(Document1& model, MemoryOutputStream& data);
    // The text buffer, 16-bit when any character is above 255; false, with
    // the reason, for a text past the most a new file takes.
    static bool SetupDocumentText(DOCDocument& document, Document1& model, std::string* reason);
    // The fourteen built-in fonts (the runs' other fonts are appended as
    // the run walk meets them).
    static void SetupFontTable(DOCDocument& document);
    // A section record per model section: page, margins, header distances,
    // how it starts, its columns, a landscape page, a first page of its own.
    static void SetupSectionTable(DOCDocument& document, Document1& model);
    // The model's named paragraph and character styles written after the
    // fixed slots (their values as modifiers), answering each style's slot.
    static std::map<const NamedStyle*, uint16_t> SetupNamedStyles(
        DOCDocument& document, Document1& model, CHPXDocumentIterator1& characters);
    static void SetupFormatting(
        DOCDocument& document, Document1& model, std::vector<Ref<PX>>& chpxs, std::vector<Ref<PX>>& papxs);
    // Eighteen empty entries: the model keeps no title or author to claim.
    static void SetupAssociatedStrings(DOCDocument& document);
    // A new document's properties with the counts of its text.
    static void SetupDop(DOCDocument& document);
    // The one revision author "Unknown".
    static void SetupRevisionMarks(DOCDocument& document);
    static void SetupFieldInfo(DOCDocument& document, Document1& model);
    // After SetupFormatting: list paragraphs take their list's modifiers in
    // the paragraph runs it made.
    static void SetupListInfo(DOCDocument& document, Document1& model);
    static void SetupFormattingFKPs(DOCDocument& document, const std::vector<Ref<PX>>& chpxs,
        const std::vector<Ref<PX>>& papxs, std::vector<uint8_t>& data);
    // The counts of the text a new record model would hold: words,
    // characters other than white space, white space, paragraphs holding
    // one of those, and a fifth count that is always 0.
    // marksAreText as DocHelper::GetTextStats takes it.
    static bool GetDocumentStats(Document1& model, uint32_t& words, uint32_t& characters, uint32_t& spaces,
        uint32_t& paragraphs, uint32_t& fifth, bool marksAreText = true);
    // The most characters a new document's text takes: its positions must
    // fit the 32-bit file offsets of a two-byte text.
    static constexpr uint32_t kMaxTextLength = 0x3FFFF000;
};

// The data stream walk: writes the picture record of each inline picture
// and inline shape to the stream, in document order, and leaves the
// record's position in the item (an ImageDataHolder as its save/load
// cookie) for the CHPX walk's sprmCPicLocation. A record that cannot be
// built or written raises "Write Error".
class DataStreamDocumentIterator1 final : public DocumentIterator1 {
public:
    explicit DataStreamDocumentIterator1(BaseBinaryOutputStream& stream) : m_pOutputStream(stream) { }

    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

    uint32_t GetPictureCount() const { return m_uiPIB; }

private:
    BaseBinaryOutputStream& m_pOutputStream;
    uint32_t m_uiPIB = 0;
    std::vector<uint8_t> m_record;
};

} // namespace kelmo
