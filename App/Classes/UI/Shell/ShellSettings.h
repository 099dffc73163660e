#pragma once

// The application's settings, as the delegate reads and writes them in the
// settings file through the program's file manager: each under its key,
// with its default. Cached ones are read once and kept (-1: not read yet);
// their setters write the field and the file. Every setter writes the file
// at once; those of the file list then ask for a rebuild.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>

namespace kelmo {

class ShellSettings {
public:
    // Called after a setter that changes the file list (the delegate's
    // reloadData).
    std::function<void()> onRebuild;
    // Called with the prevent-sleep flag when it is set (the application's
    // idle-timer flag).
    std::function<void(bool)> onIdleTimerDisabled;

    // "app_auto_save_disabled", "app_prevent_sleep",
    // "app_sharingSecurity_enabled", "app_google_convert": flags, NO when
    // absent, read every time.
    bool autoSaveDisabled();
    void setAutoSaveDisabled(bool flag);
    bool getPreventSleep();
    void setPreventSleep(bool flag);
    bool getSharingSecurityEnabled();
    void setSharingSecurityEnabled(bool flag);
    bool getGoogleConvertFlag();
    void setGoogleConvertFlag(bool flag);
    // "track_changes_author_name": none when absent.
    RefPtr<String> GetTrackChangesAuthorName();
    void SetTrackChangesAuthorName(const String* name);
    // "SessionDuration": the session's seconds as text ("%f").
    void setSessionDuration(double seconds);
    // "app_draw_paragraph_markers": a flag, cached.
    bool drawParagraphMarkers();
    void setDrawParagraphMarkers(bool flag);

    // "app_show_file_extensions", "app_show_hidden_files",
    // "app_show_recent_files", "app_show_sizes": stored 1/0, on when above
    // 0, cached; the setters rebuild.
    bool getShowFileExtensions();
    void setShowFileExtensions(bool flag);
    bool getShowHiddenFiles();
    void setShowHiddenFiles(bool flag);
    bool getShowRecentFiles();
    void setShowRecentFiles(bool flag);
    bool getShowSizes();
    void setShowSizes(bool flag);
    // Folders always come first; the setter stores the opposite of its
    // argument under "app_show_folders_in_alphabetical_order" and rebuilds.
    bool getShowFoldersFirst() const { return true; }
    void setShowFoldersFirst(bool flag);
    // "app_sort_files_type": 1 name, 2 modified time (also when absent or
    // 0), 3 size; cached; the setter rebuilds.
    int32_t getSortType();
    void setSortType(int32_t type);
    // "app_max_recent_files", read every time: 5 when 0, absent or
    // negative, at most kMaxRecentFilesCap. The setter stores n unchanged
    // and rebuilds.
    int32_t getMaxRecentFiles();
    void setMaxRecentFiles(int32_t n);

    // "app_document_spell_check_enabled" (read every time) and
    // "app_document_word_count_enabled" (cached): on when above 0; the
    // setters rebuild.
    bool getDocumentSpellCheckEnabled();
    void setDocumentSpellCheckEnabled(bool flag);
    bool getDocumentWordCountEnabled();
    void setDocumentWordCountEnabled(bool flag);
    // "app_supress_full_screen_on_load": YES when the stored value is 0;
    // the setter stores 0 for YES, 1 for NO, and rebuilds.
    bool getFullScreenOnLoad();
    void setFullScreenOnLoad(bool flag);
    // "app_document_wrap_to_screen_width", cached: 2 on, 0 or absent the
    // idiom's default (on for a phone), anything else off. The setter
    // stores 2 or 1 without a rebuild.
    bool getDocumentWrapToScreenWidth();
    void setDocumentWrapToScreenWidth(bool flag);
    // "newDocumentFormat" 4 or 9, "newSpreadsheetFormat" 0 or 11,
    // "newPresentationFormat" 6 or 10: only the older format's value
    // selects it.
    int32_t getNewDocumentFormat();
    void setNewDocumentFormat(int32_t type);
    int32_t getNewSpreadsheetFormat();
    void setNewSpreadsheetFormat(int32_t type);
    int32_t getNewPresentationFormat();
    void setNewPresentationFormat(int32_t type);
    // "newDocumentPaperSize": 0 when absent.
    int32_t getDefaultPaperSize();
    void setDefaultPaperSize(int32_t index);
    // Always YES and NO; the setters do nothing.
    bool getAnalyticsDisabled() const { return true; }
    void setAnalyticsDisabled(bool) { }
    bool getSharingEnabled() const { return false; }
    void setSharingEnabled(bool) { }

    // Whether the idiom is a phone (the wrap default); a phone unless set.
    void setPhoneIdiom(bool phone) { m_phone = phone; }

    // Writes nothing: every setter has written already.
    void synchronize() const { }

    // Forgets what was read (the next get reads the file again).
    void forget();

private:
    void rebuild();

    bool m_phone = true;
    int64_t m_drawParagraphMarkers = -1;
    int64_t m_sortType = 0;
    int64_t m_showSizes = -1;
    int64_t m_showRecentFiles = -1;
    int64_t m_showFileExtensions = -1;
    int64_t m_showHiddenFiles = -1;
    int64_t m_wordCount = -1;
    int64_t m_wrap = -1;
    int32_t m_maxRecentFiles = -1;
};

} // namespace kelmo
