// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Listens to a recording of the sound server's output and checks that every
// cue the smoke test caused was heard, each where it belongs, and that each
// explosion that a laser followed at once was cut off by it.
//
// Usage: smoke_hear_cues RECORDING LASER EXPLOSION CUE...
// The recording is 16-bit mono PCM at 44100 Hz; each CUE is L@FROM:TO or
// E@FROM:TO, the kind of cue and the seconds between which the smoke test
// caused it (just before and just after the release), on any clock.
// The cues are found by their waveforms, converted as the game converts them,
// so nothing else that sounds can pass for one.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;
// The stretch of a cue's start that finds it, 20 ms.
constexpr std::size_t window = rate / 50;
// How well a stretch of the recording must match a cue's start to be that cue.
constexpr double match = 0.9;
// How much sooner than its cause a cue may seem to start, for the clocks' grain,
// and how much later it may start, for a busy machine, in seconds.
constexpr double early = 0.05;
constexpr double late = 0.4;

using Samples = std::vector<double>;

struct Cue {
    char kind;
    double at;
};

struct Cause {
    char kind;
    double from;
    double to;
};

std::optional<Samples> ReadRecording(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // The recorder may not know its length when it is stopped: the samples run to the end.
    const auto data = bytes.find("data");
    if (bytes.compare(0, 4, "RIFF") != 0 || data == std::string::npos)
        return std::nullopt;
    Samples samples;
    for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        const auto low = std::uint8_t(bytes[i]);
        const auto high = std::uint8_t(bytes[i + 1]);
        samples.push_back(std::int16_t(low | high << 8) / 32768.0);
    }
    return samples;
}

// The cue as the game hands it to the sound server, folded to mono.
std::optional<Samples> ReadCue(const char *path)
{
    SDL_AudioSpec wavFormat;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path, &wavFormat, &buffer, &length))
        return std::nullopt;
    SDL_AudioCVT converter;
    SDL_BuildAudioCVT(&converter, wavFormat.format, wavFormat.channels, wavFormat.freq,
                      AUDIO_S16SYS, 2, rate);
    std::vector<Uint8> converted(std::size_t(length) * std::max(1, converter.len_mult));
    std::copy_n(buffer, length, converted.begin());
    SDL_FreeWAV(buffer);
    converter.buf = converted.data();
    converter.len = int(length);
    if (SDL_ConvertAudio(&converter) != 0)
        return std::nullopt;
    const auto *frames = reinterpret_cast<const std::int16_t *>(converted.data());
    Samples samples(std::size_t(converter.len_cvt) / 4);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (frames[2 * i] + frames[2 * i + 1]) / 65536.0;
    return samples;
}

double Dot(const double *a, const double *b, std::size_t n)
{
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

// Where a stretch of the cue lies in the recording: the places whose next
// 20 ms match it, one for each run of matching places.
std::vector<std::size_t> FindStretch(const Samples &heard, const std::vector<double> &energy,
                                     const double *stretch)
{
    const double stretchEnergy = Dot(stretch, stretch, window);
    std::vector<std::size_t> places;
    double best = 0;
    std::size_t bestAt = 0;
    for (std::size_t t = 0; t + window <= heard.size(); ++t) {
        const double here = energy[t + window] - energy[t];
        double likeness = 0;
        if (here > 1e-4 * window)
            likeness = Dot(heard.data() + t, stretch, window) / std::sqrt(here * stretchEnergy);
        if (likeness >= match && likeness > best) {
            best = likeness;
            bestAt = t;
        } else if (best > 0 && t > bestAt + window) {
            places.push_back(bestAt);
            best = 0;
        }
    }
    if (best > 0)
        places.push_back(bestAt);
    return places;
}

// Where the cue starts in the recording, in seconds. A busy machine may leave a
// gap in a cue when the sound server runs dry, so the cue is found by any of
// its first four stretches of 20 ms, the earliest one that matches telling its start.
std::vector<double> FindStarts(const Samples &heard, const Samples &cue)
{
    std::vector<double> energy(heard.size() + 1);
    for (std::size_t i = 0; i < heard.size(); ++i)
        energy[i + 1] = energy[i] + heard[i] * heard[i];
    std::vector<std::pair<std::size_t, std::size_t>> found; // start, stretch
    for (std::size_t stretch = 0; stretch < 4 && (stretch + 1) * window <= cue.size(); ++stretch) {
        for (std::size_t place : FindStretch(heard, energy, cue.data() + stretch * window)) {
            if (place >= stretch * window)
                found.emplace_back(place - stretch * window, stretch);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<double> starts;
    for (std::size_t i = 0; i < found.size();) {
        // Gaps delay what follows them, so one start may be found a little late too;
        // cues of one kind never come this close.
        std::size_t earliest = found[i].second;
        std::size_t start = found[i].first;
        std::size_t j = i + 1;
        for (; j < found.size() && found[j].first <= found[i].first + rate * 15 / 100; ++j) {
            if (found[j].second < earliest) {
                earliest = found[j].second;
                start = found[j].first;
            }
        }
        starts.push_back(double(start) / rate);
        i = j;
    }
    return starts;
}

// How much of a cue's remainder, starting at a place of the recording, is heard
// there besides the cue that followed it, fitted and taken away first: 1 when
// it plays on at the gain it started with, 0 when it was cut off. A sweep and
// a noise hardly resemble each other, so gaps in the sweep do not pass for it.
double KeptShare(const Samples &heard, std::size_t from, std::size_t to, const Samples &next,
                 const Samples &remainder, double gain)
{
    to = std::min(to, heard.size());
    const auto at = [from](const Samples &cue, std::size_t i) {
        return i - from < cue.size() ? cue[i - from] : 0.0;
    };
    double together = 0;
    double alone = 0;
    for (std::size_t i = from; i < to; ++i) {
        together += heard[i] * at(next, i);
        alone += at(next, i) * at(next, i);
    }
    const double nextGain = alone > 0 ? together / alone : 0;
    double kept = 0;
    double remainderAlone = 0;
    for (std::size_t i = from; i < to; ++i) {
        kept += (heard[i] - nextGain * at(next, i)) * at(remainder, i);
        remainderAlone += at(remainder, i) * at(remainder, i);
    }
    return remainderAlone > 0 && gain > 0 ? kept / remainderAlone / gain : 0;
}

double Energy(const Samples &samples, std::size_t from, std::size_t to)
{
    to = std::min(to, samples.size());
    return from < to ? Dot(samples.data() + from, samples.data() + from, to - from) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RECORDING LASER EXPLOSION L@SECONDS|E@SECONDS...\n",
                     argv[0]);
        return 2;
    }
    const auto heard = ReadRecording(argv[1]);
    const auto laser = ReadCue(argv[2]);
    const auto explosion = ReadCue(argv[3]);
    if (!heard || !laser || !explosion || laser->size() < window || explosion->size() < window) {
        std::fprintf(stderr, "cannot read the recording or the cues\n");
        return 2;
    }
    std::vector<Cause> caused;
    for (int i = 4; i < argc; ++i) {
        const std::string cue = argv[i];
        const auto colon = cue.find(':');
        if (cue.size() < 5 || (cue[0] != 'L' && cue[0] != 'E') || cue[1] != '@'
            || colon == std::string::npos) {
            std::fprintf(stderr, "not a cue: %s\n", argv[i]);
            return 2;
        }
        caused.push_back(
            {cue[0], std::stod(cue.substr(2, colon - 2)), std::stod(cue.substr(colon + 1))});
    }

    const std::map<char, const Samples *> waveform = {{'L', &*laser}, {'E', &*explosion}};
    const std::map<char, const char *> name = {{'L', "laser"}, {'E', "explosion"}};
    std::vector<Cue> found;
    for (const auto &[kind, cue] : waveform) {
        for (double at : FindStarts(*heard, *cue))
            found.push_back({kind, at});
    }
    std::sort(found.begin(), found.end(), [](Cue a, Cue b) { return a.at < b.at; });

    // The recording and the test's clock differ by one offset: the one that
    // puts the most cues within reach of their causes, in steps of 10 ms.
    std::map<long, int> votes;
    for (const Cause &cause : caused) {
        for (const Cue &cue : found) {
            if (cue.kind == cause.kind) {
                const long lowest = std::lround((cue.at - cause.to - late) * 100);
                const long highest = std::lround((cue.at - cause.from + early) * 100);
                for (long offset = lowest; offset <= highest; ++offset)
                    ++votes[offset];
            }
        }
    }
    int most = 0;
    for (const auto &[offset, count] : votes)
        most = std::max(most, count);
    // The middle of the offsets that reach the most cues.
    std::vector<long> best;
    for (const auto &[offset, count] : votes) {
        if (count == most)
            best.push_back(offset);
    }
    const double offset = best.empty() ? 0 : best[best.size() / 2] / 100.0;

    bool good = true;
    int demonstrated = 0;
    std::vector<bool> matched(found.size());
    std::vector<std::optional<std::size_t>> heardAs(caused.size());
    for (std::size_t k = 0; k < caused.size(); ++k) {
        const double expected = caused[k].from + offset;
        for (std::size_t j = 0; j < found.size(); ++j) {
            if (!matched[j] && found[j].kind == caused[k].kind && found[j].at >= expected - early
                && found[j].at <= caused[k].to + offset + late) {
                matched[j] = true;
                heardAs[k] = j;
                break;
            }
        }
        if (heardAs[k]) {
            std::printf("cue %zu, %s: heard %+.3f s after its cause\n", k + 1,
                        name.at(caused[k].kind), found[*heardAs[k]].at - expected);
        } else {
            std::printf("cue %zu, %s: NOT HEARD\n", k + 1, name.at(caused[k].kind));
            good = false;
        }
    }
    for (std::size_t j = 0; j < found.size(); ++j) {
        if (!matched[j]) {
            std::size_t after = 0;
            while (after < caused.size() && caused[after].from + offset < found[j].at)
                ++after;
            std::printf("a %s that no drop caused, %.3f s after cue %zu's cause\n",
                        name.at(found[j].kind),
                        after ? found[j].at - offset - caused[after - 1].from : 0.0, after);
            good = false;
        }
    }

    // An explosion that the next cue follows before it ends must stop there: from
    // the laser's start on, the recording is the laser alone.
    for (std::size_t k = 0; k + 1 < caused.size(); ++k) {
        if (caused[k].kind != 'E' || caused[k + 1].kind != 'L' || !heardAs[k] || !heardAs[k + 1])
            continue;
        const auto boom = std::size_t(found[*heardAs[k]].at * rate);
        const auto zap = std::size_t(found[*heardAs[k + 1]].at * rate);
        if (zap >= boom + explosion->size())
            continue;
        std::size_t until = std::max(zap + laser->size(), boom + explosion->size());
        if (*heardAs[k + 1] + 1 < found.size())
            until = std::min(until, std::size_t(found[*heardAs[k + 1] + 1].at * rate));
        // Had the explosion gone on under the laser, this share would be heard beside it.
        const double gain
            = std::sqrt(Energy(*heard, boom, zap) / Energy(*explosion, 0, zap - boom));
        const Samples remainder(explosion->begin() + std::ptrdiff_t(zap - boom), explosion->end());
        const double rest = gain * gain * Energy(remainder, 0, until - zap);
        const double uncut = rest / (rest + Energy(*heard, zap, until));
        const double kept = KeptShare(*heard, zap, until, *laser, remainder, gain);
        // Where the remainder would be too faint to tell, nothing is shown either way.
        const bool cut = kept < 0.25 || uncut < 0.002;
        const bool shown = kept < 0.25 && uncut >= 0.002;
        std::printf("cue %zu, explosion: %s after %.3f s by cue %zu (%.0f %% of its remainder "
                    "heard, which would be %.1f %% of the sound)\n",
                    k + 1, cut ? "cut off" : "NOT CUT OFF", double(zap - boom) / rate, k + 2,
                    100 * std::max(0.0, kept), 100 * uncut);
        good = good && cut;
        if (shown)
            ++demonstrated;
    }
    if (demonstrated == 0) {
        std::printf("no laser came soon enough after an explosion to show that it cuts it off\n");
        good = false;
    }
    return good ? 0 : 1;
}
