#pragma once

// The small records of shape and solver containers: group coordinates,
// child anchor, the client records each format fills with its own body (and
// generic ones that keep the body's bytes), and the three solver rules.
// Fixed bodies are little-endian 32-bit fields in the order declared.

#include "Engine/OfficeBinary/OfficeArtBase.h"

#include <array>

namespace kelmo {

// A record whose body is N 32-bit fields; a subclass names them.
template <size_t N> class OfficeArtFixedRecord : public OfficeArtBase {
public:
    static constexpr uint32_t kBodyLength = 4 * N;

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return kBodyLength; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DescribeFields(std::string& out) const override;
    // Every field is its 32 bits as read.
    bool WritesAsRead() const override { return rh.recLen == kBodyLength; }

protected:
    using OfficeArtBase::OfficeArtBase;
    virtual std::array<uint32_t*, N> Fields() = 0;
    std::array<uint32_t, N> Values() const
    {
        std::array<uint32_t*, N> fields = const_cast<OfficeArtFixedRecord*>(this)->Fields();
        std::array<uint32_t, N> values {};
        for (size_t i = 0; i < N; ++i)
            values[i] = *fields[i];
        return values;
    }
    virtual std::array<const char*, N> FieldNames() const = 0;
    // Coordinates are signed; ids and counts are not.
    virtual bool AreFieldsSigned() const { return false; }
};

// Group coordinates of a group's own shape (0xF009).
class OfficeArtFSPGR final : public OfficeArtFixedRecord<4> {
public:
    static constexpr uint16_t kRecordType = 0xF009;
    static Ref<OfficeArtFSPGR> Create() { return adoptRef(new OfficeArtFSPGR()); }
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtFSPGR"; }

    int32_t xLeft = 0;
    int32_t yTop = 0;
    int32_t xRight = 0;
    int32_t yBottom = 0;

private:
    OfficeArtFSPGR() : OfficeArtFixedRecord(1, 0, kRecordType) { }
    std::array<uint32_t*, 4> Fields() override;
    std::array<const char*, 4> FieldNames() const override { return { "xLeft", "yTop", "xRight", "yBottom" }; }
    bool AreFieldsSigned() const override { return true; }
};

// A shape's anchor inside its group (0xF00F); made only while reading.
class OfficeArtChildAnchor final : public OfficeArtFixedRecord<4> {
public:
    static constexpr uint16_t kRecordType = 0xF00F;
    static Ref<OfficeArtChildAnchor> Create() { return adoptRef(new OfficeArtChildAnchor()); }
    const char* GetClassName() const override { return "OfficeArtChildAnchor"; }

    int32_t xLeft_ = 0;
    int32_t yTop_ = 0;
    int32_t xRight_ = 0;
    int32_t yBottom_ = 0;

private:
    OfficeArtChildAnchor() = default;
    std::array<uint32_t*, 4> Fields() override;
    std::array<const char*, 4> FieldNames() const override { return { "xLeft", "yTop", "xRight", "yBottom" }; }
    bool AreFieldsSigned() const override { return true; }
};

// Callout (0xF017) and arc (0xF014) rules; made only while reading.
class OfficeArtFCalloutRule final : public OfficeArtFixedRecord<2> {
public:
    static constexpr uint16_t kRecordType = 0xF017;
    static Ref<OfficeArtFCalloutRule> Create() { return adoptRef(new OfficeArtFCalloutRule()); }
    const char* GetClassName() const override { return "OfficeArtFCalloutRule"; }

    uint32_t ruid = 0;
    uint32_t spid = 0;

private:
    OfficeArtFCalloutRule() = default;
    std::array<uint32_t*, 2> Fields() override { return { &ruid, &spid }; }
    std::array<const char*, 2> FieldNames() const override { return { "ruid", "spid" }; }
};

class OfficeArtFArcRule final : public OfficeArtFixedRecord<2> {
public:
    static constexpr uint16_t kRecordType = 0xF014;
    static Ref<OfficeArtFArcRule> Create() { return adoptRef(new OfficeArtFArcRule()); }
    const char* GetClassName() const override { return "OfficeArtFArcRule"; }

    uint32_t ruid = 0;
    uint32_t spid = 0;

private:
    OfficeArtFArcRule() = default;
    std::array<uint32_t*, 2> Fields() override { return { &ruid, &spid }; }
    std::array<const char*, 2> FieldNames() const override { return { "ruid", "spid" }; }
};

// A connector rule (0xF012): the connector spidC joins spidA at site cptiA
// and spidB at cptiB.
class OfficeArtFConnectorRule final : public OfficeArtFixedRecord<6> {
public:
    static constexpr uint16_t kRecordType = 0xF012;
    static Ref<OfficeArtFConnectorRule> Create() { return adoptRef(new OfficeArtFConnectorRule()); }
    const char* GetClassName() const override { return "OfficeArtFConnectorRule"; }

    uint32_t ruid = 0;
    uint32_t spidA = 0;
    uint32_t spidB = 0;
    uint32_t spidC = 0;
    uint32_t cptiA = 0;
    uint32_t cptiB = 0;

private:
    OfficeArtFConnectorRule() : OfficeArtFixedRecord(1, 0, kRecordType) { }
    std::array<uint32_t*, 6> Fields() override { return { &ruid, &spidA, &spidB, &spidC, &cptiA, &cptiB }; }
    std::array<const char*, 6> FieldNames() const override
    {
        return { "ruid", "spidA", "spidB", "spidC", "cptiA", "cptiB" };
    }
};

// The client records: no body of their own; a format's subclass adds it.
class OfficeArtClientAnchor : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF010;
    static Ref<OfficeArtClientAnchor> Create() { return adoptRef(new OfficeArtClientAnchor()); }
    const char* GetClassName() const override { return "OfficeArtClientAnchor"; }

protected:
    OfficeArtClientAnchor() : OfficeArtBase(0, 0, kRecordType) { }
};

class OfficeArtClientData : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF011;
    static Ref<OfficeArtClientData> Create() { return adoptRef(new OfficeArtClientData()); }
    const char* GetClassName() const override { return "OfficeArtClientData"; }

protected:
    OfficeArtClientData() = default;
};

class OfficeArtClientTextbox : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF00D;
    static Ref<OfficeArtClientTextbox> Create() { return adoptRef(new OfficeArtClientTextbox()); }
    const char* GetClassName() const override { return "OfficeArtClientTextbox"; }

protected:
    OfficeArtClientTextbox() : OfficeArtBase(15, 0, kRecordType) { }
};

// Body bytes kept as read, for the client records of a format that has no
// classes of its own yet. Reading checks recLen against what is left first.
struct OfficeArtKeptBytes {
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t Length() const { return m_dwDataLength; }

    RefPtr<Data> m_pData;
    uint32_t m_dwDataLength = 0;
};

class GenericOfficeArtClientAnchor final : public OfficeArtClientAnchor {
public:
    static Ref<GenericOfficeArtClientAnchor> Create() { return adoptRef(new GenericOfficeArtClientAnchor()); }
    bool ReadBody(BaseBinaryInputStream* stream) override { return m_bytes.Read(stream, rh.recLen); }
    uint32_t GetBodyLength() const override { return m_bytes.Length(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_bytes.Write(stream); }
    const char* GetClassName() const override { return "GenericOfficeArtClientAnchor"; }

    OfficeArtKeptBytes m_bytes;

private:
    GenericOfficeArtClientAnchor() = default;
};

class GenericOfficeArtClientData final : public OfficeArtClientData {
public:
    static Ref<GenericOfficeArtClientData> Create() { return adoptRef(new GenericOfficeArtClientData()); }
    bool ReadBody(BaseBinaryInputStream* stream) override { return m_bytes.Read(stream, rh.recLen); }
    uint32_t GetBodyLength() const override { return m_bytes.Length(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_bytes.Write(stream); }
    const char* GetClassName() const override { return "GenericOfficeArtClientData"; }

    OfficeArtKeptBytes m_bytes;

private:
    GenericOfficeArtClientData() = default;
};

class GenericOfficeArtClientTextbox final : public OfficeArtClientTextbox {
public:
    static Ref<GenericOfficeArtClientTextbox> Create() { return adoptRef(new GenericOfficeArtClientTextbox()); }
    bool ReadBody(BaseBinaryInputStream* stream) override { return m_bytes.Read(stream, rh.recLen); }
    uint32_t GetBodyLength() const override { return m_bytes.Length(); }
    bool WriteBody(BaseBinaryOutputStream* stream) override { return m_bytes.Write(stream); }
    const char* GetClassName() const override { return "GenericOfficeArtClientTextbox"; }

    OfficeArtKeptBytes m_bytes;

private:
    GenericOfficeArtClientTextbox() = default;
};

} // namespace kelmo
