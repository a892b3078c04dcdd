/*
 * Joins paths to build macros by literal concatenation, so those macros must expand to string
 * literals; videoTutorial returns an empty string.
 */
#include "framework/overlays/MakerPages.h"

juce::String MakerPages::productPage() { return GRAVORA_WEBSITE_URL "/vmr-gravora-ref/"; }
juce::String MakerPages::manual() { return GRAVORA_MANUAL_URL "/gravora-ref-manual/"; }
juce::String MakerPages::bugReport() { return GRAVORA_WEBSITE_URL "/fill-a-bug-report/"; }
juce::String MakerPages::facebook() { return GRAVORA_FACEBOOK_URL; }
juce::String MakerPages::twitter() { return GRAVORA_TWITTER_URL; }
juce::String MakerPages::supportMailbox() { return GRAVORA_SUPPORT_MAILBOX; }
juce::String MakerPages::videoTutorial() { return {}; }
