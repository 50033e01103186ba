/*
 * Turns each program's arguments into a GainRequest. Both entry points run the same template walk
 * and differ in the number option, the letter handler and the starting defaults they pass in. The
 * first bad argument ends the walk, and the caller then gets a fresh request with only the error
 * set.
 */
#include "GainArguments.h"

#include <cmath>
#include <cstdlib>

namespace gaincore {
namespace {

bool parseDecibels(const std::string& text, double* value) {
    if (text.empty())
        return false;
    // strtod stops at the first character it cannot use, so the end pointer must reach the
    // terminator: "-1.5" passes, "3dB" does not. The finite check turns away "inf", "nan" and
    // overflow.
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*value);
}

GainRequest invalid(std::string why) {
    GainRequest request;
    request.error = std::move(why);
    return request;
}

// Shared walk over the arguments: `flag` handles a one-letter switch, `valueOption` is the one
// option that takes a number. The file is the one argument that is not an option.
template <typename FlagHandler>
GainRequest parse(const std::vector<std::string>& args, const std::string& valueOption,
                  FlagHandler flag, GainRequest request) {
    bool havePath = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == valueOption) {
            if (i + 1 >= args.size() || !parseDecibels(args[i + 1], &request.targetOffsetDb))
                return invalid(valueOption + " needs a number of decibels");
            // The value is taken whatever it looks like, so "-g -3" gives -3; skipping it here
            // keeps the next turn from reading it as a switch or the file.
            ++i;
        } else if (arg.size() == 2 && arg[0] == '-') {
            if (!flag(arg[1], request))
                return invalid("unknown option " + arg);
        } else if (!havePath) {
            // Anything that is not a two-character switch lands here, including a lone "-" or a
            // longer word such as "--help".
            request.path = arg;
            havePath = true;
        } else {
            return invalid("only one file at a time");
        }
    }
    if (!havePath)
        return invalid("no file given");
    request.valid = true;
    return request;
}

} // namespace

GainRequest parseWavGainArguments(const std::vector<std::string>& args) {
    GainRequest defaults;
    defaults.preventClipping = true;
    return parse(
        args, "-g",
        [](char letter, GainRequest& r) {
            if (letter == 'n')
                r.preventClipping = false;
            else if (letter == 'y')
                r.apply = true;
            else
                return false;
            return true;
        },
        defaults);
}

GainRequest parseAacGainArguments(const std::vector<std::string>& args) {
    return parse(
        args, "-d",
        [](char letter, GainRequest& r) {
            if (letter == 'r')
                r.apply = true;
            else if (letter == 'k')
                r.preventClipping = true;
            else if (letter != 'c') // -c: clipping is accepted, which is already the default
                return false;
            return true;
        },
        GainRequest{});
}

} // namespace gaincore
