// Writes every gallery entry whose name contains the filter (all without one) as
// NAME@100.png, NAME@125.png and NAME@150.png into the output folder.
//   gravora_screenshots OUTPUT_FOLDER [FILTER]

#include <iostream>

#include "Gallery.h"
#include "support/VirtualDisplay.h"

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to a file that exists, so the old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: gravora_screenshots OUTPUT_FOLDER [FILTER]\n";
        return 2;
    }

    testsupport::prepareVirtualDisplay();
    // Lives to the end of main: the entries create components, which need JUCE's GUI running.
    juce::ScopedJuceInitialiser_GUI juce;
    // A relative folder is taken from the working directory; an absolute one is used as given.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const juce::String filter = argc > 2 ? juce::String (argv[2]) : juce::String();
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    int written = 0;
    for (const auto& entry : Gallery::entries())
    {
        if (filter.isNotEmpty() && ! entry.name.contains (filter))
            continue;

        for (auto [scale, suffix] : { std::pair (1.0f, "@100"), std::pair (1.25f, "@125"), std::pair (1.5f, "@150") })
        {
            const auto file = folder.getChildFile (entry.name + suffix + ".png");
            if (! writePng (entry.render (scale), file))
            {
                // Ends the run at the first failure; pictures written before it stay in the
                // folder.
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                return 1;
            }
            ++written;
        }
    }

    std::cout << written << " pictures in " << folder.getFullPathName() << "\n";
    // An empty gallery is a failure, but a filter that matches nothing still returns 0.
    return written > 0 || filter.isNotEmpty() ? 0 : 1;
}
