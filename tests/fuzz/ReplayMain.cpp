// Runs a fuzz target once over every file of the folders it is given, without libFuzzer:
// the test build replays the seed corpora and kept crashes under its own compiler and
// sanitizers. A folder that does not exist holds nothing; no input at all is a failure.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

int main (int argc, char** argv)
{
    LLVMFuzzerInitialize (&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
        if (std::filesystem::is_directory (argv[i]))
            for (const auto& entry : std::filesystem::directory_iterator (argv[i]))
                if (entry.is_regular_file())
                    inputs.push_back (entry.path());
    std::sort (inputs.begin(), inputs.end());
    for (const auto& path : inputs)
    {
        // named first, so that a crash shows which input it was
        std::cout << path.string() << std::endl;
        std::ifstream file (path, std::ios::binary);
        const std::vector<std::uint8_t> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput (bytes.data(), bytes.size());
    }
    fuzzsupport::finish();
    std::cout << inputs.size() << " inputs replayed" << std::endl;
    return inputs.empty() ? 1 : 0;
}
