// The shared corpus: real FV-1 files made by others (banks, sources,
// signals), kept beside the source tree in ../shared/corpus and never copied
// into it. A test that needs one of its folders asks for it with
//
//     TARVIK_SHARED_CORPUS_OR_SKIP(banks, "fv1-banks");  // banks: the folder
//
// which, in a clone without that folder, ends the test as skipped, naming it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tarvik::test {

// ../shared/corpus/FOLDER beside the source tree, where it is a folder.
std::optional<std::filesystem::path> SharedCorpus(std::string_view folder);

// Why a test that needs FOLDER is skipped.
std::string SharedCorpusAbsent(std::string_view folder);

}  // namespace tarvik::test

#define TARVIK_SHARED_CORPUS_OR_SKIP(variable, folder)                                    \
    const std::optional<std::filesystem::path> variable##_found =                         \
        ::tarvik::test::SharedCorpus(folder);                                             \
    if (!variable##_found) GTEST_SKIP() << ::tarvik::test::SharedCorpusAbsent(folder);    \
    const std::filesystem::path& variable = *variable##_found
