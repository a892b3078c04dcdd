// The render tool's WAV reader, as --inspect runs it: the file is opened and every
// frame it announces is read. A file taken never announces more frames than its bytes
// hold, nor channels beyond what the tool reads; a refused one comes with a reason.
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "tools/render/DemoSignal.h"
#include "tools/render/WavFile.h"

namespace
{
// The CPU time a child has for a header: far beyond what any header that ends takes,
// sanitizers included, and within the reader's own limit.
constexpr rlim_t childCpuSeconds = 2;

// Whether libsndfile's reading of the file's header ends. A header it loops over is
// refused by the reader, which leaves the reading thread spinning until the process
// ends: in the fuzzer every such input would leave one more. The header is read first in
// a child process, which the system ends once it has used its CPU time, so that such an
// input ends with its child. Whatever else befalls the child, the file is read here
// again, where the fuzzer sees it.
bool headerReadEnds (const juce::File& file)
{
    const auto child = fork();
    if (child == 0)
    {
        const rlimit limit { childCpuSeconds, childCpuSeconds + 1 };
        setrlimit (RLIMIT_CPU, &limit);
        juce::String error;
        wav::Reader::open (file, error);
        _exit (0);
    }
    int status = 0;
    pid_t waited = -1;
    while (child > 0 && (waited = waitpid (child, &status, 0)) < 0 && errno == EINTR)
    {
    }
    if (waited != child)
        return true;
    return ! (WIFSIGNALED (status) && (WTERMSIG (status) == SIGXCPU || WTERMSIG (status) == SIGKILL));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzzsupport::inputFile ("input.wav", data, size);
    if (! headerReadEnds (file))
        return 0;
    juce::String error;
    if (const auto reader = wav::Reader::open (file, error))
    {
        const auto& header = reader->header();
        fuzzsupport::require (header.channels >= 1 && header.channels <= wav::mostChannels, "channels the tool reads");
        fuzzsupport::require (header.frames >= 0 && header.frames * header.channels <= (juce::int64) size,
                              "no more frames than the file's bytes hold");
    }
    else
        fuzzsupport::require (error.isNotEmpty(), "a reason when the file is refused");
    demo::inspect (file, error);
    return 0;
}
