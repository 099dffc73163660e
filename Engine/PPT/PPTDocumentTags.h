#pragma once

// The document's programmable tags (0x1388 in the document info list):
// string tags, and binary tags whose data block (0x138B) the "___PPT9",
// "___PPT10", "___PPT11" and "___PPT12" extensions fill with the later
// versions' document records; a binary tag of another name keeps its data
// whole, and so does an extension whose data does not read as its records.
// Also the later versions' text defaults, outline text properties and
// bullet pictures those extensions hold.

#include "Engine/PPT/PPTDocumentExtras.h"
#include "Engine/PPT/PPTDocumentTextInfo.h"
#include "Engine/PPT/PPTExtendedTextProps.h"
#include "Engine/PPT/PPTExternalObjects.h"
#include "Engine/PPT/PPTRoundTripRecords.h"
#include "Engine/PPT/PPTTagRecords.h"

namespace kelmo {

// --- Extended text properties of the document -----------------------------

class TextDefaults9Atom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FB0;
    static Ref<TextDefaults9Atom> Create() { return adoptRef(new TextDefaults9Atom()); }
    const char* GetClassName() const override { return "TextDefaults9Atom"; }

    TextCFException9 cf9;
    TextPFException9 pf9;

private:
    TextDefaults9Atom() : PPTTextStyleRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override
    {
        return cf9.ReadFromStream(stream, helper) && pf9.ReadFromStream(stream, helper);
    }
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        return cf9.WriteToStream(stream, helper) && pf9.WriteToStream(stream, helper);
    }
    uint32_t GetFieldsLength() override { return cf9.GetLength() + pf9.GetLength(); }
};

class TextDefaults10Atom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FB4;
    static Ref<TextDefaults10Atom> Create() { return adoptRef(new TextDefaults10Atom()); }
    const char* GetClassName() const override { return "TextDefaults10Atom"; }

    TextCFException10 cf10;

private:
    TextDefaults10Atom() : PPTTextStyleRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override
    {
        return cf10.ReadFromStream(stream, helper);
    }
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        return cf10.WriteToStream(stream, helper);
    }
    uint32_t GetFieldsLength() override { return cf10.GetLength(); }
};

KELMO_PPT_LAYOUT_ATOM(OutlineTextPropsHeaderExAtom, 0, 0, 0x0FAF, { "slideIdRef", 4, 0xFFFFFFFF, false, 0 },
    { "txType", 4, 0xFFFFFFFF, true, 0 })
KELMO_PPT_LAYOUT_ATOM(FontEmbedFlags10Atom, 0, 0, 0x32C8, { "flags", 4, 0x3, false, 0 })
// winBlipType, an unused byte, then the picture's OfficeArt record, kept
// as read.
KELMO_PPT_LAYOUT_ATOM(BlipEntityAtom, 0, 0, 0x07F9, { "winBlipType", 1, 0xFF, false, 0 }, { nullptr, 1, 0, false, 0 })

// Entries of a header atom and a style atom each, kept in read order.
KELMO_PPT_GRAMMAR_CONTAINER(OutlineTextProps9Container, 0xF, 0, 0x0FAE, true,
    { PPTStepKind::List, OutlineTextPropsHeaderExAtom::kRecType, -1, PPTMake<OutlineTextPropsHeaderExAtom> },
    { PPTStepKind::List, StyleTextProp9Atom::kRecType, -1, PPTMake<StyleTextProp9Atom> })
KELMO_PPT_GRAMMAR_CONTAINER(OutlineTextProps10Container, 0xF, 0, 0x0FB3, true,
    { PPTStepKind::List, OutlineTextPropsHeaderExAtom::kRecType, -1, PPTMake<OutlineTextPropsHeaderExAtom> },
    { PPTStepKind::List, StyleTextProp10Atom::kRecType, -1, PPTMake<StyleTextProp10Atom> })
KELMO_PPT_GRAMMAR_CONTAINER(OutlineTextProps11Container, 0xF, 0, 0x0FB5, true,
    { PPTStepKind::List, OutlineTextPropsHeaderExAtom::kRecType, -1, PPTMake<OutlineTextPropsHeaderExAtom> },
    { PPTStepKind::List, StyleTextProp11Atom::kRecType, -1, PPTMake<StyleTextProp11Atom> })
KELMO_PPT_GRAMMAR_CONTAINER(BlipCollection9Container, 0xF, 0, 0x07F8, false,
    { PPTStepKind::List, BlipEntityAtom::kRecType, -1, PPTMake<BlipEntityAtom> })

// --- The extensions' data -------------------------------------------------

// Version 9: children in any order, written back in the order read; a
// child of a type the table does not name is kept in place.
KELMO_PPT_GRAMMAR_CONTAINER(PP9DocBinaryTagExtension, 0, 0, 0x138B, true,
    { PPTStepKind::List, TextMasterStyle9Atom::kRecType, -1, PPTMake<TextMasterStyle9Atom> },
    { PPTStepKind::Optional, BlipCollection9Container::kRecType, -1, PPTMake<BlipCollection9Container> },
    { PPTStepKind::Optional, TextDefaults9Atom::kRecType, -1, PPTMake<TextDefaults9Atom> },
    { PPTStepKind::Optional, KinsokuContainer::kRecType, -1, PPTMake<KinsokuContainer> },
    { PPTStepKind::List, ExHyperlink9Container::kRecType, -1, PPTMake<ExHyperlink9Container> },
    { PPTStepKind::Optional, PresAdvisorFlags9Atom::kRecType, -1, PPTMake<PresAdvisorFlags9Atom> },
    { PPTStepKind::Optional, EnvelopeData9Atom::kRecType, -1, PPTMake<EnvelopeData9Atom> },
    { PPTStepKind::Optional, EnvelopeFlags9Atom::kRecType, -1, PPTMake<EnvelopeFlags9Atom> },
    { PPTStepKind::Optional, HTMLDocInfo9Atom::kRecType, -1, PPTMake<HTMLDocInfo9Atom> },
    { PPTStepKind::Optional, HTMLPublishInfo9Container::kRecType, -1, PPTMake<HTMLPublishInfo9Container> },
    { PPTStepKind::List, BroadcastDocInfo9Container::kRecType, -1, PPTMake<BroadcastDocInfo9Container> },
    { PPTStepKind::Optional, OutlineTextProps9Container::kRecType, -1, PPTMake<OutlineTextProps9Container> })

// Version 10: one pass over the steps in order, bounded by the data; a
// child out of sequence, and the rest of the data, stay in place. The
// string left after the diff trees, whatever its instance, is the modify
// password.
KELMO_PPT_GRAMMAR_CONTAINER(PP10DocBinaryTagExtension, 0, 0, 0x138B, false,
    { PPTStepKind::Optional, FontCollection10Container::kRecType, -1, PPTMake<FontCollection10Container> },
    { PPTStepKind::List, TextMasterStyle10Atom::kRecType, -1, PPTMake<TextMasterStyle10Atom> },
    { PPTStepKind::Optional, TextDefaults10Atom::kRecType, -1, PPTMake<TextDefaults10Atom> },
    { PPTStepKind::Optional, GridSpacing10Atom::kRecType, -1, PPTMake<GridSpacing10Atom> },
    { PPTStepKind::List, CommentIndex10Container::kRecType, -1, PPTMake<CommentIndex10Container> },
    { PPTStepKind::Optional, FontEmbedFlags10Atom::kRecType, -1, PPTMake<FontEmbedFlags10Atom> },
    { PPTStepKind::Optional, 0x0FBA, 1, PPTMake<CopyrightAtom> },
    { PPTStepKind::Optional, 0x0FBA, 2, PPTMake<KeywordsAtom> },
    { PPTStepKind::Optional, FilterPrivacyFlags10Atom::kRecType, -1, PPTMake<FilterPrivacyFlags10Atom> },
    { PPTStepKind::Optional, OutlineTextProps10Container::kRecType, -1, PPTMake<OutlineTextProps10Container> },
    { PPTStepKind::Optional, DocToolbarStates10Atom::kRecType, -1, PPTMake<DocToolbarStates10Atom> },
    { PPTStepKind::Optional, SlideListTable10Container::kRecType, -1, PPTMake<SlideListTable10Container> },
    { PPTStepKind::List, DiffTree10Container::kRecType, -1, PPTMake<DiffTree10Container> },
    { PPTStepKind::Optional, 0x0FBA, -1, PPTMake<ModifyPasswordAtom> },
    { PPTStepKind::Optional, PhotoAlbumInfo10Atom::kRecType, -1, PPTMake<PhotoAlbumInfo10Atom> })

KELMO_PPT_GRAMMAR_CONTAINER(PP11DocBinaryTagExtension, 0, 0, 0x138B, false,
    { PPTStepKind::Optional, SmartTagStore11Container::kRecType, -1, PPTMake<SmartTagStore11Container> },
    { PPTStepKind::Optional, OutlineTextProps11Container::kRecType, -1, PPTMake<OutlineTextProps11Container> })

// The round-trip flags, whatever the header, when the data is not empty.
KELMO_PPT_GRAMMAR_CONTAINER(PP12DocBinaryTagExtension, 0, 0, 0x138B, false,
    { PPTStepKind::Next, RoundTripDocFlags12Atom::kRecType, -1, PPTMake<RoundTripDocFlags12Atom> })

// The steps of the version 10 data that tests and callers look at.
namespace PP10DocSteps {
inline constexpr size_t kGridSpacing = 3;
inline constexpr size_t kCommentIndex = 4;
inline constexpr size_t kSlideListTable = 11;
inline constexpr size_t kDiffTrees = 12;
inline constexpr size_t kModifyPassword = 13;
inline constexpr size_t kPhotoAlbum = 14;
} // namespace PP10DocSteps

// --- Tags -------------------------------------------------------------------

// A binary tag: its name, then its data, read as the extension the name
// names, else (or when the extension does not read) kept whole as a
// BinaryTagDataBlob. Records after the data stay in place.
class DocProgBinaryTagContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x138A;
    static Ref<DocProgBinaryTagContainer> Create() { return adoptRef(new DocProgBinaryTagContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "DocProgBinaryTagContainer"; }

    Ref<TagNameAtom> tagNameAtom = TagNameAtom::Create();
    // An extension's data, a BinaryTagDataBlob, or null.
    RefPtr<PPTRecordBase> data;

private:
    DocProgBinaryTagContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

class DocProgTagsSubContainerOrAtom final : public VariableTypePPTRecord {
public:
    static Ref<DocProgTagsSubContainerOrAtom> Create() { return adoptRef(new DocProgTagsSubContainerOrAtom()); }
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "DocProgTagsSubContainerOrAtom"; }

private:
    DocProgTagsSubContainerOrAtom() = default;
};

KELMO_PPT_GRAMMAR_CONTAINER(
    DocProgTagsContainer, 0xF, 0, 0x1388, false, { PPTStepKind::Rest, 0, -1, PPTMake<DocProgTagsSubContainerOrAtom> })

} // namespace kelmo
