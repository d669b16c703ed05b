// The process's one audio output report, empty until a Standalone app fills it.
#include "AudioOutputReport.h"

namespace ui
{
AudioOutputReport& audioOutputReport()
{
    static AudioOutputReport report;
    return report;
}
} // namespace ui
