#include <cstdio>
#include <cstdlib>

#include <juce_events/juce_events.h>

#include "DemoSignal.h"
#include "Interruption.h"
#include "NoDisplay.h"
#include "NumberText.h"
#include "PluginLoader.h"
#include "QuotedText.h"
#include "Renderer.h"
#include "RunFolder.h"
#include "StandardOutput.h"

namespace
{
const char* const usage =
    "usage:\n"
    "  gravora_render [options] <plugin.vst3|plugin.lv2> <in.wav> <out.wav>\n"
    "      --block N          block size (default 512)\n"
    "      --set Name=Value   set a parameter by name, value as the plug-in shows it (repeatable)\n"
    "      --program P        select a program by name or index\n"
    "      --load-state F     start from a state --save-state wrote, to repeat a render exactly\n"
    "      --save-state F     after rendering, write the plug-in's state as the host saves it\n"
    "      --keep-latency     write the plug-in's raw output; by default it is lined up with the input\n"
    "  gravora_render [--load-state F] [--program P] [--set Name=Value] --list <plugin>\n"
    "      list parameters, with the values a render would start from, and programs\n"
    "  gravora_render --generate <out.wav> [seconds] [rate]\n"
    "  gravora_render --inspect <file.wav>\n"
    "exit status: 0 done, 1 refused or failed (with the reason on stderr), 128 and the signal's number\n"
    "stopped by SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE (nothing half-written is left; a second\n"
    "signal but SIGPIPE ends the tool at once)\n"
    "the full reference: docs/render-tool.md\n";

// 1, or 128 and the signal's number when a signal stopped the tool, as a shell tells it.
int fail (const juce::String& message)
{
    std::fprintf (stderr, "error: %s\n", message.toRawUTF8());
    return Interruption::signal() != 0 ? 128 + Interruption::signal() : 1;
}

juce::File fileArgument (const juce::String& text)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (text);
}

// Reads the render options; returns false with a reason in error.
bool parseRenderOptions (const juce::StringArray& args, RenderOptions& options, juce::String& error)
{
    juce::StringArray positional;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((arg == "--block" || arg == "--set" || arg == "--program" || arg == "--load-state" || arg == "--save-state")
            && ! hasValue)
        {
            error = arg + " needs a value";
            return false;
        }
        if (arg == "--block")
        {
            const auto size = NumberText::whole (args[++i], 1, 65536);
            if (! size.has_value())
            {
                error = "--block takes a whole number of frames from 1 to 65536, not " + QuotedText::of (args[i]);
                return false;
            }
            options.blockSize = *size;
        }
        else if (arg == "--set")
        {
            const auto assignment = args[++i];
            if (! assignment.containsChar ('='))
            {
                error = "--set expects Name=Value, got " + QuotedText::of (assignment);
                return false;
            }
            options.parameters.emplace_back (assignment.upToFirstOccurrenceOf ("=", false, false).trim(),
                                             assignment.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (arg == "--program")
            options.program = args[++i];
        else if (arg == "--load-state")
            options.stateInput = fileArgument (args[++i]);
        else if (arg == "--save-state")
            options.stateOutput = fileArgument (args[++i]);
        else if (arg == "--keep-latency")
            options.keepLatency = true;
        else if (arg == "--list")
            options.listOnly = true;
        else if (arg.startsWith ("--"))
        {
            error = "unknown option " + QuotedText::of (arg);
            return false;
        }
        else
            positional.add (arg);
    }
    const int needed = options.listOnly ? 1 : 3;
    if (positional.size() != needed)
    {
        error = juce::String ("expected ") + (options.listOnly ? "a plug-in" : "a plug-in, an input and an output file");
        return false;
    }
    options.plugin = fileArgument (positional[0]);
    if (! options.listOnly)
    {
        options.input = fileArgument (positional[1]);
        options.output = fileArgument (positional[2]);
    }
    return true;
}

int generate (const juce::StringArray& args)
{
    if (args.size() < 2 || args.size() > 4)
        return fail ("--generate needs an output file, and may take seconds and a rate");
    const auto seconds = args.size() > 2 ? NumberText::decimal (args[2]) : 5.0;
    const auto rate = args.size() > 3 ? NumberText::whole (args[3], 1, 1 << 30) : 48000;
    juce::String error;
    if (! seconds.has_value() || ! rate.has_value())
        error = "--generate takes a number of seconds and a whole number of frames a second";
    return error.isEmpty() && demo::writeProgramme (fileArgument (args[1]), *rate, *seconds, error) ? 0 : fail (error);
}

int run (const juce::StringArray& args)
{
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h")
    {
        StandardOutput::print (juce::String (usage).trimEnd());
        return args.isEmpty() ? 1 : 0;
    }

    juce::String error;
    if (args[0] == "--generate")
        return generate (args);
    if (args[0] == "--inspect")
    {
        if (args.size() != 2)
            return fail ("--inspect needs one WAV file");
        return demo::inspect (fileArgument (args[1]), error) ? 0 : fail (error);
    }

    RenderOptions options;
    if (! parseRenderOptions (args, options, error))
        return fail (error + "\n" + usage);
    Renderer renderer;
    return renderer.run (options, error) ? 0 : fail (error);
}

// Made before any thread, as it points $TMPDIR at itself, and removed after JUCE is gone.
int runInItsFolder (int argc, char** argv)
{
    const RunFolder runFolder;
    juce::String error;
    // One that came while the tool removed what earlier runs left.
    if (Interruption::stop (error))
        return fail (error);
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    // Caught, not left to end the process, so that what the render holds is released on the
    // way out: its staged file and JUCE's LV2 hosting folder are removed.
    try
    {
        return run (args);
    }
    catch (const std::exception& failure)
    {
        return fail (juce::String ("stopped: ") + failure.what());
    }
}

// Ends the tool once all it made is gone: a line stdout lost fails a run that went well,
// and a signal that came after the run (its output in place) is told after its "wrote"
// line, with the signal's status; from that last look on, one ends the tool at once, told
// the same way (Interruption::settle).
[[noreturn]] void finish (int status)
{
    juce::String error;
    const bool linesOut = StandardOutput::close (error);
    if (! linesOut)
        std::fprintf (stderr, "error: %s\n", error.toRawUTF8());
    Interruption::settle();
    if (status == 0 && Interruption::stop (error))
        status = fail (error);
    else if (status == 0 && ! linesOut)
        status = 1;
    std::exit (status);
}
} // namespace

int main (int argc, char** argv)
{
    // Before anything is opened: no file may take a closed stdout's number.
    StandardOutput::keepStandardDescriptors();
    // Each line out as it ends, for whatever prints through stdio: a second signal ends the
    // tool through raise(), which flushes no buffer.
    std::setvbuf (stdout, nullptr, _IOLBF, BUFSIZ);
    NoDisplay::forThisProcess();
    PluginLoader::useATemporaryFolderLilvReads();
    Interruption::catchSignals();
    finish (runInItsFolder (argc, argv));
}
