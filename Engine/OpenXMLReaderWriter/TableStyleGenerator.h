#pragma once

// The four table styles a DrawingML table may name by id without the
// package carrying a table-styles part. Each is a complete table-styles
// document of our own: one "a:tblStyleLst" holding one "a:tblStyle".

#include "Engine/Base/XML/XMLDocument.h"
#include "Platform/Foundation/String.h"

#include <string_view>

namespace kelmo {

class TableStyleGenerator final {
public:
    TableStyleGenerator() = delete;

    // The parsed document of a built-in style id (braces included, exact
    // match), a new document for the caller; null for any other id.
    static RefPtr<XMLDocument> GetTableStyleDocument(const String* styleId);
    // The XML text of a built-in style id, or an empty view.
    static std::u16string_view GetTableStyleText(std::u16string_view styleId);

    static std::u16string_view GetTableStyle_93296810_A885_4BE3_A3E7_6D5BEEA58F35();
    static std::u16string_view GetTableStyle_72833802_FEF1_4C79_8D5D_14CF1EAF98D9();
    static std::u16string_view GetTableStyle_8EC20E35_A176_4012_BC5E_935CFFF8708E();
    static std::u16string_view GetTableStyle_6E25E649_3F16_4E02_A733_19D2CDBF48F0();
};

} // namespace kelmo
