#pragma once

// The paragraph and character runs of one text block. The body carries no
// run counts: each list covers the text read just before it (the state's
// current text atom) plus one final paragraph mark. Both loops are bounded
// by the body too, so a body that ends before its runs fails the read
// instead of reading on into the next record; bytes after the runs are
// kept and written back.

#include "Engine/PPT/PPTTextStyleRecordBase.h"
#include "Engine/PPT/TextCFException.h"
#include "Engine/PPT/TextPFException.h"
#include "Platform/Foundation/BlockArena.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

struct TextPFRun {
    uint32_t count = 0;
    uint16_t indentLevel = 0;
    TextPFException pf;
    // The first character's offset in the text; not on the file.
    uint32_t m_ulStart = 0;
    // The paragraphs of the text it covers (paragraph marks, the text's end
    // counting as the last one); not on the file.
    uint32_t m_ulParagraphs = 1;

    explicit TextPFRun(uint32_t start = 0) : m_ulStart(start) { }
    void DoTraverse(OfficeBinaryTraverserBase* traverser) const { pf.DoTraverse(traverser, m_ulParagraphs); }
    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const { return 6 + pf.GetLength(); }
    bool Match(const TextPFRun& other) const
    {
        return count == other.count && indentLevel == other.indentLevel && pf.Match(other.pf);
    }
};

struct TextCFRun {
    uint32_t count = 0;
    TextCFException cf;
    uint32_t m_ulStart = 0;

    explicit TextCFRun(uint32_t start = 0) : m_ulStart(start) { }
    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const { return 4 + cf.GetLength(); }
    bool Match(const TextCFRun& other) const { return count == other.count && cf.Match(other.cf); }
};

class StyleTextPropAtom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FA1;
    static Ref<StyleTextPropAtom> Create() { return adoptRef(new StyleTextPropAtom()); }

    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "StyleTextPropAtom"; }
    // The runs' masks keep their unused bits and each field the mask
    // announces is kept in its read width.
    bool WritesAsRead() const override { return LengthAsRead(); }
    // "pf START COUNT level=L fields" and "cf START COUNT fields", one per run.
    void DescribeLines(std::vector<std::string>& lines) const override;
    // Each paragraph run in turn, from the shape's first paragraph; the
    // character runs carry nothing into the model.
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;

    // The text length the runs are sized from: the state's current bytes
    // atom, else its characters atom (bytes / 2), else 0.
    static uint32_t TextLengthFromState(OfficeBinaryReadWriteHelper* helper);

    BlockVector<TextPFRun> rgTextPFRun;
    BlockVector<TextCFRun> rgTextCFRun;

private:
    StyleTextPropAtom() : PPTTextStyleRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override;
};

} // namespace kelmo
