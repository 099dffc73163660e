/*
 * Builds a workbook by running a Python script, opens it in the sheet editor inside a UI harness,
 * and lets a test read back what the editor saved. The constructor makes a scratch folder, runs
 * the script, then sets up the container, editor and navigation, stopping after the script if it
 * failed. Saving writes over the same path that was opened, and a second script prints that file
 * as text to compare. Tests must check that the workbook was made before they touch the editor.
 */
#pragma once

// The sheet editor over a workbook made by openpyxl (A, a hidden H, a
// protected and coloured B whose formula names A, C naming B, H and A), on
// the pad by default; its save writes the file back for openpyxl to read.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/SheetEditor/WorksheetTabs.h"
#include "App/Classes/UI/Grid/ScrollingTabView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sheet_book_fixture {

using namespace kelmo;
namespace fs = std::filesystem;

inline std::string Utf8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// Wraps text as one shell word. A single quote can't appear inside single quotes, so each one
// closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
inline std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Returns the command's standard output only; the exit status is dropped, so callers judge success
// by the text. A pipe that can't be opened gives an empty string.
inline std::string Run(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 4096> chunk;
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        out.append(chunk.data(), n);
    ::pclose(pipe);
    return out;
}

// The index 3 counts from zero, so C is the active sheet. By the formulas, B!A1 is 20, C!A1 is 20
// + 3 = 23 and C!A2 is 2x. openpyxl stores no results for formulas, so the file carries only their
// text.
inline const char kMakeBook[] = R"PY(
import sys, openpyxl
b = openpyxl.Workbook()
a = b.active
a.title = "A"
a["A1"] = 2
h = b.create_sheet("H")
h.sheet_state = "hidden"
h["A1"] = 3
s = b.create_sheet("B")
s["A1"] = "=A!A1*10"
s.sheet_properties.tabColor = "FF3366CC"
s.protection.sheet = True
c = b.create_sheet("C")
c["A1"] = "=B!A1+H!A1"
c["A2"] = "='A'!A1&\"x\""
b.active = 3
b.save(sys.argv[1])
print("made")
)PY";

// Prints a line per sheet in tab order, hidden ones included, with formulas rather than results,
// so C's first cell reads A1==B!A1+H!A1.
inline const char kReadBook[] = R"PY(
import sys, openpyxl
b = openpyxl.load_workbook(sys.argv[1])
for s in b.worksheets:
    cells = ";".join("%s=%s" % (k.coordinate, k.value) for row in s.iter_rows() for k in row if k.value is not None)
    print(s.title, s.sheet_state, cells)
)PY";

class PadEditor {
public:
    // The maker writes the file named (its argument) and prints "made".
    explicit PadEditor(bool readOnly = false, const char* maker = kMakeBook,
        const UIScreenProfile& profile = UIScreenProfile::Tablet(), const char* fileName = "tabs.xlsx")
        : harness(profile)
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array.
        char pattern[] = "/tmp/kelmo-sheettabs-XXXXXX";
        EXPECT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        path = m_scratch + "/" + fileName;
        // Standard error is merged in and the match is exact, so a traceback or even a warning
        // counts as failure.
        made = Run("/usr/bin/python3 -c " + Quoted(maker) + " " + Quoted(path) + " 2>&1") == "made\n";
        if (!made)
            return;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", harness.runLoop(), &error);
        if (m_container)
            OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        WorkSheetEditorViewController::Setup setup;
        setup.ownWindow = true;
        // The open callback holds its own copy of the path, while the save callback reads the
        // fixture's members through this.
        const std::string file = path;
        setup.open = [file](const String*) {
            DocumentService::OpenRequest request;
            request.name = file;
            return DocumentService::OpenFile(file, request);
        };
        setup.save = [this]() {
            DocumentSaveResult written = DocumentService::Write(*editor->sheet->workbook, DocumentWriteFormat::Same);
            // Returns before the file is opened for truncation, so a failed write leaves the
            // earlier file as it was.
            if (!written.bytes)
                return false;
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
            return bool(out);
        };
        setup.ended = [this](int status) { ended = status; };
        editor = WorkSheetEditorViewController::initWithSetup(std::move(setup));
        editor->readOnly = readOnly;
        editor->supportsAutoSave = false;
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"tabs");
        editor->sheet = entry;
        navigation = UINavigationController::controllerWithRootViewController(*editor);
        harness.window().setRootViewController(navigation.get());
        harness.advance(1);
    }
    ~PadEditor()
    {
        // The screen leaves the window and gets a second of harness time before its references are
        // dropped; the folder goes last, after the container whose root lies in it. This also runs
        // when the workbook wasn't made, with the editor still null.
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        editor = nullptr;
        navigation = nullptr;
        m_container.reset();
        fs::remove_all(m_scratch);
    }
    ScrollingTabView& strip() { return *dynamic_cast<ScrollingTabView*>(editor->tabStripView()); }
    WorksheetTabs& tabs() { return *editor->sheetTabs(); }
    Workbook& book() { return *editor->workbook(); }
    std::vector<std::string> tabNames()
    {
        std::vector<std::string> out;
        for (const Ref<TabObject>& tab : strip().tabs())
            out.push_back(Utf8(tab->tabName));
        return out;
    }
    std::string shown() { return editor->gridController()->currentWorksheet()->GetName()->UTF8(); }
    void post(const String& name, Dictionary* info = nullptr, Object* sender = nullptr)
    {
        NotificationCenter::Default().Post(name, sender, info);
        harness.advance(0.2);
    }
    std::string saved()
    {
        // A failed save is recorded without stopping, so the returned text then describes whatever
        // the path holds.
        EXPECT_TRUE(editor->save());
        return Run("/usr/bin/python3 -c " + Quoted(kReadBook) + " " + Quoted(path) + " 2>&1");
    }

    // Declared first so that it is destroyed last, after the container that was opened on its run
    // loop.
    UITestHarness harness;
    std::string path;
    bool made = false;
    // How the screen ended (-1 while it is up).
    int ended = -1;
    RefPtr<WorkSheetEditorViewController> editor;
    RefPtr<UINavigationController> navigation;

private:
    std::string m_scratch;
    std::unique_ptr<SecureContainer> m_container;
};

// Use it directly in the test body, since the skip returns from the function it is expanded in.
#define REQUIRE_BOOK(e)                                                                                                \
    if (!(e).made)                                                                                                     \
    GTEST_SKIP() << "python3 with openpyxl is needed to make the workbook"

} // namespace sheet_book_fixture
