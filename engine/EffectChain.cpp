/*
 * Turns the added effects into one filter string in two steps: control values are copied into the
 * parameters of each effect's profile, then each profile becomes text and the texts are joined in
 * list order. The profiles are the shared state, so getFilterPara called alone sees the values of
 * the last updateFiltersConfig, not later edits in the controls. The subtitle filter is written
 * here because its text depends on the source file and a detected character set; other effects go
 * to effecttext. Stream counting and detection are injected functions.
 */
#include "EffectChain.h"

#include "EffectText.h"
#include "FilterControlValue.h"
#include "FilterText.h"
#include "MediaInfoPath.h"
#include "SubtitleCharset.h"
#include "fflib.h"

namespace {

int probeSubtitleStreams(const std::string& path) {
    MediaInfo info{};
    if (path.empty() || !setMediaInfoPath(info, path))
        return 0;
    StreamInfo* streams = nullptr;
    const int result = FFMpeg_AVInfo(&info, &streams);
    // The stream list is released before the result is checked, so a failed probe releases it too.
    // The count is read from info, not from the list.
    FFMpeg_FreeStreamInfo(streams);
    return result == 0 ? info.subtitle_stream_count : 0;
}

} // namespace

EffectChain::EffectChain() : EffectChain(probeSubtitleStreams, detectSubtitleCharset) {}

EffectChain::EffectChain(SubtitleStreamCounter countSubtitleStreams, CharsetDetector detectCharset)
    : m_countSubtitleStreams(std::move(countSubtitleStreams)),
      m_detectCharset(std::move(detectCharset)) {}

int EffectChain::updateFiltersConfig() {
    for (const auto& effect : m_addedFilters) {
        FilterProfile& profile = effect->filter();
        const auto& controls = effect->controlsArray();
        for (size_t n = 0; n < profile.parameters.size(); ++n) {
            FilterParameter& parameter = profile.parameters[n];
            // The search goes on after a match, so when several controls carry the parameter's
            // tag, each is read in turn. A parameter without a matching control keeps its value.
            for (size_t c = 0; c < controls.size(); ++c) {
                if (!controls[c] || controls[c]->tag() != parameter.ControlTag)
                    continue;
                const ControlContext context{profile, controls, c};
                if (!readControlValue(context, parameter))
                    return -1;
            }
        }
    }
    return 0;
}

std::optional<std::string> EffectChain::getFilterPara(const VideoFilter& filter) const {
    const FilterProfile& profile = filter.filter();
    if (profile.FilterName == kSubtitleFilter)
        return subtitleText(profile);
    std::string text = effecttext::effectText(profile);
    if (text.empty())
        return std::nullopt;
    return text;
}

std::optional<std::string> EffectChain::filtersPara() {
    // One unusable control gives up the whole chain, so no text is built from a mix of new and old
    // values.
    if (updateFiltersConfig() == -1)
        return std::nullopt;
    std::vector<effecttext::ChainPart> parts;
    for (const auto& effect : m_addedFilters) {
        if (auto text = getFilterPara(*effect))
            parts.push_back({effect->filter().FilterName, std::move(*text)});
    }
    return effecttext::joinChain(parts);
}

std::string EffectChain::subtitleFileText(const std::string& fileKey,
                                          const std::string& subtitlePath,
                                          const CharsetDetector& detectCharset) {
    std::string text =
        std::string(kSubtitleFilter) + "=" + fileKey + "=" + filtertext::filterValue(subtitlePath);
    const std::string charset = detectCharset ? detectCharset(subtitlePath) : std::string();
    // Without a detected character set the filter's own default applies.
    if (!charset.empty())
        text += ":charenc=" + filtertext::filterValue(charset);
    return text;
}

std::optional<std::string> EffectChain::subtitleText(const FilterProfile& profile) const {
    // Parameter 1 is the mode, parameter 2 the subtitle file.
    const int mode = profile.parameters.empty() ? -1 : profile.parameters[0].CurrentValue.integer;
    if (mode == 0) {
        // The counter runs only for a non-empty path. Without a subtitle stream the effect gives
        // no text, and filtersPara leaves it out of the chain.
        if (m_sourceFile.empty() || !m_countSubtitleStreams ||
            m_countSubtitleStreams(m_sourceFile) <= 0)
            return std::nullopt;
        return std::string(kSubtitleFilter) + "=filename=" + filtertext::filterValue(m_sourceFile);
    }
    if (mode == 1) {
        if (profile.parameters.size() < 2 || profile.parameters[1].CurrentValue.text.empty())
            return std::nullopt;
        const FilterParameter& file = profile.parameters[1];
        // The option name comes from the parameter's own definition, while mode 0 always writes
        // "filename".
        return subtitleFileText(file.Key, file.CurrentValue.text, m_detectCharset);
    }
    return std::string(kSubtitleFilter);
}
