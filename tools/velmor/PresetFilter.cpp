/*
 * Maps the three filter options onto their string fields, then hands these, converted from UTF-8,
 * to the library's filter.
 */
#include "PresetFilter.h"
#include "PresetLibrary.h"

bool PresetFilter::consume (const std::string& option, Arguments& args)
{
    std::string* field = option == "--bank" ? &bank
        : option == "--category"            ? &category
        : option == "--search"              ? &search
                                            : nullptr;
    if (field == nullptr)
        return false;
    *field = args.value (option);
    return true;
}

std::vector<int> PresetFilter::select (const PresetLibrary& library) const
{
    return library.filter (juce::String::fromUTF8 (bank.c_str()), juce::String::fromUTF8 (category.c_str()),
                           juce::String::fromUTF8 (search.c_str()));
}
