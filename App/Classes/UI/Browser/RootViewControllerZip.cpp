// The browser's offer of a tapped ZIP archive: the question, the unpacking
// on a worker thread behind the progress overlay, and its end.

#include "RootViewController.h"

#include "App/Classes/UI/SmallShell/ProgressOverlayView.h"
#include "App/Classes/ZipFile/ZipFileHelper.h"
#include "App/Classes/ZipFile/ZipFileManager.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIWindow.h"

#include <atomic>
#include <map>
#include <thread>

namespace kelmo {

namespace {

std::string ZipText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

// What one unpacking holds until its end has run on the main loop; the
// worker holds only its number, so the browser, the overlay and the entry
// are made and released on the main thread.
struct DecompressJobs {
    struct Job {
        Ref<RootViewController> browser;
        Ref<ProgressOverlayView> overlay;
        Ref<SpreadSheetObject> entry;
    };
    static std::map<uint64_t, Job>& all()
    {
        static std::map<uint64_t, Job> jobs;
        return jobs;
    }
    static ProgressOverlayView* overlay(uint64_t id)
    {
        auto it = all().find(id);
        return it == all().end() ? nullptr : it->second.overlay.get();
    }
    // The workers by job; each is joined once its end has reached the main
    // loop (it has nothing left to do but return).
    static std::map<uint64_t, std::thread>& workers()
    {
        static std::map<uint64_t, std::thread> threads;
        return threads;
    }
    static void join(uint64_t id)
    {
        auto it = workers().find(id);
        if (it == workers().end())
            return;
        if (it->second.joinable())
            it->second.join();
        workers().erase(it);
    }
    static void finish(uint64_t id, RefPtr<DomainError> error)
    {
        join(id);
        auto it = all().find(id);
        if (it == all().end())
            return;
        Job job = std::move(it->second);
        all().erase(it);
        job.overlay->removeFromSuperview();
        RootViewController& browser = *job.browser;
        browser.m_decompressOverlay = nullptr;
        browser.m_lastDecompressError = error;
        browser.reloadDelegateData();
        if (error)
            browser.showDecompresError(*error);
    }
    static inline uint64_t nextId = 0;
};

bool RootViewController::canDecompressDocument(const SpreadSheetObject& entry) const
{
    return ZipFileHelper::canDecompressDocumentWithPath(entry.filename.get());
}

void RootViewController::showCantDecompressZipFromCloud()
{
    static const std::string kOK = ZipText(u"OK");
    showAlert(UIAlertView::alertWithTitle(
                  ZipText(u"Error"), ZipText(u"Zip files are not supported from cloud service."), nullptr, &kOK, {}),
        kCloudZipAlertTag);
}

void RootViewController::askDecompressWithDocument(SpreadSheetObject& entry)
{
    // The alert card this browser draws (the window shows it); the entry
    // is held until the question is answered.
    m_pendingZip = &entry;
    static const std::string kNo = ZipText(u"No");
    showAlert(
        UIAlertView::alertWithTitle(std::string(), ZipText(u"Do you want to decompress this file into a new folder?"),
            nullptr, &kNo, { ZipText(u"Yes") }),
        kDecompressAlertTag);
}

size_t RootViewController::decompressionsInFlight()
{
    return DecompressJobs::all().size();
}

void RootViewController::decompressDocument(SpreadSheetObject& entry)
{
    if (!entry.filename)
        return;
    UIWindow* window = UIWindow::keyWindow();
    if (!window)
        window = viewIfLoaded() ? viewIfLoaded()->window() : nullptr;
    Ref<ProgressOverlayView> overlay = ProgressOverlayView::Create(window ? window->bounds() : GraphicsRect {});
    overlay->awakeFromNib();
    overlay->setTitle(Bundle::LocalizedString(u"Unzipping file ...", u"Quv_Localizable")->Str());
    if (window)
        window->addSubview(overlay);
    m_decompressOverlay = overlay.get();
    m_lastDecompressError = nullptr;

    ZipFileManager::PrepareEngineForWorker();
    const uint64_t id = ++DecompressJobs::nextId;
    DecompressJobs::all().emplace(
        id, DecompressJobs::Job { Ref<RootViewController>(*this), overlay, Ref<SpreadSheetObject>(entry) });
    RunLoop* loop = &UIApplication::runLoop();
    const OfficeFileManager* manager = &OfficeFileManager::defaultManager();
    DecompressJobs::workers()[id] = std::thread([id, loop, manager, path = entry.filename->Copy()] {
        RefPtr<DomainError> error;
        manager->decompressZipFileAtPath(*path, &error, [id, loop](double value) {
            // Each value is its own task, so updates queue up in order.
            loop->PostFromAnyThread([id, value] {
                if (ProgressOverlayView* shown = DecompressJobs::overlay(id))
                    shown->updateWithProgress(value);
            });
        });
        // After every progress task posted before it.
        loop->PostFromAnyThread([id, error] { DecompressJobs::finish(id, error); });
    });
}

void RootViewController::waitForDecompressions()
{
    // The loop has stopped: the workers' last posts will not run, so their
    // jobs are let go here, on the main thread.
    while (!DecompressJobs::workers().empty())
        DecompressJobs::join(DecompressJobs::workers().begin()->first);
    std::map<uint64_t, DecompressJobs::Job> jobs = std::move(DecompressJobs::all());
    DecompressJobs::all().clear();
    for (auto& [id, job] : jobs)
        job.overlay->removeFromSuperview();
}

void RootViewController::showDecompresError(const DomainError& error)
{
    static const std::string kOK = ZipText(u"OK");
    showAlert(UIAlertView::alertWithTitle(ZipText(u"Error"), error.localizedDescription()->UTF8(), nullptr, &kOK, {}),
        kDecompressErrorAlertTag);
}

} // namespace kelmo
