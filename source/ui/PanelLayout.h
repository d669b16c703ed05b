#pragma once
// Where everything sits on the panel, in panel units: the sections, one row per parameter control (which
// parameter, what kind of control, in which section, where), the other widgets, the header, the painted areas
// and the offsets of what is painted in them, and the places in the overlays (options, browser, save dialog,
// about). Every layout number of the editor lives in this file and PanelLayout.cpp; what a control draws inside
// its own bounds (a fader's cap, a knob, a key, a wheel, an LED button's cap) is its look, kept with its drawing.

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

// Places inside a parameter control, from its top left, and around it.
namespace controlParts
{
constexpr int choiceCaptionHeight = 13;                      // a choice box's caption along its top
constexpr int choiceListY = 14;                              // its list, under the caption
constexpr int valueEditorWidth = 86, valueEditorHeight = 22; // typing a value, centred on the control
constexpr int focusMargin = 3;                               // the focus outline around the focused control
// A learn badge: along the top of faders, choice boxes' lists and LED buttons, along the bottom of knobs.
constexpr float badgeHeight = 13.0f, badgeMaxWidth = 42.0f;
constexpr float badgeKnobY = 1.0f;                      // below a knob's top
constexpr float badgeInsetX = 1.0f, badgeInsetY = 2.0f; // inside a choice box's list
} // namespace controlParts

// Offsets of the painted parts of the panel, from the widget or area they belong to.
namespace wheelCaption
{
constexpr int overhang = 4; // beyond the wheel at either side
constexpr int gap = 1;      // under the wheel
constexpr int height = 12;
} // namespace wheelCaption

namespace logoParts
{
constexpr float baseline = 35.0f; // below the logo's top
constexpr float shadowX = 1.5f, shadowY = 2.0f;
constexpr float underlineGap = 4.0f, underlineHeight = 2.0f; // under the lettering
constexpr int subtitleGap = 7, subtitleHeight = 11;          // under the lettering
constexpr int versionGap = 10;                               // after the lettering
constexpr int versionY = 24;                                 // below the logo's top
constexpr int versionWidth = 60, versionHeight = 12;
} // namespace logoParts

namespace displayParts
{
constexpr int bezel = 4;            // the black bezel around the glass
constexpr float bezelLine = 3.5f;   // its bright line, around the glass
constexpr int scanLinePitch = 2;    // one dark line every so many
constexpr float shadeHeight = 8.0f; // the shade under the glass's top edge
constexpr int textInset = 10;       // at either side of the glass
constexpr int topLineY = 4, topLineHeight = 12;
constexpr int counterWidth = 70; // the position in the stepping list, right of the bank line
// With a status: the name, then the status.
constexpr int nameY = 16, nameHeight = 16;
constexpr int statusY = 32, statusHeight = 14;
// Without: a larger name, the voice meter at its right.
constexpr int largeNameY = 18, largeNameHeight = 24;
constexpr int meterReserve = 96; // the name's width leaves this to the meter
constexpr int meterWidth = 90;   // from the right of the text
constexpr float meterPitch = 5.6f;
constexpr int meterY = 34;
constexpr float meterBarWidth = 4.0f, meterBarHeight = 6.0f;
constexpr int meterCaptionY = 22, meterCaptionHeight = 10;
} // namespace displayParts

namespace sectionParts
{
constexpr int stripHeight = 17; // the title strip
constexpr int hairline = 1;     // the strip's bright top and dark bottom lines, the groove's two lines
constexpr int edgeHeight = 2;   // the coloured bottom edge
// The groove right of the section: two one-wide lines from under the strip to above the bottom edge.
constexpr int grooveGap = 2;
constexpr int grooveTop = 2;
constexpr int grooveTrim = 6;
} // namespace sectionParts

// The overlay panels share their panel, title bar and foot.
namespace overlayPanel
{
constexpr int insetX = 18, insetY = 12; // the panel inside the veil
constexpr float titleBarHeight = 30.0f;
constexpr float titleInset = 14.0f; // the title's margin at both sides of the bar
// The buttons at the foot: a row this far inside the overlay, the close button at its right.
constexpr int footInsetX = 38, footInsetY = 32;
constexpr int footHeight = 30;
constexpr int closeWidth = 110;
} // namespace overlayPanel

// The options overlay: one row per option, its caption at the left, its buttons from rowX.
namespace options
{
constexpr int captionX = 48, captionWidth = 200;
constexpr int firstRowY = 72, rowPitch = 56, rowHeight = 30;
constexpr int rowX = 268;
constexpr int rowMargin = 96; // the overlay's width less this and rowIndent is a row's width
constexpr int rowIndent = 220;
constexpr int buttonGap = 8;
enum Row
{
    windowSizeRow,
    qualityRow,
    curveRow,
    chorusRow,
    helpRow,
    tuningRow,
    learnRow,
    expressionRow,
    numRows
};
constexpr int rowY (int row)
{
    return firstRowY + rowPitch * row;
}
constexpr int sizeButtonWidth = 80;
constexpr int qualityButtonWidth = 120;
constexpr int curveButtonWidth = 100;
constexpr int toggleWidth = 300;
constexpr int tuningButtonWidth = 150;
constexpr int learnButtonWidth = 150;
constexpr int aftertouchGap = 16; // after the learn buttons
constexpr int aftertouchWidth = 320;
constexpr int expressionMaxWidth = 1000;
// The text lines under the rows' buttons.
constexpr int noteY = 32; // below the row's top
constexpr int noteHeight = 16;
inline const juce::Rectangle<int> windowSizeNote { rowX, rowY (windowSizeRow) + noteY, 1000, noteHeight };
inline const juce::Rectangle<int> qualityNote { rowX, rowY (qualityRow) + noteY, 800, noteHeight };
inline const juce::Rectangle<int> tuningNote { rowX, rowY (tuningRow) + noteY, 1000, noteHeight };
// The foot's buttons right to left after the close button, and the folder's line left of them.
constexpr int footGap = 10;
constexpr int rescanWidth = 150;
constexpr int openFolderWidth = 170;
constexpr int folderLineGap = 10; // before the open-folder button
// The expression row: the MPE toggle, then four lists, each after its caption.
constexpr int mpeToggleWidth = 80;
constexpr int expressionLabelWidth = 118, expressionGap = 6;
} // namespace options

// The preset browser: three columns of lists (banks, categories, presets with a search box on top) and a row of
// buttons at the foot.
namespace browser
{
constexpr int banksX = 32, categoriesX = 268, presetsX = 432;
// The columns' headings.
constexpr int headingY = 56, headingHeight = 14;
inline const juce::Rectangle<int> banksHeading { banksX, headingY, 200, headingHeight };
inline const juce::Rectangle<int> categoriesHeading { categoriesX, headingY, 150, headingHeight };
inline const juce::Rectangle<int> presetsHeading { presetsX, headingY, 600, headingHeight };
constexpr int listsTop = 74;
constexpr int banksWidth = 226, categoriesWidth = 154;
// The content's size is the overlay's less these, each taken while something is left.
constexpr int panelMarginX = 36, listMarginX = 28;
constexpr int panelMarginY = 24, listMarginY = 28, headingsHeight = 48;
constexpr int footHeight = 34; // at most; the lists have the rest
constexpr int searchHeight = 28, searchGap = 6;
constexpr int footButtonY = 4; // below the lists
constexpr int buttonHeight = 28;
constexpr int importWidth = 130;
constexpr int buttonWidth = 110;
constexpr int buttonGap = 8;
constexpr int statusGap = 6;       // after the last button
constexpr int statusReserve = 740; // the content's width less this is the status line's
constexpr int rowHeight = 22;
// In a bank's row: a star for the favourites, the name, the count of presets at the right.
inline const juce::Rectangle<float> bankStar { 6.0f, -6.0f, 12.0f, 12.0f }; // y from the row's middle
constexpr int bankNameX = 8, favouritesNameX = 24, bankNameTrim = 46;
constexpr int bankCountRight = 44, bankCountWidth = 38;
// In a category's row: the name, the count at the right.
constexpr int categoryNameX = 8, categoryNameTrim = 40;
constexpr int categoryCountRight = 40, categoryCountWidth = 34;
// In a preset's row: the star, the numbered name, the category and the bank at the right.
inline const juce::Rectangle<float> presetStar { 6.0f, -7.0f, 14.0f, 14.0f }; // y from the row's middle
constexpr int starClickWidth = 28;
constexpr int presetNameX = 30, presetNameTrim = 300;
constexpr int presetCategoryRight = 270, presetCategoryWidth = 100;
constexpr int presetBankRight = 166, presetBankWidth = 160;
} // namespace browser

// The save dialog: a box in the middle of the browser; the places are from the box's top left.
namespace saveDialog
{
constexpr int width = 460, height = 230;
constexpr float titleBarHeight = 28.0f;
inline const juce::Rectangle<float> title { 12.0f, 0.0f, 436.0f, 28.0f };
inline const juce::Rectangle<int> nameLabel { 16, 44, 100, 30 };
inline const juce::Rectangle<int> nameEditor { 116, 44, 328, 30 };
inline const juce::Rectangle<int> categoryLabel { 16, 82, 100, 30 };
inline const juce::Rectangle<int> categoryBox { 116, 82, 328, 30 };
inline const juce::Rectangle<int> bankLabel { 16, 120, 100, 30 };
inline const juce::Rectangle<int> bankBox { 116, 120, 328, 30 };
inline const juce::Rectangle<int> saveButton { 214, 184, 110, 30 };
inline const juce::Rectangle<int> cancelButton { 334, 184, 110, 30 };
} // namespace saveDialog

// The about overlay: the logo, the product line, the description, then one row per entry.
namespace about
{
constexpr int textX = 58;
constexpr float logoBaseline = 132.0f;
inline const juce::Rectangle<int> productLine { 58, 144, 700, 20 };
constexpr int descriptionY = 170, descriptionHeight = 56;
constexpr int descriptionMargin = 116; // the overlay's width less this
constexpr int firstEntryY = 242, entryPitch = 30, entryHeight = 24;
constexpr int labelWidth = 170;
constexpr int valueX = 238, valueWidth = 560;
constexpr int hitAreaExtra = 10; // beyond the value's text
constexpr int hintGap = 8, hintWidth = 120;
} // namespace about
} // namespace ui::layout
