// tovali_soundgen: synthesises the game's sound effects at build time as
// short 16-bit mono 22050 Hz WAV files (the rate the audio device opens at,
// so the mixer never resamples them).
//
//   tovali_soundgen OUTPUT-FOLDER
//
// The effects are soft bell-like tones: sines with a few quiet partials, a
// quick fade-in (no click) and an exponential fade-out, peaking well below
// full scale so they sit under speech and music.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
  double start;     // seconds
  double frequency; // Hz at the start
  double glide;     // frequency multiplier reached at the end of the note
  double length;    // seconds
  double level;     // peak, 0..1 of full scale
  double decay;     // seconds for the level to fall to about a third
};

std::vector<double> Render(const std::vector<Note>& notes) {
  double end = 0;
  for (const Note& note : notes) end = std::max(end, note.start + note.length);
  std::vector<double> mix(static_cast<size_t>(end * kRate) + 1, 0.0);
  for (const Note& note : notes) {
    const size_t first = static_cast<size_t>(note.start * kRate);
    const size_t count = static_cast<size_t>(note.length * kRate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double progress = static_cast<double>(i) / count;
      const double frequency = note.frequency * std::pow(note.glide, progress);
      phase += 2 * kPi * frequency / kRate;
      const double attack = std::min(1.0, t / 0.004);
      const double release = std::min(1.0, (count - i) / (0.01 * kRate));
      const double envelope = note.level * attack * release * std::exp(-t / note.decay);
      // Fundamental with soft second and third partials: round, not a beep.
      const double tone = std::sin(phase) + 0.25 * std::sin(2 * phase) * std::exp(-t / 0.05) +
                          0.08 * std::sin(3 * phase) * std::exp(-t / 0.03);
      mix[first + i] += envelope * tone / 1.33;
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
  put16(1);            // PCM
  put16(1);            // mono
  put32(kRate);
  put32(kRate * 2);    // bytes per second
  put16(2);            // block align
  put16(16);           // bits per sample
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

struct Effect {
  const char* file;
  std::vector<Note> notes;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tovali_soundgen OUTPUT-FOLDER\n");
    return 1;
  }
  const std::string folder = argv[1];
  // Notes: A4 440, C5 523.25, E5 659.26, G5 783.99, A5 880, C6 1046.5, E6 1318.5.
  const std::vector<Effect> effects = {
      // A short wooden tick that falls a little in pitch.
      {"button_press.wav", {{0.0, 1200, 0.7, 0.045, 0.22, 0.012}}},
      // Two rising notes as the message box slides in.
      {"msgbox_show.wav", {{0.0, 659.26, 1.0, 0.22, 0.16, 0.09}, {0.08, 880.0, 1.0, 0.26, 0.16, 0.10}}},
      // A bright rising third: right.
      {"right_move.wav", {{0.0, 1046.5, 1.0, 0.14, 0.18, 0.06}, {0.07, 1318.5, 1.0, 0.20, 0.18, 0.08}}},
      // A low, soft falling tone: wrong, without a buzz.
      {"wrong_move.wav", {{0.0, 311.13, 0.8, 0.30, 0.22, 0.12}, {0.0, 233.08, 0.8, 0.30, 0.10, 0.10}}},
      // A rising major arpeggio that rings out: win.
      {"win.wav",
       {{0.00, 523.25, 1.0, 0.30, 0.15, 0.14},
        {0.11, 659.26, 1.0, 0.30, 0.15, 0.14},
        {0.22, 783.99, 1.0, 0.30, 0.15, 0.14},
        {0.33, 1046.5, 1.0, 0.60, 0.17, 0.25}}},
  };
  for (const Effect& effect : effects) {
    const std::string path = folder + "/" + effect.file;
    if (!WriteWav(path, Render(effect.notes))) {
      std::fprintf(stderr, "tovali_soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
