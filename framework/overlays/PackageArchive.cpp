#include "framework/overlays/PackageArchive.h"

#include <algorithm>
#include <fcntl.h>
#include <cstring>
#include <string_view>
#include <unistd.h>

#include "framework/core/Utf8Text.h"
#include "framework/overlays/LocalDataFiles.h"
#include "platform/StagedFile.h"

namespace
{
// Moving a finished archive over the target needs only the folder's permission, so
// a write-protected target is checked by opening it for writing, as its owner would
// be checked (file permission bits, not the process's privileges).
bool mayReplace (const juce::File& target)
{
    if (! target.exists() && ! target.isSymbolicLink())
        return true;
    if (! LocalDataFiles::isPlainFile (target))
        return false;
    const int fd = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close (fd);
    return true;
}

juce::String entryNameOf (const juce::ZipFile::ZipEntry& entry)
{
    // Unpacked the way JUCE's own reader treats names.
    return entry.filename.replaceCharacter ('\\', '/');
}

// Entry names longer or deeper than these are refused: an exported package holds the
// data folder's own paths, and a check that walks a name's folders must stay cheap.
constexpr int maxNameBytes = 1024;
constexpr int maxNameDepth = 32;

// Relative (no leading "/", no drive letter), no part empty or made of dots only, at
// most maxNameDepth parts (backslashes already made "/"). A trailing "/" names a folder.
// Besides "." and "..", JUCE's directory listing skips every name of dots only, so a
// file named "..." could be neither listed nor deleted once unpacked.
bool isInsideName (const juce::String& name)
{
    const bool drivePath = name.length() >= 2 && juce::CharacterFunctions::isLetter (name[0]) && name[1] == ':';
    if (drivePath || name.getNumBytesAsUTF8() > (size_t) maxNameBytes)
        return false;
    const auto parts = juce::StringArray::fromTokens (name.endsWithChar ('/') ? name.dropLastCharacters (1) : name, "/", {});
    const auto dotsOnly = [] (const juce::String& part) { return part.containsOnly ("."); };
    return ! parts.isEmpty() && parts.size() <= maxNameDepth && std::none_of (parts.begin(), parts.end(), dotsOnly);
}

// JUCE takes an entry name's bytes as they stand: one that is not UTF-8 sends its
// string functions past the name's end.
bool isUtf8Name (const juce::String& name)
{
    const char* const text = name.toRawUTF8();
    const std::string_view bytes (text, ::strnlen (text, (size_t) maxNameBytes + 1));
    return bytes.size() <= (size_t) maxNameBytes && Utf8Text::isValid (bytes);
}

bool entriesAreSafe (juce::ZipFile& zip, juce::int64 maxBytes)
{
    if (zip.getNumEntries() > PackageArchive::maxEntries)
        return false;
    juce::int64 declared = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || entry->isSymbolicLink || ! isUtf8Name (entry->filename)
            || ! isInsideName (entryNameOf (*entry))
            || entry->uncompressedSize < 0)
            return false;
        declared += entry->uncompressedSize;
        if (declared > maxBytes)
            return false;
    }
    return true;
}

bool unpackEntry (juce::ZipFile& zip, int index, const juce::File& target, juce::int64& budget,
                  const std::atomic<bool>* cancel)
{
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (in == nullptr || ! target.getParentDirectory().createDirectory() || ! target.deleteFile())
        return false;

    juce::FileOutputStream out (target);
    if (out.failedToOpen())
        return false;

    // One byte beyond the declared size shows an entry that inflates to more than it says.
    const auto declared = zip.getEntry (index)->uncompressedSize;
    juce::HeapBlock<char> buffer (65536);
    juce::int64 written = 0;
    for (;;)
    {
        const auto count = in->read (buffer, (int) juce::jmin<juce::int64> (65536, declared + 1 - written));
        if (count <= 0)
            break;
        written += count;
        budget -= count;
        if (written > declared || budget < 0 || PackageArchive::isCancelled (cancel) || ! out.write (buffer, (size_t) count))
            return false;
    }
    out.flush();
    return out.getStatus().wasOk() && written == declared;
}
} // namespace

namespace PackageArchive
{
bool writeFolder (const juce::File& folder, const juce::File& target)
{
    if (! mayReplace (target))
        return false;

    const auto files = LocalDataFiles::plainFilesUnder (folder);
    juce::ZipFile::Builder builder;
    for (const auto& file : files)
        builder.addFile (file, 0, file.getRelativePathFrom (folder).replaceCharacter ('\\', '/'));

    platform::StagedFile staged (target);
    if (! staged.open() || ! builder.writeToStream (staged.stream(), nullptr))
        return false;
    // A short write or a full disk shows as an archive that does not read back whole.
    if (juce::ZipFile (staged.temporaryFile()).getNumEntries() != files.size())
        return false;
    return staged.commit();
}

bool extract (juce::InputStream& archive, const juce::File& destination, juce::int64 maxBytes,
              const std::atomic<bool>* cancel)
{
    const auto length = archive.getTotalLength();
    if (length < 0 || length > maxArchiveBytes (maxBytes))
        return false;
    juce::ZipFile zip (archive);
    if (! entriesAreSafe (zip, maxBytes))
        return false;

    auto budget = maxBytes;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        if (PackageArchive::isCancelled (cancel))
            return false;
        const auto name = entryNameOf (*zip.getEntry (i));
        const auto target = LocalDataFiles::inside (destination, name);
        const bool unpacked = name.endsWithChar ('/') ? target.createDirectory().wasOk()
                                                      : unpackEntry (zip, i, target, budget, cancel);
        if (! unpacked)
            return false;
    }
    return true;
}
} // namespace PackageArchive
