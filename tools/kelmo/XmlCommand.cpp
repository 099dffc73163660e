// kelmo xml: reads an XML file into the engine's tree and writes the tree
// back to standard output in the writer's compact form.

#include "Command.h"
#include "CommandFiles.h"
#include "ProtectedFile.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::tool {

namespace {

// The parsed command line, filled once by ParseArguments and then shared unchanged by every
// ConvertFile call of the run.
struct XmlOptions {
    // Handed to WriteToStream as it stands, so -1 is what the writer gets when --mode is absent.
    int32_t mode = -1;
    bool lenient = false;
    bool preserve = false;
    bool edit = false;
    bool clone = false;
    // One entry per --delete, in command-line order; ConvertFile walks the whole tree once for
    // each.
    std::vector<std::string> deleteNames;
    std::string outDir;
    std::vector<std::string> files;
};

// Decides by content, not by extension: the file must begin with the local file header signature.
// A missing file or one shorter than four bytes gives a short read and so false, without an error.
bool IsZipPackage(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    return in.gcount() == 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

// The bytes of an XML file, or of one part of a ZIP package.
Ref<Data> ReadSource(const std::string& file, const std::string* part)
{
    // A null part means that the file itself is the XML; otherwise the part is looked up in the
    // package by name.
    if (part) {
        ZipReadStatus status;
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFile(String::CreateFromUTF8Lossy(file).get(), &status);
        if (!zip)
            throw CommandError { file + ": not a readable ZIP package" };
        ZippedFile* entry = zip->FindZippedFile(String::CreateFromUTF8Lossy(*part).get());
        if (!entry)
            throw CommandError { file + ": no part " + *part };
        ZipEntryError error = ZipEntryError::None;
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry, &error);
        if (!bytes)
            throw CommandError { file + ": cannot extract " + *part + ": " + ZipHelper::DescribeEntryError(error) };
        return bytes.releaseNonNull();
    }
    return ReadWholeFile(file);
}

XmlOptions ParseArguments(const std::vector<std::string>& args)
{
    XmlOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop never
        // reads it as an option: "--delete --edit" asks for elements named "--edit". The reference
        // arg stays bound to the option itself.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw UsageError { arg + " needs a value" };
            return args[++i];
        };
        if (arg == "--mode") {
            const std::string& text = value();
            auto result = std::from_chars(text.data(), text.data() + text.size(), options.mode);
            // Both checks are needed: "12x" parses as 12 without an error but stops before the x,
            // while an empty or out-of-range text sets ec.
            if (result.ec != std::errc() || result.ptr != text.data() + text.size())
                throw UsageError { "--mode takes an integer" };
        } else if (arg == "--lenient") {
            options.lenient = true;
        } else if (arg == "--preserve") {
            options.preserve = true;
        } else if (arg == "--edit") {
            options.edit = true;
        } else if (arg == "--clone") {
            options.clone = true;
        } else if (arg == "--delete") {
            options.deleteNames.push_back(value());
        } else if (arg == "--out-dir") {
            options.outDir = value();
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has size 1, so it passes this test and counts as a file.
            throw UsageError { "unknown option " + arg };
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.files.empty())
        throw UsageError { "FILE is missing" };
    // Without --out-dir, two operands are accepted only as PACKAGE PART, which the first file's
    // signature decides. With --out-dir, two operands are two separate files even when the first
    // is a package.
    if (options.files.size() > 1 && options.outDir.empty()
        && !(options.files.size() == 2 && IsZipPackage(options.files[0])))
        throw UsageError { "several files need --out-dir" };
    return options;
}

// A copy of the tree made through the editing operations only: new tags
// with edited names, escaped and quoted attribute values, and edited texts
// (leading white space and references decoded).
Ref<XMLDocument> RebuildThroughEdits(const XMLDocument& source)
{
    Ref<XMLDocument> copy = XMLDocument::Create();
    auto copyTag = [](const XMLTag& from, XMLTag& to) {
        Ref<String> name = from.GetName_();
        to.SetName(name.get());
        for (uint32_t i = 0; i < from.GetAttributeCount(); ++i) {
            const XMLAttribute* attribute = from.GetAttribute(i);
            Ref<String> attributeName = attribute->GetName_();
            Ref<String> value = attribute->GetUnquotedValue(true);
            to.AddAttributeEx(attributeName.get(), value.get(), true, true);
        }
        // Text is read from the source only for a tag without children. A CDATA section holds no
        // references, so "&amp;" inside it is five literal characters and is fetched by a
        // different call from ordinary text.
        if (!from.GetSubTagCount() && !from.CTextSourceView().empty()) {
            Ref<String> text = from.IsCTextCData() ? from.GetCText(false) : from.GetCTextWithLeadingWhitespace(true);
            to.SetCText(text.get());
        } else if (String* edited = from.GetCTextOverride()) {
            to.SetCText(edited);
        }
    };
    if (source.GetHeaderTag()->HasName())
        copyTag(*source.GetHeaderTag(), *copy->GetHeaderTag());
    copyTag(*source.GetRootTag(), *copy->GetRootTag());
    // An explicit stack replaces recursion, so deep nesting doesn't use up the call stack. Each
    // pair joins a source tag to its copy, whose own name, attributes and text are already set and
    // whose children are still to be made.
    std::vector<std::pair<const XMLTag*, XMLTag*>> stack { { source.GetRootTag(), copy->GetRootTag() } };
    while (!stack.empty()) {
        // The pair is copied out before the pop, because pop_back destroys the element and the
        // loop below pushes onto the same vector.
        auto [from, to] = stack.back();
        stack.pop_back();
        for (uint32_t i = 0; i < from->GetSubTagCount(); ++i) {
            const XMLTag* child = from->GetSubTag(i);
            Ref<String> name = child->GetName_();
            // All children of a tag are created here in source order before any of them is
            // visited, so siblings keep their order although the stack takes the last one first.
            XMLTag* created = to->CreateSubTag(name.get(), child->GetExpandEmptyTag());
            copyTag(*child, *created);
            stack.emplace_back(child, created);
        }
    }
    return copy;
}

// Deletes every element with the name below the root.
void DeleteElements(XMLTag& root, const String& name)
{
    // The walk starts at the root's children, so the root stays even when its own name matches.
    std::vector<XMLTag*> stack { &root };
    while (!stack.empty()) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        // Repeats until the call returns a negative number, since several children may share the
        // name. It must finish before the children are pushed, or the stack could hold a deleted
        // tag. For b in <a><b/><b/><c><b/></c></a>, both b under a go first, then c is pushed and
        // loses its own.
        while (tag->DeleteSubTagByName(&name) >= 0) { }
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
            stack.push_back(tag->GetSubTag(i));
    }
}

// Reads, edits as asked and writes one file: to standard output, or to a
// file of the same name in the output folder.
void ConvertFile(const XmlOptions& options, const std::string& file, const std::string* part = nullptr)
{
    Ref<Data> bytes = ReadSource(file, part);

    Ref<XMLParserOptions> parseOptions = XMLParserOptions::Create();
    parseOptions->m_bStrict = !options.lenient;
    parseOptions->m_bDefaultPreserveSpaces = options.preserve;
    RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(bytes->Bytes(), bytes->Length(), parseOptions);
    if (!document) {
        // The parser reports its failure through the options object, which is why parseOptions is
        // kept after the call. The message has the form file:line:column, and a null error text is
        // replaced before it is joined to the string.
        throw CommandError { file + ":" + std::to_string(parseOptions->m_uiErrorLine) + ":"
            + std::to_string(parseOptions->m_uiErrorColumn)
            + ": not well-formed XML: " + (parseOptions->m_pszError ? parseOptions->m_pszError : "unknown error") };
    }
    // The steps run in a fixed order and can be combined: rebuild, then clone, then delete.
    // Deletions therefore act on the very tree that is written.
    if (options.edit)
        document = RebuildThroughEdits(*document);
    if (options.clone)
        document->ReplaceRootTag(document->GetRootTag()->Clone());
    for (const std::string& name : options.deleteNames) {
        Ref<String> text = String::CreateFromLatin1(name);
        DeleteElements(*document->GetRootTag(), text);
    }

    // The size given to the stream is the input length plus 64, so 1000 bytes ask for 1064. The
    // clamp keeps the cast to 32 bits from wrapping for very large inputs.
    Ref<MemoryOutputStream> stream
        = MemoryOutputStream::Create(static_cast<uint32_t>(std::min<size_t>(bytes->Length() + 64, UINT32_MAX)));
    if (!document->WriteToStream(stream, options.mode))
        throw CommandError { file + ": writing the tree failed" };
    uint32_t count = 0;
    const uint8_t* out = stream->GetBytes(&count);
    // The span only borrows the stream's buffer, so the stream has to outlive both writes below.
    std::span<const uint8_t> written(out, count);
    if (options.outDir.empty()) {
        WriteWholeFile("-", written);
        return;
    }
    // Only the last path component is kept: in/a/x.xml goes to x.xml directly in the output
    // folder.
    WriteWholeFile((std::filesystem::path(options.outDir) / std::filesystem::path(file).filename()).string(), written);
}

int RunXml(const std::vector<std::string>& args)
{
    XmlOptions options = ParseArguments(args);
    // With a single file a CommandError isn't caught here but passes to the caller, unlike in the
    // loop below.
    if (options.files.size() == 1) {
        ConvertFile(options, options.files[0]);
        return kExitOK;
    }
    // Must stay in step with the operand check in ParseArguments. If that accepted a pair which
    // this test refused, the part name would be opened as a file by the loop.
    if (options.files.size() == 2 && options.outDir.empty() && IsZipPackage(options.files[0])) {
        ConvertFile(options, options.files[0], &options.files[1]);
        return kExitOK;
    }
    // Several files: each failure is reported and the others still run.
    int status = kExitOK;
    // The status only ever changes to failure, so one bad file among three gives kExitFailure
    // while the other two are still written. Exceptions of other types end the loop.
    for (const std::string& file : options.files) {
        try {
            ConvertFile(options, file);
        } catch (const CommandError& e) {
            std::fprintf(stderr, "kelmo xml: %s\n", e.message.c_str());
            status = kExitFailure;
        }
    }
    return status;
}

// Constructing this object registers the command; its name, usage line, help text and RunXml are
// passed in that order.
const KelmoCommandRegistration s_xmlCommand({
    "xml",
    "[--mode N] [--lenient] [--preserve] [--edit] [--clone] [--delete NAME]... [--out-dir DIR] FILE... | PACKAGE PART",
    "read an XML file (or one part of a ZIP package) and write its tree back in compact form "
    "(--edit rebuilds it through the editing operations, --clone writes a clone, "
    "--delete removes elements by name; several files go to --out-dir; exit 1 when one is not well formed)",
    RunXml,
});

} // namespace

} // namespace kelmo::tool
