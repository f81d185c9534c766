/*
 * Writes a bank as Intel HEX text, one data record per instruction at its own address, then the
 * end-of-file record.
 */
#include "bank_hex.h"

#include <cstdint>

namespace tarvik {

namespace {

void AppendByte(std::string& out, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

}  // namespace

std::string BankHex(const BankBytes& bytes) {
    // Addresses go into the record's 16-bit field directly and no extended address record is
    // written, so the bank may not exceed 0x10000 bytes.
    static_assert(kBankBytes <= 0x10000, "every address fits a record's 16 bits");
    std::string out;
    // With 4-byte instructions each record takes 21 characters (colon, 18 hex digits, CR LF), and
    // the end record takes 13.
    out.reserve(kBankBytes / kInstructionBytes * 21 + 13);
    for (std::size_t address = 0; address < kBankBytes; address += kInstructionBytes) {
        const std::uint8_t head[] = {static_cast<std::uint8_t>(kInstructionBytes),
                                     static_cast<std::uint8_t>(address >> 8),
                                     static_cast<std::uint8_t>(address & 0xFF), 0x00};
        unsigned sum = 0;
        out += ':';
        for (const std::uint8_t byte : head) {
            AppendByte(out, byte);
            sum += byte;
        }
        for (std::size_t i = 0; i < kInstructionBytes; ++i) {
            AppendByte(out, bytes[address + i]);
            sum += bytes[address + i];
        }
        // The checksum is the two's complement of the byte sum, so all of a record's bytes,
        // checksum included, add up to 0 modulo 256; for example, a sum of 0x2C gives 0xD4.
        AppendByte(out, static_cast<std::uint8_t>(-sum & 0xFF));
        out += "\r\n";
    }
    out += ":00000001FF\r\n";
    return out;
}

}  // namespace tarvik
