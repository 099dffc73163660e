// Drives the page view's commands over DOCX files for the checks of what
// they save (tests/readers/edit_scripts_docx.py, tests/interop/
// edit_scripts_libreoffice.py):
//   kelmo_edit_scripts scripts OUTDIR SEEDS FILE...
//       SEEDS seeded scripts per file: selections by offsets inside plain
//       body paragraphs, formatting commands, copies and cuts pasted here
//       or into a second document; each result saved as
//       OUTDIR/<name>-<seed>.docx (the second as <name>-<seed>-second.docx)
//       with one JSON line on stdout of what the script set, per character
//       range and per paragraph, and the paragraphs it pasted. With
//       KELMO_EDIT_SCRIPTS_TRACE set, each step goes to stderr before it
//       runs (a seed that crashes shows where).
//   kelmo_edit_scripts review FILE OUTDIR
//       every tracked change of FILE, each in a fresh copy: a tap on its
//       first glyph, then accept (even changes) or reject (odd ones) of what
//       the tap selected, saved as OUTDIR/<name>-change<N>.docx; one JSON
//       line each: its kind, its balloon's text, whether the tap selected it,
//       the menu showed and offered that action, and what was done.
//   kelmo_edit_scripts guesses WORD...
//       for each word a page view of "the WORD here": a tap on the word,
//       the spelling menu it opened and item (N mod bound items) of word N
//       chosen; one JSON line each: {"word": WORD, "selected": whether the
//       tap selected the word, "chosen": K, "text": the body's text after,
//       "items": [[title, action], ...]}, "" for no action.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/iPhone/FontManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/PageDrawing/EditSessionSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UITestHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::string Json(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string Utf8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// Drops the folders and the last extension alone: "dir/a.b.docx" gives "a.b".
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Null stands for a file that cannot be read, one the reader rejects and a document without
// content, so a caller that has checked the result may dereference GetDocumentContent().
RefPtr<Document1> Open(const std::string& path)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(path, uint64_t(1) << 28);
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
    return document && document->GetDocumentContent() ? document : nullptr;
}

// A failure here does not stop a run: Scripts turns it into an error line, and Review prints null
// for the output path.
bool Save(Document1& document, const std::string& path)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Data> out = DOCXReaderWriter::DocumentToDOCXData(&document, error.get(), ui.get());
    if (!out)
        return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out->Bytes()), static_cast<std::streamsize>(out->Length()));
    return bool(file);
}

struct View {
    // Declared before the view because the view is built on this harness's window; members are
    // destroyed in reverse order, so the reference to the view is dropped first.
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<CoreTextScrollView> view;
    explicit View(Document1& document)
    {
        view = DocumentScreens::pageView(
            document, { .frame = harness.window().bounds(), .parent = &harness.window(), .loadedPages = 1 });
    }
    DocumentInfo& info() { return *view->documentInfo(); }
    // Offsets are glyph positions in the main story, not in a paragraph, so callers add the
    // paragraph's own offset. Equal start and end make an insertion point.
    void select(int64_t start, int64_t end)
    {
        info().SetSelectionRange(*DocumentRange::Create(info().mainStory(), int32_t(start), int32_t(end)));
    }
};

// The body's paragraphs outside tables, in document order: those the
// sections hold directly.
std::vector<Paragraph1*> BodyParagraphs(Document1& document)
{
    // These are plain pointers into the document tree and own nothing. Scripts fetches them again
    // after a step that adds or removes paragraphs instead of keeping an old list.
    std::vector<Paragraph1*> found;
    DocumentContent& content = *document.GetDocumentContent();
    for (uint32_t s = 0; s < content.GetObjectCount(); ++s) {
        BaseChildObject1* section = content.GetObjectEx(s);
        if (!section || !section->IsKind(NodeKind::Section))
            continue;
        for (uint32_t i = 0; i < section->GetObjectCount(); ++i)
            if (auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObjectEx(i)))
                found.push_back(paragraph);
    }
    return found;
}

// A paragraph's text up to its first item that is not a text run; plain
// when that is all of it and it holds no control character or object.
std::u16string RunText(Paragraph1& paragraph, bool* plain)
{
    std::u16string text;
    *plain = true;
    for (uint32_t r = 0; r < paragraph.GetObjectCount(); ++r) {
        auto* run = dynamic_cast<TextRun*>(paragraph.GetObjectEx(r));
        // The cast also accepts classes derived from TextRun, so the kind is checked too. The text
        // gathered before the stop is still returned, and Scripts uses it as the key of a
        // paragraph it does not edit.
        if (!run || !run->IsKind(NodeKind::TextRun)) {
            *plain = false;
            break;
        }
        text += run->GetText()->View();
    }
    // Refusing surrogates makes one char16_t one whole character, so a random offset into the text
    // can never split a pair. U+FFFC is the object replacement character, which stands for
    // something other than text.
    for (char16_t c : text)
        if (c < 0x20 || c == 0xFFFC || (c >= 0xD800 && c <= 0xDFFF))
            *plain = false;
    return text;
}

using Attrs = std::map<std::string, std::string>;

// A paragraph the script may edit, with what the script expects of it:
// per character and of the paragraph.
struct Entry {
    // Null in a pasted copy until rebind gives it the paragraph at its place; the entries of the
    // second document keep it null, as they are compared by text alone.
    Paragraph1* paragraph;
    std::u16string text;
    // Holds one map per char16_t of text, so any edit of the text must make the same edit here. An
    // empty map means the script has set nothing on that character.
    std::vector<Attrs> chars;
    Attrs para;
    // Goes false when the paragraph is cut. The entry itself stays in its vector, since the ids in
    // order are indexes into it and erasing one would shift those after it.
    bool alive = true;
};

// Values must already be JSON, quoted where they are strings; only the keys are escaped here. The
// comma test works because out starts with the brace: a size above 1 means an entry has been
// written.
std::string AttrsJson(const Attrs& attrs)
{
    std::string out = "{";
    for (const auto& [key, value] : attrs)
        out += (out.size() > 1 ? "," : "") + Json(key) + ":" + value;
    return out + "}";
}

// The lowest byte, alpha, is shifted out: 0xFF0000FF gives "FF0000", quoted for direct use as an
// attribute value.
std::string Hex(uint32_t rgba)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", rgba >> 8);
    return Json(buffer);
}

// Up to six significant digits without trailing zeros, so 10.5 prints as 10.5 and 12.0 as 12.
std::string Num(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

// The "runs" and "paras" JSON of the entries in document order (order:
// entry per body paragraph, -1 for one the script does not know, whose
// text keys is then of). Each is found by its text and which of the
// paragraphs with that text it is.
void ExpectationsJson(const std::vector<Entry>& entries, const std::vector<int>& order,
    const std::vector<std::u16string>& keys, std::string& runs, std::string& paras)
{
    // Counts paragraphs by text, including those the script does not know, as a reader of the
    // saved file would meet them. With three paragraphs of equal text and the middle one unknown,
    // the ordinals are 0, 1 and 2, and nothing is written for 1.
    std::map<std::u16string, int> seen;
    for (size_t k = 0; k < order.size(); ++k) {
        // keys is read just for a negative id, so a caller whose order has none may pass an empty
        // vector, as is done for the second document.
        const std::u16string& key = order[k] >= 0 ? entries[size_t(order[k])].text : keys[k];
        // Must come before the skip below, or an unknown paragraph would not be counted and later
        // ordinals would be too low.
        const int ordinal = seen[key]++;
        if (order[k] < 0)
            continue;
        const Entry& e = entries[size_t(order[k])];
        // Left without its closing brace: the run and paragraph objects below both begin with it
        // and add their own members.
        const std::string head
            = std::string("{\"text\":") + Json(Utf8(e.text)) + ",\"ordinal\":" + std::to_string(ordinal);
        // Character ranges of equal expectations.
        for (size_t c = 0; c < e.chars.size();) {
            // Grows the range while the maps are equal; the end is exclusive. Characters with
            // bold, bold, nothing, size give the ranges 0-2 and 3-4, and the empty one in between
            // is stepped over without output.
            size_t end = c + 1;
            while (end < e.chars.size() && e.chars[end] == e.chars[c])
                ++end;
            if (!e.chars[c].empty())
                runs += (runs.empty() ? "" : ",") + head + ",\"start\":" + std::to_string(c)
                    + ",\"end\":" + std::to_string(end) + ",\"attrs\":" + AttrsJson(e.chars[c]) + "}";
            c = end;
        }
        if (!e.para.empty())
            paras += (paras.empty() ? "" : ",") + head + ",\"attrs\":" + AttrsJson(e.para) + "}";
    }
}

// A copy of a pasted paragraph's expectations: its section's column count
// is the target's.
Entry Pasted(const Entry& from)
{
    Entry copy = from;
    // The copied pointer would still name the source paragraph. The copy has none of its own until
    // the paste has run and the body has been read again.
    copy.paragraph = nullptr;
    copy.para.erase("cols");
    return copy;
}

int Scripts(const std::string& outdir, int seeds, const std::vector<std::string>& files)
{
    // The pick() calls below give the lengths of these tables as literals, 7 for the sizes and 4
    // for the colours for instance, so adding or removing an element means changing the matching
    // call. Colours carry alpha in the lowest byte, which Hex drops.
    static const double kSizes[] = { 8, 9, 10.5, 12, 14, 18, 24 };
    static const uint32_t kColours[] = { 0xFF0000FF, 0x0000FFFF, 0x008000FF, 0x7F7F7FFF };
    static const uint32_t kHighlights[] = { 0xFFFF00FF, 0x00FF00FF, 0x00FFFFFF };
    static const char16_t* const kFonts[] = { u"Courier", u"Georgia", u"Verdana" };
    static const double kSpacings[] = { 1, 1.5, 2 };
    static const double kMargins[] = { 0, 6, 12, 18 };
    for (const std::string& path : files) {
        for (int seed = 0; seed < seeds; ++seed) {
            // Each seed starts from a fresh reading of the file, so no seed sees the edits of
            // another.
            RefPtr<Document1> document = Open(path);
            if (!document) {
                std::printf("{\"file\":%s,\"skip\":\"unreadable\"}\n", Json(path).c_str());
                // Leaves the seed loop, not just this seed, so an unreadable file prints one skip
                // line and the next file follows.
                break;
            }
            std::vector<Entry> entries;
            // Runs parallel to the body: one element per paragraph outside tables, either an index
            // into entries or -1. Steps that add or remove paragraphs must change it before
            // calling rebind.
            std::vector<int> order;
            for (Paragraph1* paragraph : BodyParagraphs(*document)) {
                bool plain = false;
                std::u16string text = RunText(*paragraph, &plain);
                // The glyph length counts the paragraph's mark as well, hence the 1: "Text" has
                // four characters and needs a length of 5. A difference means the paragraph holds
                // something the text does not show, and the offsets used below would be off.
                if (plain && text.size() >= 4 && text.size() + 1 == paragraph->GetGlyphLength()) {
                    order.push_back(int(entries.size()));
                    // Taken before the text is moved from, as the initializer on the next line
                    // evaluates its parts from left to right and would otherwise size the maps
                    // from a moved-from string.
                    const size_t length = text.size();
                    entries.push_back({ paragraph, std::move(text), std::vector<Attrs>(length), {} });
                } else {
                    order.push_back(-1);
                }
            }
            if (entries.size() < 2) {
                std::printf("{\"file\":%s,\"skip\":\"fewer than two plain paragraphs\"}\n", Json(path).c_str());
                break;
            }
            View v(*document);
            // The second document, open beside the first: pastes go there.
            Ref<Document1> second = DOCXReaderWriter::NewDocumentForDOCX();
            // Shares the first view's window and harness, so both documents are open at once.
            RefPtr<CoreTextScrollView> secondView = DocumentScreens::pageView(
                *second, { .frame = v.harness.window().bounds(), .parent = &v.harness.window(), .loadedPages = 1 });
            // The new document is expected to hold one empty paragraph. Pastes go in at the start
            // of an existing paragraph, so this entry always stays last.
            std::vector<Entry> secondEntries { Entry { nullptr, u"", {}, {} } };
            bool secondUsed = false;
            std::vector<std::u16string> pastedFirst;
            size_t removed = 0;
            // Once set, it ends the step loop, and the seed then reports it instead of saving.
            std::string error;
            // After a step that adds or removes paragraphs, each entry's
            // paragraph is the one at its place in the body again.
            auto rebind = [&](int step) {
                const std::vector<Paragraph1*> body = BodyParagraphs(*document);
                if (body.size() != order.size()) {
                    // With a different count the places no longer correspond, so this returns
                    // before any pointer is reassigned. The length check further down catches a
                    // paragraph whose count is right but whose content is not.
                    error = "after step " + std::to_string(step) + " the body has " + std::to_string(body.size())
                        + " paragraphs, the steps left " + std::to_string(order.size());
                    return;
                }
                for (size_t k = 0; k < body.size(); ++k)
                    if (order[k] >= 0) {
                        Entry& e = entries[size_t(order[k])];
                        e.paragraph = body[k];
                        if (e.alive && e.text.size() + 1 != body[k]->GetGlyphLength())
                            error = "after step " + std::to_string(step) + " paragraph " + std::to_string(k) + " holds "
                                + std::to_string(body[k]->GetGlyphLength()) + " glyphs, the steps left "
                                + std::to_string(e.text.size() + 1);
                    }
            };
            // Expects an id that is in order, which holds for living entries; for any other it
            // would return order.size(), one past the last place.
            auto placeOf = [&](int id) { return size_t(std::find(order.begin(), order.end(), id) - order.begin()); };
            // Depends on the seed alone, so a seed can be run again by itself: seed 0 starts from
            // 17 and seed 1 from 7936. Adding, removing or reordering a draw changes the scripts
            // that existing seeds produce.
            std::mt19937 rng(uint32_t(seed * 7919 + 17));
            // The output of mt19937 is fixed by the C++ standard while that of its distributions
            // is not, so the remainder gives the same picks with any standard library. n must not
            // be 0.
            auto pick = [&](size_t n) { return size_t(rng() % n); };
            std::string steps;
            int clipboard = 0;
            // Four to eight steps. One that is skipped by continue still uses up its turn, so
            // fewer may be recorded.
            const int count = 4 + int(pick(5));
            for (int step = 0; step < count && error.empty(); ++step) {
                // Gathered anew each step because cuts and pastes change it. It never becomes
                // empty: a cut of whole paragraphs goes ahead only if at least two living entries
                // remain.
                std::vector<int> alive;
                for (size_t id = 0; id < entries.size(); ++id)
                    if (entries[id].alive)
                        alive.push_back(int(id));
                // Draws from the first 40 living entries at most, which keeps the edits of a long
                // document to a bounded set.
                const int index = alive[pick(std::min<size_t>(alive.size(), 40))];
                // A reference into entries, as is mine below. The paste of whole paragraphs
                // appends to that vector and may move it, so neither may be used after that point;
                // index stays valid.
                Entry& p = entries[size_t(index)];
                const int64_t base = p.paragraph->GetGlyphOffset();
                const size_t length = p.text.size();
                // Without this, pick(length) would take a remainder by zero.
                if (length == 0)
                    continue;
                size_t a = pick(length), b = pick(length);
                if (a > b)
                    std::swap(a, b);
                // Ensures at least one character is selected. a is below length, so b always ends
                // above a: with length 4 and both draws 3, b becomes min(4, 4 or more) = 4, and
                // the range is 3-4.
                if (a == b)
                    b = std::min(length, a + 1 + pick(5));
                // The commands below act on the selection, so it has to be in place before the
                // current formatting is read or changed.
                v.select(base + int64_t(a), base + int64_t(b));
                std::vector<Attrs>& mine = p.chars;
                // Records the expectation for the selected characters, with the value given as
                // JSON text.
                auto setChars = [&](const std::string& key, const std::string& value) {
                    for (size_t c = a; c < b; ++c)
                        mine[c][key] = value;
                };
                CoreTextScrollView& view = *v.view;
                // Gives 0 to 20. The labels go up to 19, so 20 is the one that reaches default.
                const int kind = int(pick(21));
                if (std::getenv("KELMO_EDIT_SCRIPTS_TRACE"))
                    std::fprintf(stderr, "seed %d step %d kind %d @%d:%zu-%zu\n", seed, step, kind, index, a, b);
                std::string name;
                switch (kind) {
                case 0:
                    // The current state has to be read before the command toggles it. Only a
                    // reading of 1 leads to an expected "false"; any other reading expects the
                    // command to turn bold on. Italic and underline below follow the same order.
                    setChars("bold", view.boldFromInsertionPoint() == 1 ? "false" : "true");
                    view.performBold();
                    name = "performBold";
                    break;
                case 1:
                    setChars("italic", view.italicFromInsertionPoint() == 1 ? "false" : "true");
                    view.performItalic();
                    name = "performItalic";
                    break;
                case 2:
                    setChars("underline", view.underlineFromInsertionPoint() == 1 ? "false" : "true");
                    view.performUnderline();
                    name = "performUnderline";
                    break;
                case 3: {
                    const double size = kSizes[pick(7)];
                    setChars("size", Num(size));
                    view.setFontSize(size);
                    name = "setFontSize " + Num(size);
                    break;
                }
                case 4: {
                    const int32_t font = FontManager::indexOfFontFamilyName(String::Create(kFonts[pick(3)]).get());
                    // The expectation uses the display name that belongs to the index, not the
                    // name asked for, so it follows whatever family the lookup settled on. Without
                    // a display name there is nothing to compare, and the step is dropped
                    // unrecorded.
                    const String* shown = FontDisplayNameFromIndex(font);
                    if (!shown)
                        continue;
                    setChars("name", Json(shown->UTF8()));
                    view.setFontIndex(font);
                    name = "setFontIndex " + shown->UTF8();
                    break;
                }
                case 5: {
                    const uint32_t colour = kColours[pick(4)];
                    setChars("color", Hex(colour));
                    view.setTextColor(colour);
                    name = "setTextColor";
                    break;
                }
                case 6: {
                    const uint32_t colour = kHighlights[pick(3)];
                    setChars("highlight", Hex(colour));
                    view.setTextBackgroundColor(colour);
                    name = "setTextBackgroundColor";
                    break;
                }
                case 7:
                case 8:
                case 9:
                case 10: {
                    // The order of this table is part of the output, since kind - 7 is both the
                    // index and the recorded value: 0 left, 1 centre, 2 right, 3 justified. Kind
                    // 9, for example, calls rightAlign and records 2.
                    static void (CoreTextScrollView::*const kAlign[])()
                        = { &CoreTextScrollView::leftAlign, &CoreTextScrollView::centerAlign,
                              &CoreTextScrollView::rightAlign, &CoreTextScrollView::justifyAlign };
                    (view.*kAlign[kind - 7])();
                    p.para["alignment"] = std::to_string(kind - 7);
                    name = "align " + std::to_string(kind - 7);
                    break;
                }
                case 11: {
                    // The selection lies inside one paragraph, so this and the other paragraph
                    // commands are recorded once on the entry instead of per character.
                    const double m = kSpacings[pick(3)];
                    view.setLineSpacingMultiplier(m);
                    p.para["line_spacing"] = Num(m);
                    name = "setLineSpacingMultiplier " + Num(m);
                    break;
                }
                case 12:
                case 13: {
                    const double points = kMargins[pick(4)];
                    if (kind == 12)
                        view.setParagraphTopMargin(points);
                    else
                        view.setParagraphBottomMargin(points);
                    p.para[kind == 12 ? "space_before" : "space_after"] = Num(points);
                    name = std::string(kind == 12 ? "setParagraphTopMargin " : "setParagraphBottomMargin ")
                        + Num(points);
                    break;
                }
                case 14: {
                    // Read before the command changes it. The expectation rests on whether there
                    // was a list at all, not on its kind, so either command is expected to end an
                    // existing list and to start one otherwise.
                    const bool list = view.GetListStyle() != 0;
                    const bool bullet = pick(2) == 0;
                    if (bullet)
                        view.bullet();
                    else
                        view.numbering();
                    p.para["list"] = list ? "false" : "true";
                    // An indent recorded earlier is no longer checked once the paragraph's list
                    // state has been changed.
                    p.para.erase("left_indent");
                    name = bullet ? "bullet" : "numbering";
                    break;
                }
                case 15: {
                    // A list paragraph changes its level instead.
                    ParagraphStyleBase* own = p.paragraph->GetOrCreateParagraphStyle();
                    // The last test also skips a paragraph whose list state the script has changed
                    // at any time before, even if it is no longer a list.
                    if (view.GetListStyle() != 0 || (own && own->IsList()) || p.para.count("list"))
                        continue;
                    const bool right = pick(2) == 0;
                    // Has to be read before the command, because the expected value is worked out
                    // from it: 0.25 becomes 0.75 going in and 0 going out, while -0.25 stays -0.25
                    // going out.
                    const double before = p.paragraph->GetOrCreateParagraphStyle()->GetEffectiveLeftMargin();
                    if (right)
                        view.indentRight();
                    else
                        view.indentLeft();
                    // In by half an inch from wherever it is (a margin left of
                    // 0 too); out by half an inch but not below 0, and not at
                    // all from 0 or left of it.
                    const double after = right ? before + 0.5 : before > 0 ? std::max(0.0, before - 0.5) : before;
                    p.para["left_indent"] = Num(after);
                    name = right ? "indentRight" : "indentLeft";
                    break;
                }
                case 16: {
                    const uint32_t columns = 1 + uint32_t(pick(3));
                    // Collapses the selection to an insertion point, as the command takes its
                    // section from there.
                    v.select(base + int64_t(a), base + int64_t(a));
                    view.setColumnCountAtInsertionPoint(columns);
                    // Every paragraph of the section takes it: the latest
                    // count is what any of them reads.
                    for (Entry& other : entries)
                        if (other.paragraph && other.paragraph->GetParent() == p.paragraph->GetParent())
                            other.para.erase("cols");
                    // Set after the loop has dropped the older counts of this section, so that
                    // just the latest one is left to check, on this entry.
                    p.para["cols"] = std::to_string(columns);
                    name = "setColumnCountAtInsertionPoint " + std::to_string(columns);
                    break;
                }
                case 17:
                    // Pasted back over itself: text and formatting stay.
                    view.SetUndoBoundary();
                    view.copy();
                    view.paste();
                    name = "copy, paste over the copied";
                    // Counts the steps that used the pasteboard; the total goes into the seed's
                    // output line.
                    ++clipboard;
                    break;
                case 18:
                case 19: {
                    // One to three whole paragraphs the script knows, in one
                    // section and not its last: copied and pasted at a
                    // paragraph's start here or in the second document, or
                    // cut and pasted into the second document.
                    const std::vector<Paragraph1*> body = BodyParagraphs(*document);
                    // The place in the body, which differs from the entry id as soon as there are
                    // unknown, cut or pasted paragraphs.
                    const size_t k = placeOf(index);
                    size_t n = 0;
                    const size_t most = 1 + pick(3);
                    // A paragraph must follow the range, because its start is where the selection
                    // ends. With five paragraphs, k = 3 and most = 3, the first turn passes as 4 <
                    // 5 and the second fails as 5 < 5, so n is 1 and the last paragraph is left
                    // alone.
                    while (n < most && k + n + 1 < body.size() && order[k + n] >= 0
                        && body[k + n + 1]->GetParent() == body[k]->GetParent())
                        ++n;
                    const bool cut = kind == 19;
                    // A cut must leave two living entries: with three alive, one may be cut but
                    // not two.
                    if (n == 0 || (cut && alive.size() < n + 2))
                        continue;
                    // Ends at the start of the paragraph after the range, so the mark of the last
                    // paragraph taken is selected too and whole paragraphs are moved.
                    v.select(body[k]->GetGlyphOffset(), body[k + n]->GetGlyphOffset());
                    if (std::getenv("KELMO_EDIT_SCRIPTS_TRACE"))
                        std::fprintf(stderr, "  %s %zu paragraphs from %zu, glyphs %lld-%lld\n", cut ? "cut" : "copy",
                            n, k, static_cast<long long>(body[k]->GetGlyphOffset()),
                            static_cast<long long>(body[k + n]->GetGlyphOffset()));
                    view.SetUndoBoundary();
                    // Copies made before the cut and before entries grows. They serve either
                    // target below and stay valid when the vector moves its elements.
                    std::vector<Entry> held;
                    for (size_t i = 0; i < n; ++i)
                        held.push_back(Pasted(entries[size_t(order[k + i])]));
                    if (cut) {
                        view.cut();
                        // Uses the ids still in order, so it has to run before the erase below.
                        for (size_t i = 0; i < n; ++i)
                            entries[size_t(order[k + i])].alive = false;
                        removed += n;
                        order.erase(order.begin() + std::ptrdiff_t(k), order.begin() + std::ptrdiff_t(k + n));
                        // Comes after order has lost the cut places, since rebind compares it with
                        // the body as it now is.
                        rebind(step);
                    } else {
                        view.copy();
                    }
                    // A cut always goes to the second document. The test of cut comes first, so no
                    // random number is drawn in that case.
                    const bool here = !cut && pick(2) == 0;
                    std::string where;
                    if (here) {
                        std::vector<int> targets;
                        for (size_t id = 0; id < entries.size(); ++id)
                            if (entries[id].alive)
                                targets.push_back(int(id));
                        const size_t at = placeOf(targets[pick(targets.size())]);
                        // Read from the body again, and equal start and end make the paste an
                        // insertion in front of the chosen paragraph.
                        const int64_t start = BodyParagraphs(*document)[at]->GetGlyphOffset();
                        v.select(start, start);
                        view.paste();
                        for (size_t i = 0; i < n; ++i) {
                            // The id is the size of entries before the push below, so these two
                            // lines must keep their order. With order 0, 1, 2, three entries, two
                            // copies and at = 1, the result is 0, 3, 4, 1, 2.
                            order.insert(order.begin() + std::ptrdiff_t(at + i), int(entries.size()));
                            entries.push_back(held[i]);
                            pastedFirst.push_back(held[i].text);
                        }
                        // Gives the new entries their paragraphs, which are null until now, and
                        // moves the pointers of those behind them along.
                        rebind(step);
                        where = " at paragraph " + std::to_string(at);
                    } else {
                        const std::vector<Paragraph1*> theirs = BodyParagraphs(*second);
                        if (theirs.empty()) {
                            error = "the second document has no paragraph";
                            // Leaves the switch, not the step loop; the step is still added to the
                            // list, and the error then ends the loop.
                            break;
                        }
                        const size_t at = pick(theirs.size());
                        const int32_t start = int32_t(theirs[at]->GetGlyphOffset());
                        secondView->selectRange(*DocumentRange::Create(second->GetDocumentContent(), start, start));
                        secondView->paste();
                        // secondEntries has no separate order: its elements stand in the order of
                        // the second body's paragraphs, so the copies go in at the place of the
                        // paste.
                        secondEntries.insert(secondEntries.begin() + std::ptrdiff_t(at), held.begin(), held.end());
                        secondUsed = true;
                        // Just the number of paragraphs is compared here; their texts go into the
                        // output line for the reader of the saved file.
                        if (BodyParagraphs(*second).size() != secondEntries.size())
                            error = "after step " + std::to_string(step) + " the second document has "
                                + std::to_string(BodyParagraphs(*second).size()) + " paragraphs, the steps left "
                                + std::to_string(secondEntries.size());
                        where = " into the second document at paragraph " + std::to_string(at);
                    }
                    name = std::string(cut ? "cut " : "copy ") + std::to_string(n) + " paragraphs from "
                        + std::to_string(k) + ", paste" + where;
                    ++clipboard;
                    break;
                }
                default: {
                    // Cut inside the paragraph and pasted at another place
                    // of what is left of it: the moved text keeps its
                    // formatting.
                    view.SetUndoBoundary();
                    view.cut();
                    // Taken from the entry before the erase. b is at most the text's length, so
                    // the paragraph's mark is never cut and the number of paragraphs stays the
                    // same.
                    const std::u16string moved = p.text.substr(a, b - a);
                    const std::vector<Attrs> movedAttrs(
                        mine.begin() + std::ptrdiff_t(a), mine.begin() + std::ptrdiff_t(b));
                    p.text.erase(a, b - a);
                    mine.erase(mine.begin() + std::ptrdiff_t(a), mine.begin() + std::ptrdiff_t(b));
                    // The added 1 allows the place right before the paragraph's mark. From
                    // "abcdef" with a = 1 and b = 3, "bc" leaves "adef" and c is 0 to 4; c = 4
                    // gives "adefbc". base still holds, as the cut lies at or after it.
                    const size_t c = pick(p.text.size() + 1);
                    v.select(base + int64_t(c), base + int64_t(c));
                    view.paste();
                    p.text.insert(c, moved);
                    mine.insert(mine.begin() + std::ptrdiff_t(c), movedAttrs.begin(), movedAttrs.end());
                    // order is unchanged, so this mainly checks that the paragraph has its full
                    // length again.
                    rebind(step);
                    name = "cut, paste at " + std::to_string(c);
                    ++clipboard;
                    break;
                }
                }
                // The entry id and the range drawn are appended to every recorded step, including
                // those that act on whole paragraphs or an insertion point. Skipped steps never
                // get here.
                steps += (steps.empty() ? "" : ",")
                    + Json(name + " @" + std::to_string(index) + ":" + std::to_string(a) + "-" + std::to_string(b));
            }
            const std::string stem = outdir + "/" + BaseName(path) + "-" + std::to_string(seed);
            // An inconsistent seed saves nothing; its line carries the steps up to the failure,
            // and the next seed goes on.
            if (!error.empty()) {
                std::printf("{\"file\":%s,\"seed\":%d,\"error\":%s,\"steps\":[%s]}\n", Json(path).c_str(), seed,
                    Json(error).c_str(), steps.c_str());
                continue;
            }
            // The second document is written only if something was pasted into it, so no empty
            // file is left behind.
            if (!Save(*document, stem + ".docx") || (secondUsed && !Save(*second, stem + "-second.docx"))) {
                std::printf("{\"file\":%s,\"seed\":%d,\"error\":\"save failed\"}\n", Json(path).c_str(), seed);
                continue;
            }
            // Read from the final body, so each key stands at the same index as its paragraph in
            // order. The plain flag is not needed here.
            std::vector<std::u16string> keys;
            for (Paragraph1* paragraph : BodyParagraphs(*document)) {
                bool plain = false;
                keys.push_back(RunText(*paragraph, &plain));
            }
            std::string runs, pjson;
            ExpectationsJson(entries, order, keys, runs, pjson);
            std::string pasted, sequence;
            for (const std::u16string& text : pastedFirst)
                pasted += (pasted.empty() ? "" : ",") + Json(Utf8(text));
            // The known paragraphs that remain, in body order, pasted copies included; those the
            // script does not know are left out.
            for (int id : order)
                if (id >= 0)
                    sequence += (sequence.empty() ? "" : ",") + Json(Utf8(entries[size_t(id)].text));
            std::string secondJson = "null";
            if (secondUsed) {
                // Simply 0, 1, 2 and so on: every paragraph of the second document is known, so no
                // keys are needed.
                std::vector<int> secondOrder;
                std::string texts, secondRuns, secondParas;
                for (size_t i = 0; i < secondEntries.size(); ++i) {
                    secondOrder.push_back(int(i));
                    texts += (texts.empty() ? "" : ",") + Json(Utf8(secondEntries[i].text));
                }
                ExpectationsJson(secondEntries, secondOrder, {}, secondRuns, secondParas);
                secondJson = "{\"out\":" + Json(stem + "-second.docx") + ",\"texts\":[" + texts + "],\"runs\":["
                    + secondRuns + "],\"paras\":[" + secondParas + "]}";
            }
            // The list arguments are already comma-joined JSON and are put between brackets as
            // they are. "added" and "removed" count whole paragraphs in the first document; text
            // moved within a paragraph counts in neither.
            std::printf(
                "{\"file\":%s,\"seed\":%d,\"out\":%s,\"steps\":[%s],\"clipboard\":%d,\"runs\":[%s],"
                "\"paras\":[%s],\"sequence\":[%s],\"added\":%zu,\"removed\":%zu,\"pasted\":[%s],\"second\":%s}\n",
                Json(path).c_str(), seed, Json(stem + ".docx").c_str(), steps.c_str(), clipboard, runs.c_str(),
                pjson.c_str(), sequence.c_str(), pastedFirst.size(), removed, pasted.c_str(), secondJson.c_str());
            // Each line out at once: a later seed that fails leaves these.
            std::fflush(stdout);
        }
    }
    // Returned even when files were skipped or seeds failed, so whoever runs this has to look for
    // "skip" and "error" in the lines themselves.
    return 0;
}

// Plain numbers and no pointers, so a record does not depend on the page information it was read
// from.
struct Change {
    int64_t page;
    uint32_t offset, length;
    bool deletion;
};

// The changes the laid-out pages record, in page order, comments left out.
std::vector<Change> Changes(View& v)
{
    // With the markup shown, deleted text takes glyphs a tap can reach.
    v.view->setShowTrackChangesMarkup(true);
    std::vector<Change> found;
    for (int64_t page = 0; page < v.view->pageCount(); ++page) {
        // The page is made current and loaded before its information is asked for; a page that
        // still has none is passed over.
        v.view->setPage(page);
        v.view->loadPage(page);
        CoreTextPageInfo* info = v.info().pageInfoForPage(page);
        if (!info)
            continue;
        for (const Ref<TrackChangeInfo>& record : info->trackChanges()) {
            // Records whose object is not a tracked change are dropped by the cast, and comments
            // by the type test.
            auto* change = dynamic_cast<TrackChangeObject*>(record->reviewObject());
            if (!change || record->type == TrackChangeInfo::kComment)
                continue;
            const Change each { page, change->GetGlyphOffset(), change->GetGlyphLength(), change->IsDelete() };
            // The same change may be recorded more than once, for instance on two pages; the first
            // record is kept, with its page. The kind is compared as well, so an insertion and a
            // deletion at one offset remain two changes.
            bool seen = false;
            for (const Change& other : found)
                seen = seen || (other.offset == each.offset && other.deletion == each.deletion);
            if (!seen)
                found.push_back(each);
        }
    }
    return found;
}

int Review(const std::string& path, const std::string& outdir)
{
    RefPtr<Document1> first = Open(path);
    if (!first) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    size_t count = 0;
    {
        // The inner block ends this view before the loop opens the fresh copies.
        View v(*first);
        count = Changes(v).size();
    }
    // Working on a new copy each time means that accepting or rejecting one change cannot shift
    // the offsets or the numbering of the others.
    for (size_t n = 0; n < count; ++n) {
        RefPtr<Document1> document = Open(path);
        View v(*document);
        // Found again in this copy, which also turns the markup on in this view, as the tap needs
        // it.
        const Change change = Changes(v).at(n);
        CoreTextScrollView& view = *v.view;
        // Changes walks through the pages and leaves the last one current, so the page of this
        // change has to be brought back.
        view.setPage(change.page);
        view.loadPage(change.page);
        CoreTextPageInfo& page = *v.info().pageInfoForPage(change.page);
        // What the balloon says of it ("Deleted: ..."): a deletion keeps
        // no glyphs of the story.
        std::string text;
        for (const Ref<TrackChangeInfo>& record : page.trackChanges())
            if (record->reviewObject() && record->reviewObject()->GetGlyphOffset() == change.offset)
                if (RefPtr<String> said = record->reviewObject()->GetDescription(4096))
                    text = said->UTF8();
        const GraphicsPoint at = DocumentLayoutHelper::pointFromDocumentPosition(
            *DocumentPosition::Create(v.info().mainStory(), change.offset), page, true);
        // Turns a point on the page into one in the scrolled content: the small additions, made in
        // text units, move it right and down from the glyph's corner, and the page's own position
        // is added in pixels.
        const GraphicsPoint content { view.pageViewsOffset() + view.TextUnitsToPixels(at.x + 1),
            view.yFromPage(change.page) + view.TextUnitsToPixels(at.y + 4) };
        // The tap takes a position in the window, so the distance scrolled is subtracted.
        v.harness.tap({ content.x - view.contentOffset().x, content.y - view.contentOffset().y });
        v.harness.advance(0.5);
        // May be null or another change than the one aimed at, which is why the offset is compared
        // below.
        TrackChangeInfo* selected = view.selectedTrackChange();
        const bool hit
            = selected && selected->reviewObject() && selected->reviewObject()->GetGlyphOffset() == change.offset;
        const bool menu = UIMenuController::sharedMenuController().isMenuVisible();
        // Change 0 is accepted, 1 rejected, 2 accepted and so on.
        const bool accept = n % 2 == 0;
        // What the menu offers for it: the item chosen is one it shows.
        const bool offered = view.canPerformAction(accept ? "acceptSelectedChange" : "rejectSelectedChange", nullptr);
        // If the tap missed or the action is not offered, the copy is saved without it. The output
        // line still names the action chosen by n, so it has to be read together with "selected"
        // and "offered".
        if (hit && offered) {
            view.SetUndoBoundary();
            if (accept)
                view.acceptSelectedChange();
            else
                view.rejectSelectedChange();
        }
        const std::string out = outdir + "/" + BaseName(path) + "-change" + std::to_string(n) + ".docx";
        const bool saved = Save(*document, out);
        std::printf("{\"file\":%s,\"change\":%zu,\"kind\":\"%s\",\"text\":%s,\"selected\":%s,\"menu\":%s,"
                    "\"offered\":%s,\"action\":\"%s\",\"out\":%s}\n",
            Json(path).c_str(), n, change.deletion ? "del" : "ins", Json(text).c_str(), hit ? "true" : "false",
            menu ? "true" : "false", offered ? "true" : "false", accept ? "accept" : "reject",
            saved ? Json(out).c_str() : "null");
    }
    return 0;
}

// The spelling menu a tap on the misspelt word of "the WORD here" opens in
// a page view, and the paragraph after choosing one of its items: the
// (n mod items)th of word n.
int Guesses(const std::vector<std::string>& words)
{
    using MenuAction = void (CoreTextScrollView::*)();
    // Menu items name their action as text; this table turns the name into the method to call. An
    // item whose action is not listed here is still printed but cannot be chosen.
    static const std::map<std::string, MenuAction> kActions {
        { "spellCorrectionChosen0", &CoreTextScrollView::spellCorrectionChosen0 },
        { "spellCorrectionChosen1", &CoreTextScrollView::spellCorrectionChosen1 },
        { "spellCorrectionChosen2", &CoreTextScrollView::spellCorrectionChosen2 },
        { "spellCorrectionChosen3", &CoreTextScrollView::spellCorrectionChosen3 },
        { "spellCorrectionChosen4", &CoreTextScrollView::spellCorrectionChosen4 },
        { "spellCorrectionChosen5", &CoreTextScrollView::spellCorrectionChosen5 },
        { "spellCorrectionChosen6", &CoreTextScrollView::spellCorrectionChosen6 },
        { "noReplacementsFound", &CoreTextScrollView::noReplacementsFound },
    };
    for (size_t n = 0; n < words.size(); ++n) {
        const std::string& word = words[n];
        RefPtr<String> text = String::CreateFromUTF8(word);
        // A word that is not valid UTF-8 counts as empty, which leaves "the " and " here" with
        // nothing between them.
        const std::u16string w = text ? std::u16string(text->View()) : std::u16string();
        kelmo::testing::EditSession s({ u"the " + w + u" here" });
        // The session has already been set up at this point, so the pages are invalidated and laid
        // out again for the setting to take effect.
        s.info().spellCheckEnabled = true;
        s.view->invalidateAllPages();
        s.view->relayoutVisiblePages();
        UIMenuController& menu = UIMenuController::sharedMenuController();
        // The menu controller is shared by the whole process; resetting it before and after each
        // word keeps the items of one word from showing up under the next.
        menu.reset();
        // "the " takes offsets 0 to 3, so the word starts at 4. A word of four letters is tapped
        // at 4 + 2 = 6.
        s.tapAt(static_cast<uint32_t>(4 + w.size() / 2));
        DocumentRange* tapped = s.view->spellErrorSelectionRange();
        // The selection must cover exactly the word: 4 to 8 for four letters.
        const bool selected = tapped && tapped->GetStart()->GetGlyphOffset() == 4
            && tapped->GetEnd()->GetGlyphOffset() == static_cast<int32_t>(4 + w.size());
        // A copy, so the list printed below is the menu as the tap opened it, whatever the chosen
        // action does to it.
        const std::vector<UIMenuItem> items = menu.menuItems();
        std::vector<MenuAction> bound;
        for (const UIMenuItem& item : items)
            if (auto found = kActions.find(item.action); found != kActions.end())
                bound.push_back(found->second);
        // Going round by word number makes a list of words try different items: word 5 with three
        // bound items takes 5 mod 3 = 2. The empty case is split off because a remainder by zero
        // is undefined.
        const size_t chosen = bound.empty() ? 0 : n % bound.size();
        // Without the expected selection nothing is called, and the text printed is the unchanged
        // one; "chosen" is printed all the same.
        if (selected && !bound.empty())
            (s.view.get()->*bound[chosen])();
        std::string line = "{\"word\":" + Json(word) + ",\"selected\":" + (selected ? "true" : "false")
            + ",\"chosen\":" + std::to_string(chosen) + ",\"text\":" + Json(Utf8(s.text())) + ",\"items\":[";
        for (size_t i = 0; i < items.size(); ++i)
            line += (i ? ",[" : "[") + Json(items[i].title) + "," + Json(items[i].action) + "]";
        std::printf("%s]}\n", line.c_str());
        menu.reset();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // args leaves out the program name, so the files start at index 3 and at least one is
    // required. atoi gives 0 for text that is not a number, in which case no seed runs.
    if (args.size() >= 4 && args[0] == "scripts")
        return Scripts(args[1], std::atoi(args[2].c_str()), { args.begin() + 3, args.end() });
    if (args.size() == 3 && args[0] == "review")
        return Review(args[1], args[2]);
    if (args.size() >= 2 && args[0] == "guesses")
        return Guesses({ args.begin() + 1, args.end() });
    std::fprintf(
        stderr, "usage: kelmo_edit_scripts scripts OUTDIR SEEDS FILE... | review FILE OUTDIR | guesses WORD...\n");
    return 2;
}
