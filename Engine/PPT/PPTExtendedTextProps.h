#pragma once

// The text properties of the later format versions that a shape's binary
// tags carry: version 9 paragraph and character properties with special
// info, version 10 character properties, version 11 special info. They are
// read and written back unchanged. Each list reads its items until its body
// ends; an item that runs past the body fails the read (the tag's data is
// then kept whole), never reading into the next record.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/PPT/PPTTextStyleRecordBase.h"
#include "Engine/PPT/TextCFException.h"
#include "Engine/PPT/TextPFException.h"
#include "Engine/PPT/TextSIException.h"

#include <string>
#include <vector>

namespace kelmo {

struct StyleTextProp9 {
    TextPFException9 pf9;
    TextCFException9 cf9;
    TextSIException si;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
    {
        return pf9.ReadFromStream(stream, helper) && cf9.ReadFromStream(stream, helper)
            && si.ReadFromStream(stream, helper);
    }
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
    {
        return pf9.WriteToStream(stream, helper) && cf9.WriteToStream(stream, helper)
            && si.WriteToStream(stream, helper);
    }
    uint32_t GetLength() const { return pf9.GetLength() + cf9.GetLength() + si.GetLength(); }
};

// A list atom of items read one after another to the body's end.
template <typename Item, uint16_t Type, const char* Name> class PPTTextItemsAtom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = Type;
    static Ref<PPTTextItemsAtom> Create() { return adoptRef(new PPTTextItemsAtom()); }
    const char* GetClassName() const override { return Name; }

    std::vector<Item> items;

private:
    PPTTextItemsAtom() : PPTTextStyleRecordBase(0, 0, Type) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override
    {
        items.clear();
        while (stream->GetBytesRemaining() > 0) {
            if (!items.emplace_back().ReadFromStream(stream, helper))
                return false;
        }
        return !stream->HasReadFailed();
    }
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        for (const Item& item : items) {
            if (!item.WriteToStream(stream, helper))
                return false;
        }
        return true;
    }
    uint32_t GetFieldsLength() override
    {
        uint32_t length = 0;
        for (const Item& item : items)
            length += item.GetLength();
        return length;
    }
};

inline constexpr char kStyleTextProp9AtomName[] = "StyleTextProp9Atom";
inline constexpr char kStyleTextProp10AtomName[] = "StyleTextProp10Atom";
inline constexpr char kStyleTextProp11AtomName[] = "StyleTextProp11Atom";
using StyleTextProp9Atom = PPTTextItemsAtom<StyleTextProp9, 0x0FAC, kStyleTextProp9AtomName>;
using StyleTextProp10Atom = PPTTextItemsAtom<TextCFException10, 0x0FB1, kStyleTextProp10AtomName>;
using StyleTextProp11Atom = PPTTextItemsAtom<TextSIException, 0x0FB6, kStyleTextProp11AtomName>;

} // namespace kelmo
