/*
 * Runs an unpacking in two passes over the entries: one adds up declared sizes, the next writes.
 * decompress checks the path, starts the timer, makes the output folder, asks the input block for
 * the archive and hands each entry to decompressZippedFile, which drives the output block.
 * Failures after the timer starts go through fail, which clears up and stops the timer. The timer
 * state sits in a shared Progress object that the posted blocks hold instead of the manager, so
 * the manager may be released on another thread while they wait.
 */
#include "App/Classes/ZipFile/ZipFileManager.h"

#include "App/Classes/ZipFile/ZipFileHelper.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "Platform/UI/UIApplication.h"

namespace kelmo {

// What the timer shares with the main loop; it outlives the manager until
// the queued stop has run.
struct ZipFileManager::Progress {
    uint64_t counter = 0;
    RefPtr<Timer> timer;
    ZipFileManagerBuilder::ProgressBlock block;
    // Set for good by stop; a start block that runs afterwards sees it and schedules nothing.
    bool stopped = false;

    // Reports the counter before raising it, so the first call gives 0/30 and the sixteenth 15/30.
    // The value 1.0 comes with the counter at 30, and the repeating timer is ended just before
    // that report.
    void tick()
    {
        if (counter == kProgressTicks && timer) {
            timer->Invalidate();
            timer = nullptr;
        }
        if (block)
            block(double(counter) / double(kProgressTicks));
        ++counter;
    }
    // May run more than once, for example after a finished unpacking and again from the
    // destructor; the second run finds no timer and changes nothing.
    void stop()
    {
        stopped = true;
        if (timer)
            timer->Invalidate();
        timer = nullptr;
    }
};

Ref<ZipFileManager> ZipFileManagerBuilder::build() const
{
    return adoptRef(new ZipFileManager(*this));
}

// The path is copied, so later changes to the builder's string do not reach the manager. The file
// manager and the loop are held without ownership and must outlive this object.
ZipFileManager::ZipFileManager(const ZipFileManagerBuilder& builder)
    : m_path(builder.path ? RefPtr<String>(builder.path->Copy()) : nullptr),
      m_progressBlock(builder.progressBlock),
      m_inputBlock(builder.inputBlock),
      m_outputBlock(builder.outputBlock),
      m_fileManager(builder.fileManager),
      m_loop(builder.mainLoop ? *builder.mainLoop : UIApplication::runLoop()),
      m_maxTotalBytes(builder.maxTotalBytes),
      m_progress(std::make_shared<Progress>())
{
    // The shared state gets its own copy of the callback, so a tick needs nothing from the
    // manager.
    m_progress->block = m_progressBlock;
}

ZipFileManager::~ZipFileManager()
{
    // Releasing the manager stops its timer (queued: it may go on a worker).
    if (m_timerStarted)
        stopTimer();
}

RefPtr<ZipFileManager> ZipFileManager::zipFileManagerWithBlock(const std::function<void(ZipFileManagerBuilder&)>& block)
{
    if (!block) {
        BasicAssertFailed("Invalid parameter not satisfying: block", __FILE_NAME__, __LINE__, __func__);
        return nullptr;
    }
    Ref<ZipFileManagerBuilder> builder = ZipFileManagerBuilder::Create();
    block(*builder);
    return RefPtr<ZipFileManager>(builder->build());
}

void ZipFileManager::PrepareEngineForWorker()
{
    (void)ZipLimits::Current();
    // One byte is enough to make the checksum code run; the result is thrown away.
    static const uint8_t kByte = 0;
    (void)PlatformZipHelper::CalculateCRC({ &kByte, 1 });
    // Relies on the codes being consecutive, 23 to 29. A new code outside that range would not
    // have its text loaded here.
    for (int64_t code = ZipFileErrorManager::kFileNotFound; code <= ZipFileErrorManager::kDamaged; ++code)
        (void)ZipFileErrorManager::errorWithCode(code);
}

const OfficeFileManager& ZipFileManager::manager() const
{
    return m_fileManager ? *m_fileManager : OfficeFileManager::defaultManager();
}

uint64_t ZipFileManager::progressCounter() const
{
    return m_progress->counter;
}

Timer* ZipFileManager::progressTimer() const
{
    return m_progress->timer.get();
}

void ZipFileManager::startTimer()
{
    m_timerStarted = true;
    // The posted block captures this shared pointer rather than the manager, which may be gone by
    // the time the loop runs it.
    std::shared_ptr<Progress> progress = m_progress;
    RunLoop* loop = &m_loop;
    m_loop.PostFromAnyThread([progress, loop] {
        // Once a stop has run, a timer scheduled here would have nothing left to end it before its
        // last tick.
        if (progress->stopped)
            return;
        progress->counter = 0;
        // The timer's action holds the state weakly: the state holds the
        // timer, and a loop that ends before the stop ran frees both.
        std::weak_ptr<Progress> weak = progress;
        progress->timer = loop->ScheduleTimer(kProgressInterval, true, [weak](Timer&) {
            if (std::shared_ptr<Progress> alive = weak.lock())
                alive->tick();
        });
    });
}

void ZipFileManager::stopTimer()
{
    // Posted after the start, so it never overtakes it.
    std::shared_ptr<Progress> progress = m_progress;
    m_loop.PostFromAnyThread([progress] { progress->stop(); });
}

void ZipFileManager::updateProgress()
{
    m_progress->tick();
}

// The removal happens at once on the calling thread, while the timer's stop is only queued, so a
// last tick may still be reported after the folder is gone.
void ZipFileManager::handleErrorWithOutputDirectory(const String& outputDirectory)
{
    manager().removeItemAtPath(outputDirectory);
    stopTimer();
}

// Common exit for failures after startTimer. A null outputDirectory means no folder was made, so
// there is nothing to remove. It returns false so that callers can end with "return fail(...)",
// and the error is dropped when the caller passed no place for it.
bool ZipFileManager::fail(RefPtr<DomainError>* out, Ref<DomainError> error, const String* outputDirectory)
{
    if (outputDirectory)
        handleErrorWithOutputDirectory(*outputDirectory);
    else
        stopTimer();
    m_outputDirectory = nullptr;
    if (out)
        *out = std::move(error);
    return false;
}

bool ZipFileManager::decompress(RefPtr<DomainError>* error)
{
    // A missing block is a caller's mistake, not an archive error: it is reported by the assertion
    // and leaves the error argument untouched.
    if (!m_inputBlock) {
        BasicAssertFailed("Invalid parameter not satisfying: self.inputBlock", __FILE_NAME__, __LINE__, __func__);
        return false;
    }
    if (!m_outputBlock) {
        BasicAssertFailed("Invalid parameter not satisfying: self.outputBlock", __FILE_NAME__, __LINE__, __func__);
        return false;
    }
    m_skipped.clear();
    m_outputDirectory = nullptr;
    // Comes before the timer and the folder exist, so a plain return is enough and there is
    // nothing to undo.
    if (RefPtr<DomainError> missing = ZipFileErrorManager::errorWithFilePath(m_path.get(), manager())) {
        if (error)
            *error = std::move(missing);
        return false;
    }
    // From here on an exit has to stop the timer, either through fail or by calling stopTimer.
    startTimer();

    // A folder that cannot be made fails here, before any entry is tried.
    RefPtr<String> output = ZipFileHelper::outputDirectoryWithPath(*m_path, manager());
    if (!output || !manager().createDirectoryAtPath(*output))
        return fail(error, ZipFileErrorManager::errorWithCode(ZipFileErrorManager::kCannotWrite), nullptr);
    m_outputDirectory = output;

    // The archive is read after the output folder exists, so a null result must also remove that
    // folder; passing it to fail does this.
    RefPtr<ZipFile> zip = m_inputBlock();
    if (RefPtr<DomainError> unreadable = ZipFileErrorManager::errorWithZipFile(zip.get()))
        return fail(error, Ref<DomainError>(*unreadable), output.get());

    // The declared sizes of what will be written, against the budget, before
    // anything is: each entry then inflates to no more than it declares.
    uint64_t total = 0;
    const uint32_t count = zip->GetCount();
    // Skips entries without stored bytes and links, as neither is written. An entry with an unsafe
    // name still counts, because names are judged in the second pass.
    for (uint32_t index = 0; index < count; ++index) {
        const ZippedFile& entry = *zip->GetZippedFileAt(index);
        if (entry.GetFileData()->GetLength() == 0 || entry.IsSymbolicLink())
            continue;
        total += entry.GetUncompressedSize();
        // Tested after each addition, so the sum stops at the first excess. With a budget of 100,
        // sizes 60 and 50 reach 110 and fail before a byte is written; exactly 100 passes.
        if (entry.GetUncompressedSize() > ZipLimits::Current().maxInflatedSize || total > m_maxTotalBytes)
            return fail(error, ZipFileErrorManager::errorWithCode(ZipFileErrorManager::kTooLarge), output.get());
    }

    for (uint32_t index = 0; index < count; ++index) {
        const ZippedFile& entry = *zip->GetZippedFileAt(index);
        // Asked before the empty-entry test, so even an encrypted entry without bytes ends the
        // unpacking. Entries written earlier go with the folder.
        if (RefPtr<DomainError> encrypted = ZipFileErrorManager::errorWithZippedFile(entry))
            return fail(error, Ref<DomainError>(*encrypted), output.get());
        // Folder entries and empty files produce nothing.
        if (entry.GetFileData()->GetLength() == 0)
            continue;
        RefPtr<DomainError> failure;
        if (!decompressZippedFile(entry, *output, &failure))
            return fail(error,
                failure ? Ref<DomainError>(*failure)
                        : ZipFileErrorManager::errorWithCode(ZipFileErrorManager::kCannotWrite),
                output.get());
    }
    // The fraction follows elapsed ticks, not entries, so a quick unpacking ends without the
    // callback having heard 1.0.
    stopTimer();
    return true;
}

bool ZipFileManager::decompressZippedFile(
    const ZippedFile& entry, const String& outputDirectory, RefPtr<DomainError>* error)
{
    const String* name = entry.GetFilePath();
    const std::string shown = name ? name->UTF8() : std::string();
    // A null result also covers an entry without a name, which is why name can be dereferenced
    // below. The trailing slash is gone from this copy, so the folder test further down looks at
    // the original name.
    RefPtr<String> relative = ZipFileHelper::safeRelativePathOfEntry(entry);
    if (!relative) {
        m_skipped.push_back({ shown, "a name that leaves the folder" });
        return true;
    }
    if (entry.IsSymbolicLink()) {
        m_skipped.push_back({ shown, "a symbolic link" });
        return true;
    }
    // A folder entry that carries bytes is still a folder entry.
    if (name->View().back() == u'/')
        return true;
    // Fills the error if one is wanted and returns false, so each failing branch is a single
    // return.
    auto fault = [error](int64_t code) {
        if (error)
            *error = ZipFileErrorManager::errorWithCode(code);
        return false;
    };
    // An entry such as "a.txt" sits directly in the output folder, which decompress has already
    // made, so only nested names need folders.
    if (relative->View().find(u'/') != std::u16string_view::npos
        && !ZipFileHelper::createDirectoryForZippedFileAtPath(*relative, outputDirectory, manager()))
        return fault(ZipFileErrorManager::kCannotWrite);
    Ref<String> target
        = String::Create(std::u16string(outputDirectory.View()) + u"/" + std::u16string(relative->View()));
    ZipEntryError why = ZipEntryError::None;
    // Captures the entry and the local why by reference, so the output block must use it during
    // the call and not keep it for later.
    const ZipEntryPieces pieces = [&entry, &why](const PlatformZipHelper::PieceSink& sink) {
        return ZipHelper::ExtractZippedFileInPieces(&entry, sink, &why);
    };
    const bool written = m_outputBlock(*target, pieces);
    // Both answers are needed: an output block may report success although extraction stopped with
    // an error recorded in why.
    if (written && why == ZipEntryError::None)
        return true;
    // The extraction error is looked at before the output's own answer, since a bad entry can make
    // the output fail too and would otherwise be reported as a write error. With why at None, the
    // refusal came without an extraction error and code 27 is right.
    if (why == ZipEntryError::TooLarge)
        return fault(ZipFileErrorManager::kTooLarge);
    if (why != ZipEntryError::None)
        return fault(ZipFileErrorManager::kDamaged);
    return fault(ZipFileErrorManager::kCannotWrite);
}

} // namespace kelmo
