#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace eng {

float MidiToHz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

void NormaliseClip(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 1e-9f)
        for (float& v : s) v *= peak / m;
}

void AddSynthNote(std::vector<float>& out, int rate, float start, float hz, float decay, float gain,
                  float harmonic, bool wrap) {
    const int begin = static_cast<int>(start * static_cast<float>(rate));
    const int length = static_cast<int>(decay * 6.0f * static_cast<float>(rate));
    const int n = static_cast<int>(out.size());
    // By recurrence, not one exp and two sines a sample (the music loop at start-up is three
    // million samples): the decay is one multiplication a sample, the tone a unit vector turned
    // by a fixed angle, and its octave sin 2p = 2 sin p cos p. In double, so that seconds of
    // samples do not drift; within 3e-5 of the direct formulas.
    const double step = 1.0 / static_cast<double>(rate);
    const double fall = std::exp(-step / static_cast<double>(decay));
    const double turn = static_cast<double>(kSynthTwoPi) * static_cast<double>(hz) * step;
    const double c = std::cos(turn), s = std::sin(turn);
    double x = 1.0, y = 0.0, env = 1.0;
    for (int i = 0; i < length; ++i) {
        int at = begin + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        const double attack = std::min(1.0, static_cast<double>(i) * step / 0.004);
        const double w = y + static_cast<double>(harmonic) * 2.0 * y * x;
        out[static_cast<std::size_t>(at)] += static_cast<float>(static_cast<double>(gain) * attack * env * w);
        const double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
        env *= fall;
    }
}

namespace {

constexpr float kMusicBpm = 120.0f, kMusicBeat = 60.0f / kMusicBpm;
constexpr int kMusicBars = 4;
constexpr float kMusicLength = kMusicBeat * 4.0f * static_cast<float>(kMusicBars);

std::size_t MusicFrames(int rate) {
    return static_cast<std::size_t>(kMusicLength * static_cast<float>(rate));
}

std::vector<float> MusicLoopSamples(int rate) {
    const float beat = kMusicBeat;
    const int bars = kMusicBars;
    std::vector<float> s(MusicFrames(rate), 0.0f);
    // C, G, A minor, F: a friendly loop.
    const int chords[bars][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};  // 3 = the root an octave up
    for (int bar = 0; bar < bars; ++bar) {
        const float barStart = static_cast<float>(bar) * 4.0f * beat;
        const auto& chord = chords[bar];
        for (int step = 0; step < 8; ++step) {
            const int which = pattern[step];
            const int note = which == 3 ? chord[0] + 12 : chord[which];
            const float at = barStart + static_cast<float>(step) * beat * 0.5f;
            AddSynthNote(s, rate, at, MidiToHz(note + 12), 0.22f, step % 2 == 0 ? 0.30f : 0.22f, 0.25f, true);
        }
        for (int half = 0; half < 2; ++half)
            AddSynthNote(s, rate, barStart + static_cast<float>(half) * 2.0f * beat, MidiToHz(chord[0] - 24),
                         0.45f, 0.45f, 0.1f, true);
    }
    // A soft shaker on the off-beats.
    SynthNoise noise;
    const int hatLength = rate * 3 / 100;
    for (int b = 0; b < bars * 4; ++b) {
        const int begin = static_cast<int>((static_cast<float>(b) + 0.5f) * beat * static_cast<float>(rate));
        float previous = 0.0f;
        for (int i = 0; i < hatLength && begin + i < static_cast<int>(s.size()); ++i) {
            const float white = noise.Next();
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            s[static_cast<std::size_t>(begin + i)] += 0.05f * (white - previous) * std::exp(-t / 0.01f);
            previous = white;
        }
    }
    NormaliseClip(s, 0.45f);
    return s;
}

std::string Key(const char* name, int rate) {
    return std::string(name) + "@" + std::to_string(rate);
}

}  // namespace

std::shared_ptr<const AudioClip> SynthesizeOnce(
    const std::string& key, const std::function<std::shared_ptr<const AudioClip>()>& make) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const AudioClip>> made;
    std::lock_guard guard(lock);
    std::shared_ptr<const AudioClip>& clip = made[key];
    if (!clip) clip = make();
    return clip;
}

std::shared_ptr<const AudioClip> SynthesizeMusicLoop(int rate) {
    // Eight seconds of notes take longer than the rest of the start together: made on a worker while
    // the game starts; the menu is silent for the first few frames at most.
    return SynthesizeOnce(Key("MusicLoop", rate), [rate] {
        return AudioClip::CreateLater("MusicLoop", rate, MusicFrames(rate),
                                      [rate] { return MusicLoopSamples(rate); });
    });
}

static std::shared_ptr<const AudioClip> MakeTick(int rate) {
    std::vector<float> s(static_cast<std::size_t>(rate * 5 / 100), 0.0f);
    AddSynthNote(s, rate, 0.0f, 1800.0f, 0.008f, 0.5f, 0.0f, false);
    NormaliseClip(s, 0.5f);
    return AudioClip::Create("Tick", rate, std::move(s));
}

static std::shared_ptr<const AudioClip> MakeWhoosh(int rate) {
    const int n = rate * 35 / 100;  // 0.35 s
    std::vector<float> s(static_cast<std::size_t>(n), 0.0f);
    SynthNoise noise;
    // A two-pole resonant filter whose centre sweeps up and back down over the noise.
    float low = 0.0f, band = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        const float hz = 400.0f + 1800.0f * std::sin(3.14159265f * u);
        const float f = 2.0f * std::sin(3.14159265f * hz / static_cast<float>(rate));
        const float high = noise.Next() - low - 0.6f * band;
        band += f * high;
        low += f * band;
        const float env = std::sin(3.14159265f * u) * std::sin(3.14159265f * u);
        s[static_cast<std::size_t>(i)] = band * env;
    }
    NormaliseClip(s, 0.45f);
    return AudioClip::Create("Whoosh", rate, std::move(s));
}

static std::shared_ptr<const AudioClip> MakeChime(int rate) {
    std::vector<float> s(static_cast<std::size_t>(rate * 40 / 100), 0.0f);
    // E6 with an inharmonic partial, as a small bell has.
    AddSynthNote(s, rate, 0.0f, MidiToHz(88), 0.09f, 0.6f, 0.0f, false);
    AddSynthNote(s, rate, 0.0f, MidiToHz(88) * 2.76f, 0.03f, 0.25f, 0.0f, false);
    NormaliseClip(s, 0.45f);
    return AudioClip::Create("Chime", rate, std::move(s));
}

static std::shared_ptr<const AudioClip> MakeArpeggio(bool rising, int rate) {
    const float step = 0.11f;
    std::vector<float> s(static_cast<std::size_t>((step * 4.0f + 0.6f) * static_cast<float>(rate)), 0.0f);
    // C major going up for a win; A minor coming down for a loss.
    const int up[4] = {72, 76, 79, 84};
    const int down[4] = {81, 76, 72, 69};
    for (int i = 0; i < 4; ++i) {
        const int note = rising ? up[i] : down[i];
        const float decay = i == 3 ? 0.16f : 0.08f;  // the last note rings
        AddSynthNote(s, rate, static_cast<float>(i) * step, MidiToHz(note), decay, 0.5f, 0.3f, false);
    }
    // The clip ends in silence: fade the tail so no click is left.
    const std::size_t tail = static_cast<std::size_t>(rate / 50);
    for (std::size_t i = 0; i < tail && i < s.size(); ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
    NormaliseClip(s, 0.5f);
    return AudioClip::Create(rising ? "WinArpeggio" : "LoseArpeggio", rate, std::move(s));
}

std::shared_ptr<const AudioClip> SynthesizeTick(int rate) {
    return SynthesizeOnce(Key("Tick", rate), [rate] { return MakeTick(rate); });
}

std::shared_ptr<const AudioClip> SynthesizeWhoosh(int rate) {
    return SynthesizeOnce(Key("Whoosh", rate), [rate] { return MakeWhoosh(rate); });
}

std::shared_ptr<const AudioClip> SynthesizeChime(int rate) {
    return SynthesizeOnce(Key("Chime", rate), [rate] { return MakeChime(rate); });
}

std::shared_ptr<const AudioClip> SynthesizeArpeggio(bool rising, int rate) {
    return SynthesizeOnce(Key(rising ? "WinArpeggio" : "LoseArpeggio", rate),
                          [rising, rate] { return MakeArpeggio(rising, rate); });
}

}  // namespace eng
