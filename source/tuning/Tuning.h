#pragma once
// The tuning a session plays: the .scl and .kbm texts it was loaded from, what they read as, and the pitch
// table they make (12-equal through the default mapping where a text is missing).

#include "KeyboardMapping.h"
#include "PitchTable.h"
#include "ScalaScale.h"

#include <optional>
#include <string>
#include <string_view>

class Tuning
{
public:
    Tuning(); // 12-TET, default mapping

    // Reads a .scl text and, when it is well formed, plays it through the current mapping. On an error the
    // tuning is left as it was and the error ("line n: ...") is returned.
    std::optional<std::string> loadScale (std::string_view sclText);

    // Likewise for a .kbm text, applied to the current scale.
    std::optional<std::string> loadMapping (std::string_view kbmText);

    void resetScale();   // back to 12-TET, the mapping kept
    void resetMapping(); // back to the default mapping, the scale kept
    void reset();        // both

    // The scale's description; "12-TET" without a scale, "<N>-note scale" for a file with an empty description.
    const std::string& description() const { return descriptionText; }
    const std::string& scaleText() const { return sclText; }   // empty without a scale
    const std::string& mappingText() const { return kbmText; } // empty without a mapping
    const ScalaScale& scale() const { return currentScale; }
    const KeyboardMapping& mapping() const { return currentMapping; }
    const PitchTable& table() const { return pitches; }

    // Whether this is the default: 12-TET through the default mapping.
    bool isDefault() const { return sclText.empty() && kbmText.empty(); }

    // The same texts, hence the same scale, mapping and table.
    bool operator== (const Tuning& other) const { return sclText == other.sclText && kbmText == other.kbmText; }
    bool operator!= (const Tuning& other) const { return ! (*this == other); }

private:
    void recompute();

    std::string sclText, kbmText;
    std::string descriptionText;
    ScalaScale currentScale;
    KeyboardMapping currentMapping;
    PitchTable pitches;
};
