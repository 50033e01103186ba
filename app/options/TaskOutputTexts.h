#pragma once
// The output texts of a task row after its options changed: codecs, size, video bit rate and
// the size estimate from the task's duration and the record's bit rates.
#include "ConversionOption.h"

class EncodingTask;

namespace options {

// Sets the task's sOut* texts from `record` (which the task need not hold yet). An audio-only
// record shows "--" for the picture and the typed audio bit rate, or "Original".
void applyOutputTexts(EncodingTask& task, const ConversionOption& record);

} // namespace options
