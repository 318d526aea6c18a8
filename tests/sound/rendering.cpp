/*
 * Plays one module through two engines, a single stereo frame at a time. Both paths fill a
 * Rendering in which Left and Right use the frame number as index, and Rows marks the frames where
 * the play position changes. The measuring functions then take one side and the same frame
 * numbers, so pitch, level and edges can be set against the rows.
 */
#include "rendering.h"
#include <libopenmpt/libopenmpt.h>
#include <algorithm>
#include <cmath>
#include "sound/kit.h"
#include "sound/player.h"
#include "sound/render.h"

namespace {

// Adds an entry only when the position differs from the last one noted, so a row that jumps
// straight back to itself gives no second entry.
void NoteRow(Rendering& r, int64_t frame, int order, int row) {
    if (r.Rows.empty() || r.Rows.back().Order != order || r.Rows.back().Row != row)
        r.Rows.push_back({frame, order, row});
}

}  // namespace

Rendering RenderWithKit(const std::string& path, double seconds) {
    Rendering r;
    if (SoundOpenOffline(TestRate) != 0) return r;
    ModuleRecord* module = LoadModule(path.c_str(), 0);
    if (module) {
        SetVoices(4, ModuleAmplification(module));
        PlayMusic(module);
        int64_t frames = int64_t(seconds * TestRate);
        for (int64_t f = 0; f < frames; ++f) {
            int16_t frame[2];
            // One frame per call, because the position read below would otherwise be known only to
            // the nearest block.
            SoundRender(frame, 1);
            r.Left.push_back(frame[0]);
            r.Right.push_back(frame[1]);
            NoteRow(r, f, PlayerOrder(), PlayerRow());
        }
        StopMusic();
        FreeModule(module);
    }
    SoundDone();
    return r;
}

Rendering RenderWithReference(const Bytes& file, double seconds) {
    Rendering r;
    openmpt_module* mod = openmpt_module_create_from_memory2(file.data(), file.size(), nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, nullptr, nullptr);
    if (!mod) return r;
    openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 2);
    openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, 0);
    // Repeats without end, so a module shorter than the requested time does not cut the rendering
    // short.
    openmpt_module_set_repeat_count(mod, -1);
    openmpt_module_ctl_set_integer(mod, "dither", 0);
    int64_t frames = int64_t(seconds * TestRate);
    for (int64_t f = 0; f < frames; ++f) {
        int16_t frame[2];
        if (openmpt_module_read_interleaved_stereo(mod, TestRate, 1, frame) != 1) break;
        r.Left.push_back(frame[0]);
        r.Right.push_back(frame[1]);
        NoteRow(r, f, openmpt_module_get_current_order(mod), openmpt_module_get_current_row(mod));
    }
    openmpt_module_destroy(mod);
    return r;
}

double FrequencyIn(const std::vector<int16_t>& s, int64_t from, int64_t to) {
    to = std::min<int64_t>(to, int64_t(s.size()));
    double first = -1, last = -1;
    int crossings = 0;
    int64_t negative = -10;  // the last negative sample
    for (int64_t i = from; i < to; ++i) {
        if (s[i] < 0) negative = i;
        // A zero between the two sides still counts; silence after a cut does not.
        if (s[i] <= 0 || i - negative > 2) continue;
        // Straight line between the two samples: -100 at 10 and 300 at 11 cross at 10 + 100 / 400
        // = 10.25.
        double at = double(negative) + double(i - negative) * -s[negative] / double(s[i] - s[negative]);
        negative = -10;
        if (first < 0) first = at;
        last = at;
        ++crossings;
    }
    if (crossings < 8) return 0;
    // N crossings span N - 1 periods: 9 crossings over 800 frames give 8 / 800 * 44100 = 441 Hz.
    return (crossings - 1) / (last - first) * TestRate;
}

double LevelIn(const std::vector<int16_t>& s, int64_t from, int64_t to) {
    to = std::min<int64_t>(to, int64_t(s.size()));
    double sum = 0;
    for (int64_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

std::vector<int64_t> SoundEdges(const std::vector<int16_t>& s) {
    constexpr int64_t Quiet = TestRate / 500;
    constexpr int Threshold = 64;
    std::vector<int64_t> edges;
    bool sounding = false;
    int64_t quietSince = 0;
    for (int64_t i = 0; i < int64_t(s.size()); ++i) {
        bool loud = std::abs(s[i]) > Threshold;
        if (loud) {
            // Sound that begins within the first 88 frames (44100 / 500) gets no start edge.
            if (!sounding && i - quietSince >= Quiet) edges.push_back(i);
            sounding = true;
            quietSince = i + 1;
        } else if (sounding && i + 1 - quietSince >= Quiet) {
            // The stop is dated back to the first quiet frame, though it is known only 88 frames
            // later.
            edges.push_back(quietSince);
            sounding = false;
        }
    }
    return edges;
}
