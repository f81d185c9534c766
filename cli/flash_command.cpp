/*
 * Runs the flash, read and install commands against a board on a serial port. Each command opens
 * the port through OpenBoard, which turns "auto" into the single listed port. Flash and read then
 * find the programmer through Connect and drive it with a progress bar and a stop check tied to
 * the terminal's interrupts. Flash refuses bad FILEs before any port is opened, read stages its
 * image before asking anything of the board, and install drives an InstallJob with the carried
 * firmware over the open port.
 */
#include "flash_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bank_error_words.h"
#include "bank_image.h"
#include "bank_inspection.h"
#include "bank_sources.h"
#include "board_words.h"
#include "carried_firmware.h"
#include "flash_plan.h"
#include "header_format.h"
#include "install.h"
#include "install_words.h"
#include "message_format.h"
#include "messages.h"
#include "programmer.h"
#include "progress_bar.h"
#include "serial_port.h"
#include "terminal.h"

namespace tarvik::cli {

namespace {

// An open port and the name it was opened by ("auto" resolved).
struct Board {
    // Because the port sits behind a unique_ptr, moving a Board keeps the SerialPort at the same
    // address, so the Programmer that Connect makes from *port still refers to it after the Board
    // is returned.
    std::unique_ptr<SerialPort> port;
    std::u16string shown;  // the name as the messages show it
};

// Resolves "auto" and opens the port; says what went wrong.
std::optional<Board> OpenBoard(std::u16string_view requested, SerialPorts& system,
                               Printer& printer) {
    const Language language = printer.language();
    std::u16string name(requested);
    // "auto" works only when exactly one port is listed; with none or several, a problem is
    // printed and nothing is opened.
    if (requested == u"auto") {
        const std::vector<std::u16string> ports = system.List();
        if (ports.size() != 1) {
            // Collects the shown names of all candidates for the message; it stays empty when none
            // were found.
            std::u16string list;
            for (const std::u16string& port : ports) {
                AppendToList(list, ShownName(port), language);
            }
            printer.Problem(requested,
                            ports.empty()
                                ? Say(language, Message::PortNoneFound, {system.Place()})
                                : Say(language, Message::PortSeveral, {ports.size(), list}));
            return std::nullopt;
        }
        // From here the real port name is used, so messages and Board.shown never show "auto".
        name = ports.front();
    }
    PortOpenResult opened = system.Open(name);
    // ThisTerminal and HeldElsewhere get their own messages and are told even before checking
    // whether a port came back.
    if (opened.problem == PortProblem::ThisTerminal) {
        printer.Problem(Say(language, Message::PortThisTerminal, {ShownName(name)}));
        return std::nullopt;
    }
    if (opened.problem == PortProblem::HeldElsewhere) {
        printer.Problem(ShownName(name), Say(language, Message::PortHeldByOther,
                                             {opened.holder.pid, ShownName(opened.holder.name)}));
        return std::nullopt;
    }
    // Any other failure that returns no port is told with its reason; the ifs below pick the
    // message, and PortNotOpened is kept for problems they do not name.
    if (!opened.port) {
        Message message = Message::PortNotOpened;
        if (opened.problem == PortProblem::Busy) message = Message::PortBusy;
        if (opened.problem == PortProblem::PermissionDenied) message = Message::PortNoPermission;
        if (opened.problem == PortProblem::NotSerial) message = Message::PortNotSerial;
        printer.Problem(ShownName(name), Say(language, message, {opened.reason}));
        return std::nullopt;
    }
    return Board{std::move(opened.port), ShownName(name)};
}

// The time the ports' lines keep.
board::Clock ClockOf(const SerialPorts& ports) {
    // Captures the ports by reference, so the clock must not be called once that SerialPorts
    // object is gone; here it lives in surroundings for the whole command.
    return [&ports] { return ports.Now(); };
}

// Asks whether the user wants the work to stop.
board::ShouldStop StopWhen(const Interrupts& interrupts) {
    // Captures by reference as well: the Interrupts object must outlive every call to the returned
    // check.
    return [&interrupts] { return interrupts.Interrupted(); };
}

// Opens the port and finds the programmer on it; says what went wrong.
std::optional<Board> Connect(const Options& options, const Surroundings& surroundings,
                             Printer& printer, const Interrupts& interrupts,
                             std::unique_ptr<board::Programmer>& programmer) {
    std::optional<Board> board = OpenBoard(options.port, surroundings.ports, printer);
    if (!board) return std::nullopt;
    // The programmer goes back through the out-parameter so that the caller holds it beside the
    // Board whose port it uses.
    programmer = std::make_unique<board::Programmer>(*board->port, ClockOf(surroundings.ports));
    const board::ConnectResult connected = programmer->Connect(StopWhen(interrupts));
    // On failure the caller gets nullopt and returns at once, so the programmer left in the
    // out-parameter is never used.
    if (connected.problem) {
        printer.Problem(board->shown, BoardProblemWords(*connected.problem, printer.language()));
        return std::nullopt;
    }
    if (options.verbosity == Verbosity::Verbose) {
        printer.Out(board->shown + u": " + BoardInfoWords(connected.info, printer.language()));
    }
    return board;
}

// Says why the plan is refused, each reason naming its FILE; false then.
// Zero programs are said first, and alone.
bool Accepted(const FlashPlan& plan, Printer& printer) {
    // Every zero padding is told with its place, so several FILEs can be named in one run.
    for (const ZeroPadding& padding : plan.zeroPaddings) {
        printer.Problem(PlaceWords(padding.place, ShownName),
                        ZeroPaddingWords(padding, printer.language(), ShownName));
    }
    if (!plan.zeroPaddings.empty()) return false;
    for (const MissingEndRecord& missing : plan.missingEnds) {
        printer.Problem(PlaceWords(missing.place, ShownName),
                        MissingEndRefusalWords(missing, printer.language()));
    }
    // The answer comes from plan.refused(), not from whether anything was printed above.
    return !plan.refused();
}

}  // namespace

int RunFlash(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const Language language = printer.language();
    // Bytes that no FILE gives are set to options.fill.
    const auto image = std::make_unique<BankImage>(options.fill);
    // A FILE that cannot be read stops the command before any plan is made or port opened.
    if (!AddSources(*image, options, surroundings, printer)) return kExitFailure;
    // The programs the FILEs give data to: at least one, as reading the bank
    // refuses a FILE that gives none.
    const FlashPlan plan = PlanFlash(*image);
    if (!Accepted(plan, printer)) return kExitFailure;
    const std::vector<std::size_t>& programs = plan.programs;

    // Interrupts are caught before connecting, so the stop check sees them during both connecting
    // and writing; they stay caught until the command returns.
    const std::unique_ptr<Interrupts> interrupts = surroundings.terminal.CatchInterrupts();
    std::unique_ptr<board::Programmer> programmer;
    const std::optional<Board> board =
        Connect(options, surroundings, printer, *interrupts, programmer);
    if (!board) return kExitFailure;
    ProgressBar bar(surroundings, options, Message::ProgressBytes);
    const board::WriteResult result = programmer->Write(
        plan.bytes, programs,
        [&bar](std::size_t done, std::size_t total) { bar.Show(done, total); },
        StopWhen(*interrupts));
    // The bar is cleared before any message so that problem or result lines do not run into it.
    bar.Clear();
    if (result.problem) {
        printer.Problem(board->shown, BoardProblemWords(*result.problem, language));
        printer.Problem(board->shown, AccountWords(result, language));
        return kExitFailure;
    }
    if (options.verbosity == Verbosity::Verbose) {
        for (const std::size_t program : programs) {
            std::u16string files;
            for (const std::u16string_view source : image->SourcesOf(program)) {
                AppendToList(files, ShownName(source), language);
            }
            // A nonzero count means part of the program came from the fill byte rather than the
            // FILEs, and the message names both the count and the fill.
            const std::size_t filled = image->FilledBytesOf(program);
            const std::u16string name = ProgramsWords({program}, language);
            printer.Out(board->shown + u": " +
                        (filled > 0 ? Say(language, Message::BankProgramPartly,
                                          {name, files, filled, header_format::Word(image->fill())})
                                    : Say(language, Message::BankProgramFrom, {name, files})));
        }
    }
    if (options.verbosity != Verbosity::Quiet) {
        printer.Out(board->shown + u": " + WrittenWords(programs, language));
    }
    return kExitSuccess;
}

int RunRead(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const Language language = printer.language();
    const std::u16string_view path = options.files.front();
    // An image is never sent into the port it comes from, nor into another
    // line or the terminal: told before anything is opened.
    if (path == options.port || surroundings.ports.IsLine(path)) {
        printer.Problem(Say(language, Message::ReadImageIsLine, {ShownName(path)}));
        return kExitFailure;
    }
    // The image is made beside its place first: a place that cannot take it
    // fails before anything is asked of the board.
    OpenResult<StagedFile> staged = surroundings.files.Stage(path);
    if (!staged.file) {
        printer.Failure(path, Outcome::OutputNotCreated, staged.cause);
        return kExitFailure;
    }

    const std::unique_ptr<Interrupts> interrupts = surroundings.terminal.CatchInterrupts();
    std::unique_ptr<board::Programmer> programmer;
    const std::optional<Board> board =
        Connect(options, surroundings, printer, *interrupts, programmer);
    if (!board) return kExitFailure;
    ProgressBar bar(surroundings, options, Message::ProgressBytes);
    const board::ReadResult result =
        programmer->Read([&bar](std::size_t done, std::size_t total) { bar.Show(done, total); },
                         StopWhen(*interrupts));
    bar.Clear();
    if (result.problem) {
        printer.Problem(board->shown, BoardProblemWords(*result.problem, language));
        return kExitFailure;
    }
    // Only this block reaches Commit, so a failed or interrupted read returns earlier and never
    // commits. An error thrown by Write or by Commit is told as WriteFailed.
    try {
        staged.file->Write(reinterpret_cast<const char*>(result.bytes.data()), result.bytes.size());
        staged.file->Commit();
    } catch (const FileError& error) {
        printer.Failure(path, Outcome::WriteFailed, error.cause());
        return kExitFailure;
    }
    if (options.verbosity == Verbosity::Verbose) {
        for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
            // Program p occupies kProgramBytes bytes starting at p * kProgramBytes, so for program
            // 2 the span starts at 2 * kProgramBytes. This relies on a successful read holding
            // kProgramsPerBank * kProgramBytes bytes.
            const bool erased = IsErased(std::span<const std::uint8_t, kProgramBytes>(
                result.bytes.data() + program * kProgramBytes, kProgramBytes));
            printer.Out(Say(language, erased ? Message::ProgramErased : Message::ProgramRead,
                            {ShownName(path), program}));
        }
    }
    if (options.verbosity != Verbosity::Quiet) {
        printer.Out(Say(language, Message::ReadDone,
                        {ShownName(path), ReadWords(result.bytes.size(), language), board->shown}));
    }
    return kExitSuccess;
}

int RunInstall(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const Language language = printer.language();
    // The carried firmware is checked first, so an empty build fails before any port is opened.
    const std::vector<board::FlashBytes> firmware = board::CarriedFirmware();
    if (firmware.empty()) {
        printer.Problem(InstallWords(InstallWord::NoFirmware, language));
        return kExitFailure;
    }

    const std::unique_ptr<Interrupts> interrupts = surroundings.terminal.CatchInterrupts();
    // Install opens the port with OpenBoard, not Connect, because the firmware goes in through the
    // boot loader rather than through a programmer already on the board.
    const std::optional<Board> board = OpenBoard(options.port, surroundings.ports, printer);
    if (!board) return kExitFailure;
    board::InstallJob job(firmware);
    const board::Clock clock = ClockOf(surroundings.ports);
    // The job is started with the clock's current time before Drive runs it.
    job.Start(clock());
    {
        // The inner braces end the bar's life before the result is read or any line is printed.
        ProgressBar bar(surroundings, options, Message::ProgressBytes);
        board::Drive(
            job, *board->port, clock,
            [&bar](std::size_t done, std::size_t total) { bar.Show(done, total); },
            StopWhen(*interrupts));
    }
    const board::InstallResult result = job.Result();
    if (result.failed()) {
        printer.Problem(board->shown, InstallFailureWords(result, language));
        return kExitFailure;
    }
    // Board info is printed only in verbose mode and only when the result carries EEPROM info.
    if (options.verbosity == Verbosity::Verbose && result.info.eeprom) {
        printer.Out(board->shown + u": " + BoardInfoWords(result.info, language));
    }
    if (options.verbosity != Verbosity::Quiet) {
        printer.Out(board->shown + u": " +
                    InstallWords(InstallWord::Installed, language,
                                 {result.dataBytes, result.info.version}));
    }
    return kExitSuccess;
}

}  // namespace tarvik::cli
