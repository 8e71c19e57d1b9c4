// tovali_soundgen: synthesises a sound effect at build time from a sidecar's
// [sound] section into a 16-bit mono 22050 Hz WAV file (the rate the audio
// device opens at, so the mixer never resamples).
//
//   tovali_soundgen SIDECAR.sound OUT.wav
//
// Keys (see the README's "Resources"): wave = sine|triangle|square|noise|bell,
// notes = Hz list played one after another, note_ms, attack_ms, release_ms,
// volume (peak, 0..1); and optionally step_ms (from one note's start to the
// next; less than note_ms lets notes ring into each other), last_note_ms,
// decay_ms (exponential fade of each note) and glide (pitch factor reached
// at a note's end). "bell" is a sine with soft upper partials that fade
// faster than the note: round rather than beeping.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fonts/sidecar.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Sound {
  std::string wave = "sine";
  std::vector<double> notes;
  double noteMs = 100;
  double lastNoteMs = 0;
  double stepMs = 0;
  double attackMs = 4;
  double releaseMs = 10;
  double decayMs = 0;
  double glide = 1;
  double volume = 0.2;
};

double Oscillator(const std::string& wave, double phase, double t, uint32_t* noise) {
  if (wave == "triangle") return 2 / kPi * std::asin(std::sin(phase));
  if (wave == "square") return std::sin(phase) >= 0 ? 1.0 : -1.0;
  if (wave == "noise") {
    *noise ^= *noise << 13;
    *noise ^= *noise >> 17;
    *noise ^= *noise << 5;
    return static_cast<double>(*noise) / 2147483648.0 - 1.0;
  }
  if (wave == "bell") {
    return (std::sin(phase) + 0.25 * std::sin(2 * phase) * std::exp(-t / 0.05) +
            0.08 * std::sin(3 * phase) * std::exp(-t / 0.03)) / 1.33;
  }
  return std::sin(phase);
}

std::vector<double> Render(const Sound& sound) {
  const double step = sound.stepMs > 0 ? sound.stepMs : sound.noteMs;
  std::vector<double> mix;
  uint32_t noise = 0x2545F491u;
  for (size_t n = 0; n < sound.notes.size(); ++n) {
    const bool last = n + 1 == sound.notes.size();
    const double lengthMs = last && sound.lastNoteMs > 0 ? sound.lastNoteMs : sound.noteMs;
    const size_t first = static_cast<size_t>(n * step / 1000 * kRate);
    const size_t count = static_cast<size_t>(lengthMs / 1000 * kRate);
    if (mix.size() < first + count) mix.resize(first + count, 0.0);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double frequency = sound.notes[n] * std::pow(sound.glide, static_cast<double>(i) / count);
      phase += 2 * kPi * frequency / kRate;
      const double attack = sound.attackMs > 0 ? std::min(1.0, t * 1000 / sound.attackMs) : 1.0;
      const double release =
          sound.releaseMs > 0 ? std::min(1.0, static_cast<double>(count - i) / (sound.releaseMs / 1000 * kRate)) : 1.0;
      const double decay = sound.decayMs > 0 ? std::exp(-t * 1000 / sound.decayMs) : 1.0;
      mix[first + i] += sound.volume * attack * release * decay * Oscillator(sound.wave, phase, t, &noise);
    }
  }
  return mix;
}

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
  std::string bytes;
  auto put16 = [&](uint32_t v) { bytes += static_cast<char>(v & 0xFF); bytes += static_cast<char>((v >> 8) & 0xFF); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  bytes += "RIFF";
  put32(36 + dataSize);
  bytes += "WAVEfmt ";
  put32(16);
  put16(1);          // PCM
  put16(1);          // mono
  put32(kRate);
  put32(kRate * 2);  // bytes per second
  put16(2);          // block align
  put16(16);         // bits per sample
  bytes += "data";
  put32(dataSize);
  for (double s : samples) {
    const double clamped = std::max(-1.0, std::min(1.0, s));
    put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767))));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "tovali_soundgen: %s\n", message.c_str());
  return 1;
}

bool Number(const std::map<std::string, std::string>& keys, const char* key, double low, double high, double* out) {
  auto found = keys.find(key);
  if (found == keys.end()) return true;
  char* end = nullptr;
  const double value = std::strtod(found->second.c_str(), &end);
  if (end == found->second.c_str() || *end != 0 || !(value >= low && value <= high)) return false;
  *out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: tovali_soundgen SIDECAR.sound OUT.wav");
  std::map<std::string, std::string> keys;
  std::string error;
  if (!tovali::fontgen::ReadSidecar(argv[1], "sound", &keys, &error)) return Fail(error);

  Sound sound;
  if (keys.count("wave")) sound.wave = keys["wave"];
  if (sound.wave != "sine" && sound.wave != "triangle" && sound.wave != "square" && sound.wave != "noise" &&
      sound.wave != "bell") {
    return Fail(std::string(argv[1]) + ": wave is sine, triangle, square, noise or bell");
  }
  std::istringstream notes(keys["notes"]);
  for (double hz; notes >> hz;) {
    if (!(hz > 20 && hz < 11000)) return Fail(std::string(argv[1]) + ": notes are 20..11000 Hz");
    sound.notes.push_back(hz);
  }
  if (sound.notes.empty() || !notes.eof()) return Fail(std::string(argv[1]) + ": notes is a list of Hz");
  if (!Number(keys, "note_ms", 1, 5000, &sound.noteMs) || !Number(keys, "last_note_ms", 1, 5000, &sound.lastNoteMs) ||
      !Number(keys, "step_ms", 1, 5000, &sound.stepMs) || !Number(keys, "attack_ms", 0, 1000, &sound.attackMs) ||
      !Number(keys, "release_ms", 0, 1000, &sound.releaseMs) || !Number(keys, "decay_ms", 0, 5000, &sound.decayMs) ||
      !Number(keys, "glide", 0.25, 4, &sound.glide) || !Number(keys, "volume", 0, 1, &sound.volume)) {
    return Fail(std::string(argv[1]) + ": a number is out of range");
  }
  if (!WriteWav(argv[2], Render(sound))) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
