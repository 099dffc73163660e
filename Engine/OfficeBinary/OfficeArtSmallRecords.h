#pragma once

// Small OfficeArt records and structures: the drawing record FDG, the
// deleted-shape reference FPSPL, the regroup list FRIT, the drawing group's
// FDGG block with its ID clusters, the colour records MSOCR with their
// most-recently-used and split-menu containers, and the POINT_ and RECT_ of
// metafile headers. Counts are kept as read and never recomputed.

#include "Engine/OfficeBinary/OfficeArtBase.h"

#include <vector>

namespace kelmo {

// A drawing (0xF008): recInstance is the drawing id.
class OfficeArtFDG final : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF008;
    static Ref<OfficeArtFDG> Create() { return adoptRef(new OfficeArtFDG()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return 8; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtFDG"; }
    void DescribeFields(std::string& out) const override;
    bool WritesAsRead() const override { return rh.recLen == 8; }

    uint32_t csp = 0; // shapes in the drawing
    uint32_t spidCur = 0; // the last shape id given in it

private:
    OfficeArtFDG() : OfficeArtBase(0, 0, kRecordType) { }
};

// A deleted shape's reference (0xF11D): spid in bits 0-29, fLast bit 31;
// bit 30 is not kept and is written 0.
class OfficeArtFPSPL final : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF11D;
    static Ref<OfficeArtFPSPL> Create() { return adoptRef(new OfficeArtFPSPL()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return 4; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    const char* GetClassName() const override { return "OfficeArtFPSPL"; }
    void DescribeFields(std::string& out) const override;

    uint32_t spid = 0;
    bool fLast = false;

private:
    OfficeArtFPSPL() : OfficeArtBase(0, 0, kRecordType) { }
};

struct OfficeArtFRIT {
    uint16_t fridNew = 0;
    uint16_t fridOld = 0;
    static uint32_t GetLength() { return 4; }
    bool Match(const OfficeArtFRIT& other) const { return fridNew == other.fridNew && fridOld == other.fridOld; }
};

// Group identifier translations (0xF118): recInstance entries, which must
// fill recLen exactly.
class OfficeArtFRITContainer final : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF118;
    static Ref<OfficeArtFRITContainer> Create() { return adoptRef(new OfficeArtFRITContainer()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return 4 * static_cast<uint32_t>(rgfrit.size()); }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    const char* GetClassName() const override { return "OfficeArtFRITContainer"; }

    std::vector<OfficeArtFRIT> rgfrit;

private:
    OfficeArtFRITContainer() = default;
};

struct OfficeArtFDGG {
    uint32_t spidMax = 0;
    uint32_t cidcl = 0; // ID clusters plus 1
    uint32_t cspSaved = 0;
    uint32_t cdgSaved = 0;
    static uint32_t GetLength() { return 16; }
    bool Match(const OfficeArtFDGG& other) const
    {
        return spidMax == other.spidMax && cidcl == other.cidcl && cspSaved == other.cspSaved
            && cdgSaved == other.cdgSaved;
    }
};

struct OfficeArtIDCL {
    uint32_t dgid = 0;
    uint32_t cspidCur = 0;
    static uint32_t GetLength() { return 8; }
    bool Match(const OfficeArtIDCL& other) const { return dgid == other.dgid && cspidCur == other.cspidCur; }
};

// The drawing group record (0xF006): head, then cidcl - 1 clusters, which
// must fill recLen exactly (cidcl 0 describes no block).
class OfficeArtFDGGBlock final : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF006;
    static Ref<OfficeArtFDGGBlock> Create() { return adoptRef(new OfficeArtFDGGBlock()); }

    // Does not change cidcl; the caller raises it.
    void AddIDCL(uint32_t dgid, uint32_t cspidCur) { Rgidcl.push_back({ dgid, cspidCur }); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return 16 + 8 * static_cast<uint32_t>(Rgidcl.size()); }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtFDGGBlock"; }
    void DescribeFields(std::string& out) const override;

    OfficeArtFDGG head;
    std::vector<OfficeArtIDCL> Rgidcl;

private:
    OfficeArtFDGGBlock() : OfficeArtBase(0, 0, kRecordType) { }
};

// A colour: red, green, blue, then a byte whose bit 3 is fSchemeIndex (red
// is then a scheme index); its other bits are not kept.
struct MSOCR {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool fSchemeIndex = false;
    // The flag byte's other bits (palette, system colour forms), kept as
    // read so a colour written back says what it said.
    uint8_t otherFlags = 0;
    static uint32_t GetLength() { return 4; }
    bool Match(const MSOCR& other) const
    {
        return red == other.red && green == other.green && blue == other.blue && fSchemeIndex == other.fSchemeIndex;
    }
};

// The colours of the two colour records: as many whole colours as recLen
// holds; bytes after the last whole one are kept and written back.
class OfficeArtColorRecord : public OfficeArtBase {
public:
    void AddMSOCR(uint8_t red, uint8_t green, uint8_t blue, bool fSchemeIndex)
    {
        colors.push_back({ red, green, blue, fSchemeIndex });
    }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override
    {
        return 4 * static_cast<uint32_t>(colors.size()) + static_cast<uint32_t>(m_trailing.size());
    }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase& other) const override;
    void DescribeFields(std::string& out) const override;

    std::vector<MSOCR> colors;

protected:
    using OfficeArtBase::OfficeArtBase;

private:
    std::vector<uint8_t> m_trailing;
};

// Recently used colours (0xF11A): recInstance is the count, kept as read.
class OfficeArtColorMRUContainer final : public OfficeArtColorRecord {
public:
    static constexpr uint16_t kRecordType = 0xF11A;
    static Ref<OfficeArtColorMRUContainer> Create() { return adoptRef(new OfficeArtColorMRUContainer()); }
    const char* GetClassName() const override { return "OfficeArtColorMRUContainer"; }

private:
    OfficeArtColorMRUContainer() = default;
};

// Split-menu colours (0xF11E); four in a file.
class OfficeArtSplitMenuColorContainer final : public OfficeArtColorRecord {
public:
    static constexpr uint16_t kRecordType = 0xF11E;
    static Ref<OfficeArtSplitMenuColorContainer> Create() { return adoptRef(new OfficeArtSplitMenuColorContainer()); }
    const char* GetClassName() const override { return "OfficeArtSplitMenuColorContainer"; }

private:
    OfficeArtSplitMenuColorContainer() : OfficeArtColorRecord(0, 4, kRecordType) { }
};

struct POINT_ {
    int32_t x = 0;
    int32_t y = 0;
    static uint32_t GetLength() { return 8; }
    bool Match(const POINT_&) const { return true; }
};

struct RECT_ {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    static uint32_t GetLength() { return 16; }
    bool Match(const RECT_&) const { return true; }
};

} // namespace kelmo
