#pragma once

// The DrawingML base of the typed element classes: read-only views of one
// element of a parsed part. A class takes the attributes and children that
// its descriptor table names into fields and hands everything else to
// OpenXMLBase, which keeps it among the unrecognised items; the tree stays
// the document's backing, and edits and saving work on the tree.
//
// Names are matched on (namespace URI, local name), transitional and strict
// URIs alike, whatever prefix the producer chose: the parse context carries
// the namespace bindings in force. Each static parse enters its element and
// leaves it again. A null context makes a context of the element's own
// declarations; a prefix that nothing binds then stands for its usual
// vocabulary ("a" DrawingML main, "r" relationships), so a fragment cut
// from its part still reads.
//
// Ownership: an object keeps a counted reference to its element and to
// every unrecognised item, so a held object stays valid after an edit
// removes its element from the tree.
//
// Typing waits for the reader: a parse walking its own bindings makes the
// object of a single-child field but types it (its attributes, its
// children) only when a reader first takes it from the field, under the
// bindings frozen where it stands. A field first read after an edit of its
// subtree shows the subtree as it is then; one read before never follows.
// Lists, and parses under a shape reader's scope, type at once.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/OpenXMLBase.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace kelmo {

class DrawingMLScope;

// The vocabularies a typed name may be in.
enum class DrawingMLVocabulary : uint8_t {
    kNone, // an unprefixed attribute
    kDrawingML, // DrawingML main ("a:")
    kRelationships, // "r:embed", "r:link"
    kDiagram, // diagram ("dgm:")
    kSpreadsheetDrawing, // worksheet drawing ("xdr:")
    kMarkupCompatibility, // alternate content ("mc:")
    kWordprocessingDrawing, // word-processing drawing ("wp:")
    kChart, // chart ("c:")
};

// The bindings a parse walks under. Made by the caller of a root parse (or
// by the root parse for a null context) and handed on to every child.
class OpenXMLParseContext final : public Object {
public:
    // Bindings entered element by element as the parse descends.
    static Ref<OpenXMLParseContext> Create() { return adoptRef(new OpenXMLParseContext(nullptr)); }
    // Every element of the parts the scope holds resolves through it: the
    // shape reader's scope, which already knows each part's declarations.
    // Such a parse types everything at once (the scope lives for one read).
    static Ref<OpenXMLParseContext> CreateForScope(const DrawingMLScope& scope)
    {
        return adoptRef(new OpenXMLParseContext(&scope));
    }
    // Starts from the bindings of a walk that stands where the parse starts.
    static Ref<OpenXMLParseContext> CreateWithScope(const XMLNamespaceScope& scope)
    {
        Ref<OpenXMLParseContext> context = Create();
        context->m_scope = scope;
        return context;
    }
    // Enters the path from the part's root down to (not including) element,
    // so a parse that starts below the root sees the root's declarations.
    static Ref<OpenXMLParseContext> CreateForElement(const XMLTag* root, const XMLTag* element);

    void Enter(const XMLTag& element);
    void Leave();
    // How many elements the parse has entered and not left.
    uint32_t Depth() const noexcept { return m_depth; }
    // The URI a prefix has at tag (its own declarations first); the usual
    // vocabulary for an unbound "a" or "r".
    std::u16string_view URIForPrefix(const XMLTag& tag, std::u16string_view prefix) const;
    bool IsElementOf(const XMLTag& element, DrawingMLVocabulary vocabulary) const;
    // owner is the attribute's element.
    bool IsAttributeOf(const XMLTag& owner, const XMLAttribute& attribute, DrawingMLVocabulary vocabulary) const;
    // The URI is one of the vocabulary's (transitional or strict).
    bool InVocabulary(std::u16string_view uri, DrawingMLVocabulary vocabulary) const noexcept;

    // Whether a child met now may wait to be typed: the walk tracks its own
    // bindings, which can be frozen for later.
    bool CanDefer() const noexcept { return m_drawingScope == nullptr; }
    // The bindings in force now, in a context no later step of this walk
    // changes: shared while the walk enters nothing that declares.
    Ref<OpenXMLParseContext> Frozen();

private:
    explicit OpenXMLParseContext(const DrawingMLScope* scope) : m_drawingScope(scope) { }
    friend class DrawingMLBase;
    void ForgetKnownURIs() noexcept;

    const DrawingMLScope* m_drawingScope;
    XMLNamespaceScope m_scope;
    uint32_t m_depth = 0;
    // Declaring Enters so far: with the binding count, tells whether the
    // bindings are still those a frozen copy was made of.
    uint64_t m_declaringEnters = 0;
    // The last frozen copy of this walk and the state it was made at.
    RefPtr<OpenXMLParseContext> m_frozen;
    size_t m_frozenBindings = 0;
    uint64_t m_frozenEnters = 0;
    // A frozen copy is its own frozen form while it stands where it was made.
    bool m_isFrozenCopy = false;
    size_t m_ownBindings = 0;
    // The vocabularies of the URIs last resolved, by the address of their
    // text: a part binds a handful of URIs, each tested for thousands of
    // names. Views into the tree stay put during one root parse; the memo
    // is cleared when a root parse begins.
    struct KnownURI {
        const char16_t* data = nullptr;
        size_t size = 0;
        uint32_t vocabularies = 0;
    };
    mutable KnownURI m_known[4];
    mutable uint32_t m_nextKnown = 0;
};

// One typed attribute: its local name, the name the dump shows, its
// vocabulary and the field (of the class that lists it) it fills.
struct DrawingMLAttributeField {
    std::u16string_view local;
    const char* shownName;
    DrawingMLVocabulary vocabulary;
    RefPtr<String> OpenXMLBase::*field;
};

// One typed child: its local name, the maker of its class's object, how
// the parent stores it (a single field replaces, a list appends), how a
// reader walks the field (index i; null past the end), its vocabulary, and
// whether it is a plain element (an OpenXMLBase over the child's tag that
// is not parsed: consumers read the tag).
struct DrawingMLChildField {
    std::u16string_view local;
    Ref<OpenXMLBase> (*make)(XMLTag* element);
    void (*store)(OpenXMLBase& parent, Ref<OpenXMLBase>&& child);
    const OpenXMLBase* (*get)(const OpenXMLBase& parent, size_t index);
    DrawingMLVocabulary vocabulary;
    bool plain;
    // A single field whose object is typed when first taken from it (a
    // DrawingMLChild): the walk only makes the object.
    bool deferred = false;
};

class OpenXMLParseContext;

// The descriptor of one class: its own attributes and children (the base's
// are in the base's descriptor), and an optional taking of its own that
// runs before its table (a colour's "r", an sRGB value). A direct walk
// takes only the names of the tables and drops every other attribute and
// child (and "val"), keeping nothing unrecognised.
struct DrawingMLClass {
    const char* name;
    const DrawingMLClass* base;
    const DrawingMLAttributeField* attributes;
    size_t attributeCount;
    const DrawingMLChildField* children;
    size_t childCount;
    bool (*takeAttribute)(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext& context);
    bool directWalk;
};

class DrawingMLBase : public OpenXMLBase {
public:
    ~DrawingMLBase() override;

    // Resolves the context once for every attribute and child; a null or
    // foreign context gets one of the element's own.
    void Parse(Object* context) override;
    // Each level's table from the most derived class up, first match wins;
    // then the root. Always true.
    bool ParseAttribute(XMLAttribute& attribute, Object* context) override;
    bool ParseSubTag(XMLTag& child, Object* context) override;
    // The element classes write nothing of their own; the tree is saved.
    void CreateXMLTag(XMLTag& parent) override;

    // The most derived class's descriptor.
    virtual const DrawingMLClass& Class() const = 0;

    // The typed field a child or an attribute of the object's element
    // fills, the most derived level first; null when none. They compare
    // views of the tree's names and allocate nothing.
    const DrawingMLChildField* FindChildField(const XMLTag& child, OpenXMLParseContext& context) const;
    const DrawingMLAttributeField* FindAttributeField(
        const XMLAttribute& attribute, OpenXMLParseContext& context) const;

    // Enters the object's element in the context (a null or foreign context
    // gets one of the element's own), parses it and leaves.
    static void ParseElement(OpenXMLBase& object, Object* context);
    // The context a parse step runs under; null when it was not given one.
    static OpenXMLParseContext* ContextOf(Object* context) noexcept
    {
        // The context class is final, so its exact type is the one match: a
        // type compare instead of a cast search on every attribute and child.
        return FinalCast<OpenXMLParseContext>(context);
    }
    // The maker of a plain element's object.
    static Ref<OpenXMLBase> MakePlain(XMLTag* element) { return OpenXMLBase::Create(element); }

    // The unrecognised items, for the views that show them.
    const std::vector<Ref<XMLAttribute>>& GetUnrecognisedAttributes() const
    {
        TypeNow();
        return m_pUnrecognisedAttributes;
    }
    const std::vector<Ref<XMLTag>>& GetUnrecognisedSubTags() const
    {
        TypeNow();
        return m_pUnrecognisedSubTags;
    }
    // What is written back includes what typing keeps.
    void AddAttributes() override;
    void AddSubTags() override;

    // Whether the object's attributes and children are typed; an object
    // made for a deferred field waits until it is first taken from it.
    bool IsTyped() const noexcept { return !m_deferredContext; }
    // Types a waiting object under the bindings frozen for it; nothing
    // when typed.
    void TypeNow() const;
    // Makes the object wait, under the walk's bindings at this point.
    void Defer(OpenXMLParseContext& walk);
    // The element, kept alive by the object.
    XMLTag* GetElement() const noexcept { return m_pXMLTag; }
    // Sets the root's "val" text (the scRGB components made from "r", "g"
    // and "b" are given their value this way).
    void SetValueText(RefPtr<String> value) { m_psVal_ = std::move(value); }
    // A writer's new element becomes the object's.
    void TakeWrittenElement(XMLTag* element)
    {
        m_protectedElement = element;
        m_pXMLTag = element;
    }

protected:
    DrawingMLBase(XMLTag* element, const char16_t* tagName);

private:
    // Keeps the element alive for the object's life (the base borrows it).
    RefPtr<XMLTag> m_protectedElement;
    // A waiting object's bindings and the depth the walk had at its parent.
    mutable RefPtr<OpenXMLParseContext> m_deferredContext;
    mutable uint32_t m_deferredDepth = 0;
};

// A single-child field: the child's object, typed the first time a reader
// takes it (get, -> or *); testing it only asks whether the child is there.
template <typename T> class DrawingMLChild {
public:
    DrawingMLChild() = default;
    DrawingMLChild(std::nullptr_t) { }
    DrawingMLChild& operator=(Ref<T>&& object)
    {
        m_object = std::move(object);
        m_waiting = Waiting(m_object.get());
        return *this;
    }
    DrawingMLChild& operator=(RefPtr<T> object)
    {
        m_object = std::move(object);
        m_waiting = Waiting(m_object.get());
        return *this;
    }
    DrawingMLChild& operator=(std::nullptr_t)
    {
        m_object = nullptr;
        m_waiting = nullptr;
        return *this;
    }

    T* get() const
    {
        if (m_waiting) {
            const DrawingMLBase* waiting = m_waiting;
            m_waiting = nullptr;
            waiting->TypeNow();
        }
        return m_object.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator RefPtr<T>() const { return RefPtr<T>(get()); }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    bool operator!() const noexcept { return m_object == nullptr; }
    friend bool operator==(const DrawingMLChild& field, std::nullptr_t) noexcept { return field.m_object == nullptr; }

private:
    static const DrawingMLBase* Waiting(T* object)
    {
        if constexpr (std::is_base_of_v<DrawingMLBase, T>)
            return object && !object->IsTyped() ? object : nullptr;
        else
            return nullptr;
    }

    RefPtr<T> m_object;
    mutable const DrawingMLBase* m_waiting = nullptr;
};

// Chapter bases: they add nothing, so a consumer can test an object's kind.
class DML_20_1_Base : public DrawingMLBase {
protected:
    DML_20_1_Base(XMLTag* element, const char16_t* tagName) : DrawingMLBase(element, tagName) { }
};
class DML_20_2_Base : public DrawingMLBase {
protected:
    DML_20_2_Base(XMLTag* element, const char16_t* tagName) : DrawingMLBase(element, tagName) { }
};
class DML_20_3_Base : public DrawingMLBase {
protected:
    DML_20_3_Base(XMLTag* element, const char16_t* tagName) : DrawingMLBase(element, tagName) { }
};
// The chart classes read through their own walk (Chart/ChartElementWalk.h).
struct DML_21_2_Class;
class DML_21_2_Base : public DrawingMLBase {
public:
    virtual const DML_21_2_Class& ChartClass() const = 0;
    // An empty descriptor: the chart walk does not use it.
    const DrawingMLClass& Class() const override;
    void Parse(Object* context) override;
    bool ParseSubTag(XMLTag& child, Object* context) override;

    // Writing (Chart/ChartElementWriters.cpp). The writer of the element's
    // class appends the element under parent in the schema's order of its
    // children; a class without a writer adds nothing, and what was read
    // but not modelled is never written.
    void CreateXMLTag(XMLTag& parent) override;
    // Appends a child tag of that qualified name and makes it the element's
    // tag.
    XMLTag* CreateChartTag(XMLTag& parent, const String* name);

protected:
    explicit DML_21_2_Base(XMLTag* element) : DrawingMLBase(element, nullptr) { }
};
class DML_21_3_Base : public DrawingMLBase {
protected:
    DML_21_3_Base(XMLTag* element, const char16_t* tagName) : DrawingMLBase(element, tagName) { }
};
class SML_20_5_Base : public DrawingMLBase {
protected:
    SML_20_5_Base(XMLTag* element, const char16_t* tagName) : DrawingMLBase(element, tagName) { }
};
class WML_20_4_Base : public DrawingMLBase {
protected:
    WML_20_4_Base(XMLTag* element, const char16_t* tagName) : DrawingMLBase(element, tagName) { }
};
// Diagrams share the descriptor walk; their names are in the diagram
// vocabulary unless a table says otherwise.
class DiagramMLBase : public DrawingMLBase {
protected:
    DiagramMLBase(XMLTag* element, const char16_t* tagName) : DrawingMLBase(element, tagName) { }
};

} // namespace kelmo
