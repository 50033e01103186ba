#pragma once
// How a task's latest job ended. None: not run yet, or running now. The reason travels beside
// it (EncodingTask::failureReason): ffmpeg's own text for Failed, empty otherwise.
enum class TaskOutcome { None = 0, Completed, Failed, Stopped, Skipped };
