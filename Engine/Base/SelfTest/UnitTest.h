#pragma once

// One test of the engine's built-in self-test runner, and one warning. The
// runner registers nothing (see UnitTestHelper), so these are made only by
// callers that build their own.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class UnitTest : public Object {
public:
    // A test with name (shared) and id: all flags false, no error, no
    // assertions.
    static Ref<UnitTest> Create(String* name, uint32_t id) { return adoptRef(new UnitTest(name, id)); }
    // Makes this a fresh test with name and id, dropping error and assertions.
    void init(String* name, uint32_t id);

    // Takes a share of text and drops the previous error; the error already
    // held changes nothing.
    void SetError_(String* text);
    // Appends item (null is kept as the Null placeholder); the list takes a
    // reference of its own.
    void AddAssertion(Object* item);
    bool AnyAssertions() const { return !m_pAssertions->IsEmpty(); }
    // The list, borrowed.
    MutableArray* GetAssertions() const { return m_pAssertions.get(); }

    String* get_psName() const { return m_psName.get(); }
    uint32_t get_uiID() const { return m_uiID; }
    String* get_psError() const { return m_psError.get(); }
    bool get_bCrash() const { return m_bCrash; }
    void set_bCrash(bool value) { m_bCrash = value; }
    bool get_bComplete() const { return m_bComplete; }
    void set_bComplete(bool value) { m_bComplete = value; }
    bool get_bSuccess() const { return m_bSuccess; }
    void set_bSuccess(bool value) { m_bSuccess = value; }
    bool get_bLeaked() const { return m_bLeaked; }
    void set_bLeaked(bool value) { m_bLeaked = value; }

private:
    UnitTest(String* name, uint32_t id) { init(name, id); }

    RefPtr<String> m_psName;
    uint32_t m_uiID = 0;
    bool m_bCrash = false;
    bool m_bComplete = false;
    bool m_bSuccess = false;
    bool m_bLeaked = false;
    RefPtr<String> m_psError;
    Ref<MutableArray> m_pAssertions = MutableArray::Create();
};

class UnitTestWarning : public Object {
public:
    // A warning holding a share of text.
    static Ref<UnitTestWarning> Create(String* text) { return adoptRef(new UnitTestWarning(text)); }
    void init(String* text) { m_psText = text; }
    String* get_psText() const { return m_psText.get(); }

private:
    explicit UnitTestWarning(String* text) { init(text); }

    RefPtr<String> m_psText;
};

} // namespace kelmo
