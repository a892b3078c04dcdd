/*
 * Runs the render tool as a child process for the integration tests and prepares the files and
 * environment those runs need. runCommand blocks and returns captured output, while StartedTool
 * spawns a child that a test can signal, poll and measure. The state shared by StartedTool's
 * methods is pid: it is positive from a successful spawn until wait() reaps the child, and -1
 * otherwise. The polling methods leave the child unreaped, so wait() can still collect its status
 * afterwards.
 */
#include "integration/RenderToolRun.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace integration
{
ToolRun runCommand (const juce::StringArray& command, int stream)
{
    juce::ChildProcess child;
    if (! child.start (command, stream))
        return {};
    ToolRun run;
    // Reading comes before waiting: a child that fills the pipe would block on its write and never
    // finish. The 60 s limit therefore starts only after the stream has closed. On a failed start
    // or a timeout the exit code stays -1.
    run.output = child.readAllProcessOutput();
    if (child.waitForProcessToFinish (60000))
        run.exitCode = (int) child.getExitCode();
    return run;
}

ToolRun runTool (const juce::StringArray& arguments, int stream)
{
    juce::StringArray command { GRAVORA_RENDER_PATH };
    command.addArray (arguments);
    return runCommand (command, stream);
}

bool waitFor (const std::function<bool()>& happened)
{
    const auto giveUp = juce::Time::getMillisecondCounter() + 60000;
    // The condition is tested again after each sleep and before the clock, so something that
    // happens during the last sleep still counts.
    while (! happened())
    {
        if (juce::Time::getMillisecondCounter() > giveUp)
            return false;
        juce::Thread::sleep (10);
    }
    return true;
}

namespace
{
// The test's environment with the changes given, as StartedTool takes them.
std::vector<std::string> environmentWith (const juce::StringArray& changes)
{
    // Both forms of change yield a name here, so an inherited variable being set is dropped too
    // and cannot appear twice. With "A=1" and "B", the inherited A and B both go, and only "A=1"
    // is added back below.
    juce::StringArray names;
    for (const auto& change : changes)
        names.add (change.upToFirstOccurrenceOf ("=", false, false));
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (! names.contains (juce::String (*variable).upToFirstOccurrenceOf ("=", false, false)))
            variables.emplace_back (*variable);
    for (const auto& change : changes)
        if (change.containsChar ('='))
            variables.push_back (change.toStdString());
    return variables;
}

// The pointers refer into the strings of words, which must outlive them unchanged. The closing
// null marks the end of the list for posix_spawn.
std::vector<char*> pointersTo (std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (auto& word : words)
        pointers.push_back (word.data());
    pointers.push_back (nullptr);
    return pointers;
}
} // namespace

StartedTool::StartedTool (const juce::StringArray& arguments, const juce::File& errors,
                          const juce::StringArray& environment, const juce::File& output)
{
    std::vector<std::string> words { GRAVORA_RENDER_PATH };
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    auto variables = environmentWith (environment);
    const auto argv = pointersTo (words), envp = pointersTo (variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // These opens take effect in the child only, leaving the test's own streams alone. O_TRUNC
    // means that a file reused for several runs holds just the latest run's text.
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO,
                                      output == juce::File() ? "/dev/null" : output.getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, errors.getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    if (posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        pid = child;
    posix_spawn_file_actions_destroy (&actions);
}

StartedTool::~StartedTool()
{
    // Waiting after the kill reaps the child, so no zombie is left behind.
    if (pid > 0)
    {
        ::kill (pid, SIGKILL);
        wait();
    }
}

bool StartedTool::running() const
{
    // With WNOHANG, waitid also returns 0 when nothing has changed, and si_pid left at zero is
    // what tells that case apart. WNOWAIT keeps the status for wait(). A stopped child still
    // counts as running, since only WEXITED is asked for.
    siginfo_t info {};
    return pid > 0 && ::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

void StartedTool::signal (int number) const
{
    // The guard matters: kill with a pid of -1 would signal every process the test is allowed to
    // signal.
    if (pid > 0)
        ::kill (pid, number);
}

namespace
{
// Whether the child is in the state asked for, leaving it to be waited for.
bool childIs (int pid, int state)
{
    siginfo_t info {};
    return pid > 0 && ::waitid (P_PID, (id_t) pid, &info, state | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}
} // namespace

bool StartedTool::hasStopped() const { return childIs (pid, WSTOPPED); }

// True only between the child's end and wait(), which resets pid.
bool StartedTool::hasEnded() const { return childIs (pid, WEXITED); }

double StartedTool::cpuSeconds() const
{
    // /proc/PID/stat: the name in parentheses, then fields from the state on; user and
    // system time are the 14th and 15th fields, in clock ticks.
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    // The text after the last parenthesis starts with a space, so fields[0] is empty and fields[n]
    // is field n + 2 of the file: the 14th and 15th are fields[12] and fields[13]. At 100 ticks a
    // second, 250 + 50 ticks give 3.0.
    const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
    if (pid <= 0 || fields.size() < 14)
        return 0.0;
    return (double) (fields[12].getLargeIntValue() + fields[13].getLargeIntValue()) / (double) sysconf (_SC_CLK_TCK);
}

StartedTool::Ended StartedTool::wait()
{
    Ended ended;
    int status = 0;
    struct rusage usage {};
    if (pid <= 0 || ::wait4 (pid, &status, 0, &usage) != pid)
        return ended;
    // Once reaped, the number may be given to another process, so it is forgotten before signal()
    // or the destructor could use it.
    pid = -1;
    // An exit with 1 gives 1; an end by SIGTERM (15) gives 143.
    ended.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    ended.peakKilobytes = usage.ru_maxrss;
    return ended;
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat format;
    // JUCE's reader takes no missing stream.
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return {};
    // The reader takes over the stream, and the true argument has the stream deleted if no reader
    // can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    juce::WavAudioFormat format;
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    // The writer owns the stream only if it is created, so the stream is lent here and released
    // after the null check. On failure the unique_ptr still frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), 48000.0, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

void RenderTool::SetUp()
{
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (temporaryFolder.createDirectory());
    if (const char* previous = std::getenv ("TMPDIR"))
        previousTemporaryFolder = previous;
    // Set before the first run, because the tool inherits the test's environment.
    setenv ("TMPDIR", temporaryFolder.getFullPathName().toRawUTF8(), 1);
    // long enough for the signal to come through the plug-in's delay
    ASSERT_EQ (runTool ({ "--generate", input.getFullPathName(), "3", "48000" }, juce::ChildProcess::wantStdOut).exitCode,
               0);
}

void RenderTool::TearDown()
{
    // A variable that was absent is removed again, not left set to an empty string.
    if (previousTemporaryFolder.has_value())
        setenv ("TMPDIR", previousTemporaryFolder->c_str(), 1);
    else
        unsetenv ("TMPDIR");
}

juce::StringArray RenderTool::leftInTemporaryFolder() const
{
    juce::StringArray names;
    for (const auto& file : temporaryFolder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (file.getFileName());
    return names;
}

juce::File RenderTool::longProgramme()
{
    const auto programme = folder.getChildFile ("programme.wav");
    // EXPECT_EQ is used because ASSERT_EQ cannot appear in a function that returns a value.
    EXPECT_EQ (runTool ({ "--generate", programme.getFullPathName(), "30", "48000" }, juce::ChildProcess::wantStdOut).exitCode,
               0);
    return programme;
}

bool RenderTool::outputStaged() const
{
    return folder.findChildFiles (juce::File::findFiles, false, ".out_temp*").size() > 0;
}

ToolRun RenderTool::render (const juce::StringArray& options, const char* plugin, const juce::File& output)
{
    auto arguments = options;
    arguments.addArray ({ plugin, input.getFullPathName(), output.getFullPathName() });
    return runTool (arguments, juce::ChildProcess::wantStdErr);
}
} // namespace integration
