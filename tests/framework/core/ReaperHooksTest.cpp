/*
 * Runs a processor inside faked hosts and checks what it asks of REAPER and what it takes from it.
 * The fake API functions write their calls to the global reaper record or read their answers from
 * it; the processor reaches them through a VST3 host context or a VST2 callback. The loaded
 * function table is shared by the whole process, so the fixture clears it around each test. The
 * last tests need no REAPER and cover instance names and vendor calls.
 */
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/LiveProcessorRegistry.h"
#include "framework/core/VeltmoorAudioPlayHead.h"
#include "support/FakeHostInfo.h"
#include "TestProcessor.h"

using namespace testprocessor;

namespace
{
// What the fake REAPER was asked to do, and what it answers.
struct FakeReaper
{
    std::vector<std::string> calls;
    std::string trackName, takeName;
    int audioRunning = 0;
};

// Global because the API consists of plain function pointers, which carry no object to record
// into.
FakeReaper reaper;
int trackObject, takeObject;
// Handles are only compared and never read through, so the address of any distinct object will do.
auto* const track = reinterpret_cast<platform::MediaTrack*> (&trackObject);
auto* const take = reinterpret_cast<platform::MediaItem_Take*> (&takeObject);

// The value is not checked. What counts is that the function is offered, since a REAPER without it
// is dropped.
double getCursorPosition() { return 0.0; }
void onPlayButton() { reaper.calls.push_back ("OnPlayButton"); }
void onStopButton() { reaper.calls.push_back ("OnStopButton"); }
void onRecord() { reaper.calls.push_back ("CSurf_OnRecord"); }
void onStop() { reaper.calls.push_back ("CSurf_OnStop"); }
void goStart() { reaper.calls.push_back ("CSurf_GoStart"); }
int audioIsRunning() { return reaper.audioRunning; }

void setEditCurPos (double time, bool moveView, bool seekPlay)
{
    // The flags become words, so a call reads for example "SetEditCurPos 12.5 view play".
    reaper.calls.push_back ("SetEditCurPos " + juce::String (time).toStdString() + (moveView ? " view" : "")
                            + (seekPlay ? " play" : ""));
}

const char* getTakeName (platform::MediaItem_Take* item)
{
    // Any other take gets null, so a wrong handle cannot produce a name.
    return item == take ? reaper.takeName.c_str() : nullptr;
}

bool getSetTrackString (platform::MediaTrack* t, const char* key, char* buffer, bool set)
{
    // Answers only a read of this track's name; a write, another key or another track is refused.
    if (t != track || std::strcmp (key, "P_NAME") != 0 || set)
        return false;

    std::strcpy (buffer, reaper.trackName.c_str());
    return true;
}

bool setProjectMarker3 (platform::ReaProject*, int index, bool isRegion, double position, double, const char* name, int)
{
    reaper.calls.push_back ("SetProjectMarker3 " + std::to_string (index) + (isRegion ? " region " : " marker ")
                            + juce::String (position).toStdString() + " " + name);
    return true;
}

// Returns a new map each time, so a test can erase entries to imitate a REAPER that lacks them.
std::map<std::string, void*> allFunctions()
{
    return {
        { "GetCursorPosition", reinterpret_cast<void*> (&getCursorPosition) },
        { "OnPlayButton", reinterpret_cast<void*> (&onPlayButton) },
        { "OnStopButton", reinterpret_cast<void*> (&onStopButton) },
        { "CSurf_OnRecord", reinterpret_cast<void*> (&onRecord) },
        { "CSurf_OnStop", reinterpret_cast<void*> (&onStop) },
        { "CSurf_GoStart", reinterpret_cast<void*> (&goStart) },
        { "SetEditCurPos", reinterpret_cast<void*> (&setEditCurPos) },
        { "GetTakeName", reinterpret_cast<void*> (&getTakeName) },
        { "GetSetMediaTrackInfo_String", reinterpret_cast<void*> (&getSetTrackString) },
        { "Audio_IsRunning", reinterpret_cast<void*> (&audioIsRunning) },
        { "SetProjectMarker3", reinterpret_cast<void*> (&setProjectMarker3) },
    };
}

void* find (const std::map<std::string, void*>& functions, const char* name)
{
    // An unlisted name gives null, which is how the loader learns that a function is missing.
    const auto it = functions.find (name);
    return it == functions.end() ? nullptr : it->second;
}

// REAPER's VST3 host context, which is also its IReaperHostApplication.
class FakeReaperApplication : public platform::IReaperHostApplication
{
public:
    explicit FakeReaperApplication (std::map<std::string, void*> offered = allFunctions()) : functions (std::move (offered)) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** object) override
    {
        if (! Steinberg::FUnknownPrivate::iidEqual (requested, platform::reaperHostApplicationIid()))
            return Steinberg::kNoInterface;

        // A successful query hands over a reference, which the processor has to release later.
        addRef();
        *object = this;
        return Steinberg::kResultOk;
    }

    // Only counts: the object lives on the test's stack and is not deleted when the count drops.
    Steinberg::uint32 PLUGIN_API addRef() override { return (Steinberg::uint32) ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return (Steinberg::uint32) --references; }

    void* PLUGIN_API getReaperApi (Steinberg::FIDString name) override
    {
        ++lookups;
        return find (functions, name);
    }

    void* PLUGIN_API getReaperParent (Steinberg::uint32 kind) override
    {
        // Kind 1 asks for the track and kind 2 for the take; anything else has no parent.
        return kind == 1 ? static_cast<void*> (track) : kind == 2 ? static_cast<void*> (take) : nullptr;
    }

    std::map<std::string, void*> functions;
    // The one initial reference is the test's own, so 2 means that a processor holds on and 1 that
    // it has let go. The lookups show whether the table was loaded through this object.
    int references = 1, lookups = 0;
};

// Another host's context: offers nothing of REAPER's.
class OtherHostContext : public Steinberg::FUnknown
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// A host play head at a fixed time.
class HostPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSeconds (3.5);
        return info;
    }
};

void setReaperHost (VeltmoorAudioProcessor& processor)
{
    auto info = std::make_unique<testsupport::FakeHostInfo>();
    info->reaper = true;
    processor.setHostInfo (std::move (info));
}

VeltmoorAudioProcessor::VeltmoorAudioPlayHead& playHeadOf (VeltmoorAudioProcessor& processor)
{
    // Setting a null host play head makes the processor install its own wrapper, which the cast
    // below depends on.
    if (processor.getPlayHead() == nullptr)
        processor.setPlayHead (nullptr);

    return *dynamic_cast<VeltmoorAudioProcessor::VeltmoorAudioPlayHead*> (processor.getPlayHead());
}

void driveTransport (VeltmoorAudioProcessor& processor)
{
    auto& head = playHeadOf (processor);
    // The order is fixed, because the tests compare the whole list of recorded calls with it.
    head.transportPlay (true);
    head.transportPlay (false);
    head.transportRecord (true);
    head.transportRecord (false);
    head.transportRewind();
    head.transportSeek (12.5);
}
} // namespace

// The REAPER table is process-wide and loaded once; every test starts without it.
class ReaperHooks : public testing::Test
{
protected:
    void SetUp() override { forgetReaper(); }
    void TearDown() override { forgetReaper(); }

    static void forgetReaper()
    {
        platform::ReaperApi::shared() = {};
        // Without this the next context would skip loading and find an empty table. Clearing the
        // record as well stops names and calls from leaking into the next test.
        platform::ReaperApi::sharedLoaded() = false;
        reaper = {};
    }
};

//==============================================================================
TEST_F (ReaperHooks, OutsideReaperEveryHookIsANoOp)
{
    TestProcessor processor;
    const auto name = processor.instanceName;
    OtherHostContext otherHost;
    bool callbackUsed = false;

    // Null, a foreign context and a callback from a host not known as REAPER must all leave the
    // processor without a context, and the callback must not even be tried.
    processor.receiveVst3HostContext (nullptr);
    processor.receiveVst3HostContext (&otherHost);
    processor.handleVstHostCallbackAvailable ([&] (juce::int32, juce::int32, juce::pointer_sized_int, void*, float) {
        callbackUsed = true;
        return (juce::pointer_sized_int) 0;
    });
    EXPECT_FALSE (processor.hasReaperContext());
    EXPECT_FALSE (callbackUsed);

    // Even with a table loaded by another instance, this one has no context.
    platform::ReaperApi::shared().load ([] (const char* n) { return find (allFunctions(), n); });
    // A name that would turn up in instanceName if the processor used the shared table without a
    // context of its own.
    reaper.trackName = "Drums";
    driveTransport (processor);
    processor.prepareToPlay (48000.0, 512);

    EXPECT_FALSE (playHeadOf (processor).canControlTransport());
    EXPECT_TRUE (reaper.calls.empty());
    EXPECT_EQ (processor.instanceName, name);
}

TEST_F (ReaperHooks, PlayHeadPassesTheHostsPositionThrough)
{
    TestProcessor processor;
    HostPlayHead host;

    processor.setPlayHead (nullptr);
    ASSERT_NE (processor.getPlayHead(), nullptr);
    // The wrapper is installed even without a host play head and then reports no position.
    EXPECT_FALSE (processor.getPlayHead()->getPosition().hasValue());

    processor.setPlayHead (&host);
    const auto position = processor.getPlayHead()->getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_EQ (*position->getTimeInSeconds(), 3.5);
}

TEST_F (ReaperHooks, Vst3ReaperDrivesTheTransportAndIsReleasedWithTheProcessor)
{
    // Outlives the processor in the inner scope, so that the count can be read after its
    // destructor has run.
    FakeReaperApplication application;
    {
        TestProcessor processor;
        processor.receiveVst3HostContext (&application);
        ASSERT_TRUE (processor.hasReaperContext());
        EXPECT_EQ (application.references, 2);
        EXPECT_TRUE (playHeadOf (processor).canControlTransport());

        driveTransport (processor);
        const std::vector<std::string> expected { "OnPlayButton", "OnStopButton", "CSurf_OnRecord",
                                                  "CSurf_OnStop", "CSurf_GoStart", "SetEditCurPos 12.5 view play" };
        EXPECT_EQ (reaper.calls, expected);

        // The product editor's markers go through the same table.
        platform::ReaperApi::shared().SetProjectMarker3 (nullptr, 3, false, 2.25, 0.0, "cue", 0);
        EXPECT_EQ (reaper.calls.back(), "SetProjectMarker3 3 marker 2.25 cue");
    }
    EXPECT_EQ (application.references, 1);
}

TEST_F (ReaperHooks, TransportCallsNeedEveryFunctionTheyUse)
{
    auto functions = allFunctions();
    // Play and stop depend on each other: without OnStopButton, OnPlayButton is not called either.
    // Record and seek use other functions and still work.
    functions.erase ("OnStopButton");
    functions.erase ("CSurf_GoStart");
    FakeReaperApplication application (functions);
    TestProcessor processor;
    processor.receiveVst3HostContext (&application);

    driveTransport (processor);
    const std::vector<std::string> expected { "CSurf_OnRecord", "CSurf_OnStop", "SetEditCurPos 12.5 view play" };
    EXPECT_EQ (reaper.calls, expected);
}

TEST_F (ReaperHooks, AReaperWithoutCursorPositionIsDroppedAgain)
{
    auto functions = allFunctions();
    functions.erase ("GetCursorPosition");
    FakeReaperApplication application (functions);
    TestProcessor processor;

    processor.receiveVst3HostContext (&application);
    // GetCursorPosition is required. Without it the context is given up and its reference
    // returned, hence the count of 1.
    EXPECT_FALSE (processor.hasReaperContext());
    EXPECT_EQ (application.references, 1);
    EXPECT_FALSE (playHeadOf (processor).canControlTransport());
}

TEST_F (ReaperHooks, TheApiIsLoadedOncePerProcess)
{
    FakeReaperApplication first, second;
    TestProcessor a, b;

    a.receiveVst3HostContext (&first);
    b.receiveVst3HostContext (&second);

    // All 17 functions are asked for, including those the fake does not offer. The second
    // processor finds the table loaded and looks up nothing, but still holds a reference to its
    // own context.
    EXPECT_EQ (first.lookups, 17);
    EXPECT_EQ (second.lookups, 0);
    EXPECT_TRUE (b.hasReaperContext());
    EXPECT_EQ (second.references, 2);
}

TEST_F (ReaperHooks, Vst2CallbackLooksFunctionsAndParentsUp)
{
    std::vector<juce::int32> indices;
    // Stands in for the host's callback: one index looks up a function by the name in ptr, the
    // other returns a parent object, with value 1 for the track. Other opcodes get 0.
    auto callback = [&] (juce::int32 opcode, juce::int32 index, juce::pointer_sized_int value, void* ptr,
                         float) -> juce::pointer_sized_int {
        if (opcode != (juce::int32) 0xDEADBEEF)
            return 0;

        indices.push_back (index);

        if (index == (juce::int32) 0xDEADF00D)
            return reinterpret_cast<juce::pointer_sized_int> (find (allFunctions(), static_cast<const char*> (ptr)));

        if (index == (juce::int32) 0xDEADF00E && value == 1)
            return reinterpret_cast<juce::pointer_sized_int> (track);

        return 0;
    };

    TestProcessor processor;
    // Has to come before the callback is offered, since a host not known as REAPER is never called
    // back.
    setReaperHost (processor);
    processor.handleVstHostCallbackAvailable (callback);
    ASSERT_TRUE (processor.hasReaperContext());
    // Just the function lookups so far; the parent track is not requested until a name is needed.
    EXPECT_EQ (indices.size(), 17u);

    reaper.trackName = "Vocals";
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.instanceName, "Test Product \"Vocals\" (1)");
}

//==============================================================================
TEST_F (ReaperHooks, TheTakeOrTrackNameIsTakenOnce)
{
    struct Case
    {
        std::string take, track;
        juce::String first, afterTrackRename;
    };

    const juce::String utf8Name (juce::CharPointer_UTF8 ("Test Product \"B\xc3\xa4ss\" (1)"));
    // A take name wins over the track name, and bytes are read as UTF-8. Once a name is taken it
    // stays, even after the track is renamed.
    const Case cases[] = {
        { "", "B\xc3\xa4ss", utf8Name, utf8Name },
        { "Take 3", "Drums", "Test Product \"Take 3\" (1)", "Test Product \"Take 3\" (1)" },
        // Nothing to take yet: the name stays the system's, so a later one is taken.
        { "", "", "Test Product (1)", "Test Product \"Renamed\" (1)" },
    };

    for (const auto& c : cases)
    {
        // The fixture resets only between tests, so each case clears the table and the names left
        // by the one before.
        forgetReaper();
        FakeReaperApplication application;
        TestProcessor processor;
        processor.receiveVst3HostContext (&application);
        reaper.takeName = c.take;
        reaper.trackName = c.track;

        juce::MemoryBlock state;
        // Saving the state is one occasion for taking the name; prepareToPlay below is another.
        processor.getStateInformation (state);
        EXPECT_EQ (processor.instanceName, c.first) << c.track;
        // The name counts as automatic only while nothing has been taken, and that is what leaves
        // it open to a later one.
        EXPECT_EQ (processor.autoInstanceName, c.first == "Test Product (1)");

        reaper.trackName = "Renamed";
        // With the take name gone, only the renamed track could still supply a name.
        reaper.takeName = "";
        processor.prepareToPlay (48000.0, 512);
        EXPECT_EQ (processor.instanceName, c.afterTrackRename) << c.track;
    }
}

TEST_F (ReaperHooks, TransportStateComesFromReaperWhenItIsThere)
{
    FakeReaperApplication application;
    TestProcessor processor;
    processor.receiveVst3HostContext (&application);

    processor.prepareToPlay (48000.0, 512);
    reaper.audioRunning = 0;
    // Prepared but not running, and further down released but running: the answer follows REAPER
    // and not the processor's own prepare state.
    EXPECT_FALSE (processor.isTransportRunning());
    processor.setLatencyDeferred (100);
    processor.latencyHoldBack.tellWhatIsDue();
    EXPECT_EQ (processor.getLatencySamples(), 100);

    processor.releaseResources();
    reaper.audioRunning = 1;
    EXPECT_TRUE (processor.isTransportRunning());
    // While the transport runs the new latency is held back, whereas the 100 above could be
    // reported at once.
    processor.setLatencyDeferred (200);
    EXPECT_TRUE (processor.latencyHoldBack.latencyPending());
}

//==============================================================================
TEST_F (ReaperHooks, InstancesGetTheSmallestFreeSuffix)
{
    auto first = std::make_unique<TestProcessor>();
    auto second = std::make_unique<TestProcessor>();
    auto third = std::make_unique<TestProcessor>();
    EXPECT_EQ (first->instanceName, "Test Product (1)");
    EXPECT_EQ (second->instanceName, "Test Product (2)");
    EXPECT_EQ (third->instanceName, "Test Product (3)");
    EXPECT_TRUE (third->autoInstanceName);

    // Frees suffix 2 while 1 and 3 stay in use, so the next instance has to fill the gap instead
    // of becoming 4.
    second.reset();
    TestProcessor fourth;
    EXPECT_EQ (fourth.instanceName, "Test Product (2)");
}

TEST_F (ReaperHooks, RenamesKeepNamesUnique)
{
    struct Case
    {
        juce::String otherName, rename, expected;
        bool automatic;
    };

    // The processor starts as "Test Product (2)", since the other one is (1). A free name is taken
    // as it is, even an empty one. If it is in use, a trailing number is replaced by a free
    // suffix, so "Lead 2" becomes "Lead (1)"; without such a number the rename is refused.
    const Case cases[] = {
        { "Lead", "Bass", "Bass", false },
        { "Lead", "Lead", "Test Product (2)", true },       // refused: the old name stays
        { "Lead 2", "Lead 2", "Lead (1)", false },
        { " 7", " 7", "Test Product (1)", true },          // empty base: the product name
        { "Mix", "", "", false },
    };

    for (const auto& c : cases)
    {
        TestProcessor other, processor;
        // Also gives up "Test Product (1)", which is why the case with the empty base can receive
        // that name.
        other.setInstanceName (c.otherName, false);
        processor.setInstanceName (c.rename, false);
        EXPECT_EQ (processor.instanceName, c.expected) << c.rename;
        EXPECT_EQ (processor.autoInstanceName, c.automatic) << c.rename;
    }
}

//==============================================================================
TEST_F (ReaperHooks, VendorCallsAnswerSteppingAndTextConversion)
{
    struct Case
    {
        juce::int32 call;
        int parameter;
        const char* text;
        juce::pointer_sized_int expectedResult;
        const char* expectedText;
    };

    // 0xBEEF means the call was handled, 0 that it was not. Call 8 accepts enable and quality but
    // not cutoff. Call 27 replaces the text by its normalised value with six decimals, or empties
    // it if it cannot be read. Call 9 is unknown and leaves the text alone.
    const Case cases[] = {
        { 8, enable, "", 0xBEEF, "" },
        { 8, quality, "", 0xBEEF, "" },
        { 8, cutoff, "", 0, "" },
        { 27, gain, "6", 0xBEEF, "0.625000" },
        { 27, enable, "On", 0xBEEF, "1.000000" },
        { 27, gain, "loud", 0xBEEF, "" },
        { 9, gain, "6", 0, "6" },
    };

    TestProcessor processor;

    for (const auto& c : cases)
    {
        // Input and output at once: the call reads the text from here and writes its answer over
        // it.
        char buffer[256] = {};
        std::strcpy (buffer, c.text);
        EXPECT_EQ (processor.handleVstManufacturerSpecific (c.call, c.parameter, buffer, 0.0f), c.expectedResult)
            << c.call << " " << c.parameter;
        EXPECT_STREQ (buffer, c.expectedText) << c.call << " " << c.parameter << " " << c.text;
    }

    // A null text is still answered as handled, with nothing read or written.
    EXPECT_EQ (processor.handleVstManufacturerSpecific (27, gain, nullptr, 0.0f), 0xBEEF);
}
