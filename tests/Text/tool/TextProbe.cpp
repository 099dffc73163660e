// Prints what the text layer makes of given inputs, for the checks against
// independent font tools in tests/readers/text_*.py. Rows on standard input
// are tab-separated, text in UTF-8:
//   kelmo_text_probe families          each installed family, a line each
//   kelmo_text_probe lookup < ROWS     NAME SIZE TRAITS -> family, PostScript
//                                      name, file, index, size, ascent,
//                                      descent, leading, units per em
//   kelmo_text_probe measure NAME SIZE[,SIZE...] TRAITS < LINES
//                                      each line's one-line width at each
//                                      size, tab-separated
//   kelmo_text_probe wrap NAME SIZE WIDTH < LINES
//                                      each line's wrapped lines' UTF-16
//                                      lengths, space-separated
//   kelmo_text_probe pango-wrap FAMILY SIZE WIDTH [slashes] < LINES
//                                      the same from a plain Pango layout at
//                                      72 dpi, unhinted, positions unrounded;
//                                      with "slashes", under the frames' rule
//                                      that a slash inside a word does not
//                                      end a line
//   kelmo_text_probe frame-wrap FAMILY SIZE WIDTH < LINES
//                                      the same from the text layout's
//                                      rectangle frames
//   kelmo_text_probe frame-lines FAMILY SIZE WIDTH < LINES
//                                      each line's frame lines' texts,
//                                      tab-separated
//   kelmo_text_probe frame-hole FAMILY SIZE WIDTH X W H < LINES
//                                      the same with a W x H pt hole X pt
//                                      from the frame's left at its top,
//                                      filled even-odd
//   kelmo_text_probe frame-draw PDF PNG W H < ROWS
//                                      FAMILY SIZE JUSTIFIED TEXT laid in
//                                      frames W - 60 pt wide stacked down a
//                                      W x H pt page, drawn into a PDF page
//                                      and an image -> each line's x,
//                                      baseline (y down), width, trailing
//                                      white space width, justified 0|1,
//                                      its glyph runs' UTF-16 lengths,
//                                      text
//   kelmo_text_probe draw PDF PNG W H < ROWS
//                                      NAME SIZE TRAITS X Y TEXT [baseline]
//                                      drawn at the point (its line's top
//                                      left, or with "baseline" its
//                                      baseline's start) into a W x H pt PDF
//                                      page and
//                                      image -> x, y, width, ascent, descent,
//                                      PostScript name
//   kelmo_text_probe spell LANG < LINES
//                                      "dictionary 0|1", then for each line
//                                      "words" and each word's UTF-16 offset
//                                      and length, then each misspelled word:
//                                      "miss", offset, length, the word and
//                                      its guesses, tab-separated
//   kelmo_text_probe spell LANG words < LINES
//                                      the same without the guesses
//   kelmo_text_probe guess LANG < WORDS
//                                      each line's guesses, tab-separated
//   kelmo_text_probe compare A.png B.png [DIFF.png]
//                                      the graphics tests' raster rule:
//                                      failing pixels, strict and as coverage

#include "Graphics/RasterCompare.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/FontCollection.h"
#include "Platform/Text/Framesetter.h"
#include "Platform/Text/TextIndexMap.h"
#include "Platform/Text/TextLayoutDetail.h"
#include "Platform/Text/ParagraphStyle.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/Spelling/SpellChecker.h"
#include "Platform/Text/StringDrawing.h"

#include <pango/pangocairo.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

double Number(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

void Print(double value)
{
    std::printf("%.17g", value);
}

int Lookup()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<std::string> f = Fields(line);
        if (f.size() < 3) {
            std::printf("!\n");
            continue;
        }
        Ref<Font> font = Font::CreateWithUTF8(f[0], Number(f[1]), static_cast<uint32_t>(std::stoul(f[2])));
        std::printf("%s\t%s\t%s\t%d\t", font->familyName().c_str(), font->postScriptName().c_str(),
            font->face().filePath.c_str(), font->face().faceIndex);
        for (double v : { font->pointSize(), font->ascent(), font->descent(), font->leading(), font->unitsPerEm() }) {
            Print(v);
            std::printf(v == font->unitsPerEm() ? "\n" : "\t");
        }
    }
    return 0;
}

// Widths at each of `sizes` (comma-separated), tab-separated on each line.
int Measure(const std::string& name, const std::string& sizes, uint32_t traits)
{
    std::vector<Ref<Font>> fonts;
    std::istringstream list(sizes);
    std::string size;
    while (std::getline(list, size, ','))
        fonts.push_back(Font::CreateWithUTF8(name, Number(size), traits));
    std::string line;
    while (std::getline(std::cin, line)) {
        std::u16string text = Unicode::DecodeUTF8Lossy(line);
        for (size_t i = 0; i < fonts.size(); ++i) {
            Print(StringDrawing::SizeOnOneLine(*fonts[i], text).width);
            std::printf(i + 1 < fonts.size() ? "\t" : "\n");
        }
    }
    return 0;
}

int Wrap(const std::string& name, double size, double width)
{
    Ref<Font> font = Font::CreateWithUTF8(name, size);
    std::string line;
    while (std::getline(std::cin, line)) {
        const char* separator = "";
        for (const StringDrawing::Line& wrapped :
            StringDrawing::WrapLines(*font, Unicode::DecodeUTF8Lossy(line), width)) {
            std::printf("%s%zu", separator, wrapped.length);
            separator = " ";
        }
        std::printf("\n");
    }
    return 0;
}

int PangoWrap(const std::string& family, double size, double width, bool keepSlashedWords)
{
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::u16string units = Unicode::DecodeUTF8Lossy(line);
        TextIndexMap map(units);
        line = map.utf8();
        pango_layout_set_text(layout, line.data(), static_cast<int>(line.size()));
        // The frames' one rule over Pango's breaks.
        if (keepSlashedWords) {
            PangoAttrList* attributes = pango_attr_list_new();
            TextLayoutDetail::KeepSlashedWordsWhole(attributes, units, map);
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
        const char* separator = "";
        for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
            auto* wrapped = static_cast<PangoLayoutLine*>(item->data);
            std::string bytes
                = line.substr(static_cast<size_t>(wrapped->start_index), static_cast<size_t>(wrapped->length));
            std::printf("%s%zu", separator, Unicode::DecodeUTF8Lossy(bytes).size());
            separator = " ";
        }
        std::printf("\n");
    }
    g_object_unref(layout);
    pango_font_description_free(description);
    g_object_unref(context);
    g_object_unref(map);
    return 0;
}

// Each input line laid in a frame `width` wide and tall enough for all of
// it, less a hole of `hole` (its y from the frame's top) when it has a
// size: the lines' UTF-16 lengths, or their texts.
int FrameLines(const std::string& family, double size, double width, bool texts, GraphicsRect hole = {})
{
    Ref<Font> font = Font::CreateWithUTF8(family, size);
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRect({ 0, 0, width, 1e5 });
    if (hole.width > 0 && hole.height > 0)
        path->AddRect({ hole.x, 1e5 - hole.y - hole.height, hole.width, hole.height });
    std::string line;
    while (std::getline(std::cin, line)) {
        Ref<MutableAttributedString> text = MutableAttributedString::Create(Unicode::DecodeUTF8Lossy(line));
        text->SetAttribute(0, text->Length(), kFontAttributeName, font);
        Ref<TextFrame> frame = Framesetter::Create(*text)->createFrame({}, *path, true);
        const char* separator = "";
        for (const Ref<TextLine>& laid : frame->lines()) {
            TextRange range = laid->stringRange();
            if (texts)
                std::printf(
                    "%s%s", separator, Unicode::EncodeUTF8(text->Text().substr(range.location, range.length)).c_str());
            else
                std::printf("%s%u", separator, range.length);
            separator = texts ? "\t" : " ";
        }
        std::printf("\n");
    }
    return 0;
}

int FrameDraw(const std::string& pdfPath, const std::string& pngPath, double width, double height)
{
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDF(pdfPath, { 0, 0, width, height });
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(static_cast<int>(width), static_cast<int>(height));
    if (!pdf || !image)
        return 1;
    pdf->BeginPage();
    // Frames count y up, as the PDF page does; the image is flipped to match.
    image->TranslateCTM(0, height);
    image->ScaleCTM(1, -1);
    double top = 10;
    std::string row;
    while (std::getline(std::cin, row)) {
        std::vector<std::string> f = Fields(row);
        if (f.size() < 4)
            return 2;
        Ref<MutableAttributedString> text = MutableAttributedString::Create(Unicode::DecodeUTF8Lossy(f[3]));
        text->SetAttribute(0, text->Length(), kFontAttributeName, Font::CreateWithUTF8(f[0], Number(f[1])));
        const bool justified = f[2] == "1";
        ParagraphStyleSettings settings;
        settings.alignment = justified ? TextAlignment::kJustified : TextAlignment::kLeft;
        text->SetAttribute(0, text->Length(), kParagraphStyleAttributeName, ParagraphStyle::Create(settings));
        if (height - top < 20)
            break;
        Ref<GraphicsPath> path = GraphicsPath::Create();
        path->AddRect({ 30, 0, width - 60, height - top });
        Ref<TextFrame> frame = Framesetter::Create(*text)->createFrame({}, *path);
        frame->draw(*pdf);
        frame->draw(*image);
        for (size_t i = 0; i < frame->lines().size(); ++i) {
            const TextLine& line = *frame->lines()[i];
            TextRange range = line.stringRange();
            bool last = range.end() >= text->Length();
            for (double v : { 30 + frame->lineOrigins()[i].x, height - frame->lineOrigins()[i].y,
                     line.typographicBounds().width, line.trailingWhitespaceWidth() }) {
                Print(v);
                std::printf("\t");
            }
            // The glyph runs' lengths, as Pango shaped them apart.
            std::string runs;
            for (const Ref<GlyphRun>& run : line.glyphRuns())
                runs += (runs.empty() ? "" : ",") + std::to_string(run->stringRange().length);
            std::printf("%d\t%s\t%s\n", justified && !last ? 1 : 0, runs.c_str(),
                Unicode::EncodeUTF8(text->Text().substr(range.location, range.length)).c_str());
        }
        top += frame->usedHeight() + 10;
    }
    pdf->EndPage();
    pdf->ClosePDF();
    return image->WritePNG(pngPath) ? 0 : 1;
}

int Draw(const std::string& pdfPath, const std::string& pngPath, double width, double height)
{
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDF(pdfPath, { 0, 0, width, height });
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(static_cast<int>(width), static_cast<int>(height));
    if (!pdf || !image)
        return 1;
    pdf->BeginPage();
    // The page counts y up; the strings are placed y down, as on the image.
    pdf->TranslateCTM(0, height);
    pdf->ScaleCTM(1, -1);
    for (GraphicsContext* context : { pdf.get(), image.get() })
        context->SetFillColor({ 0, 0, 0, 1 });
    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<std::string> f = Fields(line);
        if (f.size() < 6)
            return 2;
        Ref<Font> font = Font::CreateWithUTF8(f[0], Number(f[1]), static_cast<uint32_t>(std::stoul(f[2])));
        GraphicsPoint at { Number(f[3]), Number(f[4]) };
        std::u16string text = Unicode::DecodeUTF8Lossy(f[5]);
        GraphicsSize size;
        if (f.size() > 6 && f[6] == "baseline") {
            size = StringDrawing::SizeOnOneLine(*font, text);
            StringDrawing::DrawAtBaseline(*pdf, *font, text, at);
            StringDrawing::DrawAtBaseline(*image, *font, text, at);
        } else {
            size = StringDrawing::DrawAtPoint(*pdf, *font, text, at);
            StringDrawing::DrawAtPoint(*image, *font, text, at);
        }
        for (double v : { at.x, at.y, size.width, font->ascent(), font->descent() }) {
            Print(v);
            std::printf("\t");
        }
        std::printf("%s\n", font->postScriptName().c_str());
    }
    pdf->EndPage();
    pdf->ClosePDF();
    return image->WritePNG(pngPath) ? 0 : 1;
}

int Spell(const std::string& language, bool guesses)
{
    SpellChecker& checker = SpellChecker::ForLanguage(language);
    std::printf("dictionary %d\n", checker.HasDictionary() ? 1 : 0);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::u16string text = Unicode::DecodeUTF8Lossy(line);
        std::printf("words");
        for (const SpellChecker::Range& word : SpellChecker::WordRanges(text))
            std::printf("\t%zu\t%zu", word.location, word.length);
        std::printf("\n");
        for (size_t from = 0;;) {
            SpellChecker::Range miss = checker.RangeOfMisspelledWord(text, from);
            if (miss.location == SpellChecker::kNotFound)
                break;
            std::printf("miss\t%zu\t%zu\t%s", miss.location, miss.length,
                Unicode::EncodeUTF8(std::u16string_view(text).substr(miss.location, miss.length)).c_str());
            if (guesses) {
                for (const std::u16string& guess : checker.GuessesForWordRange(text, miss))
                    std::printf("\t%s", Unicode::EncodeUTF8(guess).c_str());
            }
            std::printf("\n");
            from = miss.location + miss.length;
        }
    }
    return 0;
}

int Guess(const std::string& language)
{
    SpellChecker& checker = SpellChecker::ForLanguage(language);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::u16string word = Unicode::DecodeUTF8Lossy(line);
        const char* separator = "";
        for (const std::u16string& guess : checker.GuessesForWordRange(word, { 0, word.size() })) {
            std::printf("%s%s", separator, Unicode::EncodeUTF8(guess).c_str());
            separator = "\t";
        }
        std::printf("\n");
    }
    return 0;
}

int Compare(const std::string& a, const std::string& b, const std::string& diff)
{
    RasterCompare::Counts counts = RasterCompare::Compare(RasterCompare::ReadPNG(a), RasterCompare::ReadPNG(b), diff);
    std::printf("%d\t%d\n", counts.strict, counts.asCoverage);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "families") {
        for (const std::string& family : FontCollection::FamilyNames())
            std::printf("%s\n", family.c_str());
        return 0;
    }
    if (args.size() == 1 && args[0] == "lookup")
        return Lookup();
    if (args.size() == 4 && args[0] == "measure")
        return Measure(args[1], args[2], static_cast<uint32_t>(std::stoul(args[3])));
    if (args.size() == 4 && args[0] == "wrap")
        return Wrap(args[1], Number(args[2]), Number(args[3]));
    if ((args.size() == 4 || (args.size() == 5 && args[4] == "slashes")) && args[0] == "pango-wrap")
        return PangoWrap(args[1], Number(args[2]), Number(args[3]), args.size() == 5);
    if (args.size() == 4 && (args[0] == "frame-wrap" || args[0] == "frame-lines"))
        return FrameLines(args[1], Number(args[2]), Number(args[3]), args[0] == "frame-lines");
    if (args.size() == 7 && args[0] == "frame-hole")
        return FrameLines(
            args[1], Number(args[2]), Number(args[3]), true, { Number(args[4]), 0, Number(args[5]), Number(args[6]) });
    if (args.size() == 5 && args[0] == "frame-draw")
        return FrameDraw(args[1], args[2], Number(args[3]), Number(args[4]));
    if (args.size() == 5 && args[0] == "draw")
        return Draw(args[1], args[2], Number(args[3]), Number(args[4]));
    if (args.size() == 2 && args[0] == "spell")
        return Spell(args[1], true);
    if (args.size() == 3 && args[0] == "spell" && args[2] == "words")
        return Spell(args[1], false);
    if (args.size() == 2 && args[0] == "guess")
        return Guess(args[1]);
    if ((args.size() == 3 || args.size() == 4) && args[0] == "compare")
        return Compare(args[1], args[2], args.size() == 4 ? args[3] : std::string());
    std::fprintf(stderr,
        "usage: kelmo_text_probe "
        "families|lookup|measure|wrap|pango-wrap|frame-wrap|frame-lines|frame-hole|frame-draw|draw|spell|guess|compare "
        "...\n");
    return 2;
}
