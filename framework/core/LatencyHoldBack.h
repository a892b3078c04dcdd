#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include <juce_events/juce_events.h>

// The latency the product asks for, and when the host learns of it. Most hosts take a
// change only while their transport stands still: one made while it plays is held back,
// and reaches the host once it stops, whether an editor is open or not.
//
// The thread that tells the host a change that waited is the one its wrapper reads the
// latency on: in LV2 the render call (JUCE's wrapper hands the host the latency at the end
// of each run), elsewhere the message loop, where no lock of ours is held (JUCE's VST3
// wrapper tells the host before it returns, and a host such as Ardour then waits for its
// render call). An offline VST3 render is told in the render call too, which a busy
// message thread would leave with the old latency. Other threads only mark a change as
// due. Preparing and releasing tell at once: nothing renders then. The editor reads this
// state and never changes it.
//
// Every request is numbered, and the latency the host is to have is the newest request
// that may be told: a thread that read a request another has replaced since tells the
// newer one, never its own (the message loop's turn against a host's release and prepare).
// One thread at a time tells the host, as JUCE's latency and its listener calls are not
// made for two. No thread ever waits for another's tell either: the host may wait in a
// tell for the thread that prepares the plug-in, or for its render call. So the thread that
// takes the teller's place tells until the host has the newest request, gives the place up
// and looks once more; a thread that finds the place taken leaves its request to the
// teller, which tells it as soon as its call into the host returns. The teller's own
// thread, back in a tell from inside its call (a host that prepares again there), tells at
// once.
class LatencyHoldBack : private juce::Timer
{
public:
    // How the host takes a latency change; asked at each decision, as the host info may change.
    struct HostManner
    {
        // The wrapper hands the host the latency at the end of each render call.
        bool renderCallTells = false;
        // The host renders offline through a wrapper that tells it from any thread (JUCE's
        // VST3 wrapper passes the change on through its own message thread): nothing plays in
        // real time that a tell could hold up, and the host may read the latency as soon as
        // the call returns, before that thread has had its turn.
        bool offlineRenderCallTells = false;
        // The host takes a change while it plays.
        bool takesChangesWhilePlaying = false;
        // The wrapper prepares only once: a change held until the next prepare would never arrive.
        bool preparesOnce = false;
        // The host's own answer whether its audio runs, where it gives one.
        std::optional<bool> audioRunning;
    };

    // The processor, as the hold-back sees it.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual bool preparedToPlay() const = 0;
        virtual HostManner latencyHostManner() const = 0;
        // Never called by two threads at once.
        virtual void tellHostLatency (int samples) = 0;
    };

    explicit LatencyHoldBack (Owner& owner);
    ~LatencyHoldBack() override;

    // Any thread: the latency the product now has. The same value again changes nothing.
    void request (int samples);
    // Nothing renders (preparing, or not prepared): tells samples now and drops whatever waited.
    void tellAtOnce (int samples);

    // The base's prepareToPlay and releaseResources. A release tells a change that was due
    // and drops one that waited for the transport.
    void prepared();
    void released();

    // Audio thread: the host's transport as the render call's play head tells it (nothing
    // when it tells nothing), at the start of the call; and the end of the call.
    void followTransport (std::optional<bool> playing);
    void renderCallEnds();

    // The message loop's turn (a timer while prepared): tells a change that is due, unless
    // the render call tells or the transport has started meanwhile.
    void tellWhatIsDue();

    // What the editor and the tests read.
    int requestedLatency() const { return samplesOf (requested); }
    int toldLatency() const { return samplesOf (toTell); }
    // Tests: runs on the teller's thread before each call into the host.
    std::function<void()> beforeTellHook;

    // A change waits for the host's transport to stop.
    bool latencyPending() const { return held; }
    // The latency that waits for the transport, unless the host has it already.
    std::optional<int> waitingLatency() const;

private:
    enum class Transport { unknown, stopped, playing };

    // A request: its number in the high half, its latency in the low half, so that one
    // atomic read gives both.
    using Request = std::uint64_t;
    static int samplesOf (Request request) { return (int) (std::uint32_t) request; }
    static std::uint32_t numberOf (Request request) { return (std::uint32_t) (request >> 32); }
    static bool isNewer (Request request, Request than) { return (std::int32_t) (numberOf (request) - numberOf (than)) > 0; }

    Owner& owner;
    // The product's latest request, the newest one the host may have now, and the one the
    // teller last handed the host.
    std::atomic<Request> requested { 0 }, toTell { 0 }, hostHas { 0 };
    // The thread that tells the host now; none while no thread does.
    std::atomic<std::thread::id> teller {};
    std::atomic<bool> held { false }, due { false };
    // As the play head last told a render call; unknown until then and after a release.
    std::atomic<Transport> transport { Transport::unknown };

    bool renderCallTells() const;
    bool mustWait() const;
    void dueOnceStopped();
    void tellIfDue();
    Request replaceRequest (int samples);
    void tell (Request request);
    void tellUntilTheHostHasTheNewest();
    void timerCallback() override { tellWhatIsDue(); }

    JUCE_DECLARE_NON_COPYABLE (LatencyHoldBack)
};
