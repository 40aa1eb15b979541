// The desktop decodes a few pictures ahead on a thread of each decoder's own, through the FFmpeg module.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/SharedModule.h"
#include "engine/platform/VideoDecoder.h"
#include "engine/platform/detail/VideoCodec.h"

namespace ss {

namespace detail {

OpenVideoCodecFn LoadVideoCodec(const std::filesystem::path& module, std::string* error) {
  std::string why;
  void* entry = LoadModuleSymbol(module, kOpenVideoCodecSymbol, &why);
  if (!entry && error) *error = "video decoding is not available: " + why;
  return reinterpret_cast<OpenVideoCodecFn>(entry);
}

OpenVideoCodecFn VideoCodecEntry(std::string* error) {
  static std::string loadError;
  // Initialised once, even with several threads opening videos. A failed load is kept too: later
  // calls don't retry but report the same `loadError`.
  static const OpenVideoCodecFn open = LoadVideoCodec(SS_VIDEO_MODULE, &loadError);
  if (!open && error) *error = loadError;
  return open;
}

}  // namespace detail

namespace {

struct Picture {
  std::vector<uint8_t> rgba;
  double seconds = 0.0;
};

}  // namespace

// Only the decoding thread touches the codec; the rest is shared under the mutex.
struct VideoDecoder::Impl {
  std::unique_ptr<detail::VideoCodec> codec;
  std::mutex mutex;
  // `wake` tells the worker of room, a start-over or a stop; `ready` tells takers that Settled may
  // have become true.
  std::condition_variable wake, ready;
  std::deque<Picture> ahead;
  // Buffers handed back by the taker, decoded into again: no picture's memory is freed or made anew on
  // the taking thread.
  std::vector<std::vector<uint8_t>> spare;
  bool ended = false, rewinding = false, cannotRewind = false, stopping = false;
  std::thread worker;

  explicit Impl(std::unique_ptr<detail::VideoCodec> opened) : codec(std::move(opened)) {
    // Started in the body, once every member that Decode uses has been constructed.
    worker = std::thread([this] { Decode(); });
  }

  // Stops the thread after the picture it is on.
  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    worker.join();
  }

  void Decode() {
    std::unique_lock lock(mutex);
    for (;;) {
      // With kAhead at 2, the worker sleeps once two pictures are queued, until Take removes one.
      // At the end of the stream it sleeps instead of returning, so a later Rewind can still
      // restart it.
      wake.wait(lock, [this] {
        return stopping || rewinding || (!ended && ahead.size() < static_cast<size_t>(kAhead));
      });
      if (stopping) return;
      if (rewinding) {
        lock.unlock();
        const bool ok = codec->Rewind();
        lock.lock();
        rewinding = false;
        ended = !ok;
        cannotRewind = !ok;
        ahead.clear();
        ready.notify_all();
        continue;
      }
      Picture picture;
      if (!spare.empty()) {
        picture.rgba = std::move(spare.back());
        spare.pop_back();
      }
      // Decoding runs unlocked so that queued pictures can be taken meanwhile; `picture` is local
      // and the codec is this thread's alone.
      lock.unlock();
      const bool got = codec->NextFrame(picture.rgba, &picture.seconds);
      lock.lock();
      // An end of stream found by that call is dropped as well, so it can't mark the restarted
      // stream as ended.
      if (rewinding) continue;  // made before the start-over: dropped
      if (got)
        ahead.push_back(std::move(picture));
      else
        ended = true;
      ready.notify_all();
    }
  }

  // Caller holds the mutex.
  bool Take(std::vector<uint8_t>& rgba, double* seconds) {
    // `ahead` must not be empty here; both callers test that first.
    Picture& front = ahead.front();
    // The swap leaves the caller's old buffer in `front`, from where it goes to `spare`. A buffer
    // that never held memory is not kept, and `spare` grows to three at most.
    rgba.swap(front.rgba);
    if (seconds) *seconds = front.seconds;
    if (front.rgba.capacity() > 0 && spare.size() <= static_cast<size_t>(kAhead))
      spare.push_back(std::move(front.rgba));
    ahead.pop_front();
    wake.notify_all();
    return true;
  }

  // Pictures still queued when the stream ends are handed out before the end is reported.
  bool Settled() const { return !rewinding && (!ahead.empty() || ended); }
};

// Member order matters: width_ and height_ are read from `codec` before impl_ takes it over.
VideoDecoder::VideoDecoder(std::unique_ptr<detail::VideoCodec> codec)
    : width_(codec->Width()), height_(codec->Height()), impl_(std::make_unique<Impl>(std::move(codec))) {}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::NextFrame(std::vector<uint8_t>& rgba, double* seconds) {
  std::unique_lock lock(impl_->mutex);
  impl_->ready.wait(lock, [this] { return impl_->Settled(); });
  return !impl_->ahead.empty() && impl_->Take(rgba, seconds);
}

bool VideoDecoder::WaitForNextFrame() {
  std::unique_lock lock(impl_->mutex);
  impl_->ready.wait(lock, [this] { return impl_->Settled(); });
  return !impl_->ahead.empty();
}

VideoDecoder::Next VideoDecoder::TryNextFrame(std::vector<uint8_t>& rgba, double* seconds) {
  // Must come before the lock below, since NextFrame locks the same non-recursive mutex.
  if (WaitsForPictures()) return NextFrame(rgba, seconds) ? Next::Picture : Next::End;
  std::lock_guard lock(impl_->mutex);
  if (!impl_->Settled()) return Next::NotYet;
  return !impl_->ahead.empty() && impl_->Take(rgba, seconds) ? Next::Picture : Next::End;
}

bool VideoDecoder::Rewind() {
  {
    std::lock_guard lock(impl_->mutex);
    // The seek happens later on the worker, so the first Rewind of an unseekable file returns true
    // and the next picture request reports the end; only a Rewind after that failure returns
    // false.
    if (impl_->cannotRewind) return false;
    impl_->rewinding = true;
    impl_->ahead.clear();
    impl_->ended = false;
  }
  impl_->wake.notify_all();
  return true;
}

}  // namespace ss
