#pragma once

// The XLSX reader/writer's entry points between file bytes and the package
// (XLSXDocument). A compound file takes the encrypted road: its encryption
// is checked first (0x8001 for one with no readable encrypted package,
// 0x8003 for one this build does not handle), then the password: with none
// given, the default password of files protected without one is tried, and
// 0x8000 answers when it does not open the file; a wrong password answers
// 0x8002. Any other failure sets -1 with the reason as the message.
//
// Saving writes the package back; a package read from a compound file is
// encrypted back into it with the password that opened it (the default one
// when none was given). The UI information carries that password in and
// out, and its m_bSetCleanOnSave is honoured by the callers that keep a
// dirty flag.

#include "Engine/XLSX/XLSXDocument.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <string_view>

namespace kelmo {

class BaseBinaryInputStream;
class ErrorOb;
class OfficeUIInfo;

class XLSXReaderWriter final {
public:
    XLSXReaderWriter() = delete;

    // The password of files encrypted without a user password.
    static constexpr std::u16string_view kDefaultPassword = u"VelvetSweatshop";

    // Null for empty bytes (no code set) and on failure (code set). The
    // error object and UI information may be null.
    static RefPtr<XLSXDocument> PackageFromXLSXData(const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo);
    static RefPtr<XLSXDocument> PackageFromXLSXStream(
        BaseBinaryInputStream& stream, ErrorOb* error, OfficeUIInfo* uiInfo);
    static RefPtr<XLSXDocument> PackageFromUnencryptedXLSXData(const Data* data, ErrorOb* error);
    static RefPtr<XLSXDocument> PackageFromEncryptedXLSXData(const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo);

    // The file's bytes: the package, encrypted again when it was read from
    // a compound file (with the UI information's password). Null when a
    // part cannot be written or the password does not fit the kept
    // encryption.
    static RefPtr<Data> PackageToXLSXData(XLSXDocument& package, OfficeUIInfo* uiInfo);
    static RefPtr<Data> PackageToEncryptedXLSXData(XLSXDocument& package, OfficeUIInfo* uiInfo);
};

} // namespace kelmo
