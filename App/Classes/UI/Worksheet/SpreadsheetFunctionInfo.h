#pragma once

// A spreadsheet function's help texts: its name as the function registry
// gives it, and its syntax, description and example looked up in the
// "Spreadsheet_functions" table under "FUNCTION_<name>_SYNTAX", "_DESC" and
// "_EXAMPLE" (a key the table lacks yields the key itself).

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class SpreadsheetFunctionInfo final : public Object {
public:
    static constexpr const char16_t* kTable = u"Spreadsheet_functions";

    static Ref<SpreadsheetFunctionInfo> initWithName(const String& name);
    // The first function of the registry's groups, in their order, whose
    // number is function; none when no listed function has it.
    static RefPtr<SpreadsheetFunctionInfo> infoWithFunctionID(int32_t function);
    // The key of name and one of "SYNTAX", "DESC", "EXAMPLE".
    static Ref<String> KeyFor(const String& name, const char16_t* part);

    const String& name() const { return *m_name; }
    const String& syntax() const { return *m_syntax; }
    const String& description() const { return *m_description; }
    const String& example() const { return *m_example; }
    // Each copied when set.
    void setName(const String& text) { m_name = text.Copy(); }
    void setSyntax(const String& text) { m_syntax = text.Copy(); }
    void setDescription(const String& text) { m_description = text.Copy(); }
    void setExample(const String& text) { m_example = text.Copy(); }

private:
    explicit SpreadsheetFunctionInfo(const String& name);

    Ref<String> m_name, m_syntax, m_description, m_example;
};

} // namespace kelmo
