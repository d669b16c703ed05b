#pragma once
// Where everything sits on the panel, in panel units: the sections, one row per parameter control (which
// parameter, what kind of control, in which section, where), the other widgets, the header and the painted
// areas. Every layout number of the editor lives in this file and PanelLayout.cpp.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace ui::layout
{
// The whole panel; the editor scales it as one.
constexpr int panelWidth = 1360;
constexpr int panelHeight = 810;

// The sections in paint order: the two upper rows of the voice, then the performance rows.
enum class SectionId
{
    lfo,
    dco1,
    dco2,
    pwm,
    mixer,
    hpf,
    vcf,
    vca,
    env1,
    env2,
    performance,
    portamento,
    analog,
    chorus,
    arpeggio,
    delay,
    reverb,
    control
};

struct Section
{
    SectionId id;
    juce::String title;
    juce::Rectangle<int> bounds;
    juce::Colour strip; // the title strip and the bottom edge
};

// All sections, indexed by their SectionId.
const std::vector<Section>& sections();
const Section& section (SectionId id);

enum class ControlKind
{
    fader,  // vertical slider
    knob,   // rotary slider
    choice, // drop-down list of the parameter's choices
    led     // on/off button with an LED
};

// One parameter control: the editor makes it and puts it at its place.
struct ControlRow
{
    int parameter; // index into the parameter table
    ControlKind kind;
    SectionId section;
    juce::Rectangle<int> place;
    juce::Colour cap {}; // LED buttons: the colour of the cap
};

// Every parameter control of the panel, section by section.
const std::vector<ControlRow>& controls();

// The parameters in the panel's reading order, as the keyboard and a screen reader walk them: section by
// section as controls() lists them, the chorus mode's buttons first in the chorus section.
const std::vector<int>& parametersInReadingOrder();

// The widgets that are not one parameter's control.
inline const juce::Rectangle<int> chorusButtons { 511, 552, 90, 50 };
inline const juce::Rectangle<int> env1Graph { 936, 322, 88, 110 };
inline const juce::Rectangle<int> env2Graph { 1242, 322, 88, 110 };
inline const juce::Rectangle<int> pitchWheel { 194, 666, 46, 112 };
inline const juce::Rectangle<int> modWheel { 262, 666, 46, 112 };
inline const juce::Rectangle<int> keyboard { 336, 640, 1000, 160 };
constexpr int keyboardWhiteKeys = 36; // the keys' width divides the keyboard's

// The header: logo, preset bar and display.
inline const juce::Rectangle<int> logo { 30, 6, 320, 52 };
inline const juce::Rectangle<int> display { 432, 8, 470, 48 }; // the glass; its bezel lies 4 around it
inline const juce::Rectangle<int> prevButton { 360, 17, 30, 30 };
inline const juce::Rectangle<int> nextButton { 394, 17, 30, 30 };
inline const juce::Rectangle<int> favButton { 908, 17, 32, 30 };
inline const juce::Rectangle<int> browseButton { 950, 17, 92, 30 };
inline const juce::Rectangle<int> saveButton { 1048, 17, 70, 30 };
inline const juce::Rectangle<int> optionsButton { 1124, 17, 100, 30 };
inline const juce::Rectangle<int> aboutButton { 1230, 17, 100, 30 };

// The overlay panels cover the section rows above the performance rows.
inline const juce::Rectangle<int> overlay { 18, 63, 1324, 577 };

// The painted areas: the wooden cheeks at both ends, the dark header, the body under the sections.
inline const juce::Rectangle<int> leftCheek { 0, 0, 18, 810 };
inline const juce::Rectangle<int> rightCheek { 1342, 0, 18, 810 };
inline const juce::Rectangle<int> header { 18, 0, 1324, 62 };
inline const juce::Rectangle<int> body { 18, 62, 1324, 748 };
} // namespace ui::layout
