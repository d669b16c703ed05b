// velmor screenshot: the real editor on a processor holding the sound, painted off screen into a PNG.
#include "ArgumentFile.h"
#include "Commands.h"
#include "SoundOptions.h"
#include "ToolError.h"
#include "VelmorEditor.h"
#include "VelmorProcessor.h"

#include <memory>

namespace
{
// Options of the screenshot command as parse collects them; an empty overlay means no panel is
// opened, and the sound part is filled by SoundOptions.
struct ScreenshotOptions
{
    std::string out;
    // Window scale in percent; parse accepts only 60 to 200 for it.
    int scale = 100;
    std::string overlay;
    // Parameter index found by findParam, or -1 when no --hover was given.
    int hover = -1;
    SoundOptions sound;
};

// Reads every remaining argument. Each option is offered to SoundOptions first, so --preset,
// --init, --set and --set-text never reach the checks below. Any other unknown option throws, and
// --out must have been given.
ScreenshotOptions parse (Arguments& args)
{
    ScreenshotOptions o;
    while (! args.done())
    {
        const auto option = args.next();
        if (o.sound.consume (option, args))
            continue;
        if (option == "--out")
            o.out = args.value (option);
        else if (option == "--scale")
            o.scale = args.intValue (option, 60, 200);
        else if (option == "--overlay")
        {
            o.overlay = args.value (option);
            // The name is checked here so that overlayKind, which falls back to about for any
            // other text, only ever receives one of the four accepted names.
            if (o.overlay != "browser" && o.overlay != "save" && o.overlay != "options" && o.overlay != "about")
                throw ToolError ("option --overlay: '" + o.overlay + "' is none of browser, save, options, about");
        }
        else if (option == "--hover")
        {
            const auto id = args.value (option);
            o.hover = findParam (id);
            if (o.hover < 0)
                throw ToolError ("option --hover: unknown parameter '" + id + "'");
        }
        else
            throw ToolError ("unknown option '" + option + "'");
    }
    if (o.out.empty())
        throw ToolError ("option --out is required");
    return o;
}

// Maps an overlay name that parse has already accepted; an unchecked name would silently become
// about.
VelmorEditor::OverlayKind overlayKind (const std::string& name)
{
    if (name == "browser")
        return VelmorEditor::OverlayKind::browser;
    if (name == "save")
        return VelmorEditor::OverlayKind::save;
    if (name == "options")
        return VelmorEditor::OverlayKind::options;
    return VelmorEditor::OverlayKind::about;
}
} // namespace

int runScreenshot (Arguments& args)
{
    const auto options = parse (args);

    // The JUCE GUI framework is set up before the processor and editor are built, and it outlives
    // both until the function returns.
    juce::ScopedJuceInitialiser_GUI framework;
    VelmorProcessor processor;
    // A bad or unreadable preset throws here, before any editor is constructed.
    options.sound.apply (processor);

    // The window opens at the requested scale; the user's settings file is not written.
    processor.settings.uiScale = options.scale;
    // The editor reads the scale stored just above when it is constructed; overlay and hover are
    // then applied to the finished editor.
    auto editor = std::make_unique<VelmorEditor> (processor);
    if (! options.overlay.empty())
        editor->toggleOverlay (overlayKind (options.overlay));
    if (options.hover >= 0)
        editor->paramHovered (options.hover);

    // Paints the editor and its children, clipped to its own bounds, at scale factor 1.0, so the
    // PNG has exactly the window's size in pixels.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    const juce::File file = argumentFile (options.out);
    // A file that already exists is removed first, because a JUCE FileOutputStream writes at the
    // end of an existing file instead of replacing it.
    file.deleteFile();
    bool written = false;
    {
        // The stream lives in its own scope so that it is flushed and closed before the result
        // decides whether to throw.
        juce::FileOutputStream stream (file);
        written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }
    // The editor refers to the processor, so it is destroyed explicitly here, before the function
    // can leave by throwing.
    editor.reset();
    if (! written)
        throw ToolError ("cannot write '" + options.out + "'");
    return 0;
}
