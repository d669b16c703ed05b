#pragma once
// Mends the editor's description the framework's LV2 helper writes (ui.ttl): each interface listed under
// what it is, extension data or a feature.

#include <string>

namespace lv2mend
{
// The description without ui:noUserResize among the lv2:extensionData (it is a feature a host gives, not data
// the editor hands out) and without opts:interface among the lv2:optionalFeature (it is extension data, listed
// as such already). Mending a mended description changes nothing. Throws DescriptionError when a list would be
// left empty or does not end.
std::string mendUiDescription (const std::string& turtle);
} // namespace lv2mend
