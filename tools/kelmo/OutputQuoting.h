#pragma once

// The one quoting of each output kind. Plain output (dumps, listings, the
// text of sheets and glyph runs) escapes the backslash, controls by their C
// names (\a \b \t \n \v \f \r) and the other C0 and C1 controls and DEL as
// octal \NNN, so that a value keeps to its line and sends nothing to a
// terminal; a quoted value also escapes its quote. JSON output escapes as
// JSON does, C1 controls and DEL included.

#include <string>
#include <string_view>

namespace kelmo {
class String;
}

namespace kelmo::tool {

// The text escaped for plain output, without quotes (a quote stays).
std::string PlainEscaped(std::string_view utf8);
std::string PlainEscaped(std::u16string_view text);

// As above with backslashes as they stand: dump parts' names and targets,
// whose readers compare them with the package's own.
std::string PlainEscapedKeepingBackslashes(std::u16string_view text);

// A message for stderr with its controls escaped as plain output escapes
// them (a file name in it sends nothing to the terminal); backslashes and
// quotes stand as they are.
std::string MessageEscaped(std::string_view utf8);

// The text escaped for plain output, in double quotes.
std::string PlainQuoted(std::string_view utf8);
std::string PlainQuoted(std::u16string_view text);
// As above with tabs as they stand: the shapes view's run texts, whose
// readers take a tab so.
std::string PlainQuotedKeepingTabs(std::u16string_view text);
// As above; none (as it stands) for a null text.
std::string PlainQuoted(const String* text, std::string_view none);

// The DrawingML dump's quoting, appended to out: in double quotes, the
// quote and backslash escaped, C0 controls and DEL as \xHH, so one element
// stays one line; "" for a null text.
void AppendHexQuoted(std::string& out, const String* text);

// A UTF-8 text as a JSON string, quotes included.
std::string JsonQuoted(std::string_view utf8);

} // namespace kelmo::tool
