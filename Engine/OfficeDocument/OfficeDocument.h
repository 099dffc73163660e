#pragma once

// The base of the three document kinds. It holds what every kind shares:
// whether there are unsaved changes and when the last change was made, the
// undo manager, the flag that allows internal calls while a public edit
// runs, the modifier that mirrors edits into the backing, the document's
// GUID, the theme's body and heading font names, the version of the
// application that wrote the file and the default tab stop.

#include "Engine/Base/Helpers/UID_CLASS.h"
#include "Engine/OfficeDocument/OfficeDocumentModifier.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class OfficeDocument : public Object {
public:
    ~OfficeDocument() override;

    bool IsDirty() const { return m_bDirty_; }
    // When the document was last marked dirty, borrowed; null before any
    // change and after SetClean(true).
    Date* GetLastChange() const { return m_pdtLastChange_.get(); }
    // Marks dirty and records the time; every call renews it (never earlier
    // than the time it replaces, should the clock step back).
    void SetDirty();
    // Marks clean; with clearLastChange the time of the last change is
    // forgotten too (a reader that has just built the document), without it
    // the time survives (a writer that has just saved it).
    void SetClean(bool clearLastChange);
    // An edit of the content a save must write into the backing (typed
    // text, a cell's typed value) was made since the document was clean;
    // SetClean forgets it. A save whose package writes every part as read
    // lost such an edit.
    void NoteContentEdit() noexcept { m_bContentEdited_ = true; }
    bool HasContentEdits() const noexcept { return m_bContentEdited_; }

    virtual bool InternalCallsAllowed() const { return m_bInternalCallsAllowed_; }
    // Sets the flag and answers the previous value, for the caller to restore.
    virtual bool SetInternalCallsAllowed(bool allowed);

    // The document's undo manager, borrowed.
    OfficeUndoManager* GetUndoManager() const { return m_pUndoManager.get(); }
    bool GetUndoEnabled() const { return m_pUndoManager->GetEnabled(); }
    void RegisterUndoAction_(UndoAction* action) { m_pUndoManager->RegisterUndoAction_(action); }
    // Actions registered between the outermost start and its stop undo and
    // redo as one step; the outermost stop names the step.
    void StartUndoTethering() { m_pUndoManager->StartTethering(); }
    void StopUndoTethering(const String* description) { m_pUndoManager->StopTethering(description); }

    // The modifier's format code; -1 without a modifier.
    virtual int32_t GetFormatType() const;
    // The modifier, borrowed, or none.
    OfficeDocumentModifier* GetOfficeDocumentModifier() const { return m_pOfficeDocumentModifier.get(); }
    // Installs the modifier (the document owns it) and links it back to this
    // document; the one it replaces forgets the document.
    void SetOfficeDocumentModifier(RefPtr<OfficeDocumentModifier> modifier);

    // The identity of this document instance, generated at creation.
    const UID_CLASS& GetUID() const { return m_UID; }

    double GetAppVersion() const { return m_appVersion; }
    void SetAppVersion_(double version) { m_appVersion = version; }
    // Inches.
    double GetDefaultTabStop_() const { return m_defaultTabStop; }
    void SetDefaultTabStop_(double inches) { m_defaultTabStop = inches; }

    // The theme font names, borrowed; a subclass may redirect them. Without
    // a name of its own the document answers the office defaults' font name.
    virtual String* GetThemeBodyFontName() const { return GetThemeBodyFontName_(); }
    virtual String* GetThemeHeadingFontName() const { return GetThemeHeadingFontName_(); }
    String* GetThemeBodyFontName_() const;
    String* GetThemeHeadingFontName_() const;
    // Shares the string; null clears the name.
    void SetThemeBodyFontName_(RefPtr<String> name);
    void SetThemeHeadingFontName_(RefPtr<String> name);
    // Asked by character styles with their root part (a slide, a sheet);
    // the base ignores the part.
    virtual String* GetThemeBodyFontNameForParent_(Object* /*parent*/) const { return GetThemeBodyFontName(); }
    virtual String* GetThemeHeadingFontNameForParent_(Object* /*parent*/) const { return GetThemeHeadingFontName(); }

    // A new paragraph style of this document's kind for the part that asks;
    // the base makes none.
    virtual RefPtr<Object> CreateParagraphStyle_(Object* /*parent*/) { return nullptr; }

    // Gives the target this document's theme font names (shared strings).
    void Copy(OfficeDocument& target) const;

    // The modifier that mirrors model edits into the backing, or none. Set
    // it with SetOfficeDocumentModifier so that it knows its document.
    RefPtr<OfficeDocumentModifier> m_pOfficeDocumentModifier;

protected:
    OfficeDocument();

private:
    bool m_bDirty_ = false;
    bool m_bContentEdited_ = false;
    RefPtr<Date> m_pdtLastChange_;
    Ref<OfficeUndoManager> m_pUndoManager = OfficeUndoManager::Create();
    bool m_bInternalCallsAllowed_ = false;
    UID_CLASS m_UID;
    RefPtr<String> m_themeBodyFontName;
    RefPtr<String> m_themeHeadingFontName;
    double m_appVersion = 0;
    double m_defaultTabStop = 0.5;
};

} // namespace kelmo
