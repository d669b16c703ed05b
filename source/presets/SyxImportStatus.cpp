/*
 * Builds the one-line import report from the written and failed counts; a count of zero or below
 * counts as none, choosing among four wordings, with "nothing found" when both are none.
 */
#include "SyxImportStatus.h"

juce::String syxImportStatus (int written, int failed, const juce::String& bank)
{
    const auto quotedBank = "\"" + bank + "\"";
    if (written <= 0 && failed <= 0)
        return "No JX-8P / Super JX tone data found in the file.";
    if (failed <= 0)
        return "Imported " + juce::String (written) + " tone(s) into " + quotedBank;
    if (written <= 0)
        return "Could not write " + juce::String (failed) + " tone(s) into " + quotedBank;
    return "Imported " + juce::String (written) + " tone(s) into " + quotedBank + "; could not write "
        + juce::String (failed);
}
