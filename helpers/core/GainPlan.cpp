/*
 * Works out the gain for a measured file and formats the plan as text. planGain derives level,
 * wanted change, factor and peak first, then caps only the applied figures, so the reports show
 * the uncapped recommendation even when clipping is prevented.
 */
#include "GainPlan.h"

#include "GainScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gaincore {
namespace {

std::string format(const char* pattern, double value) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

GainPlan planGain(const LoudnessMeasurement& measurement, const GainRequest& request) {
    GainPlan plan;
    plan.levelDb = levelFromLufs(measurement.integratedLufs);
    plan.changeDb = kReferenceLevelDb + request.targetOffsetDb - plan.levelDb;
    plan.scale = dbToScale(plan.changeDb);
    plan.peak16 = measurement.samplePeak * kFullScale16;
    // Adding 0.5 before the floor rounds to the nearest step. At -20 LUFS with no offset the level
    // is 87 dB, the change 2 dB, and 2 / 1.505 = 1.33 gives 1 step.
    plan.mp3Steps = int(std::floor(plan.changeDb / kMp3StepDb + 0.5));
    plan.appliedDb = plan.changeDb;
    plan.appliedMp3Steps = plan.mp3Steps;
    if (request.preventClipping && measurement.samplePeak > 0) {
        // Largest gain that keeps the loudest sample below full scale.
        const double headroomDb = scaleToDb(kFullScale16 / (measurement.samplePeak * 32768.0));
        plan.appliedDb = std::min(plan.appliedDb, headroomDb);
        // Rounded down, since the nearest step could exceed the headroom: a peak of 0.9 leaves
        // about 0.91 dB, which is 0 steps. A peak above full scale makes the headroom negative and
        // forces a cut.
        plan.appliedMp3Steps =
            std::min(plan.appliedMp3Steps, int(std::floor(headroomDb / kMp3StepDb)));
    }
    return plan;
}

std::string wavGainReport(const GainPlan& plan) {
    return format("Recommended gain change: %f dB\n", plan.changeDb) +
           format("sllScaleValue: %f\n", plan.scale) + format("sllPeakValue: %f\n", plan.peak16) +
           format("Track level: %f dB\n", plan.levelDb);
}

std::string aacGainReport(const GainPlan& plan) {
    return format("Recommended \"Track\" dB change: %f\n", plan.changeDb) +
           format("Recommended \"Track\" mp3 gain change: %.0f\n", double(plan.mp3Steps)) +
           format("Max PCM sample at current gain: %f\n", plan.peak16) +
           format("Track level: %f dB\n", plan.levelDb);
}

} // namespace gaincore
