#pragma once
// The effects added to one task and the filter text they make: reads the values of the
// effects' controls back into their parameters and builds the chain for the video filter
// option and the live previews. The effects window drives it; it holds no widget.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VideoFilter.h"

class EffectChain {
public:
    // Number of subtitle streams in a media file (0 when it cannot be probed).
    using SubtitleStreamCounter = std::function<int(const std::string& path)>;
    // Character set of a text file as a MIME name, empty when unknown.
    using CharsetDetector = std::function<std::string(const std::string& path)>;

    // Without arguments the conversion library probes and uchardet detects.
    EffectChain();
    EffectChain(SubtitleStreamCounter countSubtitleStreams, CharsetDetector detectCharset);

    std::vector<std::shared_ptr<VideoFilter>>& addedFilters() { return m_addedFilters; }
    const std::vector<std::shared_ptr<VideoFilter>>& addedFilters() const { return m_addedFilters; }

    // The video being edited; the subtitle effect can burn in its own subtitle stream.
    const std::string& sourceFile() const { return m_sourceFile; }
    void setSourceFile(const std::string& path) { m_sourceFile = path; }

    // Reads every control of every added effect into its parameter's current value: 0 when all
    // were read, -1 at the first control that gives no usable value (earlier ones stay read).
    int updateFiltersConfig();

    // The filter text of one effect, or nothing when it contributes none.
    std::optional<std::string> getFilterPara(const VideoFilter& filter) const;

    // The chain of all added effects after reading their controls; nothing when a control
    // gives no usable value or no effect has a text.
    std::optional<std::string> filtersPara();

    // The subtitle filter burning in `subtitlePath`, whose file option is named `fileKey`; the
    // file's character set is given when it can be detected.
    static std::string subtitleFileText(const std::string& fileKey, const std::string& subtitlePath,
                                        const CharsetDetector& detectCharset);

private:
    std::optional<std::string> subtitleText(const FilterProfile& profile) const;

    SubtitleStreamCounter m_countSubtitleStreams;
    CharsetDetector m_detectCharset;
    std::vector<std::shared_ptr<VideoFilter>> m_addedFilters;
    std::string m_sourceFile;
};
