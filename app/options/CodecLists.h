#pragma once
// The items of the codec and channel boxes of the option forms: (shown text, value).
#include <QString>

#include <utility>
#include <vector>

class QComboBox;

namespace options {

using CodecItem = std::pair<QString, QString>;

const std::vector<CodecItem>& videoCodecItems();
const std::vector<CodecItem>& audioCodecItems();
// Fills a codec box and selects `value`; a value not in the list is added at the end so that a
// record's own codec is shown and kept.
void fillCodecBox(QComboBox& box, const std::vector<CodecItem>& items, const QString& value);
// 0 "Original", then 1 to 6 channels: the index is the record's channel count.
void fillChannelBox(QComboBox& box, int selected);

} // namespace options
