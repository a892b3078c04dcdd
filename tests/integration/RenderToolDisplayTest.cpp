// The render tool shows no window, and neither it nor a plug-in in it opens an X display,
// whatever DISPLAY names: a render goes on when the server there goes away (an ssh -X
// session or a desktop session ended), where Xlib would end the tool at once, past every
// cleanup, with its staged output and temporary folder left behind.
#include <csignal>

#include "integration/OwnVirtualDisplay.h"
#include "integration/RenderToolRun.h"

namespace integration
{
namespace
{
const char* const plugins[] { GRAVORA_VST3_PATH, GRAVORA_LV2_PATH };

// The tool's environment with DISPLAY naming the display given, a library preloaded and
// the variables that steer it.
juce::StringArray preloadedIn (const OwnVirtualDisplay& display, const char* library, const juce::StringArray& variables)
{
    juce::StringArray environment { "DISPLAY=" + display.name(), juce::String ("LD_PRELOAD=") + library };
    environment.addArray (variables);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's runtime must come first of the libraries, the preloaded one comes before it.
    environment.add ("ASAN_OPTIONS=verify_asan_link_order=0");
#endif
    return environment;
}

// With the guard preloaded, which refuses every connection to an X server and notes it in the log.
juce::StringArray guardedIn (const OwnVirtualDisplay& display, const juce::File& log)
{
    return preloadedIn (display, GRAVORA_X_CONNECT_GUARD_PATH, { "GRAVORA_X_CONNECT_LOG=" + log.getFullPathName() });
}
} // namespace

// A running display in DISPLAY: none of the tool's ways, nor the plug-ins it loads, tries
// to reach it, or any other (":0.0" among them).
TEST_F (RenderTool, TriesToOpenNoDisplayWhateverDisplayNames)
{
    const OwnVirtualDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "needs Xvfb";
    const auto log = config.root().getChildFile ("x-connects.log"), errors = config.root().getChildFile ("errors.txt");
    const auto generated = folder.getChildFile ("generated.wav"), output = folder.getChildFile ("out.wav");
    const juce::StringArray runs[] { { "--list", plugins[0] },
                                     { "--list", plugins[1] },
                                     { plugins[0], input.getFullPathName(), output.getFullPathName() },
                                     { plugins[1], input.getFullPathName(), output.getFullPathName() },
                                     { "--inspect", input.getFullPathName() },
                                     { "--generate", generated.getFullPathName(), "1" } };
    for (const auto& arguments : runs)
    {
        SCOPED_TRACE (arguments.joinIntoString (" "));
        StartedTool tool (arguments, errors, guardedIn (display, log));
        EXPECT_EQ (tool.wait().exitCode, 0) << errors.loadFileAsString();
    }
    EXPECT_EQ (log.loadFileAsString(), "");
}

// The display in DISPLAY stopped while the tool renders: the render ends as it would have
// without it, the same output to the bit, nothing left behind. The tool stops itself as it
// stages its output, the plug-in loaded and prepared, and renders on once the display is
// gone: on a loaded machine a test that looks for the staged file can miss it, as the
// render of a few seconds lasts a tenth of a second.
TEST_F (RenderTool, ARenderOutlivesTheDisplayItWasStartedWith)
{
    const auto state = folder.getChildFile ("state"), expected = folder.getChildFile ("expected.wav"),
               output = folder.getChildFile ("out.wav"), errors = config.root().getChildFile ("errors.txt");
    for (const auto* plugin : plugins)
    {
        SCOPED_TRACE (plugin);
        const juce::StringArray options { plugin };
        auto saving = options;
        saving.addArray ({ input.getFullPathName(), expected.getFullPathName(), "--save-state", state.getFullPathName() });
        StartedTool withoutDisplay (saving, errors, { "DISPLAY" });
        ASSERT_EQ (withoutDisplay.wait().exitCode, 0) << errors.loadFileAsString();

        OwnVirtualDisplay display;
        if (display.name().isEmpty())
            GTEST_SKIP() << "needs Xvfb";
        auto loading = options;
        loading.addArray ({ input.getFullPathName(), output.getFullPathName(), "--load-state", state.getFullPathName() });
        StartedTool tool (loading, errors,
                          preloadedIn (display, GRAVORA_STOP_WHEN_CREATED_PATH, { "GRAVORA_STOP_WHEN_CREATED=.out_temp" }));
        ASSERT_TRUE (waitFor ([&tool] { return tool.hasStopped() || tool.hasEnded(); }))
            << "the tool has not staged its output after " << tool.cpuSeconds() << " s of CPU";
        ASSERT_TRUE (tool.hasStopped()) << "the tool ended before it staged its output: " << errors.loadFileAsString();
        EXPECT_TRUE (outputStaged());
        display.stop();
        tool.signal (SIGCONT);
        EXPECT_EQ (tool.wait().exitCode, 0) << errors.loadFileAsString();
        EXPECT_EQ (errors.loadFileAsString(), "");
        EXPECT_TRUE (output.hasIdenticalContentTo (expected));
        EXPECT_FALSE (outputStaged());
        EXPECT_EQ (leftInTemporaryFolder(), juce::StringArray());
    }
}
} // namespace integration
