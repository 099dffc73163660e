// One cell's text: font, margins, indent, alignment, flowing into empty
// neighbours, the "#" run of a value that does not fit, character spaces and
// fill padding, wrapping, and the decorations.

#include "App/Classes/UI/Grid/GridView.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/CellTextRuns.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kelmo {

namespace {

// Lays out and draws the text of one cell at a time, with drawCellText in charge. cellTextLine
// gives it the font, margins and alignment; text may then spread over empty neighbours, while a
// value that is too wide is shortened or becomes "#". Drawing ends in a single line, wrapped
// lines, padded text or a RunLayout of several fonts. WrapLines serves both measuring and drawing,
// so the two break lines alike. m_cellDrawingInfoCache is indexed by column and must hold the row
// being drawn. Paints are reused between cells, so code that shrinks one for a script restores its
// size.
constexpr int32_t kMaxHashes = 13;
// Widths are measured at full size and multiplied by this, while drawing shrinks the font by the
// same factor. Both sides must use one value, or the text would not fill the width set aside for
// it.
constexpr double kScriptScale = 0.65;
// How many characters of a word are measured before the whole of it.
constexpr size_t kWrapProbe = 64;

// A double taken to int without overflow: out-of-range and NaN values
// become the nearest bound (0 for NaN).
int32_t ToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The bounds are tested before the cast, because casting a double outside the int range is
    // undefined.
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    // The fraction is dropped toward zero: 7.9 gives 7 and -7.9 gives -7.
    return int32_t(value);
}

std::u16string_view ViewOf(const String* text)
{
    // Null reads as empty text, so callers need no check of their own.
    return text ? text->View() : std::u16string_view();
}

const CellFontFormat* FontOf(const CellDisplayFormat* format)
{
    // A missing format gives a null font, and the callers then fall back to their defaults, such
    // as Calibri at 11 with no underline.
    return format ? format->GetFontFormat() : nullptr;
}

const CellAlignmentFormat* AlignmentOf(const CellDisplayFormat* format)
{
    return format ? format->GetAlignmentFormat() : nullptr;
}

// An exponent form whose mantissa rounded up to 10 ("10E+08" for
// 999999999, "10.0E-05") is written with a mantissa of 1 and the next
// power of ten ("1E+09", "1.0E-04").
void RenormaliseMantissa(MutableString& text)
{
    std::u16string& shown = text.Storage();
    const size_t start = !shown.empty() && shown[0] == u'-' ? 1 : 0;
    const size_t e = shown.find(u'E');
    // Goes on only for a mantissa of exactly "10", alone or followed by a point, with at least one
    // character after the exponent's sign. "1E+08" and "105E+08" are left as they are.
    if (e == std::u16string::npos || e + 2 >= shown.size() || shown.compare(start, 2, u"10") != 0
        || (start + 2 < e && shown[start + 2] != u'.'))
        return;
    int32_t exponent = 0;
    for (size_t i = e + 2; i < shown.size(); ++i) {
        // Anything but digits leaves the text unchanged, and the limit stops the multiplication
        // below long before an int could overflow.
        if (shown[i] < u'0' || shown[i] > u'9' || exponent > 100000)
            return;
        exponent = exponent * 10 + (shown[i] - u'0');
    }
    if (shown[e + 1] == u'-')
        exponent = -exponent;
    ++exponent;
    // "10" becomes "1", "10.00" becomes "1.00": the same places.
    const std::u16string mantissa = u"1" + shown.substr(start + 2, e - start - 2);
    const int32_t magnitude = exponent < 0 ? -exponent : exponent;
    std::u16string digits;
    // Runs until at least two digits are there, so 9 becomes "09" and an exponent of 0 becomes
    // "00".
    for (int32_t rest = magnitude; rest > 0 || digits.size() < 2; rest /= 10)
        digits.insert(digits.begin(), char16_t(u'0' + rest % 10));
    shown = shown.substr(0, start) + mantissa + u'E' + (exponent < 0 ? u'-' : u'+') + digits;
}

// A number shown by the General format is shortened to what its cell holds,
// as General does at a column's width: fewer decimals, or the exponent form
// with fewer mantissa digits, whichever keeps more of the value at a
// length. The shortenings, longest first.
std::vector<std::u16string> GeneralShortenings(double value)
{
    struct Shortening {
        std::u16string text;
        size_t significant;
    };
    std::vector<Shortening> found;
    // Zero, NaN and infinity have no shorter form, so the caller gets an empty list.
    if (!std::isfinite(value) || value == 0)
        return {};
    auto keep = [&](MutableString& text) {
        std::u16string shown(text.View());
        // Trailing zeros of the mantissa go; the exponent keeps two digits.
        const size_t exponentAt = std::min(shown.find_first_of(u"Ee"), shown.size());
        const size_t point = shown.find_first_of(u".,");
        if (point < exponentAt) {
            // "1.500E+05" loses its zeros and becomes "1.5E+05". When nothing is left after the
            // point the point goes too, so "2.00" becomes "2". Without a point nothing is cut, as
            // the zeros of a whole number carry its size.
            size_t end = exponentAt;
            while (end > point + 1 && shown[end - 1] == u'0')
                --end;
            if (end == point + 1)
                end = point;
            shown.erase(end, exponentAt - end);
        }
        const std::u16string_view mantissa = std::u16string_view(shown).substr(0, shown.find_first_of(u"Ee"));
        size_t significant = 0;
        bool leading = true;
        for (char16_t c : mantissa) {
            // Counts digits from the first one that is not zero: "0.012" has 2, "1200" has 4.
            if (c < u'0' || c > u'9' || (leading && c == u'0'))
                continue;
            leading = false;
            ++significant;
        }
        found.push_back({ std::move(shown), significant });
    };
    const double magnitude = std::fabs(value);
    // Plain decimals are tried just for magnitudes from 1e-9 up to, but not including, 1e11.
    // Outside that range the exponent forms stand alone.
    if (magnitude < 1e11 && magnitude >= 1e-9) {
        for (int32_t places = 15; places >= 0; --places) {
            Ref<MutableString> text = MutableString::Create();
            // Fewer places may round the value to zero. The loop then ends, since still fewer
            // places would show nothing either.
            MobileHelper::FormatDoubleStringWithDecimalPlacesEx(*text, value, places, true);
            // Rounded to nothing: the exponent form keeps the value.
            if (text->View().find_first_of(u"123456789") == std::u16string_view::npos)
                break;
            keep(*text);
        }
    }
    for (int32_t places = 5; places >= 0; --places) {
        Ref<MutableString> text = MutableString::Create();
        MobileHelper::FormatDoubleAsEngineeringStringEx(*text, value, places);
        // Must run before keep, which strips zeros and counts digits: an unrepaired "10E+08" would
        // be counted with one digit too many.
        RenormaliseMantissa(*text);
        keep(*text);
    }
    // Longest first, and at one length the text with more digits first, so the caller, who takes
    // the first that fits, gets the better one.
    std::stable_sort(found.begin(), found.end(), [](const Shortening& a, const Shortening& b) {
        return a.text.size() != b.text.size() ? a.text.size() > b.text.size() : a.significant > b.significant;
    });
    std::vector<std::u16string> texts;
    size_t mostSoFar = 0;
    // From the shortest up, a text is kept only where it shows more of the
    // value than every shorter one.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        // Walking up from the shortest, a text of 4 characters with 4 digits is kept, one of 5
        // with 1 digit is dropped, and one of 8 with 7 digits is kept. Repeats show no more than
        // their first copy and drop out here too.
        if (it->significant <= mostSoFar && !texts.empty())
            continue;
        mostSoFar = std::max(mostSoFar, it->significant);
        texts.push_back(it->text);
    }
    // The walk went from short to long; turned round, the list starts with the longest again.
    std::reverse(texts.begin(), texts.end());
    return texts;
}

bool ShowsAsGeneral(const CellDisplayFormat* format)
{
    const CellNumberFormat* number = format ? format->GetNumberFormat() : nullptr;
    // A cell without a number format counts as General, as does display type 0.
    if (!number || number->GetDisplayType() == 0)
        return true;
    // A file may spell General as a code of its own ("GENERAL").
    const String* code = number->GetCustomType();
    return code && Unicode::EqualsIgnoringCase(ViewOf(code), u"General");
}

int FlagsOf(const CellFontFormat* font)
{
    // Bit 1 is the outline and bit 2 the shadow, so a font with both gives 3.
    return font ? (font->GetOutline() ? 1 : 0) | (font->GetShadow() ? 2 : 0) : 0;
}

// Where a line from start drawn at x ends inside the context's clip:
// characters the clip's right edge leaves less than half of are left out,
// so a printed page's text holds only what a reader can make out.
// width(start, i) is the width of a part.
template <typename Width>
size_t EndInsideClip(
    GraphicsContext* context, std::u16string_view text, double x, size_t start, size_t end, const Width& width)
{
    // Without a context there is no clip to cut at, and the end comes back unchanged.
    if (!context)
        return end;
    const GraphicsRect clip = context->GetClipBoundingBox();
    end = std::min(end, text.size());
    if (clip.width > 0 && std::isfinite(clip.width) && end > start && x + width(start, end) > clip.MaxX()) {
        // True when the character's middle is at or past the clip's edge. With characters 10 wide
        // from x 0 and an edge at 34, the one from 30 to 40 has its middle at 35 and goes; with
        // the edge at 36 it stays.
        const auto cut = [&](size_t i) {
            const double before = width(start, i);
            return x + (before + width(start, i + 1)) / 2 >= clip.MaxX();
        };
        size_t low = start, high = end; // the first character cut is in [low, high)
        // Halving works because the middles move right from one character to the next, and it
        // saves measuring a long text once per character.
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (cut(middle))
                high = middle;
            else
                low = middle + 1;
        }
        end = low;
        // A pair of surrogates stays whole.
        if (end > start && end < text.size() && (text[end] & 0xfc00) == 0xdc00)
            --end;
    }
    return end;
}

// Lays text out in lines of at most width: a line breaks at spaces, tabs
// and newlines, a word longer than the line inside itself. measure(start,
// end) is the width of a part; line(start, end, width, top) is called for
// each line. The y below the last line.
template <typename Measure, typename Line>
double WrapLines(
    std::u16string_view text, int32_t width, double lineHeight, double y, const Measure& measure, const Line& line)
{
    const size_t length = text.size();
    // p is how far the current line has been accepted and w the width up to there. With characters
    // 10 wide and a width of 50, "ab cde fg" takes "ab", finds that " cde" would make 60, and
    // gives the lines "ab ", "cde " and "fg". Empty text calls line for nothing and returns y as
    // it came.
    size_t lineStart = 0, p = 0, knownWordEnd = 0;
    double w = 0;
    while (p < length) {
        size_t lineEnd = p;
        for (;;) {
            const size_t t = GridView::endOfSpacesAt(text, p, length);
            if (t == length || GridView::isNewline(text[t])) {
                // Spaces before a newline or the text's end belong to the line but are not added
                // to w, so right-aligned and centred lines are placed by their visible text.
                lineEnd = t;
                break;
            }
            // t inside the word found last: the same end, without a scan
            // along a long word for every line it is broken into.
            size_t e = t < knownWordEnd ? knownWordEnd : GridView::endOfWordAt(text, t, length);
            knownWordEnd = e;
            // A prefix that does not fit spares measuring a long word whole.
            const size_t probe = std::min(e, t + kWrapProbe);
            const bool wordFits = w + measure(p, probe) <= width && (probe == e || w + measure(p, e) <= width);
            if (wordFits) {
                // The measure runs from p, so the spaces before the word are counted together with
                // it.
                w += measure(p, e);
                p = e;
                if (e == length) {
                    lineEnd = e;
                    break;
                }
                continue;
            }
            if (p > lineStart) {
                // The word moves to the next line and the spaces before it stay on this one,
                // unmeasured. The next line therefore starts with the word itself.
                lineEnd = t > p ? t : p;
                break;
            }
            // The first word does not fit: it breaks inside, keeping at
            // least one character on the line so the loop moves on.
            // The longest end that fits, found by growing steps and then
            // halving: a 32,767-character word must not be measured once
            // per character it loses.
            const size_t minimum = t > p ? t : p + 1;
            auto fits = [&](size_t end) { return w + measure(p, end) <= width; };
            // Where 10 characters of a long word fit, good goes 1, 2, 4, 8 and the try at 16
            // fails; halving between 8 and 16 then tries 12, 10 and 11 and settles on 10.
            size_t good = minimum, step = 1;
            while (good + step < e && fits(good + step)) {
                good += step;
                step *= 2;
            }
            size_t bad = std::min(good + step, e);
            if (bad == e && fits(e))
                good = e;
            else {
                while (bad - good > 1) {
                    const size_t middle = good + (bad - good) / 2;
                    (fits(middle) ? good : bad) = middle;
                }
            }
            e = good;
            // When just the leading spaces were kept, w stays as it was, in line with the other
            // line ends that leave spaces out.
            if (e > t)
                w += measure(p, e);
            lineEnd = std::max(e, minimum);
            break;
        }
        line(lineStart, lineEnd, w, y);
        size_t next = lineEnd;
        if (next < length && GridView::isNewline(text[next])) {
            // A carriage return followed by a line feed is one break, not two.
            if (text[next] == 13 && next + 1 < length && text[next + 1] == 10)
                ++next;
            ++next;
            // A newline at the very end opens an empty last line, which adds its height without a
            // call to line: "a" and a newline come out two lines tall.
            if (next == length)
                y += lineHeight;
        }
        y += lineHeight;
        lineStart = p = next;
        w = 0;
    }
    return y;
}

// A cell's text in its runs: each run measured and drawn in its own font
// over the cell's, a super- or subscript run at 0.65 of its width (and
// drawn at 0.65 of its size). A line is as tall as its tallest font.
class RunLayout {
public:
    // Keeps a view of the text, so the string has to outlive the layout. The runs must come in
    // text order, because first() searches the pieces by halving. Sizes are the fonts' sizes times
    // unit.
    RunLayout(std::u16string_view text, const CellTextRuns& runs, const CellFontFormat* base, double unit,
        GraphicsContext* context)
        : m_text(text)
    {
        for (const CellTextRuns::Run& run : runs.GetRuns()) {
            Ref<CellFontFormat> font = CellTextRuns::FontOver(run, base);
            Ref<Paint> paint = Paint::initWithContext(context);
            const String* name = font->GetFontName();
            paint->setFontFace(name ? name->UTF8() : std::string("Calibri"), font->GetFontSize() * unit,
                font->GetBold(), font->GetItalic());
            paint->setColor(font->GetTextColor_());
            // Ascents are negative, so the tallest font has the smallest one. Lines of the layout
            // share this one height, even a line that holds small runs alone.
            m_ascent = std::min(m_ascent, paint->ascent());
            m_descent = std::max(m_descent, paint->descent());
            const double scale = font->GetFontVertAlign() != 0 ? kScriptScale : 1;
            m_pieces.push_back({ run.start, size_t(run.start) + run.length, std::move(paint), std::move(font), scale });
        }
    }

    std::u16string_view text() const { return m_text; }
    // Above the baseline (negative) and below it.
    double ascent() const { return m_ascent; }
    double lineHeight() const { return m_descent - m_ascent; }

    // Adds up the parts of the pieces that overlap the range: with pieces 0 to 3 and 3 to 8,
    // width(2, 5) measures one character in the first font and two in the second. Characters
    // outside the pieces add nothing.
    double width(size_t start, size_t end) const
    {
        double sum = 0;
        for (size_t i = first(start); i < m_pieces.size() && m_pieces[i].start < end; ++i) {
            const Piece& piece = m_pieces[i];
            const size_t from = std::max(start, piece.start), to = std::min(end, piece.end);
            if (from < to)
                sum += piece.paint->measureText(m_text, from, to) * piece.scale;
        }
        return sum;
    }

    // [start, end) from x on the baseline, cut inside the clip, each run
    // with its own decorations; accounting underlines span the cell, under
    // a first line only.
    void drawLine(
        Canvas& canvas, size_t start, size_t end, double x, double baseline, double underlineLeft, double right) const
    {
        // The cut comes first, while the paints still have their full size, because width()
        // applies the script scale itself.
        end = EndInsideClip(
            canvas.ctx(), m_text, x, start, end, [this](size_t from, size_t to) { return width(from, to); });
        bool accounting = false;
        for (size_t i = first(start); i < m_pieces.size() && m_pieces[i].start < end; ++i) {
            const Piece& piece = m_pieces[i];
            const size_t from = std::max(start, piece.start), to = std::min(end, piece.end);
            if (from >= to)
                continue;
            Paint& paint = *piece.paint;
            const CellFontFormat* font = piece.font.get();
            // Measured before the next step shrinks the paint for a script; measured afterwards,
            // the scale would count twice.
            const double w = paint.measureText(m_text, from, to) * piece.scale;
            const double size = paint.fontSize();
            const double shifted = GridView::adjustBaselineAndFontForSuperSubscript(paint, font, baseline);
            paint.setAntiAlias(true);
            paint.drawTextWithOutlineAndShadow(m_text, from, to, x, shifted, canvas, FlagsOf(font));
            const int32_t underline = font->GetUnderlineType();
            if (underline == 3 || underline == 4) {
                // An accounting underline spans the cell, so one is enough however many runs ask
                // for it. It is drawn for the line that starts at 0, so wrapped lines below do not
                // repeat it.
                if (start == 0 && !accounting)
                    GridView::drawUnderline(canvas, paint, underline, x, shifted, w, underlineLeft, right);
                accounting = true;
            } else if (underline != 0) {
                GridView::drawUnderline(canvas, paint, underline, x, shifted, w, underlineLeft, right);
            }
            if (font->GetStrikethrough())
                GridView::drawStrikethrough(canvas, paint, x, shifted, w);
            // Puts the full size back, since the same piece may be measured and drawn again for
            // the next line.
            paint.setFontSizeKeepingTraits(size);
            x += w;
        }
    }

private:
    // end is one past the last character. Each piece has a paint of its own rather than the shared
    // reusable one, so that the fonts can stand side by side.
    struct Piece {
        size_t start, end;
        Ref<Paint> paint;
        Ref<CellFontFormat> font;
        double scale;
    };

    // The first piece that ends after position.
    size_t first(size_t position) const
    {
        // Needs the ends in ascending order. A position past the last piece gives m_pieces.size(),
        // which ends the callers' loops at once.
        auto found = std::upper_bound(
            m_pieces.begin(), m_pieces.end(), position, [](size_t at, const Piece& piece) { return at < piece.end; });
        return size_t(found - m_pieces.begin());
    }

    std::u16string_view m_text;
    std::vector<Piece> m_pieces;
    double m_ascent = 0, m_descent = 0;
};

// The x a line of that width starts at.
double LineStart(int32_t align, double left, double right, double width)
{
    return align == 3 ? right - width : align == 2 ? (left + right - width) / 2 : left;
}

// The wrapped lines of a text in runs (drawn when a canvas is given) at
// most width wide from (x, y); the y below the last line.
double wrapRuns(Canvas* canvas, const RunLayout& runs, int32_t width, int32_t align, double x, double y)
{
    // runs.width already holds each run's script scale, so nothing is multiplied here, unlike in
    // measureOrDrawWrappedText.
    const auto measure = [&](size_t start, size_t end) { return runs.width(start, end); };
    const auto line = [&](size_t start, size_t end, double w, double top) {
        if (canvas)
            runs.drawLine(*canvas, start, end, LineStart(align, x, x + width, w), top - runs.ascent(), x, x + width);
    };
    return std::ceil(WrapLines(runs.text(), width, runs.lineHeight(), y, measure, line));
}

// A text cell's text with runs covering it is laid out in them; the cell's
// own font gives its margins.
std::optional<RunLayout> RunsOf(const CellDrawingInfo& info, double unit, GraphicsContext* context)
{
    std::optional<RunLayout> runs;
    // Runs that do not cover the text are ignored and the cell is drawn in its single font. The
    // layout views info.text, which must stay in place while the result is used.
    if (info.runs && info.dataType == 1 && !info.hasTextPadding() && info.runs->Covers(info.text.get()))
        runs.emplace(ViewOf(info.text.get()), *info.runs, FontOf(info.displayFormat), unit, context);
    return runs;
}

// The width of a cell's text on one line, without its margins.
int32_t LineWidth(const GridView& view, const CellDrawingInfo& info, const GridView::CellTextLine& line,
    const std::optional<RunLayout>& runs)
{
    return runs ? ToInt(runs->width(0, runs->text().size()))
                : view.measureTextWidthInPixels(info, *line.paint, false, line.leftMargin, line.rightMargin);
}

} // namespace

// Returns the shared text paint set to the cell's font, so the next call changes what an earlier
// caller still holds. The colour is not set here; drawCellText does that.
Paint& GridView::setupPaintForCellFormat(const CellDisplayFormat* format, GraphicsContext* context) const
{
    Paint& paint = Paint::reusable_PaintForText(context);
    const CellFontFormat* font = FontOf(format);
    const String* name = font ? font->GetFontName() : nullptr;
    paint.setFontFace(name ? name->UTF8() : std::string("Calibri"),
        (font ? font->GetFontSize() : 11) * PixelsPerTextUnit(), font && font->GetBold(), font && font->GetItalic());
    return paint;
}

int32_t GridView::getCellHorizontalMargins(const Paint& paint)
{
    // A quarter of the line height but at least 5: a height of 28 gives 7, a height of 15 gives 3
    // and so 5.
    const int32_t height = ToInt(paint.descent() - paint.ascent());
    return std::max(height / 4, 5);
}

int32_t GridView::getCellVerticalMargins(const Paint& paint)
{
    // A tenth of the line height but at least 2: a height of 30 gives 3, a height of 15 gives 2.
    const int32_t height = ToInt(paint.descent() - paint.ascent());
    return std::max(height / 10, 2);
}

// The format's numbers differ from the ones returned: 1, 2 and 3 in the format become 2 (centre),
// 3 (right) and 1 (left). With any other value the content decides: text goes left, as do cells
// the sheet displays as text, and the rest goes right.
int32_t GridView::UITextAlignFromHAlign(const CellDrawingInfo& info) const
{
    const CellAlignmentFormat* alignment = AlignmentOf(info.displayFormat);
    switch (alignment ? alignment->GetHAlign() : 0) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 1;
    default:
        break;
    }
    if (info.dataType == 1)
        return 1;
    Worksheet* sheet = worksheet();
    if (sheet && sheet->GetCellDisplayType(info.col, info.row) == kDisplayTypeText)
        return 1;
    return 3;
}

Ref<String> GridView::getTextForWidth(const String* text, Cell* cell)
{
    std::u16string copy(ViewOf(text));
    const uint32_t count = cell ? cell->GetCharacterSpaceCount() : 0;
    // Characters are replaced and not inserted, so both strings keep the same length and
    // drawDecoratedTextSpacedOut can compare them index by index. Positions past the end are
    // ignored.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t position = cell->GetCharacterSpacePosition(int32_t(i));
        if (position < copy.size())
            copy[position] = cell->GetCharacterSpaceCharacter(int32_t(i));
    }
    return String::Create(std::move(copy));
}

int32_t GridView::measureTextWidthInPixels(
    const CellDrawingInfo& info, const Paint& paint, bool includeMargins, int32_t left, int32_t right) const
{
    const CellAlignmentFormat* alignment = AlignmentOf(info.displayFormat);
    // A wrapped text cell with padding is filled across its width, so its width is taken from the
    // cell and not from the characters.
    const bool wrappedPadded = alignment && alignment->GetWrap() && info.dataType == 1 && info.textPadding >= 1;
    double width;
    if (!wrappedPadded) {
        // The text for width is preferred because it holds the characters whose widths the
        // character spaces take.
        const String* measured = info.textForWidth ? info.textForWidth.get() : info.text.get();
        width = paint.measureText(ViewOf(measured));
        const CellFontFormat* font = FontOf(info.displayFormat);
        if (font && font->GetFontVertAlign() != 0)
            width *= kScriptScale;
        if (includeMargins)
            width += double(left) + right;
    } else {
        width = info.cellRect.width;
        if (!includeMargins)
            width -= double(left) + right;
    }
    return ToInt(width);
}

int32_t GridView::measureCellHeightInPixels(
    const CellDrawingInfo& info, Paint& paint, bool includeMargins, int32_t left, int32_t right) const
{
    if (!info.displayFormat) {
        // A cell without a format gets the default row height, or 15 when there is no sheet, and
        // the margins are not added.
        Worksheet* sheet = worksheet();
        return ToInt((sheet ? sheet->GetDefaultRowHeight() : 15) * PixelsPerTextUnit());
    }
    const CellAlignmentFormat* alignment = AlignmentOf(info.displayFormat);
    double height;
    if (alignment && alignment->GetWrap() && info.dataType == 1 && !info.hasTextPadding()) {
        height = measureWrappedText(
            paint, ViewOf(info.text.get()), ToInt(info.cellRect.width - double(left) - right), info.displayFormat);
    } else {
        height = paint.descent() - paint.ascent();
    }
    if (includeMargins)
        height += double(left) + right;
    return ToInt(height);
}

// Collects what measuring and drawing both need, so the two agree. The paint it points to is the
// shared one and holds this cell's font until the next setup.
GridView::CellTextLine GridView::cellTextLine(const CellDrawingInfo& info, GraphicsContext* context) const
{
    const CellAlignmentFormat* alignment = AlignmentOf(info.displayFormat);
    CellTextLine line;
    line.paint = &setupPaintForCellFormat(info.displayFormat, context);
    line.margin = getCellHorizontalMargins(*line.paint);
    line.align = UITextAlignFromHAlign(info);
    line.leftMargin = line.rightMargin = line.margin;
    if (alignment && alignment->GetIndent() != 0) {
        // An indent of many steps cannot push a margin past int.
        const int32_t indent = ToInt(double(alignment->GetIndent()) * m_cellIndentWidth * PixelsPerTextUnit());
        const int64_t widened = int64_t(line.margin) + indent;
        // A quarter of the int range leaves room to add two margins in 32 bits.
        const int32_t clamped = int32_t(std::min<int64_t>(widened, std::numeric_limits<int32_t>::max() / 4));
        // The indent goes to the side the text leans on; centred text has none.
        if (line.align == 1)
            line.leftMargin = clamped;
        else if (line.align == 3)
            line.rightMargin = clamped;
    }
    return line;
}

// The width of the text on one line with its margins, kept between 0 and a quarter of the int
// range, so that callers can add to it.
int32_t GridView::flowingTextWidth(CellDrawingInfo& info, GraphicsContext* context)
{
    const CellTextLine line = cellTextLine(info, context);
    const std::optional<RunLayout> runs = RunsOf(info, PixelsPerTextUnit(), context);
    const int64_t width = LineWidth(*this, info, line, runs);
    return int32_t(std::clamp<int64_t>(
        width + int64_t(line.leftMargin) + line.rightMargin, 0, std::numeric_limits<int32_t>::max() / 4));
}

double GridView::flowingTextReach(Canvas& canvas, int32_t firstCol, int32_t endCol)
{
    // Only the row's last non-empty cell can flow past endCol: any other
    // text stops at the next non-empty cell.
    for (int32_t col = endCol - 1; col >= firstCol; --col) {
        CellDrawingInfo& info = m_cellDrawingInfoCache[size_t(col)];
        // Hidden and empty cells are passed over, so the first cell that gets further decides the
        // result.
        if (info.cellRect.width < 1 || info.dataType == 0)
            continue;
        // These do not flow to the right: other values, padded text, merged cells, and
        // right-aligned text, which spreads to the left.
        if (info.dataType != 1 || !info.text || info.text->Length() == 0 || info.mergeInfo || info.hasTextPadding()
            || UITextAlignFromHAlign(info) == 3)
            return 0;
        const CellAlignmentFormat* alignment = AlignmentOf(info.displayFormat);
        if (alignment && alignment->GetWrap())
            return 0;
        // Counts from the cell's left edge, for centred text as well.
        return info.cellRect.x + flowingTextWidth(info, canvas.ctx());
    }
    return 0;
}

double GridView::textRunEnd(int32_t col, int32_t row)
{
    if (col < 0 || col >= kMaxColumns || row < 0 || row >= kMaxRows)
        return 0;
    const double width = getColumnWidth(col);
    // A hidden column shows no text, so it has no end either.
    if (width < 1)
        return 0;
    const double x = XFromColNormalised(col);
    CellDrawingInfo& info = setupCellDrawingInfo(col, col + 1, row, col, row, x, 0, width, getRowHeight(row));
    const CellDisplayFormat* format = info.displayFormat;
    const CellAlignmentFormat* alignment = AlignmentOf(format);
    if (info.dataType != 1 || !info.text || info.text->Length() == 0 || info.hasTextPadding()
        || (alignment && alignment->GetWrap()) || (format && !format->GetShowText())
        || (info.mergeInfo && info.mergeInfo->coveredByMerge))
        return 0;
    const int32_t align = UITextAlignFromHAlign(info);
    if (align == 3)
        return 0;
    // To the text's last glyph: the margin after it takes no column.
    const CellTextLine line = cellTextLine(info, nullptr);
    // How far the text passes the cell's right edge when it starts at the left margin. Text of 100
    // with margins of 5 in a cell of 60 gives 110 - 5 - 60 = 45.
    const double excess = double(flowingTextWidth(info, nullptr)) - line.rightMargin - info.cellRect.width;
    if (!(excess > 0))
        return 0;
    // Centred text of the same sizes passes each edge by (45 - 5) / 2 = 20, which is (100 - 60) /
    // 2. The left margin has to come out first, since it does not shift centred text.
    return info.cellRect.x + info.cellRect.width + (align == 2 ? (excess - line.leftMargin) / 2 : excess);
}

// Measures first, then settles on the text and its rectangle, and last draws inside a clip.
// Flowing text widens the rectangle into empty neighbours between firstCol and endCol; other
// values stay in their cell and are shortened or replaced by "#" when too wide.
void GridView::drawCellText(Canvas& canvas, CellDrawingInfo& info, int32_t firstCol, int32_t endCol)
{
    const CellDisplayFormat* format = info.displayFormat;
    if (format && !format->GetShowText())
        return;
    const CellAlignmentFormat* alignment = AlignmentOf(format);
    const CellFontFormat* font = FontOf(format);
    const bool wrap = alignment && alignment->GetWrap() && info.dataType == 1;
    const CellTextLine line = cellTextLine(info, canvas.ctx());
    Paint& paint = *line.paint;
    paint.setColor(font ? font->GetTextColor_() : 0x000000ff);
    const int32_t marginH = line.margin;
    const int32_t marginV = getCellVerticalMargins(paint);
    int32_t align = line.align;
    const int32_t leftMargin = line.leftMargin, rightMargin = line.rightMargin;
    const std::optional<RunLayout> runs = RunsOf(info, PixelsPerTextUnit(), canvas.ctx());
    const int32_t wrapWidth = ToInt(info.cellRect.width - double(leftMargin) - rightMargin);
    int32_t textWidth = LineWidth(*this, info, line, runs);
    const int32_t textHeight = !runs ? measureCellHeightInPixels(info, paint, false, leftMargin, rightMargin)
        : wrap                       ? ToInt(wrapRuns(nullptr, *runs, wrapWidth, align, 0, 0))
                                     : ToInt(runs->lineHeight());
    const GraphicsRect& cell = info.cellRect;
    GraphicsRect textRect = cell;
    RefPtr<String> text = info.text;
    RefPtr<String> textForWidth = info.textForWidth ? info.textForWidth : info.text;
    bool fitted = true;
    if (info.dataType == 1 && !info.hasTextPadding()) {
        // The column is worked out from info's place in the cache, so info must be an element of
        // m_cellDrawingInfoCache and not a copy.
        const int32_t col = int32_t(&info - m_cellDrawingInfoCache.data());
        getTextRectIncludingOverflow(textWidth, leftMargin, rightMargin, col, textRect, align, firstCol, endCol);
    } else {
        const int32_t available = ToInt(cell.width - double(leftMargin) - double(rightMargin) - double(info.iconWidth));
        // A value may use up the smaller margin before it counts as too wide; padded text gets no
        // such allowance.
        const int32_t slack = info.hasTextPadding() ? 0 : std::min(leftMargin, rightMargin);
        // A centred value too wide to sit beside its icon is moved to the left, where drawing
        // shifts it past the icon.
        if (align == 2 && textWidth > int64_t(available) - info.iconWidth)
            align = 1;
        if (int64_t(textWidth) > int64_t(available) + slack && info.dataType == 2 && !info.hasTextPadding()
            && ShowsAsGeneral(format)) {
            if (RefPtr<String> shorter = generalTextThatFits(info, paint, available)) {
                text = shorter;
                textForWidth = shorter;
                textWidth = ToInt(paint.measureText(ViewOf(shorter.get())));
            }
        }
        // Tested again because a shorter General text may have brought the width down. With none
        // that fits, the old width still stands and "#" takes over.
        if (int64_t(textWidth) > int64_t(available) + slack) {
            fitted = false;
            const float hashWidth = float(paint.measureText(u"#"));
            const float room = float(int64_t(available) - marginH);
            // A "#" of no width fits any number of times: none is shown.
            const float count = hashWidth > 0 ? room / hashWidth : 0;
            // With 50 available, a margin of 5 and a "#" of 8 there is room for 45 / 8 = 5.6, so 5
            // are shown. The test is written so that NaN gives 0, and the cap is applied before
            // the cast so that it cannot overflow.
            const int32_t n = !(count > 0) ? 0 : count >= kMaxHashes ? kMaxHashes : int32_t(count);
            text = String::Create(std::u16string(size_t(n), u'#'));
            textForWidth = text;
            textWidth = ToInt(std::ceil(n * double(hashWidth)));
            align = info.iconWidth > 0 ? 1 : 2;
        }
    }
    canvas.save();
    // The clip follows the widened rectangle, so text that found too few empty neighbours is cut
    // off at the first occupied one.
    canvas.clipRect(textRect.x, textRect.y, textRect.x + textRect.width, textRect.y + textRect.height);
    const int32_t vAlign = alignment ? alignment->GetVAlign() : 2;
    double y;
    // 0 is top, 1 middle, and the rest, like a missing format, bottom. For a cell at 100 of height
    // 30 with text 15 high and a margin of 2, y is 102, 107 (from 107.5) or 113.
    if (vAlign == 0)
        y = cell.y + marginV;
    else if (vAlign == 1)
        y = cell.y + (cell.height - textHeight) / 2;
    else
        y = cell.y + cell.height - marginV - textHeight;
    y = std::trunc(y);
    float x = float(cell.x + leftMargin);
    const std::u16string_view shown = ViewOf(text.get()), measured = ViewOf(textForWidth.get());
    if (runs) {
        if (!wrap) {
            if (align == 1)
                x += float(info.iconWidth);
            const double right = cell.x + cell.width - rightMargin;
            runs->drawLine(canvas, 0, shown.size(), LineStart(align, x, right, textWidth), y - runs->ascent(),
                double(ToInt(textRect.x + leftMargin)), right);
        } else {
            wrapRuns(&canvas, *runs, wrapWidth, align, x, y);
        }
    } else if (!fitted || !info.hasTextPadding()) {
        // A run of "#" is drawn here even for a padded cell, as filling it up with the pad
        // character would make no sense.
        if (!wrap) {
            if (align == 1)
                x += float(info.iconWidth);
            // Subtracting the negative ascent turns the text's top y into its baseline. The
            // underline's left end follows textRect, which may reach into neighbours.
            drawLineOfText(canvas, paint, shown, 0, shown.size(), measured, textWidth, x,
                cell.x + cell.width - rightMargin, y - paint.ascent(), double(ToInt(textRect.x + leftMargin)), align,
                format);
        } else {
            measureOrDrawWrappedText(
                &canvas, paint, shown, ToInt(cell.width - double(leftMargin) - rightMargin), align, format, x, y);
        }
    } else {
        if (align == 1)
            x += float(info.iconWidth);
        drawPaddedText(canvas, paint, shown, measured, info.textPadding, info.textPadChar, format, x,
            cell.x + cell.width - rightMargin, y - paint.ascent());
    }
    canvas.restore();
}

RefPtr<String> GridView::generalTextThatFits(const CellDrawingInfo& info, const Paint& paint, int64_t room) const
{
    Worksheet* sheet = worksheet();
    RefPtr<Cell> cell = sheet ? sheet->GetShownCell(info.col, info.row) : nullptr;
    // Without a shown cell there is no number to shorten, and null sends the caller on to "#".
    if (!cell)
        return nullptr;
    Ref<WorksheetError> errors = WorksheetError::Create();
    const double value = cell->GetValueAsNumber(errors.get());
    const std::u16string_view full = ViewOf(info.text.get());
    for (const std::u16string& candidate : GeneralShortenings(value)) {
        // Candidates no shorter than the text already shown are skipped. The rest come longest
        // first, so the first that fits keeps the most of the value.
        if (candidate.size() >= full.size())
            continue;
        if (int64_t(ToInt(paint.measureText(candidate))) <= room)
            return String::Create(candidate);
    }
    return nullptr;
}

void GridView::getTextRectIncludingOverflow(int32_t textWidth, int32_t leftMargin, int32_t rightMargin, int32_t col,
    GraphicsRect& textRect, int32_t align, int32_t firstCol, int32_t endCol)
{
    const int32_t excess = ToInt(double(textWidth) + leftMargin + rightMargin - textRect.width);
    if (excess <= 0)
        return;
    // Left-aligned text spreads to the right, right-aligned text to the left, and centred text to
    // both: an excess of 9 is split into 4 on the right and 5 on the left.
    int32_t rightShare = align == 1 ? excess : align == 3 ? 0 : excess / 2;
    int32_t leftShare = excess - rightShare;
    for (int32_t c = col + 1; rightShare > 0 && c < endCol; ++c) {
        CellDrawingInfo& next = m_cellDrawingInfoCache[size_t(c)];
        // Hidden columns are stepped over, while a neighbour with content or in a merged block
        // ends the spread.
        if (next.cellRect.width == 0)
            continue;
        if (next.dataType != 0 || next.mergeInfo)
            break;
        // The border between the two cells would run through the text. The flag is changed in the
        // shared cache, so it has to be read after this call to have an effect.
        next.showLeftBorder = false;
        textRect.width += next.cellRect.width;
        // Whole columns are added, so the share may fall below 0 and the rectangle may end beyond
        // the text.
        rightShare -= ToInt(next.cellRect.width);
    }
    for (int32_t c = col - 1; leftShare > 0 && c >= firstCol; --c) {
        CellDrawingInfo& before = m_cellDrawingInfoCache[size_t(c)];
        if (before.cellRect.width == 0)
            continue;
        if (before.dataType != 0 || before.mergeInfo)
            return;
        // Going left, the border to hide belongs to the cell on the right of the one just taken
        // in, hence the +1.
        m_cellDrawingInfoCache[size_t(c) + 1].showLeftBorder = false;
        textRect.x -= before.cellRect.width;
        textRect.width += before.cellRect.width;
        leftShare -= ToInt(before.cellRect.width);
    }
}

void GridView::drawLineOfText(Canvas& canvas, Paint& paint, std::u16string_view text, size_t start, size_t end,
    std::u16string_view textForWidth, double textWidth, double left, double right, double baseline,
    double underlineLeft, int32_t align, const CellDisplayFormat* format)
{
    const CellFontFormat* font = FontOf(format);
    const int flags = FlagsOf(font);
    const int32_t underline = font ? font->GetUnderlineType() : 0;
    const double size = paint.fontSize();
    // Shrinks the paint for a script. textWidth was scaled by the caller already, and the
    // measuring below happens at the drawn size, so no further factor is needed.
    baseline = adjustBaselineAndFontForSuperSubscript(paint, font, baseline);
    const double x = align == 3 ? right - textWidth : align == 2 ? (left + right - textWidth) / 2 : left;
    paint.setAntiAlias(true);
    // The text for width is used just when it reaches the line's end; otherwise the shown text
    // measures itself.
    const std::u16string_view widths = textForWidth.size() >= end ? textForWidth : text;
    end = EndInsideClip(
        canvas.ctx(), text, x, start, end, [&](size_t from, size_t to) { return paint.measureText(widths, from, to); });
    drawDecoratedTextSpacedOut(paint, text, start, end, textForWidth, canvas, flags, x, baseline);
    // Types 3 and 4 span the cell and are drawn for a line starting at 0, so a wrapped text has
    // them once.
    if (underline != 0 && (underline < 3 || underline > 4 || start == 0))
        drawUnderline(canvas, paint, underline, x, baseline, textWidth, underlineLeft, right);
    if (font && font->GetStrikethrough())
        drawStrikethrough(canvas, paint, x, baseline, textWidth);
    // Needed by the wrapping code, which measures its next line with this paint and applies the
    // script scale itself; left small, the text would shrink twice.
    paint.setFontSizeKeepingTraits(size);
}

void GridView::drawDecoratedTextSpacedOut(Paint& paint, std::u16string_view text, size_t start, size_t end,
    std::u16string_view textForWidth, Canvas& canvas, int flags, double x, double baseline)
{
    end = std::min(end, text.size());
    // Character spaces stand in text for width at the same index.
    auto same = [&](size_t i) { return i >= textForWidth.size() || text[i] == textForWidth[i]; };
    size_t position = start;
    // Draws the stretches where both strings agree and leaves gaps where they differ. For "a b"
    // against "aWb" it draws "a", moves on by the width of "aW" and draws "b". When the rest
    // differs it ends without another measurement.
    while (position < end) {
        const size_t runStart = position;
        while (position < end && same(position))
            ++position;
        paint.drawTextWithOutlineAndShadow(text, runStart, position, x, baseline, canvas, flags);
        while (position < end && !same(position))
            ++position;
        if (position < end) {
            const std::u16string_view widths = textForWidth.size() >= end ? textForWidth : text;
            x += paint.measureText(widths, runStart, position);
        }
    }
}

void GridView::drawPaddedText(Canvas& canvas, Paint& paint, std::u16string_view text, std::u16string_view textForWidth,
    int32_t padPosition, char16_t padChar, const CellDisplayFormat* format, double left, double right, double baseline)
{
    const CellFontFormat* font = FontOf(format);
    const CellAlignmentFormat* alignment = AlignmentOf(format);
    const int flags = FlagsOf(font);
    const int32_t underline = font ? font->GetUnderlineType() : 0;
    const double size = paint.fontSize();
    // Comes before the measuring below, so the head, the tail and the pad character are taken at
    // the size they are drawn in.
    baseline = adjustBaselineAndFontForSuperSubscript(paint, font, baseline);
    const size_t pad = std::min<size_t>(size_t(std::max(padPosition, 0)), text.size());
    // Strings of unequal length cannot be compared by index, so the shown text then stands for
    // both.
    if (textForWidth.size() != text.size())
        textForWidth = text;
    double head = paint.measureText(textForWidth, 0, pad);
    double tail = paint.measureText(textForWidth, pad, textForWidth.size());
    const std::u16string padString(1, padChar == u' ' ? u' ' : padChar);
    const double padWidth = paint.measureText(padString);
    std::u16string line(text.substr(0, pad));
    std::u16string lineForWidth(textForWidth.substr(0, pad));
    // A pad character of no width would fill forever; the room bounds the
    // count too.
    const double room = (right - left) - (head + tail);
    if (padWidth > 0 && std::isfinite(room)) {
        double used = 0;
        // With a room of 60 and pads of 8, seven are added and 56 is used. The comparison is
        // strict, so a pad that would fill the room exactly is left out.
        while (padWidth < room - used && line.size() < size_t(1) << 16) {
            line.push_back(padChar);
            lineForWidth.push_back(padChar);
            used += padWidth;
        }
        head += used;
    }
    if (alignment && alignment->GetWrap()) {
        // In a wrapped cell the end follows straight after the pads as part of one line, and
        // nothing is placed separately at the right edge.
        line.append(text.substr(pad));
        lineForWidth.append(textForWidth.substr(pad));
        head += tail;
        tail = 0;
    }
    if (tail > 0)
        drawDecoratedTextSpacedOut(paint, text, pad, text.size(), textForWidth, canvas, flags, right - tail, baseline);
    const int32_t hAlign = alignment ? alignment->GetHAlign() : 0;
    // Uses the format's own numbers, where 1 is centre and 2 right, not the ones
    // UITextAlignFromHAlign returns.
    const double x = hAlign == 2 ? right - tail - head : hAlign == 1 ? ((right - tail) + left - head) / 2 : left;
    drawDecoratedTextSpacedOut(paint, line, 0, line.size(), lineForWidth, canvas, flags, x, baseline);
    if (underline != 0)
        drawUnderline(canvas, paint, underline, x, baseline, right - x, x, right);
    if (font && font->GetStrikethrough())
        drawStrikethrough(canvas, paint, x, baseline, right - x);
    paint.setFontSizeKeepingTraits(size);
}

// Leaves the paint at the smaller size, so the caller has to save the old size and put it back
// after drawing.
double GridView::adjustBaselineAndFontForSuperSubscript(Paint& paint, const CellFontFormat* font, double baseline)
{
    const int32_t vertAlign = font ? font->GetFontVertAlign() : 0;
    if (vertAlign == 0)
        return baseline;
    const bool superscript = vertAlign == 2;
    // For a superscript the tops line up: ascents of -20 and then -13 move the baseline by -7,
    // upwards. For a subscript the bottoms do: descents of 5 and 3.25 move it down by 1.75. Any
    // type but 0 and 2 is treated as a subscript.
    const double first = superscript ? paint.ascent() : paint.descent();
    paint.setFontSizeKeepingTraits(kScriptScale * paint.fontSize());
    const double second = superscript ? paint.ascent() : paint.descent();
    return baseline + first - second;
}

void GridView::drawUnderline(Canvas& canvas, Paint& paint, int32_t type, double x, double baseline, double width,
    double cellLeft, double cellRight)
{
    const double descent = paint.descent();
    int kind = 1;
    double lowered = 0;
    // Types 3 and 4 are the accounting ones: they sit lower by a part of the descent and run
    // across the cell instead of under the text. Types 2 and 4 use kind 2, and unknown types are
    // drawn like a plain underline.
    switch (type) {
    case 0:
        return;
    case 2:
        kind = 2;
        break;
    case 3:
        lowered = 0.4 * descent;
        break;
    case 4:
        kind = 2;
        lowered = 0.45 * descent;
        break;
    default:
        break;
    }
    if (type == 3 || type == 4) {
        x = cellLeft;
        width = cellRight - cellLeft;
    }
    paint.drawUnderline(
        float(width), float(paint.ascent()), float(descent), float(x), float(baseline + lowered), kind, canvas);
}

void GridView::drawStrikethrough(Canvas& canvas, Paint& paint, double x, double baseline, double width)
{
    // The ascent is negative, so the line lies a quarter of it above the baseline: -12 puts it 3
    // units up.
    const double y = baseline + 0.25 * paint.ascent();
    // 4% of the line height but at least 1, so that small text keeps a visible line.
    const double thickness = std::max(0.04 * (paint.descent() - paint.ascent()), 1.0);
    Paint& stroke = Paint::reusable_PaintForStroke(paint.color(), canvas.ctx(), thickness);
    canvas.drawLine(x, y, x + width, y, stroke);
}

size_t GridView::endOfSpacesAt(std::u16string_view text, size_t start, size_t end)
{
    // Returns start itself when no space or tab is there, and end when nothing else follows;
    // WrapLines tells the cases apart by comparing.
    while (start < end && (IsSimpleSpace(text[start]) || text[start] == 9))
        ++start;
    return start;
}

size_t GridView::endOfWordAt(std::u16string_view text, size_t start, size_t end)
{
    // Stops at the same spaces and tabs that endOfSpacesAt skips, and at newlines. If the two sets
    // drifted apart, WrapLines could find a word of no length and stop moving on.
    while (start < end && !isNewline(text[start]) && !IsSimpleSpace(text[start]) && text[start] != 9)
        ++start;
    return start;
}

int32_t GridView::measureWrappedText(Paint& paint, std::u16string_view text, int32_t width, const CellDisplayFormat* f)
{
    // With y starting at 0 the y below the last line is the text's height.
    return measureOrDrawWrappedText(nullptr, paint, text, width, 1, f, 0, 0);
}

// Draws when a canvas is given and measures otherwise. The result is the y below the last line
// rounded up, so it is a height just when y was 0.
int32_t GridView::measureOrDrawWrappedText(Canvas* canvas, Paint& paint, std::u16string_view text, int32_t width,
    int32_t align, const CellDisplayFormat* format, double x, double y)
{
    const CellFontFormat* font = FontOf(format);
    // The line height keeps the full font's size for scripts; widths alone are scaled.
    const double scale = font && font->GetFontVertAlign() != 0 ? kScriptScale : 1;
    const double lineHeight = paint.descent() - paint.ascent();
    const auto measure = [&](size_t start, size_t end) { return paint.measureText(text, start, end) * scale; };
    const auto line = [&](size_t start, size_t end, double w, double top) {
        if (canvas)
            drawLineOfText(
                *canvas, paint, text, start, end, text, w, x, x + width, top - paint.ascent(), x, align, format);
    };
    return ToInt(std::ceil(WrapLines(text, width, lineHeight, y, measure, line)));
}

} // namespace kelmo
