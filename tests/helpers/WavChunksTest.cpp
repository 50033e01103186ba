/*
 * Checks that tag chunks of an original WAV file are carried to the end of a rewritten one. The
 * helpers build small files byte by byte, the fixture writes them to a temporary folder, and the
 * tests compare the rewritten file with one assembled by the same helpers. A wrong size field, pad
 * byte or chunk order therefore shows as a plain difference in bytes.
 */
#include "WavChunks.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;
using gaincore::carryWavTagChunks;

namespace {

// Lowest byte first, as RIFF sizes are stored: 1000 becomes E8 03 00 00.
std::string le32(size_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

std::string chunk(const std::string& id, const std::string& body) {
    // The size field leaves out the pad byte: "abc" gives size 3 but takes 8 + 3 + 1 = 12 bytes.
    return id + le32(body.size()) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string riffWave(const std::string& chunks) {
    return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks;
}

const std::string kFormat = chunk("fmt ", std::string(16, 'f'));
const std::string kData = chunk("data", std::string(6, 'd'));

class WavTagChunks : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = m_folder.file(name);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    fixtures::TempDir m_folder{"qk-wavchunks"};
};

TEST_F(WavTagChunks, TagChunksAreAppendedPaddedAndCounted) {
    // An odd-sized tag before the audio and another after it; other chunks stay behind.
    const std::string before = chunk("id3 ", "abc");
    const std::string after = chunk("ID3 ", "wxyz");
    const std::string original =
        write("in.wav", riffWave(kFormat + before + chunk("LIST", "info") + kData + after));
    const std::string rewritten = write("out.wav", riffWave(kFormat + kData));
    ASSERT_TRUE(carryWavTagChunks(original, rewritten));
    // The RIFF size has to grow from 42 to 66, by 12 bytes for each carried tag.
    EXPECT_EQ(read(rewritten), riffWave(kFormat + kData + before + after));
}

TEST_F(WavTagChunks, NothingToCarryLeavesTheRewrittenFileAlone) {
    const std::string rewritten = write("out.wav", riffWave(kFormat + kData));
    for (const std::string& original :
         {riffWave(kFormat + kData), "RF64" + riffWave(kFormat + kData).substr(4),
          std::string("not a wav file"),
          // A tag chunk claiming more bytes than the file has.
          riffWave(kFormat + kData) + "id3 " + le32(1000) + "short"}) {
        ASSERT_TRUE(carryWavTagChunks(write("in.wav", original), rewritten));
        // All rounds share one rewritten file, so a stray append would show at once.
        EXPECT_EQ(read(rewritten), riffWave(kFormat + kData));
    }
}

TEST_F(WavTagChunks, RefusesARewrittenFileThatIsNotRiffWave) {
    // The original does hold a tag, so the refusal comes from the target's header.
    const std::string original = write("in.wav", riffWave(kFormat + kData + chunk("id3 ", "ab")));
    EXPECT_FALSE(carryWavTagChunks(original, write("out.wav", "RF64" + std::string(40, '\0'))));
}

} // namespace
