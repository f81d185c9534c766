/*
 * Holds the words only the page says, in a table keyed by PageWord, and builds the sentence shown
 * after the page writes some of a bank's programs. That sentence names the written programs
 * through WrittenWords and, when any were left out, adds which ones stayed, in the singular or
 * plural form.
 */
#include "page_words.h"

#include <algorithm>
#include <array>

#include "board_words.h"
#include "keyed_table.h"
#include "message_format.h"
#include "program_layout.h"

namespace tarvik {

namespace {

// Keyed by PageWord: a row out of its place does not compile.
constexpr std::array<Row<PageWord>, static_cast<std::size_t>(PageWord::Count)> kWords{{
    {PageWord::NotInDrop, {u"not in the drop", u"ドロップにありません"}},
    {PageWord::ProgramOf, {u"the program of {0}", u"{0}のプログラム"}},
    {PageWord::ChipName, {u"chip", u"チップ"}},
    {PageWord::OneStayed, {u"{0} stayed as it was", u"{0}はそのままです"}},
    {PageWord::OthersStayed, {u"{0} stayed as they were", u"{0}はそのままです"}},
}};
// Stops the build if a row stands away from its code's index or a code has no row.
static_assert(IndexedByCode(kWords), "one row for every word, in the order of the codes");

// Joins the written part and the stayed part with "; " in English and "。" in Japanese.
constexpr Wording kWrittenAndStayed{u"{0}; {1}", u"{0}。{1}"};

}  // namespace

std::u16string PageWords(PageWord word, Language language) {
    // For words without fields only; giving this form a row that has a field ends the program in
    // FillIn.
    return FillIn(WordsOf(kWords, word), language, {});
}

std::u16string PageWords(PageWord word, Language language, std::u16string_view argument) {
    return FillIn(WordsOf(kWords, word), language, {MessageArg(argument)});
}

std::u16string WrittenOnPageWords(const std::vector<std::size_t>& programs, Language language) {
    std::vector<std::size_t> others;
    // others gathers every program index below kProgramsPerBank that is not in programs: with
    // programs {0, 3} it holds every other index.
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        if (std::find(programs.begin(), programs.end(), program) == programs.end()) {
            others.push_back(program);
        }
    }
    const std::u16string written = WrittenWords(programs, language);
    // When every program was written there is nothing that stayed, and the written words stand
    // alone.
    if (others.empty()) return written;
    // One left-over program takes OneStayed and several take OthersStayed, so the verb agrees.
    return FillIn(
        kWrittenAndStayed, language,
        {written, PageWords(others.size() == 1 ? PageWord::OneStayed : PageWord::OthersStayed,
                            language, ProgramsWords(others, language))});
}

}  // namespace tarvik
