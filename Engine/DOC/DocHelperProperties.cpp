/*
 * Looks up, edits and prints the property lists (SPRMs, each an opcode with an operand) that hold
 * a DOC document's formatting, and converts values between the file's codes and the program's own.
 * The getters search through the PX itself, while the setters work on its list: they change the
 * first SPRM of an opcode in place, or append one when there is none. Two adders append without
 * looking for an earlier entry, for building a fresh list. The colour, underline, toggle and twip
 * conversions keep no state and answer unknown input with a default, -1 or a clamped value. The
 * name table and the operand printer turn a SPRM into text.
 */
#include "Engine/DOC/DocHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace kelmo {

namespace {

// A linear search that returns the first match, or null. The pointer is borrowed: the list keeps
// the reference, so it must not be used after that entry is erased. Lists may hold an opcode
// twice, since AddSPRM appends without a check; later duplicates are not seen here.
SPRM* FindIn(const SPRMList& list, uint16_t opcode)
{
    for (const Ref<SPRM>& sprm : list) {
        if (sprm->m_usOpCode == opcode)
            return sprm.get();
    }
    return nullptr;
}

// One row of the name table. GetSPRMName finds rows by binary search, so a new row must go at its
// opcode's sorted place; one out of order could hide itself and others from the search.
struct SPRMName {
    uint16_t opcode;
    const char* name;
};

// By opcode, for a binary search.
constexpr SPRMName kSPRMNames[] = {
    { 0x0802, "sprmCFFldVanish" },
    { 0x0806, "sprmCFData" },
    { 0x0835, "sprmCFBold" },
    { 0x0836, "sprmCFItalic" },
    { 0x0855, "sprmCFSpec" },
    { 0x085B, "sprmCFDiacColor" },
    { 0x085C, "sprmCFBoldBi" },
    { 0x085D, "sprmCFItalicBi" },
    { 0x0875, "sprmCFNoProof" },
    { 0x2403, "sprmPJc80" },
    { 0x2404, "sprmPFSideBySide" },
    { 0x2405, "sprmPFKeep" },
    { 0x2406, "sprmPFKeepFollow" },
    { 0x2407, "sprmPFPageBreakBefore" },
    { 0x2408, "sprmPBrcl" },
    { 0x2409, "sprmPBrcp" },
    { 0x240C, "sprmPFNoLineNumb" },
    { 0x2416, "sprmPFInTable" },
    { 0x2417, "sprmPFTtp" },
    { 0x2423, "sprmPWr" },
    { 0x242A, "sprmPFNoAutoHyph" },
    { 0x2430, "sprmPFLocked" },
    { 0x2431, "sprmPFWidowControl" },
    { 0x2433, "sprmPFKinsoku" },
    { 0x2434, "sprmPFWordWrap" },
    { 0x2435, "sprmPFOverflowPunct" },
    { 0x2436, "sprmPFTopLinePunct" },
    { 0x2437, "sprmPFAutoSpaceDE" },
    { 0x2438, "sprmPFAutoSpaceDN" },
    { 0x243B, "sprmPISnapBaseLine" },
    { 0x2441, "sprmPFBiDi" },
    { 0x2443, "sprmPFNumRMIns" },
    { 0x2447, "sprmPFUsePgsuSettings" },
    { 0x2448, "sprmPFAdjustRight" },
    { 0x244B, "sprmPFInnerTableCell" },
    { 0x244C, "sprmPFInnerTtp" },
    { 0x245B, "sprmPFDyaBeforeAuto" },
    { 0x245C, "sprmPFDyaAfterAuto" },
    { 0x2461, "sprmPJc" },
    { 0x2462, "sprmPFNoAllowOverlap" },
    { 0x246D, "sprmPFContextualSpacing" },
    { 0x246E, "sprmPRpf" },
    { 0x2602, "sprmPIncLvl" },
    { 0x260A, "sprmPIlvl" },
    { 0x261B, "sprmPPc" },
    { 0x2640, "sprmPOutLvl" },
    { 0x2664, "sprmPWall" },
    { 0x286F, "sprmCIdctHint" },
    { 0x287D, "sprmCFBoldPresent" },
    { 0x287E, "sprmCFItalicPresent" },
    { 0x2A0C, "sprmCHighlight" },
    { 0x2A32, "sprmCDefault" },
    { 0x2A33, "sprmCPlain" },
    { 0x2A3E, "sprmCKul" },
    { 0x2A42, "sprmCIco" },
    { 0x3403, "sprmTFCantSplit" },
    { 0x3404, "sprmTTableHeader" },
    { 0x3465, "sprmTFNoAllowOverlap" },
    { 0x3466, "sprmTFCantSplit90" },
    { 0x347C, "sprmTCellVertAlignStyle" },
    { 0x347D, "sprmTCellNoWrapStyle" },
    { 0x347E, "sprmTCellFitTextStyle" },
    { 0x3488, "sprmTCHorzBands" },
    { 0x3489, "sprmTCVertBands" },
    { 0x360D, "sprmTPc" },
    { 0x3615, "sprmTFAutofit" },
    { 0x3619, "sprmTFKeepFollow" },
    { 0x3663, "sprmTFNeverBeenAutofit" },
    { 0x3668, "sprmTWall" },
    { 0x4424, "sprmPBrcTop70" },
    { 0x4425, "sprmPBrcLeft70" },
    { 0x4426, "sprmPBrcBottom70" },
    { 0x4427, "sprmPBrcRight70" },
    { 0x4428, "sprmPBrcBetween70" },
    { 0x442B, "sprmPWHeightAbs" },
    { 0x442C, "sprmPDcs" },
    { 0x442D, "sprmPShd80" },
    { 0x4439, "sprmPWAlignFont" },
    { 0x443A, "sprmPFrameTextFlow" },
    { 0x4455, "sprmPDxcRight" },
    { 0x4456, "sprmPDxcLeft" },
    { 0x4457, "sprmPDxcLeft1" },
    { 0x4458, "sprmPDylBefore" },
    { 0x4459, "sprmPDylAfter" },
    { 0x4468, "sprmPIstdList" },
    { 0x4600, "sprmPIstd" },
    { 0x460B, "sprmPIlfo" },
    { 0x4610, "sprmPNest80" },
    { 0x461C, "sprmPBrcTop10" },
    { 0x461D, "sprmPBrcLeft10" },
    { 0x461E, "sprmPBrcBottom10" },
    { 0x461F, "sprmPBrcRight10" },
    { 0x4620, "sprmPBrcBetween10" },
    { 0x4621, "sprmPBrcBar10" },
    { 0x4622, "sprmPDxaFromText10" },
    { 0x4629, "sprmPBrcBar70" },
    { 0x465F, "sprmPNest" },
    { 0x484B, "sprmCHpsKern" },
    { 0x485F, "sprmCLidBi" },
    { 0x4866, "sprmCShd80" },
    { 0x486D, "sprmCRgLid0_80" },
    { 0x486E, "sprmCRgLid1_80" },
    { 0x4873, "sprmCRgLid0" },
    { 0x4874, "sprmCRgLid1" },
    { 0x4888, "sprmCPbiGrf" },
    { 0x4A30, "sprmCIstd" },
    { 0x4A43, "sprmCHps" },
    { 0x4A4F, "sprmCRgFtc0" },
    { 0x4A50, "sprmCRgFtc1" },
    { 0x4A51, "sprmCRgFtc2" },
    { 0x4A5E, "sprmCFtcBi" },
    { 0x4A61, "sprmCHpsBi" },
    { 0x5400, "sprmTJc1" },
    { 0x548A, "sprmTJc2" },
    { 0x560B, "sprmTFBiDi80" },
    { 0x5622, "sprmTDelete" },
    { 0x5624, "sprmTMerge" },
    { 0x5625, "sprmTSplit" },
    { 0x563A, "sprmTIstd" },
    { 0x5664, "sprmTFBiDi90" },
    { 0x6412, "sprmPDyaLine" },
    { 0x6424, "sprmPBrcTop80" },
    { 0x6425, "sprmPBrcLeft80" },
    { 0x6426, "sprmPBrcBottom80" },
    { 0x6427, "sprmPBrcRight80" },
    { 0x6428, "sprmPBrcBetween80" },
    { 0x6465, "sprmPIpgp" },
    { 0x6467, "sprmPRsid" },
    { 0x646B, "sprmPTableProps" },
    { 0x6629, "sprmPBrcBar80" },
    { 0x6646, "sprmPHugePapx" },
    { 0x6649, "sprmPItap" },
    { 0x664A, "sprmPDtap" },
    { 0x6654, "sprmPAnldCv" },
    { 0x6815, "sprmCRsidProp" },
    { 0x6816, "sprmCRsidText" },
    { 0x6865, "sprmCBrc80" },
    { 0x6870, "sprmCCv" },
    { 0x6887, "sprmCPbiIBullet" },
    { 0x6A03, "sprmCPicLocation" },
    { 0x6A09, "sprmCSymbol" },
    { 0x740A, "sprmTTlp" },
    { 0x740C, "sprmTHTMLProps" },
    { 0x7469, "sprmTIpgp" },
    { 0x7479, "sprmTRsid" },
    { 0x7623, "sprmTDxaCol" },
    { 0x7627, "sprmTSetShd80" },
    { 0x7628, "sprmTSetShdOdd80" },
    { 0x7629, "sprmTTextFlow" },
    { 0x840E, "sprmPDxaRight80" },
    { 0x840F, "sprmPDxaLeft80" },
    { 0x8411, "sprmPDxaLeft180" },
    { 0x8418, "sprmPDxaAbs" },
    { 0x8419, "sprmPDyaAbs" },
    { 0x841A, "sprmPDxaWidth" },
    { 0x842E, "sprmPDyaFromText" },
    { 0x842F, "sprmPDxaFromText" },
    { 0x845D, "sprmPDxaRight" },
    { 0x845E, "sprmPDxaLeft" },
    { 0x8460, "sprmPDxaLeft1" },
    { 0x900C, "sprmSDxaColumns" },
    { 0x9023, "sprmSDyaTop" },
    { 0x9024, "sprmSDyaBottom" },
    { 0x9031, "sprmSDyaLinePitch" },
    { 0x9407, "sprmTDyaRowHeight" },
    { 0x940E, "sprmTDxaAbs" },
    { 0x940F, "sprmTDyaAbs" },
    { 0x9410, "sprmTDxaFromText" },
    { 0x9411, "sprmTDyaFromText" },
    { 0x941E, "sprmTDxaFromTextRight" },
    { 0x941F, "sprmTDyaFromTextBottom" },
    { 0x9601, "sprmTDxaLeft" },
    { 0x9602, "sprmTDxaGapHalf" },
    { 0xA413, "sprmPDyaBefore" },
    { 0xA414, "sprmPDyaAfter" },
    { 0xA46A, "sprmPDyaBeforeNotCp0" },
    { 0xB017, "sprmSDyaHdrTop" },
    { 0xB018, "sprmSDyaHdrBottom" },
    { 0xB01F, "sprmSXaPage" },
    { 0xB020, "sprmSYaPage" },
    { 0xB021, "sprmSDxaLeft" },
    { 0xB022, "sprmSDxaRight" },
    { 0xB025, "sprmSDzaGutter" },
    { 0xC601, "sprmPIstdPermute" },
    { 0xC60D, "sprmPChgTabsPapx" },
    { 0xC615, "sprmPChgTabs" },
    { 0xC632, "sprmPRuler" },
    { 0xC63E, "sprmPAnld80" },
    { 0xC63F, "sprmPPropRMark" },
    { 0xC645, "sprmPNumRM" },
    { 0xC64D, "sprmPShd" },
    { 0xC64E, "sprmPBrcTop" },
    { 0xC64F, "sprmPBrcLeft" },
    { 0xC650, "sprmPBrcBottom" },
    { 0xC651, "sprmPBrcRight" },
    { 0xC652, "sprmPBrcBetween" },
    { 0xC653, "sprmPBrcBar" },
    { 0xC666, "sprmPCnf" },
    { 0xC669, "sprmPIstdListPermute" },
    { 0xC66C, "sprmPTIstdInfo" },
    { 0xC66F, "sprmPPropRMark90" },
    { 0xCA71, "sprmCShd" },
    { 0xCA72, "sprmCBrc" },
    { 0xD47F, "sprmTCellBrcTopStyle" },
    { 0xD605, "sprmTTableBorders80" },
    { 0xD606, "sprmTDefTable10" },
    { 0xD608, "sprmTDefTable" },
    { 0xD609, "sprmTDefTableShd80" },
    { 0xD60C, "sprmTDefTableShd3rd" },
    { 0xD612, "sprmTDefTableShd" },
    { 0xD613, "sprmTTableBorders" },
    { 0xD616, "sprmTDefTableShd2nd" },
    { 0xD61A, "sprmTBrcTopCv" },
    { 0xD61B, "sprmTBrcLeftCv" },
    { 0xD61C, "sprmTBrcBottomCv" },
    { 0xD61D, "sprmTBrcRightCv" },
    { 0xD620, "sprmTSetBrc80" },
    { 0xD626, "sprmTSetBrc10" },
    { 0xD62A, "sprmTDiagLine80" },
    { 0xD62B, "sprmTVertMerge" },
    { 0xD62C, "sprmTVertAlign" },
    { 0xD62D, "sprmTSetShd" },
    { 0xD62E, "sprmTSetShdOdd" },
    { 0xD62F, "sprmTSetBrc" },
    { 0xD630, "sprmTDiagLine" },
    { 0xD631, "sprmTCellSpacing" },
    { 0xD632, "sprmTCellPadding" },
    { 0xD633, "sprmTCellSpacingDefault" },
    { 0xD634, "sprmTCellPaddingDefault" },
    { 0xD635, "sprmTCellWidth" },
    { 0xD637, "sprmTCellSpacingOuter" },
    { 0xD638, "sprmTCellPaddingOuter" },
    { 0xD639, "sprmTFCellNoWrap" },
    { 0xD63B, "sprmTSetShdRaw" },
    { 0xD63C, "sprmTSetShdOddRaw" },
    { 0xD63D, "sprmTIstdPermute" },
    { 0xD63E, "sprmTCellPaddingStyle" },
    { 0xD660, "sprmTSetShdTable" },
    { 0xD662, "sprmTCellBrcType" },
    { 0xD667, "sprmTPropRMark" },
    { 0xD66A, "sprmTCnf" },
    { 0xD66B, "sprmTSetShdTableDef" },
    { 0xD66C, "sprmTDiagLine2nd" },
    { 0xD66D, "sprmTDiagLine3rd" },
    { 0xD66E, "sprmTDiagLine4th" },
    { 0xD66F, "sprmTDiagLine5th" },
    { 0xD670, "sprmTDefTableShdRaw" },
    { 0xD671, "sprmTDefTableShdRaw2nd" },
    { 0xD672, "sprmTDefTableShdRaw3rd" },
    { 0xD673, "sprmTSetShdRowFirst" },
    { 0xD674, "sprmTSetShdRowLast" },
    { 0xD675, "sprmTSetShdColFirst" },
    { 0xD676, "sprmTSetShdColLast" },
    { 0xD677, "sprmTSetShdBand1" },
    { 0xD678, "sprmTSetShdBand2" },
    { 0xD67B, "sprmTCellPaddingStyleBad" },
    { 0xD680, "sprmTCellBrcBottomStyle" },
    { 0xD681, "sprmTCellBrcLeftStyle" },
    { 0xD682, "sprmTCellBrcRightStyle" },
    { 0xD683, "sprmTCellBrcInsideHStyle" },
    { 0xD684, "sprmTCellBrcInsideVStyle" },
    { 0xD685, "sprmTCellBrcTL2BRStyle" },
    { 0xD686, "sprmTCellBrcTR2BLStyle" },
    { 0xD687, "sprmTCellShdStyle" },
    { 0xD68B, "sprmTTableBrcTop" },
    { 0xD68C, "sprmTTableBrcLeft" },
    { 0xD68D, "sprmTTableBrcBottom" },
    { 0xD68E, "sprmTTableBrcRight" },
    { 0xD68F, "sprmTTableBrcInsideH" },
    { 0xD690, "sprmTTableBrcInsideV" },
    { 0xF47A, "sprmTCellWidthStyle" },
    { 0xF614, "sprmTTableWidth" },
    { 0xF617, "sprmTWidthBefore" },
    { 0xF618, "sprmTWidthAfter" },
    { 0xF636, "sprmTFitText" },
    { 0xF661, "sprmTWidthIndent" },
};

} // namespace

// Returns whether the property is present, so a stored 0 can be told from an absent one. A null px
// counts as absent, value may be null for a mere presence test, and *value is left untouched when
// false is returned. The caller picks the getter that fits the opcode's operand width; the width
// is not checked here.
bool DocHelper::GetPropertyByte(const PX* px, uint16_t opcode, uint8_t* value)
{
    SPRM* sprm = px ? px->FindSPRM(opcode) : nullptr;
    if (!sprm)
        return false;
    if (value)
        *value = sprm->m_cbParam;
    return true;
}

// Same contract as GetPropertyByte, for a two-byte operand such as sprmTDxaGapHalf, which a table
// row's end sets to 108.
bool DocHelper::GetPropertyWORD(const PX* px, uint16_t opcode, uint16_t* value)
{
    SPRM* sprm = px ? px->FindSPRM(opcode) : nullptr;
    if (!sprm)
        return false;
    if (value)
        *value = sprm->m_wParam;
    return true;
}

// Same contract again, for four-byte operands such as the nesting depth in sprmPItap.
bool DocHelper::GetPropertyDWORD(const PX* px, uint16_t opcode, uint32_t* value)
{
    SPRM* sprm = px ? px->FindSPRM(opcode) : nullptr;
    if (!sprm)
        return false;
    if (value)
        *value = sprm->m_dwParam;
    return true;
}

// For operands of other lengths. On success the vector's former contents are replaced, not
// appended to; on failure they stay as they were.
bool DocHelper::GetPropertyData(const PX* px, uint16_t opcode, std::vector<uint8_t>* data)
{
    SPRM* sprm = px ? px->FindSPRM(opcode) : nullptr;
    if (!sprm)
        return false;
    if (data)
        *data = sprm->GetData();
    return true;
}

// Hands over to the list form, so that a PX and a bare SPRMList follow one replace-or-append rule.
void DocHelper::SetPropertyByte(PX& px, uint16_t opcode, uint8_t value)
{
    DoSetPropertyByte(px.m_pSPRMs, opcode, value);
}

void DocHelper::SetPropertyWORD(PX& px, uint16_t opcode, uint16_t value)
{
    DoSetPropertyWORD(px.m_pSPRMs, opcode, value);
}

// An existing SPRM keeps its place in the list and only its value changes; a new one goes to the
// end. The place matters because SPRMs are applied in list order.
void DocHelper::SetPropertyDWORD(PX& px, uint16_t opcode, uint32_t value)
{
    if (SPRM* sprm = FindIn(px.m_pSPRMs, opcode))
        sprm->m_dwParam = value;
    else
        px.m_pSPRMs.push_back(SPRM::initWithDWord(opcode, value));
}

// For three-byte operands. The assignment replaces the whole operand, whatever length it had
// before.
void DocHelper::SetPropertyBytes(PX& px, uint16_t opcode, uint8_t b0, uint8_t b1, uint8_t b2)
{
    if (SPRM* sprm = FindIn(px.m_pSPRMs, opcode))
        sprm->m_baParam = { b0, b1, b2 };
    else
        px.m_pSPRMs.push_back(SPRM::initWithBytes(opcode, b0, b1, b2));
}

// For operands of variable length, such as borders and per-column lists. Here bytes must point to
// at least size readable bytes. Replacing keeps the SPRM's place, even if the new operand is
// longer or shorter.
void DocHelper::SetPropertyData(PX& px, uint16_t opcode, const uint8_t* bytes, uint32_t size)
{
    if (SPRM* sprm = FindIn(px.m_pSPRMs, opcode))
        sprm->SetData(bytes, size);
    else
        px.m_pSPRMs.push_back(SPRM::initWithData(opcode, bytes, size));
}

void DocHelper::DoSetPropertyByte(SPRMList& list, uint16_t opcode, uint8_t value)
{
    if (SPRM* sprm = FindIn(list, opcode))
        sprm->m_cbParam = value;
    else
        list.push_back(SPRM::initWithByte(opcode, value));
}

void DocHelper::DoSetPropertyWORD(SPRMList& list, uint16_t opcode, uint16_t value)
{
    if (SPRM* sprm = FindIn(list, opcode))
        sprm->m_wParam = value;
    else
        list.push_back(SPRM::initWithWord(opcode, value));
}

// Removes the first SPRM with this opcode and does nothing if there is none.
// SetupRowEndParagraphProperties1 calls it before pushing a new sprmTDefTable, so that the table
// definition moves to the list's end instead of being replaced where it stood.
void DocHelper::DeleteProperty(PX& px, uint16_t opcode)
{
    auto at = std::find_if(
        px.m_pSPRMs.begin(), px.m_pSPRMs.end(), [opcode](const Ref<SPRM>& sprm) { return sprm->m_usOpCode == opcode; });
    if (at != px.m_pSPRMs.end())
        px.m_pSPRMs.erase(at);
}

// Appends without looking for an existing entry, so calling it twice with one opcode leaves two
// SPRMs.
void DocHelper::AddSPRM(SPRMList& list, uint16_t opcode, uint32_t value)
{
    // The opcode itself fixes how many bytes of value are used; 0 means it has no fixed size, and
    // then one byte is stored.
    const uint32_t size = SPRM::FixedOperandSize(opcode);
    // Low byte first, as the file stores numbers. With a fixed size of 2, the value 0x04B0 becomes
    // B0 04 and the two upper bytes are not passed on.
    const uint8_t bytes[4] = { static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24) };
    list.push_back(SPRM::initWithData(opcode, bytes, size ? size : 1));
}

void DocHelper::AddSPRMBytes(SPRMList& list, uint16_t opcode, const std::vector<uint8_t>& operand)
{
    // A one-byte length can count no more than 255, so a longer operand is cut: of 300 bytes, the
    // first 255 are kept.
    const uint32_t size = static_cast<uint32_t>(std::min<size_t>(operand.size(), 255));
    Ref<SPRM> sprm = SPRM::initWithData(opcode, operand.data(), size);
    // A spra-6 operand of 1, 2 or 4 bytes is still written after its length.
    list.push_back(std::move(sprm));
}

// Reads an operand of any width as a number, so the caller need not know its size. False means the
// opcode is absent, and *value is then unchanged.
bool DocHelper::GetSPRMValue(const SPRMList& list, uint16_t opcode, uint32_t* value)
{
    SPRM* sprm = FindIn(list, opcode);
    if (!sprm)
        return false;
    if (value) {
        const std::vector<uint8_t> bytes = sprm->GetData();
        *value = 0;
        // Undoes the byte order of AddSPRM: B0 04 gives 0x04B0. Bytes past the fourth are ignored,
        // since they would not fit the result, and an empty operand gives 0 with a true return.
        for (size_t i = 0; i < bytes.size() && i < 4; ++i)
            *value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return true;
}

// Resolves a toggle such as bold against the style beneath it: 0x80 takes the style's value and
// 0x81 its opposite. Of the other values only 1 is true. So 0x81 over a bold style gives false,
// over a plain one true.
bool DocHelper::BoolFromSPRMBYTE(uint8_t value, bool styleValue)
{
    if (value == 0x81)
        return !styleValue;
    if (value == 0x80)
        return styleValue;
    return value == 1;
}

uint32_t DocHelper::ColorFromIco(uint8_t ico, uint32_t defaultColor)
{
    // Colours are 0xRRGGBBAA, all opaque. The first entry belongs to ico 1, as 0 has no colour of
    // its own.
    static constexpr uint32_t kColors[16]
        = { 0x000000FF, 0x0000FFFF, 0x00FFFFFF, 0x00FF00FF, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFFFFFF, 0x000080FF,
              0x008080FF, 0x008000FF, 0x800080FF, 0x800000FF, 0x808000FF, 0x808080FF, 0xC4C4C4FF };
    // Only the low five bits hold the index. An ico of 0x26 gives 6, which is entry 5, red
    // (0xFF0000FF); 0 and 17 to 31 give defaultColor.
    const uint8_t index = ico & 0x1F;
    return index >= 1 && index <= 16 ? kColors[index - 1] : defaultColor;
}

// Turns 0xRRGGBBAA into the file's 0x00BBGGRR. Alpha is dropped and the top byte is always 0:
// orange 0xFF8000FF becomes 0x000080FF.
uint32_t DocHelper::ColorRefFromColor(uint32_t rgba)
{
    return ((rgba >> 24) & 0xFF) | (((rgba >> 16) & 0xFF) << 8) | (((rgba >> 8) & 0xFF) << 16);
}

uint8_t DocHelper::IcoFromColor(uint32_t color, uint32_t automatic)
{
    // Tested before the palette, so a colour equal to the automatic one gives 0 even when the
    // palette holds it too.
    if (color == automatic)
        return 0;
    for (uint8_t ico = 2; ico <= 16; ++ico) {
        // The match is exact, alpha included, and no nearest colour is sought. The default passed
        // here is not used, since every ico in this loop has an entry.
        if (ColorFromIco(ico, 0) == color)
            return ico;
    }
    return 0;
}

// The two numberings differ, so a code must not be passed through unchanged: 2 becomes 17 and 3
// becomes 2. Each listed code has a result of its own. A code not listed gives -1, which stays
// distinct from the valid result 0.
int32_t DocHelper::DocumentUnderlineStyleFromDOCUnderlineStyleTo(uint8_t kul)
{
    switch (kul) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 17;
    case 3:
        return 2;
    case 4:
        return 4;
    case 6:
        return 3;
    case 7:
        return 5;
    case 9:
        return 6;
    case 10:
        return 7;
    case 11:
        return 8;
    case 20:
        return 14;
    case 23:
        return 11;
    case 25:
        return 10;
    case 26:
        return 9;
    case 27:
        return 16;
    case 39:
        return 12;
    case 43:
        return 15;
    case 55:
        return 13;
    default:
        return -1;
    }
}

std::string DocHelper::GetSPRMName(uint16_t opcode)
{
    // Finds the first row whose opcode is not below the one sought, which need not be equal:
    // 0x2418 lands on the row of 0x2423. Hence the equality test next, and the end test before it
    // for opcodes above the last row.
    auto at = std::lower_bound(std::begin(kSPRMNames), std::end(kSPRMNames), opcode,
        [](const SPRMName& entry, uint16_t key) { return entry.opcode < key; });
    if (at != std::end(kSPRMNames) && at->opcode == opcode)
        return at->name;
    // An unknown opcode still gets a readable text, for example "usOpCode: 0x2418".
    char text[32];
    std::snprintf(text, sizeof text, "usOpCode: 0x%04x", opcode);
    return text;
}

// Operands of 4, 2 or 1 bytes print as one number padded to their full width, so a word of 108
// gives 0x006c. Other sizes print byte by byte in stored order.
std::string DocHelper::GetSPRMDataString(const SPRM& sprm)
{
    char text[16];
    switch (sprm.m_usParamSize) {
    case 4:
        std::snprintf(text, sizeof text, "0x%08x", sprm.m_dwParam);
        return text;
    case 2:
        std::snprintf(text, sizeof text, "0x%04x", sprm.m_wParam);
        return text;
    case 1:
        std::snprintf(text, sizeof text, "0x%02x", sprm.m_cbParam);
        return text;
    default:
        break;
    }
    std::string out;
    // Each byte is followed by a space, the last one too: 3, 0, 0 gives "03 00 00 ". An empty
    // operand gives an empty string.
    for (uint8_t byte : sprm.m_baParam) {
        std::snprintf(text, sizeof text, "%02x ", byte);
        out += text;
    }
    return out;
}

// An inch is 1440 twips, so 1.25 inches give 1800. Results outside 16 bits are clamped rather than
// wrapped: 23 inches would be 33120 and give 32767.
int16_t DocHelper::TwipsFromInches(double inches)
{
    double twips = std::round(inches * 1440.0);
    // Written as a negated comparison so that NaN, for which every ordered comparison is false, is
    // caught here too and gives -32768. Both limits must be tested before the cast, which is
    // undefined for a value that int16_t cannot hold.
    if (!(twips >= -32768.0))
        return -32768;
    if (twips > 32767.0)
        return 32767;
    return static_cast<int16_t>(twips);
}

} // namespace kelmo
