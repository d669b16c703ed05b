// Fuzz target: the favourites reader on arbitrary bytes, decoded as loading "Favourites.txt" decodes them.
#include "Favourites.h"
#include "FuzzCheck.h"
#include "FuzzText.h"

#include <cstring>

namespace
{
juce::StringArray keysOfBytes (const void* data, size_t size, bool& migrated)
{
    juce::StringArray keys { "left over" };
    migrated = readFavouriteKeys (textAsLoaded (static_cast<const uint8_t*> (data), size), keys);
    return keys;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    bool migrated = false;
    const auto keys = keysOfBytes (data, size, migrated);
    for (const auto& key : keys)
        FUZZ_CHECK (key.trim().isNotEmpty() && ! key.containsAnyOf ("\r\n"));

    // The file a save writes reads back as the same keys, with nothing left to rename. This holds for files
    // of plain UTF-8 text; other bytes are decoded into other characters.
    const auto asUtf8 = textAsLoaded (data, size);
    if (asUtf8.getNumBytesAsUTF8() != size || std::memcmp (asUtf8.toRawUTF8(), data, size) != 0)
        return 0;
    const auto text = favouritesText (keys);
    const auto again = keysOfBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), migrated);
    FUZZ_CHECK (! migrated);
    FUZZ_CHECK (again == keys);
    return 0;
}
