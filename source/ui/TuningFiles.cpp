// Loading tuning files from the panel and keeping their folder.
#include "TuningFiles.h"

#include "VelmorProcessor.h"

namespace ui
{
// The error is read before the description, so inForce names the tuning that plays after the load,
// whether the file was taken or refused.
TuningLoad loadTuningFile (VelmorProcessor& processor, const juce::File& file)
{
    TuningLoad result;
    result.error = processor.tuning.loadFile (file);
    result.inForce = processor.tuning.description();

    // The folder is kept even for a refused file. Settings are written only when the folder
    // differs, so loading again from one folder saves nothing.
    const auto folder = file.getParentDirectory().getFullPathName();
    if (folder != processor.settings.tuningFolder)
    {
        processor.settings.tuningFolder = folder;
        saveSettings (processor.settings);
    }
    return result;
}

juce::File tuningChooserFolder (const VelmorProcessor& processor)
{
    const auto& folder = processor.settings.tuningFolder;
    // An empty or relative stored path gives an empty File, which leaves the chooser at its own
    // start.
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return {};
    const juce::File directory (folder);
    return directory.isDirectory() ? directory : juce::File();
}
} // namespace ui
