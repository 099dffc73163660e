#pragma once

// The drawings of slides, masters, notes pages and the handout, and the
// document's drawing group, read through the OfficeArt classes: the PPT
// subclasses make every group, shape and client record of a PPT drawing of
// its PPT class. The client records hold PPT records, read in the order
// they stand and written back in that order, so a drawing read and written
// without an edit gives back its bytes. A drawing or drawing group whose
// body is not one well-formed OfficeArt record is kept as its bytes.

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PPTSlideShowRecords.h"
#include "Engine/PPT/PlaceholderAtom.h"

#include <array>
#include <functional>
#include <vector>

namespace kelmo {

class EmbeddedDocument;
class PPTReadWriteHelper;
class PPTTraverser;
class Paragraph1;
class SlideBase;
class StyleTextPropAtom;
class TextRun;
struct TextPFException9;
struct TextPFRun;

// The shape's rectangle in master units (576 to the inch): the 8-byte form
// of 16-bit values or the 16-byte form of 32-bit ones, as read. A body of
// another length is kept as read and written back.
class PPTOfficeArtClientAnchor final : public OfficeArtClientAnchor {
public:
    static Ref<PPTOfficeArtClientAnchor> Create() { return adoptRef(new PPTOfficeArtClientAnchor()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "PPTOfficeArtClientAnchor"; }
    void DescribeFields(std::string& fields) const override;
    // Each form is the read length's.
    bool WritesAsRead() const override { return GetBodyLength() == rh.recLen; }

    bool HasRectangle() const { return m_form != Form::Kept; }
    bool IsSmall() const { return m_form == Form::Small; }
    // The small form when every value fits 16 bits, else the large one.
    void SetRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

private:
    enum class Form { Small, Large, Kept };
    PPTOfficeArtClientAnchor() = default;

    Form m_form = Form::Small;
    OfficeArtKeptBytes m_kept;
};

// The PPT records of one OfficeArt client record's body, in stream order:
// each read with its class where the holder names one, else kept whole.
class PPTClientRecordList {
public:
    // factory makes the record for a header, or null to keep it whole.
    using Factory = RefPtr<PPTRecordBase> (*)(const OfficeBinaryRecordHeaderBase& header);

    // A fresh read/write state for each body: client records carry no
    // document state.
    bool Read(BaseBinaryInputStream* stream, uint32_t length, Factory factory);
    uint32_t GetLength() const;
    bool Write(BaseBinaryOutputStream* stream) const;
    bool Match(const PPTClientRecordList& other) const;
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const;

    // The first record of that type, or null (borrowed).
    PPTRecordBase* Find(uint16_t recType) const;
    // As the last Read left it: every record writes back its own bytes,
    // known from its class or compared as written at the read.
    bool WritesAsRead() const noexcept { return m_bWritesAsRead; }

    BlockVector<Ref<PPTRecordBase>> m_records;
    // Bytes too few for a header at the body's end, or null.
    RefPtr<PPTBlobRecordBase> m_tail;

private:
    static constexpr size_t kRecordsReserved = 8;
    bool m_bWritesAsRead = false;
};

class PPTOfficeArtClientData final : public OfficeArtClientData {
public:
    static Ref<PPTOfficeArtClientData> Create() { return adoptRef(new PPTOfficeArtClientData()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return m_children.GetLength(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_children.Write(stream); }
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "PPTOfficeArtClientData"; }
    bool WritesAsRead() const override { return m_children.WritesAsRead(); }

    // The shape's placeholder atom (the first one read), or null.
    PlaceholderAtom* GetPlaceholderAtom() const;

    // Every child in stream order; a second child of a kind that has one
    // slot stays where it was read.
    PPTClientRecordList m_children;

private:
    // A new one is written with its own header (a container); a read takes
    // the stream's.
    PPTOfficeArtClientData() : OfficeArtClientData()
    {
        rh.recVer = 0xF;
        rh.recType = kRecordType;
    }
};

class PPTOfficeArtClientTextbox final : public OfficeArtClientTextbox {
public:
    static Ref<PPTOfficeArtClientTextbox> Create() { return adoptRef(new PPTOfficeArtClientTextbox()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return m_children.GetLength(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_children.Write(stream); }
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "PPTOfficeArtClientTextbox"; }
    bool WritesAsRead() const override { return m_children.WritesAsRead(); }

    // Every child in stream order; a child of a type the textbox does not
    // list is kept whole where it stands.
    PPTClientRecordList m_children;

    // A new paragraph of text of type at the end of document's first
    // section, formatted by what traverser answers for run: alignment
    // (left without an answer), a bullet at the run's level with that
    // level's indents, line spacing, space before (only with
    // applySpaceBefore), space after, left margin and first-line indent.
    // An empty paragraph shows no bullet. atom, the run's style atom, is not
    // consulted. numbers, the version 9 properties the paragraph's first
    // character run names, makes a bullet an automatic number. Null when
    // the document has no section to take it.
    static Paragraph1* CreateParagraph(int32_t type, EmbeddedDocument& document, const StyleTextPropAtom* atom,
        const TextPFRun* run, const PPTTraverser& traverser, bool applySpaceBefore, bool empty = false,
        const TextPFException9* numbers = nullptr);
    // Ends the paragraph being filled: with clearSpaceAfter its bottom
    // margin becomes 0; both references are emptied.
    static void ResetParagraph(RefPtr<Paragraph1>& paragraph, RefPtr<TextRun>& run, bool clearSpaceAfter);

private:
    PPTOfficeArtClientTextbox() = default;
};

// What converting a child anchor needs of an enclosing group: the group's
// own shape container (its coordinate space, FSPGR, and its client anchor
// at the top or its child anchor inside another group) and the frame of
// the group holding it, null at the top. The drawing model's group objects
// give these; both are borrowed.
struct PPTGroupFrame {
    const OfficeArtSpContainer* container = nullptr;
    const PPTGroupFrame* parent = nullptr;
};

class PPTOfficeArtSpContainer final : public OfficeArtSpContainer {
public:
    static Ref<PPTOfficeArtSpContainer> Create() { return adoptRef(new PPTOfficeArtSpContainer()); }

    // A child anchor in master units (576 to the inch) through the groups
    // that hold it: each group maps its coordinate space onto its own
    // rectangle, a zero-width (or zero-height) space giving the group's
    // left (top) edge. Values past 32 bits are clamped. A group without
    // its shape container or FSPGR places the child at the group's edge,
    // one with neither anchor at 0. False, setting nothing, when the
    // groups nest deeper than a drawing may.
    static bool GetClientMasterUnitsFromChildAnchor(const OfficeArtChildAnchor& childAnchor, const PPTGroupFrame* group,
        int32_t* left, int32_t* right, int32_t* top, int32_t* bottom);

    RefPtr<OfficeArtClientAnchor> CreateClientAnchor() override { return PPTOfficeArtClientAnchor::Create(); }
    RefPtr<OfficeArtClientData> CreateClientData() override { return PPTOfficeArtClientData::Create(); }
    RefPtr<OfficeArtClientTextbox> CreateClientTextbox() override { return PPTOfficeArtClientTextbox::Create(); }

    void UpdateNextContainerID(OfficeBinaryReadWriteHelper& helper) const;

    // The master shape that the shape's hspMaster (0x0301) names, found on
    // the current slide's parents, and its own master in turn; a chain
    // that comes back to a shape on it ends there.
    void SetupShapeMaster(PPTTraverser* traverser);
    // The traverser's current shape gets a line when the shape's own line
    // booleans (0x01FF) say so, else when its master shape's do (both use
    // bit and fLine), else none; its width is the shape's own lineWidth
    // (0x01CB, EMUs), else the master's, else 0.75 pt.
    void SetupShapeLine(PPTTraverser* traverser) const;
    static PPTOfficeArtSpContainer* GetMasterShapeContainer(uint32_t spid, PPTTraverser* traverser);
    // Searches the drawing of slide (a master, layout or notes master),
    // then its parents', for the shape; parent chains that loop or climb
    // past the cap find nothing.
    static PPTOfficeArtSpContainer* DoGetMasterShapeContainer(uint32_t spid, SlideBase* slide);
    // The first shape of that spid in the blocks and their nested groups,
    // in file order; a loop, so the depth costs no stack.
    static PPTOfficeArtSpContainer* DoGetShapeContainerFromShapeGroup(
        uint32_t spid, const std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& fileBlocks);

    // Borrowed from a master's drawing, which outlives the shape; never
    // written.
    PPTOfficeArtSpContainer* m_pMasterShape = nullptr;

private:
    PPTOfficeArtSpContainer() = default;
};

class PPTOfficeArtSpgrContainer;

class PPTOfficeArtSpgrContainerFileBlock final : public OfficeArtSpgrContainerFileBlock {
public:
    static Ref<PPTOfficeArtSpgrContainerFileBlock> Create()
    {
        return adoptRef(new PPTOfficeArtSpgrContainerFileBlock());
    }
    RefPtr<OfficeArtSpContainer> CreateOfficeArtSpContainer() override { return PPTOfficeArtSpContainer::Create(); }
    RefPtr<OfficeArtSpgrContainer> CreateOfficeArtSpgrContainer() override;

private:
    PPTOfficeArtSpgrContainerFileBlock() = default;
};

class PPTOfficeArtSpgrContainer final : public OfficeArtSpgrContainer {
public:
    static Ref<PPTOfficeArtSpgrContainer> Create() { return adoptRef(new PPTOfficeArtSpgrContainer()); }
    RefPtr<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override
    {
        return PPTOfficeArtSpgrContainerFileBlock::Create();
    }

    // Every shape of the group and its nested groups; a worklist, so the
    // depth costs no stack.
    void ForEachShape(const std::function<void(const PPTOfficeArtSpContainer&)>& visit) const;

private:
    PPTOfficeArtSpgrContainer() = default;
};

class PPTOfficeArtDgContainer final : public OfficeArtDgContainer {
public:
    static Ref<PPTOfficeArtDgContainer> Create() { return adoptRef(new PPTOfficeArtDgContainer()); }

    // Raises the shape-id counter past the top group's shapes (the
    // background and deleted shapes do not take ids from it) and, for a
    // deck's helper, the next placeholder position past every position
    // read; one walk over the shapes.
    void UpdateCounters(OfficeBinaryReadWriteHelper& helper) const;

protected:
    RefPtr<OfficeArtSpgrContainer> NewGroupShape() override { return PPTOfficeArtSpgrContainer::Create(); }
    RefPtr<OfficeArtSpContainer> NewShapeContainer() override { return PPTOfficeArtSpContainer::Create(); }
    RefPtr<OfficeArtSpgrContainerFileBlock> CreateDeletedShapeFileBlock() override
    {
        return PPTOfficeArtSpgrContainerFileBlock::Create();
    }

private:
    PPTOfficeArtDgContainer() = default;
};

// A PPT record whose body is exactly one OfficeArt record of a given type:
// read by its class, or kept as the body's bytes when it is not one.
class PPTOfficeArtHolderBase : public PPTRecordBase {
public:
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool Match(const PPTRecordBase* other) const override;

    // The OfficeArt record read, or null when the body was kept as bytes.
    OfficeArtBase* GetOfficeArt() const { return m_officeArt.get(); }
    // A new record's OfficeArt body.
    void SetOfficeArt(Ref<OfficeArtBase> officeArt)
    {
        m_officeArt = std::move(officeArt);
        m_kept.clear();
    }
    const std::vector<uint8_t>& GetKeptBody() const noexcept { return m_kept; }

protected:
    PPTOfficeArtHolderBase(uint16_t recType) : PPTRecordBase(0xF, 0, recType) { }
    virtual Ref<OfficeArtBase> NewOfficeArt() const = 0;
    virtual uint16_t OfficeArtType() const = 0;
    virtual void AfterRead(OfficeBinaryReadWriteHelper*) { }

    RefPtr<OfficeArtBase> m_officeArt;

private:
    std::vector<uint8_t> m_kept;
};

class DrawingContainer final : public PPTOfficeArtHolderBase {
public:
    static constexpr uint16_t kRecType = 0x040C;
    static Ref<DrawingContainer> Create() { return adoptRef(new DrawingContainer()); }
    const char* GetClassName() const override { return m_officeArt ? "DrawingContainer" : "opaque"; }

    PPTOfficeArtDgContainer* GetDrawing() const { return static_cast<PPTOfficeArtDgContainer*>(m_officeArt.get()); }

private:
    DrawingContainer() : PPTOfficeArtHolderBase(kRecType) { }
    Ref<OfficeArtBase> NewOfficeArt() const override { return PPTOfficeArtDgContainer::Create(); }
    uint16_t OfficeArtType() const override { return OfficeArtDgContainer::kRecordType; }
    // Raises the document's next shape id past every spid read.
    void AfterRead(OfficeBinaryReadWriteHelper* helper) override;
};

class DrawingGroupContainer final : public PPTOfficeArtHolderBase {
public:
    static constexpr uint16_t kRecType = 0x040B;
    static Ref<DrawingGroupContainer> Create() { return adoptRef(new DrawingGroupContainer()); }
    const char* GetClassName() const override { return m_officeArt ? "DrawingGroupContainer" : "opaque"; }

private:
    DrawingGroupContainer() : PPTOfficeArtHolderBase(kRecType) { }
    Ref<OfficeArtBase> NewOfficeArt() const override { return OfficeArtDggContainer::Create(); }
    uint16_t OfficeArtType() const override { return OfficeArtDggContainer::kRecordType; }
};

// --- Client record children -------------------------------------------------

// A text block's reference to the index-th text of its slide's entry in the
// slide list (0x0F9E).
class OutlineTextRefAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0F9E;
    static Ref<OutlineTextRefAtom> Create() { return adoptRef(new OutlineTextRefAtom()); }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "OutlineTextRefAtom"; }
    void DescribeFields(std::string& fields) const override { fields = "index=" + std::to_string(index); }

    int32_t index = 0;

private:
    OutlineTextRefAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4; }
};

// The indent levels of a master's text (0x0FA2): runs of a character count
// and a level, as many whole runs as the body holds; bytes too few for a
// run are kept and written back.
class MasterTextPropAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FA2;
    static Ref<MasterTextPropAtom> Create() { return adoptRef(new MasterTextPropAtom()); }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "MasterTextPropAtom"; }
    void DescribeFields(std::string& fields) const override { fields = "runs=" + std::to_string(runs.size()); }

    struct Run {
        uint32_t count = 0;
        uint16_t indentLevel = 0;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;

private:
    MasterTextPropAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return static_cast<uint32_t>(6 * runs.size()); }
};

// A field that stands at one character position of its text: slide number
// (0x0FD8), date and time (0x0FF7), generic date (0x0FF8), header (0x0FF9),
// footer (0x0FFA) or formatted date (0x1015).
class TextMetaCharacterAtom final : public ClosedLayoutRecordBase {
public:
    static Ref<TextMetaCharacterAtom> Create(uint16_t recType) { return adoptRef(new TextMetaCharacterAtom(recType)); }
    static bool IsMetaCharacter(uint16_t recType);
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "TextMetaCharacterAtom"; }
    void DescribeFields(std::string& fields) const override { fields = "position=" + std::to_string(position); }
    bool WritesAsRead() const override { return LengthAsRead(); }
    // A date-and-time field's format index (the byte after the position),
    // -1 for another field or a body without it.
    int32_t DateFormatIndex() const;

    int32_t position = 0;

private:
    explicit TextMetaCharacterAtom(uint16_t recType) : ClosedLayoutRecordBase(0, 0, recType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4; }
};

// An atom of signed 32-bit fields (and, in FlagsAtom, one byte): the
// shapes' flags and external object reference, text bookmarks and the
// character ranges of a text's actions. Bytes past the fields are kept.
class PPTInt32FieldsAtom : public ClosedLayoutRecordBase {
public:
    bool Match(const PPTRecordBase* other) const override;
    void DescribeFields(std::string& fields) const override;

    std::vector<int32_t> values;

protected:
    PPTInt32FieldsAtom(uint16_t recInstance, uint16_t recType, std::vector<const char*> names)
        : ClosedLayoutRecordBase(0, recInstance, recType),
          values(names.size(), 0),
          m_names(std::move(names))
    {
    }

private:
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return static_cast<uint32_t>(4 * values.size()); }

    std::vector<const char*> m_names;
};

// The shape's external object (0x0BC1).
class ExObjRefAtom final : public PPTInt32FieldsAtom {
public:
    static constexpr uint16_t kRecType = 0x0BC1;
    static Ref<ExObjRefAtom> Create() { return adoptRef(new ExObjRefAtom()); }
    const char* GetClassName() const override { return "ExObjRefAtom"; }
    uint32_t GetExObjIdRef() const { return static_cast<uint32_t>(values[0]); }

private:
    ExObjRefAtom() : PPTInt32FieldsAtom(0, kRecType, { "exObjIdRef" }) { }
};

// A named character range of a text (0x0FA7).
class TextBookmarkAtom final : public PPTInt32FieldsAtom {
public:
    static constexpr uint16_t kRecType = 0x0FA7;
    static Ref<TextBookmarkAtom> Create() { return adoptRef(new TextBookmarkAtom()); }
    const char* GetClassName() const override { return "TextBookmarkAtom"; }

private:
    TextBookmarkAtom() : PPTInt32FieldsAtom(0, kRecType, { "begin", "end", "bookmarkID" }) { }
};

// The character range of a text's mouse-click (recInstance 0) or mouse-over
// (1) action (0x0FDF).
class TextInteractiveInfoAtom final : public PPTInt32FieldsAtom {
public:
    static constexpr uint16_t kRecType = 0x0FDF;
    static Ref<TextInteractiveInfoAtom> Create(uint16_t recInstance)
    {
        return adoptRef(new TextInteractiveInfoAtom(recInstance));
    }
    const char* GetClassName() const override { return "TextInteractiveInfoAtom"; }
    bool Match(const PPTRecordBase* other) const override;

private:
    explicit TextInteractiveInfoAtom(uint16_t recInstance)
        : PPTInt32FieldsAtom(recInstance, kRecType, { "begin", "end" })
    {
    }
};

// One flag byte, kept whole: bit 0 of ShapeFlagsAtom (0x0BDB) is
// fAlwaysOnTop, bit 2 of ShapeFlags10Atom (0x0BDC) fIsPhotoAlbumPicture.
class ShapeFlagsAtomBase : public ClosedLayoutRecordBase {
public:
    bool Match(const PPTRecordBase* other) const override { return PPTRecordBase::Match(other); }
    void DescribeFields(std::string& fields) const override { fields = "flags=" + std::to_string(flags); }

    uint8_t flags = 0;

protected:
    explicit ShapeFlagsAtomBase(uint16_t recType) : ClosedLayoutRecordBase(0, 0, recType) { }

private:
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 1; }
};

class ShapeFlagsAtom final : public ShapeFlagsAtomBase {
public:
    static constexpr uint16_t kRecType = 0x0BDB;
    static Ref<ShapeFlagsAtom> Create() { return adoptRef(new ShapeFlagsAtom()); }
    const char* GetClassName() const override { return "ShapeFlagsAtom"; }
    bool IsAlwaysOnTop() const { return flags & 0x01; }

private:
    ShapeFlagsAtom() : ShapeFlagsAtomBase(kRecType) { }
};

class ShapeFlags10Atom final : public ShapeFlagsAtomBase {
public:
    static constexpr uint16_t kRecType = 0x0BDC;
    static Ref<ShapeFlags10Atom> Create() { return adoptRef(new ShapeFlags10Atom()); }
    const char* GetClassName() const override { return "ShapeFlags10Atom"; }
    bool IsPhotoAlbumPicture() const { return flags & 0x04; }

private:
    ShapeFlags10Atom() : ShapeFlagsAtomBase(kRecType) { }
};

// A 48-bit colour: red, green, blue, 16 bits each.
struct WideColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    bool operator==(const WideColor&) const = default;
};

// A picture's colour and fill replacements (0x0FE7): a flag word, the
// counts of colour and fill entries, the monochrome colour and the entries,
// 44 bytes each. Every word and byte is kept as read, the undefined bits
// and unused bytes too, so the atom writes back what it read; entries that
// would run past recLen fail the read; bytes after the entries are kept.
class RecolorInfoAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FE7;
    static Ref<RecolorInfoAtom> Create() { return adoptRef(new RecolorInfoAtom()); }
    bool Match(const PPTRecordBase* other) const override { return PPTRecordBase::Match(other); }
    const char* GetClassName() const override { return "RecolorInfoAtom"; }
    void DescribeFields(std::string& fields) const override;

    bool ShouldRecolor() const { return flags & 0x01; }
    bool MissingColors() const { return flags & 0x02; }
    bool MissingFills() const { return flags & 0x04; }
    bool MonoRecolor() const { return flags & 0x10; }

    struct Entry {
        uint16_t doRecolorWord = 0;
        WideColor toColor;
        uint8_t toIndex = 0;
        uint8_t unused = 0;
        // The colour form (type 0: type, fromColor, 26 unused bytes) or the
        // brush form (type 1), or another form, kept whole.
        std::array<uint8_t, 34> colorOrBrush {};

        bool DoRecolor() const { return doRecolorWord & 1; }
        uint16_t FormType() const { return static_cast<uint16_t>(colorOrBrush[0] | colorOrBrush[1] << 8); }
        // The colour form's fromColor, the brush form's lbColor.
        WideColor FormColor() const;
        // The brush form's 8 pattern bytes (the last 8 of the form).
        const uint8_t* Pattern() const { return colorOrBrush.data() + 26; }
    };

    uint16_t flags = 0;
    uint16_t cColors = 0;
    uint16_t cFills = 0;
    WideColor monoColor;
    std::vector<Entry> entries;

private:
    RecolorInfoAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return static_cast<uint32_t>(12 + 44 * entries.size()); }
};

// A shape's programmable tags (0x1388): string tags (0x1389) and binary
// tags (0x138A); any other child is kept whole.
class ShapeProgTagsContainer final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x1388;
    static Ref<ShapeProgTagsContainer> Create() { return adoptRef(new ShapeProgTagsContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override { return kHeaderLength + m_children.GetLength(); }
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "ShapeProgTagsContainer"; }
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override
    {
        m_children.CollectChildren(children);
    }

    PPTClientRecordList m_children;

private:
    ShapeProgTagsContainer() : PPTRecordBase(0xF, 0, kRecType) { }
};

// A shape's binary tag (0x138A): its name atom and its data (0x138B), each
// bounded by its own header; the version 9 to 11 text properties in the
// data are kept as read. Records after the data are kept whole.
// The data of a shape's version 9, 10 or 11 binary tag: that version's
// text properties, and whatever else it holds kept whole in place.
class ShapeTextPropsTagData final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x138B;
    static Ref<ShapeTextPropsTagData> Create() { return adoptRef(new ShapeTextPropsTagData()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override { return kHeaderLength + m_children.GetLength(); }
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override
    {
        return m_children.Write(stream);
    }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "ShapeTextPropsTagData"; }
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override
    {
        m_children.CollectChildren(children);
    }

    PPTClientRecordList m_children;

private:
    ShapeTextPropsTagData() : PPTRecordBase(0, 0, kRecType) { }
};

class ShapeProgBinaryTagContainer final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x138A;
    static Ref<ShapeProgBinaryTagContainer> Create() { return adoptRef(new ShapeProgBinaryTagContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override { return kHeaderLength + m_children.GetLength(); }
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "ShapeProgBinaryTagContainer"; }
    void DescribeFields(std::string& fields) const override;
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override
    {
        m_children.CollectChildren(children);
    }
    // 9, 10 or 11 for the tags of those versions' text properties, else 0.
    int32_t GetVersion() const;

    PPTClientRecordList m_children;

private:
    ShapeProgBinaryTagContainer() : PPTRecordBase(0xF, 0, kRecType) { }
};

} // namespace kelmo
