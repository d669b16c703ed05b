#pragma once
// The editor's colours, each named after what it paints. Every widget, overlay and drawing routine of the
// editor takes its colours from here; a colour written anywhere else in the editor is a fault.

#include <juce_graphics/juce_graphics.h>

namespace ui::palette
{
// Shared roles.
inline const juce::Colour panel { 0xff2d2e31 };      // overlay panel fills
inline const juce::Colour background { 0xff19191b }; // editor background
inline const juce::Colour edge { 0xff46484d };       // outlines, scroll-bar thumbs
inline const juce::Colour text { 0xffefede7 };       // cream text, scale marks and dots
inline const juce::Colour textDim { 0xff9d9b95 };    // secondary text
inline const juce::Colour red { 0xffc22a2f };        // the red accent, the upper sections' title strips
inline const juce::Colour steel { 0xff3c4f6e };      // blue-grey accent in overlays
inline const juce::Colour orange { 0xffe08a2e };     // orange accent (wheels, editor buttons, the ARP cap)
inline const juce::Colour lcd { 0xff130e0a };        // display backgrounds
inline const juce::Colour lcdText { 0xffffaa3c };    // amber display text
inline const juce::Colour led { 0xffff3326 };        // lit LEDs
inline const juce::Colour ledOff { 0xff3d1210 };     // dark LEDs
inline const juce::Colour amber { 0xffffaa3c };      // amber highlight (same value as lcdText, another role)
inline const juce::Colour gold { 0xffffd166 };       // favourites' stars, the "copied" hint
inline const juce::Colour white { 0xffffffff };      // highlights and glints, mostly with an alpha
inline const juce::Colour black { 0xff000000 };      // shadows, outlines and grooves, mostly with an alpha
inline const juce::Colour ink { 0xff050505 };        // fader slots and black key bodies

// The panel: body, header, wooden cheeks and the lower sections' title strips.
inline const juce::Colour bodyTop { 0xff323336 };
inline const juce::Colour bodyBottom { 0xff27282b };
inline const juce::Colour headerTop { 0xff1f2023 };
inline const juce::Colour headerBottom { 0xff0b0b0c };
inline const juce::Colour headerEdge { 0xff8d8f93 }; // the bright line under the header
inline const juce::Colour woodLeft { 0xff3a1d0e };
inline const juce::Colour woodLight { 0xff6a3a1e };  // at 45 % of the cheek's width
inline const juce::Colour woodMiddle { 0xff57301a }; // at 70 %
inline const juce::Colour woodRight { 0xff4d2a16 };
inline const juce::Colour woodGrain { 0xff1c0c04 };
inline const juce::Colour sectionLower { 0xff4a4c52 }; // title strips of the performance rows

// The chrome logo: top, the two sides of its horizon (48 % and 52 %), bottom.
inline const juce::Colour logoTop { 0xfffbfbfb };
inline const juce::Colour logoAbove { 0xffd8dadd };
inline const juce::Colour logoBelow { 0xff9fa2a7 };
inline const juce::Colour logoBottom { 0xff8e9196 };

// The display's green glass.
inline const juce::Colour displayBezel { 0xff2a2b2e };
inline const juce::Colour glassTop { 0xffb8cd62 };
inline const juce::Colour glassBottom { 0xff97ad45 };
inline const juce::Colour glassInk { 0xff1d2a10 };      // the preset name, status and lit voice marks
inline const juce::Colour glassInkLight { 0xff3b4d22 }; // bank, counter and captions

// Button caps: LED buttons and chorus buttons.
inline const juce::Colour capCream { 0xffe8dcc0 };
inline const juce::Colour capIvory { 0xffe9e1cf };
inline const juce::Colour capYellow { 0xffe6a83c };
inline const juce::Colour capBlue { 0xff8fb3c9 };

// Framework widgets in the look and feel.
inline const juce::Colour menu { 0xff1c1e22 }; // pop-up menu background
inline const juce::Colour button { 0xff2e3137 };
inline const juce::Colour buttonFace { 0xff2f3034 };
inline const juce::Colour buttonFaceOn { 0xff4a3020 }; // a toggled-on button
inline const juce::Colour list { 0xff15161a };         // list backgrounds
inline const juce::Colour tooltip { 0xf0101114 };
inline const juce::Colour comboTop { 0xff1c1510 };
inline const juce::Colour comboBottom { 0xff0a0806 };

// Fader caps: top, the two sides of the groove (48 % and 52 %), bottom, and the centre line.
inline const juce::Colour faderTop { 0xfff4f2ec };
inline const juce::Colour faderAbove { 0xffd9d6ce };
inline const juce::Colour faderBelow { 0xffc3bfb6 };
inline const juce::Colour faderBottom { 0xffaaa69c };
inline const juce::Colour faderLine { 0xff1a1a1a };

// Knobs: the body, the lit and the dark side of the cap, the pointer.
inline const juce::Colour knobTop { 0xff3b3c40 };
inline const juce::Colour knobBottom { 0xff0d0d0e };
inline const juce::Colour knobCapLight { 0xff57595e };
inline const juce::Colour knobCapDark { 0xff1b1c1e };
inline const juce::Colour knobPointer { 0xfff2f0ea };

// Wheels: the cylinder's edges and its middle.
inline const juce::Colour wheelEdge { 0xff1a1b1e };
inline const juce::Colour wheelMiddle { 0xff5a5d66 };

// Keyboard: white keys at rest and pressed (top, bottom, front lip), black key faces.
inline const juce::Colour whiteKeyTop { 0xfff7f4ec };
inline const juce::Colour whiteKeyBottom { 0xffe2ddd1 };
inline const juce::Colour whiteKeyLip { 0xffcfc9bc };
inline const juce::Colour whiteKeyDownTop { 0xffd8d3c8 };
inline const juce::Colour whiteKeyDownBottom { 0xffc8c2b6 };
inline const juce::Colour whiteKeyDownLip { 0xffb7b1a5 };
inline const juce::Colour blackKeyFace { 0xff2b2c30 };
inline const juce::Colour blackKeyDownFace { 0xff2a1714 };
inline const juce::Colour blackKeyFaceBottom { 0xff0b0b0c };

// Overlays: the veil over the panel, the save dialog's darker one, the About logo's gradient.
inline const juce::Colour veil { 0xee0c0d0f };
inline const juce::Colour dialogVeil { 0xcc000000 };
inline const juce::Colour aboutLogoStart { 0xff7fd8ff };
inline const juce::Colour aboutLogoEnd { 0xffff4fa3 };
} // namespace ui::palette
