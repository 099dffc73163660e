/*
 * Builds, on first use, the one world that the embedding tests share, and gives each test its own
 * host screen inside it. World() opens a container under a scratch folder, hands it to KelmoAPI
 * and only then lets threads ask for the delegate. HostStack puts a navigation controller in the
 * world's window and takes it out again, while RecordingHost logs callbacks and undoes an
 * embedding when the document closes.
 */
#include "EmbeddingSupport.h"

#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/OtherSources/KelmoAPI.h"
#include "Platform/Container/ContainerLog.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace kelmo::test {

void RecordingHost::pushController(UIViewController& controller, bool animated)
{
    lines.push_back("pushController");
    lastPushed = &controller;
    showPushedController(*this, controller, animated);
}

void RecordingHost::documentWasClosed(SpreadSheetObject&)
{
    lines.push_back("documentWasClosed");
    // An embedded editor leaves the host's view with its session.
    if (lastPushed && lastPushed->parentViewController() == this) {
        lastPushed->view()->removeFromSuperview();
        lastPushed->removeFromParentViewController();
    }
    RootViewController::setOpenSheet(nullptr);
}

EmbeddingWorld& World()
{
    static EmbeddingWorld* world = [] {
        // The world is never deleted; at exit only its scratch folder is removed.
        auto* made = new EmbeddingWorld();
        SetContainerLogSink([](const std::string&) {});
        char pattern[] = "/tmp/kelmo-embed-XXXXXX";
        if (!::mkdtemp(pattern))
            std::abort();
        made->scratch = pattern;
        ContainerError error;
        made->container = SecureContainer::Open(made->scratch + "/root", made->harness.runLoop(), &error);
        if (!made->container)
            std::abort();
        made->documents = made->container->root().hostPath() + "/Documents";
        std::filesystem::create_directories(made->documents);
        KelmoAPI::UseContainer(*made->container);
        // The first calls race: every thread waits for the others, then asks.
        constexpr int kThreads = 16;
        std::atomic<int> ready { 0 };
        made->firstAnswers.assign(kThreads, nullptr);
        std::vector<std::thread> threads;
        for (int index = 0; index < kThreads; ++index)
            threads.emplace_back([&ready, made, index] {
                ready.fetch_add(1);
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                // Each thread writes its own slot of a vector that already has its full size, so
                // no lock is needed.
                made->firstAnswers[size_t(index)] = KelmoAPI::appDelegate();
            });
        for (std::thread& thread : threads)
            thread.join();
        made->delegate = KelmoAPI::appDelegate();
        std::atexit([] { std::filesystem::remove_all(World().scratch); });
        return made;
    }();
    return *world;
}

HostStack::HostStack()
{
    World().harness.window().setRootViewController(navigation.get());
    World().harness.advance(0.1);
}

HostStack::~HostStack()
{
    RootViewController::setOpenSheet(nullptr);
    World().harness.window().setRootViewController(nullptr);
    World().harness.advance(0.5);
}

} // namespace kelmo::test
