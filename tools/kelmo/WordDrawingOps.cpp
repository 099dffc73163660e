// kelmo edit operations on a word-processing document's pictures, shapes
// and floating items, written straight into its DOCX package (a new
// document gets its package first). They address the package's drawings:
// a later text edit of the same run sees the paragraph as the model holds
// it, without them.

#include "Command.h"
#include "DocumentViews.h"
#include "EditOperationWords.h"
#include "WordEditOps.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCXReaderWriter/DOCXModifier.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Paragraph1.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

[[noreturn]] void RefuseDrawing(const EditOperation& operation, const std::string& why)
{
    RefuseEditOperation(operation, why);
}

double ParseNumber(const EditOperation& operation, const std::string& word, const char* what)
{
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)
        || std::fabs(value) > 1e6)
        RefuseDrawing(operation, std::string(what) + " '" + word + "' is not a number");
    return value;
}

uint32_t ParseIndexWord(const EditOperation& operation, const std::string& word, const char* what)
{
    uint32_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        RefuseDrawing(operation, std::string(what) + " '" + word + "' is not a number from 0");
    return value;
}

// The document's package, made from the model when it has none yet.
DOCXDocument& PackageOf(DocumentBase& document, const EditOperation& operation)
{
    auto* file = dynamic_cast<Document1*>(&document);
    if (!file)
        RefuseDrawing(operation, "pictures and shapes go into word-processing documents");
    if (!DOCXReaderWriter::GetDOCXDocument(file)) {
        // Saving makes the package the same way and keeps it.
        Ref<ErrorOb> error = ErrorOb::Create();
        DOCXReaderWriter::DocumentToDOCXData(file, error.get(), nullptr);
    }
    DOCXDocument* package = DOCXReaderWriter::GetDOCXDocument(file);
    if (!package || !package->GetBodyTag())
        RefuseDrawing(operation, "the document has no DOCX package to write into");
    return *package;
}

// The package element of paragraph P (kelmo text order) and the glyph
// offset checked against it.
Ref<DOCXDocumentObject> ParagraphAt(DocumentBase& document, DOCXDocument& package, const EditOperation& operation,
    const std::string& word, uint32_t* offset)
{
    size_t colon = word.find(':');
    if (colon == std::string::npos)
        RefuseDrawing(operation, "a place is P:OFF");
    uint32_t index = ParseIndexWord(operation, word.substr(0, colon), "P");
    *offset = ParseIndexWord(operation, word.substr(colon + 1), "OFF");
    std::vector<BaseChildObject1*> paragraphs = ParagraphsInTextOrder(*document.GetDocumentContent());
    if (index >= paragraphs.size())
        RefuseDrawing(operation, "there is no paragraph " + std::to_string(index));
    auto* paragraph = dynamic_cast<Paragraph1*>(paragraphs[index]);
    auto* element = paragraph ? DynamicCast<DOCXDocumentObject>(paragraph->GetDOCXDocumentObject()) : nullptr;
    if (!element || !element->GetElement())
        RefuseDrawing(operation, "paragraph " + std::to_string(index) + " is not in the package");
    Ref<DOCXDocumentObject> result(*element);
    if (*offset > package.ParagraphOf(result.get())->GetGlyphLength())
        RefuseDrawing(operation, "paragraph " + std::to_string(index) + " is shorter");
    return result;
}

// A PNG or JPEG file with its size at 96 pixels to the inch, no wider than
// the usual text column.
Ref<ImageAttributes1> ReadPicture(const EditOperation& operation, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        RefuseDrawing(operation, "cannot read '" + path + "'");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t width = 0, height = 0;
    int32_t type = ImageAttributes1::kImageNone;
    auto big16 = [&](size_t at) { return uint32_t(bytes[at]) << 8 | bytes[at + 1]; };
    if (bytes.size() >= 24 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') {
        type = ImageAttributes1::kImagePNG;
        width = big16(16) << 16 | big16(18);
        height = big16(20) << 16 | big16(22);
    } else if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        type = ImageAttributes1::kImageJPEG;
        // The first frame header gives the size; every segment length is
        // checked against the file.
        for (size_t at = 2; at + 9 < bytes.size();) {
            if (bytes[at] != 0xFF) {
                ++at;
                continue;
            }
            uint8_t marker = bytes[at + 1];
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0xFF) {
                at += marker == 0xFF ? 1 : 2;
                continue;
            }
            size_t length = big16(at + 2);
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                height = big16(at + 5);
                width = big16(at + 7);
                break;
            }
            if (length < 2)
                break;
            at += 2 + length;
        }
    }
    if (type == ImageAttributes1::kImageNone)
        RefuseDrawing(operation, "'" + path + "' is not a PNG or JPEG picture");
    if (width == 0 || height == 0)
        RefuseDrawing(operation, "'" + path + "' gives no picture size");
    double twipsWide = width * 15.0, twipsHigh = height * 15.0;
    double scale = std::min({ 1.0, 9360.0 / twipsWide, 32767.0 / twipsHigh });
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = type;
    picture->m_uiOriginalWidth = int16_t(std::clamp(std::lround(twipsWide * scale), 1L, 32767L));
    picture->m_uiOriginalHeight = int16_t(std::clamp(std::lround(twipsHigh * scale), 1L, 32767L));
    picture->SetData(Data::Create(std::move(bytes)).get());
    return picture;
}

// The drawing N (from 0) of the main part, in document order: its
// paragraph and offset.
Ref<DOCXDocumentObject> DrawingAt(
    DOCXDocument& package, const EditOperation& operation, const std::string& word, uint32_t* offset)
{
    uint32_t wanted = ParseIndexWord(operation, word, "N");
    XMLTag* root = package.GetMainPartXMLDocument()->GetRootTag();
    XMLTag* body = package.GetBodyTag();
    uint32_t seen = 0;
    // Paragraphs of the body and of its tables, in order, without recursion.
    std::vector<XMLTag*> stack;
    for (uint32_t i = body->GetSubTagCount(); i-- > 0;)
        stack.push_back(body->GetSubTag(i));
    while (!stack.empty()) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        std::u16string_view local = XMLNamespaceScope::LocalName(tag->NameView());
        if (local != u"p") {
            if (local == u"tbl" || local == u"tr" || local == u"tc" || local == u"sdt" || local == u"sdtContent")
                for (uint32_t i = tag->GetSubTagCount(); i-- > 0;)
                    stack.push_back(tag->GetSubTag(i));
            continue;
        }
        XMLNamespaceScope scope;
        if (scope.EnterPath(*root, *tag))
            scope.Leave();
        bool found = false;
        DOCXParagraphWalker::Walk(scope, tag, [&](const DOCXParagraphWalker::Item& item) {
            if (item.kind != DOCXParagraphWalker::ItemKind::kDrawing)
                return true;
            if (seen++ == wanted) {
                *offset = item.offset;
                found = true;
                return false;
            }
            return true;
        });
        if (found)
            return DOCXDocumentObject::Create(Ref<XMLDocument>(*package.GetMainPartXMLDocument()), tag);
    }
    RefuseDrawing(operation, "there is no drawing " + std::to_string(wanted) + " (" + std::to_string(seen) + ")");
}

int ShapeType(const EditOperation& operation, const std::string& word)
{
    uint32_t type = ParseIndexWord(operation, word, "TYPE");
    if (type < 3 || type > 52 || type == 10 || type == 15)
        RefuseDrawing(operation, "TYPE is a shape number from 3 to 52 (not 10 or 15)");
    return int(type);
}

int Code(const EditOperation& operation, const std::string& value, std::initializer_list<const char*> names)
{
    int code = 1;
    for (const char* name : names) {
        if (value == name)
            return code;
        ++code;
    }
    RefuseDrawing(operation, "unknown value '" + value + "'");
}

bool Flag(const EditOperation& operation, const std::string& value)
{
    if (value != "0" && value != "1")
        RefuseDrawing(operation, "a switch is 1 or 0");
    return value == "1";
}

uint32_t Color(const EditOperation& operation, const std::string& value)
{
    uint32_t rgb = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rgb, 16);
    if (value.size() != 6 || error != std::errc() || end != value.data() + value.size())
        RefuseDrawing(operation, "a colour is RRGGBB");
    return rgb << 8 | 0xFF;
}

void SetFloating(DOCXDocument& package, const EditOperation& operation, DOCXDocumentObject* paragraph, uint32_t offset,
    const std::string& setting)
{
    size_t equals = setting.find('=');
    if (equals == std::string::npos)
        RefuseDrawing(operation, "a setting is KEY=VALUE");
    std::string key = setting.substr(0, equals), value = setting.substr(equals + 1);
    auto number = [&] { return ParseNumber(operation, value, key.c_str()); };
    bool done = false;
    if (key == "x" || key == "y")
        done = key == "x" ? package.SetFloatingItemAnchorAbsoluteLeft(paragraph, offset, number(), 2)
                          : package.SetFloatingItemAnchorAbsoluteTop(paragraph, offset, number(), 2);
    else if (key == "xpct" || key == "ypct")
        done = key == "xpct" ? package.SetFloatingItemAnchorPercentageLeft(paragraph, offset, number() / 100, 2, 0)
                             : package.SetFloatingItemAnchorPercentageTop(paragraph, offset, number() / 100, 2, 0);
    else if (key == "halign")
        done = package.SetFloatingItemAnchorHorizontalAlignment(
            paragraph, offset, Code(operation, value, { "left", "right", "center", "inside", "outside" }), 1);
    else if (key == "valign")
        done = package.SetFloatingItemAnchorVerticalAlignment(
            paragraph, offset, Code(operation, value, { "top", "bottom", "center", "inside", "outside" }), 1);
    else if (key == "width" || key == "height")
        done = key == "width" ? package.SetFloatingItemAnchorAbsoluteWidth(paragraph, offset, number())
                              : package.SetFloatingItemAnchorAbsoluteHeight(paragraph, offset, number());
    else if (key == "wpct" || key == "hpct")
        done = key == "wpct" ? package.SetFloatingItemAnchorPercentageWidth(paragraph, offset, number() / 100, 2, 1)
                             : package.SetFloatingItemAnchorPercentageHeight(paragraph, offset, number() / 100, 2, 1);
    else if (key == "wrap")
        done = DOCXModifier::SetFloatingItemWrapType(
            &package, paragraph, offset, Code(operation, value, { "square", "topbottom", "none" }) % 3);
    else if (key == "behind")
        done = package.SetFloatingItemBelowText(paragraph, offset, Flag(operation, value));
    else if (key == "z")
        done = package.SetFloatingItemZOrder(paragraph, offset, ParseIndexWord(operation, value, "z"), false);
    else if (key == "rotation")
        done = package.SetFloatingItemRotation(paragraph, offset, number() / 180 * 3.14159265358979323846);
    else if (key == "flipx" || key == "flipy")
        done = key == "flipx" ? package.SetFloatingItemFlipX(paragraph, offset, Flag(operation, value))
                              : package.SetFloatingItemFlipY(paragraph, offset, Flag(operation, value));
    else if (key == "opacity")
        done = package.SetFloatingItemOpacity(paragraph, offset, number());
    else if (key == "fill")
        done = package.SetFloatingItemFillColor(paragraph, offset, Color(operation, value));
    else if (key == "border")
        done = package.SetFloatingItemBorder(paragraph, offset, 0x000000FF, number(), 0, 1);
    else if (key == "text")
        done = package.SetFloatingShapeText(paragraph, offset, String::CreateFromUTF8Lossy(value).get());
    else
        RefuseDrawing(operation, "unknown key '" + key + "'");
    if (!done)
        RefuseDrawing(operation, "the drawing does not take " + key);
}

bool ApplyDrawingOperation(DocumentBase& document, const EditOperation& operation)
{
    const auto& words = operation.words;
    const std::string& verb = words[0];
    auto need = [&](size_t count, const char* form) {
        if (words.size() != count)
            RefuseDrawing(operation, std::string("the form is ") + form);
    };
    uint32_t offset = 0;
    if (verb == "picture" || verb == "float-picture") {
        bool floating = verb == "float-picture";
        need(floating ? 5 : 3, floating ? "float-picture P:OFF X Y FILE" : "picture P:OFF FILE");
        DOCXDocument& package = PackageOf(document, operation);
        Ref<DOCXDocumentObject> paragraph = ParagraphAt(document, package, operation, words[1], &offset);
        Ref<ImageAttributes1> picture = ReadPicture(operation, words.back());
        bool done = floating ? package.AddFloatingImage(paragraph.get(), offset, ParseNumber(operation, words[2], "X"),
                        ParseNumber(operation, words[3], "Y"), picture.get())
                             : package.InsertImage(paragraph.get(), offset, picture.get());
        if (!done)
            RefuseDrawing(operation, "the picture was refused");
    } else if (verb == "shape" || verb == "float-shape") {
        bool floating = verb == "float-shape";
        need(floating ? 7 : 5, floating ? "float-shape P:OFF TYPE X Y W H" : "shape P:OFF TYPE W H");
        DOCXDocument& package = PackageOf(document, operation);
        Ref<DOCXDocumentObject> paragraph = ParagraphAt(document, package, operation, words[1], &offset);
        int type = ShapeType(operation, words[2]);
        double x = floating ? ParseNumber(operation, words[3], "X") : 0;
        double y = floating ? ParseNumber(operation, words[4], "Y") : 0;
        double w = ParseNumber(operation, words[words.size() - 2], "W");
        double h = ParseNumber(operation, words.back(), "H");
        if (!DOCXModifier::DoAddShape(&package, paragraph.get(), offset, type, !floating, x, y, w, h))
            RefuseDrawing(operation, "the shape was refused");
    } else if (verb == "float-set") {
        if (words.size() < 3)
            RefuseDrawing(operation, "the form is float-set N KEY=VALUE...");
        DOCXDocument& package = PackageOf(document, operation);
        Ref<DOCXDocumentObject> paragraph = DrawingAt(package, operation, words[1], &offset);
        for (size_t i = 2; i < words.size(); ++i)
            SetFloating(package, operation, paragraph.get(), offset, words[i]);
    } else if (verb == "float-delete") {
        need(2, "float-delete N");
        DOCXDocument& package = PackageOf(document, operation);
        Ref<DOCXDocumentObject> paragraph = DrawingAt(package, operation, words[1], &offset);
        if (!package.DeleteFloatingItem(paragraph.get(), offset))
            RefuseDrawing(operation, "the drawing was not deleted");
    } else if (verb == "break") {
        need(3, "break P:OFF section|page|column");
        const std::string& kind = words[2];
        if (kind != "section" && kind != "page" && kind != "column")
            RefuseDrawing(operation, "a break is section, page or column");
        // The model's own breaks, which reach the package through its mirror.
        std::string model = kind == "section" ? "section-break " + words[1] + " nextPage" : kind + "-break " + words[1];
        ApplyWordOperation(document, model);
    } else {
        return false;
    }
    return true;
}

WordOperationRegistration s_drawings(ApplyDrawingOperation,
    "  picture P:OFF FILE       an inline PNG or JPEG picture (96 pixels an inch)\n"
    "  float-picture P:OFF X Y FILE\n"
    "                           a floating one X and Y inches from the page's corner\n"
    "  shape P:OFF TYPE W H     an inline shape of TYPE (3 line ... 52 picture frame;\n"
    "                           kelmo presets), W by H inches\n"
    "  float-shape P:OFF TYPE X Y W H\n"
    "                           a floating one\n"
    "  float-set N KEY=VALUE... drawing N (from 0, in document order): x, y (inches\n"
    "                           from the page), xpct, ypct, wpct, hpct (percent),\n"
    "                           halign, valign, width, height, wrap\n"
    "                           (square|topbottom|none), behind (1|0), z, rotation\n"
    "                           (degrees), flipx, flipy, opacity, fill (RRGGBB),\n"
    "                           border (points), text\n"
    "  float-delete N           drawing N deleted\n"
    "  break P:OFF section|page|column\n");

} // namespace

} // namespace kelmo::tool
