#pragma once

// Shared pieces of the drawing-object tests: recording fakes of the
// backings (the edit-protocol objects of DOC and PPT documents, and the PPT
// and PPTX slide-background writers), byte-form helpers, and a test preset
// evaluator.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Presets/PresetShapePathsProvider.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Foundation/String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kelmo::test {

using Bytes = std::vector<uint8_t>;

// One call a fake received: its name, the object, the value as text, and
// what the object and its host looked like at that moment.
struct Call {
    std::string name;
    const void* object = nullptr;
    std::string value;
    // The object's model rotation when told (to prove the host hears first).
    double rotationWhenTold = 0;
    // The host's internal-calls flag when told.
    bool internalCallsWhenTold = false;
};

inline std::string Text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}
inline std::string Text(int value)
{
    return std::to_string(value);
}
inline std::string Text(bool value)
{
    return value ? "true" : "false";
}
inline std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Records every protocol call. Base is PPTInfo or DocumentInfo_.
template <typename Base> class RecordingProtocol final : public Base {
public:
    static Ref<RecordingProtocol> Create() { return adoptRef(new RecordingProtocol()); }

    std::vector<Call> calls;
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Call& call : calls)
            names.push_back(call.name);
        return names;
    }

    void SetShapeRotation(KelmoObjectBase* o, double v) override { Record("SetShapeRotation", o, Text(v)); }
    void SetShapeFlipX(KelmoObjectBase* o, bool v) override { Record("SetShapeFlipX", o, Text(v)); }
    void SetShapeFlipY(KelmoObjectBase* o, bool v) override { Record("SetShapeFlipY", o, Text(v)); }
    void SetShapeAdjustedPosition(KelmoObjectBase* o, double x, double y) override
    {
        Record("SetShapeAdjustedPosition", o, Text(x) + "," + Text(y));
    }
    void SetShapeAdjustedExtent(KelmoObjectBase* o, double w, double h) override
    {
        Record("SetShapeAdjustedExtent", o, Text(w) + "," + Text(h));
    }
    void SetGroupAdjustedPosition(KelmoObjectBase* o, double x, double y) override
    {
        Record("SetGroupAdjustedPosition", o, Text(x) + "," + Text(y));
    }
    void SetGroupAdjustedExtent(KelmoObjectBase* o, double w, double h) override
    {
        Record("SetGroupAdjustedExtent", o, Text(w) + "," + Text(h));
    }
    void SetLineStartArrow(KelmoObjectBase* o, int v) override { Record("SetLineStartArrow", o, Text(v)); }
    void SetLineEndArrow(KelmoObjectBase* o, int v) override { Record("SetLineEndArrow", o, Text(v)); }
    void SetLineStartArrowLength(KelmoObjectBase* o, double v) override
    {
        Record("SetLineStartArrowLength", o, Text(v));
    }
    void SetLineEndArrowLength(KelmoObjectBase* o, double v) override { Record("SetLineEndArrowLength", o, Text(v)); }
    void SetLineStartArrowWidth(KelmoObjectBase* o, double v) override { Record("SetLineStartArrowWidth", o, Text(v)); }
    void SetLineEndArrowWidth(KelmoObjectBase* o, double v) override { Record("SetLineEndArrowWidth", o, Text(v)); }
    void SetShapeHasLine(KelmoObjectBase* o, bool v) override { Record("SetShapeHasLine", o, Text(v)); }
    void SetShapeLineColor(KelmoObjectBase* o, uint32_t v) override { Record("SetShapeLineColor", o, Hex(v)); }
    void SetShapeLineThickness(KelmoObjectBase* o, double v) override { Record("SetShapeLineThickness", o, Text(v)); }
    void SetShapeLineStyle(KelmoObjectBase* o, int v) override { Record("SetShapeLineStyle", o, Text(v)); }
    void SetShapeLineOpacity(KelmoObjectBase* o, double v) override { Record("SetShapeLineOpacity", o, Text(v)); }
    void SetShapeFillType(KelmoObjectBase* o, int v) override { Record("SetShapeFillType", o, Text(v)); }
    void SetShapeFillColor(KelmoObjectBase* o, uint32_t v) override { Record("SetShapeFillColor", o, Hex(v)); }
    void SetShapeFillOpacity(KelmoObjectBase* o, double v) override { Record("SetShapeFillOpacity", o, Text(v)); }
    void SetShapeAdjustValue(KelmoObjectBase* o, uint32_t id, double v) override
    {
        Record("SetShapeAdjustValue", o, Text(static_cast<int>(id)) + "=" + Text(v));
    }
    void SetShapeGeometryValue(KelmoObjectBase* o, int32_t v, uint16_t property) override
    {
        Record("SetShapeGeometryValue", o, Text(static_cast<int>(property)) + "=" + Text(static_cast<int>(v)));
    }
    void SetShapePath(KelmoObjectBase* o, int32_t v) override { Record("SetShapePath", o, Text(static_cast<int>(v))); }
    void SetShapeVertices(KelmoObjectBase* o, IMsoArray* v) override
    {
        Record("SetShapeVertices", o, v ? Text(static_cast<int>(v->GetElementCount())) : "none");
    }
    void SetComplexShapeType(KelmoObjectBase* o, const String* v) override
    {
        Record("SetComplexShapeType", o, v ? v->UTF8() : "none");
    }
    void SetShapeHidden(KelmoObjectBase* o, bool v) override { Record("SetShapeHidden", o, Text(v)); }
    void SetShapeType(KelmoObjectBase* o, int v) override { Record("SetShapeType", o, Text(v)); }
    void SetShapeText(KelmoObjectBase* o, Object* document, Object*) override
    {
        Record("SetShapeText", o, document ? "document" : "none");
    }
    void SetTextAlignment(KelmoObjectBase* o, int v) override { Record("SetTextAlignment", o, Text(v)); }

private:
    RecordingProtocol() = default;
    void Record(const char* name, KelmoObjectBase* object, std::string value)
    {
        Call call { name, object, std::move(value) };
        if (object) {
            call.rotationWhenTold = object->GetRotation();
            call.internalCallsWhenTold = object->InternalCallsAllowed();
        }
        calls.push_back(std::move(call));
    }
};

using RecordingPPTInfo = RecordingProtocol<PPTInfo>;
using RecordingDocumentInfo = RecordingProtocol<DocumentInfo_>;

// Records the slide-background writes of the PPT and PPTX backings, and
// installs itself as the presentation's mirrors for the lifetime of the
// object.
class RecordingBackgroundWriters {
public:
    struct Write {
        std::string name;
        const Object* target = nullptr;
        std::string value;
    };

    explicit RecordingBackgroundWriters(PresentationDocument& presentation)
        : m_presentation(presentation),
          m_ppt(adoptRef(new PPTWriter(*this))),
          m_pptx(adoptRef(new PPTXWriter(*this)))
    {
        presentation.m_pPPTMirror = m_ppt.get();
        presentation.m_pPPTXMirror = m_pptx.get();
    }
    ~RecordingBackgroundWriters()
    {
        m_presentation.m_pPPTMirror = nullptr;
        m_presentation.m_pPPTXMirror = nullptr;
    }

    std::vector<Write> writes;
    // What SetSlideFillImage hands back as the new BLIP entry.
    RefPtr<Object> nextBlipEntry;

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Write& w : writes)
            names.push_back(w.name);
        return names;
    }

private:
    class PPTWriter final : public PPTHelper::Mirror {
    public:
        explicit PPTWriter(RecordingBackgroundWriters& owner) : m_owner(owner) { }
        void SetSlideFillType(Object* c, int type, OfficeProtocolInfo*) override
        {
            m_owner.writes.push_back({ "PPT.SetSlideFillType", c, Text(type) });
        }
        void SetSlideFillColor(Object* c, uint32_t color, OfficeProtocolInfo*) override
        {
            m_owner.writes.push_back({ "PPT.SetSlideFillColor", c, Hex(color) });
        }
        void SetSlideFillImage(Object* c, ObjectRef& blip, ImageAttributes1* picture, OfficeProtocolInfo*) override
        {
            m_owner.writes.push_back({ "PPT.SetSlideFillImage", c, picture ? "picture" : "none" });
            blip.ReplaceRef(picture ? m_owner.nextBlipEntry : nullptr);
        }
        void SetNotesSlideFillImage(Object* c, ObjectRef& blip, ImageAttributes1* picture, OfficeProtocolInfo*) override
        {
            m_owner.writes.push_back({ "PPT.SetNotesSlideFillImage", c, picture ? "picture" : "none" });
            blip.ReplaceRef(picture ? m_owner.nextBlipEntry : nullptr);
        }

    private:
        RecordingBackgroundWriters& m_owner;
    };
    class PPTXWriter final : public PPTXHelper::Mirror {
    public:
        explicit PPTXWriter(RecordingBackgroundWriters& owner) : m_owner(owner) { }
        void SetSlideBackgroundColor(Object* s, uint32_t color) override
        {
            m_owner.writes.push_back({ "PPTX.SetSlideBackgroundColor", s, Hex(color) });
        }
        void SetSlideBackgroundImage(Object* s, ImageAttributes1*) override
        {
            m_owner.writes.push_back({ "PPTX.SetSlideBackgroundImage", s, "picture" });
        }
        void SetSlideNoBackground(Object* s) override
        {
            m_owner.writes.push_back({ "PPTX.SetSlideNoBackground", s, "" });
        }

    private:
        RecordingBackgroundWriters& m_owner;
    };

    PresentationDocument& m_presentation;
    Ref<PPTWriter> m_ppt;
    Ref<PPTXWriter> m_pptx;
};

// The bytes a writer produces (the write must succeed).
inline Bytes Written(const std::function<bool(BaseBinaryOutputStream*)>& write)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(0);
    EXPECT_TRUE(write(out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return bytes ? Bytes(bytes, bytes + count) : Bytes();
}

// A copy of the first length bytes at the very end of a heap block, so the
// address sanitizer catches a read one byte too far.
class EndOfBlock {
public:
    EndOfBlock(const Bytes& bytes, size_t length) : m_block(new uint8_t[length == 0 ? 1 : length]), m_length(length)
    {
        if (length)
            std::memcpy(m_block.get(), bytes.data(), length);
    }
    Ref<MemoryInputStream> Stream() const
    {
        return MemoryInputStream::Create(m_block.get(), static_cast<uint32_t>(m_length));
    }
    std::span<const uint8_t> Span() const { return { m_block.get(), m_length }; }

private:
    std::unique_ptr<uint8_t[]> m_block;
    size_t m_length;
};

// Reads every prefix of a valid form through read (a fresh reader each
// time): only the full length may succeed, and it must use every byte.
inline void ExpectOnlyWholeFormReads(const Bytes& form, const std::function<bool(BaseBinaryInputStream*)>& read)
{
    for (size_t length = 0; length <= form.size(); ++length) {
        EndOfBlock block(form, length);
        Ref<MemoryInputStream> in = block.Stream();
        bool ok = read(in.get());
        if (length < form.size())
            EXPECT_FALSE(ok) << "a prefix of " << length << " of " << form.size() << " bytes was accepted";
        else {
            EXPECT_TRUE(ok) << "the whole form of " << form.size() << " bytes was refused";
            EXPECT_EQ(in->GetOffset(), form.size());
        }
    }
}

// A preset evaluator for tests: "testN" and the polygon and callout presets
// give paths whose count and first point say which preset and size were
// evaluated, installed for the lifetime of the object.
class TestPresetEvaluator {
public:
    TestPresetEvaluator() : m_previous(PresetShapePathsProvider::SetEvaluator(&Evaluate)) { }
    ~TestPresetEvaluator() { PresetShapePathsProvider::SetEvaluator(m_previous); }

    static int evaluations;
    static std::u16string lastName;

    // Paths of a preset: three for callouts (the last one a two-point line),
    // one otherwise. The first path's first point is (width, height), and
    // its own width records how many sides the name implies.
    static RefPtr<MutableArray> Evaluate(const String* name, const Array*, double width, double height)
    {
        ++evaluations;
        lastName = name->Str();
        Ref<MutableArray> paths = MutableArray::Create();
        Ref<KelmoPath> body = KelmoPath::Create();
        body->MoveToPoint(width, height);
        body->Close();
        paths->Add(body.get());
        if (name->View().find(u"allout") != std::u16string_view::npos
            || name->View().find(u"ALLOUT") != std::u16string_view::npos) {
            Ref<KelmoPath> second = KelmoPath::Create();
            second->MoveToPoint(0.5, 0.5);
            paths->Add(second.get());
            Ref<KelmoPath> leader = KelmoPath::Create();
            leader->MoveToPoint(0, 0);
            leader->LineToPoint(1, 1);
            leader->SetFillType(KelmoPath::kFillNone);
            paths->Add(leader.get());
        }
        return paths;
    }

private:
    PresetShapePathsProvider::Evaluator m_previous;
};

inline int TestPresetEvaluator::evaluations = 0;
inline std::u16string TestPresetEvaluator::lastName;

} // namespace kelmo::test
