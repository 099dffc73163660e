/*
 * Supplies built-in DrawingML table style definitions as fixed XML text and parses one on request.
 * The string macros are joined at compile time into one complete style list per style, so nothing
 * is assembled at run time. A lookup compares the requested id with the known ids and yields a
 * view of the matching text, or an empty view, which the document builder turns into null before
 * any parsing. There is no shared mutable state and no required call order; each successful
 * request parses the text again. The macros are undefined at the end, so they can't be used beyond
 * this source.
 */
#include "Engine/OpenXMLReaderWriter/TableStyleGenerator.h"

#include "Engine/Base/XML/XMLHelper.h"

namespace kelmo {

namespace {

// Stops in the middle of the opening tblStyleLst tag, after a trailing space, so whatever follows
// must begin with the def attribute and close the tag. The def value is left to the user of the
// macro because it isn't the same for every style here: the light style names a different default
// from the medium ones. Each text built on this must also close tblStyleLst itself.
#define KELMO_TS_HEAD                                                                                                  \
    u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"                                                   \
    u"<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
// A solid border of w EMU in a scheme colour.
#define KELMO_TS_LINE(side, w, color)                                                                                  \
    u"<a:" side u"><a:ln "                                                                                             \
    u"w="                                                                                                              \
    u"\"" w u"\" cmpd=\"sng\"><a:solidFill><a:schemeClr "                                                              \
    u"val=\"" color u"\"/></a:solidFill></a:ln></a:" side u">"
// Same shape as the solid border but with a double compound line. Both uses draw the top edge of
// the last row, setting a totals row apart from the body. The width is a string in EMU, 12700 to
// the point, so 50800 gives a 4 point line.
#define KELMO_TS_DOUBLE(side, w, color)                                                                                \
    u"<a:" side u"><a:ln "                                                                                             \
    u"w="                                                                                                              \
    u"\"" w u"\" cmpd=\"dbl\"><a:solidFill><a:schemeClr "                                                              \
    u"val=\"" color u"\"/></a:solidFill></a:ln></a:" side u">"
// Writes the side with an explicit empty line instead of leaving it out, so the style itself
// states that the edge isn't drawn. The styles use it for inner borders, and Medium Style 3 also
// for the left and right edges.
#define KELMO_TS_NOLINE(side) u"<a:" side u"><a:ln><a:noFill/></a:ln></a:" side u">"
// Points at the first line style of the document's theme and supplies only the colour. Width and
// dash pattern therefore come from the theme, unlike the two macros above, which fix the width in
// the text. That is why there is no width parameter.
#define KELMO_TS_LNREF(side, color)                                                                                    \
    u"<a:" side u"><a:lnRef idx=\"1\"><a:schemeClr val=\"" color u"\"/></a:lnRef></a:" side u">"
// The colour is a theme slot such as lt1, dk1 or accent1, not an RGB value, so the same text gives
// different colours under different themes. Inside tcStyle the fill comes after tcBdr, so this
// must be placed once the borders are closed.
#define KELMO_TS_FILL(color) u"<a:fill><a:solidFill><a:schemeClr val=\"" color u"\"/></a:solidFill></a:fill>"
// Here schemeClr can't be self-closing, as the tint is its child element. The tint is in
// thousandths of a percent: 20000 is 20%, meaning roughly one fifth of the theme colour mixed with
// four fifths white, and 40000 is a stronger 40%. Pass the number as a u-prefixed string literal,
// since it is pasted into the text by literal concatenation.
#define KELMO_TS_TINT(color, tint)                                                                                     \
    u"<a:fill><a:solidFill><a:schemeClr "                                                                              \
    u"val=\"" color u"\"><a:tint val=\"" tint u"\"/></a:schemeClr></a:solidFill></a:fill>"
// The bold argument is pasted straight after the element name, so it must be either an empty
// literal or an attribute with its own leading space. Without that space the attribute would fuse
// with the tag name and the XML would be malformed. The font is the theme's minor font. The black
// inside fontRef belongs to the font reference; the text colour of the cells is the schemeClr that
// follows it.
#define KELMO_TS_TEXT(bold, color)                                                                                     \
    u"<a:tcTxStyle" bold u"><a:fontRef idx=\"minor\"><a:scrgbClr r=\"0\" g=\"0\" b=\"0\"/></a:fontRef>"                \
    u"<a:schemeClr val=\"" color u"\"/></a:tcTxStyle>"
// Sets bold and nothing else, so the cells keep the font and text colour given by the other parts
// of the style that apply to them. Use the longer text macro when a part also needs its own
// colour, for example light text on a dark fill.
#define KELMO_TS_BOLD u"<a:tcTxStyle b=\"on\"/>"

// "Medium Style 3" and its accent-1 form differ only in the header fill.
#define KELMO_TS_MEDIUM3(id, name, header)                                                                                                                                                                        \
    KELMO_TS_HEAD u"def=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"><a:tblStyle "                                                                                                                                  \
                  u"styleId=\"" id u"\" styleName=\"" name u"\"><a:wholeTbl>" KELMO_TS_TEXT(                                                                                                                      \
                      u"", u"dk1") u"<a:tcStyle><a:tcBdr>" KELMO_TS_NOLINE(u"left") KELMO_TS_NOLINE(u"right")                                                                                                     \
                      KELMO_TS_LINE(u"top", u"25400", u"dk1") KELMO_TS_LINE(u"bottom", u"25400", u"dk1")                                                                                                          \
                          KELMO_TS_NOLINE(u"insideH")                                                                                                                                                             \
                              KELMO_TS_NOLINE(u"insideV") u"</a:tcBdr>" KELMO_TS_FILL(                                                                                                                            \
                                  u"lt1") u"</a:tcStyle></a:wholeTbl>"                                                                                                                                            \
                                          u"<a:band1H><a:tcStyle><a:tcBdr/>" KELMO_TS_TINT(u"dk1",                                                                                                                \
                                              u"20000") u"</a:tcStyle></a:band1H>"                                                                                                                                \
                                                        u"<a:band1V><a:tcStyle><a:tcBdr/>" KELMO_TS_TINT(u"dk1",                                                                                                  \
                                                            u"20000") u"</a:tcStyle></a:band1V>"                                                                                                                  \
                                                                      u"<a:lastCol>" KELMO_TS_TEXT(u" b=\"on\"", u"lt1") u"<a:tcStyle><a:tcBdr/>" KELMO_TS_FILL(                                                  \
                                                                          u"accent1") u"</a:tcStyle></a:lastCol>"                                                                                                 \
                                                                                      u"<a:firstCol>" KELMO_TS_TEXT(u" b=\"on\"", u"lt1") u"<a:tcStyle><a:tcBdr/>" KELMO_TS_FILL(                                 \
                                                                                          u"accent"                                                                                                               \
                                                                                          u"1") u"</a:tcStyle></"                                                                                                 \
                                                                                                u"a:firstCol>"                                                                                                    \
                                                                                                u"<a:"                                                                                                            \
                                                                                                u"lastRow"                                                                                                        \
                                                                                                u">" KELMO_TS_BOLD u"<a:tcStyle><a:tcBdr>" KELMO_TS_DOUBLE(u"top", u"50800", u"dk1") u"</a:tcBdr>" KELMO_TS_FILL( \
                                                                                                    u"lt"                                                                                                         \
                                                                                                    u"1") u"</"                                                                                                   \
                                                                                                          u"a:"                                                                                                   \
                                                                                                          u"tcStyle><"                                                                                            \
                                                                                                          u"/a:"                                                                                                  \
                                                                                                          u"lastRow>"                                                                                             \
                                                                                                          u"<a:"                                                                                                  \
                                                                                                          u"seCell"                                                                                               \
                                                                                                          u">" KELMO_TS_TEXT(                                                                                     \
                                                                                                              u" b="                                                                                              \
                                                                                                              u"\"on"                                                                                             \
                                                                                                              u"\"",                                                                                              \
                                                                                                              u"dk"                                                                                               \
                                                                                                              u"1") u"</a:seCell>"                                                                                \
                                                                                                                    u"<a:swCell>" KELMO_TS_TEXT(                                                                  \
                                                                                                                        u" b=\"on\"",                                                                             \
                                                                                                                        u"dk1") u"</a:swCell>"                                                                    \
                                                                                                                                u"<a:firstRow>" KELMO_TS_TEXT(                                                    \
                                                                                                                                    u" b=\"on\"",                                                                 \
                                                                                                                                    u"lt1") u"<a:tcStyle><a:tcBdr>" KELMO_TS_LINE(u"bottom",                      \
                                                                                                                                    u"25400",                                                                     \
                                                                                                                                    u"dk1") u"</a:tcBdr>" KELMO_TS_FILL(header) u"</a:tcStyle></a:firstRow></a:tblStyle></a:tblStyleLst>"

// Body cells get a 20% accent6 tint and a 1 point lt1 grid (12700 EMU); odd bands deepen the tint
// to 40%, while the second bands are empty and so leave the body look in place. Header, last row
// and outer columns use bold lt1 text on full accent6, with a 3 point line (38100) between header
// or last row and the body. The body text is spelled out by hand because its fontRef holds a
// preset black, which the text macro doesn't produce. Adjacent literals join with nothing between
// them, so needed spaces must sit inside the quotes.
constexpr std::u16string_view kMedium2Accent6
    = KELMO_TS_HEAD u"def=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"><a:tblStyle "
                    u"styleId=\"{93296810-A885-4BE3-A3E7-6D5BEEA58F35}\" styleName=\"Medium Style 2 - Accent 6\">"
                    u"<a:wholeTbl><a:tcTxStyle><a:fontRef idx=\"minor\"><a:prstClr val=\"black\"/></a:fontRef>"
                    u"<a:schemeClr val=\"dk1\"/></a:tcTxStyle><a:tcStyle><a:tcBdr>" KELMO_TS_LINE(u"left", u"12700",
                        u"lt1") KELMO_TS_LINE(u"right", u"12700", u"lt1") KELMO_TS_LINE(u"top", u"12700",
                        u"lt1") KELMO_TS_LINE(u"bottom", u"12700", u"lt1") KELMO_TS_LINE(u"insideH", u"12700", u"lt1")
                        KELMO_TS_LINE(u"insideV", u"12700", u"lt1") u"</a:tcBdr>" KELMO_TS_TINT(u"accent6",
                            u"20000") u"</a:tcStyle></a:wholeTbl>"
                                      u"<a:band1H><a:tcStyle><a:tcBdr/>" KELMO_TS_TINT(u"accent6",
                                          u"40000") u"</a:tcStyle></a:band1H>"
                                                    u"<a:band2H><a:tcStyle><a:tcBdr/></a:tcStyle></a:band2H>"
                                                    u"<a:band1V><a:tcStyle><a:tcBdr/>" KELMO_TS_TINT(u"accent6",
                                                        u"40000") u"</a:tcStyle></a:band1V>"
                                                                  u"<a:band2V><a:tcStyle><a:tcBdr/></"
                                                                  u"a:tcStyle></a:band2V>"
                                                                  u"<a:lastCol>" KELMO_TS_TEXT(u" b=\"on\"", u"lt1") u"<a:tcStyle><a:tcBdr/>" KELMO_TS_FILL(
                                                                      u"accent"
                                                                      u"6") u"</a:tcStyle></a:lastCol>"
                                                                            u"<a:firstCol>" KELMO_TS_TEXT(u" b=\"on\"", u"lt1") u"<a:tcStyle><a:tcBdr/>" KELMO_TS_FILL(
                                                                                u"accent"
                                                                                u"6") u"</a:tcStyle></"
                                                                                      u"a:firstCol>"
                                                                                      u"<a:"
                                                                                      u"lastRow"
                                                                                      u">" KELMO_TS_TEXT(u" b=\"on\"", u"lt1") u"<a:tcStyle><a:tcBdr>" KELMO_TS_LINE(u"top", u"38100", u"lt1") u"</a:tcBdr>" KELMO_TS_FILL(
                                                                                          u"accent"
                                                                                          u"6") u"</"
                                                                                                u"a:"
                                                                                                u"tcStyle><"
                                                                                                u"/a:"
                                                                                                u"lastRow>"
                                                                                                u"<a:"
                                                                                                u"firstRow"
                                                                                                u">" KELMO_TS_TEXT(
                                                                                                    u" b="
                                                                                                    u"\"on"
                                                                                                    u"\"",
                                                                                                    u"lt"
                                                                                                    u"1") u"<a:tcStyle>"
                                                                                                          u"<a:"
                                                                                                          u"tcBdr"
                                                                                                          u">" KELMO_TS_LINE(
                                                                                                              u"bottom",
                                                                                                              u"3810"
                                                                                                              u"0",
                                                                                                              u"lt"
                                                                                                              u"1") u"<"
                                                                                                                    u"/"
                                                                                                                    u"a"
                                                                                                                    u":"
                                                                                                                    u"t"
                                                                                                                    u"c"
                                                                                                                    u"B"
                                                                                                                    u"d"
                                                                                                                    u"r"
                                                                                                                    u">" KELMO_TS_FILL(
                                                                                                                        u"accent6") u"</a:tcStyle></a:firstRow></a:tblStyle></a:tblStyleLst>";

// Banding is drawn with lines, not shading: band1H adds top and bottom edges, and both vertical
// bands add left and right ones. There is no band2H part, because the edges of the first band
// already separate the rows. The body has an explicit empty fill, so what lies behind the table
// shows through. The header takes its fill from the theme's first fill style through fillRef,
// coloured accent2, so it may be a gradient or another effect of the theme. Parts follow the
// schema's sequence, wholeTbl, bands, columns, lastRow, firstRow, and a new part has to keep it.
constexpr std::u16string_view kLight2Accent2
    = KELMO_TS_HEAD u"def=\"{7E9639D4-E3E2-4D34-9284-5A2195B3D0D7}\"><a:tblStyle "
                    u"styleId=\"{72833802-FEF1-4C79-8D5D-14CF1EAF98D9}\" styleName=\"Light Style 2 - Accent 2\">"
                    u"<a:wholeTbl>" KELMO_TS_TEXT(u"", u"tx1") u"<a:tcStyle><a:tcBdr>" KELMO_TS_LNREF(
                        u"left", u"accent2") KELMO_TS_LNREF(u"right", u"accent2") KELMO_TS_LNREF(u"top", u"accent2")
                        KELMO_TS_LNREF(u"bottom", u"accent2") KELMO_TS_NOLINE(u"insideH") KELMO_TS_NOLINE(
                            u"insideV") u"</a:tcBdr><a:fill><a:noFill/></a:fill></a:tcStyle></a:wholeTbl>"
                                        u"<a:band1H><a:tcStyle><a:tcBdr>" KELMO_TS_LNREF(
                                            u"top", u"accent2") KELMO_TS_LNREF(u"bottom",
                                            u"accent2") u"</a:tcBdr></a:tcStyle></a:band1H>"
                                                        u"<a:band1V><a:tcStyle><a:tcBdr>" KELMO_TS_LNREF(
                                                            u"left", u"accent2") KELMO_TS_LNREF(u"right",
                                                            u"accent2") u"</a:tcBdr></a:tcStyle></a:band1V>"
                                                                        u"<a:band2V><a:tcStyle><a:"
                                                                        u"tcBdr>" KELMO_TS_LNREF(u"left",
                                                                            u"accent2") KELMO_TS_LNREF(u"right",
                                                                            u"accent"
                                                                            u"2") u"</a:tcBdr></a:tcStyle></a:band2V>"
                                                                                  u"<a:"
                                                                                  u"lastCol"
                                                                                  u">" KELMO_TS_BOLD u"</"
                                                                                  u"a:lastCol><a:"
                                                                                  u"firstCol"
                                                                                  u">" KELMO_TS_BOLD u"</a:firstCol>"
                                                                                  u"<a:"
                                                                                  u"lastRow"
                                                                                  u">" KELMO_TS_BOLD u"<a:tcStyle><a:"
                                                                                  u"tcBdr"
                                                                                  u">" KELMO_TS_DOUBLE(u"top", u"50800",
                                                                                      u"accent"
                                                                                      u"2") u"</"
                                                                                            u"a:"
                                                                                            u"tcBdr>"
                                                                                            u"</"
                                                                                            u"a:"
                                                                                            u"tcStyl"
                                                                                            u"e></"
                                                                                            u"a:"
                                                                                            u"lastRo"
                                                                                            u"w>"
                                                                                            u"<a:"
                                                                                            u"firstR"
                                                                                            u"ow"
                                                                                            u">" KELMO_TS_TEXT(u" b"
                                                                                                               u"="
                                                                                                               u"\""
                                                                                                               u"on"
                                                                                                               u"\"",
                                                                                                u"bg"
                                                                                                u"1") u"<a:tcStyle><a:"
                                                                                                      u"tcBdr/>"
                                                                                                      u"<a:fillRef "
                                                                                                      u"idx=\"1\"><a:"
                                                                                                      u"schemeClr "
                                                                                                      u"val="
                                                                                                      u"\"accent2\"/></"
                                                                                                      u"a:fillRef></"
                                                                                                      u"a:tcStyle></"
                                                                                                      u"a:firstRow>"
                                                                                                      u"</a:tblStyle></"
                                                                                                      u"a:tblStyleLst>";

// The macro places the id in styleId, the name in styleName and the last argument in the firstRow
// fill. The table has no vertical rules, only 2 point dk1 lines (25400 EMU) at top, bottom and
// under the header. The last row has an lt1 fill and sets no text colour, while the outer columns
// use lt1 text; seCell and swCell therefore set dk1 text in the two bottom corners, which would
// otherwise risk light text on a light fill.
constexpr std::u16string_view kMedium3
    = KELMO_TS_MEDIUM3(u"{8EC20E35-A176-4012-BC5E-935CFFF8708E}", u"Medium Style 3", u"dk1");
// Passing accent1 as the header argument colours the header row; the text on it stays lt1 bold.
// Any other change to the shared macro alters this style and the one above together, so a
// difference between the two has to become a new macro parameter.
constexpr std::u16string_view kMedium3Accent1
    = KELMO_TS_MEDIUM3(u"{6E25E649-3F16-4E02-A733-19D2CDBF48F0}", u"Medium Style 3 - Accent 1", u"accent1");

} // namespace

// The method name is the style id without braces and with underscores for hyphens. The id thus
// appears in three places that must agree: the name, the styleId inside the XML and the comparison
// in GetTableStyleText. The view points at a string literal with static storage, so it stays valid
// for the whole run and the caller has nothing to free.
std::u16string_view TableStyleGenerator::GetTableStyle_93296810_A885_4BE3_A3E7_6D5BEEA58F35()
{
    return kMedium2Accent6;
}

// The result is a full document with an XML declaration and a tblStyleLst root holding a single
// tblStyle. To add the style to an existing list, take the tblStyle element out of it instead of
// appending the text as it stands.
std::u16string_view TableStyleGenerator::GetTableStyle_72833802_FEF1_4C79_8D5D_14CF1EAF98D9()
{
    return kLight2Accent2;
}

// The view covers the text up to, but not including, the literal's terminating zero, as its length
// was worked out when the constant was initialised.
std::u16string_view TableStyleGenerator::GetTableStyle_8EC20E35_A176_4012_BC5E_935CFFF8708E()
{
    return kMedium3;
}

// Shares its XML layout with the method above through one macro, yet each has its own complete
// literal, so neither call depends on the other.
std::u16string_view TableStyleGenerator::GetTableStyle_6E25E649_3F16_4E02_A733_19D2CDBF48F0()
{
    return kMedium3Accent1;
}

// Matching is exact: the id must have its braces, its hyphens and upper-case hex digits. For
// example, the id of Medium Style 3 without braces is 36 units long and not 38, so it matches
// nothing, and a lower-case form fails as well. Callers holding ids in another form have to
// normalise them first. To support a further style, add its text, its getter and a branch here;
// without the branch the style can't be found by id.
std::u16string_view TableStyleGenerator::GetTableStyleText(std::u16string_view styleId)
{
    // Comparing views looks at the characters and not at pointers, so the id may come from any
    // buffer. The ids are all different, so at most one branch can match and their order has no
    // effect on the result.
    if (styleId == u"{93296810-A885-4BE3-A3E7-6D5BEEA58F35}")
        return GetTableStyle_93296810_A885_4BE3_A3E7_6D5BEEA58F35();
    if (styleId == u"{72833802-FEF1-4C79-8D5D-14CF1EAF98D9}")
        return GetTableStyle_72833802_FEF1_4C79_8D5D_14CF1EAF98D9();
    if (styleId == u"{8EC20E35-A176-4012-BC5E-935CFFF8708E}")
        return GetTableStyle_8EC20E35_A176_4012_BC5E_935CFFF8708E();
    if (styleId == u"{6E25E649-3F16-4E02-A733-19D2CDBF48F0}")
        return GetTableStyle_6E25E649_3F16_4E02_A733_19D2CDBF48F0();
    // An unknown id is reported by an empty view, not by an error. Its data pointer is null, so
    // test it with empty() before passing the pointer on. No known style has empty text, so the
    // result is unambiguous.
    return {};
}

// Accepts a null id and treats it like an unknown one: both give null, and the caller can't tell
// them apart. Callers must check the result before using it. Nothing is cached, so asking twice
// for the same style runs the parser twice; keep the document if it is needed often.
RefPtr<XMLDocument> TableStyleGenerator::GetTableStyleDocument(const String* styleId)
{
    // The null test comes first because View() is called through the pointer. The other arm has to
    // spell out an empty string_view, since a bare pair of braces isn't allowed as an operand of
    // the conditional operator. The resulting text refers to one of the static literals and never
    // to the characters of styleId, so it doesn't depend on how long the id lives.
    std::u16string_view text = styleId ? GetTableStyleText(styleId->View()) : std::u16string_view();
    // One check covers both the missing and the unknown id, and it returns before a string is
    // created, so the parser is called only with the text of a known style.
    if (text.empty())
        return nullptr;
    // The parser takes a String pointer and not a view, so the text is wrapped first. Holding it
    // in a named local keeps the reference until the parse call has returned.
    Ref<String> source = String::Create(text);
    // The parser's result is passed on unchanged. This is also the first point where the XML is
    // read as XML: the compiler sees only strings, so an unclosed tag introduced in one of the
    // macros still builds and shows up only when that style is requested. After editing a macro,
    // load each style that uses it.
    return XMLHelper::ParseXML(source.get(), false, false);
}

} // namespace kelmo

#undef KELMO_TS_HEAD
#undef KELMO_TS_LINE
#undef KELMO_TS_DOUBLE
#undef KELMO_TS_NOLINE
#undef KELMO_TS_LNREF
#undef KELMO_TS_FILL
#undef KELMO_TS_TINT
#undef KELMO_TS_TEXT
#undef KELMO_TS_BOLD
#undef KELMO_TS_MEDIUM3
