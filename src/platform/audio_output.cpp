#include "platform/audio_output.h"

#include <algorithm>
#include <cmath>

#ifdef REELCHRONICLE_HAVE_PORTAUDIO
#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/shared_library.h"
#endif

namespace platform {
namespace {

std::size_t samples_for(double seconds, int sample_rate) {
  return static_cast<std::size_t>(std::lround(seconds * sample_rate));
}

}  // namespace

SquareWave::SquareWave(const Note& note, int sample_rate) {
  if (sample_rate <= 0) return;
  cycles_per_sample_ = note.frequency / sample_rate;
  sound_samples_ = note.frequency > 0 ? samples_for(note.sound_seconds, sample_rate) : 0;
  total_samples_ = sound_samples_ + samples_for(note.silence_seconds, sample_rate);
}

std::size_t SquareWave::render(std::span<float> out) {
  const std::size_t count = std::min(out.size(), remaining());
  for (std::size_t i = 0; i < count; ++i, ++position_) {
    if (position_ >= sound_samples_) {
      out[i] = 0;
      continue;
    }
    const double phase = std::fmod(static_cast<double>(position_) * cycles_per_sample_, 1.0);
    out[i] = phase < 0.5 ? Amplitude : -Amplitude;
  }
  return count;
}

#ifdef REELCHRONICLE_HAVE_PORTAUDIO

namespace {

// A burst of key presses must not pile up minutes of music.
constexpr std::size_t MostQueuedNotes = 256;
constexpr std::size_t FramesPerWrite = 512;
constexpr int FallbackSampleRate = 44100;

// The audio libraries report a missing device on stderr, which would land on the full-screen
// display.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The PortAudio functions used here, looked up when the first tune plays: linked in, the
// library and its sound servers' clients would slow every start of the program.
struct PortAudio {
  SharedLibrary library{"libportaudio.so.2"};
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_Initialize);
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_Terminate);
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_GetDefaultOutputDevice);
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_GetDeviceInfo);
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_OpenStream);
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_StartStream);
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_WriteStream);
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_StopStream);
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_AbortStream);
  REELCHRONICLE_LIBRARY_FUNCTION(library, Pa_CloseStream);
};

// One PortAudio session with a mono output stream on the default device.
class Device {
 public:
  Device(std::unique_ptr<PortAudio> pa, PaStream* stream, int sample_rate)
      : pa_(std::move(pa)), stream_(stream), sample_rate_(sample_rate) {}

  // Nothing when the library is not installed, there is no device or it does not open.
  static std::unique_ptr<Device> open() {
    QuietStderr quiet;
    auto pa = std::make_unique<PortAudio>();
    if (!pa->library.loaded()) return nullptr;
    if (pa->Pa_Initialize() != paNoError) return nullptr;
    PaStream* stream = nullptr;
    const int rate = open_default_stream(*pa, stream);
    if (!stream) {
      pa->Pa_Terminate();
      return nullptr;
    }
    return std::make_unique<Device>(std::move(pa), stream, rate);
  }

  ~Device() {
    QuietStderr quiet;
    if (started_) pa_->Pa_AbortStream(stream_);
    pa_->Pa_CloseStream(stream_);
    pa_->Pa_Terminate();
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  int sample_rate() const { return sample_rate_; }

  bool write(std::span<const float> samples) {
    if (!started_) {
      QuietStderr quiet;
      if (pa_->Pa_StartStream(stream_) != paNoError) return false;
      started_ = true;
    }
    const PaError error =
        pa_->Pa_WriteStream(stream_, samples.data(), static_cast<unsigned long>(samples.size()));
    return error == paNoError || error == paOutputUnderflowed;
  }

  // Lets what was written play to its end, then stops until the next write.
  void drain() {
    if (!started_) return;
    pa_->Pa_StopStream(stream_);
    started_ = false;
  }

 private:
  // Opens `stream` on the default device and returns its sample rate; `stream` stays null when
  // there is none.
  static int open_default_stream(const PortAudio& pa, PaStream*& stream) {
    PaStreamParameters output{};
    output.device = pa.Pa_GetDefaultOutputDevice();
    if (output.device == paNoDevice) return 0;
    const PaDeviceInfo* info = pa.Pa_GetDeviceInfo(output.device);
    if (!info) return 0;
    output.channelCount = 1;
    output.sampleFormat = paFloat32;
    output.suggestedLatency = info->defaultHighOutputLatency;
    const bool usable_rate = std::isfinite(info->defaultSampleRate) &&
                             info->defaultSampleRate >= 8000 && info->defaultSampleRate <= 384000;
    const int rate =
        usable_rate ? static_cast<int>(std::lround(info->defaultSampleRate)) : FallbackSampleRate;
    if (pa.Pa_OpenStream(&stream, nullptr, &output, rate, paFramesPerBufferUnspecified, paClipOff,
                         nullptr, nullptr) != paNoError) {
      stream = nullptr;
    }
    return rate;
  }

  std::unique_ptr<PortAudio> pa_;
  PaStream* stream_;
  int sample_rate_;
  bool started_ = false;
};

}  // namespace

struct AudioOutput::Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Note> queue;
  bool closed = false;  // no device, or it failed: notes are dropped
  std::atomic<bool> stopping = false;
  std::thread thread;  // last, so that it starts after everything it uses

  Worker() : thread([this] { run(); }) {}
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    thread.join();
  }

  void run() {
    if (const std::unique_ptr<Device> device = Device::open()) {
      while (const std::optional<Note> note = next_note(*device)) {
        if (!sound(*device, *note)) break;
      }
    }
    std::lock_guard lock(mutex);
    closed = true;
    queue.clear();
  }

  // Waits for a note, draining the device while none is queued so that a tune is heard to its
  // end; nothing once stopping.
  std::optional<Note> next_note(Device& device) {
    std::unique_lock lock(mutex);
    if (queue.empty()) {
      lock.unlock();
      device.drain();
      lock.lock();
    }
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    if (stopping) return std::nullopt;
    const Note note = queue.front();
    queue.pop_front();
    return note;
  }

  bool sound(Device& device, const Note& note) {
    SquareWave wave(note, device.sample_rate());
    std::array<float, FramesPerWrite> buffer;
    while (wave.remaining() > 0) {
      if (stopping) return false;
      const std::size_t count = wave.render(buffer);
      if (!device.write(std::span(buffer).first(count))) return false;
    }
    return true;
  }
};

AudioOutput::AudioOutput() : worker_(std::make_unique<Worker>()) {}
AudioOutput::~AudioOutput() = default;

void AudioOutput::enqueue(std::span<const Note> notes) {
  {
    std::lock_guard lock(worker_->mutex);
    if (worker_->closed) return;
    for (const Note& note : notes) {
      if (worker_->queue.size() >= MostQueuedNotes) break;
      worker_->queue.push_back(note);
    }
  }
  worker_->wake.notify_one();
}

#else

struct AudioOutput::Worker {};

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() = default;

void AudioOutput::enqueue(std::span<const Note>) {}

#endif

}  // namespace platform
