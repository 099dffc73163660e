#pragma once

// The OfficeArt classes of a DOC drawing: the client records (the shape's
// Spa index, the text box story id, the client data) and the group,
// file-block, shape and drawing containers that make them. A client record
// keeps its whole body as read, so a longer one than its field loses
// nothing; its field is the body's first four bytes.

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"

#include <functional>
#include <optional>

namespace kelmo {

class OfficeBinaryReadWriteHelper;

// The body of a DOC client record: four bytes of value, and any further
// bytes recLen gives kept raw.
struct DOCClientRecordBody {
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t Length() const { return m_bytes.Length(); }
    // The first four bytes, none when the body is shorter.
    std::optional<uint32_t> Value() const;
    void SetValue(uint32_t value);
    bool Match(const DOCClientRecordBody& other) const;

    OfficeArtKeptBytes m_bytes;
};

// The index of the shape's Spa in the PlcfSpa of its story.
class DOCOfficeArtClientAnchor final : public OfficeArtClientAnchor {
public:
    static Ref<DOCOfficeArtClientAnchor> Create() { return adoptRef(new DOCOfficeArtClientAnchor()); }
    bool ReadBody(BaseBinaryInputStream* stream) override { return m_body.Read(stream, rh.recLen); }
    uint32_t GetBodyLength() const override { return m_body.Length(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_body.Write(stream); }
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "DOCOfficeArtClientAnchor"; }
    void DescribeFields(std::string& out) const override;

    std::optional<uint32_t> GetClientAnchor() const { return m_body.Value(); }
    void SetClientAnchor(uint32_t index) { m_body.SetValue(index); }

    DOCClientRecordBody m_body;

private:
    DOCOfficeArtClientAnchor() = default;
};

// Four bytes of no known meaning, kept as read.
class DOCOfficeArtClientData final : public OfficeArtClientData {
public:
    static Ref<DOCOfficeArtClientData> Create() { return adoptRef(new DOCOfficeArtClientData()); }
    bool ReadBody(BaseBinaryInputStream* stream) override { return m_body.Read(stream, rh.recLen); }
    uint32_t GetBodyLength() const override { return m_body.Length(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_body.Write(stream); }
    const char* GetClassName() const override { return "DOCOfficeArtClientData"; }

    DOCClientRecordBody m_body;

private:
    // The base names no record type; a new one must say it.
    DOCOfficeArtClientData() { rh.recType = kRecordType; }
};

// The text box id: the 1-based text box story in the high 16 bits.
class DOCOfficeArtClientTextbox final : public OfficeArtClientTextbox {
public:
    static Ref<DOCOfficeArtClientTextbox> Create() { return adoptRef(new DOCOfficeArtClientTextbox()); }
    bool ReadBody(BaseBinaryInputStream* stream) override { return m_body.Read(stream, rh.recLen); }
    uint32_t GetBodyLength() const override { return m_body.Length(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_body.Write(stream); }
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "DOCOfficeArtClientTextbox"; }
    void DescribeFields(std::string& out) const override;

    std::optional<uint32_t> GetClientTextbox() const { return m_body.Value(); }
    void SetClientTextbox(uint32_t id) { m_body.SetValue(id); }

    DOCClientRecordBody m_body;

private:
    DOCOfficeArtClientTextbox() = default;
};

class DOCOfficeArtSpContainer final : public OfficeArtSpContainer {
public:
    static Ref<DOCOfficeArtSpContainer> Create() { return adoptRef(new DOCOfficeArtSpContainer()); }
    RefPtr<OfficeArtClientAnchor> CreateClientAnchor() override { return DOCOfficeArtClientAnchor::Create(); }
    RefPtr<OfficeArtClientData> CreateClientData() override { return DOCOfficeArtClientData::Create(); }
    RefPtr<OfficeArtClientTextbox> CreateClientTextbox() override { return DOCOfficeArtClientTextbox::Create(); }

private:
    DOCOfficeArtSpContainer() = default;
};

class DOCOfficeArtSpgrContainerFileBlock final : public OfficeArtSpgrContainerFileBlock {
public:
    static Ref<DOCOfficeArtSpgrContainerFileBlock> Create()
    {
        return adoptRef(new DOCOfficeArtSpgrContainerFileBlock());
    }
    RefPtr<OfficeArtSpContainer> CreateOfficeArtSpContainer() override { return DOCOfficeArtSpContainer::Create(); }
    RefPtr<OfficeArtSpgrContainer> CreateOfficeArtSpgrContainer() override;

private:
    DOCOfficeArtSpgrContainerFileBlock() = default;
};

class DOCOfficeArtSpgrContainer final : public OfficeArtSpgrContainer {
public:
    static Ref<DOCOfficeArtSpgrContainer> Create() { return adoptRef(new DOCOfficeArtSpgrContainer()); }
    RefPtr<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override
    {
        return DOCOfficeArtSpgrContainerFileBlock::Create();
    }

private:
    DOCOfficeArtSpgrContainer() = default;
};

class DOCOfficeArtDgContainer final : public OfficeArtDgContainer {
public:
    static Ref<DOCOfficeArtDgContainer> Create() { return adoptRef(new DOCOfficeArtDgContainer()); }

    // Every shape container of the group tree, in file order (a group's
    // own shape first, then its members); a worklist, so the depth costs
    // no stack.
    static void ForEachShape(
        const OfficeArtSpgrContainer& group, const std::function<void(const OfficeArtSpContainer&)>& visit);
    // Raises the counter past the spid of every shape of the group tree.
    void UpdateNextContainerID(OfficeBinaryReadWriteHelper& helper) const;

protected:
    RefPtr<OfficeArtSpgrContainer> NewGroupShape() override { return DOCOfficeArtSpgrContainer::Create(); }
    RefPtr<OfficeArtSpContainer> NewShapeContainer() override { return DOCOfficeArtSpContainer::Create(); }
    RefPtr<OfficeArtSpgrContainerFileBlock> CreateDeletedShapeFileBlock() override
    {
        return DOCOfficeArtSpgrContainerFileBlock::Create();
    }

private:
    DOCOfficeArtDgContainer() = default;
};

} // namespace kelmo
