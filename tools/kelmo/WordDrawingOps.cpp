// kelmo edit operations on a word-processing document's pictures, shapes
// and floating items. They go through the document model, which mirrors
// them into the DOCX package (a new document gets its package first), so
// later edits of the same run find the drawings where the file has them.

#include "Command.h"
#include "DocumentViews.h"
#include "EditOperationWords.h"
#include "WordEditOps.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// Being noreturn, this lets Code and InlineAt end in a refusal without a return value, and lets
// the code after a failed check count on the condition it tested.
[[noreturn]] void RefuseDrawing(const EditOperation& operation, const std::string& why)
{
    RefuseEditOperation(operation, why);
}

// Drawing numbers (inches, degrees, points, percentages) stay within this
// either side of 0.
constexpr double kDrawingLimit = 1e6;

// The document's package, made from the model when it has none yet.
void PackageOf(DocumentBase& document, const EditOperation& operation)
{
    // The operations below call this once the words have the right form and before they look up a
    // place or an item, so positions are resolved against a document that already has its package.
    auto* file = dynamic_cast<Document1*>(&document);
    if (!file)
        RefuseDrawing(operation, "pictures and shapes go into word-processing documents");
    if (!DocumentService::ReadyForDrawingEdits(*file))
        RefuseDrawing(operation, "the document has no DOCX package to write into");
}

// A PNG or JPEG file with its size at 96 pixels to the inch, no wider than
// the usual text column.
Ref<ImageAttributes1> ReadPicture(const EditOperation& operation, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        RefuseDrawing(operation, "cannot read '" + path + "'");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t width = 0, height = 0;
    int32_t type = ImageAttributes1::kImageNone;
    // Reads two bytes, high byte first, as both formats store their sizes. It does no bounds
    // check, so each use needs a test that at + 1 is inside the file.
    auto big16 = [&](size_t at) { return uint32_t(bytes[at]) << 8 | bytes[at + 1]; };
    // The test for 24 bytes covers the header fields read below: four bytes of width at 16 and
    // four of height at 20. A shorter PNG keeps the type none and is refused as no picture.
    if (bytes.size() >= 24 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') {
        type = ImageAttributes1::kImagePNG;
        width = big16(16) << 16 | big16(18);
        height = big16(20) << 16 | big16(22);
    } else if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        // The type is settled before the size is known. A JPEG in which no frame header turns up
        // keeps 0 by 0 and is refused further down for its size, not for its type.
        type = ImageAttributes1::kImageJPEG;
        // The first frame header gives the size; every segment length is
        // checked against the file.
        for (size_t at = 2; at + 9 < bytes.size();) {
            // Between segments the scan moves byte by byte until the next 0xFF, which is also how
            // it gets through compressed data.
            if (bytes[at] != 0xFF) {
                ++at;
                continue;
            }
            uint8_t marker = bytes[at + 1];
            // These markers stand alone, with no length after them, so reading one would take
            // unrelated bytes for a length. A second 0xFF is fill: the step is one byte, so that
            // this 0xFF can itself open the next marker.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0xFF) {
                at += marker == 0xFF ? 1 : 2;
                continue;
            }
            size_t length = big16(at + 2);
            // C0 to CF are frame headers except C4, C8 and CC. Height comes before width, at 5 and
            // 7 bytes from the marker's start; the loop's bound of at + 9 keeps both reads inside
            // the file.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                height = big16(at + 5);
                width = big16(at + 7);
                break;
            }
            // The length counts its own two bytes, so less than 2 is malformed and ends the search
            // with no size.
            if (length < 2)
                break;
            // The 2 is for the marker itself. A segment at 2 with length 16 puts the next one at
            // 20.
            at += 2 + length;
        }
    }
    if (type == ImageAttributes1::kImageNone)
        RefuseDrawing(operation, "'" + path + "' is not a PNG or JPEG picture");
    // Also keeps the divisions below from dividing by zero.
    if (width == 0 || height == 0)
        RefuseDrawing(operation, "'" + path + "' gives no picture size");
    double twipsWide = width * 15.0, twipsHigh = height * 15.0;
    // At 96 pixels to the inch a pixel is 15 twips; 9360 twips are 6.5 inches, and 32767 is the
    // most the 16-bit size fields hold. The 1.0 keeps small pictures from being enlarged. A
    // picture of 1248 by 400 pixels is 18720 by 6000 twips, so the scale is 0.5 and the result
    // 9360 by 3000.
    double scale = std::min({ 1.0, 9360.0 / twipsWide, 32767.0 / twipsHigh });
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = type;
    // The lower bound of 1 matters for extreme shapes: a picture 100000 pixels wide and 1 high
    // scales to about 0.09 twips of height, which would round to 0.
    picture->m_uiOriginalWidth = int16_t(std::clamp(std::lround(twipsWide * scale), 1L, 32767L));
    picture->m_uiOriginalHeight = int16_t(std::clamp(std::lround(twipsHigh * scale), 1L, 32767L));
    // The bytes are moved out here, so nothing may read them, big16 included, after this line.
    picture->SetData(Data::Create(std::move(bytes)).get());
    return picture;
}

// TYPE is a shape number or a kelmo preset name; a name is kept as the
// preset, so "rtTriangle" gives the right triangle of kind 7.
int ShapeType(const EditOperation& operation, const std::string& word, RefPtr<String>* presetName)
{
    const char* form = "TYPE is a shape number from 3 to 52 (not 10 or 15) or a preset name of one";
    int type = 0;
    // The first character decides: a digit means a number, anything else a preset name. For a
    // number presetName is left unset, so the callers pass a null preset on.
    if (!word.empty() && word[0] >= '0' && word[0] <= '9') {
        // Capped before the conversion to int, so a huge count cannot turn negative. 4000000000
        // becomes 64, which the range check refuses.
        type = int(std::min<uint32_t>(ReadOperationCount(operation, word, "TYPE"), 64));
    } else {
        Ref<String> name = String::CreateFromUTF8Lossy(word);
        type = KelmoShapeTypeNames::ShapeTypeFromPrst(name.get());
        *presetName = RefPtr<String>(name.get());
    }
    // Checks both routes, so a name that maps to a type outside the range is refused just like a
    // number.
    if (type < 3 || type > 52 || type == 10 || type == 15)
        RefuseDrawing(operation, form);
    return type;
}

// Gives the 1-based position of the value in names, so the order of each caller's list is part of
// its meaning: with "left", "right", "center", the value "center" gives 3. Reordering a list
// changes the code handed to the model.
int Code(const EditOperation& operation, const std::string& value, std::initializer_list<const char*> names)
{
    int code = 1;
    for (const char* name : names) {
        if (value == name)
            return code;
        ++code;
    }
    RefuseDrawing(operation, "unknown value '" + value + "'");
}

// The shape's text as a text document of one paragraph per line (a line
// ends at CR, LF or CR LF), each a single run.
Ref<EmbeddedDocument> ShapeTextDocument(const std::string& value)
{
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    // Relies on a newly created document having its section as the first child of the content.
    auto* section = static_cast<Section1*>(text->GetDocumentContent()->GetChildSlot(0));
    Ref<String> all = String::CreateFromUTF8Lossy(value);
    std::u16string_view rest = all->View();
    // The loop makes a paragraph before it looks for the end, so empty text still gives one
    // paragraph and a final line break gives an empty last one: "a\n" makes "a" and an empty
    // paragraph.
    while (true) {
        size_t end = rest.find_first_of(u"\r\n\u2029");
        Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        std::u16string line(rest.substr(0, end));
        // An empty line stays a paragraph without a run.
        if (!line.empty())
            paragraph->AddObject_(TextRun::Create(line), BaseChildObject1::kAppend);
        if (end == std::u16string_view::npos)
            break;
        // Steps onto the LF of a CR LF pair, so that the pair ends one line and not two.
        if (rest[end] == u'\r' && end + 1 < rest.size() && rest[end + 1] == u'\n')
            ++end;
        rest.remove_prefix(end + 1);
    }
    text->GetDocumentContent()->ClearCache();
    return text;
}

// Percentages, alignments and shape text: model edits, mirrored into the
// package. Percentages are of the page; alignments of the margins.
bool SetFloatingPlacement(
    const EditOperation& operation, FloatingItem& item, const std::string& key, const std::string& value)
{
    // Percentages reach the model as fractions: 50 becomes 0.5. The value is read when the lambda
    // is called, so keys that take words, such as halign, are never parsed as numbers.
    auto fraction
        = [&] { return ReadOperationNumber(operation, value, key.c_str(), -kDrawingLimit, kDrawingLimit) / 100; };
    constexpr int32_t kPage = 2;
    constexpr int32_t kMargin = 1;
    if (key == "xpct")
        item.SetPercentageLeft(fraction(), kPage);
    else if (key == "ypct")
        item.SetPercentageTop(fraction(), kPage);
    else if (key == "wpct" || key == "hpct") {
        double f = fraction();
        // Offsets may be negative or 0, but a size may not.
        if (!(f > 0))
            RefuseDrawing(operation, key + " is more than 0");
        key == "wpct" ? item.SetPercentageWidth(f, kPage) : item.SetPercentageHeight(f, kPage);
    } else if (key == "halign")
        item.SetHorizontalAlignment(
            Code(operation, value, { "left", "right", "center", "inside", "outside" }), kMargin);
    else if (key == "valign")
        item.SetVerticalAlignment(Code(operation, value, { "top", "bottom", "center", "inside", "outside" }), kMargin);
    else if (key == "text") {
        // An image is turned away by name because it would otherwise pass as a graphic object; an
        // item without a graphic fails the first test.
        if (!DynamicCast<KelmoGraphicObjectBase>(item.GetGraphic()) || DynamicCast<KelmoImage>(item.GetGraphic()))
            RefuseDrawing(operation, "only a shape takes text");
        // A quoted TEXT keeps its blanks; each \p or \r starts a paragraph.
        std::string plain = value;
        // Without an opening quote the value is used just as it was typed. With one, it goes
        // through the escape reader, whose paragraph breaks arrive as line feeds for
        // ShapeTextDocument to split on.
        if (!value.empty() && value.front() == '"') {
            const TextBreaks breaks { 0, u'\n', "a shape's text" };
            plain = String::Create(ReadOperationText(operation, value, breaks))->UTF8();
        }
        Ref<EmbeddedDocument> text = ShapeTextDocument(plain);
        item.SetShapeText(text.get());
    } else
        return false;
    // False, above, means that the key is not known here; SetFloating turns that into its refusal.
    // A known key with a bad value is refused on the spot.
    return true;
}

// "adj=V1,V2,...": the preset's adjust values in its own order and units,
// whole numbers; an empty entry keeps its value. One model edit.
void SetFloatingAdjustValues(const EditOperation& operation, FloatingItem& item, const std::string& value)
{
    // The present values supply both the names and the number of entries allowed, since the user
    // gives values by position alone.
    DocumentGraphicWrapper::AdjustValues current = item.GetAdjustValues();
    if (current.empty())
        RefuseDrawing(operation, "the floating item has no adjust values");
    DocumentGraphicWrapper::AdjustValues given;
    size_t start = 0;
    for (size_t index = 0;; ++index) {
        size_t comma = value.find(',', start);
        std::string entry = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Tested before the entry is looked at, so an empty one counts too: for a shape with two
        // values, "1,2," has three entries and is refused.
        if (index >= current.size())
            RefuseDrawing(operation, "the shape takes " + std::to_string(current.size()) + " adjust values");
        if (!entry.empty()) {
            int32_t number = 0;
            auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), number);
            // The whole entry has to be used up, so "12.5" and "5x" are refused, as are numbers
            // beyond 32 bits. A leading plus sign is not accepted either.
            if (error != std::errc() || end != entry.data() + entry.size())
                RefuseDrawing(operation, "adj '" + entry + "' is not a whole number");
            // Entries left empty are not added, so "adj=,50000" passes on the second value alone,
            // under its own name.
            given.emplace_back(current[index].first, number);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (given.empty())
        RefuseDrawing(operation, "adj names no value");
    // Reached once the whole list has been read, so a bad entry leaves the earlier ones unapplied.
    item.SetAdjustValues(given);
}

// The KEY=VALUE words of a float-set, after its verb and N: a VALUE
// opening with a quote runs to its closing quote, blanks and all.
std::vector<std::string> SettingWords(const EditOperation& operation)
{
    // Reads the operation's full text and not its words, because a quoted value may hold blanks.
    // For float-set 0 text="a b" x=1 the result is text="a b" and x=1; the quotes stay on, and
    // SetFloatingPlacement uses them to tell a quoted text.
    const std::string& text = operation.text;
    std::vector<std::string> out;
    size_t i = 0;
    // Passes over two words, the verb and N. The blanks before the third are skipped first, and
    // then the loop stops at its first character.
    for (int skipped = 0; i < text.size(); ++skipped) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (skipped == 2)
            break;
        while (i < text.size() && text[i] != ' ')
            ++i;
    }
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && text[i] != ' ') {
            // A quote opens a quoted stretch only straight after an equals sign; elsewhere it is
            // an ordinary character.
            if (text[i] == '"' && i > start && text[i - 1] == '=') {
                // A backslash takes the next character with it, so an escaped quote does not close
                // the text. The scan ends on the closing quote, which the step below then passes.
                for (++i; i < text.size() && text[i] != '"';)
                    i += text[i] == '\\' && i + 1 < text.size() ? 2 : 1;
                if (i >= text.size())
                    RefuseDrawing(operation, "the text has no closing quote");
            }
            ++i;
        }
        out.push_back(text.substr(start, i - start));
    }
    return out;
}

// Applies one setting at once. Settings of the same float-set that came before a refused one have
// therefore already changed the item.
void SetFloating(DocumentBase& document, const EditOperation& operation, FloatingItem& item, const std::string& setting)
{
    // Splits at the first equals sign, so a value may hold more of them: "text=a=b" has the value
    // "a=b".
    size_t equals = setting.find('=');
    if (equals == std::string::npos)
        RefuseDrawing(operation, "a setting is KEY=VALUE");
    std::string key = setting.substr(0, equals), value = setting.substr(equals + 1);
    auto number = [&] { return ReadOperationNumber(operation, value, key.c_str(), -kDrawingLimit, kDrawingLimit); };
    if (key == "x" || key == "left" || key == "y" || key == "top" || key == "width" || key == "height") {
        // The model takes position and size together, so the present four are read, one is
        // replaced, and all are written back. With width=2, an item at 1, 1 of size 3 by 4 is set
        // to 1, 1, 2, 4.
        double left = item.GetAbsoluteLeft(), top = item.GetAbsoluteTop();
        double width = item.GetWidth(), height = item.GetHeight();
        double given = number();
        if (key == "width" || key == "height") {
            // The limit is the largest signed 16-bit count of twips, 1440 to the inch, or about
            // 22.75 inches.
            if (!(given > 0) || given > 32767.0 / 1440)
                RefuseDrawing(operation, key + " is more than 0 and at most 22.75 inches");
        }
        (key == "x" || key == "left"         ? left
                : key == "y" || key == "top" ? top
                : key == "width"             ? width
                                             : height)
            = given;
        // The anchor's own offset is passed back, so a change of position or size leaves the
        // anchor at its place in the text.
        ObjectAnchor* anchor = item.GetObjectAnchor();
        if (!anchor || !item.SetAbsoluteExtent(anchor->GetGlyphOffset(), left, top, width, height))
            RefuseDrawing(operation, "the floating item does not take " + key);
    } else if (key == "wrap") {
        // The remainder maps the list's positions onto the wrap codes: square stays 1, topbottom
        // stays 2 and none, third in the list, becomes 0.
        item.SetWrapType(Code(operation, value, { "square", "topbottom", "none" }) % 3);
    } else if (key == "behind" || key == "below") {
        item.SetBelowText(ReadOperationFlag(operation, key, value));
    } else if (key == "z") {
        item.SetZOrder(ReadOperationCount(operation, value, "z"));
    } else if (key == "rotation") {
        // Degrees become radians: 90 gives about 1.5708.
        item.SetRotation(number() / 180 * 3.14159265358979323846);
    } else if (key == "flipx" || key == "flipH") {
        item.SetFlipX(ReadOperationFlag(operation, key, value));
    } else if (key == "flipy" || key == "flipV") {
        item.SetFlipY(ReadOperationFlag(operation, key, value));
    } else if (key == "opacity") {
        item.SetOpacity(number());
    } else if (key == "fill") {
        // The package writes a coloured fill as solid; a shape without a
        // fill of its own becomes solid in the model too, so both agree.
        const uint32_t colour = ReadOperationColor(operation, key, value);
        const int type = item.GetFillType();
        // A picture fill keeps its type here, even though the colour below is still set.
        if (type != KelmoFillStyle::kFillSolid && type != KelmoFillStyle::kFillPicture)
            item.SetFillType(KelmoFillStyle::kFillSolid);
        item.SetFillColor_(colour);
    } else if (key == "line") {
        item.SetBorderColor_(ReadOperationColor(operation, key, value));
    } else if (key == "border") {
        double points = number();
        if (points < 0)
            RefuseDrawing(operation, "a border is 0 or more points");
        // The first argument is true only for a width above 0, so border=0 is a valid setting that
        // passes false with a width of 0.
        item.SetBorderDetails(points > 0, 0, points, 0);
    } else if (key == "adj") {
        SetFloatingAdjustValues(operation, item, value);
    } else if (key == "anchor") {
        // The anchor moves to P:OFF; the item stays where it is on the page.
        Ref<DocumentPosition> place = ParseWordPlace(document, operation, value);
        // Held in 64 bits so that the subtraction below cannot wrap and the range test can see a
        // value outside 32 bits.
        int64_t offset = place->GetGlyphOffset();
        // P:OFF is counted as the text stands now; the item takes the
        // anchor's own offset after the move.
        ObjectAnchor* anchor = item.GetObjectAnchor();
        // Taking the anchor out of the text pulls whatever follows it back by the anchor's length.
        // With a one-glyph anchor at 10, a target of 25 becomes 24, while a target of 5 lies
        // before the anchor and stays 5.
        if (anchor && offset > static_cast<int64_t>(anchor->GetGlyphOffset()))
            offset -= anchor->GetGlyphLength();
        if (offset < 0 || offset > UINT32_MAX
            || !item.SetAbsoluteExtent(
                static_cast<uint32_t>(offset), item.GetLeft(), item.GetTop(), item.GetWidth(), item.GetHeight()))
            RefuseDrawing(operation, "the anchor cannot go to " + value);
    } else if (!SetFloatingPlacement(operation, item, key, value)) {
        // Placement keys are tried last, so a key reaches this refusal only after both functions
        // have failed to know it.
        RefuseDrawing(operation, "unknown key '" + key + "'");
    }
}

// ---- chart-insert ----

// A chart's texts and sizes stay within what a sheet cell and a chart
// part's readers take.
constexpr size_t kChartTextLimit = 32767;
// InsertChart's refusals spell this limit and the next one out in their messages, so a changed
// number has to be changed there as well.
constexpr size_t kChartCategoryLimit = 10000;
constexpr size_t kChartSeriesLimit = 255;

// A category or series name: at most a cell's length, with no control
// character or lone surrogate XML cannot hold (tab and line feed may stand).
Ref<String> ChartText(const EditOperation& operation, std::u16string_view text, const char* what)
{
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    if (text.size() > kChartTextLimit)
        RefuseDrawing(operation, std::string(what) + " is longer than 32767 characters");
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit < 0x20 && unit != u'\t' && unit != u'\n')
            RefuseDrawing(operation, std::string(what) + " holds a control character");
        // The test for a full pair has to come before the one for a lone half. D83D followed by
        // DE00 passes and both units are stepped over; D83D at the end of the text, or DE00
        // without a high half before it, falls through to the refusal.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            RefuseDrawing(operation, std::string(what) + " holds a lone surrogate");
        else if (unit == 0xFFFE || unit == 0xFFFF)
            RefuseDrawing(operation, std::string(what) + " holds a non-character");
    }
    return String::Create(text);
}

// The parts are views into the text passed in, which must outlive them; InsertChart keeps its
// strings in locals for that reason. There is always at least one part: empty text gives one empty
// part, and "a,,b" gives three with the middle one empty.
std::vector<std::u16string_view> SplitCommas(std::u16string_view text)
{
    std::vector<std::u16string_view> parts;
    for (size_t start = 0;;) {
        size_t comma = text.find(u',', start);
        parts.push_back(
            text.substr(start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start));
        if (comma == std::u16string_view::npos)
            return parts;
        start = comma + 1;
    }
}

// "chart-insert P:OFF col|bar [clustered|stacked|percentStacked] CATEGORIES
// NAME=V,V... ...": a bar chart of the series over the categories, with
// the workbook of its data, inline at 6 by 3.5 inches.
void InsertChart(DocumentBase& document, const EditOperation& operation)
{
    const auto& words = operation.words;
    const char* form = "chart-insert P:OFF col|bar [clustered|stacked|percentStacked] CATEGORIES NAME=V,V... ...";
    // Four words are needed before words[3] can be read below; whether the categories and a series
    // are there is tested again once the optional grouping has been taken.
    if (words.size() < 4)
        RefuseDrawing(operation, std::string("the form is ") + form);
    if (words[2] != "col" && words[2] != "bar")
        RefuseDrawing(operation, "a chart is col or bar");
    size_t next = 3;
    std::string grouping = "clustered";
    // A grouping word in this place is always read as the grouping. To have a single category
    // called "stacked", the grouping must be given before it: "col clustered stacked S=1".
    if (words[next] == "clustered" || words[next] == "stacked" || words[next] == "percentStacked")
        grouping = words[next++];
    if (words.size() < next + 2)
        RefuseDrawing(operation, "a chart takes its categories and at least one series NAME=V,V...");
    PackageOf(document, operation);
    Ref<DocumentPosition> place = ParseWordPlace(document, operation, words[1]);
    Ref<KelmoBarChart> chart = KelmoBarChart::Create(nullptr);
    chart->SetVertical_(words[2] == "col");
    // Stacked and percentStacked both set the stacked flag; percentStacked sets the 100 percent
    // flag besides.
    chart->SetClustered_(grouping == "clustered");
    chart->SetStacked_(grouping != "clustered");
    chart->Set100Percent_(grouping == "percentStacked");
    // Texts as for insert; a line break stays a line feed.
    const TextBreaks breaks { u'\n', 0, "a chart's text" };
    // After this step next points at the first series, so words.size() - next is the number of
    // series. The earlier length check keeps that at 1 or more.
    std::u16string categoryWord = ReadOperationText(operation, words[next++], breaks);
    std::vector<std::u16string_view> categories = SplitCommas(categoryWord);
    if (categories.size() > kChartCategoryLimit)
        RefuseDrawing(operation, "a chart takes at most 10000 categories");
    if (words.size() - next > kChartSeriesLimit)
        RefuseDrawing(operation, "a chart takes at most 255 series");
    // The categories are made before any series, because each value below is tied to its category
    // by index.
    for (size_t i = 0; i < categories.size(); ++i)
        chart->GetOrCreateDataCategory(static_cast<uint32_t>(i))
            ->SetLabel(ChartText(operation, categories[i], "a category").get());
    for (size_t k = 0; next + k < words.size(); ++k) {
        std::u16string text = ReadOperationText(operation, words[next + k], breaks);
        std::u16string_view word = text;
        // Splits at the last equals sign, since values cannot hold one but a name may: "a=b=1,2"
        // is the series "a=b" with 1 and 2.
        size_t equals = word.rfind(u'=');
        if (equals == std::u16string_view::npos)
            RefuseDrawing(operation, "a series is NAME=V,V...");
        KelmoDataSeries* series = chart->GetOrCreateDataSeries(static_cast<uint32_t>(k));
        series->SetLabel(ChartText(operation, word.substr(0, equals), "a series name").get());
        std::vector<std::u16string_view> values = SplitCommas(word.substr(equals + 1));
        // Equal counts are what make the lookup of category i below certain to find one made
        // above. An empty category or value still counts as an entry.
        if (values.size() != categories.size())
            RefuseDrawing(operation,
                "series " + std::to_string(k + 1) + " has " + std::to_string(values.size()) + " values for "
                    + std::to_string(categories.size()) + " categories");
        for (size_t i = 0; i < values.size(); ++i) {
            // An empty value is a blank; any other is a finite number.
            double number = std::nan("");
            // An empty entry skips the parsing and keeps the NaN, which stands for a blank in the
            // chart.
            if (!values[i].empty()) {
                std::string ascii;
                // Number parsing needs plain chars. A unit outside ASCII becomes a question mark,
                // which no number holds, so the entry is refused and can still be shown in the
                // message.
                for (char16_t unit : values[i])
                    ascii.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
                auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
                // The parser itself accepts "inf" and "nan", hence the separate test for a finite
                // number; without it, a typed "nan" would pass for a blank.
                if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(number))
                    RefuseDrawing(operation, "'" + ascii + "' is not a finite number");
            }
            KelmoDataValue* value = series->GetOrCreateDataValue(static_cast<uint32_t>(i));
            value->SetCategory_(chart->GetDataCategory(static_cast<uint32_t>(i)));
            value->SetYValue_(number);
        }
    }
    // The workbook is made from the chart's own data, so this has to wait until the last value is
    // set, and a later change to the chart would leave the two apart.
    RefPtr<Data> workbook = DocumentService::ChartWorkbookBytes(*chart);
    if (!workbook)
        RefuseDrawing(operation, "the chart's workbook could not be written");
    chart->SetEmbeddedWorkbook_(workbook.get());
    // The chart enters the document only here. A refusal while the categories or series were being
    // read leaves the text without a half-filled chart.
    if (!document.InsertChart(*place, *chart, 6, 3.5))
        RefuseDrawing(operation, "the chart was refused");
}

// Inline item N (from 0) of the body, in text order.
InlineItem& InlineAt(DocumentBase& document, const EditOperation& operation, const std::string& word)
{
    uint32_t wanted = ReadOperationCount(operation, word, "N");
    std::vector<BaseChildObject1*> work { document.GetDocumentContent() };
    uint32_t seen = 0;
    // Walks the tree with its own stack and not by recursion, taking each node before its
    // children.
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        // The count goes up only for inline items, because the kind is tested first. For N = 2,
        // the items met with seen at 0 and 1 are passed over and the third is returned.
        if (node->IsKind(NodeKind::InlineItem) && seen++ == wanted)
            return static_cast<InlineItem&>(*node);
        // Children are pushed last to first, so that the first is popped next: A, B, C go on as C,
        // B, A and come off in text order. Pushing them forwards would number the items backwards.
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
    // The number in brackets is how many inline items the whole walk found, so the valid N run
    // from 0 to one less.
    RefuseDrawing(operation, "there is no inline item " + std::to_string(wanted) + " (" + std::to_string(seen) + ")");
}

// Returns false only for a verb that is not handled here. A known verb with wrong words or values
// is refused instead, so true means that the operation was carried out. The operation needs at
// least one word, since the verb is read straight away.
bool ApplyDrawingOperation(DocumentBase& document, const EditOperation& operation)
{
    const auto& words = operation.words;
    const std::string& verb = words[0];
    // The count includes the verb and must match exactly, which is what lets the branches below
    // index words, and use words.back(), without further checks.
    auto need = [&](size_t count, const char* form) {
        if (words.size() != count)
            RefuseDrawing(operation, std::string("the form is ") + form);
    };
    if (verb == "picture" || verb == "float-picture") {
        bool floating = verb == "float-picture";
        need(floating ? 5 : 3, floating ? "float-picture P:OFF X Y FILE" : "picture P:OFF FILE");
        PackageOf(document, operation);
        Ref<DocumentPosition> place = ParseWordPlace(document, operation, words[1]);
        // The exact count makes the last word the file in both forms, words[2] for picture and
        // words[4] for float-picture.
        Ref<ImageAttributes1> picture = ReadPicture(operation, words.back());
        bool done = floating
            ? document.AddFloatingImage(*place,
                  ReadOperationNumber(operation, words[2], "X", -kDrawingLimit, kDrawingLimit),
                  ReadOperationNumber(operation, words[3], "Y", -kDrawingLimit, kDrawingLimit), *picture)
                != nullptr
            : document.InsertImage(*place, *picture) != nullptr;
        if (!done)
            RefuseDrawing(operation, "the picture was refused");
    } else if (verb == "shape" || verb == "float-shape") {
        bool floating = verb == "float-shape";
        need(floating ? 7 : 5, floating ? "float-shape P:OFF TYPE X Y W H" : "shape P:OFF TYPE W H");
        PackageOf(document, operation);
        Ref<DocumentPosition> place = ParseWordPlace(document, operation, words[1]);
        RefPtr<String> preset;
        // The preset stays null when TYPE is a number; a name is passed on with its type, so the
        // model gets both.
        int type = ShapeType(operation, words[2], &preset);
        double x = floating ? ReadOperationNumber(operation, words[3], "X", -kDrawingLimit, kDrawingLimit) : 0;
        double y = floating ? ReadOperationNumber(operation, words[4], "Y", -kDrawingLimit, kDrawingLimit) : 0;
        // Width and height are the last two words in both forms, words[3] and words[4] for shape,
        // words[5] and words[6] for float-shape, so they are counted from the end.
        double w = ReadOperationNumber(operation, words[words.size() - 2], "W", -kDrawingLimit, kDrawingLimit);
        double h = ReadOperationNumber(operation, words.back(), "H", -kDrawingLimit, kDrawingLimit);
        bool done = floating ? document.AddFloatingShape(type, *place, x, y, w, h, preset.get()) != nullptr
                             : document.InsertShape(*place, type, w, h, preset.get()) != nullptr;
        if (!done)
            RefuseDrawing(operation, "the shape was refused");
    } else if (verb == "float-copy") {
        need(5, "float-copy N P:OFF X Y");
        PackageOf(document, operation);
        FloatingItem& item = FloatingAt(document, operation, words[1]);
        // FloatingAt gives a bare reference; this holds the item through the edits that follow,
        // whatever the document does with its own.
        Ref<FloatingItem> keep(item);
        Ref<DocumentPosition> place = ParseWordPlace(document, operation, words[2]);
        double x = ReadOperationNumber(operation, words[3], "X", -kDrawingLimit, kDrawingLimit);
        double y = ReadOperationNumber(operation, words[4], "Y", -kDrawingLimit, kDrawingLimit);
        KelmoObjectBase* shape = item.GetGraphic();
        // The copy takes the size of the source item, as the words give only a position. An item
        // without a graphic has nothing to copy and is refused.
        if (!shape || !document.AddFloatingShapeFromObject(*shape, *place, x, y, item.GetWidth(), item.GetHeight()))
            RefuseDrawing(operation, "the floating item's shape was not copied");
    } else if (verb == "float-set") {
        if (words.size() < 3)
            RefuseDrawing(operation, "the form is float-set N KEY=VALUE...");
        PackageOf(document, operation);
        FloatingItem& item = FloatingAt(document, operation, words[1]);
        Ref<FloatingItem> keep(item);
        // Settings apply from left to right on the same item, so a later one sees what earlier
        // ones changed; after a repeated key, the last value stands.
        for (const std::string& setting : SettingWords(operation))
            SetFloating(document, operation, item, setting);
    } else if (verb == "float-delete") {
        need(2, "float-delete N");
        PackageOf(document, operation);
        FloatingItem& item = FloatingAt(document, operation, words[1]);
        Ref<FloatingItem> keep(item);
        ObjectAnchor* anchor = item.GetObjectAnchor();
        item.Delete();
        if (anchor && anchor->GetParent())
            RefuseDrawing(operation, "the floating item was not deleted");
    } else if (verb == "inline-set") {
        if (words.size() < 3)
            RefuseDrawing(operation, "the form is inline-set N width=W height=H");
        PackageOf(document, operation);
        InlineItem& item = InlineAt(document, operation, words[1]);
        Ref<InlineItem> keep(item);
        for (size_t i = 2; i < words.size(); ++i) {
            const std::string& pair = words[i];
            size_t equals = pair.find('=');
            std::string key = pair.substr(0, equals);
            // Without an equals sign, key holds the entire word, so the missing sign is tested
            // first; it also keeps the substr below from working on npos.
            if (equals == std::string::npos || (key != "width" && key != "height"))
                RefuseDrawing(operation, "inline-set takes width=W and height=H (inches)");
            // The lower limit of 0.01 inch rules out zero and negative sizes.
            double value = ReadOperationNumber(operation, pair.substr(equals + 1), key.c_str(), 0.01, kDrawingLimit);
            if (key == "width")
                item.SetWidth(value);
            else
                item.SetHeight(value);
        }
    } else if (verb == "inline-delete") {
        need(2, "inline-delete N");
        PackageOf(document, operation);
        InlineItem& item = InlineAt(document, operation, words[1]);
        // Keeps the item alive past Delete, since its parent is read afterwards.
        Ref<InlineItem> keep(item);
        item.Delete();
        // Deletion is judged by its effect: an item that still has a parent is still in the
        // document.
        if (item.GetParent())
            RefuseDrawing(operation, "the inline item was not deleted");
    } else if (verb == "chart-insert") {
        InsertChart(document, operation);
    } else if (verb == "break") {
        need(3, "break P:OFF section|page|column");
        const std::string& kind = words[2];
        if (kind != "section" && kind != "page" && kind != "column")
            RefuseDrawing(operation, "a break is section, page or column");
        // The model's own breaks, which reach the package through its mirror.
        std::string model = kind == "section" ? "section-break " + words[1] + " nextPage" : kind + "-break " + words[1];
        // Hands the work on as a new operation in text form: "break 2:5 page" becomes "page-break
        // 2:5", and a section break gets "nextPage" added. P:OFF is passed along unread, so a bad
        // place is for that operation to refuse.
        ApplyWordOperation(document, model);
    } else {
        // Leaves the verb to the caller, with the document untouched.
        return false;
    }
    return true;
}

// A static object that ties ApplyDrawingOperation to its help as the program starts. The help is
// written by hand and not derived from the code, so a new verb, key or limit needs its line
// changed here as well.
WordOperationRegistration s_drawings(ApplyDrawingOperation,
    "  picture P:OFF FILE       an inline PNG or JPEG picture (96 pixels an inch)\n"
    "  float-picture P:OFF X Y FILE\n"
    "                           a floating one X and Y inches from the page's corner\n"
    "  shape P:OFF TYPE W H     an inline shape of TYPE (3 line ... 52 picture frame;\n"
    "                           kelmo presets; or a preset name: rtTriangle),\n"
    "                           W by H inches\n"
    "  float-shape P:OFF TYPE X Y W H\n"
    "                           a floating one\n"
    "  float-copy N P:OFF X Y   a floating shape made as a copy of floating item N's\n"
    "                           shape (its look and text, its size) at P:OFF, X and\n"
    "                           Y inches from the page's corner\n"
    "  float-set N KEY=VALUE... floating item N (from 0, in drawing order): left,\n"
    "                           top (inches from the page; also x, y), width,\n"
    "                           height (inches), xpct, ypct, wpct, hpct (percent),\n"
    "                           halign, valign, wrap (square|topbottom|none),\n"
    "                           below (1|0; also behind), z, rotation (degrees),\n"
    "                           flipH, flipV (1|0; also flipx, flipy), opacity,\n"
    "                           fill (RRGGBB), border (points), line (RRGGBB: the\n"
    "                           border's colour), text (a word or\n"
    "                           a quoted TEXT, blanks kept, \\p a new\n"
    "                           paragraph), anchor\n"
    "                           (P:OFF: the anchor moves there, the item stays),\n"
    "                           adj (V1,V2...: the preset's adjust values; an\n"
    "                           empty entry keeps its value)\n"
    "  float-delete N           floating item N deleted\n"
    "  inline-set N KEY=VALUE...\n"
    "                           inline item N (from 0, in text order): width,\n"
    "                           height (inches)\n"
    "  inline-delete N          inline item N deleted\n"
    "  break P:OFF section|page|column\n"
    "  chart-insert P:OFF col|bar [clustered|stacked|percentStacked] CATEGORIES\n"
    "               NAME=V,V... [NAME=V,V...]...\n"
    "                           an inline bar chart 6 by 3.5 inches: CATEGORIES\n"
    "                           comma-separated, one NAME=V,V... a series (an\n"
    "                           empty value is a blank); its data go into an\n"
    "                           embedded workbook the series' references name\n");

} // namespace

// Floating item N (from 0) in drawing order.
FloatingItem& FloatingAt(DocumentBase& document, const EditOperation& operation, const std::string& word)
{
    // N is looked up in the anchor list as it stands at this moment, so an N noted earlier may
    // name another item after an insertion or deletion.
    uint32_t wanted = ReadOperationCount(operation, word, "N");
    const auto& anchors = document.GetDocumentContent()->GetObjectAnchors();
    // An anchor without a floating item still takes up a number, and asking for it is refused like
    // an N past the end. The bracketed number in the message therefore counts anchors.
    FloatingItem* item = wanted < anchors.size() ? anchors[wanted]->GetFloatingItem() : nullptr;
    if (!item)
        RefuseDrawing(operation,
            "there is no floating item " + std::to_string(wanted) + " (" + std::to_string(anchors.size()) + ")");
    return *item;
}

} // namespace kelmo::tool
