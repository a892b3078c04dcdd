#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "product/microscope/MicroscopeMesh.h"
#include "product/microscope/MicroscopeMeshBuilders.h"

// Builds the groove ribbon and the disc model on a thread of its own, so that a long side
// (a disc model of hundreds of thousands of points) never holds the message thread. The
// builds cross to the OpenGL thread through the meshes' hand-overs.
class MicroscopeMeshBuilder
{
public:
    // What to build: the groove's ribbon in a detail, or the disc model of the coarse
    // points on a disc. The points are shared, never copied. Groove mode without a groove
    // lets go of the ribbon: an empty build replaces it. A groove that does not hold what
    // need asks is read first, and the build uses it; built, it keeps what the view alone
    // asks, not the view it glides from. A request for the groove the builder read last
    // starts from that read, which may not have reached whoever asked yet.
    struct Request
    {
        bool grooveMode = true;
        std::shared_ptr<const MicroscopeGroove> groove;
        std::uint64_t grooveSerial = 0; // which groove: a new one has a new serial
        GrooveRibbonDetail detail;
        MicroscopeGroove::Need need;
        std::shared_ptr<const std::vector<CoarseModelPoint>> coarsePoints;
        DiscModelGeometry geometry;
    };

    // On the builder's thread: built after each build is published, read with a groove
    // read for a request and the serial of the groove it was read from.
    using Read = std::function<void (std::uint64_t grooveSerial, std::shared_ptr<const MicroscopeGroove> groove)>;
    MicroscopeMeshBuilder (MicroscopeMesh& grooveMesh, MicroscopeMesh& discModelMesh, std::function<void()> built,
                           Read read = {});
    ~MicroscopeMeshBuilder();

    // Any thread: a request replaces one that has not started yet.
    void request (Request next);

    // Any thread: the build in progress ends within a chunk of its work, publishing nothing,
    // and nothing more is built. The destructor does the same, then waits for the thread.
    void stop();

    // Waits until every request made so far is built (for tests and benchmarks).
    void waitUntilIdle();

private:
    void run();
    void startFromLastRead (Request& job);
    void buildGroove (Request& job);
    void hold (Request& job, const std::vector<bool>& blocks);
    void buildRibbon (const Request& job);
    bool stopped() const noexcept { return stopRequested.load (std::memory_order_relaxed); }

    MicroscopeMesh& groove;
    MicroscopeMesh& discModel;
    std::function<void()> onBuilt;
    Read onRead;

    std::mutex lock;
    std::condition_variable changed;
    std::optional<Request> pending;
    bool building = false, stopping = false;
    // Read by the build in progress between chunks, without the lock.
    std::atomic<bool> stopRequested { false };
    const MicroscopeBuildStop buildStop { [this] { return stopped(); } };
    // The builder's thread only: the groove it read last, and that groove's serial.
    std::shared_ptr<const MicroscopeGroove> lastRead;
    std::uint64_t lastReadSerial = 0;
    std::thread thread;
};
