// The usage texts the velmor tool prints for --help: one per subcommand, and the tool's version line.
#include "Usage.h"

#include "BuildInfo.h"

namespace usage
{
// Help for render. The events-file syntax it lists is what readEvents accepts: the nine kinds, and
// a trailing "ch N" from 1 to 16 that sysex and param lines refuse. The --set and --set-text lines
// describe SoundOptions. There, --set takes a number in the parameter's own units, and --set-text
// goes through the parameter's own text conversion. --preset and --init may not be given together.
const char* const render =
    "usage: velmor render [OPTIONS] --out FILE.wav\n"
    "Drives the processor's real audio callback as a host would and writes a stereo 32-bit float WAV.\n"
    "\n"
    "Sound:\n"
    "  --preset BANK/NAME        start from this preset (default: the instance's start sound, Dance Bass)\n"
    "  --init                    start from the parameters' defaults\n"
    "  --set ID=VALUE            set a parameter to a value in its own units (repeatable)\n"
    "  --set-text ID=TEXT        set a parameter from its value text (repeatable)\n"
    "Playing:\n"
    "  --events FILE             timed events: SAMPLE KIND ARGS... per line (on, off, cc, bend, pressure,\n"
    "                            polypressure, program, sysex, param); a channel message may end in\n"
    "                            'ch N' (1 to 16, default 1)\n"
    "  --midi FILE               a standard MIDI file (excludes --events)\n"
    "  --samples N | --seconds S length of the render (default 2 s)\n"
    "  --rate HZ                 sample rate, 8000 to 384000 (default 48000)\n"
    "  --block N                 host block size, 1 to 65536 (default 512)\n"
    "  --oversampling 2|4        the engine's oversampling (default 4)\n"
    "  --velocity-curve soft|linear|hard   (default linear)\n"
    "  --chorus-noise            the chorus's noise on\n"
    "  --aftertouch-mod          channel pressure acts on the mod wheel's destinations\n"
    "  --mpe                     MPE on: a lower zone of 15 member channels until a configuration\n"
    "                            message in the events says otherwise\n"
    "  --poly-pressure PERCENT   how much polyphonic key pressure acts, 0 to 100 (default 0)\n"
    "  --form plain|avx2|avx512  the engine's hot loops in this form only (default: the processor's best;\n"
    "                            the same output bits in every form)\n"
    "  --midi-map FILE           learned controllers: <MIDIMAP><CC number=\"74\" param=\"vcf_freq\"/></MIDIMAP>\n"
    "  --scl FILE, --kbm FILE    a tuning: Scala scale and keyboard mapping\n"
    "  --tempo BPM               the host's tempo (default 120)\n"
    "  --play                    the host's transport runs\n"
    "  --ppq POSITION            the transport's start position in quarter notes\n"
    "Output:\n"
    "  --out FILE.wav            the file to write (required)\n"
    "  -h, --help                this text\n";

// Help for show. The column order INDEX ID NAME VALUE TEXT is the order runShow prints, with VALUE
// to nine significant digits. Only the options listed here are accepted; anything else ends the
// command with an error.
const char* const show =
    "usage: velmor show [--preset BANK/NAME | --init] [--set ID=VALUE] [--set-text ID=TEXT]\n"
    "Prints the parameters of a sound, one per line: INDEX ID NAME VALUE TEXT, tab-separated.\n"
    "\n"
    "  --preset BANK/NAME        the preset to show (default: the instance's start sound, Dance Bass)\n"
    "  --init                    the parameters' defaults\n"
    "  --set ID=VALUE            set a parameter to a value in its own units (repeatable)\n"
    "  --set-text ID=TEXT        set a parameter from its value text (repeatable)\n"
    "  -h, --help                this text\n";

// Help for screenshot. The 60 to 200 range and the four overlay names are the ones parse enforces.
// --hover takes a parameter id that findParam must know, or the command throws. The PNG has the
// window's size because the snapshot is taken from the editor's bounds at scale factor 1.0.
const char* const screenshot =
    "usage: velmor screenshot --out FILE.png [OPTIONS]\n"
    "Paints the real editor off screen into a PNG of the window's size. Needs a display\n"
    "(headless: xvfb-run -a velmor screenshot ...).\n"
    "\n"
    "  --out FILE.png            the file to write (required)\n"
    "  --scale PERCENT           window scale, 60 to 200 (default 100)\n"
    "  --preset BANK/NAME        the sound shown (default: the instance's start sound, Dance Bass)\n"
    "  --init                    the parameters' defaults\n"
    "  --set ID=VALUE            set a parameter to a value in its own units (repeatable)\n"
    "  --set-text ID=TEXT        set a parameter from its value text (repeatable)\n"
    "  --overlay browser|save|options|about   open that panel\n"
    "  --hover ID                show the parameter in the display as when the mouse rests on its control\n"
    "  -h, --help                this text\n";

// Help for presets; the listing has four columns, and each of the three filters narrows it
// further.
const char* const presets = "usage: velmor presets [--bank BANK] [--category CATEGORY] [--search TEXT]\n"
                            "Lists the library, factory presets first, then the user banks: INDEX BANK CATEGORY NAME.\n"
                            "\n"
                            "  --bank BANK               only this bank (or Favourites)\n"
                            "  --category CATEGORY       only this category (All: every one)\n"
                            "  --search TEXT             only names holding TEXT, as the preset browser searches\n"
                            "  -h, --help                this text\n";

// Help for import-syx. Unlike syx-tones, this command writes to the user library, and its exit
// status 1 covers both an import that found no tone and a library that could not be written.
const char* const importSyx =
    "usage: velmor import-syx FILE...\n"
    "Imports JX-8P / Super JX tone dumps into the user library as the preset browser's import does\n"
    "(a bank named after the file) and prints the browser's status text. Exit status 1 when no tone\n"
    "is found or the library could not be written. VELMOR_LIBRARY_DIR names another library folder.\n"
    "\n"
    "  -h, --help                this text\n";

// Help for syx-tones. The NAME CATEGORY ID=VALUE,... form matches runSyxTones: fields are
// separated by tabs and values by commas. Every parameter is printed in table order to nine
// significant digits, and the exit status is 1 when none of the files held a tone.
const char* const syxTones = "usage: velmor syx-tones FILE...\n"
                             "Prints the tones of JX-8P / Super JX dumps as the importer converts them\n"
                             "(NAME CATEGORY ID=VALUE,...), without touching the library.\n"
                             "\n"
                             "  -h, --help                this text\n";

// Help for audit. Its --set and --set-text take the same ID=VALUE and ID=TEXT forms as the sound
// options of render, show and screenshot.
const char* const audit =
    "usage: velmor audit [OPTIONS]\n"
    "Renders and judges the factory presets and writes the audit table.\n"
    "\n"
    "  --bank BANK               only presets of this bank\n"
    "  --category CATEGORY       only presets of this category\n"
    "  --search TEXT             only presets whose names hold TEXT\n"
    "  --set ID=VALUE            edit each preset before it plays (repeatable)\n"
    "  --set-text ID=TEXT        edit each preset from a value text before it plays (repeatable)\n"
    "  --reference LUFS          the loudness reference, -100 to 0 (default: the median)\n"
    "  --jobs N                  presets rendered side by side, 1 to 64 (default: one per core)\n"
    "  --out FILE                the table to write (default velmor-audit.tsv)\n"
    "  -h, --help                this text\n";

// Joins the version and build macros from BuildInfo.h into one line of the form "velmor VERSION
// (BUILD)". Starting from a std::string lets the macro values be appended with +.
std::string versionLine()
{
    return std::string ("velmor ") + VELMOR_VERSION + " (" + VELMOR_BUILD + ")";
}
} // namespace usage
