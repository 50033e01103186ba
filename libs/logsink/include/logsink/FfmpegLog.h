#pragma once
// FFmpeg's own messages (av_log: stream dumps, decoder warnings) as entries of the log sink
// instead of lines on standard error.
#include "logsink/LogSink.h"

namespace logsink {

// Installs the av_log callback; call once at start-up, before any media is opened (FFmpeg reads
// the callback without a lock). Messages above av_log_get_level() are dropped as before. Pieces
// of one line (av_dump_format writes a line in several calls) are joined per thread and written
// when the line ends.
void routeFfmpegLogToSink();

// The sink level of an FFmpeg level: errors stay errors, warnings warnings, and FFmpeg's chatty
// "info" (the format dump of every opened file) becomes Debug; verbose and below are Trace.
Level levelOfFfmpegMessage(int avLevel);

} // namespace logsink
