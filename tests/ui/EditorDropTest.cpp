// Files dropped on the editor: SysEx tone dumps and preset files, the display message, the
// browser's bank and the preset that is loaded.
#include "UiTestSupport.h"

#include "SysexImport.h"

namespace
{
// A JX-8P full-tone message: header, 59 tone bytes (name first), end of exclusive.
juce::MemoryBlock toneDump (std::initializer_list<const char*> names)
{
    // One complete message is appended per name, so several tones share one block.
    juce::MemoryBlock data;
    for (const char* name : names)
    {
        // Each message is this fixed header, then kSyxToneBytes tone bytes, then 0xF7.
        const uint8_t header[] = { 0xF0, 0x41, 0x35, 0x00, 0x21, 0x20, 0x01 };
        data.append (header, sizeof header);
        uint8_t tone[kSyxToneBytes] = {};
        // The name fills the first 10 bytes, padded with spaces ("ZETA ONE" gets two) or cut at
        // 10. The other tone bytes stay zero.
        for (size_t i = 0; i < 10; ++i)
            tone[i] = (uint8_t) (i < std::strlen (name) ? name[i] : ' ');
        data.append (tone, sizeof tone);
        const uint8_t end = 0xF7;
        data.append (&end, 1);
    }
    return data;
}

class DropTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The drop files live in a sibling folder outside the library folder, and teardown deletes
        // it.
        dropFolder = folder.getSiblingFile (folder.getFileName() + "-drops");
        dropFolder.createDirectory();
    }

    void TearDown() override
    {
        dropFolder.deleteRecursively();
        EditorTest::TearDown();
    }

    juce::String writeDump (const juce::String& fileName, std::initializer_list<const char*> names)
    {
        const auto file = dropFolder.getChildFile (fileName);
        // Both toneDump calls build the same bytes, one for the data and one for the size.
        file.replaceWithData (toneDump (names).getData(), toneDump (names).getSize());
        return file.getFullPathName();
    }

    juce::File dropFolder;
};

TEST_F (DropTest, InterestInSysexAndPresetFilesIgnoringCase)
{
    // The extension check ignores case. One matching file in the list is enough.
    EXPECT_TRUE (editor->isInterestedInFileDrag ({ "/a/tones.syx" }));
    EXPECT_TRUE (editor->isInterestedInFileDrag ({ "/a/TONES.SYX" }));
    EXPECT_TRUE (editor->isInterestedInFileDrag ({ "/a/notes.txt", "/a/Lead.Velmor" }));
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ "/a/notes.txt", "/a/image.png" }));
    // A name that is only "syx", with no extension, does not count, and neither does an empty
    // list.
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ "/a/syx" }));
    EXPECT_FALSE (editor->isInterestedInFileDrag ({}));
}

TEST_F (DropTest, TwoSysexFilesImportBothAndLoadTheFirstTone)
{
    // The second bank sorts before the first, so the first import's index moves on the second rescan.
    const auto first = writeDump ("Zeta Dump.syx", { "ZETA ONE", "ZETA TWO" });
    const auto second = writeDump ("Alpha Dump.SYX", { "ALPHA 1", "ALPHA 2", "ALPHA 3" });
    // Category, search and hover are set beforehand so the drop can be seen to reset them.
    editor->browserCategory = "Bass";
    editor->browserSearch = "x";
    editor->paramHovered (P::drift);

    editor->filesDropped ({ first, second }, 10, 10);

    // 2 + 3 = 5 tones. The message and the browser name the last bank imported, while the loaded
    // preset is the first tone of the first file.
    EXPECT_EQ (editor->message, "IMPORTED 5 TONE(S) INTO BANK ALPHA DUMP");
    EXPECT_EQ (editor->displayStatus(), editor->message);
    EXPECT_EQ (editor->browserBank, "Alpha Dump");
    EXPECT_EQ (editor->browserCategory, "All");
    EXPECT_EQ (editor->browserSearch, "");
    EXPECT_EQ (processor->presetBank, "Zeta Dump");
    EXPECT_EQ (processor->presetName,
               processor->library[processor->library.find ("Zeta Dump", processor->presetName)].name);
    // The current preset is the first entry of the Zeta Dump bank, found by filtering after both
    // rescans.
    EXPECT_EQ (processor->currentPreset, processor->library.filter ("Zeta Dump", "", "").front());
    // The editor's lastSerial keeps up with the load, so the editor does not handle the same load
    // again later.
    EXPECT_EQ (editor->lastSerial, processor->presetSerial.load());
    EXPECT_EQ (processor->library.filter ("Alpha Dump", "", "").size(), 3u);
}

TEST_F (DropTest, PresetFileGoesIntoTheImportedBank)
{
    float values[kNumParams];
    processor->captureValues (values);
    // A changed resonance marks the dropped preset, so its load can be seen in the processor.
    values[P::vcf_res] = 0.77f;
    const auto saved = processor->library.savePreset ("Elsewhere", "Dropped Lead", "Lead", values);
    const auto dropped = dropFolder.getChildFile ("Dropped Lead.velmor");
    ASSERT_TRUE (saved.copyFileTo (dropped));

    // The unrelated readme.txt in the same drop is skipped without an error.
    editor->filesDropped ({ dropped.getFullPathName(), dropFolder.getChildFile ("readme.txt").getFullPathName() }, 0,
                          0);

    // A dropped preset file is copied into the Imported bank and loaded from there.
    EXPECT_TRUE (banksFolder().getChildFile ("Imported").getChildFile ("Dropped Lead.velmor").existsAsFile());
    EXPECT_EQ (editor->message, "IMPORTED 1 TONE(S) INTO BANK IMPORTED");
    EXPECT_EQ (editor->browserBank, "Imported");
    EXPECT_EQ (processor->presetBank, "Imported");
    EXPECT_EQ (processor->presetName, "Dropped Lead");
    EXPECT_NEAR (valueOf (*processor, P::vcf_res), 0.77f, 1e-6f);

    // Dropping it again replaces the file instead of adding a second preset.
    editor->filesDropped ({ dropped.getFullPathName() }, 0, 0);
    EXPECT_EQ (processor->library.filter ("Imported", "", "").size(), 1u);
}

TEST_F (DropTest, NothingUsableShowsTheNoTonesMessage)
{
    const auto garbage = dropFolder.getChildFile ("empty.syx");
    // A .syx file that holds text, and a .txt file that does not exist: neither gives a tone.
    garbage.replaceWithText ("not a dump");
    const auto current = processor->currentPreset;
    const auto serial = processor->presetSerial.load();
    editor->browserBank = "Juno Tones";

    editor->filesDropped ({ garbage.getFullPathName(), dropFolder.getChildFile ("missing.txt").getFullPathName() }, 0,
                          0);

    EXPECT_EQ (editor->message, "NO JX-8P / SUPER JX TONES FOUND");
    EXPECT_EQ (editor->displayStatus(), "NO JX-8P / SUPER JX TONES FOUND");
    // With nothing imported, the current preset, the serial and the browser bank all stay as they
    // were.
    EXPECT_EQ (processor->currentPreset, current);
    EXPECT_EQ (processor->presetSerial.load(), serial);
    EXPECT_EQ (editor->browserBank, "Juno Tones");
}
} // namespace
