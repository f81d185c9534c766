// The two line converters, fed arbitrary lines. Properties:
// - HEX mode: the output parses back to exactly the data records given, in
//   order: rows of four two-character pieces, 128 rows to an array, arrays
//   named ROM_00, ROM_01, ... in sequence, and a closing "};" at the end;
// - header mode: one text per line, ending in CR LF; lines with "[]" become
//   declarations with running numbers, every other line is copied.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "header_rewriter.h"
#include "hex_record.h"
#include "hex_record_converter.h"
#include "program_layout.h"
#include "text_recorder.h"

namespace tarvik::fuzz {
namespace {

std::u16string Units(FuzzedDataProvider& provider, std::size_t count) {
    std::u16string text;
    for (std::size_t i = 0; i < count && provider.remaining_bytes() > 0; ++i) {
        // Mostly ASCII, so that records, "[]" and braces turn up often.
        text += provider.ConsumeBool()
                    ? provider.ConsumeIntegral<char16_t>()
                    : static_cast<char16_t>(provider.ConsumeIntegralInRange<int>(0, 127));
    }
    return text;
}

// A line that is likely to be a record, a declaration, or neither.
std::u16string NextLine(FuzzedDataProvider& provider) {
    switch (provider.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:  // a record, possibly with a different type or length
            return u":04" + Units(provider, 4) +
                   (provider.ConsumeBool() ? u"00" : Units(provider, 2)) +
                   Units(provider, provider.ConsumeIntegralInRange<std::size_t>(8, 11));
        case 1:
            return Units(provider, provider.ConsumeIntegralInRange<std::size_t>(0, 8)) + u"[]" +
                   Units(provider, provider.ConsumeIntegralInRange<std::size_t>(0, 8));
        default:
            return Units(provider, provider.ConsumeIntegralInRange<std::size_t>(0, 40));
    }
}

std::u16string Opening(unsigned number) {
    const std::string digits = (number < 10 ? "0" : "") + std::to_string(number);
    return u"const unsigned char ROM_" + std::u16string(digits.begin(), digits.end()) +
           u"[] PROGMEM = {";
}

// Reads the HEX converter's output back into the four data pieces of every row.
std::vector<std::u16string> ParseHexOutput(std::u16string_view out) {
    std::vector<std::u16string> rows;
    const auto take = [&out](std::u16string_view expected) {
        Check(out.starts_with(expected), "HEX output has the expected structure");
        out.remove_prefix(expected.size());
    };
    for (unsigned array = 0; out != u"};\r\n"; ++array) {
        if (array > 0) take(u"};\r\n");
        take(Opening(array) + u"\r\n");
        unsigned count = 0;
        while (out.starts_with(u"0x")) {
            std::u16string data;
            for (int i = 0; i < 4; ++i) {
                take(u"0x");
                Check(out.size() >= 3, "a row has four pieces");
                data += out.substr(0, 2);
                out.remove_prefix(2);
                take(u",");
            }
            take(u"\r\n");
            rows.push_back(data);
            ++count;
        }
        Check(count >= 1 && count <= kInstructionsPerProgram, "1 to 128 rows per array");
        Check(count == kInstructionsPerProgram || out == u"};\r\n",
              "only the last array has fewer than 128 rows");
    }
    return rows;
}

std::u16string UpperCase(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
    return upper;
}

// What the reader says of a line agrees with the line: a record written out
// again from its fields is the line's content; a row has the row's shape.
void CheckRecord(std::u16string_view line, const HexLine& read) {
    if (read.IsRow()) {
        Check(line.size() == 19 && line.starts_with(u":04"), "a row is a 19-character :04 line");
    }
    if (!read.IsRecord()) return;
    std::u16string record = u":";
    const auto put = [&record](unsigned byte) {
        record += u"0123456789ABCDEF"[byte >> 4];
        record += u"0123456789ABCDEF"[byte & 0xF];
    };
    put(read.count);
    put(read.address >> 8u);
    put(read.address & 0xFFu);
    put(read.type);
    for (unsigned i = 0; i < read.count; ++i) put(read.data[i]);
    put(read.checksum);
    Check(UpperCase(line).find(record) != std::u16string::npos,
          "a record's fields spell its content");
    Check(read.surround != HexLine::Surround::None || record.size() == line.size(),
          "a record without surroundings is the whole line");
    unsigned sum = read.count + (read.address >> 8u) + (read.address & 0xFFu) + read.type;
    for (unsigned i = 0; i < read.count; ++i) sum += read.data[i];
    Check(read.checksumValid == (((sum + read.checksum) & 0xFFu) == 0),
          "the checksum is valid when all bytes add up to zero");
}

void CheckHex(FuzzedDataProvider& provider) {
    CHexRecordConverter converter;
    test::TextRecorder out;
    std::vector<std::u16string> records;
    while (provider.remaining_bytes() > 0) {
        const std::u16string line = NextLine(provider);
        const HexLine read = ReadHexLine(line);
        CheckRecord(line, read);
        // Now and then a line many times over, so that arrays fill up.
        const int repeat = provider.ConsumeIntegralInRange<int>(0, 7) == 0 ? 130 : 1;
        for (int i = 0; i < repeat; ++i) {
            if (read.IsRow()) records.push_back(line.substr(9, 8));
            converter.OnLine(line, out);
        }
    }
    const std::u16string lines = out.Joined();
    out.texts.clear();
    converter.OnEnd(out);
    Check(out.texts == std::vector<std::u16string>{u"};\r\n"}, "the end text is the closing");
    Check(ParseHexOutput(lines + out.texts[0]) == records,
          "the HEX output holds exactly the rows of the lines given");
}

void CheckHeader(FuzzedDataProvider& provider) {
    CHeaderRewriter converter;
    unsigned declarations = 0;
    while (provider.remaining_bytes() > 0) {
        const std::u16string line = NextLine(provider);
        test::TextRecorder out;
        converter.OnLine(line, out);
        const std::vector<std::u16string>& texts = out.texts;
        Check(texts.size() == 1 && texts[0].ends_with(u"\r\n"),
              "one text per line, ending in CR LF");
        if (line.find(u"[]") == std::u16string::npos) {
            Check(texts[0] == line + u"\r\n", "other lines are copied");
        } else {
            Check(texts[0].starts_with(Opening(declarations++)),
                  "declarations are numbered in turn");
        }
    }
    test::TextRecorder end;
    converter.OnEnd(end);
    Check(end.texts.empty(), "header mode has no end text");
}

}  // namespace
}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    if (provider.ConsumeBool()) {
        tarvik::fuzz::CheckHex(provider);
    } else {
        tarvik::fuzz::CheckHeader(provider);
    }
    return 0;
}
