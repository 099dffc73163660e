/*
 * Declares the value types in which data bars, colour scales, icon sets, filters and sort criteria
 * are stored, each with stream methods and a byte length. Larger types own smaller ones through
 * Ref: CFDatabar, CFGradientInterpItem and CFMStateItem hold one or two CFVO thresholds, and CFVO
 * holds a formula. Length queries and reference moves therefore run from the outer type down to
 * CFVO, and a change in CFVO's size reaches its containers. The constructors are private, so
 * outside code gets an object from the static Create methods, with its fixed parts already in
 * place.
 */
#pragma once

// The parts conditional-format rules are built from, starting with the
// colour the sheet tab shares with them.

#include "Engine/XLS/XLSStructure.h"
#include "Engine/XLS/XLSSubFormula.h"

#include <vector>

namespace kelmo {

// A colour as a type (0 automatic, 1 palette index, 2 RGB, 3 theme) and a
// value (for RGB: red in the lowest byte, alpha in the highest), and a tint.
class CFColor final : public XLSStructure {
public:
    static constexpr uint32_t kRGB = 2;
    // adoptRef takes over the reference that new starts with, so the count is not raised twice.
    // The private constructor also keeps outside code from putting a counted object on the stack.
    static Ref<CFColor> Create() { return adoptRef(new CFColor()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // 4 bytes of type, 4 of value and 8 of tint. CFDatabar and CFGradientItem repeat this 16 as a
    // literal, so a change here has to be made there too.
    uint32_t GetDataLength() const override { return 16; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    // A field added to this class has to be handled in Copy and Match as well as in both stream
    // methods, or clones and comparisons will miss it.
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    // False unless an RGB colour; then the value with red in the top byte.
    bool GetRGBAColor(uint32_t& rgba) const;
    void SetRGBAColor(uint32_t rgba);
    uint32_t GetxclrType() const { return m_xclrType; }
    // Type and value are set separately, and the type decides how the value is read: 5 is a
    // palette index under type 1 but a theme colour under type 3. Set both when changing the kind
    // of colour.
    void SetxclrType(uint32_t value) { m_xclrType = value; }
    uint32_t GetxclrValue() const { return m_xclrValue; }
    void SetxclrValue(uint32_t value) { m_xclrValue = value; }
    double GetnumTint() const { return m_numTint; }
    void SetnumTint(double value) { m_numTint = value; }
    const char* GetClassName() const override { return "CFColor"; }
    void DescribeFields(std::string& out) const override;

private:
    CFColor() = default;
    uint32_t m_xclrType = 0;
    // With red in the lowest byte and alpha in the highest, red 0xFF with alpha 0xFF and no green
    // or blue is 0xFF0000FF.
    uint32_t m_xclrValue = 0;
    double m_numTint = 0;
};

// A threshold: its kind, a formula with its count, and a number when the
// formula is empty and the kind (2 minimum, 3 maximum) does not fix it.
class CFVO final : public XLSStructure {
public:
    static Ref<CFVO> Create() { return adoptRef(new CFVO()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // Not a constant: the formula varies in size and the number is there only while HasNumber
    // holds. Ask again after a change of kind or formula instead of keeping an earlier result.
    uint32_t GetDataLength() const override;
    using XLSRecord::MoveReferences;
    // The formula's references, relative to the rule's base cell.
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    uint8_t GetcfvoType() const { return m_cfvoType; }
    // Changing the kind to 2 or 3 makes HasNumber false, but m_numValue keeps its old value and
    // counts again if the kind changes back.
    void SetcfvoType(uint8_t value) { m_cfvoType = value; }
    double GetnumValue() const { return m_numValue; }
    void SetnumValue(double value) { m_numValue = value; }
    const XLSSubFormula& GetFormula() const { return *m_pFmla; }
    const char* GetClassName() const override { return "CFVO"; }
    void DescribeFields(std::string& out) const override;

private:
    // The formula object exists from the start, so HasNumber and GetFormula dereference m_pFmla
    // without a null test. An empty formula is one of length 0, not a missing object.
    CFVO() : m_pFmla(XLSSubFormula::Create()) { }
    // Decides whether a number follows the formula. Kind 1 with an empty formula has one; kind 2,
    // or kind 1 with any formula bytes, has none. The answer rests on the kind and the formula, so
    // both must be known before the number can be read.
    bool HasNumber() const { return m_pFmla->GetLengthNoCCE() == 0 && m_cfvoType != 2 && m_cfvoType != 3; }
    uint8_t m_cfvoType = 0;
    double m_numValue = 0;
    Ref<XLSSubFormula> m_pFmla;
};

// A data bar: flag bytes, the shortest and longest bar in percent, its
// colour and the thresholds of both ends.
class CFDatabar final : public XLSStructure {
public:
    static Ref<CFDatabar> Create() { return adoptRef(new CFDatabar()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // The 6 is m_unused (2) plus four single bytes, and the 16 is the colour. The two thresholds
    // are measured separately because one may carry a formula while the other carries a number.
    uint32_t GetDataLength() const override { return 6 + 16 + m_cfvoDB1->GetDataLength() + m_cfvoDB2->GetDataLength(); }
    using XLSRecord::MoveReferences;
    // Only the thresholds can hold cell references; the colour and the percentages cannot. The
    // using-declaration above keeps the base class overloads of this name callable, which this
    // three-argument one would otherwise hide.
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    // The unused and reserved fields have getters but no setters: they start at zero, and outside
    // code cannot change them directly.
    uint16_t Getunused() const { return m_unused; }
    uint8_t Getreserved1() const { return m_reserved1; }
    uint8_t Getreserved2() const { return m_reserved2; }
    uint8_t GetiPercentMin() const { return m_iPercentMin; }
    void SetiPercentMin(uint8_t value) { m_iPercentMin = value; }
    uint8_t GetiPercentMax() const { return m_iPercentMax; }
    void SetiPercentMax(uint8_t value) { m_iPercentMax = value; }
    // A borrowed pointer, like the two below: the Ref member keeps ownership. Take a reference of
    // your own if the part must outlive the data bar.
    CFColor* Getcolor() const { return m_color.get(); }
    CFVO* GetcfvoDB1() const { return m_cfvoDB1.get(); }
    CFVO* GetcfvoDB2() const { return m_cfvoDB2.get(); }
    const char* GetClassName() const override { return "CFDatabar"; }
    void DescribeFields(std::string& out) const override;

private:
    // All three parts are created here, so GetDataLength and the getters can rely on them being
    // present even before anything is read.
    CFDatabar() : m_color(CFColor::Create()), m_cfvoDB1(CFVO::Create()), m_cfvoDB2(CFVO::Create()) { }
    uint16_t m_unused = 0;
    uint8_t m_reserved1 = 0;
    uint8_t m_reserved2 = 0;
    uint8_t m_iPercentMin = 0;
    uint8_t m_iPercentMax = 0;
    Ref<CFColor> m_color;
    Ref<CFVO> m_cfvoDB1;
    Ref<CFVO> m_cfvoDB2;
};

// A top-N or average filter.
class CFFilter final : public XLSStructure {
public:
    static Ref<CFFilter> Create() { return adoptRef(new CFFilter()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // m_cbFilter (2), two reserved bytes and m_iParam (2). The length is fixed and does not follow
    // the value held in m_cbFilter.
    uint32_t GetDataLength() const override { return 6; }
    uint16_t GetcbFilter() const { return m_cbFilter; }
    void SetcbFilter(uint16_t value) { m_cbFilter = value; }
    uint8_t Getreserved1() const { return m_reserved1; }
    uint8_t Getreserved2() const { return m_reserved2; }
    uint16_t GetiParam() const { return m_iParam; }
    void SetiParam(uint16_t value) { m_iParam = value; }
    const char* GetClassName() const override { return "CFFilter"; }
    void DescribeFields(std::string& out) const override;

private:
    CFFilter() = default;
    uint16_t m_cbFilter = 0;
    uint8_t m_reserved1 = 0;
    uint8_t m_reserved2 = 0;
    uint16_t m_iParam = 0;
};

// One interpolation point of a colour scale: a threshold paired with a number for its position in
// the domain.
class CFGradientInterpItem final : public XLSStructure {
public:
    static Ref<CFGradientInterpItem> Create() { return adoptRef(new CFGradientInterpItem()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // The 8 is the double m_numDomain; the rest depends on what the threshold currently holds.
    uint32_t GetDataLength() const override { return m_cfvoInterp->GetDataLength() + 8; }
    using XLSRecord::MoveReferences;
    // The threshold's formula is the only part with cell references, so the call goes straight to
    // it and its result is passed back unchanged.
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
    {
        return m_cfvoInterp->MoveReferences(move, col, row);
    }
    CFVO* GetcfvoInterp() const { return m_cfvoInterp.get(); }
    double GetnumDomain() const { return m_numDomain; }
    void SetnumDomain(double value) { m_numDomain = value; }
    const char* GetClassName() const override { return "CFGradientInterpItem"; }
    void DescribeFields(std::string& out) const override;

private:
    CFGradientInterpItem() : m_cfvoInterp(CFVO::Create()) { }
    Ref<CFVO> m_cfvoInterp;
    double m_numDomain = 0;
};

// One colour point of a colour scale. It has no threshold and so no formula, which is why it adds
// no MoveReferences overload.
class CFGradientItem final : public XLSStructure {
public:
    static Ref<CFGradientItem> Create() { return adoptRef(new CFGradientItem()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // 8 bytes for m_numGrange and 16 for the colour, so a colour point always takes 24 bytes.
    uint32_t GetDataLength() const override { return 8 + 16; }
    double GetnumGrange() const { return m_numGrange; }
    void SetnumGrange(double value) { m_numGrange = value; }
    CFColor* Getcolor() const { return m_color.get(); }
    const char* GetClassName() const override { return "CFGradientItem"; }
    void DescribeFields(std::string& out) const override;

private:
    CFGradientItem() : m_color(CFColor::Create()) { }
    double m_numGrange = 0;
    Ref<CFColor> m_color;
};

// A colour scale: interpolation points, then colour points; each count is
// one byte on file, taken from its array on writing.
class CFGradient final : public XLSStructure {
public:
    static Ref<CFGradient> Create() { return adoptRef(new CFGradient()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // Has to be worked out from the arrays: a colour point takes a fixed 24 bytes, but an
    // interpolation point grows and shrinks with its threshold.
    uint32_t GetDataLength() const override;
    using XLSRecord::MoveReferences;
    // Only m_rgInterp holds thresholds, so references can be found there and not in m_rgCurve.
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    uint16_t Getunused() const { return m_unused; }
    uint8_t Getreserved1() const { return m_reserved1; }
    uint8_t Getreserved2() const { return m_reserved2; }
    // Callers edit the array itself through this reference, and no separate count needs updating.
    // The one-byte count on file can express at most 255 points, a limit the vector does not
    // impose; the same holds for GetrgCurve.
    std::vector<Ref<CFGradientInterpItem>>& GetrgInterp() { return m_rgInterp; }
    std::vector<Ref<CFGradientItem>>& GetrgCurve() { return m_rgCurve; }
    const char* GetClassName() const override { return "CFGradient"; }
    void DescribeFields(std::string& out) const override;

private:
    CFGradient() = default;
    uint16_t m_unused = 0;
    uint8_t m_reserved1 = 0;
    uint8_t m_reserved2 = 0;
    std::vector<Ref<CFGradientInterpItem>> m_rgInterp;
    std::vector<Ref<CFGradientItem>> m_rgCurve;
};

// One state of an icon set: the threshold, a flag and four bytes that are carried along.
class CFMStateItem final : public XLSStructure {
public:
    static Ref<CFMStateItem> Create() { return adoptRef(new CFMStateItem()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // The 5 is one byte for m_fEqual and four for m_unused, so a threshold of 11 bytes makes a
    // state of 16.
    uint32_t GetDataLength() const override { return m_cfvo->GetDataLength() + 5; }
    using XLSRecord::MoveReferences;
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
    {
        return m_cfvo->MoveReferences(move, col, row);
    }
    CFVO* Getcfvo() const { return m_cfvo.get(); }
    bool GetfEqual() const { return m_fEqual; }
    void SetfEqual(bool on) { m_fEqual = on; }
    uint32_t Getunused() const { return m_unused; }
    void Setunused(uint32_t value) { m_unused = value; }
    const char* GetClassName() const override { return "CFMStateItem"; }
    void DescribeFields(std::string& out) const override;

private:
    CFMStateItem() : m_cfvo(CFVO::Create()) { }
    Ref<CFVO> m_cfvo;
    bool m_fEqual = false;
    uint32_t m_unused = 0;
};

// An icon set and its states; the count is one byte on file.
class CFMultistate final : public XLSStructure {
public:
    static Ref<CFMultistate> Create() { return adoptRef(new CFMultistate()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // Varies with the number of states and with the size of each state's threshold, so it has to
    // be recomputed after either changes.
    uint32_t GetDataLength() const override;
    using XLSRecord::MoveReferences;
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    uint16_t Getunused() const { return m_unused; }
    uint8_t Getreserved1() const { return m_reserved1; }
    uint8_t GetiIconSet() const { return m_iIconSet; }
    void SetiIconSet(uint8_t value) { m_iIconSet = value; }
    uint8_t Getreserved2() const { return m_reserved2; }
    // A mutable reference to the states. The count on file is a single byte, so it can express no
    // more than 255 of them.
    std::vector<Ref<CFMStateItem>>& GetrgStates() { return m_rgStates; }
    const char* GetClassName() const override { return "CFMultistate"; }
    void DescribeFields(std::string& out) const override;

private:
    CFMultistate() = default;
    uint16_t m_unused = 0;
    uint8_t m_reserved1 = 0;
    uint8_t m_iIconSet = 0;
    uint8_t m_reserved2 = 0;
    std::vector<Ref<CFMStateItem>> m_rgStates;
};

// An icon as a sort criterion: its set (-1 when new) and its index.
class CFFlag final : public XLSStructure {
public:
    static Ref<CFFlag> Create() { return adoptRef(new CFFlag()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // Two 4-byte fields, the set and the icon index.
    uint32_t GetDataLength() const override { return 8; }
    int32_t GetiIconSet() const { return m_iIconSet; }
    void SetiIconSet(int32_t value) { m_iIconSet = value; }
    uint32_t GetiIcon() const { return m_iIcon; }
    void SetiIcon(uint32_t value) { m_iIcon = value; }
    const char* GetClassName() const override { return "CFFlag"; }
    void DescribeFields(std::string& out) const override;

private:
    CFFlag() = default;
    // Signed, unlike m_iIcon, so that -1 can mark a criterion with no icon set chosen while 0
    // remains a usable set number.
    int32_t m_iIconSet = -1;
    uint32_t m_iIcon = 0;
};

// A value as a sort criterion.
class CondDataValue final : public XLSStructure {
public:
    static Ref<CondDataValue> Create() { return adoptRef(new CondDataValue()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // The value and the reserved word, 4 bytes each. The reserved word has a setter here, unlike
    // the reserved bytes in the rule types above.
    uint32_t GetDataLength() const override { return 8; }
    uint32_t GetcondDataValue() const { return m_condDataValue; }
    void SetcondDataValue(uint32_t value) { m_condDataValue = value; }
    uint32_t Getreserved() const { return m_reserved; }
    void Setreserved(uint32_t value) { m_reserved = value; }
    const char* GetClassName() const override { return "CondDataValue"; }
    void DescribeFields(std::string& out) const override;

private:
    CondDataValue() = default;
    uint32_t m_condDataValue = 0;
    uint32_t m_reserved = 0;
};

} // namespace kelmo
