#include "platform/video/detail/FfmpegLibrary.h"

#include <dlfcn.h>

extern "C" {
#include <libavutil/macros.h>
}

#include <type_traits>

#include "platform/core/StartupLog.h"
#include "platform/core/detail/SharedLibrary.h"
#include "platform/video/detail/VideoDecoder.h"

namespace rs::detail {

namespace {

/// The libraries by the sonames of the headers built against, so that a library of another
/// major version is never taken for them.
constexpr const char* kLibraries[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};
enum FfmpegLibrary { kUtil, kScale, kCodec, kFormat };

/// Loads the libraries and looks their functions up; false, with `error` naming the first
/// library or function missing, when one is. Loaded libraries stay until the program ends.
bool LoadFfmpeg(Ffmpeg& out, std::string& error) {
  const StartupLog::Span span("library", "FFmpeg");
  void* handles[std::size(kLibraries)] = {};
  for (size_t i = 0; i < std::size(kLibraries); ++i) {
    // Bound lazily, as the libraries a program links are: binding every function of the
    // eighty-odd libraries up front costs more than the few the decoder calls.
    handles[i] = dlopen(kLibraries[i], RTLD_LAZY | RTLD_LOCAL);
    if (!handles[i]) {
      const char* reason = dlerror();
      error = std::string("cannot load FFmpeg: ") + (reason ? reason : kLibraries[i]);
      return false;
    }
  }
  bool found = true;
  auto find = [&](auto& function, FfmpegLibrary library, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        dlsym(handles[library], name));
    if (!function && found) {
      found = false;
      error = std::string("cannot load FFmpeg: no ") + name + " in " + kLibraries[library];
    }
  };
  find(out.strerror, kUtil, "av_strerror");
  find(out.logSetLevel, kUtil, "av_log_set_level");
  find(out.dictSet, kUtil, "av_dict_set");
  find(out.dictFree, kUtil, "av_dict_free");
  find(out.frameAlloc, kUtil, "av_frame_alloc");
  find(out.frameFree, kUtil, "av_frame_free");
  find(out.frameUnref, kUtil, "av_frame_unref");
  find(out.packetAlloc, kCodec, "av_packet_alloc");
  find(out.packetFree, kCodec, "av_packet_free");
  find(out.packetUnref, kCodec, "av_packet_unref");
  find(out.codecAllocContext, kCodec, "avcodec_alloc_context3");
  find(out.codecFreeContext, kCodec, "avcodec_free_context");
  find(out.codecParametersToContext, kCodec, "avcodec_parameters_to_context");
  find(out.codecOpen, kCodec, "avcodec_open2");
  find(out.codecSendPacket, kCodec, "avcodec_send_packet");
  find(out.codecReceiveFrame, kCodec, "avcodec_receive_frame");
  find(out.codecFlushBuffers, kCodec, "avcodec_flush_buffers");
  find(out.formatAllocContext, kFormat, "avformat_alloc_context");
  find(out.formatOpenInput, kFormat, "avformat_open_input");
  find(out.formatFindStreamInfo, kFormat, "avformat_find_stream_info");
  find(out.formatCloseInput, kFormat, "avformat_close_input");
  find(out.findBestStream, kFormat, "av_find_best_stream");
  find(out.readFrame, kFormat, "av_read_frame");
  find(out.seekFrame, kFormat, "av_seek_frame");
  find(out.scalerGetCachedContext, kScale, "sws_getCachedContext");
  find(out.scalerScale, kScale, "sws_scale");
  find(out.scalerFreeContext, kScale, "sws_freeContext");
  return found;
}

Ffmpeg functions{};

bool LoadFunctions(std::string& error) {
  if (!LoadFfmpeg(functions, error)) return false;
  // Failures reach the log once, through the player; the library's own lines would repeat them.
  functions.logSetLevel(AV_LOG_QUIET);
  return true;
}

LibraryLoader& Loader() {
  static LibraryLoader loader(&LoadFunctions);
  return loader;
}

}  // namespace

const Ffmpeg* LoadedFfmpeg(std::string& error) {
  return Loader().Loaded(error) ? &functions : nullptr;
}

std::string ErrorText(const Ffmpeg& ff, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff.strerror(code, text, sizeof text);
  return text;
}

void VideoDecoder::LoadLibraryAhead() { Loader().LoadAhead(); }

}  // namespace rs::detail
