#pragma once

// Values of cells as text, from plain values: the General text of a number
// and the XML date-time of a date or of a serial number in either date
// system. CellNumberFormat::DoGetNumberAsText (General),
// WorkbookHelper::GetGeneralNumberFormatString and Cell::GetXMLDateTime hand
// their work to these. Every string returned is new and owned by the caller.

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class SpreadsheetValueText {
public:
    SpreadsheetValueText() = delete;

    // The General text of a number. A value that is not 0 and is at least
    // 1e11 in magnitude or below 1e-9 goes in exponent form with at most five
    // decimals (1.23457E+11, 1E-10); any other is rounded to 15 significant
    // figures with at most 9 decimals and no trailing zeros (0.1,
    // 0.333333333, 12345678901). -0 is 0. NaN and infinities are no numbers a
    // sheet can show: they give "#NUM!". With localised the decimal separator
    // is the locale's (MobileHelper::get_cDecimalSeparator), in both forms;
    // without it ".", as every file format needs.
    static Ref<MutableString> GetGeneralNumberString(double value, bool localised);

    // The XML date-time of a date: year (as many digits as it has), month and
    // day, "T", hours, minutes and seconds of two digits each, then ".000".
    // 31 December 1899, the day of a time alone, is written as 1 January 1900.
    // A null date reads as 31 December 1899 00:00:00.
    static Ref<MutableString> GetXMLDateTime(const Date* date);

    // The XML date-time of a serial number in the 1900 system (serial 60 is
    // its fictitious 29 February 1900, shown as 28 February) or the 1904
    // system; null for a negative or NaN serial or one beyond the calendar.
    static RefPtr<MutableString> GetSerialDateTime(double serial, bool date1904);

    // The serial number of an XML date-time "YYYY-MM-DDThh:mm:ss" (optionally
    // followed by a fraction of a second, which is dropped) in the given
    // system; false, with serial untouched, when the text is not of that form
    // or the date precedes the system's first day.
    static bool SerialFromXMLDateTime(const String* text, bool date1904, double* serial);
};

} // namespace kelmo
