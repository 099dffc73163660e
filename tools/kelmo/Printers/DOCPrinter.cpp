// The DOC printer: a DOC file's stories and records as DocHelper reads
// them.

#include "DOCPrinter.h"

#include "Command.h"
#include "CommandFiles.h"
#include "DOCXDrawingViews.h"
#include "OutputQuoting.h"
#include "ShapeViews.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/DOC/DOCOfficeArtRecords.h"
#include "Engine/DOC/DOCStoryText.h"
#include "Engine/DOC/DOCTraverser.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/DOC/Spa.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/DocParseState.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// The statuses of decrypt for the reader's error codes.
int StatusOfCode(int32_t code)
{
    // Keeps apart the cases a script may want to handle: 3 for a missing password, 4 for
    // encryption that cannot be handled, 5 for a wrong password. All other codes give the general
    // failure.
    switch (code) {
    case ErrorOb::kErrorPasswordNeeded:
        return 3;
    case ErrorOb::kErrorEncryptionUnreadable:
    case ErrorOb::kErrorEncryptionUnsupported:
        return 4;
    case ErrorOb::kErrorWrongPassword:
        return 5;
    default:
        return kExitFailure;
    }
}

// The way into a DOC file for the views and saves here that work on a DOCDocument. It never
// returns null: a failed read leaves as a CommandError with the path, the reader's reason and an
// exit status from StatusOfCode.
Ref<DOCDocument> ReadDocument(CompoundFile& file, const String* password, const std::string& path)
{
    // Saves copy every stream: the whole file is in memory from here on.
    MutableArray& all = file.GetCFObjects();
    for (uint32_t i = 0; i < all.Count(); ++i) {
        auto* stream = all.At<CompoundFileStream>(i);
        // The null check passes over entries that give no stream. A damaged stream is left alone,
        // so the rest of the file can still be read.
        if (stream && stream->IsLeftInInput() && !stream->IsDamaged())
            CompoundFileHelper::LoadCompoundFileStream(file, *stream);
    }
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    // The password reaches the reader through the UI info. Null means that none was given, which
    // leaves the info without one.
    if (password)
        uiInfo->SetPassword(String::Create(password->View()));
    DOCReadFailure failure;
    RefPtr<DOCDocument> document
        = DocHelper::ReadDOCDocumentFromCompoundFile(file, error.get(), nullptr, uiInfo.get(), &failure);
    // The text comes from failure and the exit status from error, two separate results of the same
    // read.
    if (!document)
        throw CommandError { path + ": " + (failure.reason.empty() ? "unreadable DOC file" : failure.reason),
            StatusOfCode(error->GetErrorCode()) };
    return document.releaseNonNull();
}

// The escapes of the glyph view: tab \t, line breaks \n, backslash \\,
// other controls \xHH; a lone surrogate as \xHHHH.
std::string GlyphText(const std::u16string& text)
{
    std::string out;
    char hex[16];
    // Works on UTF-16 units and not on characters, as a story can hold halves of pairs that have
    // no UTF-8 form.
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 9) {
            out += "\\t";
        } else if (c == 11 || c == 14) {
            // Both codes come out as \n, so the output does not tell one from the other.
            out += "\\n";
        } else if (c == u'\\') {
            // Doubled so that a backslash in the document cannot be mistaken for the start of an
            // escape.
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            // A character 7, for example, is shown as \x07.
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            // Joins the two halves into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            Unicode::AppendUTF8(out, 0x10000 + ((c - 0xD800u) << 10) + (text[i + 1] - 0xDC00u));
            // The low half has been used, so the loop must not see it again as a lone surrogate.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A half without its partner has no valid UTF-8 form, so its number is shown.
            std::snprintf(hex, sizeof hex, "\\x%04X", c);
            out += hex;
        } else {
            Unicode::AppendUTF8(out, c);
        }
    }
    return out;
}

void Write(std::FILE* out, const std::string& text)
{
    // Written by length and not as a format string, so percent signs and zero bytes in the
    // document's text come out unchanged.
    std::fwrite(text.data(), 1, text.size(), out);
}

// digits is a least width, not a limit: 0x2A with 4 digits gives 0x002a, and a larger value is not
// cut. The longest result, 0x and eight digits, fits the buffer.
std::string Hex(uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

// Lists runs with their properties, one line a run. The flag has to fit the list: with paragraphs
// true, every entry is cast to PAPX to read its style number.
std::string Runs(DOCDocument& document, const std::vector<Ref<PX>>& list, bool paragraphs)
{
    std::string out;
    const uint32_t base = document.GetTextStart();
    const uint32_t width = document.m_bUnicodeText ? 2 : 1;
    for (const Ref<PX>& px : list) {
        // Turns a byte position into a character position. With the text at 2048 and two bytes a
        // character, the bytes 2048..2068 are the characters 0..10; with one byte they are 0..20.
        // A position before the text gives 0, since the unsigned subtraction would wrap round to a
        // huge number.
        const uint32_t cpMin = px->m_fcMin >= base ? (px->m_fcMin - base) / width : 0;
        const uint32_t cpMax = px->m_fcMax >= base ? (px->m_fcMax - base) / width : 0;
        out += paragraphs ? "papx" : "chpx";
        out += " cp=" + std::to_string(cpMin) + ".." + std::to_string(cpMax);
        if (paragraphs)
            out += " istd=" + std::to_string(static_cast<const PAPX&>(*px).m_usISTD);
        for (const Ref<SPRM>& sprm : px->m_pSPRMs) {
            std::string data = DocHelper::GetSPRMDataString(*sprm);
            // Spaces at the end are cut, and data that is then empty is shown as "-", so that
            // there is always something behind the equals sign.
            while (!data.empty() && data.back() == ' ')
                data.pop_back();
            std::string name = DocHelper::GetSPRMName(sprm->m_usOpCode);
            // A name that starts with usOpCode is cut to that word, because the code itself
            // follows in brackets.
            if (name.rfind("usOpCode", 0) == 0)
                name = "usOpCode";
            out += " " + name + "(" + Hex(sprm->m_usOpCode, 4) + ")=" + (data.empty() ? "-" : data);
        }
        out += "\n";
    }
    return out;
}

} // namespace

// Prints the text of each story, a paragraph a line. Lines go out while the story is read, so
// output written before a failure stays written.
void PrintDOCGlyphs(CompoundFile& file, const String* password, const std::string& path, std::FILE* out)
{
    Ref<DOCDocument> document = ReadDocument(file, password, path);
    for (uint8_t s = 0; s < DOCDocument::kStoryCount; ++s) {
        const auto story = static_cast<DOCDocument::Story>(s);
        // The main story gets its heading even when it is empty; the other stories appear only
        // when they have text.
        if (story != DOCDocument::kMainStory && document->GetStorySize(story) == 0)
            continue;
        const char* name = DOCStoryText::StoryName(story);
        // Has to be written before ReadStory, which already writes the paragraph lines through its
        // callback.
        Write(out,
            std::string("# story ") + name + " cp=" + std::to_string(document->GetStoryOffset(story))
                + " length=" + std::to_string(document->GetStorySize(story)) + "\n");
        // Each paragraph is written as it ends, so no story is held whole.
        DOCStoryText::Story text
            = DOCStoryText::ReadStory(*document, story, [&](const DOCStoryText::Paragraph& paragraph) {
                  // Tabs part the five columns: story, paragraph index, position, length and text.
                  // GlyphText escapes tabs and line ends inside the text, so a paragraph stays one
                  // line of five columns.
                  Write(out,
                      std::string(name) + "\t" + std::to_string(paragraph.index) + "\t" + std::to_string(paragraph.cp)
                          + "\t" + std::to_string(paragraph.length) + "\t" + GlyphText(paragraph.text) + "\n");
              });
        // Known only once the whole story has been read, so it follows the paragraphs.
        if (text.trailing)
            Write(out, "# " + std::to_string(text.trailing) + " characters after the story's last mark\n");
    }
}

// Prints the file's records in sections that each start with a "#" heading. Everything is gathered
// in one string and written at the end, so an exception on the way leaves no partial output.
void PrintDOCRecords(CompoundFile& file, const String* password, const std::string& path, std::FILE* out)
{
    Ref<DOCDocument> document = ReadDocument(file, password, path);
    const FIB& fib = *document->m_pFIB;
    std::string text = "# fib\n";
    text += "nFib=" + std::to_string(fib.m_nFibVer) + " nFibBack=" + std::to_string(fib.nFibBack)
        + " cswNew=" + std::to_string(fib.cswNew) + " nFibNew=" + std::to_string(fib.nFibNew_)
        + " nProduct=" + Hex(fib.nProduct, 4) + " lid=" + std::to_string(fib.Lid) + "\n";
    // Writes each flag with a space before it, so that the calls can be strung together on one
    // line.
    auto flag = [](const char* name, bool value) { return std::string(" ") + name + "=" + (value ? "1" : "0"); };
    text += "flags" + flag("fDot", fib.fDot) + flag("fGlsy", fib.fGlsy) + flag("fComplex", fib.fComplex)
        + flag("fHasPic", fib.fHasPic) + " cQuickSaves=" + std::to_string(fib.cQuickSaves)
        + flag("fEncrypted", fib.fEncrypted) + flag("fWhichTblStm", fib.fWhichTblStm)
        + flag("fReadOnlyRecommended", fib.fReadOnlyRecommended) + flag("fWriteReservation", fib.fWriteReservation)
        + flag("fExtChar", fib.fExtChar) + flag("fLoadOverride", fib.fLoadOverride) + flag("fFarEast", fib.fFarEast)
        + flag("fObfuscated", fib.fObfuscated) + "\n";
    text += "stories ccpText=" + std::to_string(fib.ccpText) + " ccpFtn=" + std::to_string(fib.ccpFtn)
        + " ccpHdd=" + std::to_string(fib.ccpHdd) + " ccpMcr=" + std::to_string(fib.ccpMcr)
        + " ccpAtn=" + std::to_string(fib.ccpAtn) + " ccpEdn=" + std::to_string(fib.ccpEdn)
        + " ccpTxbx=" + std::to_string(fib.ccpTxbx) + " ccpHdrTxbx=" + std::to_string(fib.ccpHdrTxbx) + "\n";
    // A pair takes 8 bytes, so the extra data counts as size / 8 more pairs: 16 extra bytes add 2
    // to the known ones.
    text += "cbMac=" + std::to_string(fib.cbMac)
        + " cbRgFcLcb=" + std::to_string(fib.GetPairCount() + fib.m_pExtraData.size() / 8) + "\n";
    for (uint32_t i = 0; i < fib.GetPairCount(); ++i) {
        const FC_LCB& pair = fib.GetPair(i);
        // Pairs of length 0 are left out, as they point to no data.
        if (pair.m_lcb)
            text += std::string("pair ") + FIB::kPairNames[i] + " fc=" + std::to_string(pair.m_fc)
                + " lcb=" + std::to_string(pair.m_lcb) + "\n";
    }
    text += "# pieces\n";
    for (size_t i = 0; i < document->m_piecesRead_.size(); ++i) {
        const DOCDocument::PieceRead& piece = document->m_piecesRead_[i];
        text += "piece " + std::to_string(i) + " cp=" + std::to_string(piece.cpMin) + ".." + std::to_string(piece.cpMax)
            + " fc=" + std::to_string(piece.fc) + " compressed=" + (piece.compressed ? "1" : "0")
            + " prm=" + Hex(piece.prm, 4) + "\n";
    }
    text += "# pages\n";
    for (const DOCDocument::PageRead& page : document->m_pagesRead_)
        text += std::string("page ") + (page.paragraphs ? "papx" : "chpx") + " pn=" + std::to_string(page.pn)
            + " fc=" + std::to_string(page.fcMin) + ".." + std::to_string(page.fcMax)
            + " runs=" + std::to_string(page.runs) + "\n";
    text += "# styles\n";
    // The short form of the property list in Runs: codes and data without names. It serves the
    // styles.
    auto sprms = [&](const SPRMList& list) {
        std::string out;
        for (const Ref<SPRM>& sprm : list) {
            std::string data = DocHelper::GetSPRMDataString(*sprm);
            while (!data.empty() && data.back() == ' ')
                data.pop_back();
            out += " " + Hex(sprm->m_usOpCode, 4) + "=" + (data.empty() ? "-" : data);
        }
        return out;
    };
    for (size_t i = 0; i < document->m_pSTDs.size(); ++i) {
        // The variable named std does not get in the way of std::to_string, as a name before :: is
        // looked up among namespaces and types only.
        const DOC_STD* std = document->m_pSTDs[i].get();
        // An empty slot is skipped but still counted, because i is the style's own number, which
        // runs and other styles refer to.
        if (!std)
            continue;
        text += "style istd=" + std::to_string(i) + " sti=" + std::to_string(std->stdfBase.sti)
            + " kind=" + std::to_string(std->stdfBase.stk) + " name=" + PlainQuoted(std::u16string_view(std->m_psName))
            + " based-on=" + std::to_string(std->stdfBase.istdBase) + " next=" + std::to_string(std->stdfBase.istdNext)
            + "\n";
        // Indexed by the kind, so the kinds that GetUPXKinds gives have to be 1, 2 or 3.
        static const char* const kKinds[] = { "", "paragraph", "character", "table" };
        for (int kind : std->GetUPXKinds()) {
            // A kind can be listed without having its record; it then gets no line. The style
            // number is printed for paragraph records only.
            if (const UPX* upx = std->GetUPX(kind))
                text += std::string("  upx ") + kKinds[kind]
                    + (kind == 1 ? " istd=" + std::to_string(upx->m_usParaISTD) : std::string()) + sprms(upx->m_sprms)
                    + "\n";
        }
    }
    if (document->m_ulDamagedStyles_)
        text += "damaged style slots: " + std::to_string(document->m_ulDamagedStyles_) + "\n";
    text += "# sections\n";
    const PLC_SED& sections = *document->m_pSectionTable;
    for (uint32_t i = 0; i < sections.GetElementCount(); ++i) {
        const SED* sed = sections.GetSED(i);
        // A section runs from its own position to the next one, so n sections need n + 1
        // positions. One that lacks its end is left out.
        if (!sed || i + 1 >= sections.m_pCPs.size())
            continue;
        text += "section " + std::to_string(i) + " cp=" + std::to_string(sections.m_pCPs[i]) + ".."
            + std::to_string(sections.m_pCPs[i + 1]) + " fcSepx=" + std::to_string(sed->fcSepx);
        // The list of section properties can be shorter than the section table; such a section is
        // printed with its range and without properties.
        const SEPX* sepx = i < document->m_pSections.size() ? document->m_pSections[i].get() : nullptr;
        if (sepx) {
            for (const Ref<SPRM>& sprm : sepx->m_pSPRMs) {
                std::string data = DocHelper::GetSPRMDataString(*sprm);
                while (!data.empty() && data.back() == ' ')
                    data.pop_back();
                text += " " + Hex(sprm->m_usOpCode, 4) + "=" + (data.empty() ? "-" : data);
            }
        }
        text += "\n";
    }
    const DOCRecordViews views = DocHelper::GetRecordViews(*document);
    // With size 0 there is nothing to show, and the heading is left out as well.
    if (views.dopSize) {
        text += "# dop\ndop edition=" + std::string(DOP::EditionName(views.dopSize))
            + " size=" + std::to_string(views.dopSize) + " dxaTab=" + std::to_string(views.dxaTab) + "\n";
        for (const std::string& line : views.dopEditions)
            text += "dop " + line + "\n";
    }
    text += "# fonts\n";
    for (size_t i = 0; i < views.fonts.size(); ++i)
        text += "font " + std::to_string(i) + " " + PlainQuoted(std::u16string_view(views.fonts[i])) + "\n";
    text += "# lists\n";
    for (const DOCRecordViews::List& list : views.lists) {
        text += "list lsid=" + std::to_string(list.lsid) + " simple=" + (list.simple ? "1" : "0") + "\n";
        for (size_t i = 0; i < list.levels.size(); ++i) {
            // Level placeholders (0-8) shown as %1 to %9.
            std::u16string number;
            // The units 0, '.', 1, '.' come out as "%1.%2.". A percent sign that belongs to the
            // text is copied as it is.
            for (char16_t c : list.levels[i].text) {
                if (c < 9) {
                    number.push_back(u'%');
                    number.push_back(static_cast<char16_t>(u'1' + c));
                } else {
                    number.push_back(c);
                }
            }
            text += "  level " + std::to_string(i) + " nfc=" + std::to_string(list.levels[i].nfc) + " start="
                + std::to_string(list.levels[i].start) + " text=" + PlainQuoted(std::u16string_view(number)) + "\n";
        }
    }
    // Prints a heading and a line for each name. Two lists use the word "author" for their lines,
    // so only the heading tells them apart.
    auto names = [&](const char* title, const char* word, const std::vector<std::u16string>& list) {
        text += std::string("# ") + title + "\n";
        for (const std::u16string& name : list)
            text += std::string(word) + " " + PlainQuoted(std::u16string_view(name)) + "\n";
    };
    text += "# overrides\n";
    // A level shows its start number only when it overrides the start, and "lvl" only when it
    // overrides the formatting; it can have both or neither.
    for (const DOCRecordViews::Override& entry : views.overrides) {
        text += "override lsid=" + std::to_string(entry.lsid);
        for (const DOCRecordViews::Override::Level& level : entry.levels)
            text += " level=" + std::to_string(level.level)
                + (level.startAt ? " start=" + std::to_string(level.start) : std::string())
                + (level.formatting ? " lvl" : "");
        text += "\n";
    }
    names("bookmarks", "bookmark", views.bookmarks);
    names("comment authors", "author", views.commentAuthors);
    text += "# comment references\n";
    for (const DOCRecordViews::CommentReference& reference : views.commentReferences)
        text += "comment initials=" + PlainQuoted(std::u16string_view(reference.initials))
            + " author=" + std::to_string(reference.author) + "\n";
    text += "# comment extras\n";
    for (const DOCRecordViews::CommentExtra& extra : views.commentExtras)
        text += "extra dttm=" + Hex(extra.dttm, 8) + " depth=" + std::to_string(extra.depth) + "\n";
    names("revision authors", "author", views.revisionAuthors);
    text += "# field marks\n";
    for (const auto& [story, marks] : views.fieldMarks) {
        text += std::string("fields ") + story;
        // Each mark is its position and its character code, joined by a colon.
        for (const DOCRecordViews::FieldMark& mark : marks)
            text += " " + std::to_string(mark.cp) + ":" + std::to_string(mark.ch);
        text += "\n";
    }
    text += "# typed structures\n";
    for (size_t i = 0; i < document->m_pStructures.size(); ++i) {
        // The slot number is the pair's number, so the same index gives both the structure and its
        // name. Empty slots are passed over.
        if (const DOCTableStructure* typed = document->m_pStructures[i].get()) {
            // No bytes for the block and a block of no bytes both print as size 0.
            const std::optional<std::vector<uint8_t>> bytes
                = DocHelper::GetBlockBytes(*document, static_cast<uint32_t>(i));
            text += std::string("typed ") + FIB::kPairNames[i] + " class=" + typed->GetClassName()
                + " size=" + std::to_string(bytes ? bytes->size() : 0) + "\n";
        }
    }
    text += "# raw blocks\n";
    for (size_t i = 0; i < document->m_pRawBlocks.size(); ++i) {
        // Slots here are numbered by pair as well.
        if (const GenericUnknown* block = document->m_pRawBlocks[i].get())
            text += std::string("raw ") + FIB::kPairNames[i] + " size=" + std::to_string(block->GetLength()) + "\n";
    }
    for (uint32_t index : document->m_pDroppedPairs_)
        text += std::string("dropped ") + FIB::kPairNames[index] + " (outside the table stream)\n";
    if (document->m_ulDelayedPictures)
        text += "pictures in the WordDocument stream: " + std::to_string(document->m_ulDelayedPictures) + "\n";
    Ref<DocParseState> state = DocParseState::init();
    // The flag and the list go together: false with the CHPX list, true with the PAPX list, whose
    // entries Runs casts.
    text += "# character runs\n" + Runs(*document, state->GetCHPXs(*document), false);
    text += "# paragraph runs\n" + Runs(*document, state->GetPAPXs(*document), true);
    // The invariants the edits keep, so that a saved edit can be told from
    // a fault the file had when read.
    text += "# consistency\n";
    const std::string faults = document->CheckConsistency_();
    if (faults.empty())
        text += "sound\n";
    // Writes a line for each fault in the newline-separated text. At the last one find() gives
    // npos, which min() turns into the size, so at ends past the size and the loop stops. "a\nb"
    // gives two lines, and a newline at the end adds no empty one.
    for (size_t at = 0; at < faults.size();) {
        const size_t end = std::min(faults.find('\n', at), faults.size());
        text += "fault " + faults.substr(at, end - at) + "\n";
        at = end + 1;
    }
    Write(out, text);
}

// Writes each picture of the document to its own file in the directory and returns the paths in
// the order they were written.
std::vector<std::string> ExtractDOCPictures(
    CompoundFile& file, const String* password, const std::string& path, const std::string& directory)
{
    Ref<DOCDocument> document = ReadDocument(file, password, path);
    std::vector<std::string> written;
    for (const DOCPictureBytes& picture : DOCPictures::Collect(*document)) {
        // Numbered from the files written so far, so the names run from picture-1 without gaps.
        // The extension comes from the picture's type.
        std::string name
            = directory + "/picture-" + std::to_string(written.size() + 1) + "." + PictureExtension(picture.imageType);
        WriteWholeFile(name, picture.bytes->Span());
        written.push_back(std::move(name));
    }
    return written;
}

// Writes the file back from the document records that were read, without going through the
// word-processing model as SaveDOCModel does.
Ref<Data> SaveDOCFile(CompoundFile& file, const String* password, const std::string& path, const String* savePassword)
{
    Ref<DOCDocument> document = ReadDocument(file, password, path);
    // The document holds the address of the compound file from here on, so the file has to live
    // until the write is done.
    document->m_pCompoundFile_ = &file;
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    // The password used for reading is not carried over: this info is a new one, and it has a
    // password only when savePassword is given.
    if (savePassword)
        uiInfo->SetPassword(String::Create(savePassword->View()));
    Ref<ErrorOb> error = ErrorOb::Create();
    std::string reason;
    RefPtr<Data> bytes = DocHelper::WriteDOCDocumentToDOCData(*document, error.get(), uiInfo.get(), &reason);
    if (!bytes)
        throw CommandError { path + ": not saved: " + (reason.empty() ? "the DOC file could not be written" : reason) };
    return bytes.releaseNonNull();
}

// Saves the plain file protected in the same way as another, already protected file. Both are
// read: the protected one for its encryption headers, the plain one for its content. The password
// must not be null, as it is read again below to protect the result.
Ref<Data> EncryptDOCFile(CompoundFile& plain, const std::string& path, CompoundFile& protectedFile,
    const String* password, const std::string& protectedPath)
{
    // Reading the protected file checks the password and gives its scheme.
    Ref<DOCDocument> source = ReadDocument(protectedFile, password, protectedPath);
    // Read with no password, since this file is meant to be unprotected.
    Ref<DOCDocument> document = ReadDocument(plain, nullptr, path);
    // A read that succeeds without a password does not prove that the file is unprotected, so its
    // own flag is checked too.
    if (document->m_pFIB->fEncrypted)
        throw CommandError { path + ": already protected; decrypt it first" };
    // Both headers are taken over from the protected file before the write, so the writer finds
    // the scheme in the document itself.
    document->m_pReadRC4Header_ = source->m_pReadRC4Header_;
    document->m_pReadCryptoAPIHeader_ = source->m_pReadCryptoAPIHeader_;
    document->m_pCompoundFile_ = &plain;
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    uiInfo->SetPassword(String::Create(password->View()));
    Ref<ErrorOb> error = ErrorOb::Create();
    std::string reason;
    RefPtr<Data> bytes = DocHelper::WriteDOCDocumentToDOCData(*document, error.get(), uiInfo.get(), &reason);
    if (!bytes)
        throw CommandError { path + ": not saved: " + (reason.empty() ? "the DOC file could not be written" : reason) };
    return bytes.releaseNonNull();
}

// Saves an opened document after edits, from its model. The document's own UI info goes along with
// it.
Ref<Data> SaveEditedDOCFile(ServiceDocument& document, const std::string& path)
{
    Document1* word = document.GetWordDocument();
    // A workbook or a presentation has no word-processing model and is refused here.
    if (!word)
        throw CommandError { path + ": not saved: not a word-processing document" };
    return SaveDOCModel(*word, &document.GetUIInfo(), path);
}

Ref<Document1> NewDOCDocument(bool letter)
{
    // Stays null unless Letter is asked for, which leaves the paper to NewDocumentForDOC. Letter
    // is 8.5 by 11 inches.
    RefPtr<PaperInfo> paper;
    if (letter) {
        paper = PaperInfo::Create(nullptr);
        paper->SetWidth_(8.5);
        paper->SetHeight_(11);
        paper->SetPortrait_(true);
    }
    return DOCReaderWriter::NewDocumentForDOC(paper.get());
}

// Builds the DOC bytes from the model, for new documents as well as edited ones. The info is
// passed on as it came, and a failure leaves as a CommandError with the writer's reason.
Ref<Data> SaveDOCModel(Document1& document, OfficeUIInfo* info, const std::string& path)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    std::string reason;
    RefPtr<Data> bytes = DOCReaderWriter::DocumentToDOCData(&document, error.get(), info, &reason);
    if (!bytes)
        throw CommandError { path + ": not saved: " + (reason.empty() ? "the DOC file could not be written" : reason) };
    return bytes.releaseNonNull();
}

// Decrypts the streams inside the compound file and writes that file again, without reading the
// document's records. The order matters: copy the streams out, decrypt them, put them back, load
// the rest, write.
Ref<Data> DecryptDOCFile(CompoundFile& file, const String* password, const std::string& path)
{
    // The same index is used for the paths, the copies and the stream objects, and it is the order
    // in which DecryptStreams takes them.
    static const char16_t* const kPaths[4] = { u"\\WordDocument", u"\\0Table", u"\\1Table", u"\\Data" };
    std::vector<uint8_t> streams[4];
    CompoundFileStream* objects[4] = {};
    for (int i = 0; i < 4; ++i) {
        Ref<String> name = String::Create(kPaths[i]);
        uint32_t length = 0;
        // A stream the file does not have leaves an empty copy, so only one of the two tables
        // needs to be there. The bytes are copied because the decryption works on the vectors.
        if (const uint8_t* bytes = file.GetStreamData(name.get(), &length))
            streams[i].assign(bytes, bytes + length);
        objects[i] = dynamic_cast<CompoundFileStream*>(file.FindCompoundFileObject(name.get()));
    }
    Ref<ErrorOb> error = ErrorOb::Create();
    DOCReadFailure failure;
    // The general failure is turned into 4 here, so a file that cannot be decrypted ends with 3, 4
    // or 5.
    if (!DocHelper::DecryptStreams(streams[0], streams[1], streams[2], streams[3], password, error.get(), &failure))
        throw CommandError { path + ": " + (failure.reason.empty() ? "cannot be decrypted" : failure.reason),
            StatusOfCode(error->GetErrorCode()) == kExitFailure ? 4 : StatusOfCode(error->GetErrorCode()) };
    for (int i = 0; i < 4; ++i) {
        // Streams that are absent or empty are not touched. The copy is moved out, so streams[i]
        // holds nothing useful afterwards.
        if (objects[i] && !streams[i].empty())
            objects[i]->SetData(Data::Create(std::move(streams[i])));
    }
    // Every other stream is written as read: its bytes are needed now.
    MutableArray& all = file.GetCFObjects();
    for (uint32_t i = 0; i < all.Count(); ++i) {
        auto* stream = all.At<CompoundFileStream>(i);
        // Unlike ReadDocument, which passes over damaged streams, a stream that fails to load ends
        // the command before the new file is made.
        if (stream && stream->IsLeftInInput() && !CompoundFileHelper::LoadCompoundFileStream(file, *stream))
            throw CommandError { path + ": a stream of the file cannot be read" };
    }
    RefPtr<Data> bytes = CompoundFileHelper::WriteCompoundFileToData(file);
    if (!bytes)
        throw CommandError { path + ": the decrypted file could not be written" };
    return bytes.releaseNonNull();
}

// Gathers two views: a line for each anchor, filed under its shape's id for DescribeDOCDrawing to
// pick up, and one text of all picture characters.
DOCAnchorViews DescribeDOCAnchors(CompoundFile& file, const String* password, const std::string& path)
{
    DOCAnchorViews views;
    Ref<DOCDocument> document = ReadDocument(file, password, path);
    for (const DOCAnchor& anchor : DOCPictures::Anchors(*document)) {
        const Spa& spa = *anchor.spa;
        std::string line = std::string("spa story=") + (anchor.dgglbl ? "headers" : "main")
            + " cp=" + std::to_string(anchor.cp) + " lid=" + std::to_string(spa.lid) + " rca=("
            + std::to_string(spa.rca.left) + "," + std::to_string(spa.rca.top) + "," + std::to_string(spa.rca.right)
            + "," + std::to_string(spa.rca.bottom) + ") bx=" + std::to_string(spa.bx) + " by=" + std::to_string(spa.by)
            + " wr=" + std::to_string(spa.wr) + " wrk=" + std::to_string(spa.wrk)
            + " fBelowText=" + (spa.fBelowText ? "1" : "0") + " fAnchorDock=" + (spa.fAnchorDock ? "1" : "0")
            + " flags=" + Hex(spa.GetFlags(), 4);
        // Filed under lid, the number that DescribeDOCDrawing compares with a shape's spid.
        views.spaOfShape.emplace(spa.lid, std::move(line));
    }
    // Indexed by the numeric value of the read result, so the order here has to follow that type's
    // values.
    static constexpr const char* kResults[] = { "ok", "truncated", "bad header", "bad kind", "bad drawing" };
    for (const DOCPictureCharacter& character : DOCPictures::PictureCharacters(*document)) {
        std::string& out = views.pictureCharacters;
        out += "picture-character cp=" + std::to_string(character.cp) + " location=" + Hex(character.location, 8);
        // Such a character has data instead of a picture record, so its line ends here and the
        // record fields below are not looked at.
        if (character.isData) {
            out += character.data
                ? " data lcb=" + std::to_string(character.data->GetLength()) + "\n"
                : std::string(" data not read: ") + kResults[static_cast<int>(character.result)] + "\n";
            continue;
        }
        const PICFAndOfficeArtData* record = character.record.get();
        // The line is still printed, with the reason, so a picture that cannot be read is not lost
        // from the list.
        if (!record) {
            out += std::string(" not read: ") + kResults[static_cast<int>(character.result)] + "\n";
            continue;
        }
        out += " lcb=" + std::to_string(record->lcb) + " mm=" + std::to_string(record->mm)
            + " dxaGoal=" + std::to_string(record->dxaGoal) + " dyaGoal=" + std::to_string(record->dyaGoal)
            + " mx=" + std::to_string(record->mx) + " my=" + std::to_string(record->my);
        // The name is printed only for this kind of record.
        if (record->mm == PICFAndOfficeArtData::kMMShapeFile)
            out += " name=" + PlainQuoted(std::string_view(record->psPicName));
        out += "\n";
        // The shape may be missing; the picture entries after it are described either way.
        if (record->picture->shape)
            out += OfficeArtReader::Describe(*record->picture->shape, 1);
        for (const Ref<OfficeArtFBSE>& entry : record->picture->rgfb)
            out += OfficeArtReader::Describe(*entry, 1);
    }
    return views;
}

// Appends a description of the drawing's records to out, with the object made from each shape and
// its anchor line put below the shape's record. Returns the record tree, or null when the bytes
// cannot be read, in which case out is left as it was.
RefPtr<OfficeArtBase> DescribeDOCDrawing(std::span<const uint8_t> bytes, OfficeArtDggContainer* drawingGroup,
    std::span<const uint8_t> delayStream, std::string& out, DOCAnchorViews* anchors)
{
    RefPtr<OfficeArtBase> tree = OfficeArtReader::ReadDrawingAs(bytes, DOCOfficeArtDgContainer::Create());
    if (!tree)
        return nullptr;
    Ref<DocumentInfo_> info = DocumentInfo_::Create();
    // The pictures are set up before the traversal, which is given the same info. Without a
    // drawing group this step is left out.
    if (drawingGroup)
        info->DoSetupImagesFromPicturesData(delayStream, drawingGroup);
    Ref<KelmoObjectGroup> top = KelmoObjectGroup::Create(nullptr, false);
    Ref<DOCTraverser> traverser = DOCTraverser::init(info.get());
    DOCTraverser::Made made;
    // The cast relies on the container type that was passed to ReadDrawingAs above.
    traverser->TraverseDrawing(*static_cast<OfficeArtDgContainer*>(tree.get()), *top, &made);
    // Looks up the object by the address of its record. The pointers own nothing, so the tree and
    // the objects have to stay alive until Describe has returned.
    std::map<const OfficeArtBase*, KelmoObjectBase*> objects;
    for (const auto& [shape, object] : made)
        objects.emplace(shape, object);
    // Called for a record with its nesting level, so the added lines can be indented by two spaces
    // a level like the rest.
    OfficeArtReader::DescribeAfter after
        = [&objects, anchors](const OfficeArtBase& record, uint32_t level, std::string& text) {
              if (auto found = objects.find(&record); found != objects.end()) {
                  std::string line = DumpShapeObject(*found->second, 0);
                  // Keeps the first line of the object's dump. Without a line break find() gives
                  // npos, and min() then keeps the whole text.
                  line.resize(std::min(line.find('\n'), line.size()));
                  text += std::string(2 * level, ' ') + "object " + line + "\n";
              }
              const auto* shape = dynamic_cast<const OfficeArtSpContainer*>(&record);
              const OfficeArtFSP* fsp = shape ? shape->GetShapeProp() : nullptr;
              // Records that are not shapes, shapes without properties and calls without anchors
              // add no anchor line.
              if (!anchors || !fsp)
                  return;
              auto [from, to] = anchors->spaOfShape.equal_range(fsp->spid);
              for (auto at = from; at != to; ++at)
                  text += std::string(2 * level, ' ') + at->second + "\n";
              // A line that has been printed is taken out, so what is left in the map after all
              // drawings are the anchors for which no shape was found.
              anchors->spaOfShape.erase(from, to);
          };
    out += OfficeArtReader::Describe(*tree, 0, &after);
    return tree;
}

} // namespace kelmo::tool
