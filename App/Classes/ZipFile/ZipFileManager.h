#pragma once

// Unpacks one ZIP archive of the container into a new folder beside it.
// A ZipFileManagerBuilder gathers the archive's path and three callbacks:
// the input reads and parses the archive, the output writes one entry
// (its bytes fed piece by piece, so no entry is held whole), the progress
// hears a fraction once a second on the main loop. A manager serves one
// unpacking.
//
// What an archive from outside cannot do: write outside the output folder
// (entries whose names are absolute, hold "..", ".", "\", a drive letter
// or a control character are skipped), make a link (link entries are
// skipped), make the output larger than its budget (the declared sizes
// are summed first; each entry inflates to at most its declared size and
// is checked against its CRC-32), or leave a part of itself behind: a
// write that fails, an encrypted or damaged entry, remove the output folder
// with all that was written and fail with the error of ZipFileErrorManager.
//
// decompress runs on the caller's thread (the browser's is a background
// one); the timer, progressCounter and the progress callback live on the
// main loop. The engine's ZIP reader keeps process-wide caps (ZipLimits)
// and lazily made tables: ZipFileManager::PrepareEngineForWorker touches
// them on the main thread before any worker starts, since the engine
// takes no locks.

#include "App/Classes/ZipFile/ZipFileErrorManager.h"

#include "Engine/Base/Zip/PlatformZipHelper.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Platform/Foundation/DomainError.h"
#include "Platform/Foundation/RunLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class OfficeFileManager;
class ZipFileManager;

// Feeds an entry's bytes to the sink piece by piece; false when they could
// not all be given (the sink refused one, or the entry is damaged).
using ZipEntryPieces = std::function<bool(const PlatformZipHelper::PieceSink& sink)>;

class ZipFileManagerBuilder final : public Object {
public:
    using ProgressBlock = std::function<void(double)>;
    using InputBlock = std::function<RefPtr<ZipFile>()>;
    // The target path and the entry's bytes; YES when the target now holds
    // every byte (a target left unwritten or half written answers NO).
    using OutputBlock = std::function<bool(const String& target, const ZipEntryPieces& pieces)>;

    static Ref<ZipFileManagerBuilder> Create() { return adoptRef(new ZipFileManagerBuilder()); }

    RefPtr<String> path;
    ProgressBlock progressBlock;
    InputBlock inputBlock;
    OutputBlock outputBlock;
    // Checks of paths and folders; the default manager unless set.
    const OfficeFileManager* fileManager = nullptr;
    // The loop the timer runs on; UIApplication's unless set.
    RunLoop* mainLoop = nullptr;
    // The most the entries written may declare in all.
    uint64_t maxTotalBytes = uint64_t(16) << 30;

    Ref<ZipFileManager> build() const;

private:
    ZipFileManagerBuilder() = default;
};

class ZipFileManager final : public Object {
public:
    static constexpr double kProgressInterval = 1.0;
    static constexpr uint64_t kProgressTicks = 30;

    // Makes a builder, hands it to block, builds the manager. A missing
    // block is a programming error (reported, and no manager: null).
    static RefPtr<ZipFileManager> zipFileManagerWithBlock(const std::function<void(ZipFileManagerBuilder&)>& block);
    ~ZipFileManager() override;

    // Touches, on the main thread, the engine's state a worker's unpacking
    // reads (the ZIP caps, the CRC and inflate tables, the localised texts).
    static void PrepareEngineForWorker();

    // Unpacks the archive; YES on success. On failure the error (when error
    // is given) says why, and nothing of the output folder is left.
    bool decompress(RefPtr<DomainError>* error);

    // The timer's action (main loop): stops the timer at the 30th tick,
    // hands progressCounter / 30 to the progress callback, counts on.
    void updateProgress();
    // Removes the output folder with its contents and stops the timer.
    void handleErrorWithOutputDirectory(const String& outputDirectory);
    // Writes one entry into the output folder; NO with the error when the
    // unpacking must stop. A skipped entry answers YES.
    bool decompressZippedFile(const ZippedFile& entry, const String& outputDirectory, RefPtr<DomainError>* error);

    // An entry left out on purpose and why ("unsafe name", "link").
    struct SkippedEntry {
        std::string name; // the entry's name, as UTF-8
        std::string reason;
    };
    const std::vector<SkippedEntry>& skippedEntries() const { return m_skipped; }
    // The folder the last decompress unpacked into (null before or when it
    // failed before choosing one).
    const String* outputDirectory() const { return m_outputDirectory.get(); }

    const String* path() const { return m_path.get(); }
    // Main loop only.
    uint64_t progressCounter() const;
    Timer* progressTimer() const;

private:
    friend class ZipFileManagerBuilder;
    struct Progress;
    explicit ZipFileManager(const ZipFileManagerBuilder& builder);
    void startTimer();
    void stopTimer();
    const OfficeFileManager& manager() const;
    bool fail(RefPtr<DomainError>* out, Ref<DomainError> error, const String* outputDirectory);

    RefPtr<String> m_path;
    ZipFileManagerBuilder::ProgressBlock m_progressBlock;
    ZipFileManagerBuilder::InputBlock m_inputBlock;
    ZipFileManagerBuilder::OutputBlock m_outputBlock;
    const OfficeFileManager* m_fileManager;
    RunLoop& m_loop;
    uint64_t m_maxTotalBytes;
    std::shared_ptr<Progress> m_progress;
    bool m_timerStarted = false;
    std::vector<SkippedEntry> m_skipped;
    RefPtr<String> m_outputDirectory;
};

} // namespace kelmo
