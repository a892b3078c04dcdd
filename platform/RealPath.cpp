#include "platform/RealPath.h"

#include <cstdlib>
#include <memory>

#include "platform/FileStatus.h"

namespace platform
{
namespace
{
// As many links in a row as the kernel follows before it gives up (ELOOP).
constexpr int maxLinksInARow = 40;
} // namespace

juce::File realPath (const juce::File& path)
{
    if (path.getFullPathName().isEmpty())
        return {};
    const std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (path.getFullPathName().toRawUTF8(), nullptr),
                                                                &std::free);
    return resolved != nullptr ? juce::File (juce::String::fromUTF8 (resolved.get())) : juce::File();
}

juce::File realPlace (const juce::File& path)
{
    const auto folder = realPath (path.getParentDirectory());
    return folder != juce::File() ? folder.getChildFile (path.getFileName()) : juce::File();
}

juce::File writtenPlace (const juce::File& path)
{
    // Each link's target is read relative to its resolved folder, as the kernel reads it.
    auto place = realPlace (path);
    for (int links = 0; fileStatus (place, Links::notFollowed).kind == FileStatus::Kind::link; ++links)
    {
        if (links == maxLinksInARow)
            return {};
        place = realPlace (place.getLinkedTarget());
    }
    return place;
}
} // namespace platform
