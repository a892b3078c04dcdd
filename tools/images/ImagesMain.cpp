// Draws every picture the plug-in embeds into one folder:
//     gravora_images OUTPUT_FOLDER FONT_FOLDER
// FONT_FOLDER holds the Open Sans copies the build embeds. The output is the same on every run.
#include <iostream>

#include "EditorBackgrounds.h"
#include "GeneratorFonts.h"
#include "LedStrips.h"
#include "LogoPaths.h"
#include "LogoSvg.h"
#include "MicroscopeTextures.h"
#include "ProductIcons.h"
#include "TurntableImages.h"

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: gravora_images OUTPUT_FOLDER FONT_FOLDER\n";
        return 2;
    }
    const auto here = juce::File::getCurrentWorkingDirectory();
    int result = 0;
    {
        const GeneratorFonts fonts (here.getChildFile (argv[2]));
        ImageOutput output (here.getChildFile (argv[1]));
        if (fonts.getError().isEmpty())
        {
            drawLedStrips (output);
            drawEditorBackgrounds (output);
            drawTurntableImages (output);
            drawMicroscopeTextures (output, fonts);
            writeLogoSvg (output, fonts);
            writeLogoPaths (output, fonts);
            drawProductIcons (output);
        }
        for (const auto& error : { fonts.getError(), output.getError() })
            if (error.isNotEmpty())
            {
                std::cerr << "gravora_images: " << error << "\n";
                result = 1;
            }
    }
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
