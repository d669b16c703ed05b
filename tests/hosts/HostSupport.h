// Shared pieces of our own plug-in hosts: the plug-in path given on the command line, module loading, the
// level of a rendered signal and the check of a played note, and scattered parameter values.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hosttest
{
// The plug-in given as --plugin=PATH (under wine: a path of the machine running wine, or a Windows path).
const std::string& pluginPath();
void setPluginPath (std::string path);

#ifdef _WIN32
// "/a/b" becomes "Z:\a\b", wine's drive for the Unix root; Windows paths are kept.
std::wstring toWindowsPath (const std::string& path);
#endif

// Loads a DLL or shared object for the lifetime of the object.
class Module
{
public:
    explicit Module (const std::string& path);
    ~Module();
    Module (const Module&) = delete;
    Module& operator= (const Module&) = delete;

    bool isLoaded() const { return handle != nullptr; }
    void* symbol (const char* name) const;

private:
#ifdef _WIN32
    HMODULE handle = nullptr;
#else
    void* handle = nullptr;
#endif
};

// Points the plug-ins' library folder (settings, banks, favourites) at a new empty folder for the life of the
// object, so that no user's settings (oversampling, velocity curve, chorus hiss) reach a test's sound.
class FreshLibraryFolder
{
public:
    FreshLibraryFolder();
    ~FreshLibraryFolder();
    FreshLibraryFolder (const FreshLibraryFolder&) = delete;
    FreshLibraryFolder& operator= (const FreshLibraryFolder&) = delete;

    const std::string& path() const { return folder; }

private:
    std::string folder;
};

// A 64-bit FNV-1a digest of the sample bits of blocks of `blockSize` left then `blockSize` right samples, left
// and right interleaved sample by sample, as the engine's golden renders fold theirs.
std::uint64_t renderDigest (const std::vector<float>& blocks, int blockSize);

// Peak and RMS of a stereo signal; finite is false when any sample is NaN or infinite.
struct Level
{
    float peak = 0.0f;
    double rms = 0.0;
    bool finite = true;
};

Level measure (const std::vector<float>& samples);

// Checks a held note, rendered as blocks of `blockSize` left then `blockSize` right samples, against the
// blocks rendered before its key went down: finite, well above that level without running wild, and heard on
// both channels.
void expectStereoNote (const std::vector<float>& before, const std::vector<float>& note, int blockSize);

// Deterministic normalised values in [0.05, 0.95], different for neighbouring indices.
std::vector<float> scatteredValues (int count, std::uint32_t seed);

// Whether a restored instance shows the value another instance was given: the same normalised value, or for
// a switch, which holds whatever it was given until a state stores it as on or off, 0 or 1 on the same side
// of one half.
inline bool sameSetting (double given, double restored, bool isSwitch)
{
    return restored == given || (isSwitch && restored == (given >= 0.5 ? 1.0 : 0.0));
}

// The synth's own text in a saved state (the magic "VC2!", the text's length, the text): empty when the
// state is not one.
std::string stateText (const std::vector<char>& state);

// The real value a state text holds for parameter `id`; NaN when the text has none.
double stateValue (const std::string& text, const std::string& id);

// A factory preset as a host program: its number, and a few of the values its line in
// resources/FactoryPresets.txt gives (the others keep their defaults).
struct FactoryProgram
{
    int program;
    const char* bank;
    const char* name;
    std::vector<std::pair<const char*, double>> values;
};

// JX Tones' BELL 1: program 460 (Velmor Factory's 168 presets, then JX Tones' 293rd).
const FactoryProgram& bellOne();

// A wide or narrow character array of the host interfaces as plain text.
template <typename Char>
std::string toText (const Char* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += static_cast<char> (*text < 128 ? *text : '?');
    return result;
}
} // namespace hosttest
