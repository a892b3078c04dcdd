#include "product/microscope/MicroscopeMeshBuilder.h"

MicroscopeMeshBuilder::MicroscopeMeshBuilder (MicroscopeMesh& grooveMesh, MicroscopeMesh& discModelMesh, std::function<void()> built,
                                              Read read)
    : groove (grooveMesh), discModel (discModelMesh), onBuilt (std::move (built)), onRead (std::move (read)),
      thread ([this] { run(); })
{
}

MicroscopeMeshBuilder::~MicroscopeMeshBuilder()
{
    stop();
    thread.join();
}

void MicroscopeMeshBuilder::stop()
{
    stopRequested = true;
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }
    changed.notify_all();
}

void MicroscopeMeshBuilder::request (Request next)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        pending = std::move (next);
    }
    changed.notify_all();
}

void MicroscopeMeshBuilder::waitUntilIdle()
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait (guard, [this] { return stopping || (! pending && ! building); });
}

void MicroscopeMeshBuilder::run()
{
    for (;;)
    {
        Request job;
        {
            std::unique_lock<std::mutex> guard (lock);
            changed.wait (guard, [this] { return stopping || pending.has_value(); });
            if (stopping)
                return;
            job = std::move (*pending);
            pending.reset();
            building = true;
        }

        const bool built = job.grooveMode || job.coarsePoints != nullptr;
        if (job.grooveMode)
            buildGroove (job);
        else if (built)
            buildDiscModel (*job.coarsePoints, job.geometry, discModel.coarse, buildStop);
        job = {}; // the points go with the last holder
        if (built && ! stopped())
            onBuilt();

        {
            const std::lock_guard<std::mutex> guard (lock);
            building = false;
        }
        changed.notify_all();
    }
}

// A read that has not reached the message thread yet, or did after the request was made,
// holds more of what the view needs than the groove the request carries: reading it all
// again would take the recording's lock for nothing.
void MicroscopeMeshBuilder::startFromLastRead (Request& job)
{
    if (job.groove == nullptr || job.grooveSerial != lastReadSerial)
        lastRead.reset();
    else if (lastRead != nullptr)
        job.groove = lastRead;
}

// One read at most, before the build, of all the build needs; built, the ribbon no longer
// needs the view it glides from: at rest the groove holds what the view alone asks, else the
// blocks of a closer view passed on the way (nearly all of a long groove, zooming out) would
// stay as long as the view does. What the two leave is handed over once.
void MicroscopeMeshBuilder::buildGroove (Request& job)
{
    startFromLastRead (job);
    const auto given = job.groove;
    if (given == nullptr || ! given->readsMore())
    {
        buildRibbon (job);
        return;
    }
    const auto blocks = given->blocksFor (job.need);
    const auto& kept = blocks.viewAlone;
    if (! given->holdsAll (blocks.needed))
        hold (job, blocks.needed);
    if (stopped())
        return;
    buildRibbon (job);
    // Only a trim: a read that failed is not tried again here.
    if (job.groove->holdsAll (kept) && ! job.groove->holdsOnly (kept))
        hold (job, kept);
    if (job.groove == given || stopped())
        return;
    lastRead = job.groove;
    lastReadSerial = job.grooveSerial;
    if (onRead)
        onRead (job.grooveSerial, job.groove);
}

void MicroscopeMeshBuilder::hold (Request& job, const std::vector<bool>& blocks)
{
    if (auto next = job.groove->holding (blocks, buildStop))
        job.groove = std::make_shared<const MicroscopeGroove> (std::move (*next));
}

void MicroscopeMeshBuilder::buildRibbon (const Request& job)
{
    auto& handOver = groove.standard;
    if (job.groove != nullptr)
    {
        buildGrooveRibbon (*job.groove, job.detail, handOver, buildStop);
    }
    else
    {
        handOver.writePair().release();
        handOver.publish();
    }
    // What comes back is an emptied build or one never drawn: a ribbon is as large as its
    // groove, so none is kept aside for the next build.
    handOver.writePair().release();
}
