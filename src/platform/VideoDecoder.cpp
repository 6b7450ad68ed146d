/*
 * Plays a video by time: FrameAt decodes forward to the frame due at a playing time, starts over
 * at the end of the stream and scales the picture to RGB bytes. Open must succeed first; it fills
 * the state that decoding reads, and Close returns that state to its empty form. The second half
 * encodes small clips, flat colours or silence, through a writer that both clip functions share.
 * Its steps run in a fixed order, and any failure ends the clip with false.
 */
#include "platform/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orv {

namespace {
constexpr AVRational Milliseconds{1, 1000};

bool FileExists(const std::string& fileName) {
  struct stat st {};
  return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

// Owns the library's objects for one open file and the clock of the looped playback. Stream time
// starts again at 0 with each pass, and LoopOffset turns it into playing time: with passes of 2000
// ms, the frame at 500 ms of the second pass is due at 2500.
struct TVideoDecoder::TState {
  AVFormatContext* Format = nullptr;
  AVCodecContext* Codec = nullptr;
  AVPacket* Packet = nullptr;
  AVFrame* Current = nullptr; // the frame on show
  AVFrame* Next = nullptr;    // a decoded frame not yet due
  SwsContext* Scaler = nullptr;
  int StreamIndex = -1;
  int32_t Width = 0, Height = 0;
  int32_t OutWidth = 0, OutHeight = 0;
  bool HaveCurrent = false;
  bool HaveNext = false;
  int64_t NextTime = 0;     // stream time of Next in ms
  int64_t LoopOffset = 0;   // playing time at which the current pass began
  int64_t StreamEnd = 0;    // end of the last frame seen, in ms of stream time
  // 40 ms is 25 frames per second; it stands when the file names no usable rate.
  int64_t FrameLength = 40; // ms of one frame
  int64_t StartTime = 0;    // first timestamp of the stream, stream units
  int64_t FramesDecoded = 0;
  int32_t Loops = 0;
  bool Draining = false;
  bool RewindFailed = false;

  ~TState() { Close(); }

  // Works on a half-opened state and may run repeatedly: the free calls accept null and the others
  // reset their pointer. sws_freeContext gets the pointer by value, so Scaler is cleared by hand.
  void Close() {
    sws_freeContext(Scaler);
    Scaler = nullptr;
    av_frame_free(&Current);
    av_frame_free(&Next);
    av_packet_free(&Packet);
    avcodec_free_context(&Codec);
    avformat_close_input(&Format);
    StreamIndex = -1;
    Width = Height = OutWidth = OutHeight = 0;
    HaveCurrent = HaveNext = Draining = RewindFailed = false;
    NextTime = LoopOffset = StreamEnd = FramesDecoded = 0;
    FrameLength = 40;
    StartTime = 0;
    Loops = 0;
  }

  // Decodes the next frame of the pass into Next; false at the end of the
  // stream or on a read error.
  bool DecodeNext() {
    // Asks for a frame before feeding a packet, since one packet may complete no frame yet or
    // several. Packets are read only when the decoder answers EAGAIN.
    for (;;) {
      const int r = avcodec_receive_frame(Codec, Next);
      if (r == 0) {
        const AVStream* st = Format->streams[StreamIndex];
        int64_t ts = Next->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) ts = Next->pts;
        int64_t ms;
        // Without a timestamp the time comes from the frame's number: the fifth frame at 40 ms
        // each starts at 160. Otherwise it is counted from StartTime: stamp 12600 with start 9000
        // in units of 1/90000 s gives 40 ms.
        if (ts == AV_NOPTS_VALUE)
          ms = FramesDecoded * FrameLength;
        else
          ms = std::max<int64_t>(0, av_rescale_q(ts - StartTime, st->time_base, Milliseconds));
        ++FramesDecoded;
        NextTime = ms;
        // The last frame is on show for its full length too: one starting at 960 ms with length 40
        // puts the end at 1000. The value outlives a rewind, as it is the length of a pass.
        StreamEnd = std::max(StreamEnd, ms + FrameLength);
        return true;
      }
      if (r == AVERROR_EOF) return false;
      if (r != AVERROR(EAGAIN)) return false;
      // No input can follow the drain request, so asking again would loop without end.
      if (Draining) return false;
      // The decoder wants input.
      for (;;) {
        const int rr = av_read_frame(Format, Packet);
        // The null packet puts the decoder in draining mode; the frames it still holds then come
        // out through the receive call above.
        if (rr < 0) {
          Draining = true;
          avcodec_send_packet(Codec, nullptr);
          break;
        }
        if (Packet->stream_index != StreamIndex) {
          av_packet_unref(Packet);
          continue;
        }
        const int sr = avcodec_send_packet(Codec, Packet);
        // The decoder keeps its own reference to data it needs, so the packet is released here and
        // reused for the next read.
        av_packet_unref(Packet);
        if (sr < 0 && sr != AVERROR(EAGAIN)) continue; // a damaged packet is skipped
        break;
      }
    }
  }

  // Back to the start of the stream for the next pass.
  bool Rewind() {
    const AVStream* st = Format->streams[StreamIndex];
    const int64_t target = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    // The range seek is tried only if the plain one fails; its upper limit is the target, so it
    // cannot land after the start.
    if (av_seek_frame(Format, StreamIndex, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(Format, StreamIndex, INT64_MIN, target, target, 0) < 0)
      return false;
    // Besides dropping old frames, the flush ends draining mode; without it the decoder would go
    // on reporting the end of the stream.
    avcodec_flush_buffers(Codec);
    Draining = false;
    // Frames without timestamps are timed by this count, and FrameAt reads it to tell whether a
    // pass gave any frame.
    FramesDecoded = 0;
    ++Loops;
    return true;
  }
};

// The log level set here belongs to the library and so holds for the whole process.
TVideoDecoder::TVideoDecoder() : FState(std::make_unique<TState>()) {
  // The library's notes on guessed durations and formats are no faults.
  av_log_set_level(AV_LOG_ERROR);
}

// Defined here because TState is a complete type only in this file.
TVideoDecoder::~TVideoDecoder() = default;

TVideoOpenResult TVideoDecoder::Open(const std::string& fileName) {
  Close();
  TState& s = *FState;
  if (!FileExists(fileName)) return TVideoOpenResult::FileNotFound;
  const int r = avformat_open_input(&s.Format, fileName.c_str(), nullptr, nullptr);
  if (r < 0) {
    s.Format = nullptr;
    // The file can still vanish between the check above and this open.
    return r == AVERROR(ENOENT) ? TVideoOpenResult::FileNotFound : TVideoOpenResult::NoVideoStream;
  }
  if (avformat_find_stream_info(s.Format, nullptr) < 0) {
    Close();
    return TVideoOpenResult::NoVideoStream;
  }
  const AVCodec* codec = nullptr;
  s.StreamIndex = av_find_best_stream(s.Format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (s.StreamIndex < 0 || !codec) {
    Close();
    return TVideoOpenResult::NoVideoStream;
  }
  AVStream* st = s.Format->streams[s.StreamIndex];
  if (st->codecpar->width <= 0 || st->codecpar->height <= 0) {
    Close();
    return TVideoOpenResult::NoFrameSize;
  }
  s.Codec = avcodec_alloc_context3(codec);
  s.Packet = av_packet_alloc();
  s.Current = av_frame_alloc();
  s.Next = av_frame_alloc();
  // The allocations are tested together; Close frees those that succeeded.
  if (!s.Codec || !s.Packet || !s.Current || !s.Next || avcodec_parameters_to_context(s.Codec, st->codecpar) < 0) {
    Close();
    return TVideoOpenResult::CannotStart;
  }
  // Must be set before avcodec_open2, which creates the threads.
  s.Codec->thread_count = 0; // the decoder picks its threads
  if (avcodec_open2(s.Codec, codec, nullptr) < 0) {
    Close();
    return TVideoOpenResult::CannotStart;
  }
  s.Width = st->codecpar->width;
  s.Height = st->codecpar->height;
  s.OutWidth = s.Width;
  s.OutHeight = s.Height;
  s.StartTime = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  // The average rate is preferred, with the stream's base rate as the fallback.
  AVRational rate = st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? st->avg_frame_rate : st->r_frame_rate;
  // 30000/1001 frames per second gives 33 ms. The lower limit of 1 matters above 2000 frames per
  // second, where rounding would give 0.
  if (rate.num > 0 && rate.den > 0) s.FrameLength = std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num));
  return TVideoOpenResult::Ok;
}

void TVideoDecoder::Close() {
  FState->Close();
}

// Codec serves as the mark of an open file, since each failure in Open after its allocation goes
// through Close.
bool TVideoDecoder::IsOpen() const {
  return FState->Codec != nullptr;
}

int32_t TVideoDecoder::Width() const {
  return FState->Width;
}

int32_t TVideoDecoder::Height() const {
  return FState->Height;
}

// Takes effect at the next FrameAt. Open sets the output back to the video's own size, so call
// this after it.
void TVideoDecoder::SetOutputSize(int32_t width, int32_t height) {
  FState->OutWidth = std::max(1, width);
  FState->OutHeight = std::max(1, height);
}

int32_t TVideoDecoder::OutputWidth() const {
  return FState->OutWidth;
}

int32_t TVideoDecoder::OutputHeight() const {
  return FState->OutHeight;
}

// Counts the rewinds carried out; passes that FrameAt skips by arithmetic are not included.
int32_t TVideoDecoder::LoopCount() const {
  return FState->Loops;
}

bool TVideoDecoder::RewindFailed() const {
  return FState->RewindFailed;
}

// Meant for times that move forward: there is no seek back, so an earlier playTime leaves the
// current frame on show. Frames that are already overdue are decoded and passed over until the
// next one lies in the future.
bool TVideoDecoder::FrameAt(int64_t playTime, std::vector<uint8_t>& rgb) {
  TState& s = *FState;
  if (!IsOpen()) return false;
  // Two passes in a row without a frame end the search, which would otherwise rewind forever.
  int emptyPasses = 0;
  for (;;) {
    if (!s.HaveNext) {
      if (s.DecodeNext()) {
        s.HaveNext = true;
        emptyPasses = 0;
      } else {
        // End of the stream: the next pass starts where this one ends.
        if (s.FramesDecoded == 0 && ++emptyPasses > 1) break;
        // No frame has been seen in any pass, so there is nothing to repeat, and the division
        // below needs a length above 0.
        if (s.StreamEnd <= 0) break;
        if (!s.Rewind()) {
          s.RewindFailed = true;
          break;
        }
        // With passes of 1000 ms and playTime 3500, the first rewind sets the offset to 1000; 2500
        // ms remain, so two more passes are added and the frame at 500 ms of stream time is due.
        s.LoopOffset += s.StreamEnd;
        // Whole passes that lie in the past are skipped.
        if (playTime - s.LoopOffset > s.StreamEnd)
          s.LoopOffset += (playTime - s.LoopOffset) / s.StreamEnd * s.StreamEnd;
        continue;
      }
    }
    // The first frame is shown even before its time, so that there is a picture at once.
    if (s.HaveCurrent && s.NextTime + s.LoopOffset > playTime) break;
    // Only the pointers change places; the old picture's frame is reused by the next decode.
    std::swap(s.Current, s.Next);
    s.HaveCurrent = true;
    s.HaveNext = false;
  }
  if (!s.HaveCurrent) return false;
  const AVFrame* f = s.Current;
  // Returns the same scaler while sizes and pixel format stay the same and builds a new one when
  // they change, in the middle of a stream too.
  s.Scaler = sws_getCachedContext(s.Scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), s.OutWidth,
                                  s.OutHeight, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.Scaler) return false;
  // Rows are packed without padding: 640 by 360 takes 1920 bytes a row and 691200 in all. The cast
  // makes the product size_t, beyond the range of int.
  rgb.resize(static_cast<size_t>(s.OutWidth) * s.OutHeight * 3);
  uint8_t* dst[4] = {rgb.data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {s.OutWidth * 3, 0, 0, 0};
  return sws_scale(s.Scaler, f->data, f->linesize, 0, f->height, dst, dstStride) > 0;
}

// ---------------------------------------------------------------------------
// Writers

namespace {
// Holds one output file. Begin creates the objects, the caller then sets the codec's fields, Open
// starts encoder and file, Encode takes the frames and Finish closes the stream. The destructor
// releases whatever was reached, so a caller can return at any failure.
struct TWriter {
  AVFormatContext* Format = nullptr;
  AVCodecContext* Codec = nullptr;
  AVStream* Stream = nullptr;
  AVPacket* Packet = nullptr;
  AVFrame* Frame = nullptr;
  bool Opened = false;

  ~TWriter() {
    av_frame_free(&Frame);
    av_packet_free(&Packet);
    avcodec_free_context(&Codec);
    if (Format) {
      // The file handle hangs on Format, so it has to be closed before Format is freed.
      if (Opened) avio_closep(&Format->pb);
      avformat_free_context(Format);
    }
  }

  bool Begin(const std::string& fileName, AVCodecID id) {
    if (avformat_alloc_output_context2(&Format, nullptr, nullptr, fileName.c_str()) < 0 || !Format) return false;
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return false;
    Stream = avformat_new_stream(Format, nullptr);
    Codec = avcodec_alloc_context3(codec);
    Packet = av_packet_alloc();
    Frame = av_frame_alloc();
    return Stream && Codec && Packet && Frame;
  }

  bool Open(const std::string& fileName) {
    // Some containers keep the codec's headers in the file header, and the encoder must know this
    // before it is opened.
    if (Format->oformat->flags & AVFMT_GLOBALHEADER) Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(Codec, Codec->codec, nullptr) < 0) return false;
    if (avcodec_parameters_from_context(Stream->codecpar, Codec) < 0) return false;
    // Only a proposal: writing the header may choose another time base, which is why Encode
    // converts each packet. From 1/25 to 1/12800, time 1 becomes 512.
    Stream->time_base = Codec->time_base;
    if (avio_open(&Format->pb, fileName.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    Opened = true;
    return avformat_write_header(Format, nullptr) >= 0;
  }

  // A null frame asks the encoder for all it still holds. EAGAIN (more frames wanted) and the end
  // of the stream both mean that this call is complete.
  bool Encode(const AVFrame* frame) {
    if (avcodec_send_frame(Codec, frame) < 0) return false;
    for (;;) {
      const int r = avcodec_receive_packet(Codec, Packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
      Packet->stream_index = Stream->index;
      // Takes over the packet's data and leaves the packet blank for the next round.
      if (av_interleaved_write_frame(Format, Packet) < 0) return false;
    }
  }

  // The held-back packets must be written before the trailer.
  bool Finish() { return Encode(nullptr) && av_write_trailer(Format) >= 0; }
};
} // namespace

bool WriteVideoClip(const std::string& fileName, int32_t width, int32_t height, int32_t framesPerSecond,
                    const std::vector<TClipColor>& frameColors) {
  if (width <= 0 || height <= 0 || framesPerSecond <= 0) return false;
  TWriter w;
  if (!w.Begin(fileName, AV_CODEC_ID_MPEG4)) return false;
  w.Codec->width = width;
  w.Codec->height = height;
  w.Codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // One unit is one frame, so a frame's index serves as its time.
  w.Codec->time_base = AVRational{1, framesPerSecond};
  w.Codec->framerate = AVRational{framesPerSecond, 1};
  // Each frame is a key frame and none is reordered, so a seek can land on any of them.
  w.Codec->gop_size = 1;
  w.Codec->max_b_frames = 0;
  // Selects a constant quantiser, here 2, which global_quality expects in lambda units.
  w.Codec->flags |= AV_CODEC_FLAG_QSCALE;
  w.Codec->global_quality = FF_QP2LAMBDA * 2;
  if (!w.Open(fileName)) return false;
  w.Frame->format = AV_PIX_FMT_YUV420P;
  w.Frame->width = width;
  w.Frame->height = height;
  if (av_frame_get_buffer(w.Frame, 0) < 0) return false;
  for (size_t i = 0; i < frameColors.size(); ++i) {
    // The encoder may still refer to the last frame's buffer; this gives the frame a fresh one in
    // that case.
    if (av_frame_make_writable(w.Frame) < 0) return false;
    const TClipColor c = frameColors[i];
    // BT.601, studio range.
    const int y = ((66 * c.R + 129 * c.G + 25 * c.B + 128) >> 8) + 16;
    // Pure red (255, 0, 0) gives y 82, u 90 and v 240.
    const int u = ((-38 * c.R - 74 * c.G + 112 * c.B + 128) >> 8) + 128;
    const int v = ((112 * c.R - 94 * c.G - 18 * c.B + 128) >> 8) + 128;
    // Filled row by row because linesize may be larger than the width.
    for (int row = 0; row < height; ++row)
      std::memset(w.Frame->data[0] + static_cast<ptrdiff_t>(row) * w.Frame->linesize[0], y, width);
    // The colour planes have half the size both ways, rounded up: a width of 5 needs 3 samples.
    for (int row = 0; row < (height + 1) / 2; ++row) {
      std::memset(w.Frame->data[1] + static_cast<ptrdiff_t>(row) * w.Frame->linesize[1], u, (width + 1) / 2);
      std::memset(w.Frame->data[2] + static_cast<ptrdiff_t>(row) * w.Frame->linesize[2], v, (width + 1) / 2);
    }
    w.Frame->pts = static_cast<int64_t>(i);
    if (!w.Encode(w.Frame)) return false;
  }
  return w.Finish();
}

bool WriteAudioClip(const std::string& fileName, int32_t milliseconds) {
  TWriter w;
  if (!w.Begin(fileName, AV_CODEC_ID_PCM_S16LE)) return false;
  constexpr int Rate = 8000;
  w.Codec->sample_fmt = AV_SAMPLE_FMT_S16;
  w.Codec->sample_rate = Rate;
  av_channel_layout_default(&w.Codec->ch_layout, 1);
  w.Codec->time_base = AVRational{1, Rate};
  if (!w.Open(fileName)) return false;
  // 800 samples at 8000 a second are 100 ms.
  const int frameSamples = 800;
  w.Frame->format = AV_SAMPLE_FMT_S16;
  w.Frame->sample_rate = Rate;
  // Format, sample count and channel layout must be set before av_frame_get_buffer, which sizes
  // the buffer from them.
  w.Frame->nb_samples = frameSamples;
  if (av_channel_layout_copy(&w.Frame->ch_layout, &w.Codec->ch_layout) < 0) return false;
  if (av_frame_get_buffer(w.Frame, 0) < 0) return false;
  // Silence goes out in whole blocks: 250 ms are 2000 samples and take three blocks. At 0 or less
  // the loop writes none.
  const int64_t total = static_cast<int64_t>(milliseconds) * Rate / 1000;
  for (int64_t done = 0; done < total; done += frameSamples) {
    if (av_frame_make_writable(w.Frame) < 0) return false;
    // Two bytes for each 16-bit sample of the single channel; zero is silence.
    std::memset(w.Frame->data[0], 0, static_cast<size_t>(frameSamples) * 2);
    w.Frame->pts = done;
    if (!w.Encode(w.Frame)) return false;
  }
  return w.Finish();
}

} // namespace orv
