/*
 * Platform-independent helpers shared by every FileSystem: a NUL check for paths, random naming of
 * staged files, and writing several outputs together. WriteTogether stages every output, then
 * writes them all, then commits them all, so a failure before the first commit leaves every
 * destination unchanged.
 */
#include "file_io.h"

#include <random>

namespace tarvik {

bool HasNul(std::u16string_view path) {
    return path.find(u'\0') != std::u16string_view::npos;
}

Staging MakeStagedFile(const PathParts& destination, char16_t mark,
                       const std::function<Staging(const std::u16string& name)>& make) {
    constexpr int kNamesTried = 100;
    constexpr unsigned kNumbers = 1000000;
    // For example, dir/out.txt with mark '.' gives the stem dir/.out.txt.tarvik-, and a draw of 42
    // names dir/.out.txt.tarvik-42, unpadded.
    const std::u16string stem = destination.drive + destination.directory + mark +
                                destination.name + destination.extension + u".tarvik-";
    std::random_device random;
    for (int attempt = 0; attempt < kNamesTried; ++attempt) {
        const std::string number = std::to_string(random() % kNumbers);
        const Staging made = make(stem + std::u16string(number.begin(), number.end()));
        // Only Exists means the name was taken and calls for another draw; Made or Failed ends the
        // search at once.
        if (made != Staging::Exists) return made;
    }
    return Staging::Exists;
}

std::optional<WriteFailure> WriteTogether(FileSystem& files,
                                          const std::vector<FileToWrite>& outputs) {
    std::vector<std::unique_ptr<StagedFile>> staged;
    for (const FileToWrite& output : outputs) {
        OpenResult<StagedFile> file = files.Stage(output.path);
        if (!file.file) {
            return WriteFailure{output.path, Outcome::OutputNotCreated, std::move(file.cause)};
        }
        staged.push_back(std::move(file.file));
    }
    std::size_t i = 0;
    try {
        for (; i < outputs.size(); ++i)
            staged[i]->Write(outputs[i].bytes.data(), outputs[i].bytes.size());
        // Once one is in place the others follow; a failure there is rare and
        // named, but the files put in place before it stay.
        for (i = 0; i < outputs.size(); ++i) staged[i]->Commit();
    } catch (const FileError& error) {
        // i is the output whose write or commit threw; the staged files not yet committed are
        // removed as staged goes out of scope.
        return WriteFailure{outputs[i].path, Outcome::WriteFailed, error.cause()};
    }
    return std::nullopt;
}

}  // namespace tarvik
