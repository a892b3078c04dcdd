#include <cstdio>

#include <juce_events/juce_events.h>

#include "DemoSignal.h"
#include "Renderer.h"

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
    "  gravora_render --list <plugin>                 list parameters and programs\n"
    "  gravora_render --generate <out.wav> [seconds] [rate]\n"
    "  gravora_render --inspect <file.wav>\n";

int fail (const juce::String& message)
{
    std::fprintf (stderr, "error: %s\n", message.toRawUTF8());
    return 1;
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
            options.blockSize = args[++i].getIntValue();
            if (options.blockSize < 1 || options.blockSize > 65536)
            {
                error = "block size must be 1 to 65536";
                return false;
            }
        }
        else if (arg == "--set")
        {
            const auto assignment = args[++i];
            if (! assignment.containsChar ('='))
            {
                error = "--set expects Name=Value, got " + assignment;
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
            error = "unknown option " + arg;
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
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h")
    {
        std::printf ("%s", usage);
        return args.isEmpty() ? 1 : 0;
    }

    juce::String error;
    if (args[0] == "--generate")
    {
        if (args.size() < 2)
            return fail ("--generate needs an output file");
        const double seconds = args.size() > 2 ? args[2].getDoubleValue() : 5.0;
        const double rate = args.size() > 3 ? args[3].getDoubleValue() : 48000.0;
        return demo::writeProgramme (fileArgument (args[1]), rate, seconds, error) ? 0 : fail (error);
    }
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
