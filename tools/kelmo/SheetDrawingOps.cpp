// kelmo edit operations on a workbook's floating objects (XLSX): moving an
// object's anchor, saved into its drawing part; new pictures and preset
// shapes placed at a cell.

#include "Command.h"
#include "SheetEditOps.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace kelmo::tool {

namespace {

// One inch is 914400 EMU, the whole-number length unit of DrawingML, so 0.5 inch becomes 457200.
constexpr double kEMUPerInch = 914400.0;

// Inches as EMU: a finite, non-negative number within a sheet's reach.
int64_t EMUOfInches(const std::string& text, const std::string& operation)
{
    double inches = 0;
    // from_chars ignores the locale and takes neither leading blanks nor a plus sign. It stops at
    // the first character that doesn't fit, so the end pointer must be compared as well: "1.5in"
    // parses as 1.5 but is refused for the rest. It also reads "inf" and "nan", hence the isfinite
    // test.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), inches);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(inches) || inches < 0
        || inches > 1e6)
        throw CommandError { "'" + operation + "': an offset is inches, 0 or more" };
    // The limit of 1e6 inches keeps the product at or below 9.144e11, far inside int64_t, so the
    // rounding can't overflow.
    return int64_t(std::llround(inches * kEMUPerInch));
}

// MoveFloatingObject is the last call, so a refusal by the checks above it comes before the object
// is moved. Keep new checks ahead of it.
void ApplyMoveObject(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    // Four words are verb, sheet, object number and cell; six add DX and DY. Five would be a lone
    // offset, which gets its own message below.
    RequireCount(args.words, 4, 6, operation);
    if (args.words.size() == 5)
        throw CommandError { "'" + operation + "': give both offsets or none" };
    SpreadsheetModifier* backing = workbook.GetSpreadsheetModifier();
    if (!backing || !backing->KeepsFloatingObjects())
        throw CommandError { "'" + operation + "': floating objects are moved in XLSX workbooks only" };
    const int32_t index = ParseIndex(args.words[2], operation);
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    // The sheet and the cell are separate words here, so they are joined into the form ParseTarget
    // reads: "Data" and "C5" become "Data!C5".
    Worksheet& sheet
        = ParseTarget(workbook, args.words[1] + "!" + args.words[3], operation, &col1, &row1, &col2, &row2);
    if (col1 != col2 || row1 != row2)
        throw CommandError { "'" + operation + "': the place is one cell" };
    // Without offsets both are 0, which puts the object at the cell's own corner.
    const int64_t dx = args.words.size() == 6 ? EMUOfInches(args.words[4], operation) : 0;
    const int64_t dy = args.words.size() == 6 ? EMUOfInches(args.words[5], operation) : 0;
    LowLevelWorksheet* lowLevel = sheet.GetLowLevelWorksheet();
    // ParseIndex has refused negative numbers, so the cast keeps the value. The arguments go
    // column with its offset, then row with its offset.
    if (!lowLevel || !lowLevel->MoveFloatingObject(uint32_t(index), col1, dx, row1, dy))
        throw CommandError { "'" + operation + "': the sheet has no such object" };
}

// A size in inches: finite, above 0 and within a sheet's reach.
double InchesOf(const std::string& text, const std::string& operation)
{
    // Unlike EMUOfInches this refuses 0, stops at 1e4 and leaves the value in inches, because
    // PlaceAtCell adds it directly to a cell position.
    double inches = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), inches);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(inches) || inches <= 0
        || inches > 1e4)
        throw CommandError { "'" + operation + "': a size is inches, above 0" };
    return inches;
}

// The object at the cell's top-left corner with the size the last two
// words give, placed through the sheet's undoable insertion.
void PlaceAtCell(Workbook& workbook, const SheetEditArgs& args, KelmoObjectBase& object)
{
    // Both callers have required exactly five words, so the cell is words[1] and the size is
    // words[3] and words[4]. A new caller must keep the cell second and the size last.
    const std::string& operation = args.operation;
    SpreadsheetModifier* backing = workbook.GetSpreadsheetModifier();
    if (!backing || !backing->KeepsFloatingObjects())
        throw CommandError { "'" + operation + "': pictures and shapes are saved in XLSX workbooks only" };
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    Worksheet& sheet = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    if (col1 != col2 || row1 != row2)
        throw CommandError { "'" + operation + "': the place is one cell" };
    const double width = InchesOf(args.words[args.words.size() - 2], operation);
    const double height = InchesOf(args.words.back(), operation);
    // This wrapper only serves to ask where the cell's left and top edges lie; what gets inserted
    // is the caller's object.
    Ref<SpreadsheetGraphicWrapper> edges = SpreadsheetGraphicWrapper::Create(&sheet);
    edges->InitOneCell(&sheet, 0, 0, 0, 0);
    const double x = edges->GetCellAbsoluteX_(col1, 0), y = edges->GetCellAbsoluteY_(row1, 0);
    // The insertion takes two corners, not a corner and a size: a left edge at 2 with a width of 3
    // gives a right edge at 5.
    if (!sheet.InsertFloatingObject(object, x, y, x + width, y + height))
        throw CommandError { "'" + operation + "': the sheet's drawing part cannot take the object" };
}

void ApplyInsertPicture(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 5, 5, operation);
    // Pictures of up to 64 MiB, told apart by their first bytes.
    std::ifstream in(args.words[2], std::ios::binary);
    // Stays empty when the file can't be opened, is empty, is too large or is cut short while
    // reading. No signature matches then, so all these cases end in the one error below.
    std::vector<uint8_t> bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        // tellg gives -1 on failure, which the test for a size above 0 turns away before the
        // resize.
        const std::streamoff size = in.tellg();
        if (size > 0 && size <= (64 << 20) && in.seekg(0)) {
            bytes.resize(size_t(size));
            if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
                bytes.clear();
        }
    }
    // The length is compared first, so a file shorter than the signature is never read past its
    // end.
    auto starts = [&](std::initializer_list<uint8_t> magic) {
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    int32_t type = ImageAttributes1::kImageNone;
    // The content decides and the file's extension plays no part. "GIF8" covers both GIF87a and
    // GIF89a.
    if (starts({ 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a }))
        type = ImageAttributes1::kImagePNG;
    else if (starts({ 0xff, 0xd8, 0xff }))
        type = ImageAttributes1::kImageJPEG;
    else if (starts({ 'G', 'I', 'F', '8' }))
        type = ImageAttributes1::kImageGIF;
    if (type == ImageAttributes1::kImageNone)
        throw CommandError { "'" + operation + "': " + args.words[2] + " is no PNG, JPEG or GIF picture" };
    Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
    // The move empties the local vector, so the signature tests have to come before this.
    attributes->SetData(Data::Create(std::move(bytes)).get());
    attributes->m_type = type;
    Ref<KelmoImage> image = KelmoImage::Create(nullptr, nullptr);
    image->SetImage(attributes.get());
    PlaceAtCell(workbook, args, *image);
}

void ApplyInsertShape(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 5, 5, operation);
    // A name that maps to kTypeOtherPreset counts as unknown, and no object is created for it. The
    // test below also refuses a type that has no preset name of its own.
    const int type = KelmoShapeTypeNames::ShapeTypeFromPrst(StringOf(args.words[2]).get());
    RefPtr<KelmoObjectBase> shape = type == KelmoObjectBase::kTypeOtherPreset
        ? nullptr
        : KelmoObjectBase::CreateObjectFromType_(type, KelmoShapeTypeNames::PrstFromShapeType(type), nullptr);
    if (!shape || !KelmoShapeTypeNames::PrstFromShapeType(type))
        throw CommandError { "'" + operation + "': " + args.words[2] + " is no preset shape" };
    PlaceAtCell(workbook, args, *shape);
}

// Constructed during static initialisation, which puts the handler in the registry;
// ApplySheetOperation reaches it through the stored pointer.
SheetEditRegistration s_insertPicture({ "insert-picture",
    "insert-picture CELL FILE W H  the PNG, JPEG or GIF picture FILE at the\n"
    "                           top-left corner of CELL, W by H inches (XLSX)",
    ApplyInsertPicture });

SheetEditRegistration s_insertShape({ "insert-shape",
    "insert-shape CELL PRESET W H  a preset shape (ellipse, rect, triangle...)\n"
    "                           at the top-left corner of CELL, W by H inches\n"
    "                           (XLSX)",
    ApplyInsertShape });

// "move-object Sheet1 0 C3 0.5 0.25" puts the first object 457200 EMU right of and 228600 EMU
// below the corner of C3.
SheetEditRegistration s_moveObject({ "move-object",
    "move-object SHEET N CELL [DX DY]  floating object N of the sheet (0-based,\n"
    "                           kelmo dump shapes order) to CELL, offset DX and\n"
    "                           DY inches into it (XLSX)",
    ApplyMoveObject });

} // namespace

} // namespace kelmo::tool
