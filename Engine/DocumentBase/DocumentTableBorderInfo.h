/*
 * Gives table and cell borders names for the numbered line slots of BorderInfoBase; the two
 * classes add slot names and a side count but hold no lines of their own.
 */
#pragma once

// The border sets of tables (top, bottom, left, right, inside horizontal,
// inside vertical) and of table cells (also the two diagonals). Both are
// made without owner and have no parent.

#include "Engine/DocumentBase/BorderInfoBase.h"

namespace kelmo {

class DocumentTableBorderInfo : public BorderInfoBase {
public:
    // The inside borders take the slots after the first four, so in a cell set the diagonals
    // follow them in the seventh and eighth.
    enum Side : uint32_t { kInsideHorizontal = kFifth, kInsideVertical = kSixth, kSideCount = 6 };

    static Ref<DocumentTableBorderInfo> Create() { return adoptRef(new DocumentTableBorderInfo()); }
    uint32_t GetSideCount() const override { return kSideCount; }
    // Called through the base, this yields a set of the receiver's own kind; the owner argument is
    // ignored.
    Ref<BorderInfoBase> CreateObject(Object*) const override { return Create(); }

    BorderLineInfo* GetInsideHBorder() const { return DoGetLine(kInsideHorizontal); }
    BorderLineInfo* GetInsideVBorder() const { return DoGetLine(kInsideVertical); }
    BorderLineInfo* GetOrCreateInsideHBorder() { return GetOrCreateLine(kInsideHorizontal); }
    BorderLineInfo* GetOrCreateInsideVBorder() { return GetOrCreateLine(kInsideVertical); }

protected:
    DocumentTableBorderInfo() : BorderInfoBase(nullptr) { }
};

class DocumentTableCellBorderInfo final : public DocumentTableBorderInfo {
public:
    enum : uint32_t { kTL2BR = kSeventh, kTR2BL = kEighth };

    // Hides the inherited Create, so CopyOptionalPart on a cell border set makes the cell kind,
    // not the table kind.
    static Ref<DocumentTableCellBorderInfo> Create() { return adoptRef(new DocumentTableCellBorderInfo()); }
    // The inherited kSideCount still reads 6 here, so a loop over a cell set needs GetSideCount()
    // or it misses both diagonals.
    uint32_t GetSideCount() const override { return 8; }
    Ref<BorderInfoBase> CreateObject(Object*) const override { return Create(); }

    BorderLineInfo* GetTL2BRBorder() const { return DoGetLine(kTL2BR); }
    BorderLineInfo* GetTR2BLBorder() const { return DoGetLine(kTR2BL); }
    BorderLineInfo* GetOrCreateTL2BRBorder() { return GetOrCreateLine(kTL2BR); }
    BorderLineInfo* GetOrCreateTR2BLBorder() { return GetOrCreateLine(kTR2BL); }

private:
    DocumentTableCellBorderInfo() = default;
};

} // namespace kelmo
