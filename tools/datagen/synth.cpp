/*
 * Turns text recipes into sampled sound. ParseLayer reads one row into a Layer, Render adds the
 * layers up in a buffer of doubles, and RemoveOffset and Normalise rework such a buffer in place.
 * Phase, filter and noise state start afresh for each layer inside Render, and nothing is kept
 * between calls. Normalise belongs after RemoveOffset, since taking out an offset changes the peak
 * it scales by.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include "draw.h"

namespace datagen {

Layer ParseLayer(const std::string& row, const std::string& where) {
    std::istringstream words(row);
    std::string wave;
    words >> wave;
    Layer layer;
    if (wave == "sine")
        layer.Shape = Wave::Sine;
    else if (wave == "square")
        layer.Shape = Wave::Square;
    else if (wave == "saw")
        layer.Shape = Wave::Saw;
    else if (wave == "triangle")
        layer.Shape = Wave::Triangle;
    else if (wave == "noise")
        layer.Shape = Wave::Noise;
    else
        Fail(where + ": unknown wave '" + wave + "'");
    // Pairs apply from left to right, so a later one wins. from also sets To, which gives a steady
    // pitch; to must therefore come after it: "to=200 from=400" stays at 400 throughout.
    for (std::string pair; words >> pair;) {
        size_t eq = pair.find('=');
        if (eq == std::string::npos) Fail(where + ": expected key=value, not '" + pair + "'");
        std::string key = pair.substr(0, eq);
        char* end = nullptr;
        double value = std::strtod(pair.c_str() + eq + 1, &end);
        if (*end) Fail(where + ": '" + pair + "' is not a number");
        if (key == "from")
            layer.From = layer.To = value;
        else if (key == "to")
            layer.To = value;
        else if (key == "vol")
            layer.Volume = value;
        else if (key == "at")
            layer.Start = value;
        else if (key == "len")
            layer.Length = value;
        else if (key == "attack")
            layer.Attack = value;
        else if (key == "decay")
            layer.Decay = value;
        else if (key == "sustain")
            layer.Sustain = value;
        else if (key == "duty")
            layer.Duty = value;
        else if (key == "cutoff")
            layer.Cutoff = value;
        else if (key == "vibrato")
            layer.VibratoRate = value;
        else if (key == "depth")
            layer.VibratoDepth = value;
        else if (key == "steps")
            layer.Steps = value;
        else if (key == "seed")
            layer.Seed = static_cast<uint32_t>(value);
        else
            Fail(where + ": unknown key '" + key + "'");
    }
    return layer;
}

static double WaveValue(Wave shape, double phase, double duty, double noise) {
    switch (shape) {
    case Wave::Sine: return std::sin(2 * M_PI * phase);
    case Wave::Square: return phase < duty ? 1.0 : -1.0;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Noise: return noise;
    }
    return 0;
}

std::vector<double> Render(const std::vector<Layer>& layers, double seconds, int rate) {
    size_t count = static_cast<size_t>(seconds * rate + 0.5);
    std::vector<double> out(count, 0.0);
    for (const Layer& layer : layers) {
        Random random(layer.Seed);
        double phase = 0, noise = 0, filtered = 0, noisePhase = 0;
        // Cutting the length to the end of the buffer puts the closing fade inside it: with
        // seconds 2 and Start 0.5, an open-ended layer lasts 1.5.
        double length = std::min(layer.Length, seconds - layer.Start);
        for (size_t i = static_cast<size_t>(layer.Start * rate); i < count; ++i) {
            double t = i / static_cast<double>(rate) - layer.Start;
            if (t > length) break;
            double progress = length > 0 && length < 1e8 ? t / length : 0;
            // With 4 steps a progress of 0.6 becomes floor(2.4) / 4 = 0.5, so the pitch holds and
            // then jumps.
            if (layer.Steps > 0) progress = std::floor(progress * layer.Steps) / layer.Steps;
            // Equal times give equal pitch ratios: from 220 to 880 the halfway point is 440, not
            // 550.
            double frequency = layer.From * std::pow(layer.To / layer.From, progress);
            if (layer.VibratoRate > 0) frequency *= 1 + layer.VibratoDepth * std::sin(2 * M_PI * layer.VibratoRate * t);
            // The phase is summed sample by sample, not worked out from t, so a changing frequency
            // bends the wave without a jump. WaveValue needs it within 0..1.
            phase += frequency / rate;
            phase -= std::floor(phase);
            // Noise holds each random value for one period of its "pitch".
            noisePhase += frequency / rate;
            if (noisePhase >= 1 || i == 0) {
                noisePhase -= std::floor(noisePhase);
                noise = random.Unit() * 2 - 1;
            }
            double value = WaveValue(layer.Shape, phase, layer.Duty, noise);
            if (layer.Cutoff > 0) {
                // One-pole low-pass: each sample moves filtered by the share a towards the input.
                // A cutoff of 1000 at rate 44100 gives an a of about 0.13.
                double a = 1 - std::exp(-2 * M_PI * layer.Cutoff / rate);
                filtered += a * (value - filtered);
                value = filtered;
            }
            // The fall starts at t = 0, alongside the attack, and runs from 1 towards Sustain.
            // With Sustain 0.5 and Decay 10 it stands at about 0.68 after 0.1 s; with Decay 0 it
            // stays at 1 whatever Sustain is.
            double envelope = (layer.Attack > 0 ? std::min(1.0, t / layer.Attack) : 1.0) *
                              (layer.Sustain + (1 - layer.Sustain) * std::exp(-layer.Decay * t));
            // A short fade at the end of a layer avoids a click.
            double tail = length - t;
            if (tail < 0.004) envelope *= std::max(0.0, tail / 0.004);
            out[i] += value * envelope * layer.Volume;
        }
    }
    return out;
}

void RemoveOffset(std::vector<double>& samples, int rate, size_t from) {
    double keep = std::exp(-2 * M_PI * 20.0 / rate), previous = 0, out = 0;
    for (double& v : samples) {
        out = keep * (out + v - previous);
        previous = v;
        v = out;
    }
    if (from >= samples.size()) return;
    double mean = 0;
    for (size_t i = from; i < samples.size(); ++i) mean += samples[i];
    mean /= static_cast<double>(samples.size() - from);
    // The mean is measured from 'from' on but taken off every sample, so no step appears at that
    // point.
    for (double& v : samples) v -= mean;
}

void Normalise(std::vector<double>& samples, double peak) {
    double top = 0;
    for (double v : samples) top = std::max(top, std::fabs(v));
    // Silence has no peak to scale by and stays as it is.
    if (top > 0)
        for (double& v : samples) v *= peak / top;
}

}  // namespace datagen
