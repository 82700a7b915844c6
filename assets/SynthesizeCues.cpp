// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the two sound cues, laser.wav and esplosi.wav, into the folder given
// on the command line.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int sampleRate = 22050;
constexpr double twoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

void putLittleEndian(std::ofstream &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// QSoundEffect in Qt 6.4 decodes only 8- and 16-bit PCM, so the cues are 16-bit mono PCM.
bool writeWav(const std::filesystem::path &path, const Samples &samples)
{
    constexpr std::uint32_t bytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);

    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, sampleRate, 4);
    putLittleEndian(out, sampleRate * bytesPerSample, 4);
    putLittleEndian(out, bytesPerSample, 2);
    putLittleEndian(out, 8 * bytesPerSample, 2);
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (double sample : samples) {
        const auto value
            = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767));
        putLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    }
    return static_cast<bool>(out);
}

// Scales to a common peak so both cues play equally loud.
Samples normalized(Samples samples)
{
    double peak = 0;
    for (double sample : samples)
        peak = std::max(peak, std::abs(sample));
    if (peak > 0) {
        for (double &sample : samples)
            sample *= 0.9 / peak;
    }
    return samples;
}

// A fast exponential sweep from a high to a low pitch with a hard, buzzy edge.
Samples laser()
{
    constexpr double seconds = 0.35;
    constexpr double startHz = 2400;
    constexpr double endHz = 180;

    Samples samples(static_cast<std::size_t>(seconds * sampleRate));
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double progress = double(i) / double(samples.size());
        phase += twoPi * startHz * std::pow(endHz / startHz, progress) / sampleRate;
        const double tone = std::sin(phase) + 0.4 * std::sin(3 * phase);
        const double attack = std::min(1.0, double(i) / (0.004 * sampleRate));
        samples[i] = tone * attack * std::pow(1.0 - progress, 1.5);
    }
    return normalized(std::move(samples));
}

// A bright crack of noise over a low rumble that dies away.
Samples explosion()
{
    constexpr double seconds = 1.0;
    std::mt19937 generator(19031961);
    // The raw engine output is the same on every standard library, unlike the distributions.
    const auto noise = [&generator] { return double(generator()) / 2147483648.0 - 1.0; };

    Samples samples(static_cast<std::size_t>(seconds * sampleRate));
    double rumble = 0;
    double deeper = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / sampleRate;
        const double white = noise();
        rumble += 0.05 * (white - rumble);
        deeper += 0.05 * (rumble - deeper);
        const double crack = white * std::exp(-t / 0.06);
        const double boom = 8.0 * deeper * std::exp(-t / 0.4);
        const double attack = std::min(1.0, double(i) / (0.002 * sampleRate));
        const double tail = std::min(1.0, (seconds - t) / 0.05);
        samples[i] = (crack + boom) * attack * tail;
    }
    return normalized(std::move(samples));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (!writeWav(folder / "laser.wav", laser())
        || !writeWav(folder / "esplosi.wav", explosion())) {
        std::cerr << "cannot write the sound cues into " << folder << '\n';
        return 1;
    }
    return 0;
}
