/*
 * Carries out textual edit operations on a plain-text document model. A PlainTextEditSession
 * attaches a view and a line width to the document, and its apply() splits one operation, picks
 * the branch for its verb and refuses what it can't read. Places such as P:OFF become insertion
 * points, LEN turns them into selections, and the edit is asked of the container that holds them,
 * a table cell or the document. Copy and paste go through one pasteboard shared by the whole run.
 * The session also keeps the held positions and a flag for layout put off by typing and table
 * operations, which the next other operation or the destructor settles.
 */
#include "PlainTextEditOps.h"

#include "Command.h"
#include "CommandFiles.h"
#include "EditOperationWords.h"
#include "OutputQuoting.h"
#include "WordEditOps.h"

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pasteboard.h"
#include "App/Classes/WordProcessor/Table.h"

#if defined(KELMO_HAVE_PLAINTEXT_PICTURES)
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#endif

#include "Engine/DocumentService/DocumentService.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace kelmo::tool {

namespace {

// A new paragraph is \r (or \p); a line break has no place in a plain-text
// paragraph.
constexpr TextBreaks kPlainText { 0, u'\r', "a plain-text paragraph" };

// The width the session breaks lines at: the editor's, in view units.
constexpr int32_t kEditWidth = 320;

// The run's pasteboard: copy and paste without FILE share it.
class RunPasteboard final : public wp::Pasteboard {
public:
    void setData(Ref<Data> bytes, std::string_view type) override
    {
        // Starts the contents afresh, while addItems adds to what is there.
        m_items.clear();
        m_items.emplace_back(std::string(type), std::move(bytes));
    }
    void addItems(const std::vector<std::pair<std::string, Ref<Data>>>& items) override
    {
        m_items.insert(m_items.end(), items.begin(), items.end());
    }
    RefPtr<Data> dataForPasteboardType(std::string_view type) override
    {
        // The type has to match exactly, and the first of several items with the same type is the
        // one returned.
        for (const auto& [name, bytes] : m_items) {
            if (name == type)
                return bytes.get();
        }
        return nullptr;
    }
    const std::vector<std::pair<std::string, Ref<Data>>>& items() const noexcept { return m_items; }

private:
    std::vector<std::pair<std::string, Ref<Data>>> m_items;
};

RunPasteboard& TheRunPasteboard()
{
    // Made at the first call and kept until the program ends, so what one session copies a later
    // session of the same run can paste.
    static RunPasteboard board;
    return board;
}

bool EndsWithTxt(const std::string& path)
{
    // Decides for copy and paste whether FILE holds plain text or an object list.
    return OutputNameKindOf(path) == OutputNameKind::Text;
}

void Need(const EditOperation& operation, size_t low, size_t high, const char* form)
{
    // The bounds count the verb too: "delete P:OFF LEN" is three words.
    if (operation.words.size() < low || operation.words.size() > high)
        RefuseEditOperation(operation, std::string("the form is ") + form);
}

// Every paragraph in "kelmo text" order.
void ParagraphsInOrder(const wp::BaseChildObject& node, std::vector<wp::Paragraph*>& out)
{
    // Paragraphs inside cells are numbered where their table stands. With a paragraph, a table of
    // one row and two one-paragraph cells, and another paragraph, the cells hold 1 and 2 and the
    // last paragraph is 3.
    for (const Ref<wp::BaseChildObject>& child : node.objects()) {
        if (auto* paragraph = DynamicCast<wp::Paragraph>(child.get()))
            out.push_back(paragraph);
        else if (DynamicCast<wp::Table>(child.get())) {
            // A table's objects are its rows and a row's are its cells; the recursion into a cell
            // also finds tables nested there.
            for (const Ref<wp::BaseChildObject>& row : child->objects()) {
                for (const Ref<wp::BaseChildObject>& cell : row->objects())
                    ParagraphsInOrder(*cell, out);
            }
        }
    }
}

// Every table in document order, nested ones depth first; the walk stops
// once it has more than wanted (a place names one table: the walk need not
// pass every cell of the ones after it).
void TablesInOrder(
    const wp::BaseChildObject& node, std::vector<wp::Table*>& out, size_t wanted = static_cast<size_t>(-1))
{
    for (const Ref<wp::BaseChildObject>& child : node.objects()) {
        // With wanted 1 the walk ends once two tables are in the list, so index 1 is filled if it
        // exists. The default is the largest size, which the list never passes.
        if (out.size() > wanted)
            return;
        if (auto* table = DynamicCast<wp::Table>(child.get())) {
            // Added before its cells are walked, so an outer table has a lower number than the
            // tables inside it.
            out.push_back(table);
            for (const Ref<wp::BaseChildObject>& row : child->objects()) {
                for (const Ref<wp::BaseChildObject>& cell : row->objects()) {
                    if (out.size() > wanted)
                        return;
                    TablesInOrder(*cell, out, wanted);
                }
            }
        }
    }
}

uint32_t Number(const EditOperation& operation, std::string_view word, const char* what)
{
    return ReadOperationCount(operation, word, what);
}

// The position of P:OFF or tT.rR.cC:P:OFF.
wp::InsertionPoint ParsePlace(wp::Document& document, const EditOperation& operation, const std::string& word)
{
    std::string rest = word;
    const wp::BaseChildObject* scope = &document;
    std::vector<wp::Paragraph*> paragraphs;
    if (!rest.empty() && rest[0] == 't') {
        // For "t0.r1.c2:3:5" the marks are found at 2 (".r"), 5 (".c") and 8 (the first colon),
        // which gives table 0, row 1 and cell 2, with "3:5" left over. The order test keeps the
        // substring lengths below from going negative.
        const size_t colon = rest.find(':');
        const size_t r = rest.find(".r");
        const size_t c = rest.find(".c");
        if (colon == std::string::npos || r == std::string::npos || c == std::string::npos || !(r < c && c < colon))
            RefuseEditOperation(operation, "'" + word + "' is not tT.rR.cC:P:OFF");
        const uint32_t t = Number(operation, rest.substr(1, r - 1), "table");
        const uint32_t row = Number(operation, rest.substr(r + 2, c - r - 2), "row");
        const uint32_t cell = Number(operation, rest.substr(c + 2, colon - c - 2), "cell");
        std::vector<wp::Table*> tables;
        // Passing t as the bound fills the list just far enough for tables[t], or leaves it too
        // short when there is no such table.
        TablesInOrder(document, tables, t);
        if (t >= tables.size())
            RefuseEditOperation(operation, "there is no table " + std::to_string(t));
        // A missing row or cell shows up as null here; the row is tested before it is asked for a
        // cell.
        wp::BaseChildObject* rowNode = tables[t]->objectAtIndex(row);
        wp::BaseChildObject* cellNode = rowNode ? rowNode->objectAtIndex(cell) : nullptr;
        if (!cellNode)
            RefuseEditOperation(operation, "there is no such row or cell in table " + std::to_string(t));
        scope = cellNode;
        // Counts just the paragraphs standing directly in the cell. Those of a table nested in it
        // are reached through that table's own number, unlike in the plain P:OFF form, which
        // counts cell paragraphs at all depths.
        for (const Ref<wp::BaseChildObject>& child : cellNode->objects()) {
            if (auto* paragraph = DynamicCast<wp::Paragraph>(child.get()))
                paragraphs.push_back(paragraph);
        }
        // From here on both forms are the same P:OFF.
        rest = rest.substr(colon + 1);
    } else
        ParagraphsInOrder(*scope, paragraphs);
    const size_t colon = rest.find(':');
    if (colon == std::string::npos)
        RefuseEditOperation(operation, "'" + word + "' is not P:OFF");
    const uint32_t p = Number(operation, rest.substr(0, colon), "paragraph");
    const uint32_t offset = Number(operation, rest.substr(colon + 1), "offset");
    if (p >= paragraphs.size())
        RefuseEditOperation(operation, "there is no paragraph " + std::to_string(p));
    wp::Paragraph& paragraph = *paragraphs[p];
    // An offset equal to the count is allowed and means the place after the last character: a
    // paragraph of 5 characters takes 0 to 5.
    if (offset > paragraph.getCharacterCount())
        RefuseEditOperation(operation,
            "paragraph " + std::to_string(p) + " has " + std::to_string(paragraph.getCharacterCount()) + " characters");
    wp::InsertionPoint ip;
    // Turns the character offset into the block and the index within it that the model's editing
    // calls work on.
    paragraph.updateInsertionPoint(ip, offset);
    return ip;
}

// Where one point stands, for telling whether a step moved.
std::pair<wp::Paragraph*, uint32_t> Where(const wp::InsertionPoint& ip)
{
    // Compares by paragraph and character index, not by block. The end of one block and the start
    // of the next are therefore the same place, which is what RangeOf and Backspace rely on to
    // notice a step that moved nothing.
    return { ip.paragraph.get(), ip.paragraph ? ip.paragraph->charIndexOfInsertionPoint(ip) : 0 };
}

wp::DocumentObjectContainer& ContainerOf(wp::Document& document, const wp::InsertionPoint& ip)
{
    // A point without a paragraph, or one whose parent is no container, falls back to the
    // document.
    auto* container = ip.paragraph ? DynamicCast<wp::DocumentObjectContainer>(ip.paragraph->parent()) : nullptr;
    return container ? *container : document;
}

// The container that holds both ends.
wp::DocumentObjectContainer& ContainerOf(wp::Document& document, const wp::SelectionRange& range)
{
    // Climbs from the end's paragraph looking for the start's container. A start in the body and
    // an end in a cell meet at the document, two places in one cell give that cell, and places in
    // two sibling cells fall back to the document.
    wp::DocumentObjectContainer& first = ContainerOf(document, range.ipstart);
    for (wp::BaseChildObject* node = range.ipend.paragraph; node; node = node->parent()) {
        if (node == &first)
            return first;
    }
    return document;
}

// The selection from the place over LEN caret steps.
wp::SelectionRange RangeOf(
    wp::Document& document, const EditOperation& operation, const std::string& place, const std::string& count)
{
    wp::SelectionRange range;
    range.ipstart = ParsePlace(document, operation, place);
    // The end starts on the start and walks forward, so a range never runs backwards and LEN 0
    // leaves both at one place.
    range.ipend = range.ipstart;
    const uint32_t length = Number(operation, count, "LEN");
    for (uint32_t n = 0; n < length; ++n) {
        // A step that lands on the same character (into an empty block)
        // is no character: it counts once it moves on.
        const auto before = Where(range.ipend);
        bool moved = true;
        // The container is looked up again for each move, since the last one may have carried the
        // end into another.
        while (moved && Where(range.ipend) == before)
            moved = ContainerOf(document, range.ipend).moveForwards(range.ipend);
        if (!moved)
            RefuseEditOperation(operation, "LEN " + std::to_string(length) + " runs past the end");
    }
    // LEN 0 is a caret rather than a selection. Callers test this flag to choose between the
    // model's insertion-point and range calls.
    range.selected = length > 0;
    return range;
}

void Type(wp::Document& document, wp::InsertionPoint& ip, std::u16string_view text)
{
    // The caller's insertion point is moved along by each write, so afterwards it stands behind
    // the typed text. The container is found anew for each character from where the point then is.
    for (size_t i = 0; i < text.size(); ++i) {
        wp::DocumentObjectContainer& container = ContainerOf(document, ip);
        if (text[i] == u'\r') {
            // The model takes a paragraph break as "\n", while operation texts carry it as \r.
            container.writeCharacter(u"\n", ip);
            continue;
        }
        // One character: a surrogate pair goes in whole.
        size_t n = 1;
        // A high surrogate without its low half goes in alone as one unit; the length test keeps
        // the look ahead inside the text.
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF)
            n = 2;
        container.writeCharacter(text.substr(i, n), ip);
        // Skips the low half already written; the loop's own step covers the first unit.
        i += n - 1;
    }
}

// Deletes up to the given number of characters before the point. Asking for more than there are is
// no error, in contrast to a LEN that runs past the end.
void Backspace(wp::Document& document, wp::InsertionPoint& ip, uint32_t times)
{
    for (uint32_t n = 0; n < times; ++n) {
        const auto before = Where(ip);
        // Removing an empty block moves nothing: it is no character, and
        // the step goes on; at the very start nothing moves at all.
        const size_t blocks = ip.paragraph ? ip.paragraph->objectCount() : 0;
        // The block count is taken before the deletions change it. A paragraph of 3 blocks gets at
        // most 4 tries: one for each block that might be empty and one for a real character. The
        // bound is what ends the loop at the start of the document.
        for (size_t guard = 0; guard <= blocks && Where(ip) == before; ++guard)
            ContainerOf(document, ip).deleteCharacterBeforeInsertionPoint(ip);
        if (ip.paragraph)
            ip.paragraph->recalculateLines();
    }
}

std::vector<std::pair<std::string, std::string>> KeyValues(const EditOperation& operation, size_t from)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = from; i < operation.words.size(); ++i) {
        const std::string& word = operation.words[i];
        // Splits at the first '=', so a value may contain more of them: "font=A=B" is the key font
        // with the value "A=B". An empty value passes here and is left to the key's own reader.
        // Pairs keep their order, repeats included.
        const size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0)
            RefuseEditOperation(operation, "'" + word + "' is not KEY=VALUE");
        pairs.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    if (pairs.empty())
        RefuseEditOperation(operation, "KEY=VALUE is needed");
    return pairs;
}

// RRGGBB as the model's colour: red in the top byte, alpha (opaque) low.
uint32_t ModelColor(const EditOperation& operation, const std::string& key, const std::string& value)
{
    // A leading '#' is optional. "FF8000" is read as 0xFF8000 and returned as 0xFF8000FF.
    std::string_view hex = value;
    if (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    uint32_t rgb = 0;
    bool valid = hex.size() == 6;
    for (char c : hex) {
        const int digit = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'             ? c - 'a' + 10
            : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                               : -1;
        // A bad digit counts as 0 and clears valid for good. The arithmetic is unsigned, so a
        // value with too many digits merely wraps before it is refused below.
        valid = valid && digit >= 0;
        rgb = rgb * 16 + static_cast<uint32_t>(std::max(digit, 0));
    }
    if (!valid)
        RefuseEditOperation(operation, key + " takes RRGGBB, not '" + value + "'");
    return (rgb << 8) | 0xFF;
}

// Font names must match exactly, case included, and the lowest index wins when a name appears
// twice. A null name marks the end of the list.
int32_t FontIndexOf(const EditOperation& operation, const std::string& name)
{
    Ref<String> wanted = String::CreateFromUTF8Lossy(name);
    // The list is the app's; a bound keeps a list without an end finite.
    for (int32_t i = 0; i < 100000; ++i) {
        const String* shown = wp::FontDisplayNameFromIndex(i);
        if (!shown)
            break;
        if (shown->View() == wanted->View())
            return i;
    }
    // Ends the function without a return value, which holds because RefuseEditOperation doesn't
    // come back.
    RefuseEditOperation(operation, "no font '" + name + "' in the font list");
}

// Collects all the keys into one change before anything is applied, so an unknown key is refused
// with the text still unstyled. If a key is repeated, its last value stands.
Ref<wp::StyleChange> StyleChangeOf(const EditOperation& operation, size_t from)
{
    Ref<wp::StyleChange> change = wp::StyleChange::Create();
    for (const auto& [key, value] : KeyValues(operation, from)) {
        if (!ReadPlainTextStyleKey(operation, *change, key, value))
            RefuseEditOperation(operation, "unknown key '" + key + "'");
    }
    return change;
}

// A length in view units (80 to the inch): inches, or with pt, cm, in.
double ViewUnits(const EditOperation& operation, const std::string& value, const char* what)
{
    // Half an inch, or 36pt, comes out as 40 units.
    return ReadOperationLength(operation, value, what) * 80.0;
}

void ApplyParagraph(wp::Document& document, const EditOperation& operation)
{
    // Four words are the least: the verb, the place, LEN and one pair.
    if (operation.words.size() < 4)
        RefuseEditOperation(operation, "the form is paragraph P:OFF LEN KEY=VALUE...");
    wp::SelectionRange range = RangeOf(document, operation, operation.words[1], operation.words[2]);
    const bool caret = !range.selected;
    // Pairs take effect one by one, in the order given. A pair refused later on comes after the
    // earlier ones have already changed the model, unlike in format.
    for (const auto& [key, value] : KeyValues(operation, 3)) {
        wp::DocumentObjectContainer& container = ContainerOf(document, range);
        if (key == "align") {
            // The position in this list is the number handed to setAlignment, so the order
            // matters: left is 0, center 1, right 2 and justify 3.
            static const char* const kNames[] = { "left", "center", "right", "justify" };
            int32_t alignment = -1;
            for (int32_t i = 0; i < 4; ++i) {
                if (value == kNames[i])
                    alignment = i;
            }
            if (alignment < 0)
                RefuseEditOperation(operation, "align is left, center, right or justify");
            if (caret)
                container.setAlignment(alignment, range.ipstart);
            else
                container.setAlignment(alignment, range);
        } else if (key == "line") {
            const double multiple = ReadOperationNumber(operation, value, "line", 0.01, 100);
            if (caret)
                container.setLineSpacingMultiplier(multiple, range.ipstart);
            else
                container.setLineSpacingMultiplier(multiple, range);
        } else if (key == "before" || key == "after") {
            const double units = ViewUnits(operation, value, key.c_str());
            // Written as a negated test so that a value that is not a number is refused as well.
            if (!(units >= 0))
                RefuseEditOperation(operation, key + " is not negative");
            if (key == "before")
                caret ? container.setParagraphTopMargin(units, range.ipstart)
                      : container.setParagraphTopMargin(units, range);
            else
                caret ? container.setParagraphBottomMargin(units, range.ipstart)
                      : container.setParagraphBottomMargin(units, range);
        } else
            RefuseEditOperation(operation, "unknown key '" + key + "'");
    }
}

void ApplyList(wp::Document& document, const EditOperation& operation)
{
    Need(operation, 4, 4, "list P:OFF LEN bullet|number|none");
    wp::SelectionRange range = RangeOf(document, operation, operation.words[1], operation.words[2]);
    const std::string& kind = operation.words[3];
    if (kind != "bullet" && kind != "number" && kind != "none")
        RefuseEditOperation(operation, "a list is bullet, number or none");
    // The three words become two switches: bullet is on without numbering, number is on with it,
    // and none is off.
    const bool on = kind != "none";
    const bool numbering = kind == "number";
    wp::DocumentObjectContainer& container = ContainerOf(document, range);
    // Set, not toggled: a bulleted paragraph asked for numbers takes them.
    if (on) {
        // The model has one question for a selection and another for a caret, so LEN 0 asks about
        // the paragraph at the place.
        const bool already = range.selected ? container.IsBulletedAtSelectionRange(range)
                                            : container.IsBulletedAtInsertionPoint(range.ipstart);
        // Takes the old list off first; the call after this block then sets the wanted kind from a
        // paragraph without one.
        if (already) {
            if (range.selected)
                container.bullet(false, range, false, false);
            else
                container.bullet(false, range.ipstart, false, false);
        }
    }
    if (range.selected)
        container.bullet(on, range, numbering, false);
    else
        container.bullet(on, range.ipstart, numbering, false);
}

void ApplyIndent(wp::Document& document, const EditOperation& operation, bool right)
{
    // Both verbs share this function, so the form shown in a refusal has to follow the direction.
    Need(operation, 3, 3, right ? "indent P:OFF LEN" : "outdent P:OFF LEN");
    wp::SelectionRange range = RangeOf(document, operation, operation.words[1], operation.words[2]);
    wp::DocumentObjectContainer& container = ContainerOf(document, range);
    if (!range.selected)
        right ? container.indentRightAtInsertionPoint(range.ipstart)
              : container.indentLeftAtInsertionPoint(range.ipstart);
    else
        right ? container.indentRightAtSelectionRange(range) : container.indentLeftAtSelectionRange(range);
}

void ApplyPicture(wp::Document& document, const EditOperation& operation)
{
    Need(operation, 3, 4, "picture P:OFF FILE [ratio=N]");
    wp::InsertionPoint ip = ParsePlace(document, operation, operation.words[1]);
    // The ratio is in thousandths: 1000 is the picture's own size and 500 half of it. The upper
    // bound of 65535 is the most the 16-bit variable holds.
    uint16_t ratio = 1000;
    if (operation.words.size() == 4) {
        const std::string& word = operation.words[3];
        // Tests for the prefix at the start of the word; the 6 characters of "ratio=" are then cut
        // off to leave the number.
        if (word.rfind("ratio=", 0) != 0)
            RefuseEditOperation(operation, "'" + word + "' is not ratio=N");
        ratio = static_cast<uint16_t>(ReadOperationNumber(operation, word.substr(6), "ratio", 1, 65535));
    }
    Ref<Data> bytes = ReadWholeFile(operation.words[2]);
    // Having no picture layer is refused in the same way as a file it can't decode. Both are
    // settled before insertImage, so neither leaves a half-made picture behind.
    const wp::PictureLayer* layer = wp::CurrentPictureLayer();
    RefPtr<wp::Picture> picture = layer ? layer->decode(bytes->Span()) : nullptr;
    if (!picture)
        RefuseEditOperation(operation, operation.words[2] + " is no picture this kelmo reads");
    Ref<wp::ImageBlock> made = ip.paragraph->insertImage(picture, ip, ratio);
    (void)made;
    ip.paragraph->recalculateLines();
}

void ApplyCopy(wp::Document& document, const EditOperation& operation)
{
    Need(operation, 3, 4, "copy P:OFF LEN [FILE]");
    wp::SelectionRange range = RangeOf(document, operation, operation.words[1], operation.words[2]);
    wp::DocumentObjectContainer& container = ContainerOf(document, range);
    RunPasteboard& board = TheRunPasteboard();
    // copySelection writes to whatever pasteboard is the general one, so the run's board takes
    // that role for the call and the former one is put back right after.
    wp::Pasteboard* previous = wp::Pasteboard::generalPasteboard();
    wp::Pasteboard::setGeneralPasteboard(&board);
    container.copySelection(range);
    wp::Pasteboard::setGeneralPasteboard(previous);
    if (operation.words.size() == 4) {
        const std::string& path = operation.words[3];
        // The name of FILE picks the item: a text name gets the plain text, other names the object
        // list. Writing it takes nothing off the board, so a later paste without FILE still finds
        // the copy.
        RefPtr<Data> item = board.dataForPasteboardType(
            EndsWithTxt(path) ? wp::kPlainTextPasteboardType : wp::kDocumentPasteboardType);
        if (!item)
            RefuseEditOperation(operation, "the copy made no such item");
        WriteWholeFile(path, item->Span());
    }
}

void ApplyPaste(wp::Document& document, const EditOperation& operation)
{
    Need(operation, 2, 3, "paste P:OFF [FILE]");
    wp::InsertionPoint ip = ParsePlace(document, operation, operation.words[1]);
    // This branch leaves both pasteboards alone: the text is typed at the place like an insert.
    if (operation.words.size() == 3 && EndsWithTxt(operation.words[2])) {
        // Plain text is typed in, its line ends paragraph breaks.
        Ref<Data> bytes = ReadWholeFile(operation.words[2]);
        Ref<String> text = String::CreateFromUTF8Lossy(
            std::string_view(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()));
        std::u16string units;
        for (size_t i = 0; i < text->View().size(); ++i) {
            const char16_t unit = text->View()[i];
            // Drops the \r of a \r\n pair, and the \n then becomes the break. "a\r\nb\nc" turns
            // into "a\rb\rc", two breaks, where keeping both units would make an empty paragraph.
            // A lone \r stays a break.
            if (unit == u'\r' && i + 1 < text->View().size() && text->View()[i + 1] == u'\n')
                continue;
            units += unit == u'\n' ? u'\r' : unit;
        }
        Type(document, ip, units);
        return;
    }
    // A board of its own for FILE, so pasting a file doesn't replace what the run has copied. It
    // must outlive the paste call, as the general pasteboard points to it until then.
    RunPasteboard fromFile;
    RunPasteboard* board = &TheRunPasteboard();
    if (operation.words.size() == 3) {
        fromFile.setData(ReadWholeFile(operation.words[2]), wp::kDocumentPasteboardType);
        board = &fromFile;
    }
    // Checked before the swap, so a refusal here leaves the general pasteboard as it was.
    if (!board->dataForPasteboardType(wp::kDocumentPasteboardType))
        RefuseEditOperation(operation, "the clipboard holds nothing to paste");
    wp::Pasteboard* previous = wp::Pasteboard::generalPasteboard();
    wp::Pasteboard::setGeneralPasteboard(board);
    std::vector<Ref<wp::DocumentObject>> pasted = ContainerOf(document, ip).pasteAtInsertionPoint(ip);
    // Put back before the result is looked at, because the refusal below leaves the function.
    wp::Pasteboard::setGeneralPasteboard(previous);
    if (pasted.empty())
        RefuseEditOperation(operation, "the clipboard's bytes are no object list; nothing pasted");
    // Finds the container again from the insertion point, which the paste was free to move.
    ContainerOf(document, ip).recalculateLines();
}

} // namespace

// Reads one style key into the change and returns false for a key it doesn't know, leaving the
// refusal to the caller. A value that can't be read is refused here.
bool ReadPlainTextStyleKey(
    const EditOperation& operation, wp::StyleChange& change, const std::string& key, const std::string& value)
{
    // In these branches the comma sets the value first and its mask bit second. The mask records
    // which fields were given, so bold=0 differs from no bold key at all.
    if (key == "bold")
        change.bold = ReadOperationFlag(operation, key, value), change.mask |= wp::StyleChange::kBold;
    else if (key == "italic")
        change.italic = ReadOperationFlag(operation, key, value), change.mask |= wp::StyleChange::kItalic;
    else if (key == "underline")
        change.underline = ReadOperationFlag(operation, key, value), change.mask |= wp::StyleChange::kUnderline;
    else if (key == "size") {
        // A size the clipboard's 32-bit field and a font can hold.
        change.fontSize = ReadOperationNumber(operation, value, "size", 1, 1638);
        change.mask |= wp::StyleChange::kSize;
    } else if (key == "font")
        change.fontNameIndex = FontIndexOf(operation, value), change.mask |= wp::StyleChange::kFont;
    else if (key == "color")
        change.color = ModelColor(operation, key, value), change.mask |= wp::StyleChange::kColor;
    else if (key == "highlight")
        change.backColor = ModelColor(operation, key, value), change.mask |= wp::StyleChange::kBackColor;
    else
        return false;
    return true;
}

// This function and the three after it open the file-local helpers to other sources, so places,
// colours and pairs are read by the same rules there.
uint32_t ReadPlainTextColor(const EditOperation& operation, const std::string& key, const std::string& value)
{
    return ModelColor(operation, key, value);
}

std::vector<std::pair<std::string, std::string>> ReadPlainTextKeyValues(const EditOperation& operation, size_t from)
{
    return KeyValues(operation, from);
}

wp::InsertionPoint ParsePlainTextPlace(wp::Document& document, const EditOperation& operation, const std::string& word)
{
    return ParsePlace(document, operation, word);
}

void PlainTextTablesInOrder(const wp::BaseChildObject& node, std::vector<wp::Table*>& out, size_t wanted)
{
    TablesInOrder(node, out, wanted);
}

// Every occurrence a forward search from the start finds (as find finds
// it: case ignored unless --case, any neighbours unless --word), each
// deleted and NEW typed in its place; the search goes on after the typed
// text, so NEW is never searched again.
void ApplyReplace(wp::Document& document, const EditOperation& operation)
{
    bool caseSensitive = false;
    bool wholeWord = false;
    size_t at = 1;
    // Options stand before OLD, and the first word that is none ends the loop, leaving at on OLD.
    for (; at < operation.words.size() && IsReplaceOption(operation.words[at]); ++at) {
        const std::string& option = operation.words[at];
        if (option == "--case")
            caseSensitive = true;
        else if (option == "--word")
            wholeWord = true;
        else
            RefuseEditOperation(operation, "--begins and --ends are word processing's");
    }
    // Exactly two words must remain: for "replace --case a b", at is 2 and there are 4 words.
    if (operation.words.size() != at + 2)
        RefuseEditOperation(operation, "the form is replace [--case] [--word] OLD NEW");
    const std::u16string old = ReadOperationText(operation, operation.words[at], kPlainText);
    const std::u16string value = ReadOperationText(operation, operation.words[at + 1], kPlainText);
    // An empty OLD changes nothing and is not an error. Both texts have been read by then, so a
    // malformed one is still refused.
    if (old.empty())
        return;
    wp::InsertionPoint ip;
    document.moveInsertionPointToStart(ip);
    wp::SelectionRange range;
    // One layout after the run, not one a replacement.
    wp::DocumentObjectContainer::DeferredLayout deferred(document);
    // Replacing "a" with "aa" in "aba" gives "aabaa" and stops: Type leaves ip behind the new
    // text, and the next search begins there. Without that, the loop would find its own output
    // again and never end.
    while (document.searchText(old, true, ip, range, caseSensitive, wholeWord)) {
        wp::DocumentObjectContainer& container = ContainerOf(document, range);
        // The search fills in the two ends; the flag marks them as a selection for the deletion
        // and is cleared again before the next search.
        range.selected = true;
        container.deleteCharactersInRange(range, false);
        if (range.ipstart.paragraph)
            range.ipstart.paragraph->recalculateLines();
        // The start is where the deleted text stood, so NEW goes in at that place.
        ip = range.ipstart;
        Type(document, ip, value);
        range.selected = false;
    }
}

// The document is given the address of the view, so the state lives on the heap and keeps that
// address as long as the session exists.
struct PlainTextEditSession::State {
    explicit State() : view(1.0) { }
    wp::FixedMetricView view;
    // The caret and selection "hold" sets, kept as the model keeps a view's
    // positions: holding their nodes, never moved by the later edits.
    wp::InsertionPoint heldCaret;
    wp::SelectionRange heldSelection;
    // Tells "nothing held yet" from a held position; the held operation is refused until a hold
    // has set it.
    bool holding = false;
    // The whole document's layout, left for later by an operation that lays
    // out only what it changed.
    bool layoutPending = false;
};

namespace {

// Typing and the table operations re-break and lay out their own container;
// no later one of them reads the document's positions, so a script of them
// lays out the document once, not once an operation.
bool LaysOutItsOwnContainer(const std::string& verb)
{
    // A verb belongs here only if it lays out what it changes and doesn't depend on positions
    // elsewhere in the document. After three inserts and a delete, the put-off layout runs once,
    // just before the delete.
    for (const char* each :
        { "insert", "table", "table-style", "shade", "row-insert", "column-insert", "row-delete", "column-delete" }) {
        if (verb == each)
            return true;
    }
    return false;
}

// How many of the document's live positions (every index of every block of
// every paragraph in the tree) are the point: 1 for a point in the tree, 0
// for one whose nodes an edit removed or shortened past its index.
size_t LivePositionsSameAs(wp::Document& document, const wp::InsertionPoint& point)
{
    std::vector<wp::Paragraph*> paragraphs;
    ParagraphsInOrder(document, paragraphs);
    size_t same = 0;
    wp::InsertionPoint live;
    for (wp::Paragraph* paragraph : paragraphs) {
        // The point is put together by hand from paragraph, block and index, so it names just
        // nodes found in the tree now and can show whether the held one is still among them.
        live.paragraph = paragraph;
        for (const Ref<wp::BaseChildObject>& child : paragraph->objects()) {
            auto* block = DynamicCast<wp::Block>(child.get());
            if (!block)
                continue;
            live.block = block;
            // The index runs up to and including the block's length: a block of 3 units has 4
            // positions. The end of one block and the start of the next are tried separately.
            for (uint32_t index = 0; index <= block->blockLength(); ++index) {
                live.uiBlockIndex = index;
                same += live.isSameAs(point) ? 1 : 0;
            }
        }
    }
    return same;
}

// One line for a held point: its place in the tree (P:OFF, OFF its
// paragraph's units before the block plus the index), or "orphan" and the
// text of the removed paragraph it still names; and the live positions it is.
std::string DescribeHeld(wp::Document& document, const char* what, const wp::InsertionPoint& point)
{
    // The held nodes are read as they are, without being moved or mended, so the line shows what
    // the later edits did to them.
    std::string line = std::string("held ") + what + " ";
    wp::Paragraph* paragraph = point.paragraph.get();
    if (!paragraph)
        return line + "none\n";
    std::vector<wp::Paragraph*> paragraphs;
    ParagraphsInOrder(document, paragraphs);
    // Looks for the paragraph by identity, so one with the same text doesn't count as the held
    // one.
    const auto at = std::find(paragraphs.begin(), paragraphs.end(), paragraph);
    uint64_t offset = 0;
    // Adds up the blocks before the held one: with blocks of 3 and 4 units, index 2 in the second
    // gives offset 5. If the held block has left the paragraph, the loop doesn't stop early and
    // the sum covers all its blocks.
    for (const Ref<wp::BaseChildObject>& child : paragraph->objects()) {
        if (child.get() == point.block.get())
            break;
        if (auto* block = DynamicCast<wp::Block>(child.get()))
            offset += block->blockLength();
    }
    offset += point.uiBlockIndex;
    // The walk is consulted as well as the paragraph's own mark. One that isn't marked but can't
    // be reached from the document is described here too, with orphan=0.
    if (paragraph->isOrphan() || at == paragraphs.end()) {
        std::u16string text;
        for (const Ref<wp::BaseChildObject>& child : paragraph->objects()) {
            // Just text blocks give text, while other blocks still count in the offset, so the
            // offset can be larger than the quoted text is long.
            if (auto* block = DynamicCast<wp::TextBlock>(child.get()))
                text += block->view();
        }
        line += "orphan=" + std::string(paragraph->isOrphan() ? "1" : "0") + " offset=" + std::to_string(offset)
            + " text=" + PlainQuoted(std::u16string_view(text));
    } else {
        line += std::to_string(at - paragraphs.begin()) + ":" + std::to_string(offset);
    }
    return line + " same-as-live=" + std::to_string(LivePositionsSameAs(document, point)) + "\n";
}

} // namespace

PlainTextEditSession::PlainTextEditSession(wp::Document& document)
    : m_document(document),
      m_state(std::make_unique<State>())
{
#if defined(KELMO_HAVE_PLAINTEXT_PICTURES)
    // The picture layer is shared by the whole program, so one that is already set is left in
    // place.
    if (!wp::CurrentPictureLayer())
        wp::SetPictureLayer(&wp::GraphicsPictureLayer());
#endif
    m_document.registerView(&m_state->view);
    // Set before the lines are worked out, since they are broken at this width.
    m_document.setWidth(kEditWidth);
    m_document.recalculateLines();
}

// Runs the layout still owed, so a script ending in an insert leaves the document laid out. The
// view is unregistered while it still exists, because m_state is destroyed after this body. The
// document must therefore outlive the session.
PlainTextEditSession::~PlainTextEditSession()
{
    if (m_state->layoutPending)
        m_document.layoutDocumentObjects();
    m_document.unregisterView(&m_state->view);
}

void PlainTextEditSession::apply(const std::string& text)
{
    EditOperation operation = SplitEditOperation(text);
    if (operation.words.empty())
        RefuseEditOperation(operation, "an empty operation");
    wp::Document& document = m_document;
    const std::string& verb = operation.words[0];
    const bool local = LaysOutItsOwnContainer(verb);
    // Other operations may read positions anywhere in the document, so layout put off by earlier
    // typing or table work is caught up before they start.
    if (!local && m_state->layoutPending) {
        document.layoutDocumentObjects();
        m_state->layoutPending = false;
    }
    // This gives place 0:0 something to stand on, so "insert 0:0 TEXT" works on an empty file. The
    // check runs for each operation, as an earlier one may have emptied the document.
    if (document.objectCount() == 0 && verb != "undo" && verb != "redo") {
        // An empty file is one empty paragraph to the editor.
        document.makeParagraph();
        document.recalculateLines();
    }
    if (verb == "insert") {
        Need(operation, 3, 3, "insert P:OFF TEXT");
        wp::InsertionPoint ip = ParsePlace(document, operation, operation.words[1]);
        Type(document, ip, ReadOperationText(operation, operation.words[2], kPlainText));
    } else if (verb == "delete") {
        Need(operation, 3, 3, "delete P:OFF LEN");
        wp::SelectionRange range = RangeOf(document, operation, operation.words[1], operation.words[2]);
        ContainerOf(document, range).deleteCharactersInRange(range, false);
        // The deletion may join paragraphs; the one the start now stands in is the one whose lines
        // need breaking again.
        if (range.ipstart.paragraph)
            range.ipstart.paragraph->recalculateLines();
    } else if (verb == "backspace") {
        Need(operation, 2, 3, "backspace P:OFF [N]");
        wp::InsertionPoint ip = ParsePlace(document, operation, operation.words[1]);
        // Without N one character is removed.
        Backspace(document, ip, operation.words.size() == 3 ? Number(operation, operation.words[2], "N") : 1);
    } else if (verb == "overwrite") {
        Need(operation, 4, 4, "overwrite P:OFF LEN TEXT");
        // Read ahead of the deletion, so a TEXT that can't be read is refused with the old text
        // still there.
        const std::u16string value = ReadOperationText(operation, operation.words[3], kPlainText);
        wp::SelectionRange range = RangeOf(document, operation, operation.words[1], operation.words[2]);
        ContainerOf(document, range).deleteCharactersInRange(range, false);
        if (range.ipstart.paragraph)
            range.ipstart.paragraph->recalculateLines();
        // The deletion leaves the start where the new text belongs. With LEN 0 nothing is selected
        // and this amounts to an insert.
        Type(document, range.ipstart, value);
    } else if (verb == "format") {
        if (operation.words.size() < 4)
            RefuseEditOperation(operation, "the form is format P:OFF LEN KEY=VALUE...");
        wp::SelectionRange range = RangeOf(document, operation, operation.words[1], operation.words[2]);
        Ref<wp::StyleChange> change = StyleChangeOf(operation, 3);
        // With LEN 0 the style goes to the caret instead of to a stretch of text.
        if (range.selected)
            ContainerOf(document, range).applyStyle(*change, range);
        else
            ContainerOf(document, range).applyStyle(*change, range.ipstart);
    } else if (verb == "paragraph")
        ApplyParagraph(document, operation);
    else if (verb == "list")
        ApplyList(document, operation);
    else if (verb == "indent" || verb == "outdent")
        ApplyIndent(document, operation, verb == "indent");
    else if (verb == "picture")
        ApplyPicture(document, operation);
    else if (verb == "copy")
        ApplyCopy(document, operation);
    else if (verb == "paste")
        ApplyPaste(document, operation);
    else if (verb == "replace")
        ApplyReplace(document, operation);
    else if (verb == "hold") {
        Need(operation, 3, 3, "hold P:OFF LEN");
        // Copies the points as they stand now. Later operations make points of their own and don't
        // write to these, so they can go stale, which is what held reports.
        m_state->heldSelection = RangeOf(document, operation, operation.words[1], operation.words[2]);
        m_state->heldCaret = m_state->heldSelection.ipstart;
        m_state->holding = true;
    } else if (verb == "held") {
        Need(operation, 1, 1, "held");
        if (!m_state->holding)
            RefuseEditOperation(operation, "no position is held: hold P:OFF LEN first");
        // Goes to standard output as three lines: the caret, the selection's start and its end.
        // The caret and the start are the same place at the time of the hold.
        std::fputs((DescribeHeld(document, "caret", m_state->heldCaret)
                       + DescribeHeld(document, "start", m_state->heldSelection.ipstart)
                       + DescribeHeld(document, "end", m_state->heldSelection.ipend))
                       .c_str(),
            stdout);
    } else if (verb == "undo" || verb == "redo")
        RefuseEditOperation(operation, "plain text keeps no undo history yet");
    else if (!ApplyPlainTextTableOperation(document, operation))
        RefuseEditOperation(operation, "unknown operation '" + verb + "' for plain text");
    // Typing and table operations just note that the document's layout is owed; the others pay for
    // it at once, so the next operation finds positions up to date.
    if (local)
        m_state->layoutPending = true;
    else
        document.layoutDocumentObjects();
}

// The operations listed here have to match the verbs that apply() takes. Those for tables come
// from PlainTextTableHelp, joined in the middle, so the text before it must end with a line break.
std::string PlainTextEditHelp()
{
    return "Plain text (FILE.txt or --new txt) takes these operations through the\n"
           "plain-text model's editing; P:OFF is a paragraph in kelmo text order and a\n"
           "UTF-16 index in it (a picture one), tT.rR.cC:P:OFF paragraph P of a cell;\n"
           "LEN counts characters, pictures and paragraph joins:\n"
           "  insert P:OFF TEXT        typed a character at a time (\\r a paragraph break)\n"
           "  delete P:OFF LEN         the selection deleted\n"
           "  backspace P:OFF [N]      N characters before the place (1)\n"
           "  overwrite P:OFF LEN TEXT the selection typed over\n"
           "  format P:OFF LEN KEY=VALUE...  bold, italic, underline (0|1), size\n"
           "                           (points), font (a name of the font list), color,\n"
           "                           highlight (RRGGBB); LEN 0 styles the next typing\n"
           "  paragraph P:OFF LEN KEY=VALUE...  align=left|center|right|justify,\n"
           "                           line=MULTIPLE, before=, after= (inches or pt)\n"
           "  list P:OFF LEN bullet|number|none\n"
           "  indent P:OFF LEN, outdent P:OFF LEN\n"
           "  picture P:OFF FILE [ratio=N]  a PNG, shown at N thousandths\n"
           "  copy P:OFF LEN [FILE]    onto the run's clipboard; FILE gets the object\n"
           "                           list's bytes (FILE.txt: its plain text)\n"
           "  paste P:OFF [FILE]       the clipboard, or FILE's object list (FILE.txt:\n"
           "                           typed in)\n"
           "  replace [--case] [--word] OLD NEW\n"
           "                           every occurrence kelmo find gives with those\n"
           "                           options (case ignored without --case) replaced\n"
           "                           by NEW as typed\n"
           "  hold P:OFF LEN           keeps a caret at P:OFF and the selection over LEN\n"
           "                           across the later operations, never moved by them\n"
           "  held                     prints the held points: P:OFF in the tree, or\n"
           "                           orphan=1 and the removed paragraph's text; and\n"
           "                           same-as-live=N, the live positions each one is\n"
        + PlainTextTableHelp()
        + "undo and redo are refused. -o OUT.txt saves as the file was read (its\n"
          "encoding, line ends kept), -o OUT.docx converts; --dump tree|layout shows\n"
          "the edited model.\n";
}

} // namespace kelmo::tool
