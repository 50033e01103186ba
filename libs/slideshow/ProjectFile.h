#pragma once
// The ".ktpj" project file: a versioned JSON document.
//
//   { "format": "ktpj", "version": 2,
//     "output": { "width", "height", "frameRate" },
//     "mainTrack": [ clip... ], "musicTrack": [ clip... ] }
//
// Version 2 added each video clip's "rotation" (clockwise degrees) and "mirrored"; version 1
// files still open, their clips upright. Keys are written in sorted order and numbers in their
// shortest exact form, so saving an opened project gives the same bytes. Reading accepts only what
// this library would write: anything malformed, out of range or naming an unacceptable clip path
// refuses the file.
#include "Project.h"

#include <memory>
#include <string>

namespace slideshow {

class ProjectFile {
public:
    static constexpr int kVersion = 2;
    static constexpr long long kMaxFileBytes = 8 * 1024 * 1024;

    // A project read from `path` (not registered), or null with `error` set.
    static std::shared_ptr<Project> read(const std::string& path, std::string* error = nullptr);
    // Writes atomically (a failed write leaves the old file).
    static bool write(const Project& project, const std::string& path,
                      std::string* error = nullptr);

    static std::string serialize(const Project& project);
    // Whether a file holding this clip would be read back (the reader's own rules).
    static bool storable(const Clip& clip);

    // The shortest decimal that reads back as the same float, so a file shows "0.1" rather
    // than the float's exact binary value.
    static double shortestFloat(float value);
};

} // namespace slideshow
