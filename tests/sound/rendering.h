// Renders a module with the sound kit and with libopenmpt, frame by frame,
// and measures what the tests compare: when rows start, the pitch and level
// of each side, and where sound starts and stops.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "module_builder.h"

constexpr int TestRate = 44100;

struct RowStart {
    int64_t Frame;
    int Order, Row;
};

struct Rendering {
    std::vector<int16_t> Left, Right;
    std::vector<RowStart> Rows;
};

// The kit (opened offline) playing the module file at path; empty when it
// does not load.
Rendering RenderWithKit(const std::string& path, double seconds);

// libopenmpt with linear interpolation, no volume ramping and no dither; empty when it
// refuses the file.
Rendering RenderWithReference(const Bytes& file, double seconds);

// Dominant frequency of samples [from, to) from their upward zero crossings;
// 0 when fewer than eight, too few to tell a held pitch.
double FrequencyIn(const std::vector<int16_t>& samples, int64_t from, int64_t to);

// Root mean square of samples [from, to).
double LevelIn(const std::vector<int16_t>& samples, int64_t from, int64_t to);

// Frames where the sound starts after 2 ms or more of silence, or stops for
// 2 ms or more.
std::vector<int64_t> SoundEdges(const std::vector<int16_t>& samples);
