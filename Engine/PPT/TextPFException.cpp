/*
 * Converts paragraph formatting exceptions between their packed stream form and optional fields,
 * and applies their alignment to the paragraphs of a shape. A read takes the mask first and then
 * the fields it announces, in a fixed order that the write repeats and the length has to agree
 * with. On the way out a field's bit comes from the field itself, but the bullet flag and wrap
 * bits come from the mask held, so code that fills one of those two groups must set its mask bits
 * as well. Most single reads go unchecked, and the stream's failure state is tested at the end.
 */
#include "Engine/PPT/TextPFException.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/PPT/PPTTextFields.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/PPT/PPTTraverser.h"
#include "Engine/PPT/TextCFException.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"

namespace kelmo {

namespace {

using MH = MobileHelper;
using namespace PPTTextFields;

// The bits of each flags word that have no field of their own: 4 to 15 for bullets, 3 to 15 for
// wrapping.
constexpr uint16_t kBulletUnusedBits = 0xFFF0;
constexpr uint16_t kWrapUnusedBits = 0xFFF8;

} // namespace

// --- PFMasks, BulletFlags, PFWrapFlags -----------------------------------------

uint32_t PFMasks::ToWord() const
{
    // Bits 9 and 22 are skipped here and come from unused, whose own mask keeps a stray value
    // there from switching on a named bit. Alignment and line spacing alone give bits 11 and 12,
    // which is 0x1800.
    return Put(hasBullet, 0) | Put(bulletHasFont, 1) | Put(bulletHasColor, 2) | Put(bulletHasSize, 3)
        | Put(bulletFont, 4) | Put(bulletColor, 5) | Put(bulletSize, 6) | Put(bulletChar, 7) | Put(leftMargin, 8)
        | Put(indent, 10) | Put(align, 11) | Put(lineSpacing, 12) | Put(spaceBefore, 13) | Put(spaceAfter, 14)
        | Put(defaultTabSize, 15) | Put(fontAlign, 16) | Put(charWrap, 17) | Put(wordWrap, 18) | Put(overflow, 19)
        | Put(tabStops, 20) | Put(textDirection, 21) | Put(bulletBlip, 23) | Put(bulletScheme, 24)
        | Put(bulletHasScheme, 25) | (unused & kUnusedBits);
}

bool PFMasks::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // A short stream is not reported here, as the result is true in any case; the exceptions that
    // read a mask test the stream themselves afterwards.
    uint32_t word = MH::ReadUIntX(stream);
    hasBullet = Bit(word, 0);
    bulletHasFont = Bit(word, 1);
    bulletHasColor = Bit(word, 2);
    bulletHasSize = Bit(word, 3);
    bulletFont = Bit(word, 4);
    bulletColor = Bit(word, 5);
    bulletSize = Bit(word, 6);
    bulletChar = Bit(word, 7);
    leftMargin = Bit(word, 8);
    indent = Bit(word, 10);
    align = Bit(word, 11);
    lineSpacing = Bit(word, 12);
    spaceBefore = Bit(word, 13);
    spaceAfter = Bit(word, 14);
    defaultTabSize = Bit(word, 15);
    fontAlign = Bit(word, 16);
    charWrap = Bit(word, 17);
    wordWrap = Bit(word, 18);
    overflow = Bit(word, 19);
    tabStops = Bit(word, 20);
    textDirection = Bit(word, 21);
    bulletBlip = Bit(word, 23);
    bulletScheme = Bit(word, 24);
    bulletHasScheme = Bit(word, 25);
    // Keeps the bits without a field so that ToWord can put them back. They also take part in
    // Match, which compares whole words.
    unused = word & kUnusedBits;
    return true;
}

bool PFMasks::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteUInt(stream, ToWord());
}

uint16_t BulletFlags::ToWord() const
{
    // A bullet with its font flag set and nothing else gives 0x0003. The cast narrows the result
    // back to the 16 bits stored.
    return static_cast<uint16_t>(Put(fHasBullet, 0) | Put(fBulletHasFont, 1) | Put(fBulletHasColor, 2)
        | Put(fBulletHasSize, 3) | (unused & kBulletUnusedBits));
}

bool BulletFlags::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint16_t word = MH::ReadUShortX(stream);
    fHasBullet = Bit(word, 0);
    fBulletHasFont = Bit(word, 1);
    fBulletHasColor = Bit(word, 2);
    fBulletHasSize = Bit(word, 3);
    unused = word & kBulletUnusedBits;
    return true;
}

bool BulletFlags::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteUShort(stream, ToWord());
}

uint16_t PFWrapFlags::ToWord() const
{
    // Character wrap and overflow without word wrap give bits 0 and 2, which is 0x0005.
    return static_cast<uint16_t>(Put(charWrap, 0) | Put(wordWrap, 1) | Put(overflow, 2) | (unused & kWrapUnusedBits));
}

bool PFWrapFlags::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint16_t word = MH::ReadUShortX(stream);
    charWrap = Bit(word, 0);
    wordWrap = Bit(word, 1);
    overflow = Bit(word, 2);
    unused = word & kWrapUnusedBits;
    return true;
}

bool PFWrapFlags::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteUShort(stream, ToWord());
}

// --- TabStops ---------------------------------------------------------------------

bool TabStops::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    count = MH::ReadUShortX(stream);
    rgTabStop.clear();
    // Each stop takes four bytes, so a count of 65535 with 8 bytes left fails here, before memory
    // is reserved for it. The count itself stays as read, but the write, the length and Match go
    // by the stops held.
    if (stream->HasReadFailed() || count > stream->GetBytesRemaining() / 4)
        return false;
    rgTabStop.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        TabStop stop;
        stop.position = MH::ReadShortX(stream);
        // The type is held in 32 bits but stored in 16, and the write narrows it again.
        stop.type = MH::ReadShortX(stream);
        rgTabStop.push_back(stop);
    }
    return !stream->HasReadFailed();
}

bool TabStops::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    // More than 65535 stops can't be announced in the 16-bit count, so the write fails before it
    // stores anything.
    if (rgTabStop.size() > UINT16_MAX || !MH::WriteUShort(stream, static_cast<uint16_t>(rgTabStop.size())))
        return false;
    for (const TabStop& stop : rgTabStop) {
        if (!MH::WriteShort(stream, stop.position) || !MH::WriteShort(stream, static_cast<int16_t>(stop.type)))
            return false;
    }
    return true;
}

bool TabStops::Match(const TabStops& other) const
{
    if (rgTabStop.size() != other.rgTabStop.size())
        return false;
    for (size_t i = 0; i < rgTabStop.size(); ++i) {
        if (!rgTabStop[i].Match(other.rgTabStop[i]))
            return false;
    }
    return true;
}

// --- TextPFException ----------------------------------------------------------------

bool TextPFException::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // Fields of an earlier read must not survive: the write and the length treat each optional
    // field that holds a value as present, whatever the new mask says.
    RemakeInPlace(*this);
    if (!masks.ReadFromStream(stream, helper))
        return false;
    // One flags word serves four mask bits, so any one of them is enough for the word to follow.
    if (masks.HasBulletFlagBits()) {
        bulletFlags.emplace();
        if (!bulletFlags->ReadFromStream(stream, helper))
            return false;
    }
    // The order of the fields is not that of their mask bits: the bullet character (bit 7)
    // precedes its font (bit 4), and alignment (bit 11) precedes the left margin (bit 8). Changing
    // the order here would shift all the values behind it, and the write must change along with
    // it.
    ReadIf(masks.bulletChar, bulletChar, stream);
    ReadIf(masks.bulletFont, bulletFontRef, stream);
    ReadIf(masks.bulletSize, bulletSize, stream);
    if (masks.bulletColor) {
        bulletColor.emplace();
        if (!bulletColor->ReadFromStream(stream, helper))
            return false;
    }
    ReadIf(masks.align, textAlignment, stream);
    ReadIf(masks.lineSpacing, lineSpacing_, stream);
    ReadIf(masks.spaceBefore, spaceBefore_, stream);
    ReadIf(masks.spaceAfter, spaceAfter_, stream);
    ReadIf(masks.leftMargin, leftMargin, stream);
    ReadIf(masks.indent, indent, stream);
    ReadIf(masks.defaultTabSize, defaultTabSize, stream);
    if (masks.tabStops) {
        tabStops.emplace();
        // The stops vary in length, so when they can't be read the place of the fields behind them
        // is unknown.
        if (!tabStops->ReadFromStream(stream, helper))
            return false;
    }
    ReadIf(masks.fontAlign, fontAlign, stream);
    if (masks.HasWrapBits()) {
        wrapFlags.emplace();
        if (!wrapFlags->ReadFromStream(stream, helper))
            return false;
    }
    ReadIf(masks.textDirection, textDirection, stream);
    // Catches a stream that ran out in the mask or in one of the fields read without a check of
    // their own.
    return !stream->HasReadFailed();
}

PFMasks TextPFException::MasksToWrite() const
{
    // Starts from the mask held because the bullet flag bits, the wrap bits and the bits without a
    // field here have no optional field that could replace them. For the rest the field decides: a
    // set align bit with no textAlignment is cleared, and a margin assigned without its bit gets
    // one.
    PFMasks out = masks;
    out.bulletChar = bulletChar.has_value();
    out.bulletFont = bulletFontRef.has_value();
    out.bulletSize = bulletSize.has_value();
    out.bulletColor = bulletColor.has_value();
    out.align = textAlignment.has_value();
    out.lineSpacing = lineSpacing_.has_value();
    out.spaceBefore = spaceBefore_.has_value();
    out.spaceAfter = spaceAfter_.has_value();
    out.leftMargin = leftMargin.has_value();
    out.indent = indent.has_value();
    out.defaultTabSize = defaultTabSize.has_value();
    out.tabStops = tabStops.has_value();
    out.fontAlign = fontAlign.has_value();
    out.textDirection = textDirection.has_value();
    return out;
}

bool TextPFException::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    PFMasks out = MasksToWrite();
    // Both checks come before the first byte goes out, so an exception refused here leaves the
    // stream as it was. The flags word can't be left out instead, as a reader would expect it from
    // the mask.
    if (out.HasBulletFlagBits() && !bulletFlags)
        return false;
    if (out.HasWrapBits() && !wrapFlags)
        return false;
    // The fields before the tab stops (at most 36 bytes) and after them
    // (6), each run in one write.
    PPTTextFields::FieldRun run;
    run.DWord(out.ToWord());
    if (out.HasBulletFlagBits())
        run.Word(bulletFlags->ToWord());
    run.WordIf(bulletChar);
    run.WordIf(bulletFontRef);
    run.WordIf(bulletSize);
    if (bulletColor)
        run.Struct(*bulletColor);
    run.WordIf(textAlignment);
    run.WordIf(lineSpacing_);
    run.WordIf(spaceBefore_);
    run.WordIf(spaceAfter_);
    run.WordIf(leftMargin);
    run.WordIf(indent);
    run.WordIf(defaultTabSize);
    // The tab stops go straight to the stream, so the fields gathered so far must be flushed first
    // or they would land behind the stops. The same run then gathers the fields that follow.
    if (!run.Flush(stream) || (tabStops && !tabStops->WriteToStream(stream, helper)))
        return false;
    run.WordIf(fontAlign);
    if (out.HasWrapBits())
        run.Word(wrapFlags->ToWord());
    run.WordIf(textDirection);
    return run.Flush(stream);
}

uint32_t TextPFException::GetLength() const
{
    // What the write stores: the groups as held, the fields as present.
    uint32_t length = 4 + (masks.HasBulletFlagBits() ? 2 : 0) + (masks.HasWrapBits() ? 2 : 0) + (bulletColor ? 4 : 0)
        + (tabStops ? tabStops->GetLength() : 0);
    // Each of these fields takes two bytes on the stream, including the alignments and the text
    // direction, which are held in 32 bits. Alignment and line spacing alone give 4 + 2 * 2 = 8
    // bytes. A new field must be added here as well as to the read, the write and MasksToWrite.
    uint32_t present = uint32_t { bulletChar.has_value() } + bulletFontRef.has_value() + bulletSize.has_value()
        + textAlignment.has_value() + lineSpacing_.has_value() + spaceBefore_.has_value() + spaceAfter_.has_value()
        + leftMargin.has_value() + indent.has_value() + defaultTabSize.has_value() + fontAlign.has_value()
        + textDirection.has_value();
    return length + 2 * present;
}

bool TextPFException::Match(const TextPFException& other) const
{
    // Compares what would be written, not the masks as held. A flags word that its mask bits don't
    // announce is ignored, so a leftover wrapFlags makes no difference; testing the bits of one
    // side is enough because the masks have already been found equal.
    PFMasks mine = MasksToWrite();
    return mine.Match(other.MasksToWrite()) && (!mine.HasBulletFlagBits() || Same(bulletFlags, other.bulletFlags))
        && (!mine.HasWrapBits() || Same(wrapFlags, other.wrapFlags)) && bulletChar == other.bulletChar
        && bulletFontRef == other.bulletFontRef && bulletSize == other.bulletSize
        && Same(bulletColor, other.bulletColor) && textAlignment == other.textAlignment
        && lineSpacing_ == other.lineSpacing_ && spaceBefore_ == other.spaceBefore_ && spaceAfter_ == other.spaceAfter_
        && leftMargin == other.leftMargin && indent == other.indent && defaultTabSize == other.defaultTabSize
        && Same(tabStops, other.tabStops) && fontAlign == other.fontAlign && textDirection == other.textDirection;
}

void TextPFException::DoTraverse(OfficeBinaryTraverserBase* traverser, uint32_t paragraphs) const
{
    auto* ppt = dynamic_cast<PPTTraverser*>(traverser);
    if (!ppt)
        return;
    // Asked for before the alignment is looked at, so that an exception without alignment also
    // takes the index for its run's paragraphs.
    uint32_t first = ppt->GetNextEmbeddedParagraphIndex(paragraphs);
    if (!textAlignment)
        return;
    KelmoGraphicObjectBase* shape = ppt->GetCurrentShape();
    // The holder keeps its reference until the method returns, while the document, content and
    // section below are plain pointers reached through it.
    RefPtr<KelmoDocumentObject> holder = shape ? shape->GetEmbeddedText(false) : nullptr;
    if (!holder)
        return;
    auto* document = DynamicCast<DocumentBase>(holder->GetEmbeddedDocument());
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // The paragraphs are looked up in the first object of the content, and the index counts that
    // object's children.
    BaseChildObject1* section = content ? content->GetObject(0) : nullptr;
    if (!section)
        return;
    int32_t alignment = PPTHelper::TextAlignmentFromTextAlignmentEnum(*textAlignment);
    uint32_t count = section->GetObjectCount();
    // Comparing the distance from first avoids the sum first + paragraphs, which could wrap
    // around. With first 3 and two paragraphs the loop visits 3 and 4, or just 3 when the section
    // has four objects.
    for (uint32_t i = first; i < count && i - first < paragraphs; ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        // An object that is not a paragraph is skipped but still uses up one place of the run.
        if (!paragraph)
            continue;
        // A paragraph without a style of its own gets one here, to hold the alignment.
        if (ParagraphStyleBase* style = paragraph->GetOrCreateParagraphStyle())
            style->SetAlignment_(alignment);
    }
}

void TextPFException::SetBulletInfo(bool fHasBullet, bool fBulletHasFont, bool fBulletHasColor, bool fBulletHasSize,
    int16_t bulletCharacter, uint16_t bulletFont, int16_t bulletSizeValue, uint8_t red, uint8_t green, uint8_t blue,
    uint8_t index)
{
    // These four bits are what makes the write store bulletFlags, and MasksToWrite does not derive
    // them. The mask bit says that a flag is stated and the flags word gives its value, so passing
    // false for fHasBullet states that there is no bullet.
    masks.hasBullet = masks.bulletHasFont = masks.bulletHasColor = masks.bulletHasSize = true;
    masks.bulletFont = masks.bulletColor = masks.bulletSize = masks.bulletChar = true;
    // Replaces the whole word, so unused bits kept from a read become 0.
    bulletFlags = BulletFlags { fHasBullet, fBulletHasFont, fBulletHasColor, fBulletHasSize, 0 };
    bulletChar = bulletCharacter;
    bulletFontRef = bulletFont;
    bulletSize = bulletSizeValue;
    bulletColor = ColorIndexStruct { red, green, blue, index };
}

void TextPFException::SetBulletHasOnlyFontInfo()
{
    masks.hasBullet = true;
    bulletFlags = BulletFlags { false, true, false, false, 0 };
}

void TextPFException::SetBulletChar(int16_t value)
{
    // The bullet flags are left alone, so this sets the character without stating whether a bullet
    // is shown.
    masks.bulletChar = true;
    bulletChar = value;
}

void TextPFException::SetLineSpacingInfo(int16_t lineSpacing, int16_t spaceBefore, int16_t spaceAfter)
{
    // The three values are set together, so a caller who wants to change one has to pass the
    // present values of the others.
    masks.lineSpacing = masks.spaceBefore = masks.spaceAfter = true;
    lineSpacing_ = lineSpacing;
    spaceBefore_ = spaceBefore;
    spaceAfter_ = spaceAfter;
}

void TextPFException::SetLeftMarginInfo(int16_t value)
{
    // The indent keeps its value or its absence, whereas SetMarginIndentInfo overrides both.
    masks.leftMargin = true;
    leftMargin = value;
}

void TextPFException::SetMarginIndentInfo(int16_t leftMarginValue, int16_t indentValue)
{
    masks.leftMargin = masks.indent = true;
    leftMargin = leftMarginValue;
    indent = indentValue;
}

void TextPFException::SetAlign(int32_t value)
{
    masks.align = true;
    // Takes the value as the record stores it; DoTraverse converts it before it gives it to a
    // paragraph style.
    textAlignment = value;
}

void TextPFException::SetWrapFlags(bool charWrap, bool wordWrap, bool overflow)
{
    // All three bits are set even for false arguments, so that each setting is stated as off
    // instead of being left open. Without them the write would drop wrapFlags.
    masks.charWrap = masks.wordWrap = masks.overflow = true;
    wrapFlags = PFWrapFlags { charWrap, wordWrap, overflow, 0 };
}

void TextPFException::SetTextDirection(int32_t value)
{
    masks.textDirection = true;
    textDirection = value;
}

std::string TextPFException::Describe() const
{
    std::string out;
    if (bulletFlags)
        Word(out, "hasBullet", bulletFlags->fHasBullet);
    // The character is held signed and shown unsigned: 0xF0B7, held as -3913, appears as 61623.
    if (bulletChar)
        Word(out, "bulletChar", static_cast<uint16_t>(*bulletChar));
    if (bulletFontRef)
        Word(out, "bulletFont", *bulletFontRef);
    if (bulletSize)
        Word(out, "bulletSize", *bulletSize);
    if (bulletColor)
        out += " bulletColor=" + DescribeColorIndex(*bulletColor);
    if (textAlignment)
        Word(out, "align", *textAlignment);
    if (lineSpacing_)
        Word(out, "lineSpacing", *lineSpacing_);
    if (spaceBefore_)
        Word(out, "spaceBefore", *spaceBefore_);
    if (spaceAfter_)
        Word(out, "spaceAfter", *spaceAfter_);
    if (leftMargin)
        Word(out, "leftMargin", *leftMargin);
    if (indent)
        Word(out, "indent", *indent);
    if (defaultTabSize)
        Word(out, "defaultTabSize", *defaultTabSize);
    if (tabStops)
        Word(out, "tabStops", static_cast<long>(tabStops->rgTabStop.size()));
    if (fontAlign)
        Word(out, "fontAlign", *fontAlign);
    if (textDirection)
        Word(out, "textDirection", *textDirection);
    // Each entry begins with a space, so the first one is cut off; an empty text is returned as it
    // is, since it has no character to drop.
    return out.empty() ? out : out.substr(1);
}

// --- TextAutoNumberScheme, TextPFException9 ------------------------------------------

bool TextAutoNumberScheme::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    scheme = MH::ReadShortX(stream);
    startNum = MH::ReadShortX(stream);
    return !stream->HasReadFailed();
}

bool TextAutoNumberScheme::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    // Two 16-bit words, the four bytes that GetLength reports; the scheme is narrowed from the 32
    // bits it is held in.
    return MH::WriteShort(stream, static_cast<int16_t>(scheme)) && MH::WriteShort(stream, startNum);
}

bool TextPFException9::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // Unlike TextPFException, nothing is cleared first, so this expects a new object. The
    // extension atom provides one by emplacing each level before it reads it.
    if (!masks.ReadFromStream(stream, helper))
        return false;
    ReadIf(masks.bulletBlip, bulletBlipRef, stream);
    // This field (bit 25) comes before the numbering scheme (bit 24) on the stream, against the
    // order of their bits.
    ReadIf(masks.bulletHasScheme, fBulletHasAutoNumber, stream);
    if (masks.bulletScheme) {
        bulletAutoNumberScheme.emplace();
        if (!bulletAutoNumberScheme->ReadFromStream(stream, helper))
            return false;
    }
    return !stream->HasReadFailed();
}

bool TextPFException9::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    // The three bits follow the fields present and the other mask bits go out as held. The chain
    // of && keeps the stream order and stops at the first failed write.
    PFMasks out = masks;
    out.bulletBlip = bulletBlipRef.has_value();
    out.bulletHasScheme = fBulletHasAutoNumber.has_value();
    out.bulletScheme = bulletAutoNumberScheme.has_value();
    return out.WriteToStream(stream, helper) && WriteIf(bulletBlipRef, stream) && WriteIf(fBulletHasAutoNumber, stream)
        && (!bulletAutoNumberScheme || bulletAutoNumberScheme->WriteToStream(stream, helper));
}

uint32_t TextPFException9::GetLength() const
{
    // From 4 bytes for a bare mask up to 12 with all three fields.
    return 4 + (bulletBlipRef ? 2 : 0) + (fBulletHasAutoNumber ? 2 : 0) + (bulletAutoNumberScheme ? 4 : 0);
}

// --- TextPFExceptionAtom ------------------------------------------------------------------

bool TextPFExceptionAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t)
{
    // A failed read of this word is not tested here, but it shows when the exception tests the
    // stream at its end.
    reserved = MH::ReadUShortX(stream);
    return pf.ReadFromStream(stream, helper);
}

bool TextPFExceptionAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return MH::WriteUShort(stream, reserved) && pf.WriteToStream(stream, helper);
}

bool TextPFExceptionAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const TextPFExceptionAtom*>(other);
    // The reserved word is left out of the comparison, so two atoms that differ just there match.
    return atom && PPTRecordBase::Match(other) && atom->pf.Match(pf);
}

} // namespace kelmo
