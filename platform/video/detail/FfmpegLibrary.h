#pragma once

// FFmpeg as the video decoder reaches it: its functions, looked up in the libraries when the first
// video opens (or LoadLibraryAhead asks), never linked.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace rs::detail {

/// FFmpeg's functions the decoder calls. The libraries (and the eighty-odd codec libraries they
/// bring) are loaded when the first video opens, on its decoding thread, not at the program's
/// start: most runs show no video for a long while, or never.
struct Ffmpeg {
  decltype(&av_strerror) strerror;
  decltype(&av_log_set_level) logSetLevel;
  decltype(&av_dict_set) dictSet;
  decltype(&av_dict_free) dictFree;
  decltype(&av_frame_alloc) frameAlloc;
  decltype(&av_frame_free) frameFree;
  decltype(&av_frame_unref) frameUnref;
  decltype(&av_packet_alloc) packetAlloc;
  decltype(&av_packet_free) packetFree;
  decltype(&av_packet_unref) packetUnref;
  decltype(&avcodec_alloc_context3) codecAllocContext;
  decltype(&avcodec_free_context) codecFreeContext;
  decltype(&avcodec_parameters_to_context) codecParametersToContext;
  decltype(&avcodec_open2) codecOpen;
  decltype(&avcodec_send_packet) codecSendPacket;
  decltype(&avcodec_receive_frame) codecReceiveFrame;
  decltype(&avcodec_flush_buffers) codecFlushBuffers;
  decltype(&avformat_alloc_context) formatAllocContext;
  decltype(&avformat_open_input) formatOpenInput;
  decltype(&avformat_find_stream_info) formatFindStreamInfo;
  decltype(&avformat_close_input) formatCloseInput;
  decltype(&av_find_best_stream) findBestStream;
  decltype(&av_read_frame) readFrame;
  decltype(&av_seek_frame) seekFrame;
  decltype(&sws_getCachedContext) scalerGetCachedContext;
  decltype(&sws_scale) scalerScale;
  decltype(&sws_freeContext) scalerFreeContext;
};

/// FFmpeg, loaded by the first caller of the process; null, with `error` set, when it cannot be.
const Ffmpeg* LoadedFfmpeg(std::string& error);

/// FFmpeg's text for an error code.
std::string ErrorText(const Ffmpeg& ff, int code);

}  // namespace rs::detail
