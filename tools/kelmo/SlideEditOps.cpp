/*
 * Applies one written slide edit at a time to an open presentation, by one of two routes.
 * ApplySlideOperation edits the PPTX package through its editor, and ApplyRecordSlideOperation
 * edits the model's slides and shapes that are backed by PPT records. Both split the text into
 * words, take the first as the verb, check the word count and turn S (from 1) and H (from 0) into
 * a slide and an object before changing it. Paragraph edits and replacement share their helpers
 * between the routes. Refusals go through SlideRefuse, which does not return, so the code after a
 * check relies on what was checked.
 */
#include "SlideEditOps.h"

#include "Command.h"
#include "CommandFiles.h"
#include "EditOperationWords.h"
#include "WordEditOps.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationPackageEditor.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/PresentationTextEdits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

namespace kelmo::tool {

namespace {

using SlideOperation = EditOperation;

// Callers dereference a pointer or use an index right after the test that leads here, with no else
// branch. That is sound only while this function never returns, which the attribute promises to
// the compiler as well.
[[noreturn]] void SlideRefuse(const SlideOperation& operation, const std::string& why)
{
    RefuseEditOperation(operation, why);
}

// The counts include the verb itself: "delete-slide 3" is two words, so its bounds are 2 and 2.
// Passing this check is what lets callers index operation.words without testing again.
void SlideNeed(const SlideOperation& operation, size_t low, size_t high, const char* form)
{
    if (operation.words.size() < low || operation.words.size() > high)
        SlideRefuse(operation, std::string("the form is ") + form);
}

// A paragraph edit stays inside its paragraph: a new paragraph there is a
// line break, as the paragraph's XML can hold only that.
constexpr TextBreaks kSlideText { u'\n', u'\n', "" };
// Notes are written a paragraph per line, with their line breaks.
constexpr TextBreaks kNotesText { u'\u2028', u'\n', "" };
// Unlike the texts above, a name has 0 in both break positions, and the third member gives the
// words for what is being read.
constexpr TextBreaks kSlideName { 0, 0, "a name" };
constexpr TextBreaks kDescription { u'\n', 0, "a picture's description" };

// The package's editor: slide and object edits go into the package alone.
using SlideDeck = PresentationPackageEditor;

// Finds the package editor through the presentation's PPTX mirror, and refuses when either the
// mirror or its editor is absent. The reference stays the mirror's property, so it is not to be
// kept beyond the presentation.
SlideDeck& DeckOf(PresentationDocument& presentation, const SlideOperation& operation)
{
    PresentationPackageEditor* deck
        = presentation.m_pPPTXMirror ? presentation.m_pPPTXMirror->GetPackageEditor() : nullptr;
    if (!deck)
        SlideRefuse(operation, "the deck has no PPTX package to write into");
    return *deck;
}

// Turns the 1-based slide number of an operation into the deck's slide: "3" asks for GetSlide(2).
// Zero is caught before the subtraction, which would otherwise wrap to the largest uint32_t. A
// slide that exists but cannot be read is refused separately, so callers get one they can edit.
Object& SlideAt(SlideDeck& deck, const SlideOperation& operation, const std::string& word)
{
    uint32_t number = ReadOperationCount(operation, word, "S");
    Object* slide = number ? deck.GetSlide(number - 1) : nullptr;
    if (!slide)
        SlideRefuse(
            operation, "there is no slide " + word + " (" + std::to_string(deck.GetSlideCount()) + " slides, from 1)");
    if (!deck.IsSlideReadable(slide))
        SlideRefuse(operation, "slide " + word + " cannot be read");
    return *slide;
}

// Object numbers count from 0, unlike slide numbers: with 4 objects, 0 to 3 are valid. The list is
// fetched anew on each call, so H refers to the order left by the operations before this one, not
// to the order at the start.
Object& ShapeAt(SlideDeck& deck, Object& slide, const SlideOperation& operation, const std::string& word)
{
    uint32_t index = ReadOperationCount(operation, word, "H");
    std::vector<Object*> shapes = deck.GetObjects(&slide);
    if (index >= shapes.size())
        SlideRefuse(
            operation, "there is no object " + word + " (" + std::to_string(shapes.size()) + " objects, from 0)");
    return *shapes[index];
}

// Reads the file and checks its bytes before the caller touches the slide, so a wrong file changes
// nothing. The description starts null, and add-picture fills it in when one was given.
PresentationPicture SlideImage(SlideDeck& deck, const SlideOperation& operation, const std::string& path)
{
    PresentationPicture image { ReadWholeFile(path), nullptr };
    if (!deck.IsPicture(*image.bytes))
        SlideRefuse(operation, path + " is not a picture of a known kind (JPEG, PNG, GIF, BMP, TIFF, EMF, WMF)");
    return image;
}

// ---- Text ----
// The presentation's own text edits: they go through the model, or into
// the slide XML once a slide operation changed the package alone.

// insert P:OFF TEXT, delete P:OFF LEN, overwrite P:OFF LEN TEXT.
void ApplyTextEdit(PresentationDocument& presentation, const SlideOperation& operation)
{
    // Each verb maps to the position of its length word, the position of its text word and its
    // form. Position 0 means the verb has no such word, which cannot be confused with a real one
    // because word 0 is the verb.
    static const std::map<std::string, std::tuple<size_t, size_t, const char*>> kForms
        = { { "insert", { 0, 2, "insert P:OFF TEXT" } }, { "delete", { 2, 0, "delete P:OFF LEN" } },
              { "overwrite", { 2, 3, "overwrite P:OFF LEN TEXT" } } };
    const std::string& verb = operation.words[0];
    // at() throws for a verb outside the table, so callers must pass only these three.
    const auto& [lengthWord, textWord, form] = kForms.at(verb);
    SlideNeed(operation, verb == "overwrite" ? 4 : 3, verb == "overwrite" ? 4 : 3, form);
    const std::string& place = operation.words[1];
    // The place is cut at the first colon: "2:15" gives paragraph 2 and offset 15. Both halves are
    // then read as counts, so a second colon would end up in the offset word.
    const size_t colon = place.find(':');
    if (colon == std::string::npos)
        SlideRefuse(operation, "a place is P:OFF");
    const uint32_t paragraph = ReadOperationCount(operation, place.substr(0, colon), "P");
    const uint32_t offset = ReadOperationCount(operation, place.substr(colon + 1), "OFF");
    // The three verbs become one replacement. An insert replaces 0 characters and a delete puts in
    // an empty text, so "overwrite 2:5 3 abc" is the general case: 3 characters at offset 5 of
    // paragraph 2 give way to "abc".
    const uint32_t length = lengthWord ? ReadOperationCount(operation, operation.words[lengthWord], "LEN") : 0;
    const std::u16string text
        = textWord ? ReadOperationText(operation, operation.words[textWord], kSlideText) : std::u16string();
    // The edit reports failure by returning false and filling reason, which then becomes the
    // message of the refusal.
    std::string reason;
    if (!PresentationTextEdits::ReplaceParagraphText(presentation, paragraph, offset, length, text, &reason))
        SlideRefuse(operation, reason);
}

void ApplyTextReplace(PresentationDocument& presentation, const SlideOperation& operation)
{
    // Slides' find has no options, so neither has their replace.
    if (operation.words.size() > 1 && IsReplaceOption(operation.words[1]))
        SlideRefuse(operation, "--case, --begins, --ends and --word are word processing's and plain text's");
    // The option test above comes first, so that "replace --case a b" is answered with why the
    // option is not taken and not merely with the form.
    SlideNeed(operation, 3, 3, "replace OLD NEW");
    // OLD and NEW are read with the same break rules, so a break written in OLD is looked for in
    // the form in which NEW would write it.
    const std::u16string from = ReadOperationText(operation, operation.words[1], kSlideText);
    const std::u16string to = ReadOperationText(operation, operation.words[2], kSlideText);
    std::string reason;
    if (!PresentationTextEdits::ReplaceText(presentation, from, to, &reason))
        SlideRefuse(operation, reason);
}

void ApplyNotesText(PresentationDocument& presentation, SlideDeck& deck, const SlideOperation& operation)
{
    SlideNeed(operation, 3, 3, "notes S TEXT");
    // Called for its checks alone. It refuses a number of 0 or past the end, so the subtraction on
    // the next line cannot wrap.
    SlideAt(deck, operation, operation.words[1]);
    const uint32_t slide = ReadOperationCount(operation, operation.words[1], "S") - 1;
    // Notes use their own break rules, under which a line of TEXT is a paragraph, unlike the
    // paragraph edits above.
    const std::u16string text = ReadOperationText(operation, operation.words[2], kNotesText);
    std::string reason;
    if (!PresentationTextEdits::SetNotesText(presentation, slide, text, &reason))
        SlideRefuse(operation, reason);
}

// ---- Slides ----

void ApplySlideStructure(PresentationDocument& presentation, SlideDeck& deck, const SlideOperation& operation)
{
    const std::string& verb = operation.words[0];
    if (verb == "new-slide") {
        SlideNeed(operation, 3, 3, "new-slide S LAYOUT");
        uint32_t number = ReadOperationCount(operation, operation.words[1], "S");
        // One past the end is allowed so that a slide can be appended: a deck of 5 slides takes 1
        // to 6. Zero is refused here because number - 1 below would wrap.
        if (number == 0 || number > deck.GetSlideCount() + 1)
            SlideRefuse(operation, "S is 1 to one past the last slide");
        // The layout may be made by this call when the deck lacks it, so it comes after the checks
        // of the form and of S. Null means that it was neither found nor could be made.
        Object* layout = deck.FindOrMakeLayout(presentation, String::CreateFromUTF8Lossy(operation.words[2])->View());
        if (!layout)
            SlideRefuse(
                operation, "the deck has no layout '" + operation.words[2] + "' and none of that type can be made");
        if (!deck.NewSlide(number - 1, layout))
            SlideRefuse(operation, "no slide part could be made");
    } else if (verb == "duplicate-slide") {
        SlideNeed(operation, 2, 2, "duplicate-slide S");
        // The result is not needed. The call makes sure the slide exists and can be read before
        // its number is turned into an index.
        SlideAt(deck, operation, operation.words[1]);
        if (!deck.DuplicateSlide(ReadOperationCount(operation, operation.words[1], "S") - 1))
            SlideRefuse(operation, "the slide could not be copied");
    } else if (verb == "move-slide") {
        SlideNeed(operation, 3, 3, "move-slide S TO");
        SlideAt(deck, operation, operation.words[1]);
        uint32_t from = ReadOperationCount(operation, operation.words[1], "S") - 1;
        uint32_t to = ReadOperationCount(operation, operation.words[2], "TO");
        // Unlike new-slide, a move cannot go one past the end, because the number of slides stays
        // the same.
        if (to == 0 || to > deck.GetSlideCount())
            SlideRefuse(operation, "TO is a slide number from 1 to the last");
        // The slide becomes slide TO.
        uint32_t before = to - 1 > from ? to : to - 1;
        // MoveSlide takes the index of the slide to go in front of, counted while the moved slide
        // is still in place. For "move-slide 2 4", from is 1 and to - 1 is 3, so before is 4 and
        // the slide lands fourth. For "move-slide 4 2", from is 3 and before is 1, which puts it
        // second.
        if (!deck.MoveSlide(from, before))
            SlideRefuse(operation, "the slide cannot move there");
    } else if (verb == "delete-slide") {
        SlideNeed(operation, 2, 2, "delete-slide S");
        SlideAt(deck, operation, operation.words[1]);
        if (!deck.DeleteSlide(ReadOperationCount(operation, operation.words[1], "S") - 1))
            SlideRefuse(operation, "the slide cannot be deleted");
    } else if (verb == "hide-slide" || verb == "show-slide") {
        SlideNeed(operation, 2, 2, "hide-slide S, show-slide S");
        Object& slide = SlideAt(deck, operation, operation.words[1]);
        // One call serves both verbs, as show-slide simply passes false.
        if (!deck.SetSlideHidden(&slide, verb == "hide-slide"))
            SlideRefuse(operation, "the slide has no root to mark");
    } else if (verb == "background") {
        SlideNeed(operation, 3, 3, "background S none|RRGGBB|FILE");
        Object& slide = SlideAt(deck, operation, operation.words[1]);
        const std::string& value = operation.words[2];
        uint32_t color = 0;
        // The order of the tests decides what the word means: "none" first, then a colour, and
        // whatever is left is a file path. A file whose name reads as a colour is therefore taken
        // as the colour. The picture is read in the last case only.
        bool done = value == "none"        ? deck.SetSlideNoBackground(&slide)
            : ReadColorWord(value, &color) ? deck.SetSlideBackgroundColor(&slide, color)
                                           : deck.SetSlideBackgroundPicture(&slide, SlideImage(deck, operation, value));
        if (!done)
            SlideRefuse(operation, "the slide has no common slide data to hold a background");
    }
}

// ---- Objects ----

void ApplyShapeProperties(SlideDeck& deck, Object& slide, Object& shape, const SlideOperation& operation)
{
    // The keys go into a map before anything is applied, so the order of the words does not matter
    // and a repeated key keeps its last value: "fill=FF0000 fill=none" means none. Changes are
    // then made in the fixed order of the blocks below.
    std::map<std::string, std::string> pairs;
    // Words 0 to 2 are the verb, S and H, so the pairs start at 3.
    for (size_t i = 3; i < operation.words.size(); ++i) {
        const std::string& word = operation.words[i];
        size_t equals = word.find('=');
        // The split is at the first equals sign. "=5" has no key and is refused, while "fill="
        // passes with an empty value and is judged by the block for its key.
        if (equals == std::string::npos || equals == 0)
            SlideRefuse(operation, "'" + word + "' is not KEY=VALUE");
        pairs[word.substr(0, equals)] = word.substr(equals + 1);
    }
    if (pairs.empty())
        SlideRefuse(operation, "the form is shape S H KEY=VALUE...");
    auto fail = [&](const std::string& key) { SlideRefuse(operation, key + " cannot be set on this object"); };
    bool isPicture = deck.IsPictureObject(&shape);
    // The opacity is read ahead of the fill because SetFillColor takes both at once. Without the
    // key, a new fill colour is fully opaque.
    double opacity = 1.0;
    if (pairs.count("opacity")) {
        opacity = ReadOperationNumber(operation, pairs["opacity"], "opacity");
        if (opacity < 0 || opacity > 1)
            SlideRefuse(operation, "opacity is 0 to 1");
    }
    if (pairs.count("fill")) {
        uint32_t color = 0;
        const std::string& value = pairs["fill"];
        if (value == "none") {
            if (!deck.SetNoFill(&slide, &shape))
                fail("fill");
        } else if (!ReadColorWord(value, &color)) {
            SlideRefuse(operation, "fill takes none or RRGGBB");
        } else if (!deck.SetFillColor(&slide, &shape, color, opacity)) {
            fail("fill");
        }
    } else if (pairs.count("opacity")) {
        // Opacity without a fill is meaningful for a picture, which has an opacity of its own. On
        // a shape it belongs to the fill colour and needs one beside it.
        if (!isPicture)
            SlideRefuse(operation, "opacity goes with fill=RRGGBB on a shape");
        if (!deck.SetPictureOpacity(&slide, &shape, opacity))
            fail("opacity");
    }
    if (pairs.count("line")) {
        // The line colour is passed with a fixed 1.0, so the opacity key does not reach the line.
        uint32_t color = 0;
        const std::string& value = pairs["line"];
        if (value == "none") {
            if (!deck.SetNoLine(&slide, &shape))
                fail("line");
        } else if (!ReadColorWord(value, &color)) {
            SlideRefuse(operation, "line takes none or RRGGBB");
        } else if (!deck.SetLineColor(&slide, &shape, color, 1.0)) {
            fail("line");
        }
    }
    if (pairs.count("width")) {
        // Lengths are read in inches, and the editor takes the line width in points, of which an
        // inch has 72: "width=0.5" becomes 36 points.
        double points = ReadOperationLength(operation, pairs["width"], "width") * 72.0;
        if (points < 0 || !deck.SetLineWidth(&slide, &shape, points))
            fail("width");
    }
    if (pairs.count("dash")) {
        // The position in this array is the number handed to SetLineDash, so "dash" gives 2. The
        // order is therefore part of the meaning, and reordering the names would change the
        // styles.
        static const char* const kDashes[] = { "solid", "dot", "dash", "lgDash", "sysDot" };
        int style = -1;
        for (int i = 0; i < 5; ++i) {
            if (pairs["dash"] == kDashes[i])
                style = i;
        }
        if (style < 0)
            SlideRefuse(operation, "dash is one of solid, dot, dash, lgDash, sysDot");
        if (!deck.SetLineDash(&slide, &shape, style))
            fail("dash");
    }
    // Both line ends take the same names, and only the first argument of SetLineEnd after the
    // shape tells the head from the tail. As with the dashes, the position in kArrows is the
    // style, so "triangle" gives 6.
    for (const char* key : { "head", "tail" }) {
        if (!pairs.count(key))
            continue;
        static const char* const kArrows[] = { "off", "arrow", "stealth", "diamond", "oval", "none", "triangle" };
        int style = -1;
        for (int i = 0; i < 7; ++i) {
            if (pairs[key] == kArrows[i])
                style = i;
        }
        if (style < 0)
            SlideRefuse(operation, std::string(key) + " is one of off, arrow, stealth, diamond, oval, none, triangle");
        bool done = deck.SetLineEnd(&slide, &shape, std::string(key) == "head", style, 0.5, 0.5);
        if (!done)
            fail(key);
    }
    if (pairs.count("rotate") || pairs.count("flipH") || pairs.count("flipV")) {
        // SetRotation writes the angle and both flips together, so the present values are read
        // first and only the named ones replaced. Without that, "rotate=90" on a mirrored object
        // would clear its flips.
        PresentationFrame frame;
        double degrees = 0;
        bool flipH = false, flipV = false;
        deck.GetFrame(&slide, &shape, &frame, &degrees, &flipH, &flipV);
        if (pairs.count("rotate"))
            degrees = ReadOperationNumber(operation, pairs["rotate"], "rotate");
        if (pairs.count("flipH"))
            flipH = ReadOperationFlag(operation, "flipH", pairs["flipH"]);
        if (pairs.count("flipV"))
            flipV = ReadOperationFlag(operation, "flipV", pairs["flipV"]);
        if (!deck.SetRotation(&slide, &shape, degrees, flipH, flipV))
            fail("rotate");
    }
    if (pairs.count("x") || pairs.count("y") || pairs.count("w") || pairs.count("h")) {
        // SetFrame replaces the whole rectangle, so the current one is read first. "x=2" then
        // moves the object and keeps its top, width and height.
        PresentationFrame frame;
        double degrees = 0;
        bool flipH = false, flipV = false;
        deck.GetFrame(&slide, &shape, &frame, &degrees, &flipH, &flipV);
        if (pairs.count("x"))
            frame.left = ReadOperationLength(operation, pairs["x"], "x");
        if (pairs.count("y"))
            frame.top = ReadOperationLength(operation, pairs["y"], "y");
        if (pairs.count("w"))
            frame.width = ReadOperationLength(operation, pairs["w"], "w");
        if (pairs.count("h"))
            frame.height = ReadOperationLength(operation, pairs["h"], "h");
        if (frame.width < 0 || frame.height < 0)
            SlideRefuse(operation, "w and h are not negative");
        if (!deck.SetFrame(&slide, &shape, frame))
            fail("the frame");
    }
    // The count test stands first, so the flag is read only when the key was given. It also keeps
    // pairs["hidden"] from adding an empty entry to the map, which the loop over pairs below would
    // see.
    if (pairs.count("hidden")
        && !deck.SetHidden(&slide, &shape, ReadOperationFlag(operation, "hidden", pairs["hidden"])))
        fail("hidden");
    if (pairs.count("anchor")) {
        // The position is again the value passed on, with each centred form three after its plain
        // one: "middle" is 1 and "middle-centred" is 4.
        static const char* const kAnchors[]
            = { "top", "middle", "bottom", "top-centred", "middle-centred", "bottom-centred" };
        int alignment = -1;
        for (int i = 0; i < 6; ++i) {
            if (pairs["anchor"] == kAnchors[i])
                alignment = i;
        }
        if (alignment < 0)
            SlideRefuse(operation, "anchor is top, middle or bottom (with -centred)");
        if (!deck.SetTextAnchor(&slide, &shape, alignment))
            fail("anchor");
    }
    if (pairs.count("round")) {
        // "none" is tested before the value is read as a number, because it selects a different
        // call.
        bool done = pairs["round"] == "none"
            ? deck.SetNotRounded(&slide, &shape)
            : deck.SetRounded(&slide, &shape, ReadOperationNumber(operation, pairs["round"], "round"));
        if (!done)
            fail("round");
    }
    if (pairs.count("textbox")
        && !deck.SetTextBox(&slide, &shape, ReadOperationFlag(operation, "textbox", pairs["textbox"])))
        fail("textbox");
    // This list has to name each key handled above. A key with a block but without an entry here
    // would be refused as unknown.
    static const char* const kKeys[] = { "fill", "opacity", "line", "width", "dash", "head", "tail", "rotate", "flipH",
        "flipV", "x", "y", "w", "h", "hidden", "anchor", "round", "textbox" };
    for (const auto& [key, value] : pairs) {
        bool known = false;
        for (const char* name : kKeys)
            known = known || key == name;
        if (!known)
            SlideRefuse(operation, "unknown key '" + key + "'");
    }
}

// Serves the verbs that ApplySlideOperation routes here, which is why the chain has no closing
// else. A new object verb must be added in both places.
void ApplySlideObjects(SlideDeck& deck, const SlideOperation& operation)
{
    const std::string& verb = operation.words[0];
    if (verb == "add-shape" || verb == "add-picture") {
        SlideNeed(operation, 7, 8, "add-shape S PRESET X Y W H, add-picture S FILE X Y W H [DESCRIPTION]");
        Object& slide = SlideAt(deck, operation, operation.words[1]);
        double values[4];
        // Words 3 to 6 are X, Y, W and H. They are all read and checked before anything is added
        // to the slide.
        for (int i = 0; i < 4; ++i)
            values[i] = ReadOperationLength(operation, operation.words[3 + i], "a length");
        if (values[2] < 0 || values[3] < 0)
            SlideRefuse(operation, "W and H are not negative");
        const PresentationFrame frame { values[0], values[1], values[2], values[3] };
        bool made = false;
        if (verb == "add-shape") {
            std::u16string preset = ReadOperationText(operation, operation.words[2], kSlideName);
            made = deck.AddShape(&slide, preset, frame);
        } else {
            // The file is read before AddPicture is called, so an unreadable or unknown picture
            // leaves the slide as it was. An eighth word is the description, and without it the
            // description stays null.
            PresentationPicture image = SlideImage(deck, operation, operation.words[2]);
            if (operation.words.size() == 8)
                image.description = String::Create(ReadOperationText(operation, operation.words[7], kDescription));
            made = deck.AddPicture(&slide, image, frame);
        }
        if (!made)
            SlideRefuse(operation, "the slide has no shape tree to add to");
    } else if (verb == "delete-shape") {
        SlideNeed(operation, 3, 3, "delete-shape S H");
        Object& slide = SlideAt(deck, operation, operation.words[1]);
        if (!deck.DeleteObject(&slide, &ShapeAt(deck, slide, operation, operation.words[2])))
            SlideRefuse(operation, "the object cannot be deleted");
    } else if (verb == "z-order") {
        SlideNeed(operation, 4, 4, "z-order S H front|back|forward|backward");
        Object& slide = SlideAt(deck, operation, operation.words[1]);
        Object& shape = ShapeAt(deck, slide, operation, operation.words[2]);
        uint32_t index = ReadOperationCount(operation, operation.words[2], "H");
        // ShapeAt has already found an object, so count is at least 1 and count - 1 cannot wrap.
        uint32_t count = static_cast<uint32_t>(deck.GetObjects(&slide).size());
        const std::string& where = operation.words[3];
        // Index 0 is the back and count - 1 the front. Steps stop at the ends: of 4 objects,
        // number 3 moved forward stays 3, and number 0 moved backward stays 0. UINT32_MAX marks an
        // unknown word, as it cannot be a real position.
        uint32_t to = where == "front" ? count - 1
            : where == "back"          ? 0
            : where == "forward"       ? std::min(index + 1, count - 1)
            : where == "backward"      ? (index ? index - 1 : 0)
                                       : UINT32_MAX;
        if (to == UINT32_MAX)
            SlideRefuse(operation, "the place is front, back, forward or backward");
        deck.SetObjectIndex(&slide, &shape, to);
    } else if (verb == "shape") {
        // There is no upper bound, since any number of KEY=VALUE words may follow. The minimum
        // makes sure S, H and at least one pair are there.
        if (operation.words.size() < 4)
            SlideRefuse(operation, "the form is shape S H KEY=VALUE...");
        Object& slide = SlideAt(deck, operation, operation.words[1]);
        ApplyShapeProperties(deck, slide, ShapeAt(deck, slide, operation, operation.words[2]), operation);
    }
}

// ---- Decks backed by records ----
// The model's own edits, each mirrored into the records it changes.

Slide& ModelSlideAt(PresentationDocument& presentation, const SlideOperation& operation, const std::string& word)
{
    // The counterpart of SlideAt for the model's own slides, with the same numbering from 1. The
    // range test covers 0 as well, so number - 1 is a valid index.
    uint32_t number = ReadOperationCount(operation, word, "S");
    if (number == 0 || number > presentation.GetSlideCount())
        SlideRefuse(operation,
            "there is no slide " + word + " (" + std::to_string(presentation.GetSlideCount()) + " slides, from 1)");
    return *presentation.GetSlides()[number - 1];
}

KelmoGraphicObjectBase& ModelShapeAt(Slide& slide, const SlideOperation& operation, const std::string& word)
{
    uint32_t index = ReadOperationCount(operation, word, "H");
    // A slide may have no object group, which counts as no objects, so any H is then refused.
    // Callers that got a shape back can rely on GetObjects() not being null.
    KelmoObjectGroup* objects = slide.GetObjects();
    uint32_t count = objects ? objects->GetSubObjectCount() : 0;
    // An object that is not a KelmoGraphicObjectBase is treated like a missing one, because the
    // edits need that type's methods.
    auto* shape = index < count ? DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(index)) : nullptr;
    if (!shape)
        SlideRefuse(operation, "there is no object " + word + " (" + std::to_string(count) + " objects, from 0)");
    // An object the reader made without a record would change the model
    // alone: the save would lose it.
    if (!shape->m_pGroupOrShapeContainer)
        SlideRefuse(operation, "object " + word + " has no shape record to write into");
    return *shape;
}

// Works in two halves: everything is read and checked first, and the model is changed only from
// the fill block on. A new key needs its checks in the first half, so that a refusal never leaves
// a shape partly changed.
void ApplyModelShapeProperties(KelmoGraphicObjectBase& shape, const SlideOperation& operation)
{
    std::map<std::string, std::string> pairs;
    for (size_t i = 3; i < operation.words.size(); ++i) {
        const std::string& word = operation.words[i];
        size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0)
            SlideRefuse(operation, "'" + word + "' is not KEY=VALUE");
        pairs[word.substr(0, equals)] = word.substr(equals + 1);
    }
    if (pairs.empty())
        SlideRefuse(operation, "the form is shape S H KEY=VALUE...");
    // This route takes fewer keys than the package route: head, tail, anchor, round and textbox
    // are absent. Unknown keys are refused before any value is read.
    static const char* const kKeys[]
        = { "fill", "opacity", "line", "width", "dash", "rotate", "flipH", "flipV", "x", "y", "w", "h", "hidden" };
    for (const auto& [key, value] : pairs) {
        bool known = false;
        for (const char* name : kKeys)
            known = known || key == name;
        if (!known)
            SlideRefuse(operation,
                "'" + key
                    + "' is not written into a PPT deck's records (keys: fill, opacity, line, "
                      "width, dash, rotate, flipH, flipV, x, y, w, h, hidden)");
    }
    // Every value is read before the first change, so a refusal changes
    // nothing.
    uint32_t fill = 0, line = 0;
    // "none" is noted apart from the colour, since it is not a colour word and would otherwise
    // fail the tests that follow.
    const bool noFill = pairs.count("fill") && pairs["fill"] == "none";
    const bool noLine = pairs.count("line") && pairs["line"] == "none";
    if (pairs.count("fill") && !noFill && !ReadColorWord(pairs["fill"], &fill))
        SlideRefuse(operation, "fill takes none or RRGGBB");
    if (pairs.count("line") && !noLine && !ReadColorWord(pairs["line"], &line))
        SlideRefuse(operation, "line takes none or RRGGBB");
    double opacity = pairs.count("opacity") ? ReadOperationNumber(operation, pairs["opacity"], "opacity") : 1.0;
    // The condition is written as a negated range so that a NaN, for which both comparisons are
    // false, is refused as well. The width and frame checks below use the same form.
    if (!(opacity >= 0 && opacity <= 1))
        SlideRefuse(operation, "opacity is 0 to 1");
    // The opacity is stored only beside a solid fill in the second half, so giving it without a
    // colour is refused instead of being dropped.
    if (pairs.count("opacity") && (!pairs.count("fill") || noFill))
        SlideRefuse(operation, "opacity goes with fill=RRGGBB");
    double points = pairs.count("width") ? ReadOperationLength(operation, pairs["width"], "width") * 72.0 : 0;
    // The upper bound of 1584 points is 22 inches. Without a width key, points is 0, which passes
    // here and is not applied later.
    if (!(points >= 0) || points > 1584)
        SlideRefuse(operation, "width is 0 to 1584pt");
    // -1 means that no dash was given, and the second half uses it as that test. A known name
    // becomes its position in kDashes, from 0 to 4.
    int dash = -1;
    if (pairs.count("dash")) {
        static const char* const kDashes[] = { "solid", "dot", "dash", "lgDash", "sysDot" };
        for (int i = 0; i < 5; ++i) {
            if (pairs["dash"] == kDashes[i])
                dash = i;
        }
        if (dash < 0)
            SlideRefuse(operation, "dash is one of solid, dot, dash, lgDash, sysDot");
    }
    double degrees = pairs.count("rotate") ? ReadOperationNumber(operation, pairs["rotate"], "rotate") : 0;
    if (!std::isfinite(degrees))
        SlideRefuse(operation, "rotate is a number of degrees");
    // The shape keeps its start and end corners, while the keys speak of width and height. Sizes
    // are taken from the corners first, so a key left out keeps its present value: from 1 to 4,
    // "x=2" keeps the width of 3 and ends at 5.
    double left = shape.GetPositionX_(), top = shape.GetPositionY_();
    double width = shape.GetEndX_() - left, height = shape.GetEndY_() - top;
    if (pairs.count("x"))
        left = ReadOperationLength(operation, pairs["x"], "x");
    if (pairs.count("y"))
        top = ReadOperationLength(operation, pairs["y"], "y");
    if (pairs.count("w"))
        width = ReadOperationLength(operation, pairs["w"], "w");
    if (pairs.count("h"))
        height = ReadOperationLength(operation, pairs["h"], "h");
    if (width < 0 || height < 0)
        SlideRefuse(operation, "w and h are not negative");
    // The records hold positions in 32 bits of 1/576 inch.
    constexpr double kReach = 3000000.0;
    // At 576 units an inch, 3000000 inches make 1728000000, which fits below the signed 32-bit
    // limit of 2147483647. The right and bottom edges are tested too, because a position and a
    // size that each fit may add up to more.
    if (!(std::fabs(left) < kReach && std::fabs(top) < kReach && left + width < kReach && top + height < kReach))
        SlideRefuse(operation, "the frame lies beyond what a slide can hold");
    const bool frame = pairs.count("x") || pairs.count("y") || pairs.count("w") || pairs.count("h");
    // Groups are refused only when a frame key was given, so their other properties can still be
    // set.
    if (frame && DynamicCast<KelmoObjectGroup>(&shape))
        SlideRefuse(operation, "a group's frame is not written into a PPT deck's records");
    // The false defaults are never written: each setter below is guarded by the presence of its
    // key.
    const bool flipH = pairs.count("flipH") ? ReadOperationFlag(operation, "flipH", pairs["flipH"]) : false;
    const bool flipV = pairs.count("flipV") ? ReadOperationFlag(operation, "flipV", pairs["flipV"]) : false;
    const bool hidden = pairs.count("hidden") ? ReadOperationFlag(operation, "hidden", pairs["hidden"]) : false;

    if (pairs.count("fill")) {
        // From here on the shape is changed. With "none" only the fill type is set, while a colour
        // also needs the solid type, as the fill may have been of another type or absent before.
        KelmoFillStyle* style = shape.GetOrCreateFillStyle();
        if (noFill) {
            style->SetFillType(KelmoFillStyle::kFillNone);
        } else {
            style->DoSetColor(fill);
            style->SetFillType(KelmoFillStyle::kFillSolid);
            style->SetOpacity(opacity);
        }
    }
    if (pairs.count("line")) {
        KelmoLineStyle* style = shape.GetLineStyle();
        // Giving a colour also turns the line on, so a shape without a line gets a visible one.
        // "none" turns it off and leaves its colour alone.
        style->SetHasLine(!noLine);
        if (!noLine)
            style->SetColor(ColorTransformHelper::RGBAToClientColor(line));
    }
    if (pairs.count("width"))
        shape.SetLineThickness(points);
    if (dash >= 0)
        shape.GetLineStyle()->SetStyle(dash);
    // The key is in degrees and the model takes radians, so 90 becomes about 1.5708.
    if (pairs.count("rotate"))
        shape.SetRotation(degrees / 180.0 * 3.14159265358979323846);
    if (pairs.count("flipH"))
        shape.SetFlipX(flipH);
    if (pairs.count("flipV"))
        shape.SetFlipY(flipV);
    if (frame) {
        // Both corners are written even when a single key was given, because a new left or top
        // moves the end corner along with it.
        shape.SetPosition(left, top);
        shape.SetEnd(left + width, top + height);
    }
    if (pairs.count("hidden"))
        shape.SetHidden(hidden);
}

// A layout of the deck's masters by name, else by type number; record
// layouts and the standard ones alike.
LayoutSlide* RecordLayout(PresentationDocument& presentation, const std::string& word)
{
    // Names are tried over all masters before the word is read as a number, so a layout that is
    // actually named "7" wins over one of type 7. Of several with the same name, the first in
    // master order is taken.
    Ref<String> name = String::CreateFromUTF8Lossy(word);
    for (const Ref<MasterSlide>& master : presentation.GetMasterSlides_()) {
        for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides()) {
            // A layout may have no name, hence the null test before the comparison.
            if (layout->GetName() && layout->GetName()->View() == name->View())
                return layout.get();
        }
    }
    int type = -1;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), type);
    // The whole word must be a number: for "12a" from_chars stops at the "a", end falls short, and
    // no layout is returned. An empty word gives an error code and ends the same way.
    if (error != std::errc() || end != word.data() + word.size())
        return nullptr;
    // Types may repeat between masters, and the first layout of the type is returned. Null tells
    // the caller that neither name nor type matched.
    for (const Ref<MasterSlide>& master : presentation.GetMasterSlides_()) {
        for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides()) {
            if (layout->GetSlideType() == type)
                return layout.get();
        }
    }
    return nullptr;
}

void ApplyRecordNewSlide(PresentationDocument& presentation, const SlideOperation& operation)
{
    SlideNeed(operation, 3, 3, "new-slide S LAYOUT");
    const uint32_t number = ReadOperationCount(operation, operation.words[1], "S");
    // As on the package route, one past the last slide is allowed and appends.
    if (number == 0 || number > presentation.GetSlideCount() + 1)
        SlideRefuse(operation, "S is 1 to one past the last slide");
    // The layout is looked up before the slide is made, so an unknown one leaves the presentation
    // unchanged.
    LayoutSlide* layout = RecordLayout(presentation, operation.words[2]);
    if (!layout)
        SlideRefuse(operation, "the deck has no layout '" + operation.words[2] + "'");
    RefPtr<Slide> slide = presentation.CreateSlide(number - 1, layout);
    // A slide the records do not hold would be lost by the save.
    if (!slide || !slide->m_pContainer) {
        // Takes back a slide that was made in the model without a record. FindSlideIndex gives a
        // negative number for a slide not in the presentation, so it is tested before the cast to
        // unsigned. The RefPtr keeps the slide alive while it is removed.
        if (slide && presentation.FindSlideIndex(slide.get()) >= 0)
            presentation.DeleteSlide(static_cast<uint32_t>(presentation.FindSlideIndex(slide.get())));
        SlideRefuse(operation, "no slide records could be made on that layout");
    }
}

// X Y W H of an add operation, in inches, within what the records hold.
std::array<double, 4> ReadRecordFrame(const SlideOperation& operation)
{
    std::array<double, 4> values {};
    for (int i = 0; i < 4; ++i)
        values[i] = ReadOperationLength(operation, operation.words[3 + i], "a length");
    // The result stays X, Y, W, H, with the last two as sizes. A caller that needs an end corner
    // has to add them up itself.
    if (values[2] < 0 || values[3] < 0)
        SlideRefuse(operation, "W and H are not negative");
    constexpr double kReach = 3000000.0;
    for (double value : values) {
        // Written as a negation so that a NaN is refused too. The bound is the one explained in
        // ApplyModelShapeProperties.
        if (!(std::fabs(value) < kReach))
            SlideRefuse(operation, "the frame lies beyond what a slide can hold");
    }
    return values;
}

void ApplyRecordPicture(PresentationDocument& presentation, const SlideOperation& operation)
{
    SlideNeed(operation, 7, 8, "add-picture S FILE X Y W H [DESCRIPTION]");
    Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
    const std::array<double, 4> values = ReadRecordFrame(operation);
    // The file is read and its kind checked before anything is added to the slide.
    Ref<Data> bytes = ReadWholeFile(operation.words[2]);
    // The kind comes from the bytes, not from the file's name. A GIF is recognised but refused,
    // although the package route takes it.
    const int32_t type = KelmoImage::ImageTypeFromBytes(bytes->Span());
    if (type == ImageAttributes1::kImageNone || type == ImageAttributes1::kImageGIF)
        SlideRefuse(operation,
            operation.words[2]
                + " is not a picture a PPT deck's records hold (JPEG, PNG, BMP, TIFF, "
                  "EMF, WMF)");
    if (!slide.m_pContainer)
        SlideRefuse(operation, "the slide has no record to add to");
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->SetData(bytes.get());
    picture->m_type = type;
    // The attributes are completed before the image is made from them, so the description is
    // already there when NewImageWithDataEx receives the picture.
    if (operation.words.size() == 8)
        picture->SetDescription(String::Create(ReadOperationText(operation, operation.words[7], kDescription)));
    KelmoObjectBase* made = slide.NewImageWithDataEx(values[0], values[1], values[2], values[3], picture.get());
    // Without a store entry holding the bytes the save would lose it.
    auto* image = DynamicCast<KelmoImage>(made);
    auto* entry = image ? dynamic_cast<OfficeArtFBSE*>(image->m_pOfficeArtFBSE.get()) : nullptr;
    // The picture counts as written only if it is an image with a shape record and a store entry
    // of non-zero size. The null tests run in that order, so none of the pointers is followed
    // before it was checked.
    if (!image || !image->m_pGroupOrShapeContainer || !entry || !entry->size) {
        // Whatever object was made is removed again before the refusal, so the model does not show
        // a picture the records lack. made may be set even when the cast to an image failed.
        if (made)
            slide.DeleteObject(made);
        SlideRefuse(operation, "the picture could not be written into the slide's records");
    }
}

} // namespace

// Splits the text and sends the operation to one of four helpers by its verb. Each helper checks
// its own word count, so this function needs only the first word.
void ApplySlideOperation(PresentationDocument& presentation, const std::string& text)
{
    SlideOperation operation = SplitEditOperation(text);
    // Must come before words[0] is read below.
    if (operation.words.empty())
        SlideRefuse(operation, "an empty operation");
    // The package is asked for before the verb is looked at, so a deck without one is refused for
    // text edits as well.
    SlideDeck& deck = DeckOf(presentation, operation);
    const std::string& verb = operation.words[0];
    if (verb == "insert" || verb == "delete" || verb == "overwrite") {
        ApplyTextEdit(presentation, operation);
    } else if (verb == "replace") {
        ApplyTextReplace(presentation, operation);
    } else if (verb == "notes") {
        ApplyNotesText(presentation, deck, operation);
    } else if (verb == "new-slide" || verb == "duplicate-slide" || verb == "move-slide" || verb == "delete-slide"
        || verb == "hide-slide" || verb == "show-slide" || verb == "background") {
        ApplySlideStructure(presentation, deck, operation);
    } else if (verb == "add-shape" || verb == "add-picture" || verb == "delete-shape" || verb == "z-order"
        || verb == "shape") {
        ApplySlideObjects(deck, operation);
    } else {
        SlideRefuse(operation, "unknown operation");
    }
}

// The same language for decks backed by records, without asking for a PPTX package. Slides and
// shapes come from ModelSlideAt and ModelShapeAt. Most verbs also test m_pContainer before a
// change, since a slide without a record has nothing that could be written to.
void ApplyRecordSlideOperation(PresentationDocument& presentation, const std::string& text)
{
    SlideOperation operation = SplitEditOperation(text);
    if (operation.words.empty())
        SlideRefuse(operation, "an empty operation");
    const std::string& verb = operation.words[0];
    if (verb == "shape") {
        if (operation.words.size() < 4)
            SlideRefuse(operation, "the form is shape S H KEY=VALUE...");
        Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
        ApplyModelShapeProperties(ModelShapeAt(slide, operation, operation.words[2]), operation);
    } else if (verb == "z-order") {
        SlideNeed(operation, 4, 4, "z-order S H front|back|forward|backward");
        Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
        KelmoGraphicObjectBase& shape = ModelShapeAt(slide, operation, operation.words[2]);
        uint32_t index = ReadOperationCount(operation, operation.words[2], "H");
        // GetObjects() is followed without a test because ModelShapeAt has just found a shape in
        // it. For the same reason count is at least 1.
        uint32_t count = slide.GetObjects()->GetSubObjectCount();
        const std::string& where = operation.words[3];
        // The same positions as on the package route: 0 is the back, count - 1 the front, and
        // steps stop at either end.
        uint32_t to = where == "front" ? count - 1
            : where == "back"          ? 0
            : where == "forward"       ? std::min(index + 1, count - 1)
            : where == "backward"      ? (index ? index - 1 : 0)
                                       : UINT32_MAX;
        if (to == UINT32_MAX)
            SlideRefuse(operation, "the place is front, back, forward or backward");
        slide.SetObjectZOrder(&shape, to);
    } else if (verb == "delete-shape") {
        SlideNeed(operation, 3, 3, "delete-shape S H");
        Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
        // ModelShapeAt also demands a shape record, so an object without one is refused here and
        // not deleted.
        slide.DeleteObject(&ModelShapeAt(slide, operation, operation.words[2]));
    } else if (verb == "hide-slide" || verb == "show-slide") {
        SlideNeed(operation, 2, 2, "hide-slide S, show-slide S");
        Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
        if (!slide.m_pContainer)
            SlideRefuse(operation, "the slide has no record to mark");
        slide.SetHidden(verb == "hide-slide");
    } else if (verb == "background") {
        SlideNeed(operation, 3, 3, "background S RRGGBB");
        Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
        uint32_t color = 0;
        // Only a colour is accepted here. "none" and a file path, which the package route takes,
        // end in this refusal.
        if (!ReadColorWord(operation.words[2], &color))
            SlideRefuse(operation, "a PPT deck's background takes RRGGBB here");
        if (!slide.m_pContainer)
            SlideRefuse(operation, "the slide has no record to hold a background");
        slide.SetBackgroundColor(ColorTransformHelper::RGBAToClientColor(color));
    } else if (verb == "move-slide") {
        SlideNeed(operation, 3, 3, "move-slide S TO");
        Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
        uint32_t from = ReadOperationCount(operation, operation.words[1], "S") - 1;
        uint32_t to = ReadOperationCount(operation, operation.words[2], "TO");
        // This test also keeps to - 1 below from wrapping when TO is 0. The index passed on is
        // worked out as in ApplySlideStructure.
        if (to == 0 || to > presentation.GetSlideCount())
            SlideRefuse(operation, "TO is a slide number from 1 to the last");
        if (!slide.m_pContainer)
            SlideRefuse(operation, "the slide has no record to move");
        // The slide becomes slide TO.
        presentation.MoveSlide(from, to - 1 > from ? to : to - 1);
    } else if (verb == "delete-slide") {
        SlideNeed(operation, 2, 2, "delete-slide S");
        Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
        // Tested before the deletion, so a refused slide stays where it is.
        if (!slide.m_pContainer)
            SlideRefuse(operation, "the slide has no record to delete");
        presentation.DeleteSlide(ReadOperationCount(operation, operation.words[1], "S") - 1);
    } else if (verb == "duplicate-slide") {
        SlideNeed(operation, 2, 2, "duplicate-slide S");
        Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
        if (!slide.m_pContainer)
            SlideRefuse(operation, "the slide has no record to copy");
        // The number S serves unreduced as the index for the copy. Slide 2 has index 1, so index 2
        // is the place right after it, and the copy becomes slide 3.
        if (!presentation.CloneSlide(&slide, ReadOperationCount(operation, operation.words[1], "S")))
            SlideRefuse(operation, "the slide could not be copied");
    } else if (verb == "insert" || verb == "delete" || verb == "overwrite") {
        ApplyTextEdit(presentation, operation);
    } else if (verb == "replace") {
        ApplyTextReplace(presentation, operation);
    } else if (verb == "notes") {
        SlideNeed(operation, 3, 3, "notes S TEXT");
        // Called for its range check, which also makes the subtraction below valid. ApplyNotesText
        // is not used because it needs a package editor.
        ModelSlideAt(presentation, operation, operation.words[1]);
        std::string reason;
        if (!PresentationTextEdits::SetNotesText(presentation,
                ReadOperationCount(operation, operation.words[1], "S") - 1,
                ReadOperationText(operation, operation.words[2], kNotesText), &reason))
            SlideRefuse(operation, reason);
    } else if (verb == "add-shape") {
        // Exactly seven words are taken, as a shape has no description here.
        SlideNeed(operation, 7, 7, "add-shape S PRESET X Y W H");
        Slide& slide = ModelSlideAt(presentation, operation, operation.words[1]);
        const std::array<double, 4> values = ReadRecordFrame(operation);
        const std::u16string preset = ReadOperationText(operation, operation.words[2], kSlideName);
        if (!slide.m_pContainer)
            SlideRefuse(operation, "the slide has no record to add to");
        // The constructors for simple shapes take two corners, so sizes become an end corner: X 1,
        // Y 2, W 3, H 4 gives (1, 2) to (4, 6). NewComplexShape_ in the last case is given the
        // width and height instead.
        const double x1 = values[0], y1 = values[1], x2 = values[0] + values[2], y2 = values[1] + values[3];
        // The model's own kind for the presets it has one for.
        KelmoObjectBase* made = nullptr;
        // Presets are matched by exact name. The four regular ones share NewPolygon and differ in
        // the number of sides, with octagon as the remaining case of the inner choice. A name
        // without a branch goes to NewComplexShape_, and the test after the chain decides whether
        // the result can be kept.
        if (preset == u"rect")
            made = slide.NewRectangle(x1, y1, x2, y2);
        else if (preset == u"ellipse")
            made = slide.NewEllipse(x1, y1, x2, y2);
        else if (preset == u"triangle")
            made = slide.NewIsoscelesTriangle(x1, y1, x2, y2);
        else if (preset == u"rtTriangle")
            made = slide.NewRightAngledTriangle(x1, y1, x2, y2, false);
        else if (preset == u"line")
            made = slide.NewLine(x1, y1, x2, y2);
        else if (preset == u"diamond" || preset == u"pentagon" || preset == u"hexagon" || preset == u"octagon")
            made = slide.NewPolygon(x1, y1, x2, y2,
                preset == u"diamond"        ? 4
                    : preset == u"pentagon" ? 5
                    : preset == u"hexagon"  ? 6
                                            : 8);
        else
            made = slide.NewComplexShape_(x1, y1, values[2], values[3], String::Create(preset).get());
        // A preset the records take no shape type for, or a drawing kept
        // as bytes, would change the model alone.
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(made);
        // A shape without a record is deleted again before the refusal, so a preset that cannot be
        // written leaves no object behind.
        if (!shape || !shape->m_pGroupOrShapeContainer) {
            if (made)
                slide.DeleteObject(made);
            SlideRefuse(operation, "no '" + operation.words[2] + "' shape could be written into the slide's records");
        }
    } else if (verb == "add-picture") {
        ApplyRecordPicture(presentation, operation);
    } else if (verb == "new-slide") {
        ApplyRecordNewSlide(presentation, operation);
    } else {
        SlideRefuse(operation, "unknown operation");
    }
}

// The text is laid out by hand, with the forms on the left and the explanations aligned in a
// second column. Verbs and keys are listed as the package route takes them, and the record route
// accepts fewer of the keys. When a verb, key or accepted word changes in the helpers above, this
// text has to follow, as nothing ties the two together.
std::string SlideEditHelp()
{
    return "  insert P:OFF TEXT        TEXT at character OFF of paragraph P (kelmo text\n"
           "                           order from 0, notes after their slide's); table\n"
           "                           cells are refused\n"
           "  delete P:OFF LEN         LEN characters from there\n"
           "  overwrite P:OFF LEN TEXT the LEN characters replaced by TEXT\n"
           "  replace OLD NEW          every occurrence of OLD by NEW\n"
           "  notes S TEXT             slide S's notes\n"
           "  new-slide S LAYOUT       a new slide S on the layout (type number or name;\n"
           "                           a missing type 19, 10, 22 or 0 is made)\n"
           "  duplicate-slide S        a copy of slide S after it\n"
           "  move-slide S TO          slide S becomes slide TO\n"
           "  delete-slide S, hide-slide S, show-slide S\n"
           "  background S none|RRGGBB|FILE\n"
           "  add-shape S PRESET X Y W H, add-picture S FILE X Y W H [DESCRIPTION]\n"
           "                           lengths in inches, or with cm or pt\n"
           "  delete-shape S H         object H of slide S (dump shapes order, from 0)\n"
           "  z-order S H front|back|forward|backward\n"
           "  shape S H KEY=VALUE...   fill (none|RRGGBB), opacity (0-1), line\n"
           "                           (none|RRGGBB), width, dash (solid|dot|dash|lgDash|\n"
           "                           sysDot), head, tail (off|arrow|stealth|diamond|\n"
           "                           oval|none|triangle), rotate (degrees), flipH, flipV,\n"
           "                           x, y, w, h, hidden (1|0), anchor (top|middle|bottom,\n"
           "                           -centred), round (ratio|none), textbox (1|0)\n";
}

} // namespace kelmo::tool
