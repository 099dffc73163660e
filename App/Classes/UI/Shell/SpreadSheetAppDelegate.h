#pragma once

// The app's delegate over the secure container: locked from its making
// until the container authorises the user, the open-in requests handed to
// it (queued while locked and replayed once after the authorisation),
// and files received taken into the Documents folder. The screens it
// shows (the browser, the editors) come with their rooms.

#include "AuthorisationGate.h"
#include "DocumentList.h"
#include "OpenURLQueue.h"
#include "ShellSettings.h"

#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/RunLoop.h"

#include <functional>
#include <optional>
#include <string>

namespace kelmo {

class SpreadSheetAppDelegate {
public:
    // The container and the loop outlive the delegate.
    SpreadSheetAppDelegate(SecureContainer& container, RunLoop& loop);
    ~SpreadSheetAppDelegate();
    SpreadSheetAppDelegate(const SpreadSheetAppDelegate&) = delete;
    SpreadSheetAppDelegate& operator=(const SpreadSheetAppDelegate&) = delete;

    // Becomes the container's receiver of authorisation events and asks
    // it to authorise; nothing here reads the Documents folder.
    void launch();

    // The open-URL entry: a URL string (file: or the secure-documents
    // scheme), the source application. YES when the request was taken to
    // open; NO when queued, refused or not a URL of either kind.
    bool openURL(const std::string& url, std::optional<std::string> sourceApplication);

    bool isAuthorised() const { return m_gate.isAuthorised(); }
    void applyAuthorizationPolicy();

    // Where the last received file went (its container path), for the
    // browser and for tests.
    const std::optional<std::string>& lastReceivedFile() const { return m_lastReceived; }

    // The one delegate of the program (the last made); null when none.
    static SpreadSheetAppDelegate* shared();

    // ---- The list of the folder on show ----
    MutableArray& spreadSheetList() { return m_list.spreadSheetList(); }
    uint32_t getCountOfSpreadSheets() const { return m_list.getCountOfSpreadSheets(); }
    SpreadSheetObject* sheetFromFilename(const String& path) const { return m_list.sheetFromFilename(path); }
    // The folder on show, relative to Documents.
    void setCurrentSubFolder(std::u16string subDir) { m_list.setSubDir(std::move(subDir)); }
    const std::u16string& currentSubFolder() const { return m_list.subDir(); }
    // Empties the list and lists the folder on show again when the user is
    // authorised and no copy or move is under way. YES.
    bool reloadData();
    void setCloudServiceTransactionState(int32_t state) { m_transactionState = state; }
    MutableArray& recentFiles() { return m_list.recentFiles(); }
    void filterRecentFiles() { m_list.filterRecentFiles(); }
    void loadRecentFiles() { m_list.loadRecentFiles(); }

    // ---- Settings of the list ----
    ShellSettings& settings() { return m_settings; }
    int32_t getSortType() { return m_settings.getSortType(); }
    bool getShowSizes() { return m_settings.getShowSizes(); }
    bool getShowRecentFiles() { return m_settings.getShowRecentFiles(); }
    int32_t getMaxRecentFiles() { return m_settings.getMaxRecentFiles(); }
    bool getShowFileExtensions() { return m_settings.getShowFileExtensions(); }
    bool getShowHiddenFiles() { return m_settings.getShowHiddenFiles(); }

    // Told after the authorisation filled the list (the browser reloads).
    std::function<void()> onListLoaded;

private:
    void onAuthorised();
    // Runs a decided request after a zero delay.
    void perform(const OpenURLRequest& request, OpenURLQueue::Action action);
    std::optional<std::string> createSheetFromOpenURL(const OpenURLRequest& request);
    void showAlert(const char16_t* titleKey, const char16_t* messageKey);
    bool feature102() const;

    SecureContainer& m_container;
    RunLoop& m_loop;
    OpenURLQueue m_queue;
    AuthorisationGate m_gate;
    std::optional<std::string> m_lastReceived;
    DocumentList m_list;
    ShellSettings m_settings;
    int32_t m_transactionState = 1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelmo
