/*
 * Copies the ID3 tag chunks of one WAV file to the end of another. tagChunksOf collects them into
 * one byte string, and carryWavTagChunks appends that string and then corrects the size in the
 * RIFF header. The receiving file is checked before anything is written, and having nothing to
 * carry counts as success without opening it.
 */
#include "WavChunks.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace gaincore {
namespace {

constexpr std::streamsize kRiffHeaderSize = 12;
constexpr std::streamsize kChunkHeaderSize = 8;
constexpr uint64_t kMaxRiffSize = 0xffffffffu;

uint32_t readLe32(const char* bytes) {
    // Going through uint8_t stops a negative char from spreading its sign bits; bytes 2c 01 00 00
    // give 300.
    return uint32_t(uint8_t(bytes[0])) | uint32_t(uint8_t(bytes[1])) << 8 |
           uint32_t(uint8_t(bytes[2])) << 16 | uint32_t(uint8_t(bytes[3])) << 24;
}

void writeLe32(char* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xffu);
}

bool isRiffWave(const char* header) {
    return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

bool isTagChunk(const char* id) {
    return std::memcmp(id, "id3 ", 4) == 0 || std::memcmp(id, "ID3 ", 4) == 0;
}

// The complete tag chunks of a RIFF WAVE file, each with its header and an even length. Other
// files (RF64, or not WAV at all) have none that could be carried.
std::string tagChunksOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = in.tellg();
    in.seekg(0);
    char header[kRiffHeaderSize] = {};
    if (!in.read(header, kRiffHeaderSize) || !isRiffWave(header))
        return {};
    std::string chunks;
    char chunkHeader[kChunkHeaderSize] = {};
    while (in.read(chunkHeader, kChunkHeaderSize)) {
        const uint32_t size = readLe32(chunkHeader + 4);
        const std::streamoff padding = size & 1u;
        if (!isTagChunk(chunkHeader)) {
            // The size field leaves out the pad byte, so a chunk of 5 bytes takes 6 to step over.
            in.seekg(std::streamoff(size) + padding, std::ios::cur);
            continue;
        }
        // Checked before the body is allocated, because the size field could claim up to 4 GiB.
        if (std::streamoff(size) > length - in.tellg())
            break; // a cut-off chunk is not worth carrying
        std::string body(size, '\0');
        if (!in.read(body.data(), std::streamsize(size)))
            break;
        chunks.append(chunkHeader, kChunkHeaderSize).append(body);
        if (padding)
            chunks.push_back('\0');
        in.seekg(padding, std::ios::cur);
    }
    return chunks;
}

} // namespace

bool carryWavTagChunks(const std::string& original, const std::string& rewritten) {
    const std::string chunks = tagChunksOf(original);
    if (chunks.empty())
        return true;
    std::fstream out(rewritten, std::ios::in | std::ios::out | std::ios::binary);
    char header[kRiffHeaderSize] = {};
    if (!out.read(header, kRiffHeaderSize) || !isRiffWave(header))
        return false;
    out.seekp(0, std::ios::end);
    const std::streamoff length = out.tellp();
    // The RIFF size leaves out the first 8 bytes: a 1044-byte file plus 20 bytes of chunks gives
    // 1056. The sum is 64 bits wide so the limit check can see an overflow.
    const uint64_t riffSize = uint64_t(length) + chunks.size() - kChunkHeaderSize;
    // Chunks start at even offsets, so an odd length is refused; a failed tellp gives -1 and is
    // caught by the first test.
    if (length < kRiffHeaderSize || (length & 1) || riffSize > kMaxRiffSize)
        return false;
    out.write(chunks.data(), std::streamsize(chunks.size()));
    char size[4] = {};
    writeLe32(size, uint32_t(riffSize));
    out.seekp(4);
    out.write(size, sizeof size);
    // Flushing first lets the returned stream state include errors from buffered writes.
    out.flush();
    return bool(out);
}

} // namespace gaincore
