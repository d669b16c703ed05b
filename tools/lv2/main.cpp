// velmor_lv2_mend: run after the framework's LV2 helper, mends the description it wrote into the bundle.
#include "PluginDescription.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: velmor_lv2_mend BUNDLE_FOLDER LICENCE_URI\n");
        return 2;
    }
    const std::string path = std::string (argv[1]) + "/dsp.ttl";
    std::string text;
    {
        std::ifstream in (path, std::ios::binary);
        if (! in)
        {
            std::fprintf (stderr, "velmor_lv2_mend: cannot read %s\n", path.c_str());
            return 1;
        }
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    try
    {
        const auto mended = lv2mend::mendDescription (text, argv[2]);
        const auto temporary = path + ".mending";
        {
            std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
            out << mended;
            if (! out.flush())
            {
                std::fprintf (stderr, "velmor_lv2_mend: cannot write %s\n", temporary.c_str());
                return 1;
            }
        }
        if (std::rename (temporary.c_str(), path.c_str()) != 0)
        {
            std::fprintf (stderr, "velmor_lv2_mend: cannot replace %s\n", path.c_str());
            return 1;
        }
    }
    catch (const lv2mend::DescriptionError& e)
    {
        std::fprintf (stderr, "velmor_lv2_mend: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
    return 0;
}
