#pragma once

// The generic OfficeArt format: drawing, group, file-block and shape
// classes whose client anchor, client data and client text box keep their
// bodies as bytes. PPT and XLS drawings are read through it until their
// formats bring classes of their own; deleted shapes read and write back
// through its group block.

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"

#include <functional>
#include <string>

namespace kelmo {

class GenericOfficeArtSpContainer final : public OfficeArtSpContainer {
public:
    static Ref<GenericOfficeArtSpContainer> Create() { return adoptRef(new GenericOfficeArtSpContainer()); }
    RefPtr<OfficeArtClientData> CreateClientData() override { return GenericOfficeArtClientData::Create(); }
    RefPtr<OfficeArtClientTextbox> CreateClientTextbox() override { return GenericOfficeArtClientTextbox::Create(); }

private:
    GenericOfficeArtSpContainer() = default;
};

class GenericOfficeArtSpgrContainerFileBlock final : public OfficeArtSpgrContainerFileBlock {
public:
    static Ref<GenericOfficeArtSpgrContainerFileBlock> Create()
    {
        return adoptRef(new GenericOfficeArtSpgrContainerFileBlock());
    }
    RefPtr<OfficeArtSpContainer> CreateOfficeArtSpContainer() override { return GenericOfficeArtSpContainer::Create(); }
    RefPtr<OfficeArtSpgrContainer> CreateOfficeArtSpgrContainer() override;

private:
    GenericOfficeArtSpgrContainerFileBlock() = default;
};

class GenericOfficeArtSpgrContainer final : public OfficeArtSpgrContainer {
public:
    static Ref<GenericOfficeArtSpgrContainer> Create() { return adoptRef(new GenericOfficeArtSpgrContainer()); }
    RefPtr<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override
    {
        return GenericOfficeArtSpgrContainerFileBlock::Create();
    }

private:
    GenericOfficeArtSpgrContainer() = default;
};

class GenericOfficeArtDgContainer final : public OfficeArtDgContainer {
public:
    static Ref<GenericOfficeArtDgContainer> Create() { return adoptRef(new GenericOfficeArtDgContainer()); }

protected:
    RefPtr<OfficeArtSpgrContainer> NewGroupShape() override { return GenericOfficeArtSpgrContainer::Create(); }
    RefPtr<OfficeArtSpContainer> NewShapeContainer() override { return GenericOfficeArtSpContainer::Create(); }
    RefPtr<OfficeArtSpgrContainerFileBlock> CreateDeletedShapeFileBlock() override
    {
        return GenericOfficeArtSpgrContainerFileBlock::Create();
    }

private:
    GenericOfficeArtDgContainer() = default;
};

// Entry points over bytes: a drawing group or a drawing read whole from
// bytes (the record must take them all), through the generic format. Null
// when the bytes are not one well-formed record of that type; a Read Error
// inside is caught here.
class OfficeArtReader final {
public:
    OfficeArtReader() = delete;

    static RefPtr<OfficeArtBase> ReadDrawingGroup(std::span<const uint8_t> bytes);
    static RefPtr<OfficeArtBase> ReadDrawing(std::span<const uint8_t> bytes);
    // The same into a format's own drawing class.
    static RefPtr<OfficeArtBase> ReadDrawingAs(std::span<const uint8_t> bytes, Ref<OfficeArtDgContainer> drawing);
    // The record's bytes as written (header included); empty when a write
    // failed.
    static std::vector<uint8_t> WriteRecord(OfficeArtBase& record);
    // `kelmo dump officeart`'s lines for a tree: one per record, two
    // spaces per level, "Class 0xTYPE ver inst len" then the class's fields;
    // kept unknown children after the known ones; after, when given, adds
    // its lines below each record's children (at the children's level).
    using DescribeAfter = std::function<void(const OfficeArtBase& record, uint32_t level, std::string& out)>;
    static std::string Describe(const OfficeArtBase& record, uint32_t level = 0, const DescribeAfter* after = nullptr);
};

} // namespace kelmo
