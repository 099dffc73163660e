// The text layer against its raw libraries in the same run: one-line
// widths of 100,000 strings (a file of them, one a line, named by
// KELMO_TEXT_BENCH_STRINGS; bench/README.md makes one from the corpus's
// paragraphs; else generated sentences) with and without the width cache,
// against hb_shape on the same face, a Pango layout's size in the layer's
// Pango context, FreeType's character map and advances summed directly and
// Cairo's own text-to-glyphs; font lookup against FcFontMatch; the family
// list against FcFontList.

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/FontCollection.h"
#include "Platform/Text/FontConfiguration.h"
#include "Platform/Text/GlyphShaper.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/Text/Spelling/SpellChecker.h"
#include "Platform/Text/StringDrawing.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <hb.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

constexpr size_t kStrings = 100000;

// The same texts in two encodings, with equal indexes, so that each library is fed the form it
// takes without converting in the timed loop. units is the total length in UTF-16 units.
struct Strings {
    std::vector<std::string> utf8;
    std::vector<std::u16string> utf16;
    size_t units = 0;
};

// Builds the strings on the first call and returns the same object afterwards; it lives as long as
// the process. The benchmarks fetch it before their timed loops, so the building is not measured.
const Strings& BenchStrings()
{
    static Strings* const s_strings = [] {
        auto* strings = new Strings();
        if (const char* path = std::getenv("KELMO_TEXT_BENCH_STRINGS")) {
            std::ifstream in(path);
            std::string line;
            std::vector<std::string> lines;
            while (std::getline(in, line))
                if (!line.empty())
                    lines.push_back(line);
            // Goes round the lines until there are 100,000 strings: a file of 30,000 lines is used
            // three times and then its first 10,000 again, while a longer file is cut off. The
            // test for empty lines also keeps i % lines.size() from dividing by zero.
            for (size_t i = 0; !lines.empty() && strings->utf8.size() < kStrings; ++i)
                strings->utf8.push_back(lines[i % lines.size()]);
        }
        // Reached when the variable is not set, and also when the file cannot be read or has only
        // empty lines.
        if (strings->utf8.empty()) {
            // Two of the words hold a two-byte UTF-8 letter, so the generated text is not pure
            // ASCII and its byte count differs from its UTF-16 length.
            static const char* const kWords[] = { "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
                "document", "paragraph", "Kelmo", "office", "table", "of", "contents", "figure", "1234", "caf\xc3\xa9",
                "na\xc3\xafve", "and", "with", "a" };
            // The fixed seed gives the same sentences in every run, so results can be compared
            // between runs.
            std::mt19937 random(7);
            for (size_t i = 0; i < kStrings; ++i) {
                std::string line;
                // Between 3 and 27 words a sentence: 3 plus a remainder from 0 to 24.
                for (size_t n = 3 + random() % 25; n; --n)
                    line += std::string(line.empty() ? "" : " ") + kWords[random() % std::size(kWords)];
                strings->utf8.push_back(line);
            }
        }
        // Runs for both sources, so the two vectors keep the same length and order.
        for (const std::string& line : strings->utf8) {
            strings->utf16.push_back(Unicode::DecodeUTF8Lossy(line));
            strings->units += strings->utf16.back().size();
        }
        return strings;
    }();
    return *s_strings;
}

// To be called after the timed loop, when state.iterations() holds the number of passes made. Each
// pass is taken to cover all the strings once.
void Count(benchmark::State& state)
{
    state.counters["strings_per_s"] = benchmark::Counter(
        double(BenchStrings().utf8.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    // Bytes are counted as UTF-16, two a unit, even for the benchmarks that read the UTF-8 form,
    // so that their byte rates share one basis.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BenchStrings().units * 2));
}

// Ours, through the cache: every string was measured before.
void BM_OneLineCached(benchmark::State& state)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const Strings& strings = BenchStrings();
    // An untimed pass to fill the cache. Without it the first timed iteration would mix shaping
    // with lookups.
    for (const std::u16string& s : strings.utf16)
        StringDrawing::SizeOnOneLine(*font, s);
    for (auto _ : state) {
        double total = 0;
        for (const std::u16string& s : strings.utf16)
            total += StringDrawing::SizeOnOneLine(*font, s).width;
        // The sum exists to keep the compiler from dropping the measuring. Sums of different
        // benchmarks are in different units, so only their times can be compared.
        benchmark::DoNotOptimize(total);
    }
    Count(state);
}

// Ours without the cache: the shaper on each string.
void BM_OneLineUncached(benchmark::State& state)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const Strings& strings = BenchStrings();
    for (auto _ : state) {
        double total = 0;
        for (const std::u16string& s : strings.utf16)
            total += GlyphShaper::WidthInUnits(font->face(), SymbolEncoding::kNone, s);
        // The face is passed without the size of 12, so this total is not the one the cached run
        // adds up.
        benchmark::DoNotOptimize(total);
    }
    Count(state);
}

// HarfBuzz alone on the same face: a buffer per string, default features.
void BM_OneLineHarfBuzz(benchmark::State& state)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    // Opens the file of the face the layer chose for the name, so a substituted font is the same
    // one on both sides. The 0 below takes the first face in that file.
    hb_blob_t* blob = hb_blob_create_from_file(font->face().filePath.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    // No scale is set, so HarfBuzz gives the advances in the face's own units.
    hb_font_t* hb = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    const Strings& strings = BenchStrings();
    for (auto _ : state) {
        double total = 0;
        for (const std::u16string& s : strings.utf16) {
            // One buffer serves all the strings. After shaping it holds glyphs, so it must be
            // emptied before new text goes in. Clearing keeps its memory but resets direction,
            // script and language, which is why they are guessed again for each string.
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(s.data()), int(s.size()), 0, int(s.size()));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(hb, buffer, nullptr, 0);
            // The glyph count comes from HarfBuzz and not from the string's length, since a
            // ligature can turn several characters into one glyph.
            unsigned count = 0;
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned i = 0; i < count; ++i)
                total += positions[i].x_advance;
        }
        benchmark::DoNotOptimize(total);
    }
    // HarfBuzz counts references: the font holds its face and the face its blob, so each call here
    // only gives up this function's own reference.
    hb_buffer_destroy(buffer);
    hb_font_destroy(hb);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    Count(state);
}

// A Pango layout per string in the layer's Pango context: its size.
void BM_OneLinePango(benchmark::State& state)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    PangoFontDescription* description = PangoSetup::CreateDescription(*font);
    // A single layout is reused, and setting its text discards the lines laid out before, so each
    // size is computed afresh. No width is set, so nothing wraps.
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    pango_layout_set_font_description(layout, description);
    const Strings& strings = BenchStrings();
    for (auto _ : state) {
        double total = 0;
        for (const std::string& s : strings.utf8) {
            pango_layout_set_text(layout, s.data(), int(s.size()));
            // The size comes back in Pango units, PANGO_SCALE to the device unit, and is summed
            // without converting.
            int width = 0, height = 0;
            pango_layout_get_size(layout, &width, &height);
            total += width;
        }
        benchmark::DoNotOptimize(total);
    }
    g_object_unref(layout);
    pango_font_description_free(description);
    Count(state);
}

// FreeType alone: the character map and the advances, summed, no cache.
void BM_OneLineFreeType(benchmark::State& state)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    FT_Library library;
    FT_Face face;
    // Both calls return 0 on success, and the || opens the face only once the library has been
    // initialised.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, font->face().filePath.c_str(), 0, &face)) {
        state.SkipWithError("FreeType cannot open the face");
        return;
    }
    const Strings& strings = BenchStrings();
    for (auto _ : state) {
        double total = 0;
        for (const std::u16string& s : strings.utf16) {
            for (char16_t unit : s) {
                FT_Fixed advance = 0;
                // FT_LOAD_NO_SCALE reads the advance in font units, so the face needs no size set.
                // A character the font does not map has index 0 and adds the missing glyph's
                // advance. There is no kerning and no ligature, which makes this less work than
                // shaping.
                FT_Get_Advance(face, FT_Get_Char_Index(face, unit), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance);
                total += double(advance);
            }
        }
        benchmark::DoNotOptimize(total);
    }
    // The face goes first: FT_Done_FreeType also destroys the faces still open in the library, and
    // the handle would then be dead.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    Count(state);
}

// Cairo's own text to glyphs and their extents (its toy text path).
void BM_OneLineCairo(benchmark::State& state)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    FcPattern* pattern = FcPatternCreate();
    // Naming the file in the pattern ties Cairo to the layer's own face instead of a match by
    // family.
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(font->face().filePath.c_str()));
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    cairo_matrix_t size, identity;
    // The font matrix scales to 12 and the other matrix is the identity, so the extents come out
    // in units of a size 12 font.
    cairo_matrix_init_scale(&size, 12, 12);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // With metrics hinting on, Cairo would round the advances to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, options);
    const Strings& strings = BenchStrings();
    for (auto _ : state) {
        double total = 0;
        for (const std::string& s : strings.utf8) {
            // A null pointer asks Cairo to allocate the glyph array. It is freed after each
            // string, including when the call fails, where the pointer is null and the free does
            // nothing.
            cairo_glyph_t* glyphs = nullptr;
            int count = 0;
            if (cairo_scaled_font_text_to_glyphs(
                    scaled, 0, 0, s.data(), int(s.size()), &glyphs, &count, nullptr, nullptr, nullptr)
                == CAIRO_STATUS_SUCCESS) {
                cairo_text_extents_t extents;
                cairo_scaled_font_glyph_extents(scaled, glyphs, count, &extents);
                total += extents.x_advance;
            }
            cairo_glyph_free(glyphs);
        }
        benchmark::DoNotOptimize(total);
    }
    cairo_scaled_font_destroy(scaled);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    FcPatternDestroy(pattern);
    Count(state);
}

// Shared by the three lookup benchmarks, so an iteration means ten lookups in each and their
// lookups_per_s can be compared.
const char* const kNames[] = { "Calibri", "Cambria", "Times New Roman", "Arial", "Courier New", "Symbol", "Segoe UI",
    "Liberation Sans", "DejaVu Sans", "Carlito" };

// Lookups of names not seen before (each run invents new ones).
void BM_LookupNew(benchmark::State& state)
{
    // Static because the benchmark library may call this function several times while it settles
    // the iteration count. A local counter would start again at 1 and ask for "Calibri 1" a second
    // time.
    static int s_round = 0;
    for (auto _ : state) {
        ++s_round;
        for (const char* name : kNames)
            benchmark::DoNotOptimize(Font::CreateWithUTF8(std::string(name) + " " + std::to_string(s_round), 12));
    }
    state.counters["lookups_per_s"]
        = benchmark::Counter(double(std::size(kNames)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LookupRemembered(benchmark::State& state)
{
    // The names stay the same, so only the first iteration can meet them as new, and over many
    // iterations that cost is spread thin.
    for (auto _ : state) {
        for (const char* name : kNames)
            benchmark::DoNotOptimize(Font::CreateWithUTF8(name, 12, 2));
    }
    state.counters["lookups_per_s"]
        = benchmark::Counter(double(std::size(kNames)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// What fc-match does in process: substitute and match.
void BM_LookupFcFontMatch(benchmark::State& state)
{
    // The layer's own configuration, so both sides choose among the same fonts.
    FcConfig* config = FontConfiguration::Current();
    for (auto _ : state) {
        for (const char* name : kNames) {
            FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
            FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
            // The order matters: the weight is in the pattern before the configuration's rules
            // run, the defaults then fill what is still unset, and FcFontMatch expects both
            // substitutions to have been made.
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            FcPattern* match = FcFontMatch(config, pattern, &result);
            benchmark::DoNotOptimize(match);
            // The match is a new pattern that the caller owns, so two patterns are destroyed for
            // each name.
            FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
    }
    state.counters["lookups_per_s"]
        = benchmark::Counter(double(std::size(kNames)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FamilyList(benchmark::State& state)
{
    for (auto _ : state) {
        size_t faces = 0;
        // Asks every family for its faces and adds up their number, so the whole list is walked.
        for (const std::string& family : FontCollection::FamilyNames())
            faces += FontCollection::FontNamesForFamilyName(family).size();
        benchmark::DoNotOptimize(faces);
    }
}

// What fc-list : family postscriptname does in process.
void BM_FamilyListFcFontList(benchmark::State& state)
{
    FcConfig* config = FontConfiguration::Current();
    for (auto _ : state) {
        // An empty pattern sets no condition, so every font of the configuration is listed.
        FcPattern* pattern = FcPatternCreate();
        // The argument list ends with a null. Only these two properties are returned, and fonts
        // that agree in both are listed once.
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, nullptr);
        FcFontSet* set = FcFontList(config, pattern, objects);
        benchmark::DoNotOptimize(set->nfont);
        // Destroys the patterns in the set as well.
        FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
}

// Every misspelled word of the strings for en_US, no guesses: what
// `hunspell -l` does over the same text (timed beside it by hand).
void BM_SpellCheck(benchmark::State& state)
{
    SpellChecker& checker = SpellChecker::ForLanguage("en_US");
    // Checked before the loop: without a dictionary there is nothing worth timing, so the run is
    // reported as skipped.
    if (!checker.HasDictionary()) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    const Strings& strings = BenchStrings();
    size_t misses = 0;
    for (auto _ : state) {
        // Reset for each pass, so the counter shows the misses of one pass over the strings and
        // does not grow with the iterations.
        misses = 0;
        for (const std::u16string& s : strings.utf16) {
            for (size_t from = 0;;) {
                SpellChecker::Range miss = checker.RangeOfMisspelledWord(s, from);
                if (miss.location == SpellChecker::kNotFound)
                    break;
                ++misses;
                // The search goes on just behind the word found: a miss at 10 of length 5
                // continues from 15. The loop ends at kNotFound and relies on each miss having a
                // length above zero to move forward.
                from = miss.location + miss.length;
            }
        }
        benchmark::DoNotOptimize(misses);
    }
    state.counters["misses"] = double(misses);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BenchStrings().units * 2));
}

} // namespace

// Benchmarks run in the order of registration by default, so the layer's own figures are printed
// next to those of the raw libraries they are compared with.
BENCHMARK(BM_OneLineCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineUncached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineHarfBuzz)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLinePango)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineFreeType)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupNew)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupRemembered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupFcFontMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FamilyList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FamilyListFcFontList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpellCheck)->Unit(benchmark::kMillisecond);
