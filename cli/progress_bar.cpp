#include "progress_bar.h"

#include <algorithm>
#include <string>

#include "terminal.h"

namespace tarvik::cli {

ProgressBar::ProgressBar(const Surroundings& surroundings, const Options& options, Message count)
    : console_(surroundings.console),
      terminal_(surroundings.terminal),
      language_(surroundings.language),
      count_(count),
      shown_(options.verbosity != Verbosity::Quiet && terminal_.ErrorIsTerminal()) {}

void ProgressBar::Show(std::size_t done, std::size_t total) {
    if (!shown_ || total == 0) return;
    const std::size_t terminal = terminal_.ErrorColumns();
    const std::size_t room = (terminal == 0 ? kUnknownColumns : terminal) - 1;
    // As many cells as leave room for the widest count, "[" and "] ".
    const std::size_t widest = ColumnsOf(Say(language_, count_, {total, total}));
    const std::size_t cells = room > widest + 3 ? std::min(kCells, room - widest - 3) : 0;
    const std::size_t filled = done * cells / total;
    // Drawn again as a cell fills; without cells, as the count moves.
    if (cells > 0 && filled == filled_ && room == room_ && done != total) return;
    filled_ = filled;
    room_ = room;
    std::u16string line;
    if (cells > 0) {
        // (Appended piece by piece: GCC 12 warns wrongly about "..." + a string.)
        line.append(u"[").append(filled, u'#').append(cells - filled, u'-').append(u"] ");
    }
    line += Say(language_, count_, {done, total});
    std::size_t columns = ColumnsOf(line);
    if (columns > room) {
        line.clear();  // not even the count fits
        columns = 0;
    }
    // What is left of a longer line before it goes too.
    const std::size_t stale = std::min(drawn_, room);
    if (columns == 0 && stale == 0) return;  // nothing to draw, nothing to take off
    if (stale > columns) line.append(stale - columns, u' ');
    drawn_ = std::max(columns, stale);
    console_.Error(u"\r" + line + u"\r");
}

void ProgressBar::Clear() {
    if (drawn_ == 0) return;
    std::u16string blank(drawn_ + 2, u' ');
    blank.front() = blank.back() = u'\r';
    console_.Error(blank);
    drawn_ = 0;
    filled_ = kCells + 1;
}

}  // namespace tarvik::cli
