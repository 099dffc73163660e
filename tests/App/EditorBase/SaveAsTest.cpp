// The editor base's Save As over real container files: the form's rows and
// names, a new name, folder and format written and read back by other
// programs (python-docx, antiword, Python's csv against openpyxl, poppler),
// the overwrite question, failed writes that leave the entry as it was, and
// the reopening notice.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/UI/EditorBase/ChooseFolderViewController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/UI/EditorBase/SaveAsViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/App/AppTestSupport.h"
#include "tests/CorpusSupport.h"
#include "tests/Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo::saveas_test {
namespace {

namespace fs = std::filesystem;
using apptest::S;

// Looks a key up in the same string table that the expected titles and labels come from, so the
// checks follow the localized wording instead of fixed English text.
std::string Text(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// Reads in binary so that two files can be compared byte for byte. A path that cannot be opened
// gives an empty string and no error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Makes one shell word out of arbitrary text. Inside single quotes the shell leaves everything
// literal, newlines included, so whole Python scripts pass through. A quote in the text closes the
// word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a command through the shell and returns its standard output. The status gets the exit code,
// or -1 when the program ended by a signal. If the pipe cannot be opened, the status is not
// touched, which is why callers start theirs at -1.
std::string Shell(const std::string& command, int* status = nullptr)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        const int code = ::pclose(pipe);
        if (status)
            *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    }
    return out;
}

// The shell's own "command -v" finds a program on the path without running it, and exits with zero
// when it is there.
bool Have(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The argument goes straight into an import statement, so a list such as "openpyxl, csv" needs
// both modules to load. The interpreter path matches the one the reading scripts use; a different
// one could have other modules installed.
bool HavePython(const std::string& modules)
{
    int status = -1;
    Shell("/usr/bin/python3 -c " + Quoted("import " + modules) + " 2>/dev/null", &status);
    return status == 0;
}

// python-docx's paragraphs, one a line.
std::string DocxText(const std::string& path)
{
    int status = -1;
    const std::string out = Shell("/usr/bin/python3 -c "
            + Quoted("import sys, docx\nfor p in docx.Document(sys.argv[1]).paragraphs:\n    print(p.text)\n") + " "
            + Quoted(path) + " 2>/dev/null",
        &status);
    // A failed read gives a marker instead of an empty string, so it cannot pass for a document
    // without text.
    return status == 0 ? out : "(unreadable)";
}

// The words of a text, one space apart.
std::string Words(const std::string& text)
{
    // Stream extraction splits at whitespace of whatever kind, line breaks and form feeds
    // included, so "a\n  b\f" becomes "a b". This lets the output of programs that wrap or
    // paginate differently be compared by content.
    std::istringstream in(text);
    std::string word, words;
    while (in >> word)
        words += (words.empty() ? "" : " ") + word;
    return words;
}

// Writes past a few kilobytes fail while it lives (a disk that fills half
// way through the write); root is held to it too.
class FileSizeLimit final {
public:
    // The limit applies to the whole process, so the object should live just as long as the write
    // that is to fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default the system kills a process that writes past its file size limit. With the
        // signal ignored, the write call returns an error instead, which is what the code under
        // test has to handle. This comes before the limit is lowered.
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        // Lowers the soft limit and leaves the hard one alone. An ordinary user may raise a soft
        // limit back up to the hard one, but could not undo a lowered hard limit, and the
        // destructor depends on going back.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit is lifted first, so there is no moment when the
    // low limit is in force together with the signal's old action.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }

private:
    rlimit m_previous {};
    void (*m_previousSignal)(int) = nullptr;
};

// A minimal concrete editor over the base class: it has no tool bar or keyboard, counts the calls
// the tests ask about, and supplies the printable pages that a PDF export needs. The Save As logic
// under test stays in the base.
class SaveAsEditor final : public AbstractOfficeDocumentViewController, public NewNoteObjectViewControllerDelegate {
public:
    // Counts requests to close the editor. The tests of a declined overwrite and of a failed write
    // expect it to stay at 0.
    int closes = 0;
    int cleaned = 0;
    UIView* toolBarView() override { return nullptr; }
    void closeSheet() override
    {
        // Counts the request and then really cancels the document, so a close in a test has the
        // same effect on the base as calling doCancelDocument directly.
        ++closes;
        doCancelDocument();
    }
    void hideKeyboard() override { }
    void markClean() override { ++cleaned; }
    // Saves at once, so a test does not have to move the clock for a delayed save.
    void saveWithDelay() override { save(); }
    UIView* printableObject() override
    {
        // Without an entry, a workbook or a word-processing document there is nothing to print,
        // and the caller gets null.
        Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
        if (!document)
            return nullptr;
        // The page view is built at the first request and then reused. The method hands out a raw
        // pointer, so the member has to own the view; the temporary reference returned by the
        // factory lasts until the end of the statement, long enough for the member to take its
        // own.
        if (!m_pages)
            m_pages = CreatePrintedPageView(*document).get();
        return m_pages.get();
    }
    Document1* document() { return sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr; }
    // Inserts at position 0, before what is already there. Typing "Hello " and later "More "
    // therefore gives "More Hello " followed by the old text, which the exact comparisons rely on.
    void type(std::u16string_view text)
    {
        // A failed assertion here leaves this helper but not the test that called it; the test
        // goes on with a failure recorded.
        ASSERT_TRUE(document());
        Ref<DocumentPosition> at = DocumentPosition::Create(document()->GetDocumentContent(), 0);
        ASSERT_TRUE(document()->InsertText(*at, text));
    }
    bool dirty() { return IsDirty(); }
    void imageAdded(UIImage&) override { }
    void tableChosen(const wp::TableProperties&) override { }
    void shapeChosen(KelmoObjectBase&) override { }

private:
    // The constructor is private, so the base's create function, which builds the editor in Open,
    // needs this friendship.
    friend class AbstractOfficeDocumentViewController;
    SaveAsEditor() = default;
    RefPtr<UIView> m_pages;
};

// Records the notices a Save As posts.
class Notices {
public:
    // Counting starts when the object is built, so tests create it just before the save whose
    // notices they want to count. The handler captures this object's address, which must therefore
    // stay the same while it is registered.
    Notices()
    {
        // Registered without a name or a sender, a single handler receives both notices of
        // interest and tells them apart by name. Other notices fall through without being counted.
        NotificationCenter::Default().AddObserver(this, nullptr, nullptr, [this](const Notification& notice) {
            const std::string name = notice.Name().UTF8();
            if (name == "file_added")
                ++filesAdded;
            else if (name == "kRootViewControllerDocumentTypeChanged") {
                ++typeChanges;
                // Kept as a bare address for an identity check against the editor. It does not
                // keep the sender alive, so compare it while the editor still exists.
                lastSender = notice.Sender();
            }
        });
    }
    // The centre holds a handler that points into this object, so the registration has to end
    // before the object does. A later notice would otherwise write to a dead object.
    ~Notices() { NotificationCenter::Default().RemoveObserver(this); }
    int filesAdded = 0;
    int typeChanges = 0;
    const Object* lastSender = nullptr;
};

// Relative to the corpus root, not to the container. Most tests copy this document in under a name
// of their own.
constexpr const char* kPlan = "poi/document/52288.docx";

// Gives each test a fresh container in a temporary host directory. Two kinds of path are in use:
// container paths such as "/Documents/Plan.docx", which the editor and its entries use, and host
// paths, which the tests use to look at the disk. Host turns the first into the second.
class SaveAsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kelmo-saveas-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Has to come before the default manager is used, since the editor's entries are looked up
        // through it and should land in this test's directory.
        OfficeFileManager::SetDefaultRoot(m_root);
        ASSERT_TRUE(OfficeFileManager::defaultManager().IsOpen());
        // Creates the documents folder and the "Work" subfolder together. Tests that pick "Work"
        // in the form expect it to exist already.
        fs::create_directories(Host("/Documents/Work"));
    }
    void TearDown() override
    {
        // Errors go into a variable that nobody reads, so a failure in these calls does not turn
        // into a test failure. The owner's rights are put back first because a directory without
        // them cannot be listed or emptied, and the removal would stop there.
        std::error_code ignored;
        for (auto& each : fs::recursive_directory_iterator(m_root, ignored))
            ::chmod(each.path().c_str(), 0700);
        fs::remove_all(m_root, ignored);
    }
    // The path has to begin with a slash, as the two parts are simply joined.
    std::string Host(const std::string& path) const { return m_root + path; }
    // Copies a corpus file into the container, creating the folders above it and replacing a file
    // already there. False stands both for an absent corpus and for a failed copy, so NEED_CORPUS
    // skips the test in either case.
    bool Bring(const std::string& relative, const std::string& path) const
    {
        if (!test::CorpusPresent())
            return false;
        std::error_code error;
        fs::create_directories(fs::path(Host(path)).parent_path(), error);
        return fs::copy_file(test::CorpusRoot() / relative, Host(path), fs::copy_options::overwrite_existing, error);
    }
    // Puts an editor over the entry on the window and waits for it to load. The load happens after
    // a delay, so the harness clock has to move by that delay before the entry can be expected to
    // be loaded; typing or saving earlier would find no document.
    Ref<SaveAsEditor> Open(UITestHarness& harness, const std::u16string& path)
    {
        Ref<SaveAsEditor> editor = AbstractOfficeDocumentViewController::create<SaveAsEditor>();
        editor->sheet = SpreadSheetObject::entryForPath(*S(path));
        editor->supportsSaveAs = true;
        harness.window().setRootViewController(editor.get());
        harness.advance(AbstractOfficeDocumentViewController::kLoadDelay);
        EXPECT_TRUE(editor->sheet->isLoaded());
        return editor;
    }
    // The form on show after Save As, with the format, folder and name.
    SaveAsViewController* Fill(UITestHarness& harness, SaveAsEditor& editor, int32_t format,
        const std::u16string& folder, const std::u16string& name)
    {
        // Walks the form the way a user would: open it, choose a format, choose a folder, then
        // type the name. Nothing is written yet; the caller does that with doSaveAs or
        // PerformSaveAs. Null means that no form came up.
        editor.saveAs();
        harness.advance(0.5);
        SaveAsViewController* form = editor.saveAsForm();
        if (!form)
            return nullptr;
        // A negative format means "leave the form's own choice". Choosing the format already set
        // is skipped too, so the form sees no change and documentTypeChanged can stay false.
        if (format >= 0 && format != form->exportFormat()) {
            // Stands in for the pushed chooser: a fresh one is given the value and handed to the
            // form, which is the step by which a choice takes effect.
            Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
            chooser->setValue(format);
            form->updateExportFormat(*chooser);
        }
        ChooseFolderViewController& picker = *form->chooseFolderViewController();
        // Tests create and delete folders on the disk between forms, so the list is read again
        // before a folder is picked from it.
        picker.reload();
        // An empty folder leaves the form where it starts, in the documents folder. Other values
        // are relative to that folder, such as "Work".
        if (!folder.empty()) {
            EXPECT_TRUE(picker.pickPath(folder));
        }
        harness.advance(0.5);
        // The text field belongs to a table row and may not have been built yet. Reloading the
        // table gives it a chance to appear; if it still does not, the name is set on the form
        // directly.
        if (!form->filenameTextField())
            form->tableView()->reloadData();
        harness.advance(0.1);
        if (UITextField* field = form->filenameTextField())
            field->setText(name);
        else
            form->setFilename(name);
        return form;
    }
    // The harness keeps alerts that were already answered, so the search runs from the newest
    // backwards and takes the first one still visible. Null means that no alert is up. The pointer
    // is borrowed from the harness's list.
    UIAlertView* Shown(UITestHarness& harness)
    {
        for (auto it = harness.alerts().rbegin(); it != harness.alerts().rend(); ++it)
            if ((*it)->isVisible())
                return it->get();
        return nullptr;
    }
    std::string m_root;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: here that
// is the test body, while a helper would return and let the test run on without its file. The loop
// wrapper makes it a single statement that takes a semicolon.
#define NEED_CORPUS(relative, path)                                                                                    \
    do {                                                                                                               \
        if (!Bring(relative, path))                                                                                    \
            GTEST_SKIP() << "no corpus";                                                                               \
    } while (false)

// ---- The tables ----

TEST(SaveAsTables, FormatsByTypeInTheChoosersOrderAndTheirExtensions)
{
    struct Case {
        int32_t type;
        std::vector<int32_t> rows;
    };
    // The rows are format types, and the extension table further down shows what they write: 7 is
    // pdf, 11 is xlsx, 2 is csv. So { 7, 11, 2 } says that an xlsx file offers PDF, its own format
    // and CSV, in that order. The last two types offer no formats and so have empty lists.
    const Case cases[] = {
        { kFileTypeXLS, { 7, 0 } },
        { kFileTypeXLSX, { 7, 11, 2 } },
        { kFileTypeXLSM, { 7, 12, 2 } },
        { kFileTypeCSV, { 2, 7, 11 } },
        { kFileTypePPT, { 7, 6 } },
        { kFileTypePPTX, { 7, 10 } },
        { kFileTypePPTM, { 7, 14 } },
        { kFileTypeDOCM, { 7, 13 } },
        { kFileTypeTXT, { 5, 7 } },
        { kFileTypeDOC, { 7, 4, 9 } },
        { kFileTypeDOCX, { 7, 4, 9 } },
        { kFileTypePDF, { 7 } },
        { kFileTypeXML, {} },
        { kFileTypeNotes, {} },
    };
    for (const Case& each : cases) {
        std::vector<int32_t> rows;
        for (const SaveAsFormat& format : SaveAsFormatsForFileType(each.type))
            rows.push_back(format.type);
        EXPECT_EQ(rows, each.rows) << "type " << each.type;
        // Without PDF rows the others stay, in order; a PDF keeps its row.
        std::vector<int32_t> withoutPDF;
        // Derives the shorter list from the full one. For an xlsx file { 7, 11, 2 } becomes { 11,
        // 2 }, while a PDF file keeps its { 7 }, which is the one row it has.
        for (int32_t row : each.rows)
            if (row != kFileTypePDF || each.type == kFileTypePDF)
                withoutPDF.push_back(row);
        rows.clear();
        for (const SaveAsFormat& format : SaveAsFormatsForFileType(each.type, false))
            rows.push_back(format.type);
        EXPECT_EQ(rows, withoutPDF) << "type " << each.type;
    }
    // The last three types have no extension of their own, so the function must hand back the
    // fallback it was given, here "keep".
    const std::pair<int32_t, std::u16string> extensions[] = { { 7, u"pdf" }, { 4, u"doc" }, { 9, u"docx" },
        { 13, u"docm" }, { 0, u"xls" }, { 5, u"txt" }, { 11, u"xlsx" }, { 12, u"xlsm" }, { 10, u"pptx" }, { 6, u"ppt" },
        { 14, u"pptm" }, { 2, u"csv" }, { 1, u"keep" }, { 8, u"keep" }, { 99, u"keep" } };
    for (const auto& [type, extension] : extensions)
        EXPECT_EQ(SaveAsExtensionForType(type, u"keep"), extension) << "type " << type;
}

TEST(SaveAsTables, NamesTheListAndTheDiskCannotHoldAreRefused)
{
    struct Case {
        std::u16string name;
        bool valid;
    };
    const std::u16string fill251(251, u'a'); // + ".doc" = 255 bytes
    // The length limit counts the bytes of the name with its dot and extension: 251 + 4 = 255 fits
    // and 252 + 4 = 256 does not, just as 84 * 3 + 4 = 256 does not. The name with an embedded
    // null gives its length of 8 explicitly, since the string would otherwise end at "nul". U+202E
    // and U+2066 are direction controls, which can make a name display in another order than it is
    // stored.
    const Case cases[] = {
        { u"Plan 2", true },
        { u"Résumé d'été", true },
        { u"Plan?", false },
        { u"a/b", false },
        { u"a\\b", false },
        { u"a:b", false },
        { u"<a>", false },
        { u"a|b", false },
        { u"a\"b", false },
        { u"a*b", false },
        { u"", false },
        { u"   ", false },
        { u".", false },
        { u"..", false },
        { u"...", false },
        { u".hidden", false },
        { u"trailing ", false },
        { u"trailing.", false },
        { std::u16string(u"nul\0here", 8), false },
        { u"new\nline", false },
        { u"report\u202Efdp", false },
        { u"isolate\u2066x", false },
        { fill251, true },
        { fill251 + u"a", false },
        // Three bytes a unit in UTF-8: 83 of them and ".doc" is 253 bytes.
        { std::u16string(83, u'\u20AC'), true },
        { std::u16string(84, u'\u20AC'), false },
    };
    // An empty answer means that the name is accepted; otherwise the answer is the reason, which
    // the failure message prints.
    for (const Case& each : cases)
        EXPECT_EQ(SaveAsNameProblem(each.name, u"doc").empty(), each.valid)
            << String::Create(each.name)->UTF8() << ": " << SaveAsNameProblem(each.name, u"doc");
}

// ---- The headline: a new name, folder and format ----

TEST_F(SaveAsTest, TheFormStartsFromTheEntryAndWritesANewFolderAndFormatLeavingTheOldFile)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    // Taken before the edit, so the comparison after the save shows that neither typing nor saving
    // under a new name touched the old file.
    const std::string original = ReadAll(Host("/Documents/Plan.docx"));
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    // Without python-docx this stays empty, and the word-by-word comparison at the end is left
    // out.
    const std::string before = HavePython("docx") ? DocxText(Host("/Documents/Plan.docx")) : std::string();
    editor->type(u"Hello ");
    editor->saveAs();
    harness.advance(0.5);
    SaveAsViewController* form = editor->saveAsForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->filename(), u"Plan");
    // An empty folder path stands for the documents folder itself, which the row shows by its
    // localized name.
    EXPECT_EQ(form->folderPath(), u"");
    EXPECT_EQ(String::Create(form->folderDisplayText())->UTF8(), Text(u"Documents"));
    EXPECT_EQ(form->exportFormat(), kFileTypeDOCX);
    EXPECT_EQ(form->extension, u"docx");
    ASSERT_TRUE(form->tableView());
    EXPECT_EQ(form->numberOfSectionsInTableView(*form->tableView()), 3);
    ASSERT_TRUE(form->exportTypeLabel());
    EXPECT_EQ(String::Create(form->exportTypeLabel()->text())->UTF8(), Text(u"OFFICE_FMT_DOCX"));
    ASSERT_TRUE(form->filenameTextField());
    EXPECT_EQ(form->filenameTextField()->frame().width, SaveAsViewController::kFieldWidth);
    EXPECT_TRUE(form->filenameTextField()->isFirstResponder());
    // No value means that the row refuses selection; it is the row for the name, which is edited
    // in its text field.
    EXPECT_FALSE(form->willSelectRowAtIndexPath(*form->tableView(), { 0, 0 }).has_value());
    // Drops the first form. The Fill below then opens a new one, which has to start from the entry
    // again.
    editor->cancelSaveAs();
    harness.advance(0.5);
    EXPECT_FALSE(editor->saveAsForm());

    // Created after the first form was cancelled, so the counts below belong to the one save that
    // follows.
    Notices notices;
    form = Fill(harness, *editor, kFileTypeDOC, u"Work", u"Plan 2");
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->documentTypeChanged());
    EXPECT_EQ(form->extension, u"doc");
    // The path is put together from the documents folder, the picked folder, the typed name and
    // the extension of the chosen format. The user types "Plan 2" and the form adds ".doc".
    EXPECT_EQ(form->getFullPath()->UTF8(), "/Documents/Work/Plan 2.doc");
    editor->doSaveAs();
    harness.advance(0.5);
    EXPECT_EQ(editor->lastSaveAsOutcome(), AbstractOfficeDocumentViewController::SaveAsOutcome::kWritten);
    ASSERT_TRUE(fs::is_regular_file(Host("/Documents/Work/Plan 2.doc")));
    // The old file keeps its bytes while the entry moves on to the new path, name and type. The
    // editor is then working on the new file, and its edit counts as saved.
    EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx")), original);
    EXPECT_EQ(editor->sheet->filename->UTF8(), "/Documents/Work/Plan 2.doc");
    EXPECT_EQ(editor->sheet->displayName()->UTF8(), "Plan 2");
    EXPECT_EQ(editor->sheet->fileType(), kFileTypeDOC);
    EXPECT_EQ(editor->title, "Plan 2");
    EXPECT_EQ(notices.filesAdded, 1);
    EXPECT_EQ(notices.typeChanges, 1);
    // The sender lets a receiver tell which editor has to be opened again for the new type.
    EXPECT_EQ(notices.lastSender, editor.get());
    EXPECT_FALSE(editor->saveAsForm());
    EXPECT_FALSE(editor->dirty());
    // Read by another program: the edit and the rest of the text.
    if (Have("antiword")) {
        const std::string text
            = Words(Shell("antiword " + Quoted(Host("/Documents/Work/Plan 2.doc")) + " 2>/dev/null"));
        EXPECT_NE(text.find("Hello"), std::string::npos) << text.substr(0, 200);
        if (!before.empty()) {
            // Each word of the first lines, in order (antiword wraps and
            // marks up differently).
            std::istringstream wanted(Words(before).substr(0, 200));
            // Each search starts where the last match ended, so the words must appear in order and
            // not just somewhere. Ten words are enough. The 200-character cut may fall inside a
            // word, but a fragment still matches because the search is for substrings.
            std::string word;
            size_t at = 0;
            int found = 0;
            std::string lower = text;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            while (wanted >> word && found < 10) {
                for (char& c : word)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const size_t next = lower.find(word, at);
                EXPECT_NE(next, std::string::npos) << word << " in " << text.substr(0, 300);
                // Stops at the first miss. Adding the word's length to the "not found" value would
                // give a meaningless starting point for the next search.
                if (next == std::string::npos)
                    break;
                at = next + word.size();
                ++found;
            }
        }
    }
}

TEST_F(SaveAsTest, ANewNameInTheSameFormatIsReadByPythonDocxBesideTheOldOne)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    if (!HavePython("docx"))
        GTEST_SKIP() << "python-docx absent";
    const std::string original = ReadAll(Host("/Documents/Plan.docx"));
    const std::string before = DocxText(Host("/Documents/Plan.docx"));
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->type(u"Hello ");
    Notices notices;
    // The -1 keeps the DOCX format, so the new name is the one thing that differs from the entry.
    ASSERT_TRUE(Fill(harness, *editor, -1, u"", u"Plan copy"));
    EXPECT_FALSE(editor->saveAsForm()->documentTypeChanged());
    editor->doSaveAs();
    // A second tap after the first went does nothing more.
    editor->doSaveAs();
    harness.advance(0.5);
    // An exact match is possible because the edit went in at the very start: the copy has to read
    // as the old text with "Hello " in front.
    EXPECT_EQ(DocxText(Host("/Documents/Plan copy.docx")), "Hello " + before);
    EXPECT_EQ(DocxText(Host("/Documents/Plan.docx")), before);
    EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx")), original);
    EXPECT_EQ(notices.filesAdded, 1);
    // The same kind: nothing to reopen.
    EXPECT_EQ(notices.typeChanges, 0);
    // A later Save goes to the new file.
    editor->type(u"More ");
    // After Save As the entry names the copy, so an ordinary save has to follow it there. The old
    // file is compared once more to show that the save did not go back to it.
    EXPECT_TRUE(editor->save());
    EXPECT_EQ(DocxText(Host("/Documents/Plan copy.docx")), "More Hello " + before);
    EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx")), original);
}

TEST_F(SaveAsTest, APDFExportHasTheConvertersPagesAndTextAndTheEntryBecomesThePDF)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    Notices notices;
    // The name stays "Plan", yet there is no clash with the open file because the extension
    // differs: "Plan.pdf" beside "Plan.docx".
    ASSERT_TRUE(Fill(harness, *editor, kFileTypePDF, u"", u"Plan"));
    editor->doSaveAs();
    harness.advance(0.5);
    const std::string pdf = Host("/Documents/Plan.pdf");
    ASSERT_TRUE(fs::is_regular_file(pdf));
    EXPECT_EQ(ReadAll(pdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(editor->sheet->fileType(), kFileTypePDF);
    EXPECT_EQ(notices.typeChanges, 1);
    EXPECT_GE(editor->cleaned, 1);
    // The checks that need no outside program are done by now, so a machine without these tools
    // still covers them before the test is marked as skipped.
    if (!Have("pdfinfo") || !Have("pdftotext"))
        GTEST_SKIP() << "poppler absent";
    // The same document through kelmo convert's page printing.
    class FileOutput final : public PrintOutput {
    public:
        // Sends the converter's output straight to a file. A failed write shows in the stream's
        // state, which both WriteStream and StreamFailed report.
        explicit FileOutput(const std::string& path) : out(path, std::ios::binary) { }
        bool WriteStream(std::span<const uint8_t> bytes) override
        {
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            return bool(out);
        }
        bool StreamFailed() const override { return !out; }
        void CommitStream() override { out.close(); }
        void WriteWhole(int64_t, std::span<const uint8_t> bytes) override { WriteStream(bytes); }
        void Notice(const std::string&) override { }
        std::ofstream out;
    };
    const std::string converted = Host("/converted.pdf");
    {
        // The inner scope ends the output before the file is read, so everything buffered has
        // reached the disk when pdfinfo opens it.
        FileOutput output(converted);
        PrintDocumentPages(*editor->document(), output, PageOutputKind::PDF, {});
    }
    // Picks the page count and the page size line out of pdfinfo's report. The 6 skips the letters
    // of "Pages:", and atoi passes over the blanks that follow. A report without these lines gives
    // -1 and an empty string.
    auto facts = [](const std::string& path) {
        const std::string info = Shell("pdfinfo " + Quoted(path) + " 2>/dev/null");
        const size_t pages = info.find("Pages:");
        const size_t size = info.find("Page size:");
        return std::make_pair(pages == std::string::npos ? -1 : std::atoi(info.c_str() + pages + 6),
            size == std::string::npos ? std::string() : info.substr(size, info.find('\n', size) - size));
    };
    const auto ours = facts(pdf);
    const auto theirs = facts(converted);
    // Needed beside the comparison below: if pdfinfo failed on both files, the two results would
    // be equal as well, each with -1 pages.
    EXPECT_GT(ours.first, 0);
    EXPECT_EQ(ours, theirs);
    // Text is compared page by page, so a line that moved across a page break is noticed even
    // though the whole text would still agree.
    for (int page = 1; page <= ours.first; ++page) {
        const std::string range = " -f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
        EXPECT_EQ(Words(Shell("pdftotext" + range + Quoted(pdf) + " - 2>/dev/null")),
            Words(Shell("pdftotext" + range + Quoted(converted) + " - 2>/dev/null")))
            << "page " << page;
    }
    // An optional structural check. Exit code 0 means that qpdf reported neither errors nor
    // warnings.
    if (Have("qpdf")) {
        int status = -1;
        Shell("qpdf --check " + Quoted(pdf) + " >/dev/null 2>&1", &status);
        EXPECT_EQ(status, 0);
    }
}

TEST_F(SaveAsTest, AChooserLeftByTheBackButtonChangesNothingAndTheFormTurnsOnlyOnThePad)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->saveAs();
    harness.advance(0.5);
    SaveAsViewController* form = editor->saveAsForm();
    ASSERT_TRUE(form);
    // The format row pushes the chooser with the table's rows.
    form->didSelectRowAtIndexPath(*form->tableView(), { SaveAsViewController::kExportFormatSection, 0 });
    harness.advance(0.5);
    ASSERT_TRUE(form->navigationController());
    auto* chooser = dynamic_cast<GenericChooserViewController*>(form->navigationController()->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->value(), kFileTypeDOCX);
    ASSERT_EQ(chooser->selections().size(), 3u);
    EXPECT_EQ(chooser->selections()[0]->value(), kFileTypePDF);
    // A row picked, then the back button rather than the exit.
    chooser->setValue(kFileTypePDF);
    form->navigationController()->popViewControllerAnimated(false);
    harness.advance(0.5);
    EXPECT_EQ(form->exportFormat(), kFileTypeDOCX);
    EXPECT_FALSE(form->documentTypeChanged());
    EXPECT_EQ(form->extension, u"docx");
    // Portrait only on the phone.
    EXPECT_TRUE(form->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::kPortrait));
    EXPECT_FALSE(form->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::kLandscapeLeft));
    editor->cancelSaveAs();
    harness.advance(0.5);
    // A second Save As while one is up shows the one.
    editor->saveAs();
    harness.advance(0.5);
    SaveAsViewController* again = editor->saveAsForm();
    editor->saveAs();
    harness.advance(0.5);
    // The pointers are compared, so a second form in place of the first would fail even if it
    // looked the same.
    EXPECT_EQ(editor->saveAsForm(), again);
    editor->cancelSaveAs();
    harness.advance(0.5);

    // A second harness with the tablet profile, since both the rotation rule and the width of the
    // name field depend on the device kind.
    UITestHarness pad(UIScreenProfile::Tablet());
    Ref<SaveAsEditor> padEditor = Open(pad, u"/Documents/Plan.docx");
    padEditor->saveAs();
    pad.advance(0.5);
    ASSERT_TRUE(padEditor->saveAsForm());
    EXPECT_TRUE(
        padEditor->saveAsForm()->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::kLandscapeLeft));
    ASSERT_TRUE(padEditor->saveAsForm()->filenameTextField());
    EXPECT_EQ(padEditor->saveAsForm()->filenameTextField()->frame().width, SaveAsViewController::kPadFieldWidth);
    padEditor->cancelSaveAs();
    pad.advance(0.5);
    EXPECT_FALSE(padEditor->saveAsForm());
}

// The form as it first shows, on each idiom's screen at one point a pixel:
// the window check (interop save_as_xvfb) compares kelmo-office's form
// with these goldens below the bar.
TEST_F(SaveAsTest, TheFormOnEachIdiomMatchesItsGolden)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "EditorBase" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-editorbase";
    fs::create_directories(out);
    for (const UIScreenProfile& profile : { UIScreenProfile::Tablet(), UIScreenProfile::Phone() }) {
        const std::string name
            = std::string("save-as-form-") + (profile.idiom == UIUserInterfaceIdiom::kPad ? "pad" : "phone") + ".png";
        SCOPED_TRACE(name);
        UITestHarness harness(profile);
        Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
        // The number of views before the form appears is the base for the counts below and for the
        // check that cancelling removes what was added.
        const size_t shown = harness.window().subviews().size();
        editor->saveAs();
        harness.advance(1);
        SaveAsViewController* form = editor->saveAsForm();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->filename(), u"Plan");
        // The pad's form sheet: 540 by 620 in the middle of the dimmed
        // window; the phone's form covers its window.
        ASSERT_TRUE(form->navigationController());
        const GraphicsRect sheet = form->navigationController()->view()->frame();
        const GraphicsRect window = harness.window().bounds();
        // The tablet sheet is centred with rounding to whole points: in a window 768 wide its left
        // edge is at (768 - 540) / 2 = 114. Two views are added there, the sheet and the dimming
        // behind it; the phone adds just the form.
        if (profile.idiom == UIUserInterfaceIdiom::kPad) {
            EXPECT_EQ(sheet.width, 540);
            EXPECT_EQ(sheet.height, 620);
            EXPECT_EQ(sheet.x, std::round((window.width - 540) / 2));
            EXPECT_EQ(sheet.y, std::round((window.height - 620) / 2));
            EXPECT_EQ(harness.window().subviews().size(), shown + 2);
        } else {
            EXPECT_EQ(sheet.width, window.width);
            EXPECT_EQ(sheet.height, window.height);
            EXPECT_EQ(harness.window().subviews().size(), shown + 1);
        }
        RefPtr<GraphicsContext> image = harness.render(1);
        ASSERT_TRUE(image);
        // The picture is written before the comparison, so it is there to look at when the golden
        // does not match.
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        // In update mode the new picture becomes the golden and the rest of the round is skipped,
        // so such a run does not compare the pictures.
        if (std::getenv("KELMO_UPDATE_GOLDEN")) {
            fs::create_directories(golden);
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            continue;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        // A width of zero is how a golden that could not be read shows up here, so it is reported
        // as absent and not as a mismatch.
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts = RasterCompare::Compare(
            RasterCompare::FromContext(*image), expected, out / (name.substr(0, name.size() - 4) + "-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name);
        // Cancel takes the sheet and the dimming away.
        editor->cancelSaveAs();
        harness.advance(1);
        EXPECT_EQ(harness.window().subviews().size(), shown);
    }
}

TEST_F(SaveAsTest, ThePickedDocumentModeWritesACopyAndLeavesTheOpenEntry)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->type(u"Hello ");
    RefPtr<SpreadSheetObject> picked;
    // The handler writes into a local variable and is registered under the fixture's address, so
    // it has to be removed before the test ends, as happens right after the save.
    NotificationCenter::Default().AddObserver(this,
        String::Create(AbstractOfficeDocumentViewController::kDocumentTypeChangedNotification).get(), nullptr,
        [&picked](const Notification& notice) {
            if (Dictionary* info = notice.UserInfo())
                picked = dynamic_cast<SpreadSheetObject*>(info->Find(u"sheet"));
        });
    ASSERT_TRUE(Fill(harness, *editor, -1, u"Work", u"Copy"));
    // Unlike doSaveAs, this leaves the editor on its own entry and announces the copy in the
    // notice, under the key "sheet". True means that a form was up and the copy was written.
    EXPECT_TRUE(editor->PerformSaveAs());
    harness.advance(0.5);
    NotificationCenter::Default().RemoveObserver(this);
    EXPECT_TRUE(fs::is_regular_file(Host("/Documents/Work/Copy.docx")));
    EXPECT_EQ(editor->sheet->filename->UTF8(), "/Documents/Plan.docx");
    EXPECT_TRUE(editor->sheet->isLoaded());
    EXPECT_FALSE(editor->saveAsForm());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->filename->UTF8(), "/Documents/Work/Copy.docx");
    EXPECT_EQ(picked->displayName()->UTF8(), "Copy");
    // The copy lets go of the open document.
    EXPECT_FALSE(picked->isLoaded());
    if (HavePython("docx")) {
        EXPECT_EQ(DocxText(Host("/Documents/Work/Copy.docx")).substr(0, 6), "Hello ");
    }
    // Nothing to write: no form, nothing pending.
    EXPECT_FALSE(editor->PerformSaveAs());
}

// ---- The overwrite question ----

TEST_F(SaveAsTest, AnExistingNameAsksAndNoLeavesTheFileAndTheEntryYesWrites)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    NEED_CORPUS(kPlan, "/Documents/Work/Taken.docx");
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    // A received file, with its way back.
    editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(u"com.example.mail").get());
    RefPtr<SaveBackInfo> way = editor->sheet->saveBack;
    std::ofstream(Host("/Documents/Work/Taken.docx"), std::ios::binary | std::ios::app) << "";
    const std::string taken = ReadAll(Host("/Documents/Work/Taken.docx"));
    editor->type(u"Hello ");
    Notices notices;
    ASSERT_TRUE(Fill(harness, *editor, -1, u"Work", u"Taken"));
    editor->doSaveAs();
    harness.advance(0.5);
    UIAlertView* question = Shown(harness);
    ASSERT_TRUE(question);
    // The tag identifies the question to the handler that receives the answer. The order of the
    // buttons matters as well, since answers arrive by index: 0 is No and 1 is Yes.
    EXPECT_EQ(question->tag(), kFileExistsAlertTag);
    EXPECT_EQ(question->title(), Text(u"File Exists"));
    EXPECT_EQ(question->buttonTitles(), (std::vector<std::string> { Text(u"No"), Text(u"Yes") }));
    // By the time the question is up the form has already gone, so answering No returns to the
    // editor and not to the form.
    EXPECT_FALSE(editor->saveAsForm());
    EXPECT_EQ(notices.filesAdded, 1);
    harness.tapAlertButton(Text(u"No"));
    // After No, the target keeps its bytes and the entry gets back its path, name and way back.
    // The edit is still marked unsaved, so it can be saved elsewhere.
    EXPECT_EQ(ReadAll(Host("/Documents/Work/Taken.docx")), taken);
    EXPECT_EQ(editor->sheet->filename->UTF8(), "/Documents/Plan.docx");
    EXPECT_EQ(editor->sheet->displayName()->UTF8(), "Plan");
    EXPECT_EQ(editor->sheet->saveBack, way);
    EXPECT_TRUE(fs::is_regular_file(Host("/Documents/Plan.docx")));
    EXPECT_TRUE(editor->dirty());
    EXPECT_EQ(editor->closes, 0);

    // The declined attempt ended that form, so the second try has to fill in a new one.
    ASSERT_TRUE(Fill(harness, *editor, -1, u"Work", u"Taken"));
    editor->doSaveAs();
    harness.advance(0.5);
    ASSERT_TRUE(Shown(harness));
    harness.tapAlertButton(Text(u"Yes"));
    EXPECT_NE(ReadAll(Host("/Documents/Work/Taken.docx")), taken);
    EXPECT_EQ(editor->sheet->filename->UTF8(), "/Documents/Work/Taken.docx");
    // Written: the received copy and its way back go now.
    EXPECT_FALSE(editor->sheet->saveBack);
    EXPECT_FALSE(fs::exists(Host("/Documents/Plan.docx")));
    if (HavePython("docx")) {
        EXPECT_EQ(DocxText(Host("/Documents/Work/Taken.docx")).substr(0, 6), "Hello ");
    }
}

TEST_F(SaveAsTest, YesAfterTheEditorClosedWritesNothing)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    NEED_CORPUS(kPlan, "/Documents/Taken.docx");
    const std::string taken = ReadAll(Host("/Documents/Taken.docx"));
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->type(u"Hello ");
    ASSERT_TRUE(Fill(harness, *editor, -1, u"", u"Taken"));
    editor->doSaveAs();
    harness.advance(0.5);
    ASSERT_TRUE(editor->presentedAlert());
    // Holds its own reference, because closing the editor lets go of the alert and the checks
    // below still need it.
    Ref<UIAlertView> question = *editor->presentedAlert();
    editor->doCancelDocument();
    // The alert lost its delegate with the close; a late answer reaches
    // nothing and, asked directly, writes nothing.
    EXPECT_EQ(question->delegate(), nullptr);
    // Index 1 is Yes. The call is still reported as handled, but with the document gone it must
    // not touch the target.
    EXPECT_TRUE(editor->handleAlertView(*question, 1));
    EXPECT_EQ(ReadAll(Host("/Documents/Taken.docx")), taken);
}

// ---- Failures ----

TEST_F(SaveAsTest, AFullDiskLeavesNoPartFileAndTheEntryAsItWas)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    const std::string original = ReadAll(Host("/Documents/Plan.docx"));
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->type(u"Hello ");
    // Both ways of writing are tried, the document's own format and the PDF export, and each has
    // to clean up after itself.
    for (int32_t format : { kFileTypeDOCX, kFileTypePDF }) {
        ASSERT_TRUE(Fill(harness, *editor, format, u"Work", u"Plan 2"));
        {
            // The limit covers the save alone; the harness and the checks after it run without it.
            // This works because the write happens inside the call. The size has to stay below
            // that of both outputs, or the save would succeed.
            FileSizeLimit full(2048);
            editor->doSaveAs();
        }
        harness.advance(0.5);
        EXPECT_EQ(editor->lastSaveAsOutcome(), AbstractOfficeDocumentViewController::SaveAsOutcome::kFailed);
        ASSERT_TRUE(Shown(harness));
        EXPECT_EQ(Shown(harness)->title(), Text(u"Save Failed"));
        harness.tapAlertButton(0);
        EXPECT_EQ(editor->sheet->filename->UTF8(), "/Documents/Plan.docx");
        // The edit must still count as unsaved, or a later close could drop it without asking.
        EXPECT_TRUE(editor->dirty());
        EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx")), original);
        // No half-written file under the new name.
        for (const auto& each : fs::directory_iterator(Host("/Documents/Work")))
            ADD_FAILURE() << "left behind: " << each.path();
    }
}

TEST_F(SaveAsTest, AFailedWritePutsTheEntryBackKeepsTheReceivedCopyAndTheEditorOpen)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(u"com.example.mail").get());
    // Keeps the object itself, so the check after the failure can ask for the very same one and
    // not just for an equal one.
    RefPtr<SaveBackInfo> way = editor->sheet->saveBack;
    editor->type(u"Hello ");
    // Closing with Save As: it was to close once written.
    editor->shouldCloseAfterSaveAsComplete = true;
    for (int32_t format : { kFileTypeDOC, kFileTypePDF }) {
        // Built anew in each round, so the count of type changes starts at zero for each format.
        Notices notices;
        ASSERT_TRUE(Fill(harness, *editor, format, u"Work", u"Plan 2"));
        // The folder picked is gone by the Save, a file of its name there.
        fs::remove_all(Host("/Documents/Work"));
        // With a plain file in its place the folder cannot simply be created again, so the write
        // fails even if the code tries to make missing folders.
        std::ofstream(Host("/Documents/Work")) << "not a folder";
        // Set again in each round, because a failed save clears it, as checked below. Were it left
        // on, a later and unrelated save would close the editor.
        editor->shouldCloseAfterSaveAsComplete = true;
        editor->doSaveAs();
        harness.advance(0.5);
        EXPECT_EQ(editor->lastSaveAsOutcome(), AbstractOfficeDocumentViewController::SaveAsOutcome::kFailed);
        UIAlertView* alert = Shown(harness);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), Text(u"Save Failed"));
        harness.tapAlertButton(0);
        EXPECT_EQ(editor->sheet->filename->UTF8(), "/Documents/Plan.docx");
        EXPECT_EQ(editor->sheet->displayName()->UTF8(), "Plan");
        EXPECT_EQ(editor->sheet->fileType(), kFileTypeDOCX);
        EXPECT_EQ(editor->sheet->saveBack, way);
        EXPECT_TRUE(fs::is_regular_file(Host("/Documents/Plan.docx")));
        EXPECT_TRUE(editor->dirty());
        EXPECT_EQ(editor->closes, 0);
        EXPECT_TRUE(editor->sheet->isLoaded());
        EXPECT_FALSE(editor->shouldCloseAfterSaveAsComplete);
        EXPECT_EQ(notices.typeChanges, 0);
        EXPECT_TRUE(fs::is_regular_file(Host("/Documents/Work")));
        // Puts the folder back, since Fill picks "Work" again in the next round.
        fs::remove(Host("/Documents/Work"));
        fs::create_directories(Host("/Documents/Work"));
    }
}

TEST_F(SaveAsTest, InvalidNamesKeepTheFormAndAnEmptyNameTakesTheStartingOne)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    for (const std::u16string name : { u"Plan?", u"a/b", u".hidden", u"Plan " }) {
        ASSERT_TRUE(Fill(harness, *editor, -1, u"", name));
        // The harness keeps old alerts, so a new one is recognised by the growing count and then
        // read from the end of the list.
        const size_t alerts = harness.alerts().size();
        editor->doSaveAs();
        // Checked without moving the clock: a name is refused at once, before the form is taken
        // down, so the user can correct it.
        EXPECT_EQ(editor->lastSaveAsOutcome(), AbstractOfficeDocumentViewController::SaveAsOutcome::kRefused);
        ASSERT_GT(harness.alerts().size(), alerts);
        EXPECT_EQ(harness.alerts().back()->title(), Text(u"Invalid filename"));
        harness.tapAlertButton(0);
        EXPECT_TRUE(editor->saveAsForm());
        editor->cancelSaveAs();
        harness.advance(0.5);
    }
    // A folder of the name: refused, the form stays, nothing replaced.
    fs::create_directories(Host("/Documents/Work/Plan 2.docx"));
    ASSERT_TRUE(Fill(harness, *editor, -1, u"Work", u"Plan 2"));
    const size_t before = harness.alerts().size();
    editor->doSaveAs();
    EXPECT_EQ(editor->lastSaveAsOutcome(), AbstractOfficeDocumentViewController::SaveAsOutcome::kRefused);
    ASSERT_GT(harness.alerts().size(), before);
    EXPECT_EQ(harness.alerts().back()->title(), Text(u"Invalid filename"));
    harness.tapAlertButton(0);
    EXPECT_TRUE(fs::is_directory(Host("/Documents/Work/Plan 2.docx")));
    EXPECT_TRUE(editor->saveAsForm());
    editor->cancelSaveAs();
    harness.advance(0.5);
    fs::remove_all(Host("/Documents/Work/Plan 2.docx"));
    // Cleared: the placeholder, the starting name, stands in; into another
    // folder so it is not the open file itself.
    ASSERT_TRUE(Fill(harness, *editor, -1, u"Work", u""));
    // The field is empty, but the form answers with the name it started from, so the save goes to
    // "Work/Plan.docx".
    EXPECT_EQ(editor->saveAsForm()->filename(), u"Plan");
    editor->doSaveAs();
    harness.advance(0.5);
    EXPECT_TRUE(fs::is_regular_file(Host("/Documents/Work/Plan.docx")));
}

TEST_F(SaveAsTest, TheFolderPickerListsDocumentsFoldersAndCancelKeepsTheFolder)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    fs::create_directories(Host("/Documents/Work/Deep"));
    fs::create_directories(Host("/Documents/.secret"));
    UITestHarness harness;
    Ref<SaveAsEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->saveAs();
    harness.advance(0.5);
    SaveAsViewController* form = editor->saveAsForm();
    ASSERT_TRUE(form);
    int shown = 0, hidden = 0;
    // One line counts both events: the conditional picks the counter, and the increment then
    // applies to it.
    form->folderPickerShown = [&](bool up) { ++(up ? shown : hidden); };
    form->didSelectRowAtIndexPath(*form->tableView(), { SaveAsViewController::kLocationSection, 0 });
    harness.advance(0.5);
    ChooseFolderViewController* picker = form->chooseFolderViewController();
    std::vector<std::u16string> paths;
    for (const ChooseFolderViewController::Folder& folder : picker->folders())
        paths.push_back(folder.path);
    // The documents folder itself comes first, as an empty path, followed by the nested folders
    // with parents before their children. The folder beginning with a dot is left out.
    EXPECT_EQ(paths, (std::vector<std::u16string> { u"", u"Work", u"Work/Deep" }));
    // Cancelling reports the picker as hidden but does not change the folder the form had.
    picker->cancel();
    harness.advance(0.5);
    EXPECT_EQ(form->folderPath(), u"");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    // A folder removed between the pick and the Save: "Save Failed", the
    // entry as it was.
    form->didSelectRowAtIndexPath(*form->tableView(), { SaveAsViewController::kLocationSection, 0 });
    harness.advance(0.5);
    EXPECT_TRUE(picker->pickPath(u"Work/Deep"));
    harness.advance(0.5);
    EXPECT_EQ(form->folderPath(), u"Work/Deep");
    EXPECT_EQ(form->getFullPath()->UTF8(), "/Documents/Work/Deep/Plan.docx");
    // The pick was valid when it was made; the folder disappears afterwards. So the failure comes
    // from the write, and the entry has to be put back to its old path.
    fs::remove_all(Host("/Documents/Work/Deep"));
    editor->doSaveAs();
    harness.advance(0.5);
    EXPECT_EQ(editor->lastSaveAsOutcome(), AbstractOfficeDocumentViewController::SaveAsOutcome::kFailed);
    EXPECT_EQ(editor->sheet->filename->UTF8(), "/Documents/Plan.docx");
}

TEST_F(SaveAsTest, ATextFileOffersPlainTextAndPDFAndAWorkbookBecomesCSV)
{
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // editor opens it.
    std::ofstream(Host("/Documents/notes.txt")) << "first line\nsecond line\n";
    UITestHarness harness;
    {
        // The inner scope lets this editor go before the workbook is opened in the same harness.
        Ref<SaveAsEditor> editor = Open(harness, u"/Documents/notes.txt");
        editor->saveAs();
        harness.advance(0.5);
        ASSERT_TRUE(editor->saveAsForm());
        std::vector<int32_t> rows;
        for (const SaveAsFormat& format : editor->saveAsForm()->exportFormats())
            rows.push_back(format.type);
        EXPECT_EQ(rows, (std::vector<int32_t> { kFileTypeTXT, kFileTypePDF }));
        editor->cancelSaveAs();
        harness.advance(0.5);
    }
    // Takes the workbook with several sheets if the corpus has it, since it also shows that the
    // first sheet is the one exported, and falls back to the plain one.
    if (!Bring("generated/gen-xlsx-openpyxl-multisheet.xlsx", "/Documents/book.xlsx")
        && !Bring("generated/gen-xlsx-openpyxl.xlsx", "/Documents/book.xlsx"))
        GTEST_SKIP() << "no corpus workbook";
    Ref<SaveAsEditor> book = Open(harness, u"/Documents/book.xlsx");
    Notices notices;
    SaveAsViewController* form = Fill(harness, *book, kFileTypeCSV, u"", u"book");
    ASSERT_TRUE(form);
    std::vector<int32_t> rows;
    for (const SaveAsFormat& format : form->exportFormats())
        rows.push_back(format.type);
    // The rows still follow the type of the open file, not the CSV format just picked, as nothing
    // has been saved yet.
    EXPECT_EQ(rows, (std::vector<int32_t> { kFileTypePDF, kFileTypeXLSX, kFileTypeCSV }));
    EXPECT_EQ(form->extension, u"csv");
    book->doSaveAs();
    harness.advance(0.5);
    ASSERT_TRUE(fs::is_regular_file(Host("/Documents/book.csv")));
    EXPECT_EQ(notices.typeChanges, 1);
    if (!HavePython("openpyxl, csv"))
        GTEST_SKIP() << "openpyxl absent";
    // The first sheet's values as openpyxl reads them against the CSV rows
    // Python's csv reads, trailing empty cells aside.
    const std::string script = R"PY(
import sys, csv, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]
want = [list(r) for r in ws.iter_rows(values_only=True)]
got = list(csv.reader(open(sys.argv[2], newline='', encoding='utf-8-sig')))
def same(v, text):
    if v is None: return text == ''
    if isinstance(v, bool): return text.lower() == str(v).lower()
    if isinstance(v, (int, float)):
        try: x = float(text)
        except ValueError: return False
        return abs(x - v) <= 1e-9 * max(abs(x), abs(v))
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
        for form in ('%m/%d/%Y', '%m/%d/%y', '%Y-%m-%d', '%d/%m/%Y', '%m/%d/%Y %H:%M', '%m/%d/%Y %H:%M:%S',
                     '%m/%d/%y %H:%M', '%Y-%m-%d %H:%M:%S', '%H:%M', '%H:%M:%S', '%I:%M %p', '%I:%M:%S %p'):
            try: t = datetime.datetime.strptime(text, form)
            except ValueError: continue
            if isinstance(v, datetime.time): return (t.hour, t.minute) == (v.hour, v.minute)
            return t.date() == (v.date() if isinstance(v, datetime.datetime) else v)
        return False
    return str(v) == text
def trim(row):
    while row and row[-1] in (None, ''): row = row[:-1]
    return row
w = [trim(r) for r in want]
g = [trim(r) for r in got]
while w and not w[-1]: w.pop()
while g and not g[-1]: g.pop()
bad = [(a, b) for a, b in zip(w, g) if len(a) != len(b) or not all(same(x, y) for x, y in zip(a, b))]
print('same' if len(w) == len(g) and not bad else 'differ %d %d %r' % (len(w), len(g), bad[:4]))
)PY";
    // The script loads stored values and not formulas, drops trailing empty cells and rows on both
    // sides, and compares cell by cell. Numbers may differ by one part in a billion, and dates may
    // be written in one of several usual forms. On a mismatch it prints the row counts and up to
    // four differing rows. Error output is merged in, so a Python failure shows in the test's
    // message.
    const std::string answer = Shell("/usr/bin/python3 -c " + Quoted(script) + " "
        + Quoted(Host("/Documents/book.xlsx")) + " " + Quoted(Host("/Documents/book.csv")) + " 2>&1");
    // The newline is the one print adds. An exact match also rules out a warning or a traceback
    // beside the answer.
    EXPECT_EQ(answer, "same\n");
}

} // namespace
} // namespace kelmo::saveas_test
