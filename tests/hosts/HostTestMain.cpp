// Test runner of a smoke-test host: the GoogleTest options, plus --plugin=PATH naming the plug-in to load.
#include "HostSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], "--plugin=", 9) == 0)
            hosttest::setPluginPath (argv[i] + 9);

    if (hosttest::pluginPath().empty())
    {
        std::fprintf (stderr, "usage: %s --plugin=PATH [GoogleTest options]\n", argv[0]);
        return 2;
    }
    return RUN_ALL_TESTS();
}
