// Runs under ThreadSanitizer: the message loop's turn, a host's release and prepare on
// another thread and the LV2 render call all tell the host's latency, which is a plain int,
// as JUCE's is: two threads in a tell at once are a race here.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "framework/core/LatencyHoldBack.h"

namespace
{
// A processor in a host, as the hold-back sees them. The host may act inside a tell, as a
// host that learns of the change from its listener call does.
struct HostedHoldBack final : LatencyHoldBack::Owner
{
    explicit HostedHoldBack (bool lv2)
    {
        manner.renderCallTells = lv2;
        manner.preparesOnce = lv2;
        prepare (0);
    }

    bool preparedToPlay() const override { return isPrepared; }
    LatencyHoldBack::HostManner latencyHostManner() const override { return manner; }

    // As JUCE's AudioProcessor::setLatencySamples: the same value again tells nothing.
    void tellHostLatency (int samples) override
    {
        if (latency == samples)
            return;
        latency = samples;
        told.push_back (samples);
        if (onTell)
            onTell (samples);
    }

    // As the processor's prepareToPlay and releaseResources run them, the product's prepare
    // telling its latency.
    void prepare (int productLatency)
    {
        holdBack.prepared();
        isPrepared = true;
        holdBack.tellAtOnce (productLatency);
    }

    void release()
    {
        isPrepared = false;
        holdBack.released();
    }

    // One render call whose play head tells the transport.
    void render (bool playing)
    {
        holdBack.followTransport (playing);
        holdBack.renderCallEnds();
    }

    LatencyHoldBack::HostManner manner;
    std::atomic<bool> isPrepared { false };
    int latency = 0;
    std::vector<int> told;
    std::function<void (int)> onTell;
    LatencyHoldBack holdBack { *this };
};

// Bounded, so that a test ends when it fails.
void waitFor (const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);
    while (! done() && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
}
} // namespace

// The message loop's turn reads the latency that is due; the host then releases and prepares
// the plug-in, which tells a newer one; then the turn tells what it read. Each time the host
// must keep the newer latency, the one the product has. The hook holds the turn between its
// read and its tell until the host has begun its release.
TEST (LatencyHoldBackThreads, AReleaseAndPrepareDuringAMessageLoopTurnKeepTheirLatency)
{
    HostedHoldBack host (false);
    auto& holdBack = host.holdBack;

    std::atomic<bool> stop { false }, turnTelling { false };
    std::atomic<int> turnsEnded { 0 };
    const auto hostThread = std::this_thread::get_id();
    holdBack.beforeTellHook = [&] {
        if (std::this_thread::get_id() == hostThread)
            return;
        turnTelling = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    };
    std::thread turns ([&] {
        while (! stop)
        {
            holdBack.tellWhatIsDue();
            ++turnsEnded;
            std::this_thread::yield();
        }
    });

    int lost = 0;
    constexpr int rounds = 100;
    for (int round = 0; round < rounds; ++round)
    {
        host.render (false);
        turnTelling = false;
        holdBack.request (1000 + round);
        waitFor ([&] { return turnTelling.load(); });
        host.release();
        host.prepare (2000 + round);
        const int ended = turnsEnded;
        waitFor ([&] { return turnsEnded > ended + 1; }); // a turn in flight has told
        lost += host.latency != holdBack.requestedLatency() ? 1 : 0;
    }
    stop = true;
    turns.join();
    EXPECT_EQ (lost, 0) << "of " << rounds << " rounds the host kept a latency the product had replaced";
    EXPECT_EQ (holdBack.toldLatency(), 2000 + rounds - 1);
}

// A host may wait inside the tell for another of its threads, which restarts its engine and
// so releases and prepares the plug-in: that thread must not wait for the tell in turn. Its
// latency reaches the host once the tell it waited in returns.
TEST (LatencyHoldBackThreads, AHostThatPreparesAgainWhileItWaitsInTheTellGoesOn)
{
    HostedHoldBack host (false);
    auto& holdBack = host.holdBack;

    std::atomic<bool> engineStarted { false }, restarted { false };
    bool restartedWhileWaiting = false;
    std::thread engine;
    holdBack.beforeTellHook = [&] {
        if (engineStarted.exchange (true))
            return;
        engine = std::thread ([&] {
            host.release();
            host.prepare (3000);
            restarted = true;
        });
        waitFor ([&] { return restarted.load(); }); // as the host waits for its engine
        restartedWhileWaiting = restarted;
    };
    host.render (false);
    holdBack.request (1500);
    holdBack.tellWhatIsDue();
    engine.join();

    EXPECT_TRUE (restartedWhileWaiting);
    EXPECT_EQ (host.told, (std::vector<int> { 1500, 3000 }));
    EXPECT_EQ (holdBack.toldLatency(), 3000);
}

// The host learns of the message loop's tell and, inside it, restarts its engine on another
// thread and waits for it (as a host's restartComponent may): the engine releases and
// prepares the plug-in and rolls the transport, in which the product asks for another
// latency. The prepare's latency cannot reach the host while the other thread is in its
// tell, short of waiting for it: it reaches the host as soon as that tell returns, stays
// its latency while the transport rolls, and the later one waits for the transport.
TEST (LatencyHoldBackThreads, APrepareDuringAnotherThreadsTellReachesTheHostAsThatTellReturns)
{
    HostedHoldBack host (false);
    auto& holdBack = host.holdBack;
    host.onTell = [&] (int samples) {
        if (samples != 1000)
            return;
        std::thread ([&] {
            host.release();
            host.prepare (4354);
            host.render (true);
            holdBack.request (2000);
        }).join();
    };

    host.render (false);
    holdBack.request (1000);
    holdBack.tellWhatIsDue(); // the message loop tells 1000, and the host restarts its engine
    EXPECT_EQ (host.told, (std::vector<int> { 1000, 4354 }));
    EXPECT_EQ (holdBack.waitingLatency(), std::optional<int> (2000));

    host.render (false);
    holdBack.tellWhatIsDue();
    EXPECT_EQ (host.latency, 2000);
}

// A host that prepares again from inside the tell, on the same thread, learns the prepare's
// latency before the prepare returns.
TEST (LatencyHoldBackThreads, APrepareFromInsideTheTellOnItsThreadReachesTheHostAtOnce)
{
    HostedHoldBack host (false);
    int afterPrepare = 0;
    host.onTell = [&] (int samples) {
        if (samples != 1000)
            return;
        host.release();
        host.prepare (4354);
        afterPrepare = host.latency;
    };

    host.render (false);
    host.holdBack.request (1000);
    host.holdBack.tellWhatIsDue();
    EXPECT_EQ (afterPrepare, 4354);
    EXPECT_EQ (host.told, (std::vector<int> { 1000, 4354 }));
}

// LV2: the render call tells the product's changes while the host releases and prepares the
// plug-in on another thread, as a host may while its audio thread still runs. Once both
// stop, the next render call leaves the host with the product's latency.
TEST (LatencyHoldBackThreads, TheRenderCallTellsWhileTheHostPreparesOnAnotherThread)
{
    HostedHoldBack host (true);
    auto& holdBack = host.holdBack;
    std::atomic<bool> stop { false };
    std::atomic<int> renders { 0 };

    std::thread audio ([&] {
        for (int block = 0; ! stop || block < 200; ++block)
        {
            holdBack.request (100 + block % 50); // a change from the render call's parameters
            host.render (false);
            ++renders;
        }
    });
    for (int round = 0; round < 200; ++round)
    {
        const int before = renders;
        host.release();
        host.prepare (1000 + round);
        waitFor ([&] { return renders > before; });
    }
    stop = true;
    audio.join();

    host.render (false);
    EXPECT_EQ (holdBack.toldLatency(), holdBack.requestedLatency());
    EXPECT_EQ (host.latency, holdBack.requestedLatency());
}
