/*
 * Gathers the helpers the host tests share: a process-wide plug-in path set once by the runner, a
 * loader that keeps a shared library open for an object's lifetime, and a temporary library folder
 * exported through VELMOR_LIBRARY_DIR. It also holds checks on rendered audio and on saved state.
 * Rendered vectors all share one layout: block after block of blockSize left samples, then
 * blockSize right samples. renderDigest and expectStereoNote split them on that layout and skip
 * any trailing part shorter than one left-right pair. stateText and stateValue read a saved state
 * by plain text search, not with a parser.
 */
#include "HostSupport.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace hosttest
{
namespace
{
// A function-local static, so the path exists on first use from any translation unit without
// depending on an order of static initialisation.
std::string& pluginPathStore()
{
    static std::string path;
    return path;
}
} // namespace

const std::string& pluginPath()
{
    return pluginPathStore();
}
void setPluginPath (std::string path)
{
    pluginPathStore() = std::move (path);
}

#ifdef _WIN32
std::wstring toWindowsPath (const std::string& path)
{
    std::wstring result;
    // Example: "/tmp/x.so" becomes L"Z:\tmp\x.so". Casting through unsigned char keeps bytes 128
    // to 255 from widening as negative values.
    if (! path.empty() && path.front() == '/')
        result = L"Z:";
    for (char c : path)
        result += (c == '/') ? L'\\' : static_cast<wchar_t> (static_cast<unsigned char> (c));
    return result;
}

// A failed load leaves handle null; isLoaded reports it, and symbol then returns null without
// calling the loader.
Module::Module (const std::string& path) : handle (LoadLibraryW (toWindowsPath (path).c_str()))
{
}

Module::~Module()
{
    if (handle != nullptr)
        FreeLibrary (handle);
}

void* Module::symbol (const char* name) const
{
    return handle != nullptr ? reinterpret_cast<void*> (GetProcAddress (handle, name)) : nullptr;
}
#else
// RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at a
// later call. RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
Module::Module (const std::string& path) : handle (dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
}

Module::~Module()
{
    if (handle != nullptr)
        dlclose (handle);
}

void* Module::symbol (const char* name) const
{
    return handle != nullptr ? dlsym (handle, name) : nullptr;
}
#endif

FreshLibraryFolder::FreshLibraryFolder()
{
    // Seeded from the steady clock, so runs started side by side get different folder names.
    std::mt19937_64 random (static_cast<std::uint64_t> (std::chrono::steady_clock::now().time_since_epoch().count()));
    const auto name = "velmor-host-library-" + std::to_string (random());
    folder = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::create_directories (folder);
#ifdef _WIN32
    SetEnvironmentVariableW (L"VELMOR_LIBRARY_DIR", std::filesystem::path (folder).wstring().c_str());
#else
    // Set in this process's own environment, where the plug-in loaded into the same process can
    // read it.
    setenv ("VELMOR_LIBRARY_DIR", folder.c_str(), 1);
#endif
}

FreshLibraryFolder::~FreshLibraryFolder()
{
#ifdef _WIN32
    SetEnvironmentVariableW (L"VELMOR_LIBRARY_DIR", nullptr);
#else
    unsetenv ("VELMOR_LIBRARY_DIR");
#endif
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all (folder, ignored);
}

std::uint64_t renderDigest (const std::vector<float>& blocks, int blockSize)
{
    // The 64-bit FNV-1a offset basis; each byte is xored in, then the digest is multiplied by the
    // FNV prime.
    std::uint64_t digest = 14695981039346656037ull;
    const auto fold = [&digest] (float f)
    {
        std::uint32_t bits;
        // The float's bit pattern is hashed, low byte first, so 0.0 and -0.0 give different
        // digests.
        std::memcpy (&bits, &f, sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            digest ^= (bits >> (8 * b)) & 0xffu;
            digest *= 1099511628211ull;
        }
    };
    const auto block = static_cast<size_t> (blockSize);
    // Example with blockSize 2 and the samples L0 L1 R0 R1: they are folded in the order L0 R0 L1
    // R1.
    for (size_t start = 0; start + 2 * block <= blocks.size(); start += 2 * block)
        for (size_t i = 0; i < block; ++i)
        {
            fold (blocks[start + i]);
            fold (blocks[start + block + i]);
        }
    return digest;
}

Level measure (const std::vector<float>& samples)
{
    Level level;
    double sum = 0.0;
    for (float s : samples)
    {
        // A non-finite sample marks the level and is left out of peak and sum, so one NaN does not
        // make both NaN.
        if (! std::isfinite (s))
        {
            level.finite = false;
            continue;
        }
        level.peak = std::max (level.peak, std::fabs (s));
        sum += static_cast<double> (s) * s;
    }
    // The mean divides by every sample, the non-finite ones included.
    level.rms = samples.empty() ? 0.0 : std::sqrt (sum / static_cast<double> (samples.size()));
    return level;
}

void expectStereoNote (const std::vector<float>& before, const std::vector<float>& note, int blockSize)
{
    std::vector<float> left, right;
    const auto block = static_cast<size_t> (blockSize);
    // Splits the note into its channels on the same block layout, so each side can be checked for
    // sound on its own.
    for (size_t start = 0; start + 2 * block <= note.size(); start += 2 * block)
    {
        left.insert (left.end(), note.begin() + static_cast<long> (start),
                     note.begin() + static_cast<long> (start + block));
        right.insert (right.end(), note.begin() + static_cast<long> (start + block),
                      note.begin() + static_cast<long> (start + 2 * block));
    }
    const auto silence = measure (before);
    const auto level = measure (note);
    EXPECT_TRUE (silence.finite);
    EXPECT_TRUE (level.finite);
    EXPECT_GT (level.peak, 0.01f);
    EXPECT_LE (level.peak, 1.5f);
    // The floor of 1e-4 keeps the check meaningful when the silence before the note is exactly
    // zero.
    EXPECT_GT (level.rms, 10.0 * silence.rms + 1.0e-4);
    EXPECT_GT (measure (left).rms, 1.0e-3);
    EXPECT_GT (measure (right).rms, 1.0e-3);
}

std::vector<float> scatteredValues (int count, std::uint32_t seed)
{
    std::vector<float> values;
    // Xorshift32 with shifts 13, 17 and 5. A zero state would stay zero forever, so a zero seed
    // becomes 1.
    std::uint32_t state = seed != 0 ? seed : 1u;
    for (int i = 0; i < count; ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // state % 10007 lies in 0..10006, so the division gives 0..1 and the value 0.05..0.95.
        values.push_back (0.05f + 0.9f * static_cast<float> (state % 10007u) / 10006.0f);
    }
    return values;
}
std::string stateText (const std::vector<char>& state)
{
    // Shorter than the 8-byte header, or without the magic, gives an empty string, on which every
    // later search fails.
    if (state.size() < 8 || std::memcmp (state.data(), "VC2!", 4) != 0)
        return {};
    std::uint32_t length = 0;
    // The length is read in the host's own byte order from the four bytes after the magic.
    std::memcpy (&length, state.data() + 4, sizeof length);
    // Clamped to the bytes present, so an oversized length reads no further than the state's end.
    return std::string (state.data() + 8, std::min<size_t> (length, state.size() - 8));
}

double stateValue (const std::string& text, const std::string& id)
{
    // Needs the id attribute followed directly by the value attribute, with one space between
    // them. Example: "master" matches id="master" value="0.4155", and strtod gives 0.4155.
    const std::string key = "id=\"" + id + "\" value=\"";
    const auto at = text.find (key);
    return at == std::string::npos ? std::nan ("") : std::strtod (text.c_str() + at + key.size(), nullptr);
}

const FactoryProgram& bellOne()
{
    // Values as a state text holds them, the real values stateValue reads, not normalised host
    // values (d2_range is 4.0).
    static const FactoryProgram program {
        460,
        "JX Tones",
        "BELL 1",
        { { "vcf_freq", 0.64 }, { "xmod_depth", 0.55 }, { "d2_range", 4.0 }, { "e2_r", 0.6931 }, { "master", 0.4155 } }
    };
    return program;
}
} // namespace hosttest
