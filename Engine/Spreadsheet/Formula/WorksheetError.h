#pragma once

// The error collector of the spreadsheet engine: one error code that
// parsing, evaluation, coercion and rendering record into, a later error
// replacing an earlier one. Recording never stops the operation; the caller
// looks at the code afterwards.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class WorksheetError : public Object {
public:
    static Ref<WorksheetError> Create() { return adoptRef(new WorksheetError()); }

    void ResetError() { m_eError = 0; }
    void SetErrorType(int32_t code) { m_eError = code; }
    void SetDivByZero() { m_eError = 2; }
    void SetInvalidValue() { m_eError = 3; }
    void SetInvalidReference() { m_eError = 4; }
    void SetInvalidName() { m_eError = 5; }
    void SetInvalidNumber() { m_eError = 6; }
    void SetNA() { m_eError = 7; }
    void SetCircularReference() { m_eError = 100; }
    void SetInvalidArgs() { m_eError = 101; }
    void SetInvalidDate() { m_eError = 102; }

    bool HasError() const { return m_eError != 0; }
    int32_t GetErrorType() const { return m_eError; }
    bool IsDivByZeroError() const { return m_eError == 2; }
    bool IsInvalidReferenceError() const { return m_eError == 4; }
    bool IsCircularReferenceError() const { return m_eError == 100; }
    bool IsNAError() const { return m_eError == 7; }

    // The text of the current code; a new string owned by the caller.
    Ref<String> GetErrorValue() const { return GetErrorTypeString(m_eError); }

    // Class operations, each a new string owned by the caller.
    static Ref<String> GetErrorString(const String* text) { return text ? text->Copy() : String::Create(); }
    static Ref<String> GetGeneralErrorString() { return String::Create(u"#ERROR!"); }
    static Ref<String> GetInvalidReferenceString() { return String::Create(u"#REF!"); }
    static Ref<String> GetDivByZeroString() { return String::Create(u"#DIV/0!"); }
    static Ref<String> GetCircularReferenceString() { return String::Create(u"#CIRC!"); }
    static Ref<String> GetInvalidArgsString() { return String::Create(u"#ARG!"); }
    static Ref<String> GetInvalidValueString() { return String::Create(u"#VALUE!"); }
    static Ref<String> GetInvalidNumberString() { return String::Create(u"#NUM!"); }
    static Ref<String> GetInvalidDateString() { return String::Create(u"#DATE!"); }
    static Ref<String> GetInvalidFunctionString() { return String::Create(u"#NAME?"); }
    static Ref<String> GetNAErrorString() { return String::Create(u"#N/A"); }
    // The collector's own texts: codes 1 and 8 (cell error values only) and
    // every unknown code read "#ERROR!".
    static Ref<String> GetErrorTypeString(int32_t code);

private:
    WorksheetError() = default;
    int32_t m_eError = 0;
};

} // namespace kelmo
