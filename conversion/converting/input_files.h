// The input files of one call, each identified once, so that no output of the
// call takes an input's place: the conversion job asks it for its one input,
// tarvik-cli for all the files of a call, bank mode for its sources.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "file_io.h"

namespace tarvik {

class InputFiles {
public:
    explicit InputFiles(FileSystem& files) : files_(files) {}

    void Add(std::u16string_view path) { Add(path, files_.Identify(path)); }
    void Add(std::u16string_view path, FileId id) { inputs_.emplace_back(path, id); }

    // The input that a file written at `output` would replace, if any: the
    // same file, reached by whatever path. An input that is the file `except`
    // does not count.
    std::optional<std::u16string_view> ReplacedBy(std::u16string_view output,
                                                  const FileId& except = {}) const {
        const FileId id = files_.Identify(output);
        for (const auto& [path, input] : inputs_) {
            if (id.SameAs(input) && !input.SameAs(except)) return path;
        }
        return std::nullopt;
    }

    // The file the index-th input named when it was added.
    const FileId& IdOf(std::size_t index) const { return inputs_[index].second; }

private:
    FileSystem& files_;
    std::vector<std::pair<std::u16string_view, FileId>> inputs_;
};

}  // namespace tarvik
