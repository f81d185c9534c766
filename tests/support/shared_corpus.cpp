/*
 * Finds a folder of the shared corpus under TARVIK_SHARED_CORPUS_DIR, and words the reason a test
 * is skipped when it is not there.
 */
#include "shared_corpus.h"

namespace tarvik::test {

std::optional<std::filesystem::path> SharedCorpus(std::string_view folder) {
    std::filesystem::path path = std::filesystem::path(TARVIK_SHARED_CORPUS_DIR) / folder;
    std::error_code ignored;
    // With the error_code overload, an error or a plain file gives nullopt instead of a throw.
    if (!std::filesystem::is_directory(path, ignored)) return std::nullopt;
    return path;
}

std::string SharedCorpusAbsent(std::string_view folder) {
    return "no ../shared/corpus/" + std::string(folder) + " beside the source tree (" +
           (std::filesystem::path(TARVIK_SHARED_CORPUS_DIR) / folder).string() + ")";
}

}  // namespace tarvik::test
