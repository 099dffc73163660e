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

#include <vector>

namespace kelmo {

class PPTReadWriteHelper;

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

    std::vector<Ref<PPTRecordBase>> m_records;
    // Bytes too few for a header at the body's end, or null.
    RefPtr<PPTBlobRecordBase> m_tail;
};

class PPTOfficeArtClientData final : public OfficeArtClientData {
public:
    static Ref<PPTOfficeArtClientData> Create() { return adoptRef(new PPTOfficeArtClientData()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return m_children.GetLength(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_children.Write(stream); }
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "PPTOfficeArtClientData"; }

    // The shape's placeholder atom (the first one read), or null.
    PlaceholderAtom* GetPlaceholderAtom() const;

    // Every child in stream order; a second child of a kind that has one
    // slot stays where it was read.
    PPTClientRecordList m_children;

private:
    PPTOfficeArtClientData() : OfficeArtClientData() { }
};

class PPTOfficeArtClientTextbox final : public OfficeArtClientTextbox {
public:
    static Ref<PPTOfficeArtClientTextbox> Create() { return adoptRef(new PPTOfficeArtClientTextbox()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return m_children.GetLength(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_children.Write(stream); }
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "PPTOfficeArtClientTextbox"; }

    // Every child in stream order; a child of a type the textbox does not
    // list is kept whole where it stands.
    PPTClientRecordList m_children;

private:
    PPTOfficeArtClientTextbox() = default;
};

class PPTOfficeArtSpContainer final : public OfficeArtSpContainer {
public:
    static Ref<PPTOfficeArtSpContainer> Create() { return adoptRef(new PPTOfficeArtSpContainer()); }

    RefPtr<OfficeArtClientAnchor> CreateClientAnchor() override { return PPTOfficeArtClientAnchor::Create(); }
    RefPtr<OfficeArtClientData> CreateClientData() override { return PPTOfficeArtClientData::Create(); }
    RefPtr<OfficeArtClientTextbox> CreateClientTextbox() override { return PPTOfficeArtClientTextbox::Create(); }

    void UpdateNextContainerID(OfficeBinaryReadWriteHelper& helper) const;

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

    // Raises the counter past the spid of every shape in the group and its
    // nested groups; a worklist, so the depth costs no stack.
    void UpdateNextContainerID(OfficeBinaryReadWriteHelper& helper) const;

private:
    PPTOfficeArtSpgrContainer() = default;
};

class PPTOfficeArtDgContainer final : public OfficeArtDgContainer {
public:
    static Ref<PPTOfficeArtDgContainer> Create() { return adoptRef(new PPTOfficeArtDgContainer()); }

    // The top group's shapes only: the background and deleted shapes do
    // not take ids from the counter.
    void UpdateNextContainerID(OfficeBinaryReadWriteHelper& helper) const;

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

    int32_t position = 0;

private:
    explicit TextMetaCharacterAtom(uint16_t recType) : ClosedLayoutRecordBase(0, 0, recType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4; }
};

} // namespace kelmo
