#pragma once

// The OOXML reader/writer's mapping between DrawingML preset names and the
// engine's object-type and connector-type numbers. The object types are the
// drawing model's own table (KelmoShapeTypeNames).

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeDocument/KelmoShapeTypeNames.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <string_view>

namespace kelmo {

class BaseBinaryInputStream;
class CompoundFile;
class ErrorOb;
class OpenXMLDocument;

class OpenXMLReaderWriter final {
public:
    OpenXMLReaderWriter() = delete;

    // Protected packages. The bytes at the stream's position start a
    // compound file (D0 CF); the position is restored.
    static bool IsStreamPasswordProtected(BaseBinaryInputStream& stream);
    static bool IsFileDataPasswordProtected(const Data& data);
    // True when the password opens the package.
    static bool CheckOpenXMLPasswordWithAESEncryption(const CompoundFile& file, const String* password);

    // The readers' sequence: a plain package is read as it is; a protected
    // one is checked before anyone is asked for a password (0x8001 for a
    // compound file with no readable encryption, 0x8003 for one this system
    // does not handle), then needs a password (0x8000), the right one
    // (0x8002), and a package that decrypts whole (0x8001); the package then
    // keeps the compound file for its save. Any other failure gives the code
    // -1 with the reason as the error's message.
    static bool ReadPackage(OpenXMLDocument& package, const Ref<Data>& data, const String* password, ErrorOb& error);
    // The package's bytes as saved: a package read from a compound file is
    // encrypted back into it, with its parameters and the password it was
    // opened with. Null when the save fails.
    static RefPtr<Data> SavePackage(OpenXMLDocument& package, const String* password);

    // The preset name of an object-type number (borrowed), or none.
    static String* PrstFromShapeType(int type) { return KelmoShapeTypeNames::PrstFromShapeType(type); }
    // The object-type number of a preset name: none gives 8, a name not
    // tabled 15.
    static int ShapeTypeFromPrst(const String* name) { return KelmoShapeTypeNames::ShapeTypeFromPrst(name); }

    // The connector type of a DrawingML preset (exact match): "line" 0,
    // "straightConnector1" 3, "curvedConnector2".."5" 4..7, "bentConnector2"
    // .."5" 8..11, anything else 0.
    static int ConnectorTypeFromPrst(const String* name)
    {
        if (!name)
            return 0;
        std::u16string_view text = name->View();
        if (text == u"straightConnector1")
            return 3;
        static constexpr std::u16string_view kCurved = u"curvedConnector";
        static constexpr std::u16string_view kBent = u"bentConnector";
        if (text.size() == kCurved.size() + 1 && text.substr(0, kCurved.size()) == kCurved && text.back() >= u'2'
            && text.back() <= u'5')
            return 4 + (text.back() - u'2');
        if (text.size() == kBent.size() + 1 && text.substr(0, kBent.size()) == kBent && text.back() >= u'2'
            && text.back() <= u'5')
            return 8 + (text.back() - u'2');
        return 0;
    }

    // The preset written for a connector type (borrowed), or none: 0 and 12
    // "line", 1 and 5 "curvedConnector3", 2 and 9 "bentConnector3", 3
    // "straightConnector1", 4, 6, 7 "curvedConnector2", "4", "5", 8, 10, 11
    // "bentConnector2", "4", "5".
    static String* PrstFromConnectorType(int type)
    {
        switch (type) {
        case 0:
        case 12:
            return KSTR("line");
        case 1:
        case 5:
            return KSTR("curvedConnector3");
        case 2:
        case 9:
            return KSTR("bentConnector3");
        case 3:
            return KSTR("straightConnector1");
        case 4:
            return KSTR("curvedConnector2");
        case 6:
            return KSTR("curvedConnector4");
        case 7:
            return KSTR("curvedConnector5");
        case 8:
            return KSTR("bentConnector2");
        case 10:
            return KSTR("bentConnector4");
        case 11:
            return KSTR("bentConnector5");
        default:
            return nullptr;
        }
    }
};

} // namespace kelmo
