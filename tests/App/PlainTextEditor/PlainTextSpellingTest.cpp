// Spelling suggestions on the plain-text screen, with spelling on: a tap on
// each misspelled word of a Debian text offers the first seven guesses that
// hunspell -a gives for it (en_US), in order, or "No Replacements Found"; a
// second tap withdraws them; a choice replaces the word in the saved text as
// two undo steps.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "Platform/UI/UIMenuController.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace kelmo::ptetest {
namespace spelling {

using wp::Document;
using wp::Paragraph;

// Gives the text a save would write, without a file: the document goes through the text writer and
// the bytes come back as a string. The length is passed along, so a zero byte would not cut the
// text short.
std::string Saved(Document& document)
{
    Ref<Data> data = WPDocumentToTextData(document, nullptr, nullptr, wp::TextSave::AsRead);
    return std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length());
}

// hunspell -a's guesses for each word, in its order (none: "#" lines).
std::map<std::string, std::vector<std::string>> HunspellGuesses(const std::vector<std::string>& words)
{
    // mkstemp writes the real name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/kelmo-spell-XXXXXX";
    const int fd = mkstemp(name);
    std::map<std::string, std::vector<std::string>> out;
    // Without a file the map is empty, and the caller's lookup of its first word then fails the
    // test.
    if (fd < 0)
        return out;
    {
        // The stream lives only in this inner scope, so its buffer has reached the file before
        // hunspell opens it.
        std::ofstream list(name);
        // "^" keeps a word from being read as a command.
        for (const std::string& word : words)
            list << "^" << word << "\n";
    }
    ::close(fd);
    // The words travel in a file and not on the command line, where an apostrophe in a word would
    // end the shell's quoting. Error output is dropped, so only answers are parsed.
    FILE* pipe = ::popen(("hunspell -a -d en_US < '" + std::string(name) + "' 2>/dev/null").c_str(), "r");
    std::string text;
    char chunk[4096];
    // A pipe that did not open gives no text at all, and the parsing below then yields an empty
    // map.
    while (pipe && std::fread(chunk, 1, 1, pipe) == 1) {
        text.push_back(chunk[0]);
    }
    // pclose may not be given a null pointer.
    if (pipe)
        ::pclose(pipe);
    ::unlink(name);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        // An answer such as "& recieve 2 0: receive, relieve" gives the mark "&" and the word
        // "recieve". Lines with other marks, such as "*" for a known word, leave no entry in the
        // map.
        std::istringstream fields(line);
        std::string mark, word;
        fields >> mark >> word;
        // Naming the key is enough to create it with an empty list. A flagged word without guesses
        // is thus told apart from a word that was not flagged, which has no key.
        if (mark == "#") {
            out[word];
        } else if (mark == "&") {
            // The guesses start after the first ": "; the counts before it are not needed.
            const size_t colon = line.find(": ");
            std::vector<std::string>& guesses = out[word];
            std::string rest = colon == std::string::npos ? "" : line.substr(colon + 2);
            // With "receive, relieve" the first comma is at 7, so "receive" is taken and the
            // search goes on at 9. No comma follows, so the rest is taken whole and the position
            // set to the end stops the loop. The split is on comma and space together, so a guess
            // of two words stays in one piece.
            for (size_t at = 0; at < rest.size();) {
                const size_t comma = rest.find(", ", at);
                guesses.push_back(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
                at = comma == std::string::npos ? rest.size() : comma + 2;
            }
        }
    }
    return out;
}

// The editor's screen with spelling already checked: the flag is set on both the view and its
// document before spellCheck() runs, so each paragraph's spellingErrors can be read as soon as the
// constructor returns.
struct Screen {
    explicit Screen(const std::string& bytes) : screen(bytes, ScreenOptions {})
    {
        view().becomeFirstResponder();
        view().spellCheckEnabled = true;
        view().document123()->spellCheckEnabled = true;
        view().spellCheck();
    }
    DocumentView& view() { return *screen.editor->documentView(); }
    Document& document() { return *view().document123(); }
    // A tap on the middle of the error's word, scrolled into view.
    void tapWord(Paragraph& paragraph, const Paragraph::SpellingError& error)
    {
        // The error holds character offsets, which become a place on the screen in three steps:
        // the paragraph turns the offset into an insertion point, the container completes its
        // position, and the view gives the caret's rectangle. For "recieve" at 3 with length 7 the
        // offset is 3 + 3 = 6.
        wp::InsertionPoint ip;
        paragraph.updateInsertionPoint(ip, error.location + error.length / 2);
        auto* container = DynamicCast<wp::DocumentObjectContainer>(paragraph.parent());
        container->updateInsertionPointPosition(ip);
        const GraphicsRect caret = view().caretRectForInsertionPoint(ip);
        // Puts the word 100 below the top edge, or leaves the text unscrolled when the word is
        // nearer the start than that. The scroll comes before pointInView, which has to work with
        // the final offset.
        view().setContentOffset({ 0, std::max(0.0, caret.y - 100) });
        screen.harness->advance(0.05);
        screen.harness->tap(screen.harness->pointInView(view(), { caret.x + 1, caret.y + caret.height / 2 }));
        screen.harness->advance(0.5);
    }
    std::vector<std::string> menuTitles()
    {
        // The menu controller is shared and not owned by this screen, so the titles are whatever
        // was last offered.
        std::vector<std::string> titles;
        for (const UIMenuItem& item : UIMenuController::sharedMenuController().menuItems())
            titles.push_back(item.title);
        return titles;
    }
    ScreenFixture screen;
};

TEST(PlainTextSpelling, EachMisspelledWordOfADebianTextOffersHunspellsFirstSevenGuesses)
{
    // Both are needed here, the program for the expected guesses and the dictionary for the words.
    // The other test runs no program and asks for the dictionary only.
    if (access("/usr/bin/hunspell", X_OK) != 0 || access("/usr/share/hunspell/en_US.dic", R_OK) != 0)
        GTEST_SKIP() << "hunspell with hunspell-en-us is not installed";
    std::ifstream in("/usr/share/doc/bash/copyright");
    std::string text;
    std::string line;
    // At most forty lines, to keep the number of taps small. A file that cannot be opened leaves
    // the text empty, which skips the test.
    for (int k = 0; k < 40 && std::getline(in, line); ++k)
        text += line + "\n";
    if (text.empty())
        GTEST_SKIP() << "/usr/share/doc/bash/copyright is not there";
    // A word made up to have no guesses at all.
    text += "Qzxqvbnmkj and recieve\n";
    Screen t(text);
    // The errors are copied out with their paragraphs before the first tap. The pointers stay good
    // because this test taps and never edits the text.
    std::vector<std::pair<Paragraph*, Paragraph::SpellingError>> errors;
    for (const Ref<wp::BaseChildObject>& child : t.document().objects())
        if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
            for (const Paragraph::SpellingError& error : paragraph->spellingErrors)
                errors.emplace_back(paragraph, error);
    // The added line brings two misspelled words, so a third has to come from the Debian text
    // itself.
    ASSERT_GE(errors.size(), 3u);
    // Words of letters alone: hunspell -a cuts an address or a dotted name
    // into words of its own.
    std::vector<std::string> words;
    // The index moves on only when a word is kept, since erasing brings the next error to the same
    // place. Afterwards errors[k] and words[k] belong together, which the loop over the guesses
    // relies on.
    for (size_t k = 0; k < errors.size();) {
        const auto& [paragraph, error] = errors[k];
        const std::string word
            = String::Create(paragraph->textFromDocumentObject().substr(error.location, error.length))->UTF8();
        if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'") != std::string::npos) {
            errors.erase(errors.begin() + k);
            continue;
        }
        words.push_back(word);
        ++k;
    }
    ASSERT_GE(words.size(), 3u);
    const std::map<std::string, std::vector<std::string>> guesses = HunspellGuesses(words);
    bool sawNone = false;
    for (size_t k = 0; k < errors.size(); ++k) {
        SCOPED_TRACE(words[k]);
        auto found = guesses.find(words[k]);
        ASSERT_NE(found, guesses.end()) << "hunspell -a did not flag it";
        // A word with fifteen guesses is compared by its first seven, a word with three by all
        // three.
        std::vector<std::string> want(
            found->second.begin(), found->second.begin() + std::min<size_t>(7, found->second.size()));
        if (want.empty()) {
            want = { "No Replacements Found" };
            sawNone = true;
        }
        t.tapWord(*errors[k].first, errors[k].second);
        ASSERT_TRUE(t.view().spellErrorSelectionRange().selected);
        EXPECT_EQ(t.menuTitles(), want);
        EXPECT_TRUE(UIMenuController::sharedMenuController().isMenuVisible());
        // The same word again: the offer is withdrawn.
        t.tapWord(*errors[k].first, errors[k].second);
        EXPECT_FALSE(t.view().spellErrorSelectionRange().selected);
    }
    // Shows that the branch for a word without guesses was really taken, which is what the made-up
    // word is for.
    EXPECT_TRUE(sawNone);
}

TEST(PlainTextSpelling, AChosenGuessReplacesTheWordAsTwoUndoSteps)
{
    if (access("/usr/share/hunspell/en_US.dic", R_OK) != 0)
        GTEST_SKIP() << "hunspell-en-us is not installed";
    Screen t("We recieve the text.\n");
    Paragraph& paragraph = *DynamicCast<Paragraph>(t.document().objectAtIndex(0));
    ASSERT_EQ(paragraph.spellingErrors.size(), 1u);
    t.tapWord(paragraph, paragraph.spellingErrors[0]);
    const std::vector<std::string> titles = t.menuTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "receive");
    // Counted just before the choice, so that only the steps the choice adds are compared.
    const size_t steps = t.view().undoManager2().undoCount();
    // The digit that ends the action's name is the index of the chosen item, here titles[0].
    ASSERT_TRUE(t.view().performAction("spellCorrectionChosen0", nullptr));
    EXPECT_EQ(Saved(t.document()), "We receive the text.\n");
    EXPECT_EQ(t.view().undoManager2().undoCount(), steps + 2);
    EXPECT_FALSE(t.view().spellErrorSelectionRange().selected);
    EXPECT_FALSE(t.view().selectedRange().selected);
    t.screen.harness->pressKey("z", kUIKeyModifierControl);
    // The first undo takes back only the inserted "receive". The misspelled word is still deleted,
    // so the spaces on either side of it stand together.
    EXPECT_EQ(Saved(t.document()), "We  the text.\n");
    t.screen.harness->pressKey("z", kUIKeyModifierControl);
    EXPECT_EQ(Saved(t.document()), "We recieve the text.\n");
    // An item past the menu's chooses nothing.
    EXPECT_TRUE(t.view().performAction("spellCorrectionChosen6", nullptr));
    EXPECT_EQ(Saved(t.document()), "We recieve the text.\n");
    // A tap where no word is misspelled resets the offer to the start.
    wp::InsertionPoint ip;
    // Character 1 lies inside "We", which is spelled correctly.
    paragraph.updateInsertionPoint(ip, 1);
    t.document().updateInsertionPointPosition(ip);
    const GraphicsRect caret = t.view().caretRectForInsertionPoint(ip);
    t.screen.harness->tap(t.screen.harness->pointInView(t.view(), { caret.x, caret.y + caret.height / 2 }));
    t.screen.harness->advance(0.5);
    EXPECT_FALSE(t.view().spellErrorSelectionRange().selected);
    // The withdrawn range is not left blank: its start names the document's first paragraph.
    EXPECT_EQ(t.view().spellErrorSelectionRange().ipstart.paragraph.get(), t.document().objectAtIndex(0));
}

} // namespace spelling
} // namespace kelmo::ptetest
