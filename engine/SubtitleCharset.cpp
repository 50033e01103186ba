/*
 * Feeds the file to uchardet in 64 KiB chunks, so memory use does not grow with the file's size.
 */
#include "SubtitleCharset.h"

#include <uchardet.h>

#include <fstream>
#include <memory>
#include <vector>

std::string detectSubtitleCharset(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), &uchardet_delete);
    if (!detector)
        return {};
    std::vector<char> chunk(64 * 1024);
    while (file) {
        // The last read usually comes up short and sets the fail state, which ends the loop;
        // gcount() still tells how many bytes to feed.
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto count = static_cast<size_t>(file.gcount());
        if (count > 0 && uchardet_handle_data(detector.get(), chunk.data(), count) != 0)
            return {};
    }
    uchardet_data_end(detector.get());
    const char* charset = uchardet_get_charset(detector.get());
    return charset ? std::string(charset) : std::string();
}
