#include "carried_firmware.h"

#include <cstddef>

namespace tarvik::board {

#ifdef TARVIK_FIRMWARE_IMAGE
namespace {

namespace image {
// srec_cat's C arrays: the bytes of every section one after another, each
// section's address and length.
#include TARVIK_FIRMWARE_IMAGE
}  // namespace image

}  // namespace

std::vector<FlashBytes> CarriedFirmware() {
    std::vector<FlashBytes> sections;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < image::fv1_programmer_sections; ++i) {
        const std::size_t length = image::fv1_programmer_length_of_sections[i];
        sections.push_back({static_cast<std::uint16_t>(image::fv1_programmer_address[i]),
                            std::span(image::fv1_programmer).subspan(offset, length)});
        offset += length;
    }
    return sections;
}
#else
std::vector<FlashBytes> CarriedFirmware() {
    return {};
}
#endif

}  // namespace tarvik::board
