#pragma once

// The OfficeArt shape container (recType 0xF004): the records of one shape,
// at most one of each kind, written in a fixed order whatever order they
// were read in. Children of kinds not known here are kept as unknown
// records and written after the known ones. The client records are the
// format's: a subclass makes them (CreateClientAnchor, CreateClientData,
// CreateClientTextbox); the base keeps an anchor's bytes and cannot read
// client data or a client text box.

#include "Engine/OfficeBinary/OfficeArtFSP.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeBinary/OfficeArtShapeRecords.h"
#include "Engine/OfficeBinary/OfficeArtSmallRecords.h"

#include <array>
#include <cstddef>

namespace kelmo {

class OfficeArtSpContainer : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF004;

    static Ref<OfficeArtSpContainer> Create() { return adoptRef(new OfficeArtSpContainer()); }

    // Borrowed; none until made.
    OfficeArtFSP* GetShapeProp() const { return shapeProp.get(); }
    OfficeArtFOPT* GetShapePrimaryOptions() const { return shapePrimaryOptions.get(); }
    // Made (for that shape type) when there is none; borrowed. made tells
    // whether it was made.
    OfficeArtFSP* GetOrCreateShapeProp(uint16_t shapeType, bool* made = nullptr);
    OfficeArtFOPT* GetOrCreateShapePrimaryOptions(bool* made = nullptr);
    // From CreateClientTextbox when there is none (made is set even when
    // the class makes none).
    OfficeArtClientTextbox* GetOrCreateClientTextBox(bool* made = nullptr);

    virtual RefPtr<OfficeArtClientAnchor> CreateClientAnchor();
    virtual RefPtr<OfficeArtClientData> CreateClientData() { return nullptr; }
    virtual RefPtr<OfficeArtClientTextbox> CreateClientTextbox() { return nullptr; }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtSpContainer"; }
    void CollectChildren(std::vector<const OfficeArtBase*>& children) const override;
    // The parts stood in write order, each once, before any unknown child.
    bool WritesAsRead() const override;

    RefPtr<OfficeArtFSPGR> shapeGroup;
    RefPtr<OfficeArtFSP> shapeProp;
    RefPtr<OfficeArtFPSPL> deletedShape;
    RefPtr<OfficeArtFOPT> shapePrimaryOptions;
    RefPtr<OfficeArtSecondaryFOPT> shapeSecondaryOptions1;
    RefPtr<OfficeArtTertiaryFOPT> shapeTertiaryOptions1;
    RefPtr<OfficeArtChildAnchor> childAnchor;
    RefPtr<OfficeArtClientAnchor> clientAnchor;
    RefPtr<OfficeArtClientData> clientData;
    RefPtr<OfficeArtClientTextbox> clientTextbox;

protected:
    OfficeArtSpContainer() : OfficeArtBase(0xF, 0, kRecordType) { }

private:
    bool m_bReadInWriteOrder = false;

    // The parts present, in write order (borrowed): at most one of each
    // kind, so they are listed in place rather than in a heap block.
    class PartList {
    public:
        void Add(OfficeArtBase* part)
        {
            if (part)
                m_parts[m_count++] = part;
        }
        OfficeArtBase* const* begin() const { return m_parts.data(); }
        OfficeArtBase* const* end() const { return m_parts.data() + m_count; }

    private:
        std::array<OfficeArtBase*, 10> m_parts {};
        size_t m_count = 0;
    };
    PartList Parts() const;
};

} // namespace kelmo
