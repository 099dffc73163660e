#pragma once

// What the corpus sweeps of the control bench share: a corpus file opened
// with its drawing objects counted as the panel host counts them, a bench
// opened on one object, the file saved as it stands, its undo steps, and
// the lxml checker run over the saved files.

#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kelmo {
namespace corpus_sweep {

enum class Kind { kDeck, kWorkbook, kDocument };

inline const char* Extension(Kind kind)
{
    return kind == Kind::kDeck ? "pptx" : kind == Kind::kWorkbook ? "xlsx" : "docx";
}

inline RefPtr<ServiceDocument> Open(const std::filesystem::path& file)
{
    DocumentService::OpenRequest request;
    request.name = file.string();
    return DocumentService::OpenFile(file.string(), request).document;
}

// A file of the corpus opened for a sweep, and its benches.
class SweepFile {
public:
    SweepFile(RefPtr<ServiceDocument> opened, Kind kind)
        : m_opened(std::move(opened)),
          m_kind(kind),
          m_harness(UIScreenProfile::Tablet())
    {
    }

    uint32_t homes() const
    {
        if (m_kind == Kind::kDeck)
            return m_opened->GetPresentation()->GetSlideCount();
        if (m_kind == Kind::kWorkbook)
            return m_opened->GetWorkbook()->GetWorksheetCount();
        return 1;
    }

    // The number of drawing objects of a home, as the host counts them.
    int64_t objects(uint32_t home) const
    {
        if (m_kind == Kind::kDeck) {
            Slide* slide = m_opened->GetPresentation()->FindSlideByIndex(home);
            KelmoObjectGroup* group = slide ? slide->GetObjects() : nullptr;
            return group ? group->GetSubObjectCount() : 0;
        }
        if (m_kind == Kind::kWorkbook) {
            Worksheet* sheet = m_opened->GetWorkbook()->FindWorksheetByIndex(home);
            int64_t count = 0;
            for (uint32_t d = 0; sheet && d < sheet->GetDrawingCount(); ++d)
                if (Drawing* drawing = sheet->GetDrawing(d))
                    count += drawing->GetGraphicWrapperCount();
            return count;
        }
        DocumentContent* content = m_opened->GetWordDocument()->GetDocumentContent();
        return content ? int64_t(content->GetObjectAnchors().size()) : 0;
    }

    // The drawing object index of the home as the host binds it, or none.
    KelmoObjectBase* top(uint32_t home, int64_t index) const
    {
        if (m_kind == Kind::kDeck)
            return shape(home, index);
        std::vector<KelmoObjectBase*> objects;
        if (m_kind == Kind::kWorkbook) {
            Worksheet* sheet = m_opened->GetWorkbook()->FindWorksheetByIndex(home);
            for (uint32_t d = 0; sheet && d < sheet->GetDrawingCount(); ++d)
                if (Drawing* drawing = sheet->GetDrawing(d))
                    for (uint32_t w = 0; w < drawing->GetGraphicWrapperCount(); ++w)
                        if (SpreadsheetGraphicWrapper* wrapper = drawing->GetGraphicWrapper(w))
                            objects.push_back(wrapper->GetGraphic());
        } else if (DocumentContent* content = m_opened->GetWordDocument()->GetDocumentContent())
            for (const auto& anchor : content->GetObjectAnchors())
                objects.push_back(anchor->GetFloatingItem() ? anchor->GetFloatingItem()->GetGraphic() : nullptr);
        return index >= 0 && index < int64_t(objects.size()) ? objects[size_t(index)] : nullptr;
    }

    // A deck's object index of the home, or none.
    KelmoObjectBase* shape(uint32_t home, int64_t index) const
    {
        Slide* slide = m_kind == Kind::kDeck ? m_opened->GetPresentation()->FindSlideByIndex(home) : nullptr;
        KelmoObjectGroup* group = slide ? slide->GetObjects() : nullptr;
        return group && index >= 0 && index < int64_t(group->GetSubObjectCount())
            ? group->GetObjectAtIndex(uint32_t(index))
            : nullptr;
    }

    // A bench of the panel on object index of the home; what it says goes
    // into said.
    // With settle off the clock stays (a sweep that only lays the panel
    // out).
    std::unique_ptr<ControlBench> open(const char* panel, uint32_t home, int64_t index, std::string* error,
        bool settle = true, const std::vector<int64_t>& members = {})
    {
        ControlBench::Setup setup;
        setup.panel = panel;
        setup.window = &m_harness.window();
        setup.object = index;
        setup.members = members;
        if (m_kind == Kind::kDeck) {
            PresentationDocument* deck = m_opened->GetPresentation();
            setup.deck = deck;
            setup.slide = [deck, home]() { return deck->FindSlideByIndex(home); };
        } else if (m_kind == Kind::kWorkbook) {
            Workbook* book = m_opened->GetWorkbook();
            setup.workbook = book;
            setup.selection = [book, home]() {
                return PanelSheetSelection { book->FindWorksheetByIndex(home), WorksheetRegion(0, 0, 1, 1, 1) };
            };
        } else
            setup.document = m_opened->GetWordDocument();
        setup.said = [this](const std::string& line) { said.push_back(line); };
        std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), error);
        if (bench) {
            bench->begin();
            if (settle)
                m_harness.advance(0.2);
        }
        return bench;
    }

    void close(std::unique_ptr<ControlBench>& bench)
    {
        bench.reset();
        m_harness.advance(0.2);
    }

    bool save(const std::filesystem::path& to) const
    {
        DocumentSaveResult written = DocumentService::Write(*m_opened, DocumentWriteFormat::Same);
        if (!written.bytes)
            return false;
        std::ofstream out(to, std::ios::binary);
        out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
        return bool(out);
    }

    // The document's undo steps.
    uint32_t steps() const
    {
        if (m_kind == Kind::kDeck)
            return m_opened->GetPresentation()->GetUndoManager()->GetUndoActionCount();
        if (m_kind == Kind::kWorkbook)
            return m_opened->GetWorkbook()->GetUndoCount();
        return m_opened->GetWordDocument()->GetUndoManager()->GetUndoActionCount();
    }

    UITestHarness& harness() { return m_harness; }
    std::vector<std::string> said;

private:
    RefPtr<ServiceDocument> m_opened;
    Kind m_kind;
    UITestHarness m_harness;
};

// Runs a checker script of this folder with its arguments; its exit code
// (-1 when it could not run), what it printed into printed.
inline int RunChecker(const char* script, const std::string& arguments, std::string& printed)
{
    const std::filesystem::path path = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / script;
    const std::string command = "/usr/bin/python3 " + path.string() + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace corpus_sweep
} // namespace kelmo
