#pragma once

// The placeholder atom of a PPT shape's client data (0x0BC3): the position
// index that ties the shape to its master's placeholder, what kind of
// placeholder it is and its size. A shape keeps it as its cookie; the
// drawing model reads it as a KelmoPlaceholderCookie.

#include "Engine/OfficeDocument/Drawing/KelmoPlaceholderCookie.h"
#include "Engine/PPT/PPTRecordBase.h"

#include <cstdint>

namespace kelmo {

class PlaceholderAtom final : public ClosedLayoutRecordBase, public KelmoPlaceholderCookie {
public:
    static constexpr uint16_t kRecType = 0x0BC3;
    static Ref<PlaceholderAtom> Create() { return adoptRef(new PlaceholderAtom(-1)); }
    static Ref<PlaceholderAtom> Create(int32_t position) { return adoptRef(new PlaceholderAtom(position)); }

    int32_t GetPlaceholderPosition() const override { return position; }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "PlaceholderAtom"; }
    bool WritesAsRead() const override { return LengthAsRead(); }
    void DescribeFields(std::string& fields) const override;
    // The shape (else the group) the slide traverser is making takes the
    // type of what the placeholder holds; traverser is the OfficeArt
    // traverser under it.
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;

    // The placeholder's position index; -1 when it has none.
    int32_t position;
    // What the placeholder holds (title, body, date, slide number, ...).
    uint8_t placementId = 0;
    // 0 full, 1 half, 2 quarter of the master's size.
    uint8_t size = 0;
    // Kept as read.
    uint16_t unused = 0;

private:
    explicit PlaceholderAtom(int32_t value) : ClosedLayoutRecordBase(0, 0, kRecType), position(value) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 8; }
};

} // namespace kelmo
