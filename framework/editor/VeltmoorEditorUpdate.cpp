/*
 * Asks the update service for a product's version and works out whether it is newer than this
 * build. startUpdateCheck sends the request, and the answer comes back through urlTextReceived or
 * urlFailed. A well-formed version is stored under last_update_check, and compareUpdateVersion
 * reads it back from there to set latestVersion and updateAvailable. If the settings panel is the
 * open dialog overlay, it is told of a stored version, a malformed reply or a failure.
 */
#include "framework/core/VeltmoorAudioProcessor.h"
#include "framework/editor/SettingsPanelControls.h"
#include "framework/editor/VeltmoorEditor.h"

namespace
{
// What the update service may answer: a version of three or four numbers.
bool isVersionText (const juce::String& text)
{
    // Empty tokens are kept, so "1..2" or a trailing dot yields an empty part, which the loop
    // below rejects.
    const auto parts = juce::StringArray::fromTokens (text, ".", {});

    if (parts.size() < 3 || parts.size() > 4)
        return false;

    // With six digits at most, the largest part is 999999, so getIntValue in compareUpdateVersion
    // cannot overflow.
    for (const auto& part : parts)
        if (part.isEmpty() || part.length() > 6 || ! part.containsOnly ("0123456789"))
            return false;

    return true;
}
} // namespace

juce::URL VeltmoorEditor::updateRequestUrl (const juce::String& productName)
{
    auto base = juce::SystemStats::getEnvironmentVariable ("GRAVORA_UPDATE_URL", GRAVORA_UPDATE_SERVICE_URL);
    return juce::URL (base.trimCharactersAtEnd ("/") + "/api/version.php").withParameter ("p", productName);
}

void VeltmoorEditor::startUpdateCheck()
{
    asyncUrl.start (updateRequestUrl (paramController->getManager().product.productName), AsyncUrl::textRequest);
}

void VeltmoorEditor::urlTextReceived (AsyncUrl*, const juce::String& text)
{
    if (text.isEmpty() || text.startsWith ("Unknown"))
    {
        updateAvailable = false;
        return;
    }

    // Null when no overlay or a different one is open; the reply is still processed then, just not
    // shown.
    auto* panel = dynamic_cast<SettingsPanelControls*> (getDialogOverlay());

    if (! isVersionText (text))
    {
        if (panel != nullptr)
            panel->refreshUpdateStatusText ("invalid reply");
        return;
    }

    // Stored before the comparison, because compareUpdateVersion takes the version from the
    // settings, not from an argument.
    writeSetting ("last_update_check", "version", text);
    writeSetting ("last_update_check", "time", juce::String (wallClockMillis()));
    compareUpdateVersion();

    if (panel != nullptr)
        panel->refreshUpdateStatusText ({});
}

// Status 0: no reply at all (no network, no such host, nothing listening, out of time).
void VeltmoorEditor::urlFailed (AsyncUrl* source, const juce::String&)
{
    if (auto* panel = dynamic_cast<SettingsPanelControls*> (getDialogOverlay()))
        panel->refreshUpdateStatusText (source->getStatusCode() == 0 ? juce::String ("could not connect")
                                                                     : "http error status: " + source->getStatusText());
}

// Part by part, the stored version's parts decide; a part the build lacks counts as 0.
void VeltmoorEditor::compareUpdateVersion()
{
    const auto stored = readSetting ("last_update_check", "version").value_or ("");
    const auto storedParts = juce::StringArray::fromTokens (stored, ".", {});
    const auto buildParts = juce::StringArray::fromTokens (buildVersion, ".", {});
    latestVersion = buildVersion;
    updateAvailable = false;

    for (int j = 0; j < (stored.isEmpty() ? 0 : storedParts.size()); ++j)
    {
        // Parts compare as numbers: stored 1.10.0 beats build 1.9.0 at the second part, 10 against
        // 9. An index past the end of buildParts gives an empty string, which reads as 0.
        const int s = storedParts[j].getIntValue();
        const int b = buildParts[j].getIntValue();

        if (s != b)
        {
            updateAvailable = s > b;
            latestVersion = stored;
            return;
        }
    }
}
