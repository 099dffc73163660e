/*
 * Prints a PPT file's records as a tree of tab-separated lines, saves a deck through its records,
 * and gives the views and pictures of the model a deck opened into. The record functions read a
 * CompoundFile through PPTRecordStreams; a failed read becomes a CommandError with an exit code,
 * or a false result in SavePPTAsRead. The model functions start from a ServiceDocument and reach
 * binary data through PPTInfo or the shape containers that objects keep. Trees are walked with
 * worklists popped from the back, so children are pushed in reverse where their order shows in the
 * output.
 */
#include "Printers/PPTPrinter.h"

#include "AnimationViews.h"
#include "Command.h"
#include "PasswordInput.h"
#include "CommandFiles.h"
#include "DOCXDrawingViews.h"
#include "Printers/FormatPrinter.h"
#include "ShapeViews.h"

#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTReaderWriter/PPTRecordStreams.h"
#include "Platform/Foundation/Exception.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <set>
#include <cinttypes>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// The record dump's quoting: backslash, quote, tab, newline, return and
// vertical tab by their C escapes, other controls as \uXXXX.
std::string Quoted(std::u16string_view text)
{
    std::string out = "\"";
    char buffer[8];
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600, and ++i consumes the second unit. A high surrogate at the end of the
        // text, or before anything but a low one, keeps its own value.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        // A continue in this switch acts on the for loop, so an escaped character skips the
        // general output below; only the default case reaches it.
        switch (c) {
        case '\\':
            out += "\\\\";
            continue;
        case '"':
            out += "\\\"";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\v':
            out += "\\v";
            continue;
        default:
            break;
        }
        // A surrogate still in this range found no partner and has no UTF-8 form, so it is escaped
        // like a control character. Joined pairs start at 0x10000 and cannot fall in here.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000)) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        } else {
            Unicode::AppendUTF8(out, c);
        }
    }
    return out + "\"";
}

// Turns a failed read into a CommandError whose exit code tells a script whether a password is
// missing, wrong or of no use. A status not named in the switch, Unreadable among them, keeps the
// general failure code. Because this does not return, ReadRecords may release its pointer as
// non-null after the call.
[[noreturn]] void Refuse(PPTRecordStreams::Status status, const std::string& reason, const std::string& path)
{
    int code = kExitFailure;
    switch (status) {
    case PPTRecordStreams::Status::PasswordRequired:
        code = kExitPasswordRequired;
        break;
    case PPTRecordStreams::Status::WrongPassword:
        code = kExitWrongPassword;
        break;
    case PPTRecordStreams::Status::UnreadableEncryption:
    case PPTRecordStreams::Status::UnsupportedEncryption:
        code = kExitUnreadableEncryption;
        break;
    default:
        break;
    }
    throw CommandError { path + ": " + reason, code };
}

Ref<PPTRecordStreams> ReadRecords(CompoundFile& file, const String* password, const std::string& path,
    const PPTRecordStreams::ReadOptions& options = PPTRecordStreams::ReadOptions())
{
    // Starts as a failure, so that a null result has a failing status even where the read sets
    // none.
    PPTRecordStreams::Status status = PPTRecordStreams::Status::Unreadable;
    std::string reason;
    RefPtr<PPTRecordStreams> streams = PPTRecordStreams::Read(file, password, status, reason, options);
    if (!streams)
        Refuse(status, reason, path);
    return streams.releaseNonNull();
}

// A choice record stands for its item: one line, the item's class, text
// and children.
const PPTRecordBase& Shown(const PPTRecordBase& record)
{
    // Choices may nest, so the loop goes down until it meets a record that is not one. A choice
    // with no item, or with an item that is not a PPT record, stands for itself. The result refers
    // into the record's own tree and is valid only as long as that tree.
    const PPTRecordBase* shown = &record;
    while (auto* choice = dynamic_cast<const VariableTypePPTRecord*>(shown)) {
        auto* item = dynamic_cast<const PPTRecordBase*>(choice->m_pContainedItem_.get());
        if (!item)
            break;
        shown = item;
    }
    return *shown;
}

// One line of the tree: a PPT record, or an OfficeArt record of a drawing
// at the stream offset its place in the drawing gives it.
struct DumpItem {
    // One of record and art is set and the other is null; PrintRecord tests art first.
    const PPTRecordBase* record = nullptr;
    const OfficeArtBase* art = nullptr;
    // Used for art items only. A PPT record reports its own read offset, so record items carry 0
    // here.
    uint32_t offset = 0;
    uint32_t depth = 0;
};

void PrintOfficeArtLine(const DumpItem& item, std::FILE* out)
{
    const OfficeArtBase& art = *item.art;
    const char* name = dynamic_cast<const OfficeArtUnknownRecord*>(&art) ? "opaque" : art.GetClassName();
    // The empty string padded to twice the depth makes the indent, six spaces at depth 3. The
    // columns match those PrintRecord writes, so both kinds of line read alike.
    std::fprintf(out, "%*s%" PRIu32 "\t%X\t%u\t0x%04X\t%" PRIu32 "\t%s", static_cast<int>(2 * item.depth), "",
        item.offset, art.rh.recVer & 0xF, art.rh.recInstance & 0xFFF, art.rh.recType, art.rh.recLen, name);
    std::string fields;
    art.DescribeFields(fields);
    // Leading spaces are cut so the column begins right after its tab; a description that is empty
    // or all spaces adds no column.
    size_t first = fields.find_first_not_of(' ');
    if (first != std::string::npos)
        std::fprintf(out, "\t%s", fields.c_str() + first);
    std::fputc('\n', out);
}

// The children of an OfficeArt record, last first for the worklist: PPT
// records of a client record, else its OfficeArt children in stream order.
void PushOfficeArtChildren(const DumpItem& item, std::vector<DumpItem>& work)
{
    std::vector<const PPTRecordBase*> records;
    if (auto* data = dynamic_cast<const PPTOfficeArtClientData*>(item.art))
        data->m_children.CollectChildren(records);
    else if (auto* box = dynamic_cast<const PPTOfficeArtClientTextbox*>(item.art))
        box->m_children.CollectChildren(records);
    // PPT children found in a client record are its only children in the dump. A client record
    // that yields none goes on to the OfficeArt branch like any other record.
    if (!records.empty()) {
        for (auto child = records.rbegin(); child != records.rend(); ++child)
            work.push_back({ *child, nullptr, 0, item.depth + 1 });
        return;
    }
    std::vector<const OfficeArtBase*> children;
    item.art->CollectChildren(children);
    for (const Ref<OfficeArtBase>& unknown : item.art->GetUnknownRecords())
        children.push_back(unknown.get());
    // Offsets have to be summed front to back while the worklist wants the last child first, so
    // the children are placed here and then inserted in reverse.
    std::vector<DumpItem> placed;
    // A child's offset is worked out from the lengths before it. With an 8-byte header, a parent
    // at 100 whose children have recLen 16 and 40 puts them at 108 and 132. The sum follows the
    // order of children, so collecting them in another order changes the printed offsets.
    uint32_t at = item.offset + OfficeArtBase::GetHeaderLength();
    for (const OfficeArtBase* child : children) {
        placed.push_back({ nullptr, child, at, item.depth + 1 });
        at += OfficeArtBase::GetHeaderLength() + child->rh.recLen;
    }
    work.insert(work.end(), placed.rbegin(), placed.rend());
}

// Prints root at depth 1, leaving depth 0 to the caller's "live" line, then everything beneath it,
// a parent before its children.
void PrintRecord(const PPTRecordBase& root, std::FILE* out)
{
    // A worklist, so a deep nesting costs memory, never stack.
    std::vector<DumpItem> work { { &root, nullptr, 0, 1 } };
    std::vector<const PPTRecordBase*> children;
    while (!work.empty()) {
        // Copied, not referenced: the pop and the pushes below would leave a reference into the
        // vector dangling.
        DumpItem item = work.back();
        work.pop_back();
        if (item.art) {
            PrintOfficeArtLine(item, out);
            PushOfficeArtChildren(item, work);
            continue;
        }
        const PPTRecordBase* record = item.record;
        uint32_t depth = item.depth;
        const RecordHeader& rh = record->Header();
        // For a choice record the offset and header numbers come from the choice itself, while the
        // class name, text, fields and children come from its item.
        const PPTRecordBase& shown = Shown(*record);
        std::fprintf(out, "%*s%" PRIu32 "\t%X\t%u\t0x%04X\t%" PRIu32 "\t%s", static_cast<int>(2 * depth), "",
            record->GetReadOffset(), rh.recVer & 0xF, rh.recInstance & 0xFFF, rh.recType, rh.recLen,
            shown.GetClassName());
        std::u16string text;
        // Quoting keeps a tab or newline inside the text from breaking the one-line, tab-separated
        // form.
        if (shown.DescribeText(text))
            std::fprintf(out, "\t%s", Quoted(text).c_str());
        std::string fields;
        shown.DescribeFields(fields);
        if (!fields.empty())
            std::fprintf(out, "\t%s", fields.c_str());
        std::fputc('\n', out);
        std::vector<std::string> lines;
        // These lines follow the finished line of the record and are written as given, without the
        // indent for depth.
        shown.DescribeLines(lines);
        for (const std::string& line : lines)
            std::fprintf(out, "%s\n", line.c_str());
        if (auto* holder = dynamic_cast<const PPTOfficeArtHolderBase*>(&shown)) {
            // The drawing starts right after the holder's header, and PushOfficeArtChildren counts
            // the offsets of the whole drawing from this one. A holder without a drawing prints
            // just its own lines.
            if (const OfficeArtBase* art = holder->GetOfficeArt())
                work.push_back({ nullptr, art, record->GetReadOffset() + PPTRecordBase::GetHeaderLength(), depth + 1 });
            continue;
        }
        children.clear();
        // Children with equal read offsets keep the order they are collected in here, since the
        // sort below is stable.
        shown.CollectChildren(children);
        // Stream order, whatever order the class writes them in.
        std::stable_sort(children.begin(), children.end(),
            [](const PPTRecordBase* a, const PPTRecordBase* b) { return a->GetReadOffset() < b->GetReadOffset(); });
        // Pushed backwards because the back is popped first: A, B, C go in as C, B, A, so A and
        // its whole subtree are printed before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            work.push_back({ *child, nullptr, 0, depth + 1 });
    }
}

// The file structure: current user, edits from the newest, directory.
void PrintFileStructure(const PPTRecordStreams& streams, std::FILE* out)
{
    PPTReadWriteHelper& helper = streams.GetHelper();
    const CurrentUserAtom& user = *helper.m_pCurrentUserAtom;
    std::fprintf(out,
        "current-user\ttoken=0x%08" PRIX32 "\tedit=%" PRIu32 "\tversion=0x%04X\tmajor=%u\tminor=%u\trel=%" PRIu32
        "\tansi=%s",
        user.headerToken, user.offsetToCurrentEdit, user.docFileVersion, user.majorVersion, user.minorVersion,
        user.relVersion, Quoted(user.ansiUserName.GetText()).c_str());
    if (user.HasUnicodeUserName())
        std::fprintf(out, "\tunicode=%s", Quoted(user.unicodeUserName.GetText()).c_str());
    std::fputc('\n', out);
    // Runs parallel to m_pUserEditAtoms: one index serves both, so the two have to stay the same
    // length and order.
    const std::vector<uint32_t>& offsets = streams.GetEditOffsets();
    // The test comes before the decrement, so the unsigned index does not wrap: three edits give
    // 2, 1, 0, and none gives no pass.
    for (size_t i = helper.m_pUserEditAtoms.size(); i-- > 0;) {
        const UserEditAtom& edit = *helper.m_pUserEditAtoms[i];
        std::fprintf(out,
            "edit\toffset=%" PRIu32 "\tlast=%" PRIu32 "\tdirectory=%" PRIu32 "\tdocument=%" PRIu32 "\tseed=%" PRIu32,
            offsets[i], edit.offsetLastEdit, edit.offsetPersistDirectory, edit.docPersistIdRef, edit.persistIdSeed);
        // The session reference is printed only for an edit marked as encrypted.
        if (edit.bEncrypted)
            std::fprintf(out, "\tsession=%" PRIu32, edit.encryptSessionPersistIdRef);
        std::fputc('\n', out);
    }
    for (const PersistObjectEntry& entry : streams.GetDirectory().GetEntries())
        std::fprintf(out, "persist\t%" PRIu32 "\t%" PRIu32 "\n", entry.m_persistId, entry.m_dwOffset);
}

} // namespace

void PrintPPTRecords(CompoundFile& file, const String* password, const std::string& path, std::FILE* out)
{
    // Each persist object is printed as it is read and then left: the
    // records of a whole deck would take several times its streams.
    bool started = false;
    // The file structure heads the dump, but it can be printed only once a read has it. The first
    // live record therefore triggers it, and later calls do nothing.
    auto start = [&](const PPTRecordStreams& read) {
        if (!started)
            PrintFileStructure(read, out);
        started = true;
    };
    PPTRecordStreams::ReadOptions options;
    options.leaveLiveRecords = true;
    options.eachLive = [&](const PPTRecordStreams& read, const LiveRecordHolder& live) {
        start(read);
        std::fprintf(out, "live\t%" PRIu32 "\n", live.m_persistIdRef);
        PrintRecord(live.Record(), out);
    };
    // The callbacks write to out during this call, so a read that fails late may leave part of a
    // dump there before the CommandError.
    Ref<PPTRecordStreams> streams = ReadRecords(file, password, path, options);
    // Covers a deck for which no live record was reported; otherwise the structure is already out.
    start(*streams);
    PPTReadWriteHelper& helper = streams->GetHelper();
    // Damage does not stop the dump or change its result; it goes to stderr, which keeps out to
    // the records alone.
    for (const std::string& problem : streams->GetProblems())
        std::fprintf(stderr, "kelmo: %s: damaged: %s\n", path.c_str(), problem.c_str());
    for (const std::string& note : helper.GetNotes())
        std::fprintf(stderr, "kelmo: %s: %s\n", path.c_str(), note.c_str());
}

Ref<Data> SavePPTRecords(CompoundFile& file, const String* password, const std::string& path)
{
    Ref<PPTRecordStreams> streams = ReadRecords(file, password, path);
    std::string reason;
    // What the read kept and what the save dropped.
    RefPtr<Data> bytes = streams->SaveToCompoundFile(file, { password, nullptr }, reason);
    // Printed before the result is tested, so that a failed save still reports its notes.
    for (const std::string& note : streams->GetHelper().GetNotes())
        std::fprintf(stderr, "kelmo: %s: %s\n", path.c_str(), note.c_str());
    if (!bytes)
        throw CommandError { path + ": not saved: " + reason };
    return bytes.releaseNonNull();
}

bool SavePPTAsRead(CompoundFile& file, const std::string& path, const std::string& output,
    const std::function<RefPtr<String>()>& obtainPassword, bool fromFields)
{
    PPTRecordStreams::ReadOptions reading;
    reading.leaveLiveRecords = true;
    PPTRecordStreams::Status status = PPTRecordStreams::Status::Unreadable;
    std::string reason;
    RefPtr<String> password;
    // The first read goes without a password, so a plain deck does not cause a prompt.
    RefPtr<PPTRecordStreams> streams = PPTRecordStreams::Read(file, nullptr, status, reason, reading);
    // The status counts only when nothing was read; a successful read goes straight to the default
    // case.
    switch (streams ? PPTRecordStreams::Status::Read : status) {
    case PPTRecordStreams::Status::PasswordRequired:
    case PPTRecordStreams::Status::WrongPassword:
    case PPTRecordStreams::Status::UnreadableEncryption:
    case PPTRecordStreams::Status::UnsupportedEncryption:
        // Without a password every protected deck asks for one.
        password = obtainPassword();
        // Without a password there is no second read: streams stays null and the function returns
        // false below.
        if (password)
            streams = PPTRecordStreams::Read(file, password.get(), status, reason, reading);
        break;
    default:
        break;
    }
    // Tested before the output is opened, which is what lets false mean that nothing was written.
    // A deck that was read but reported problems is turned away here too.
    if (!streams || !streams->GetProblems().empty())
        return false;
    streams->SetWritesFromFields(fromFields);
    // Under the password it was read with, as the model's save does.
    PPTRecordStreams::SaveProtection protection;
    // A borrowed pointer: the password variable above has to stay alive until the save is done.
    protection.password = streams->IsEncrypted() ? password.get() : nullptr;
    StreamedOutputFile out(output, AtomicFileWriter::Content::Plain);
    Ref<StreamedOutputStream> stream = StreamedOutputStream::Create(out);
    bool saved = false;
    // An engine exception is turned into a reason, so the flush and the notes below still happen
    // and the caller sees a CommandError. Exceptions of other types pass through.
    try {
        saved = streams->SaveToStream(file, protection, *stream, reason);
    } catch (const EngineException& error) {
        reason = error.what();
    }
    // Flushed even when the save failed, because the outcome decides which of the two failures is
    // reported.
    const bool flushed = stream->Flush();
    for (const std::string& note : streams->GetHelper().GetNotes())
        std::fprintf(stderr, "kelmo: %s: %s\n", path.c_str(), note.c_str());
    // A write that failed says why (the disk, not the deck).
    if (!flushed)
        out.Commit();
    // Comes after the flush check, so a write error that may have stopped the save is reported
    // first. The reason can be empty, hence the general wording as a fallback.
    if (!saved)
        throw CommandError { path + ": not saved: " + (reason.empty() ? "the document could not be saved" : reason) };
    // A failed save has already thrown above, so it does not reach this commit.
    out.Commit();
    return true;
}

void PrintPPTNotes(ServiceDocument& document, const std::string& path)
{
    PPTInfo* info = PPTReaderWriter::GetPPTInfo(document.GetPresentation());
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    // The helper is tested ahead of the count on every pass, so a document without PPT info ends
    // the loop at once and prints nothing.
    for (size_t i = 0; helper && i < helper->GetNotes().size(); ++i)
        std::fprintf(stderr, "kelmo: %s: %s\n", path.c_str(), helper->GetNotes()[i].c_str());
}

std::vector<std::string> ExtractPPTPictures(
    ServiceDocument& document, const std::string& path, const std::string& directory)
{
    PresentationDocument* presentation = document.GetPresentation();
    PPTInfo* info = PPTReaderWriter::GetPPTInfo(presentation);
    if (!info)
        throw CommandError { path + ": not a PPT deck" };
    // Slides and masters with their notes pages, and the masters' layouts. The order of this list
    // does not show in the result, since the indexes are gathered in a sorted set.
    std::vector<SlideBase*> pages;
    for (const Ref<Slide>& slide : presentation->GetSlides()) {
        pages.push_back(slide.get());
        if (SlideBase* notes = slide->GetSlideNotes()->GetNotesSlide())
            pages.push_back(notes);
    }
    for (const Ref<MasterSlide>& master : presentation->GetMasterSlides_()) {
        pages.push_back(master.get());
        for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides())
            pages.push_back(layout.get());
        if (SlideBase* notes = master->GetSlideNotes()->GetNotesSlide())
            pages.push_back(notes);
    }
    // The picture-list indexes the pages' pictures use; groups through a
    // worklist.
    std::set<int32_t> used;
    // The set keeps an index once and in ascending order: pages using pictures 4, 1 and 4 give 1,
    // 4, so a picture shown on many slides is written one time.
    for (SlideBase* page : pages) {
        std::vector<KelmoObjectGroup*> work { page->GetObjects() };
        while (!work.empty()) {
            KelmoObjectGroup* group = work.back();
            work.pop_back();
            // The group is tested here because a page's top group is pushed without a check; a
            // null one is simply passed over.
            for (uint32_t i = 0; group && i < group->GetSubObjectCount(); ++i) {
                KelmoObjectBase* object = group->GetObjectAtIndex(i);
                if (auto* members = DynamicCast<KelmoObjectGroup>(object))
                    work.push_back(members);
                else if (auto* picture = DynamicCast<KelmoImage>(object))
                    used.insert(info->IndexOfPicture(picture->GetImageAttributes()));
            }
        }
    }
    std::vector<std::string> written;
    for (int32_t index : used) {
        // A negative index is kept from the unsigned conversion, where it would become a huge
        // number; it gives no image and is skipped.
        ImageAttributes1* image = index >= 0 ? info->GetPicture(static_cast<uint32_t>(index)) : nullptr;
        if (!image || !image->GetData())
            continue;
        // N counts the files written, not the picture list: with indexes 0, 3 and 5, where 3 has
        // no data, the files are picture-1 and picture-2. The path therefore has to be added to
        // written after each file.
        std::string out
            = directory + "/picture-" + std::to_string(written.size() + 1) + "." + PictureExtension(image->m_type);
        WriteWholeFile(out, image->GetData()->Span());
        written.push_back(out);
    }
    return written;
}

namespace {

// A shape record's wzName (0x0380, UTF-16LE up to its first zero unit).
std::string ShapeRecordName(const OfficeArtSpContainer& shape)
{
    constexpr uint16_t kShapeName = 0x0380;
    // The primary options are asked first, and the tertiary ones only if those hold no complex
    // name. Either table may be absent.
    for (const OfficeArtPropertyBase* options : std::initializer_list<const OfficeArtPropertyBase*> {
             shape.shapePrimaryOptions.get(), shape.shapeTertiaryOptions1.get() }) {
        const OfficeArtFOPTE* entry = options ? options->GetProperty(kShapeName) : nullptr;
        // The name is read from the entry's complex data, so an entry not marked complex is passed
        // over.
        if (!entry || !entry->opid.fComplex)
            continue;
        std::span<const uint8_t> bytes = entry->GetComplexData();
        std::u16string name;
        // Bytes pair up low one first: 41 00 gives 0x0041, the letter A. The bound on i + 1 leaves
        // out an odd last byte, and a name without a zero unit ends with the data.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            char16_t unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
            if (!unit)
                break;
            name += unit;
        }
        // The first complex entry settles the name, even if it turns out empty.
        return String::Create(std::u16string_view(name))->UTF8();
    }
    return std::string();
}

// Every object of the slide read from a shape record, by its spid and name.
AnimationShapeNames ShapeRecordNames(KelmoObjectGroup& top)
{
    AnimationShapeNames names;
    std::vector<KelmoObjectGroup*> pending { &top };
    while (!pending.empty()) {
        KelmoObjectGroup* group = pending.back();
        pending.pop_back();
        for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
            KelmoObjectBase* object = group->GetObjectAtIndex(i);
            // A group is queued for its members and then still goes through the shape test below,
            // so it can have an entry of its own.
            if (auto* inner = DynamicCast<KelmoObjectGroup>(object))
                pending.push_back(inner);
            // Objects that are not graphic, hold no container, or hold one of another class end up
            // null here and get no entry.
            auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
            auto* shape = graphic ? dynamic_cast<const OfficeArtSpContainer*>(graphic->m_pGroupOrShapeContainer.get())
                                  : nullptr;
            // The key is the object's address, so the names are of use only while the slide's
            // objects live.
            if (shape && shape->GetShapeProp())
                names[object] = { std::to_string(shape->GetShapeProp()->spid), ShapeRecordName(*shape) };
        }
    }
    return names;
}

// The shapes of the model a PPT deck opened into: each slide's (show
// order) and its notes page's, then each master's and its layouts'.
class PPTPrinterImpl final : public FormatPrinter {
public:
    bool PrintShapes(ServiceDocument& document, const std::string&, std::string& out) const override
    {
        PresentationDocument* presentation = document.GetPresentation();
        if (!presentation)
            return false;
        uint32_t number = 0;
        for (const Ref<Slide>& slide : presentation->GetSlides()) {
            out += "# slide " + std::to_string(++number) + "\n" + BackgroundLine(slide->GetBackground())
                + DumpShapes(*slide->GetObjects());
            // A notes page takes the number of its slide: if slide 2 has none, the headings go
            // from notes 1 to notes 3.
            if (SlideBase* notes = slide->GetSlideNotes()->GetNotesSlide())
                out += "# notes " + std::to_string(number) + "\n" + DumpShapes(*notes->GetObjects());
        }
        // Masters are numbered from 1 again, apart from the slides.
        number = 0;
        for (const Ref<MasterSlide>& master : presentation->GetMasterSlides_()) {
            out += "# master " + std::to_string(++number) + "\n" + BackgroundLine(master->GetBackground())
                + DumpShapes(*master->GetObjects());
            // Layouts count anew within each master, so the first layout of the second master is
            // headed 2.1.
            uint32_t layout = 0;
            for (const Ref<LayoutSlide>& page : master->GetLayoutSlides())
                out += "# layout " + std::to_string(number) + "." + std::to_string(++layout) + "\n"
                    + DumpShapes(*page->GetObjects());
        }
        return true;
    }
    // Each slide (show order): its transition and timelines, targets named
    // by their shape records' spid and wzName.
    bool PrintAnimations(ServiceDocument& document, const std::string&, std::string& out) const override
    {
        PresentationDocument* presentation = document.GetPresentation();
        if (!presentation)
            return false;
        uint32_t number = 0;
        for (const Ref<Slide>& slide : presentation->GetSlides()) {
            out += "slide " + std::to_string(++number) + " persist=" + std::to_string(slide->m_persistIdRef) + "\n";
            // The name map is built anew for each slide from that slide's objects, members of
            // groups included.
            out += AnimationSlideText(*slide, ShapeRecordNames(*slide->GetObjects()));
        }
        return true;
    }
};

} // namespace

const FormatPrinter& PPTPrinter()
{
    // Built on the first call and kept until the program ends, so the reference stays valid. The
    // printer has no fields, so one instance serves all documents.
    static const PPTPrinterImpl kPrinter;
    return kPrinter;
}

} // namespace kelmo::tool
