/*
 * Chooses the printer for a document by matching its read format against a constant table, and
 * tells where a table style comes from. TableStyleSource hides the engine's lookup behind a plain
 * Object reference that its constructor fills, and Find relies on that when it casts back.
 */
#include "FormatPrinter.h"

#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"

namespace kelmo::tool {

namespace {

struct FormatPrinterEntry {
    OfficeFileKind format;
    // The row holds the accessor, not a printer, so the table can be constant and a printer is
    // fetched only when its format matches.
    const FormatPrinter& (*printer)();
};

// One row per format read; a format without a row shows no views of its own.
constexpr FormatPrinterEntry kFormatPrinters[] = {
    { OfficeFileKind::DOCX, DOCXPrinter },
    { OfficeFileKind::DOCM, DOCXPrinter },
    { OfficeFileKind::XLSX, XLSXPrinter },
    { OfficeFileKind::XLSM, XLSXPrinter },
    { OfficeFileKind::PPTX, PPTXPrinter },
    { OfficeFileKind::PPTM, PPTXPrinter },
    { OfficeFileKind::XLS, XLSWorkbookPrinter },
    { OfficeFileKind::PPT, PPTPrinter },
};

// The table reader's set-up object over the package, answering its lookup.
class TableStyleLookup : public OpenXMLSetupShapeHelper {
public:
    static Ref<TableStyleLookup> Create(OpenXMLDocument& package, std::u16string root)
    {
        return adoptRef(new TableStyleLookup(package, std::move(root)));
    }
    OpenXMLDocument* GetOpenXMLDocument() override { return m_package; }
    const char16_t* GetRootStartPath() override { return m_root.c_str(); }

private:
    TableStyleLookup(OpenXMLDocument& package, std::u16string root) : m_package(&package), m_root(std::move(root)) { }
    // Borrowed, not owned: the package has to outlive the TableStyleSource that holds this lookup.
    OpenXMLDocument* m_package;
    std::u16string m_root;
};

} // namespace

TableStyleSource::TableStyleSource(OpenXMLDocument& package, std::u16string root)
    : m_lookup(TableStyleLookup::Create(package, std::move(root)))
{
}

TableStyleSource::~TableStyleSource() = default;

const char* TableStyleSource::Find(const String* styleId)
{
    auto* lookup = static_cast<TableStyleLookup*>(m_lookup.get());
    const DML_20_1_4_2_tblStyle* style = lookup->FindTableStyle(styleId);
    if (!style)
        return "none";
    // The style found does not say where it came from, so its origin is settled by identity: a
    // pointer equal to an element of the package's list means "package", and any other found style
    // counts as built-in.
    if (const DML_20_1_4_2_tblStyleLst* part = lookup->GetTableStylesPart()) {
        for (const Ref<DML_20_1_4_2_tblStyle>& candidate : part->m_pTblStyles) {
            if (candidate.get() == style)
                return "package";
        }
    }
    return "built-in";
}

const FormatPrinter& PrinterOf(const ServiceDocument& document)
{
    for (const FormatPrinterEntry& entry : kFormatPrinters) {
        if (entry.format == document.GetFormat())
            return entry.printer();
    }
    static const FormatPrinter kNone;
    return kNone;
}

} // namespace kelmo::tool
