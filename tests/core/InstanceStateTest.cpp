/*
 * Checks the plugin state blob in both directions: what a fresh or edited processor writes, and
 * what setStateInformation makes of good, damaged, foreign and hand-made blobs. The helpers build
 * blobs around arbitrary XML text and pull the text back out, so most tests compare text and then
 * the processor's fields. A restore that is applied raises presetSerial by one; a rejected one
 * leaves the values, identity, serial and modified flag as they were.
 */
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock stateOf (VelmorProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Wraps text in the blob layout the tests below expect: two 32-bit header words, a fixed tag and
// the text's UTF-8 byte count, in the machine's byte order, then the text, then one zero byte. For
// a 40-byte text the blob is 8 + 40 + 1 = 49 bytes.
juce::MemoryBlock blobWithText (const juce::String& xml)
{
    juce::MemoryBlock block;
    const uint32_t header[2] = { 0x21324356u, (uint32_t) xml.getNumBytesAsUTF8() };
    block.append (header, 8);
    block.append (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    const char zero = 0;
    block.append (&zero, 1);
    return block;
}

// The blob's XML text; the whole blob when it does not have the blob's shape.
juce::String textOf (const juce::MemoryBlock& block)
{
    // Fewer than 9 bytes cannot hold the header and the closing zero, so the whole blob goes out
    // as base64 and a comparison still fails visibly.
    if (block.getSize() < 9)
        return block.toBase64Encoding();
    // Skips the 8 header bytes and drops the trailing zero: a 49-byte blob gives 40 characters.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

float valueOf (VelmorProcessor& p, int index)
{
    return p.params.getRawParameterValue (kParams[index].id)->load();
}
} // namespace

TEST (InstanceState, AFreshInstanceHoldsDanceBass)
{
    VelmorProcessor p;
    EXPECT_EQ (p.presetName, "Dance Bass");
    EXPECT_EQ (p.presetBank, "Velmor Factory");
    EXPECT_EQ (p.presetCategory, "Bass");
    EXPECT_EQ (p.currentPreset, p.library.find ("Velmor Factory", "Dance Bass"));
    EXPECT_FALSE (p.modified.load());

    const auto block = stateOf (p);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length is assembled byte by byte as little-endian, so this check does not depend on the
    // test machine's byte order.
    const uint32_t length =
        (uint32_t) bytes[4] | ((uint32_t) bytes[5] << 8) | ((uint32_t) bytes[6] << 16) | ((uint32_t) bytes[7] << 24);
    // The declared length must cover exactly the bytes after the header, with only the closing
    // zero left over.
    ASSERT_EQ (block.getSize(), 8u + length + 1u);
    EXPECT_EQ (bytes[8 + length], 0);

    const juce::String text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    // The writer puts the whole XML on one line.
    EXPECT_FALSE (text.containsChar ('\n'));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VELMOR");
    EXPECT_EQ (xml->getNumChildElements(), kNumParams);
    const char* attributes[] = { "presetName", "presetBank", "presetCategory", "modified", "version" };
    const char* expected[] = { "Dance Bass", "Velmor Factory", "Bass", "0", "1.0" };
    const int n = xml->getNumAttributes();
    // At least five attributes, so n - 5 is never negative; any attributes before them are not
    // checked.
    ASSERT_GE (n, 5);
    for (int i = 0; i < 5; ++i)
    {
        // The identity attributes must be the last five, in exactly this order.
        EXPECT_EQ (xml->getAttributeName (n - 5 + i), attributes[i]);
        EXPECT_EQ (xml->getAttributeValue (n - 5 + i), expected[i]);
    }
}

TEST (InstanceState, RoundTripRestoresValuesIdentityAndFlag)
{
    VelmorProcessor a;
    setParam (a, P::vcf_freq, 0.3125f);
    setParam (a, P::chorus, 4.0f);
    setParam (a, P::d2_fine, -12.5f);
    EXPECT_TRUE (a.modified.load());
    const auto block = stateOf (a);

    VelmorProcessor b;
    setParam (b, P::vcf_freq, 0.9f);
    // Taken after b's own edit, so the check below counts only the restore.
    const int serial = b.presetSerial.load();
    b.setStateInformation (block.getData(), (int) block.getSize());
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_FLOAT_EQ (valueOf (b, i), valueOf (a, i)) << kParams[i].id;
    EXPECT_EQ (b.presetName, "Dance Bass");
    EXPECT_EQ (b.presetBank, "Velmor Factory");
    EXPECT_EQ (b.presetCategory, "Bass");
    EXPECT_EQ (b.currentPreset, a.currentPreset);
    EXPECT_TRUE (b.modified.load());
    // An applied restore counts as one preset change, even though no preset was loaded.
    EXPECT_EQ (b.presetSerial.load(), serial + 1);
}

TEST (InstanceState, UnusableBlobsChangeNothing)
{
    VelmorProcessor p;
    setParam (p, P::vcf_res, 0.4f);
    const int serial = p.presetSerial.load();

    auto good = stateOf (p);
    // A header with a length of 1 but no text behind it.
    const char shortBlob[8] = { 'V', 'C', '2', '!', 1, 0, 0, 0 };
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    auto zeroLength = good;
    // Clears the length field while keeping the rest of a good blob.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    const auto otherPlugin = blobWithText ("<?xml version=\"1.0\"?><OTHER presetName=\"X\"/>");
    const auto garbage = blobWithText ("this is not xml <<<");

    const std::pair<const void*, int> blobs[] = {
        { shortBlob, 8 },
        { wrongMagic.getData(), (int) wrongMagic.getSize() },
        { zeroLength.getData(), (int) zeroLength.getSize() },
        { otherPlugin.getData(), (int) otherPlugin.getSize() },
        { garbage.getData(), (int) garbage.getSize() },
        { nullptr, 0 },
    };
    // Set after the good blob was taken, so a restore that wrongly applied it would show 0.4
    // instead.
    setParam (p, P::vcf_res, 0.7f);
    for (const auto& [data, size] : blobs)
    {
        p.setStateInformation (data, size);
        EXPECT_FLOAT_EQ (valueOf (p, P::vcf_res), 0.7f);
        EXPECT_EQ (p.presetName, "Dance Bass");
        EXPECT_EQ (p.presetSerial.load(), serial);
        EXPECT_TRUE (p.modified.load());
    }
}

TEST (InstanceState, MissingAttributesFallBack)
{
    VelmorProcessor p;
    setParam (p, P::vcf_res, 0.7f);
    ASSERT_TRUE (p.modified.load());
    const auto blob = blobWithText ("<?xml version=\"1.0\"?><VELMOR><PARAM id=\"vcf_res\" value=\"0.25\"/></VELMOR>");
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (valueOf (p, P::vcf_res), 0.25f);
    // With no identity attributes the sound becomes Init with no bank, no category, no library
    // index and not modified; the one PARAM present still applies.
    EXPECT_EQ (p.presetName, "Init");
    EXPECT_EQ (p.presetBank, "");
    EXPECT_EQ (p.presetCategory, "");
    EXPECT_EQ (p.currentPreset, -1);
    EXPECT_FALSE (p.modified.load());
}

TEST (InstanceState, LoadPresetAndTheModifiedFlag)
{
    VelmorProcessor p;
    const int index = p.library.find ("Velmor Factory", "Dance Bass");
    ASSERT_GE (index, 0);
    const int serial = p.presetSerial.load();

    // Indices just outside the library on both sides are ignored: no load, so the serial stays.
    p.loadPreset (-1);
    p.loadPreset (p.library.size());
    EXPECT_EQ (p.presetSerial.load(), serial);

    setParam (p, P::vcf_freq, 0.1f);
    EXPECT_TRUE (p.modified.load());
    p.loadPreset (index);
    EXPECT_FALSE (p.modified.load());
    EXPECT_EQ (p.presetSerial.load(), serial + 1);

    float values[kNumParams];
    ASSERT_TRUE (p.library.loadValues (p.library[index], values));
    float captured[kNumParams];
    p.captureValues (captured);
    for (int i = 0; i < kNumParams; ++i)
    {
        // Stored values are clamped to each parameter's range before they are applied, so the
        // comparison clamps too.
        const float expected = juce::jlimit (kParams[i].min, kParams[i].max, values[i]);
        EXPECT_NEAR (captured[i], expected, 1.0e-6f) << kParams[i].id;
    }
}

TEST (InstanceState, AWellFormedBlobComesBackByteForByte)
{
    VelmorProcessor a;
    setParam (a, P::vcf_freq, 0.3125f);
    setParam (a, P::chorus, 4.0f);
    setParam (a, P::d2_fine, -12.5f);
    const auto block = stateOf (a);

    VelmorProcessor b;
    b.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (textOf (stateOf (b)), textOf (block));
    // Beyond equal text, the header and closing zero must match byte for byte.
    EXPECT_EQ (stateOf (b), block);
}

TEST (InstanceState, TheNextBlobHoldsWhatWasApplied)
{
    // Each hand-made blob and, after restoring it and saving again, the blob a processor holding the
    // same sound and identity writes.
    VelmorProcessor reference;
    // Zero, so that the writer's text for master is the "0.0" the first replacement looks for.
    setParam (reference, P::master, 0.0f);
    const auto canonical = stateOf (reference);
    const auto canonicalText = textOf (canonical);

    // A value that is not a number, an unknown attribute and element, and identity attributes in
    // swapped order; each must still restore, and the next save writes the canonical text.
    const juce::String damaged[] = {
        canonicalText.replace ("<PARAM id=\"master\" value=\"0.0\"/>", "<PARAM id=\"master\" value=\"abc\"/>"),
        canonicalText.replace ("<VELMOR ", "<VELMOR foreign=\"1\" ")
            .replace ("</VELMOR>", "<FOREIGN a=\"b\"/></VELMOR>"),
        canonicalText.replace ("presetName=\"Dance Bass\" presetBank=\"Velmor Factory\"",
                               "presetBank=\"Velmor Factory\" presetName=\"Dance Bass\""),
    };
    for (const auto& text : damaged)
    {
        // Fails when a replacement found nothing to replace, which would make the case test
        // nothing.
        ASSERT_NE (text, canonicalText);
        VelmorProcessor p;
        const auto blob = blobWithText (text);
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        // A fresh processor restoring any of these must save the same text as the reference.
        EXPECT_EQ (textOf (stateOf (p)), textOf (canonical));
    }
}

TEST (InstanceState, DamagedBlobsChangeNothing)
{
    VelmorProcessor source;
    const auto good = stateOf (source);
    const auto text = textOf (good);

    VelmorProcessor p;
    // A preset other than the start sound, plus an edit, so that a partly applied restore of Dance
    // Bass would show.
    p.loadPreset (p.library.find ("JX Tones", "SAW POLY"));
    ASSERT_GE (p.currentPreset, 0);
    setParam (p, P::vcf_res, 0.55f);
    const auto before = stateOf (p);
    const int serial = p.presetSerial.load();

    // The first 155 bytes of a good blob, so the text is cut short of what its header declares.
    juce::MemoryBlock cut (good.getData(), 155);
    // An attribute opened with a double quote and closed with a single one.
    const auto flippedQuote = blobWithText (text.replace ("id=\"vcf_res\" value=\"", "id=\"vcf_res\" value='"));
    const auto lowerCaseTag = blobWithText (text.replace ("<VELMOR ", "<velmor ").replace ("</VELMOR>", "</velmor>"));
    const auto unclosed = blobWithText (text.replace ("</VELMOR>", ""));
    // The framework's parser would never finish this one.
    const auto instruction = blobWithText (text.replace ("</VELMOR>", "<?pi x?>text</VELMOR>"));
    // Each of these is refused whole: state text, serial and preset name stay as before.
    for (const auto& blob : { cut, flippedQuote, lowerCaseTag, unclosed, instruction })
    {
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (textOf (stateOf (p)), textOf (before));
        EXPECT_EQ (p.presetSerial.load(), serial);
        EXPECT_EQ (p.presetName, "SAW POLY");
    }
}

TEST (InstanceState, StatesOfOtherVersionsLoadWhatTheyHold)
{
    // A state of an older version (no version, or 0.9) and one of a newer version with an attribute and
    // an element this one does not know: each applies its values and identity, and the next blob is the
    // one this version writes for them.
    VelmorProcessor reference;
    setParam (reference, P::master, 0.25f);
    setParam (reference, P::d2_fine, -12.5f);
    const auto canonicalText = textOf (stateOf (reference));
    // Guards the replacements below, which all key on this exact attribute text.
    ASSERT_TRUE (canonicalText.contains (" version=\"1.0\""));

    // No version, an older version, and a newer version with an unknown attribute and element
    // whose value for master differs.
    const juce::String texts[] = {
        canonicalText.replace (" version=\"1.0\"", ""),
        canonicalText.replace (" version=\"1.0\"", " version=\"0.9\""),
        canonicalText.replace (" version=\"1.0\"", " version=\"2.0\" layers=\"2\"")
            .replace ("</VELMOR>", "<MACROS><MACRO id=\"master\" value=\"0.9\"/></MACROS></VELMOR>"),
    };
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substring (0, 200));
        VelmorProcessor p;
        const int serial = p.presetSerial.load();
        const auto blob = blobWithText (text);
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (p.presetSerial.load(), serial + 1);
        // The unknown MACROS element's 0.9 for master is not applied; the PARAM value 0.25 is.
        EXPECT_FLOAT_EQ (valueOf (p, P::master), 0.25f);
        EXPECT_FLOAT_EQ (valueOf (p, P::d2_fine), -12.5f);
        EXPECT_EQ (p.presetName, "Dance Bass");
        EXPECT_TRUE (p.modified.load());
        // Saving again writes this version's text: the unknown parts are dropped and the version
        // attribute is written as this version's.
        EXPECT_EQ (textOf (stateOf (p)), canonicalText);
    }
}
