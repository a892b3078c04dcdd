/*
 * Writes the disc report as HTML, either to a fixed file that is then opened or to a file the user
 * picks. Both ways go through writeReport() and report trouble through tellFailure(). The file
 * chooser and the question about replacing a file answer later, when the page may already be gone,
 * so their callbacks hold it by a SafePointer and test it first.
 */
#include "product/inspection/InspectionPage.h"

#include "platform/ChooserStartFolder.h"
#include "platform/InFront.h"
#include "product/inspection/DiscReport.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

juce::File InspectionPage::defaultReportFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Veltmoor")
        .getChildFile ("Gravora")
        .getChildFile ("Gravora Report.html");
}

// Returns false without a processor, or when the file cannot be created or written.
bool InspectionPage::writeReport (const juce::File& file)
{
    if (processor == nullptr)
        return false;
    // Creating the file also creates missing parent folders, which the default location may need
    // on first use.
    if (! file.existsAsFile() && ! file.create().wasOk())
        return false;
    // The side settings are stored before the report values are fetched; keep this order.
    processor->postDataValue (ProcessorCommandId::StoreSideSettings, {});
    const auto html = writeDiscReportHtml (*this, processor->getDiscReportValues());
    // The text goes out as UTF-8 without a byte order mark and with CRLF line ends. JUCE writes a
    // temporary file and then swaps it in, so a failed write leaves the old content in place.
    return file.replaceWithText (html, false, false, "\r\n");
}

void InspectionPage::exportProjectReport()
{
    const auto file = defaultReportFile();
    // A report that could not be written is never opened: the file may hold an older one.
    if (! writeReport (file))
    {
        tellFailure ("Project Report", "The report could not be written to " + file.getFullPathName() + ".");
        return;
    }
    // xdg-open may start and still find nothing to open the file with: its exit status tells.
    juce::Component::SafePointer<InspectionPage> self (this);
    // Serves both ways of failing: called below when the opener refuses at once, or by the opener
    // later. It copies the file and holds the page weakly because it can outlive this call.
    const auto notOpened = [self, file]
    {
        if (self != nullptr)
            self->tellFailure ("Project Report",
                               "The report was written to " + file.getFullPathName() + " but could not be opened.");
    };
    if (! fileOpener->open (file, notOpened))
        notOpened();
}

void InspectionPage::exportReportToChosenFile()
{
    juce::String folder;
    getSetting ("lastReportExportDir", "path", folder);
    const auto start = platform::chooserStartFolder (folder);

    // Kept in a member because the dialog runs asynchronously and the chooser must live until it
    // answers.
    reportChooser = std::make_unique<juce::FileChooser> ("Save Report", start.getChildFile (suggestedReportName()),
                                                         "*.html", useNativeFileChooser);
    const auto chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;
    juce::Component::SafePointer<InspectionPage> self (this);
    platform::InFront::launchChooser (*reportChooser, chooserFlags, [self] (const juce::FileChooser& chooser) {
        if (self == nullptr)
            return;
        const auto file = chooser.getResult();
        // An empty file means the dialog was cancelled.
        if (file != juce::File())
            self->saveChosenReport (file);
    });
}

juce::String InspectionPage::suggestedReportName() const
{
    // Characters not allowed in file names are dropped, so "A/B side" becomes "AB side.html". If
    // nothing is left, the general name is used.
    const auto project = juce::File::createLegalFileName (projectNameEditor.getText().trim());
    return (project.isNotEmpty() ? project : juce::String ("Gravora Report")) + ".html";
}

// A name typed without ".html" gets it; the dialog asked about replacing the name as
// typed, so a file that the added ending would replace is asked about here.
void InspectionPage::saveChosenReport (const juce::File& chosen)
{
    if (chosen.hasFileExtension ("html;htm"))
    {
        saveReportAs (chosen);
        return;
    }
    // The ending is added and not exchanged: "side.v2" becomes "side.v2.html".
    const auto file = chosen.getSiblingFile (chosen.getFileName() + ".html");
    if (! file.exists())
    {
        saveReportAs (file);
        return;
    }
    juce::Component::SafePointer<InspectionPage> self (this);
    platform::InFront::showAlert (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                      .withTitle ("Save Report")
                                      .withMessage (file.getFileName() + " already exists. Do you want to replace it?")
                                      .withButton ("Replace")
                                      .withButton ("Cancel")
                                      .withAssociatedComponent (this),
                                  [self, file] (int result) {
                                      // Cancel gives 0, so any other result means replace.
                                      if (self != nullptr && result != 0)
                                          self->saveReportAs (file);
                                  });
}

void InspectionPage::tellFailure (const juce::String& title, const juce::String& message)
{
    // A handler set in showFailure takes the message instead of the alert box.
    if (showFailure)
    {
        showFailure (title, message);
        return;
    }
    platform::InFront::showAlert (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton (TRANS ("OK"))
                                      .withAssociatedComponent (this));
}

void InspectionPage::saveReportAs (const juce::File& file)
{
    if (! writeReport (file))
    {
        tellFailure ("Save Report", "The report could not be written to " + file.getFullPathName() + ".");
        return;
    }
    // Remembered only after a successful write; exportReportToChosenFile() reads the same key to
    // choose its start folder.
    setSetting ("lastReportExportDir", "path", file.getParentDirectory().getFullPathName());
}
