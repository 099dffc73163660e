#pragma once

// The base of the typed schema element classes: an object bound to one XML
// element. Parse hands every attribute, then every child, to a virtual
// operation; what no class in the chain recognises is kept (the very
// attribute and element objects of the source tree), and CreateXMLTag
// writes the element back with "val", the kept attributes in document order
// and the kept children with their subtrees, so a part rewritten from
// element objects loses nothing. The base also holds the "val" attribute and
// the character text many schema elements consist of.
//
// The element and the kept children are slices of their source tree: the
// owner of the object keeps that tree alive while the object, or a tree it
// wrote, is in use.

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <vector>

namespace kelmo {

class OpenXMLBase : public Object {
public:
    // Bound to the element it will parse (borrowed); all else empty.
    static Ref<OpenXMLBase> Create(XMLTag* tag) { return adoptRef(new OpenXMLBase(tag, nullptr)); }

    // Every attribute to ParseAttribute, then every child to ParseSubTag.
    // The context is passed on unchanged; it may be null.
    virtual void Parse(Object* context);
    // The element's text, entities decoded; Parse does not call it.
    virtual void ParseCText(Object* context);
    // The base takes "val" into the value and keeps any other attribute.
    virtual bool ParseAttribute(XMLAttribute& attribute, Object* context);
    // The base keeps the child.
    virtual bool ParseSubTag(XMLTag& child, Object* context);
    // Appends the element as the parent's new last child: the tag name,
    // then AddAttributes and AddSubTags. Nothing without a tag name.
    virtual void CreateXMLTag(XMLTag& parent);
    // "val" when set, then the kept attributes, on the last written element.
    virtual void AddAttributes();
    // The kept children, as the same objects, on the last written element.
    virtual void AddSubTags();

    String* GetStringValue() const noexcept { return m_psVal_.get(); }
    bool GetBooleanValue() const;
    int32_t GetNumberValue() const;
    String* GetCText() const noexcept { return m_psCText_.get(); }
    bool GetCTextAsBoolean() const;
    int32_t GetCTextAsNumber() const;

    // Replaces the value and appends a new element of that name carrying
    // "val" = value (escaped); the kept items are not written.
    void CreateValXMLTag(const String* name, const String* value, XMLTag& parent);
    void CreateNumberValXMLTag(const String* name, int32_t value, XMLTag& parent);
    // "val" "1" or "0".
    void CreateBooleanValXMLTag(const String* name, bool value, XMLTag& parent);
    // Appends an element whose text is the text; the kept text is unchanged.
    void CreateCTextXMLTag(const String* name, const String* text, XMLTag& parent);

    const char16_t* GetTagName() const noexcept { return m_psTagName; }
    XMLTag* GetXMLTag() const noexcept { return m_pXMLTag; }
    uint32_t GetUnrecognisedAttributeCount() const noexcept
    {
        return static_cast<uint32_t>(m_pUnrecognisedAttributes.size());
    }
    uint32_t GetUnrecognisedSubTagCount() const noexcept
    {
        return static_cast<uint32_t>(m_pUnrecognisedSubTags.size());
    }

protected:
    // tagName: the qualified name CreateXMLTag writes, a constant of the
    // class; null in the base, whose objects write nothing of their own
    // unless given one.
    OpenXMLBase(XMLTag* tag, const char16_t* tagName) : m_psTagName(tagName), m_pXMLTag(tag) { }

    const char16_t* m_psTagName;
    RefPtr<String> m_psVal_;
    RefPtr<String> m_psCText_;
    XMLTag* m_pXMLTag;
    std::vector<Ref<XMLAttribute>> m_pUnrecognisedAttributes;
    std::vector<Ref<XMLTag>> m_pUnrecognisedSubTags;

public:
    // An element object of a class that knows no names of its own, writing
    // its element back under the source element's qualified name.
    static Ref<OpenXMLBase> CreateKeepingName(XMLTag* tag);

private:
    RefPtr<String> m_psKeptName;
};

} // namespace kelmo
