#pragma once

// The caps of the Base helpers (MobileHelper, the binary streams, number
// text) against hostile or runaway input. Each says where its number comes
// from; callers refer to them by these names (some classes repeat one under
// their own name).
//
// Every other area keeps its caps in a *Limits.h beside its code, since a
// header here cannot include a higher level (nor Platform's app layers):
//   Engine/Base/Grammar/BNFLimits.h           grammar matching
//   Engine/Base/Zip/ZipLimits.h               ZIP archives
//   Engine/Base/CompoundFile/CompoundFileLimits.h  compound files
//   Engine/OfficeBinary/OffCryptoLimits.h     encryption descriptions
//   Engine/OfficeDocument/Drawing/DrawingLimits.h     drawing objects (binary form)
//   Engine/DOCX/DOCXLimits.h                  DOCX XML walks
//   Engine/SpreadsheetBase/SheetLimits.h      sheet size, CSV import
//   Platform/Graphics/GraphicsLimits.h        image surfaces and paths
// A new area's caps go in a header of that form and in this list.

#include <cstdint>

namespace kelmo::EngineLimits {

// MobileHelper::SetAtGrow_ refuses indexes from here on (raising "Out of
// memory"): 2^27 elements is 1 GiB of references, far beyond any document,
// so such an index comes from damaged input.
inline constexpr uint32_t kMaxGrowCount = 1u << 27;

// Reads sized from a count in the data allocate in steps of 64 KiB, so a
// hostile count costs at most one step before the read fails at the end of
// the data (MobileHelper::ReadNSData, ReadString_).
inline constexpr uint32_t kReadStep = 64 * 1024;

// BaseBinaryOutputStream::Pad writes zeros from one block of at most 64 KiB,
// so a large pad never allocates its whole size.
inline constexpr uint32_t kPadBlock = 64 * 1024;

// MobileHelper::BinaryChop gives up after this many steps: an outward walk
// overflows within about 1,100 doublings and a bisection of doubles settles
// within about 2,100 halvings, so a search that gets this far is not
// converging.
inline constexpr uint32_t kMaxBinaryChopSteps = 4096;

// Number text: every digit of a double's exact decimal expansion lies within
// 1074 places, so counts of places above this are capped; widths in
// run-time formats are capped the same way.
inline constexpr int32_t kMaxFormatPlaces = 1100;
inline constexpr int32_t kMaxFieldWidth = 1100;

} // namespace kelmo::EngineLimits
