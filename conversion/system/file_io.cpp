#include "file_io.h"

namespace tarvik {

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
        return WriteFailure{outputs[i].path, Outcome::WriteFailed, error.cause()};
    }
    return std::nullopt;
}

}  // namespace tarvik
