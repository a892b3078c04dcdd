// Writes the seed corpora of the fuzz targets into the folder given (tests/fuzz/corpus):
// for each target the valid files the product writes, made here by the product's own
// code, and the hostile inputs of the unit tests. Run by scripts/fuzz --write-seeds.
#include <cstdio>

#include <juce_audio_formats/juce_audio_formats.h>

#include "FuzzSupport.h"
#include "RenderSeeds.h"
#include "framework/core/StateChunk.h"
#include "framework/editor/StateText.h"
#include "framework/overlays/LocalDataPackage.h"
#include "framework/overlays/ShareCode.h"
#include "framework/overlays/LocalDataTestSupport.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/GravoraProductInfo.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "resources/EmbeddedResources.h"
#include "support/HostileXml.h"
#include "support/WavHeader.h"
#include "tools/render/DemoSignal.h"
#include "tools/render/Lv2StateText.h"

namespace
{
// Set once by main before the first seed is written; each target gets the subfolder of its own
// name under it.
juce::File corpus;

// The overloads below all end here. A seed of the same name is replaced, so a second run renews
// the corpus. A failed write throws, and nothing in this program catches it, so the run ends there
// instead of leaving a gap unnoticed.
void write (const char* target, const juce::String& name, const void* data, size_t size)
{
    const auto file = corpus.getChildFile (target).getChildFile (name);
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (data, size))
        throw std::runtime_error (("cannot write " + file.getFullPathName()).toStdString());
}

void write (const char* target, const juce::String& name, const juce::MemoryBlock& bytes)
{
    write (target, name, bytes.getData(), bytes.getSize());
}

// Writes the UTF-8 bytes without a closing zero. A bare string literal would fit this overload and
// the std::string one equally well, which is why callers wrap their literals in one type or the
// other.
void write (const char* target, const juce::String& name, const juce::String& text)
{
    write (target, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// For bytes that must arrive unchanged: zero bytes and broken UTF-8 pass through, as the length
// comes from the string's size and not from a terminator.
void write (const char* target, const juce::String& name, const std::string& bytes)
{
    write (target, name, bytes.data(), bytes.size());
}

// Frames a tree with the product's own chunk writer; chunkOfText is the counterpart for texts that
// no tree could hold.
juce::MemoryBlock chunkOf (const juce::XmlElement& root)
{
    juce::MemoryBlock chunk;
    StateChunk::write (root, chunk);
    return chunk;
}

// The hostile XML texts of the reader's tests, at sizes a fuzzer mutates quickly.
const std::vector<std::pair<const char*, juce::String>>& hostileXml()
{
    // The names become parts of file names. The order counts as well: writePackageSeeds takes the
    // entry at index 6, the doctype behind a comment, so a new entry belongs after that one unless
    // the index there is changed too.
    static const std::vector<std::pair<const char*, juce::String>> texts {
        { "entity-in-attribute", hostilexml::entityInAttribute (2000) },
        { "entity-in-content", hostilexml::entityInContent (2000) },
        { "entity-without-doctype", "<!ENTITY e \"x\"><r>&e;</r>" },
        { "external-entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/passwd\">]><r>&e;</r>" },
        { "external-dtd", "<!DOCTYPE r SYSTEM \"/etc/passwd\"><r/>" },
        { "billion-laughs", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;&b;</r>" },
        { "doctype-hidden-by-comment", "<!--><Veltmoor/>--><!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>" },
        { "declaration-inside-root", "<r><!ELEMENT r ANY></r>" },
        { "unknown-entity", "<r a=\"&e;\"/>" },
        { "ampersand-flood", hostilexml::ampersandFlood (2000) },
        { "character-references", "<r>&#0;&#xD800;&#x110000;&#;&#0000000000065;</r>" },
        { "deep-nesting", hostilexml::deepNesting (2000) },
        { "unquoted-then-deep", hostilexml::unquotedThenDeep (2000) },
        { "many-attributes", hostilexml::manyAttributes (4000) },
        { "unterminated", "<r><!-- </r><![CDATA[ </r>" },
        { "markup-in-value", "<r a=\"<b>\"/>" },
        { "hand-edited", "<!-- by hand --><r a='single' b=\"&AMP;&#10;&#x41;&apos;\"><![CDATA[<not a tag>]]>text &lt; more</r>" },
    };
    return texts;
}

// A stray lead byte that announces more bytes than follow, in front of a quote.
const std::string strayLeadByte = "<r a=\"\xe2\"/><!DOCTYPE r [<!ENTITY e \"x\">]>";

// A start tag of count attributes with distinct names.
std::string distinctAttributes (int count)
{
    // A count of 2 gives <r a0="" a1=""/>; the running number keeps the names distinct, so a
    // reader cannot refuse the tag for a repeated attribute.
    std::string text ("<r");
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"\"";
    return text + "/>";
}

// Texts in other encodings, declared or begun with, and what XML reads otherwise than JUCE:
// byte strings, as some hold zero bytes.
const std::vector<std::pair<std::string, std::string>>& encodedXml()
{
    static const auto texts = []
    {
        const auto settings = hostilexml::settingsText();
        auto all = hostilexml::inOtherEncodings (settings);
        // The UTF-16 declaration stands before text that is still UTF-8, so there the claim and
        // the bytes disagree. The byte 0xe9 is a whole character in Latin-1 but an unfinished
        // sequence in UTF-8. The counts 1024 and 1025 are one apart, to fall on either side of the
        // limit the seeds are named for.
        all.insert (all.end(), {
            { "utf8-with-mark", "\xef\xbb\xbf" + settings.toStdString() },
            { "declared-utf16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + settings.toStdString() },
            { "declared-latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xe9\"/>" },
            { "declared-utf8-lower-case", "<?xml version='1.0' encoding='utf-8' standalone='yes'?><r/>" },
            { "long-character-references", "<r a=\"&#0000000000065;&#x0000000042;\">&#00000000000000009731;&#x10FFFF;</r>" },
            { "white-space-in-values", "<r a=\"a\tb\r\nc\rd\ne\" b=\"&#9;&#10;&#13;\"><![CDATA[x\r\ny\rz]]>\r\n</r>" },
            { "attributes-at-the-limit", distinctAttributes (1024) },
            { "attributes-beyond-the-limit", distinctAttributes (1025) },
        });
        return all;
    }();
    return texts;
}

void writeXmlSeeds (VmrGravoraVeAudioProcessor& processor)
{
    // Takes whatever plain files the data folder holds at this moment, so these seeds depend on
    // the state of that folder when the program runs.
    const auto data = LocalDataFolders (gravoraProductInfo()).data;
    for (const auto& file : LocalDataFiles::plainFilesUnder (data))
        write ("ExternalXmlFuzzer", "valid-" + file.getFileName(), file.loadFileAsString());
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    write ("ExternalXmlFuzzer", "valid-state-chunk.xml",
           chunk.toString().substring (StateChunk::headerBytes).upToFirstOccurrenceOf ("\0", false, false));
    write ("ExternalXmlFuzzer", "valid-state-text.xml", StateText::write (processor.controller));
    for (const auto& [name, text] : hostileXml())
        write ("ExternalXmlFuzzer", juce::String ("hostile-") + name + ".xml", text);
    // Kept as a std::string all the way to the file, because its lone lead byte is not valid UTF-8
    // and has to reach the target as it is.
    write ("ExternalXmlFuzzer", "hostile-stray-lead-byte.xml", strayLeadByte);
    for (const auto& [name, text] : encodedXml())
        write ("ExternalXmlFuzzer", "encoded-" + name + ".xml", text);
}

// A chunk of the text as it stands, its length the text's and its closing zero's.
juce::MemoryBlock chunkOfText (const void* text, size_t size)
{
    // writeInt stores little-endian, so the layout is four bytes of magic, four of length, the
    // text and a zero. The text <r/> gets the length 5 and makes a chunk of 13 bytes. The frame is
    // correct whatever the text is, so a reader gets past it to the XML.
    juce::MemoryOutputStream out;
    out.writeInt ((int) StateChunk::magic);
    out.writeInt ((int) size + 1);
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

void writeChunkSeeds (VmrGravoraVeAudioProcessor& processor)
{
    juce::MemoryBlock fresh;
    processor.getStateInformation (fresh);
    write ("StateChunkFuzzer", "valid-defaults.chunk", fresh);
    // The tree from which the changed and hostile chunks below are made. It is used without a
    // check, so the chunk the processor has just written must read back.
    const auto root = StateChunk::read (fresh.getData(), (int) fresh.getSize());

    // Works on a copy, so root keeps the original values for the seeds that follow. The project
    // name holds an ampersand, quotes and angle brackets, which the writer has to escape inside an
    // attribute.
    juce::XmlElement changed (*root);
    changed.setAttribute ("LatheWidth", "137.3");
    changed.setAttribute ("projectName", "Side A & \"B\" <live>");
    write ("StateChunkFuzzer", "valid-changed.chunk", chunkOf (changed));

    // Values of the product's attributes that its state tests call hostile.
    const std::pair<const char*, const char*> hostileAttributes[] {
        { "side_count", "-2147483648" }, { "side_selected", "99999999999999999999" }, { "seed", "nan" },
        { "audio_slots_v1", "18446744073709551616.AA" }, { "levels_slots_v1", "-4.AAAAAA" },
        { "project_end_time_sec", "999999:00:00.000" }, { "markers", "1:2:3.4.5" }, { "DiscSpeedRPM", "1e9" },
    };
    for (const auto& [attribute, value] : hostileAttributes)
    {
        // A new copy for each value, so every seed strays from the valid state in one attribute
        // only. Among the values are the lowest 32-bit integer and 18446744073709551616, which is
        // 2 to the power of 64 and so one more than an unsigned 64-bit integer holds.
        juce::XmlElement hostile (*root);
        hostile.setAttribute (attribute, value);
        write ("StateChunkFuzzer", juce::String ("hostile-") + attribute + ".chunk", chunkOf (hostile));
    }
    for (const auto& [name, text] : hostileXml())
        write ("StateChunkFuzzer", juce::String ("hostile-") + name + ".chunk",
               chunkOfText (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    for (const auto& [name, text] : encodedXml())
        write ("StateChunkFuzzer", "encoded-" + name + ".chunk", chunkOfText (text.data(), text.size()));
    const auto stateText = root->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    // The flag selects the byte order, false for little-endian and true for big-endian. Here the
    // product's real state is encoded, while the loop above uses the shared sample texts.
    for (const auto& [name, encoding] : { std::pair ("utf16le", false), std::pair ("utf16be", true) })
    {
        const auto text = hostilexml::encoded (juce::String (stateText), 2, encoding, false);
        write ("StateChunkFuzzer", juce::String ("encoded-state-") + name + ".chunk", chunkOfText (text.data(), text.size()));
    }
    auto lying = fresh;
    lying[4] = (char) 0xff; // a length far beyond the block
    write ("StateChunkFuzzer", "hostile-length-beyond-block.chunk", lying);
    // One byte more than the largest text allowed, the smallest length that a check against the
    // cap has to refuse. It is copied raw over bytes 4 to 7, the length field, and so matches the
    // little-endian header on a little-endian machine.
    const auto beyondTheCap = (juce::uint32) StateChunk::maxTextBytes + 1;
    lying.copyFrom (&beyondTheCap, 4, 4);
    write ("StateChunkFuzzer", "hostile-length-beyond-the-cap.chunk", lying);
}

void writeTextSeeds (VmrGravoraVeAudioProcessor& processor)
{
    // The manager tells filterSubsetText which parameters exist, and both subsets below are cut
    // from the same full text.
    auto& manager = processor.controller.getManager();
    const auto text = StateText::write (processor.controller);
    write ("StateTextFuzzer", "valid-state.txt", text);
    write ("StateTextFuzzer", "valid-share-code.txt", ShareCode::applyPresetName (text, "Hot Cut (2)"));
    write ("StateTextFuzzer", "valid-processors.txt",
           VmrGravoraVeAudioProcessorEditor::filterSubsetText (text, ParameterSubset::processors, manager));
    write ("StateTextFuzzer", "valid-lathe.txt",
           VmrGravoraVeAudioProcessorEditor::filterSubsetText (text, ParameterSubset::lathe, manager));
    write ("StateTextFuzzer", "hostile-not-a-number.txt", juce::String ("<VMRGravoraREF _Partial_=\"1\" LatheWidth=\"nan\"/>"));
    write ("StateTextFuzzer", "hostile-other-root.txt", juce::String ("<Other LatheWidth=\"1\"/>"));
    write ("StateTextFuzzer", "hostile-doctype.txt", hostilexml::entityInAttribute (2000));
    write ("StateTextFuzzer", "hostile-stray-lead-byte.txt", strayLeadByte);
    // Texts with zero bytes, as UTF-16 gives for plain ASCII characters, are left out here; the
    // XML and chunk targets still get them.
    for (const auto& [name, encoded] : encodedXml())
        if (encoded.find ('\0') == std::string::npos)
            write ("StateTextFuzzer", "encoded-" + name + ".txt", encoded);
    // Only the declaration says Latin-1; the state text behind it keeps its UTF-8 bytes.
    write ("StateTextFuzzer", "encoded-declared-latin1-state.txt",
           "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + text.toStdString());
}

void writePackageSeeds()
{
    // The valid package comes from the product's own exporter, run on the real data folder.
    // Without it the target would have no valid zip to start from, so a failed export ends the
    // run.
    const LocalDataPackage package (gravoraProductInfo());
    const auto exported = fuzzsupport::temporaryFolder().getChildFile ("export.zip");
    if (package.exportTo (exported) != LocalDataPackage::ExportResult::exported)
        throw std::runtime_error ("the data folder could not be exported");
    juce::MemoryBlock bytes;
    exported.loadFileAsData (bytes);
    write ("PackageImportFuzzer", "valid-export.zip", bytes);

    // The refused packages of the importer's tests.
    const std::vector<std::pair<const char*, std::vector<localdatatest::Entry>>> hostile {
        { "nested-global-conf", { { "sub/global.conf", "<Veltmoor/>" } } },
        { "parent-entry", { { "global.conf", "<Veltmoor/>" }, { "../escaped", "x" } } },
        { "backslash-parent-entry", { { "global.conf", "<Veltmoor/>" }, { "a\\..\\..\\escaped", "x" } } },
        { "absolute-entry", { { "global.conf", "<Veltmoor/>" }, { "/tmp/escaped", "x" } } },
        { "symbolic-link-entry", { { "global.conf", "<Veltmoor/>" }, { "link", "/etc/passwd", true } } },
        { "hostile-global-conf", { { "global.conf", hostilexml::entityInAttribute (900) } } },
        { "deep-product-settings", { { "global.conf", "<Veltmoor/>" }, { "VMR Gravora REF.conf", hostilexml::deepNesting (900) } } },
        { "doctype-product-settings", { { "global.conf", "<Veltmoor/>" }, { "VMR Gravora REF.conf", "<!DOCTYPE x>" } } },
        { "hidden-doctype", { { "global.conf", hostileXml()[6].second } } },
    };
    // A scratch path shared by all the hostile packages. Each entry above is a path inside the zip
    // and its content; the third value, true, marks a symbolic link, whose content is then the
    // path it points to.
    const auto zip = fuzzsupport::temporaryFolder().getChildFile ("hostile.zip");
    for (const auto& [name, entries] : hostile)
    {
        localdatatest::writeZip (zip, entries);
        zip.loadFileAsData (bytes);
        write ("PackageImportFuzzer", juce::String ("hostile-") + name + ".zip", bytes);
    }
    // Starts with the two letters that open a zip signature, but has no zip structure behind them.
    write ("PackageImportFuzzer", "hostile-not-a-zip.zip", juce::String ("PK but not really a zip"));
}

void writeHelpSeeds()
{
    int size = 0;
    const char* embedded = findEmbeddedResource ("defaultHelp_json", size);
    // The lookup fills in size. A table that is not found or has 16384 bytes or more is passed
    // over without an error, so this seed can be absent from the corpus while the run still
    // succeeds.
    if (embedded != nullptr && size < 16384)
        write ("HelpOverrideFuzzer", "valid-framework-table.json", embedded, (size_t) size);
    // The second entry has no description, so an override with only some of its fields is covered,
    // and its title holds a JSON escape for a character outside ASCII.
    write ("HelpOverrideFuzzer", "valid-override.json",
           juce::String ("{\"help\": {\"undoRedo\": {\"title\": \"Undo\", \"description\": \"Steps back.\"}, "
                         "\"presetManagement\": {\"title\": \"Presets \\u00e9\"}}}"));
    // Two thousand arrays opened and none closed: a parser that recurses once per bracket goes
    // that deep before it meets the end of the text.
    write ("HelpOverrideFuzzer", "hostile-deep.json", juce::String::repeatedString ("[", 2000));
    write ("HelpOverrideFuzzer", "hostile-broken.json", juce::String ("{\"help\": "));
    // The brackets stand inside a string that also ends in an escaped quote. A depth count that
    // ignores strings, or takes the escaped quote for the closing one, would see deep nesting in a
    // table of three levels.
    write ("HelpOverrideFuzzer", "hostile-brackets-in-strings.json",
           juce::String ("{\"help\": {\"help\": {\"title\": \"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\\\"\", \"description\": \"D\"}}}"));
    // The key is a lead byte with a quote where its next byte should be, and the title is 0xff,
    // which no UTF-8 text contains.
    write ("HelpOverrideFuzzer", "hostile-invalid-utf8.json", std::string ("{\"help\": {\"\xe2\": {\"title\": \"\xff\"}}}"));
}

// A WAV of a few frames in the given layout, every field as given: what the render
// tool's tests hand it.
juce::MemoryBlock wavOf (int encoding, int channels, int bits, int frameBytes, int rate, int frames, int cutFrames = 0)
{
    // The header announces all the frames, but cutFrames of them are missing from the data. Since
    // 37 is odd, the bytes 0, 37, 74 and so on run through all 256 values before they repeat.
    juce::MemoryOutputStream wav;
    wavheader::write (wav, { encoding, channels, bits, frameBytes, rate, frames });
    for (int i = 0; i < (frames - cutFrames) * frameBytes; ++i)
        wav.writeByte ((char) (i * 37));
    return wav.getMemoryBlock();
}

void writeWavSeeds()
{
    const auto programme = fuzzsupport::temporaryFolder().getChildFile ("programme.wav");
    juce::String error;
    if (! demo::writeProgramme (programme, 8000.0, 0.01, error))
        throw std::runtime_error (error.toStdString());
    juce::MemoryBlock bytes;
    programme.loadFileAsData (bytes);
    write ("WavReaderFuzzer", "valid-programme.wav", bytes);

    demo::Programme programmeFrames (8000.0, 0.005);
    // The buffer is as long as the whole programme, so a single call to next is enough, and the
    // same frames then serve every bit depth.
    juce::AudioBuffer<float> buffer (2, (int) programmeFrames.length());
    programmeFrames.next (buffer);
    for (const int bits : { 8, 16, 24, 32 })
    {
        juce::MemoryOutputStream out;
        {
            std::unique_ptr<juce::AudioFormatWriter> writer (
                juce::WavAudioFormat().createWriterFor (&out, 8000.0, 2, bits, {}, 0));
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
            writer.release();
        }
        write ("WavReaderFuzzer", "valid-" + juce::String (bits) + "bit.wav", out.getMemoryBlock());
    }
    // Announces 40 frames of 4 bytes, 160 bytes in all, but holds only 20 frames, or 80 bytes.
    write ("WavReaderFuzzer", "hostile-cut-short.wav", wavOf (1, 2, 16, 4, 8000, 40, 20));
    // Two samples of 20 bits, each in 3 bytes, make the 6 bytes of a frame, so the bit depth is
    // not a whole number of bytes.
    write ("WavReaderFuzzer", "hostile-20bit.wav", wavOf (1, 2, 20, 6, 8000, 40));
    write ("WavReaderFuzzer", "hostile-64bit-float.wav", wavOf (3, 2, 64, 16, 8000, 20));
    // Two packed 24-bit samples would take 6 bytes; the frame size of 8 gives each sample 4 bytes,
    // one of them padding.
    write ("WavReaderFuzzer", "hostile-padded.wav", wavOf (1, 2, 24, 8, 8000, 20));
    write ("WavReaderFuzzer", "hostile-adpcm.wav", wavOf (2, 2, 4, 2, 8000, 40));
    write ("WavReaderFuzzer", "hostile-1hz.wav", wavOf (1, 2, 16, 4, 1, 40));
    // Besides the corpus this call gets the folder named regressions next to it, so it is not
    // confined to the folder given on the command line.
    renderseeds::writeWav (corpus, corpus.getSiblingFile ("regressions"));
}
// A state file for the render tool's --load-state: a first byte that names the format
// (0 VST3, 1 LV2) and the file's bytes.
void writeStateFile (const juce::String& name, bool lv2, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock input;
    // The length 1 is given explicitly, because the zero byte for VST3 would otherwise read as the
    // end of an empty string.
    input.append (lv2 ? "\x01" : "\x00", 1);
    input.append (bytes.getData(), bytes.getSize());
    write ("RenderStateFileFuzzer", name, input);
}

juce::MemoryBlock bytesOf (const std::string& text) { return { text.data(), text.size() }; }

// The Turtle lilv writes for JUCE's LV2 hosting of the plug-in, holding state.
std::string lv2State (const juce::String& state, const std::string& value = "1.0")
{
    // The state goes between the quotes unescaped, so it must hold no quote or backslash; JUCE's
    // base64 text has neither. The value is inserted as raw Turtle, which lets a caller put nested
    // nodes where a number normally stands.
    return "<urn:veltmoor:vmr-gravora-ref/savedState>\n\ta pset:Preset ;\n"
           "\tlv2:appliesTo <urn:veltmoor:vmr-gravora-ref> ;\n"
           "\tlv2:port [\n\t\tlv2:symbol \"enabled\" ;\n\t\tpset:value " + value + "\n"
           "\t] , [\n\t\tlv2:symbol \"freeWheeling\" ;\n\t\tpset:value 0.0\n\t] ;\n"
           "\tstate:state [\n\t\t<urn:veltmoor:vmr-gravora-ref:StateString> \""
           + state.toStdString() + "\"\n\t] .\n\n";
}

// False when the LV2 seed as --save-state writes it cannot be made: it does not read back.
bool writeStateFileSeeds (VmrGravoraVeAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    // The two parts a VST3 host saves, as base64 text: the processor's chunk as the component's
    // state, and an empty block for the edit controller.
    juce::XmlElement envelope ("VST3PluginState");
    envelope.createNewChildElement ("IComponent")->addTextElement (chunk.toBase64Encoding());
    envelope.createNewChildElement ("IEditController")->addTextElement (juce::MemoryBlock().toBase64Encoding());
    writeStateFile ("valid-vst3.state", false, chunkOf (envelope));
    const auto hosted = lv2State (chunk.toBase64Encoding());
    writeStateFile ("valid-lv2.ttl", true, bytesOf (hosted));
    // As --save-state writes it: the prefixes declared and the file its own subject.
    juce::String why;
    // A failed read does not end the function: the message is printed, the remaining seeds are
    // still written, and the false returned at the end becomes exit code 1 in main.
    const auto saved = Lv2StateText::read (hosted, 8, why);
    if (saved.has_value())
        writeStateFile ("valid-lv2-saved.ttl", true, bytesOf (saved->toTurtle (Lv2StateText::Subject::file)));
    else
        std::fprintf (stderr, "the LV2 seed does not read back: %s\n", why.toRawUTF8());

    juce::XmlElement deep ("VST3PluginState");
    // Each round steps into the child it has just made, so the 3000 elements lie inside one
    // another and not side by side.
    auto* inner = &deep;
    for (int i = 0; i < 3000; ++i)
        inner = inner->createNewChildElement ("a");
    writeStateFile ("hostile-vst3-nested.state", false, chunkOf (deep));
    auto lying = chunkOf (envelope);
    // Fits an unsigned 32-bit field but not a signed one, where it would read as -1294967296. The
    // block itself stays as small as the valid one.
    const juce::uint32 declared = 3000000000u;
    lying.copyFrom (&declared, 4, 4);
    writeStateFile ("hostile-vst3-declares-3gb.state", false, lying);
    juce::MemoryOutputStream doctype;
    // The chunk is put together by hand, in the layout chunkOfText uses, because chunkOf takes a
    // finished tree and could not carry a document type declaration.
    const auto entities = hostilexml::entityInContent (2000);
    doctype.writeInt ((int) StateChunk::magic);
    doctype.writeInt ((int) entities.getNumBytesAsUTF8() + 1);
    doctype << entities;
    doctype.writeByte (0);
    writeStateFile ("hostile-vst3-doctype.state", false, doctype.getMemoryBlock());

    // Two levels would give [ pset:value [ pset:value 0.0 ] ]. The brackets balance, so only the
    // depth of 2000 is unusual.
    std::string nested;
    for (int i = 0; i < 2000; ++i)
        nested += "[ pset:value ";
    nested += "0.0";
    for (int i = 0; i < 2000; ++i)
        nested += " ]";
    writeStateFile ("hostile-lv2-nested-blank-nodes.ttl", true, bytesOf (lv2State (chunk.toBase64Encoding(), nested)));
    // Only the plug-in named after appliesTo changes, to urn:other:vmr-gravora-ref; the subject
    // and the state key still name this product.
    writeStateFile ("hostile-lv2-other-plugin.ttl", true,
                    bytesOf (juce::String (lv2State ("12.VMjLgn2G...O+")).replace ("appliesTo <urn:veltmoor", "appliesTo <urn:other").toStdString()));
    renderseeds::writeStateFiles (corpus);
    return saved.has_value();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: FuzzSeedWriter <corpus folder>\n");
        return 2;
    }
    // Must come before the writers, which all build their paths from corpus.
    corpus = juce::File (juce::String::fromUTF8 (argv[1]));
    fuzzsupport::initialise();
    auto& processor = fuzzsupport::processor();
    // The writers share this one processor, so the value set here appears in every seed taken from
    // its state.
    processor.setParameterValue (ProductParameters::LatheWidth, 0.25f);
    writeXmlSeeds (processor);
    writeChunkSeeds (processor);
    writeTextSeeds (processor);
    writePackageSeeds();
    writeHelpSeeds();
    writeWavSeeds();
    // The exit code is 0 when all seeds were made, 1 when the saved LV2 seed could not be, and 2
    // for wrong usage.
    return writeStateFileSeeds (processor) ? 0 : 1;
}
