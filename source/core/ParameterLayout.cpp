/*
 * Builds the host parameter layout from the parameter table, one parameter per row in table order.
 * Each row's kind picks the JUCE parameter class, with its range from min and max and its default
 * from def.
 */
#include "VelmorProcessor.h"

// The 90 host parameters in table order, each with version hint 1.
juce::AudioProcessorValueTreeState::ParameterLayout VelmorProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (int i = 0; i < kNumParams; ++i)
    {
        const ParamDef& row = kParams[i];
        const juce::ParameterID id { row.id, 1 };
        const juce::String name (row.name);

        switch (row.kind)
        {
            case ParamKind::Float:
            {
                // Float text goes through the table's own formatter and parser. Each lambda
                // captures the row index i by value, so every parameter keeps its own row.
                auto attributes = juce::AudioParameterFloatAttributes()
                                      .withStringFromValueFunction ([i] (float v, int)
                                                                    { return juce::String (formatParamValue (i, v)); })
                                      .withValueFromStringFunction ([i] (const juce::String& t)
                                                                    { return parseParamText (i, t.toStdString()); });
                layout.add (std::make_unique<juce::AudioParameterFloat> (
                    id, name, juce::NormalisableRange<float> (row.min, row.max), row.def, attributes));
                break;
            }
            case ParamKind::Int:
            {
                // Int parameters get only the formatter, which is passed the value as a float.
                auto attributes = juce::AudioParameterIntAttributes().withStringFromValueFunction (
                    [i] (int v, int) { return juce::String (formatParamValue (i, (float) v)); });
                // The row's min, max and default are truncated to int.
                layout.add (std::make_unique<juce::AudioParameterInt> (id, name, (int) row.min, (int) row.max,
                                                                       (int) row.def, attributes));
                break;
            }
            case ParamKind::Choice:
                // The choices are the '|'-separated tokens of the row, and def is the index of the
                // default choice.
                layout.add (std::make_unique<juce::AudioParameterChoice> (
                    id, name, juce::StringArray::fromTokens (row.choices, "|", ""), (int) row.def));
                break;
            case ParamKind::Bool:
                // The default is on when def is 0.5 or more.
                layout.add (std::make_unique<juce::AudioParameterBool> (id, name, row.def >= 0.5f));
                break;
        }
    }
    return layout;
}
