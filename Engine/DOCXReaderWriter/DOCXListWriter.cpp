/*
 * Writes a list level group into the numbering part as a new abstract definition plus a "w:num"
 * that points to it. ListNumFor is the way in for a group that may already have an instance: it
 * returns the one held, or has CreateList build one and stores it on the group. CreateList changes
 * both the XML tree and the numbering's records, which must carry the same ids.
 */
#include "Engine/DOCXReaderWriter/DOCXListWriter.h"

#include "Engine/DOCX/DOCXNumbering.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/DOCXReaderWriter/DOCXListReader.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace kelmo {

namespace {

Ref<String> ListDecimal(int64_t value)
{
    return String::CreateFromLatin1(std::to_string(value));
}

// Eight digits, zero-padded: 0x80000001 gives "80000001".
Ref<String> ListHex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return String::CreateFromLatin1(text);
}

// Rounds to whole twips and clamps to the signed 16-bit range the list reader works in: 0.5 gives
// 720, 30 inches give 32,767 instead of 43,200.
int32_t ListTwips(double inches)
{
    // Without this test a NaN would come out as 32,767, because fmin and fmax return the operand
    // that is a number.
    if (!std::isfinite(inches))
        return 0;
    double twips = std::round(inches * 1440.0);
    return static_cast<int32_t>(std::fmax(-32768.0, std::fmin(32767.0, twips)));
}

// The inverse of the reader's NumberAlignmentFromJc, with the table in the same order; a number
// outside it gives "left".
const char16_t* ListJc(int32_t alignment)
{
    static constexpr const char16_t* kNames[] = { u"left", u"right", u"both", u"center", u"distribute", u"end",
        u"highKashida", u"lowKashida", u"mediumKashida", u"numTab", u"start", u"thaiDistribute" };
    return alignment >= 0 && alignment < 12 ? kNames[alignment] : u"left";
}

} // namespace

// A held instance is returned as it is, without writing the group's levels again. Groups from the
// list reader already hold theirs, so only new groups reach CreateList. Null when the list cannot
// be made, and the group then stays without one.
DOCXListNum* DOCXListWriter::ListNumFor(DOCXDocument& package, DocumentListLevelGroup& group)
{
    if (auto* held = DynamicCast<DOCXListNum>(group.GetLowLevelDocumentList()))
        return held;
    DOCXListNum* made = CreateList(package, group);
    if (made)
        group.SetLowLevelDocumentList(RefPtr<Object>(made));
    return made;
}

// Does not attach the result to the group, so each successful call adds another list; ListNumFor
// prevents that.
DOCXListNum* DOCXListWriter::CreateList(DOCXDocument& package, const DocumentListLevelGroup& group)
{
    DOCXNumbering* numbering = package.GetNumbering();
    DOCXPart* part = numbering ? numbering->GetPart() : nullptr;
    XMLTag* root = part ? part->GetRootTag() : nullptr;
    if (!root)
        return nullptr;
    // Both numbers are taken only after the root is known to exist, so a failed call uses none up.
    uint32_t abstractId = numbering->GetAndUpdateNextAbstractListNumber();
    uint32_t numId = numbering->GetAndUpdateNextListNumber_();
    // Before the first "w:num", as the schema orders them.
    uint32_t at = root->GetSubTagCount();
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        if (part->Is(*root->GetSubTag(i), u"num")) {
            at = i;
            break;
        }
    }
    XMLTag* abstractNum = part->CreateChild(root, u"abstractNum", at);
    part->SetAttribute(abstractNum, u"abstractNumId", ListDecimal(abstractId).get());
    // The identifier with its top bit set, and a template one past it, so
    // the two differ.
    part->SetAttribute(part->CreateChild(abstractNum, u"nsid"), u"val", ListHex(abstractId | 0x80000000u).get());
    part->SetAttribute(part->CreateChild(abstractNum, u"multiLevelType"), u"val", KSTR("hybridMultilevel"));
    part->SetAttribute(part->CreateChild(abstractNum, u"tmpl"), u"val", ListHex((abstractId | 0x80000000u) + 1).get());
    // A missing level is skipped but the index still advances, so the levels after it keep their
    // own "w:ilvl".
    for (uint32_t i = 0; i < group.CountLevels() && i < 9; ++i) {
        DocumentListLevelStyle* level = group.GetListLevelStyleAt(i);
        if (!level)
            continue;
        // The children below are created in the order the schema gives them, from "w:start" to
        // "w:pPr"; a new one has to go in at its place.
        XMLTag* lvl = part->CreateChild(abstractNum, u"lvl");
        part->SetAttribute(lvl, u"ilvl", ListDecimal(i).get());
        // A start of 0 is written only when it was set explicitly.
        if (level->GetStartAt() != 0 || level->HasBits(ListLevelStyleBase::kStartAt))
            part->SetAttribute(part->CreateChild(lvl, u"start"), u"val", ListDecimal(level->GetStartAt()).get());
        part->SetAttribute(part->CreateChild(lvl, u"numFmt"), u"val",
            String::Create(DOCXListReader::ListTypeToNumFmt(level->GetListType())).get());
        if (level->GetLevelRestart() != 0)
            part->SetAttribute(
                part->CreateChild(lvl, u"lvlRestart"), u"val", ListDecimal(level->GetLevelRestart()).get());
        if (level->GetIsLegal())
            part->CreateChild(lvl, u"isLgl");
        // 0 writes nothing, since a tab is what the format assumes without "w:suff".
        if (level->GetNumberSuffix() == 1 || level->GetNumberSuffix() == 2)
            part->SetAttribute(part->CreateChild(lvl, u"suff"), u"val",
                level->GetNumberSuffix() == 1 ? KSTR("space") : KSTR("nothing"));
        // The level text is the user's: an escaping setter writes it.
        Ref<String> format = level->GetFormat() ? Ref<String>(*level->GetFormat()) : String::Create(u"");
        part->SetAttribute(part->CreateChild(lvl, u"lvlText"), u"val", format.get());
        part->SetAttribute(
            part->CreateChild(lvl, u"lvlJc"), u"val", String::Create(ListJc(level->GetNumberAlignment())).get());
        int32_t indent = ListTwips(level->GetIndentAt());
        int32_t aligned = ListTwips(level->GetAlignedAt());
        TabInfo* tabs = level->GetTabInfo();
        TabStop1* stop = tabs ? tabs->GetTabStop(0) : nullptr;
        // The tests use the rounded twips: 0.0003 inches round to 0 and produce no element.
        if (indent != 0 || aligned != 0 || stop) {
            XMLTag* pPr = part->CreateChild(lvl, u"pPr");
            if (stop) {
                // Only the first stop is written, as the reader takes only one. "w:tabs" must
                // precede "w:ind" in the schema.
                XMLTag* tab = part->CreateChild(part->CreateChild(pPr, u"tabs"), u"tab");
                part->SetAttribute(tab, u"val", KSTR("num"));
                part->SetAttribute(tab, u"pos", ListDecimal(ListTwips(stop->GetPosition())).get());
            }
            if (indent != 0 || aligned != 0) {
                XMLTag* ind = part->CreateChild(pPr, u"ind");
                if (indent != 0)
                    part->SetAttribute(ind, u"left", ListDecimal(indent).get());
                // The number hangs for a negative offset; a positive one
                // is a first-line indent ("w:hanging" is unsigned).
                if (aligned < 0)
                    part->SetAttribute(ind, u"hanging", ListDecimal(-aligned).get());
                else if (aligned > 0)
                    part->SetAttribute(ind, u"firstLine", ListDecimal(aligned).get());
            }
        }
    }
    // Appended at the end, so it follows all the abstract definitions.
    XMLTag* num = part->CreateChild(root, u"num");
    part->SetAttribute(num, u"numId", ListDecimal(numId).get());
    part->SetAttribute(part->CreateChild(num, u"abstractNumId"), u"val", ListDecimal(abstractId).get());
    Ref<DOCXListAbstractNum> record = DOCXListAbstractNum::Create(part, abstractNum);
    numbering->AddListAbstractNum(record);
    Ref<DOCXListNum> listNum = DOCXListNum::Create(numbering, ListDecimal(numId), ListDecimal(abstractId), num, false);
    // Taken before the move empties the reference. The numbering holds the record from then on,
    // and the caller gets a plain pointer.
    DOCXListNum* raw = listNum.get();
    numbering->AddListNum(std::move(listNum));
    part->MarkChanged();
    return raw;
}

} // namespace kelmo
