// Fuzz target: the settings reader on arbitrary bytes, decoded and parsed as loading "Settings.xml" does.
#include "FuzzCheck.h"
#include "FuzzText.h"
#include "UntrustedXml.h"
#include "UserSettings.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto document = parseUntrustedXml (textAsLoaded (data, size));
    const auto s = readSettingsXml (document.get());

    FUZZ_CHECK (s.uiScale >= 60 && s.uiScale <= 200);
    FUZZ_CHECK (s.oversampling == 2 || s.oversampling == 4);
    FUZZ_CHECK (s.velocityCurve >= 0 && s.velocityCurve <= 2);
    return 0;
}
