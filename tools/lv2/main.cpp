// velmor_lv2_mend: run after the framework's LV2 helper, mends the description it wrote into the bundle: the
// plug-in's (dsp.ttl, with the program presets the manifest lists) and the editor's (ui.ttl, when there is one).
#include "PluginDescription.h"
#include "ProgramPresets.h"
#include "UiDescription.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
struct FileError
{
    std::string message;
};

bool exists (const std::string& path)
{
    return std::ifstream (path, std::ios::binary).good();
}

std::string read (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        throw FileError { "cannot read " + path };
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Replaces the file whole: a reader sees the old text or the new, never a part.
void replace (const std::string& path, const std::string& text)
{
    const auto temporary = path + ".mending";
    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (! out.flush())
            throw FileError { "cannot write " + temporary };
    }
    if (std::rename (temporary.c_str(), path.c_str()) != 0)
        throw FileError { "cannot replace " + path };
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: velmor_lv2_mend BUNDLE_FOLDER LICENCE_URI\n");
        return 2;
    }
    const std::string bundle = argv[1];
    std::string path;
    try
    {
        path = bundle + "/manifest.ttl";
        const int programs = lv2mend::countProgramPresets (read (path));
        path = bundle + "/dsp.ttl";
        const auto description = lv2mend::mendDescription (read (path), argv[2], programs);
        std::string ui;
        path = bundle + "/ui.ttl";
        if (exists (path))
            ui = lv2mend::mendUiDescription (read (path));

        path = bundle + "/dsp.ttl";
        replace (path, description);
        path = bundle + "/ui.ttl";
        if (! ui.empty())
            replace (path, ui);
    }
    catch (const lv2mend::DescriptionError& e)
    {
        std::fprintf (stderr, "velmor_lv2_mend: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
    catch (const FileError& e)
    {
        std::fprintf (stderr, "velmor_lv2_mend: %s\n", e.message.c_str());
        return 1;
    }
    return 0;
}
