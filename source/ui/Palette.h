#pragma once
// The editor's named colours. Every widget, overlay and drawing routine of the editor takes its
// colours from here (plus a few fixed literal colours where it draws).

#include <juce_graphics/juce_graphics.h>

namespace ui::palette
{
inline const juce::Colour panel { 0xff2d2e31 };      // overlay panel fills
inline const juce::Colour background { 0xff19191b }; // editor background
inline const juce::Colour edge { 0xff46484d };       // outlines, scroll-bar thumbs
inline const juce::Colour text { 0xffefede7 };       // cream text, scale marks and dots
inline const juce::Colour textDim { 0xff9d9b95 };    // secondary text
inline const juce::Colour red { 0xffc22a2f };        // the red accent
inline const juce::Colour steel { 0xff3c4f6e };      // blue-grey accent in overlays
inline const juce::Colour orange { 0xffe08a2e };     // orange accent (wheels, editor buttons)
inline const juce::Colour lcd { 0xff130e0a };        // display backgrounds
inline const juce::Colour lcdText { 0xffffaa3c };    // amber display text
inline const juce::Colour led { 0xffff3326 };        // lit LEDs
inline const juce::Colour amber { 0xffffaa3c };      // amber highlight (same value as lcdText, another role)
} // namespace ui::palette
