#pragma once

// OLE data structures (MS-OLEDS): the "\001CompObj" stream of an embedded
// object, read and written in full with the length-prefixed strings and the
// clipboard-format-or-string values it is made of, and the other structures
// declared with their fields (their reads and writes do nothing).
//
// Reads raise Read Error inside when a length runs past the stream (checked
// before any buffer is sized from it) and answer false at CompObjStream's
// entry point; a Unicode clipboard marker below -2 is malformed. The reserved
// bytes of the header are written as zeros. Bytes after the last part (some
// writers leave them) are kept and written back.

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class CompObjHeader {
public:
    uint32_t Version_ = 0;

    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 28; }
};

// Length bytes, the terminating zero included, kept as read.
class LengthPrefixedAnsiString {
public:
    uint32_t Length = 0;
    std::vector<uint8_t> String_;

    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const { return 4 + Length; }
};

// Length UTF-16LE units; a count below 1 means none.
class LengthPrefixedUnicodeString {
public:
    int32_t Length = 0;
    std::u16string String_;

    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const { return Length > 0 ? 4 + 2 * static_cast<uint32_t>(Length) : 4; }
};

// MarkerOrLength 0: nothing; 0xFFFFFFFE or 0xFFFFFFFF: a 4-byte clipboard
// format; any other n: n bytes of ANSI text.
class ClipboardFormatOrAnsiString {
public:
    uint32_t MarkerOrLength = 0;
    std::vector<uint8_t> FormatOrAnsiString;

    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;
};

// MarkerOrLength 0: nothing; -1 or -2: a 4-byte clipboard format; a
// positive n: n UTF-16LE units; any other negative value is malformed.
class ClipboardFormatOrUnicodeString {
public:
    int32_t MarkerOrLength = 0;
    std::vector<uint8_t> FormatOrUnicodeString;

    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;
};

class CompObjStream {
public:
    CompObjHeader Header_;
    LengthPrefixedAnsiString AnsiUserType;
    ClipboardFormatOrAnsiString AnsiClipboardFormat;
    // Present only when the stream has bytes after the ANSI part.
    bool m_bHasReserved1 = false;
    LengthPrefixedAnsiString Reserved1;
    // The marker, present when the stream has bytes after Reserved1, and
    // the Unicode part after it, present when the marker is 0x71B239F4.
    bool m_bHasUnicodeMarker = false;
    bool m_bHasUnicodePart = false;
    uint8_t UnicodeMarker[4] = {};
    LengthPrefixedUnicodeString UnicodeUserType;
    ClipboardFormatOrUnicodeString UnicodeClipboardFormat;
    LengthPrefixedUnicodeString Reserved2;
    // Bytes after the last part read.
    std::vector<uint8_t> m_trailing;

    // Reads from the stream's position to its end; false (with the reason in
    // GetFailure) when a part is malformed or runs past the end.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;
    const std::string& GetFailure() const { return m_failure; }

private:
    std::string m_failure;
};

// ---- Declared structures: fields only ----

struct DEVMODEA_ {
    uint32_t dmDeviceName = 0, dmFormName = 0;
    uint16_t dmSpecVersion = 0, dmDriverVersion = 0, dmSize = 0, dmDriverExtra = 0;
    uint32_t dmFields = 0;
    uint16_t dmOrientation = 0, dmPaperSize = 0, dmPaperLength = 0, dmPaperWidth = 0, dmScale = 0, dmCopies = 0,
             dmDefaultSource = 0, dmPrintQuality = 0, dmColor = 0, dmDuplex = 0, dmYResolution = 0, dmTTOption = 0,
             dmCollate = 0;
    uint32_t dmNup = 0, dmICMMethod = 0, dmICMIntent = 0, dmMediaType = 0, dmDitherType = 0;

    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 100; }
};

// The base of the declared structures that read and write nothing.
struct DeclaredOLEStructure {
    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 0; }
};

struct DVTARGETDEVICE_ : DeclaredOLEStructure {
    uint16_t DriverNameOffSet = 0, DeviceNameOffSet = 0, PortNameOffSet = 0, ExtDevModeOffSet = 0;
    std::vector<uint8_t> DriverName, DeviceName, PortName, ExtDevMode;
};
struct PresentationObjectHeader : DeclaredOLEStructure {
    uint32_t OLEVersion = 0, FormatID = 0;
    LengthPrefixedAnsiString ClassName;
};
struct StandardPresentationObject : DeclaredOLEStructure {
    PresentationObjectHeader Header_;
    uint32_t Width = 0, Height = 0;
};
struct MetaFilePresentationObject : DeclaredOLEStructure {
    StandardPresentationObject Header_;
    uint32_t PresentationDataSize = 0;
    std::vector<uint8_t> PresentationData;
};
struct BitmapPresentationObject : DeclaredOLEStructure {
    StandardPresentationObject Header_;
    uint32_t PresentationDataSize = 0;
};
struct OLENativeStream : DeclaredOLEStructure {
    uint32_t NativeDataSize = 0;
    std::vector<uint8_t> NativeData;
};
struct DIBPresentationObject : DeclaredOLEStructure { };
struct ClipboardFormatHeader : DeclaredOLEStructure { };
struct StandardClipboardFormatPresentationObject : DeclaredOLEStructure { };
struct RegisteredClipboardFormatPresentationObject : DeclaredOLEStructure { };
struct ObjectHeader : DeclaredOLEStructure { };
struct EmbeddedObject : DeclaredOLEStructure { };
struct LinkedObject : DeclaredOLEStructure { };
struct OLEStream : DeclaredOLEStructure { };
struct MONIKERSTREAM : DeclaredOLEStructure { };
struct OLEPresentationStream : DeclaredOLEStructure { };
struct TOCENTRY : DeclaredOLEStructure { };

} // namespace kelmo
