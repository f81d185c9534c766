// The words of an audio file that is not read, in both languages, for every
// front end.
#pragma once

#include <string>

#include "language.h"
#include "wav_file.h"

namespace tarvik {

// Why the WAV file is not read, after "FILE: ".
std::u16string WavErrorWords(const audio::WavError& error, Language language);

}  // namespace tarvik
