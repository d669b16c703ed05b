#pragma once
// The version a saved document (the instance state, a preset file) was written in, and the steps that bring
// a document of an older version forward before it is applied.

#include <juce_core/juce_core.h>

#include <cstddef>

// A document version, "major.minor". It is the version of the documents' form, not of the product: it
// moves only when what a document holds or how it is read changes.
struct DocumentVersion
{
    int major = 1;
    int minor = 0;

    friend bool operator<(DocumentVersion a, DocumentVersion b)
    {
        return a.major != b.major ? a.major < b.major : a.minor < b.minor;
    }
    friend bool operator== (DocumentVersion a, DocumentVersion b) { return a.major == b.major && a.minor == b.minor; }
};

// The version this build writes into the instance state and into preset files.
constexpr DocumentVersion kDocumentVersion { 1, 0 };

// The text of a version as the "version" attribute holds it: "1.0".
juce::String versionText (DocumentVersion version);

// The version named by a document's "version" attribute: digits, a dot and digits (further ".digits"
// ignored, a number too large for an int read as the largest int, white space around it allowed); a
// missing or unparsable attribute counts as the oldest version, 1.0.
DocumentVersion readDocumentVersion (const juce::XmlElement& document);

// One change a version made to the documents: a document written in a version older than `to` is given it.
struct ForwardStep
{
    DocumentVersion to;
    void (*apply) (juce::XmlElement& document);
};

// Applies, in their order, the steps whose version is newer than the one the document was written in.
// A document of this version or a newer one passes unchanged: what it holds that is not understood here
// is ignored when it is applied.
void bringForward (juce::XmlElement& document, const ForwardStep* steps, size_t count);

// Brings an instance state ("VELMOR" element) of an older version to the form this version writes, before
// the processor applies it.
void bringStateForward (juce::XmlElement& state);

// Brings a preset document ("VelmorPreset" element) of an older version to the form this version writes,
// before its values are read.
void bringPresetForward (juce::XmlElement& preset);
