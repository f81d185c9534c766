// The words of installing the programmer firmware through the Uno's boot
// loader, in both languages, keyed by code, for every front end.
#pragma once

#include <string>

#include "boot_loader.h"
#include "install.h"
#include "language.h"
#include "message_format.h"

namespace tarvik {

enum class InstallWord {
    Installed,   // {0} the firmware's data bytes, {1} the protocol version; after "PORT: "
    NoFirmware,  // this build carries no firmware
};

// On the page (front), the words name its button where the command line's
// name the command.
std::u16string InstallWords(InstallWord word, Language language,
                            std::initializer_list<MessageArg> args = {},
                            FrontEnd front = FrontEnd::CommandLine);

// What went wrong, after "PORT: ". The line dropping and a cancellation have
// the programmer's words (board_words.h), as they mean the same there.
std::u16string UploadProblemWords(const board::UploadProblem& problem, Language language,
                                  FrontEnd front = FrontEnd::CommandLine);

// Why an install failed, after "PORT: ": the upload's problem, and, when it
// stopped after the flash was begun, that the firmware is incomplete and the
// install mends it; or why the firmware it started did not answer.
std::u16string InstallFailureWords(const board::InstallResult& result, Language language,
                                   FrontEnd front = FrontEnd::CommandLine);

}  // namespace tarvik
